/*
 * Decides, for each path the uninstall log names, whether it may go and whether as a file or as a
 * folder. Both entry points turn "/" into "\" and place the path by its ComparablePath key under
 * the installation folder, the desktop or a logged group in the programs folder. Only then do they
 * ask the PathProbe about the disk. StepsBelow probes each folder between the chosen root and the
 * path, so a link anywhere on the way refuses it. Nothing is kept between calls.
 */
#include "UninstallGuard.h"

#include "SetupRules.h"

// Keys below are paths as ComparablePath gives them.
namespace {

// "c:\a\b" gives "c:\a". A key with no backslash gives an empty parent, which no usable folder
// equals.
std::string ParentKey(const std::string& key) {
    const size_t slash = key.find_last_of('\\');
    return slash == std::string::npos ? std::string() : key.substr(0, slash);
}

std::string NameOf(const std::string& key) {
    const size_t slash = key.find_last_of('\\');
    return slash == std::string::npos ? key : key.substr(slash + 1);
}

// A folder below a drive or a share, never a root itself.
bool Usable(const std::string& folderKey) { return folderKey.size() >= 3 && folderKey.find('\\') != std::string::npos; }

bool IsLinkName(const UninstallScope& scope, const std::string& name) {
    for (const std::string& link : scope.linkNames)
        if (ComparablePath(link) == name) return true;
    return false;
}

// An empty or root-only programs folder fails Usable, so nothing then counts as a group.
bool IsGroup(const UninstallScope& scope, const std::string& key) {
    const std::string programs = ComparablePath(scope.programs);
    return Usable(programs) && !key.empty() && ParentKey(key) == programs;
}

// The folders between root and path (both without a trailing backslash), path's
// own folder last: any of them a link refuses path, any of them missing or a
// file means path is missing.
Removal StepsBelow(const std::string& root, const std::string& path, PathProbe& probe) {
    // Only root's length is used: the search starts past the backslash that follows root in path,
    // so root itself is never probed. For root "c:\app" and path "C:\App\Sub\a.txt" it probes
    // "C:\App\Sub" and then reports deleteFile, which here only means the way is clear.
    size_t at = root.size();
    for (;;) {
        at = path.find('\\', at + 1);
        if (at == std::string::npos) return Removal::deleteFile;  // no folder left on the way
        switch (probe.KindOf(path.substr(0, at))) {
            case PathKind::folder:
                break;
            case PathKind::fileLink:
            case PathKind::folderLink:
                return Removal::refused;
            case PathKind::missing:
            case PathKind::file:
                return Removal::missing;
        }
    }
}

}  // namespace

Removal FileRemoval(const UninstallScope& scope, const std::string& path, PathProbe& probe) {
    if (path.empty()) return Removal::refused;
    std::string p = path;
    for (char& c : p)
        if (c == '/') c = '\\';
    while (!p.empty() && p.back() == '\\') p.pop_back();
    const std::string key = ComparablePath(p), parent = ParentKey(key), name = NameOf(key);
    std::string root;  // the folder below which every step is checked
    // The installation folder itself is not inside (allowSelf is false), so it never passes as a
    // file.
    if (InsideAnyOf(p, {scope.installFolder}, false)) {
        root = ComparablePath(scope.installFolder);
    } else if (IsLinkName(scope, name) && Usable(ComparablePath(scope.desktop)) &&
               parent == ComparablePath(scope.desktop) && InsideAnyOf(p, {scope.desktop}, false)) {
        // A desktop link has no folder between the desktop and itself, so StepsBelow finds no
        // further backslash and probes nothing.
        root = parent;
    } else if (IsLinkName(scope, name) && IsGroup(scope, parent) && InsideAnyOf(p, {scope.programs}, false)) {
        bool logged = false;
        for (const std::string& group : scope.groups) logged = logged || ComparablePath(group) == parent;
        // A group folder the log does not name is refused, even when it lies right in the programs
        // folder.
        if (!logged) return Removal::refused;
        // The group folder is then probed as a step, so a group that is a link refuses the file.
        root = ComparablePath(scope.programs);
    } else {
        return Removal::refused;
    }
    const Removal way = StepsBelow(root, p, probe);
    if (way != Removal::deleteFile) return way;
    // The last step is probed on its own. A link to a folder is taken away as a folder, and a real
    // folder is refused.
    switch (probe.KindOf(p)) {
        case PathKind::missing:
            return Removal::missing;
        case PathKind::file:
        case PathKind::fileLink:
            return Removal::deleteFile;
        case PathKind::folderLink:
            return Removal::removeFolder;
        case PathKind::folder:
            break;
    }
    return Removal::refused;
}

Removal FolderRemoval(const UninstallScope& scope, const std::string& path, PathProbe& probe) {
    std::string p = path;
    for (char& c : p)
        if (c == '/') c = '\\';
    while (p.size() > 3 && p.back() == '\\') p.pop_back();
    const std::string key = ComparablePath(p);
    const bool holder = HoldsOrIs(p, scope.installFolder);
    // This is checked only when the folder does not hold the installation. Unlike FileRemoval, it
    // does not require the group to be one the log names.
    const bool group = !holder && IsGroup(scope, key) && InsideAnyOf(p, {scope.programs}, false);
    if (!holder && !group) return Removal::refused;
    // A file or file link of the folder's name is refused, and a folder link is removed as the
    // link itself.
    switch (probe.KindOf(p)) {
        case PathKind::file:
        case PathKind::fileLink:
            return Removal::refused;
        case PathKind::missing:
            return Removal::missing;
        case PathKind::folder:
        case PathKind::folderLink:
            break;
    }
    return Removal::removeFolder;
}
