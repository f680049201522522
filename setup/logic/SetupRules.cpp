/*
 * Text rules for setup: folder comparison, command-line parsing, checks on typed paths and group
 * names, path canonicalisation, and containment tests between folders. Nothing here reads the disk
 * except through the longName callback given to CanonicalFolder. Comparisons go through
 * ComparablePath and FolderKey, so slash direction, trailing backslashes and ASCII letter case
 * never matter. The containment tests refuse paths with steps made only of dots and blanks instead
 * of resolving them.
 */
#include "SetupRules.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// One backslash at the end: folders compare as texts.
std::string FolderKey(const std::string& folder) { return ComparablePath(folder) + '\\'; }

bool HasDotStep(const std::string& path) {
    size_t start = 0;
    // start may equal size, so a trailing separator still yields a last, empty step, which is
    // skipped. C:\a\. .\b returns true and C:\a.b returns false.
    while (start <= path.size()) {
        size_t end = path.find_first_of("\\/", start);
        if (end == std::string::npos) end = path.size();
        const std::string step = path.substr(start, end - start);
        // Windows drops trailing dots and blanks of a step, so ". ." or "..." can
        // mean ".." too.
        if (!step.empty() && step.find_first_not_of(". ") == std::string::npos) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

std::string ComparablePath(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    while (!path.empty() && path.back() == '\\') path.pop_back();
    return Lower(path);
}

SetupCommand ParseSetupCommand(const std::vector<std::string>& args) {
    SetupCommand c;
    // Empty arguments are ignored, and /s counts wherever it stands. /r= and /f= are read only
    // once c.Uninstall() holds; before that they, like any other argument, are stored as mode,
    // each later one replacing the last. strtoul gives 0 for a value without digits.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const std::string lowered = Lower(a);
        if (a.empty()) continue;
        if (lowered == "/s") {
            c.silent = true;
        } else if (lowered.compare(0, 3, "/d=") == 0) {
            c.folder = a.substr(3);
            // Everything after /d= becomes the folder, rejoined with single blanks, and no later
            // switch is read. /d=C:\Program followed by Files\X gives C:\Program Files\X.
            for (size_t j = i + 1; j < args.size(); ++j) c.folder += " " + args[j];
            break;
        } else if (lowered.compare(0, 3, "/r=") == 0 && c.Uninstall()) {
            c.resultHandle = std::strtoul(a.c_str() + 3, nullptr, 10);
        } else if (lowered.compare(0, 3, "/f=") == 0 && c.Uninstall()) {
            c.folderHandle = std::strtoul(a.c_str() + 3, nullptr, 10);
        } else if (!c.Uninstall()) {
            c.mode = a;
        }
    }
    return c;
}

SetupMessage CheckInstallPath(const std::string& path) {
    if (path.empty()) return {"You must enter a path.", true};
    if (path.size() > 255) return {"The path must be less than 255 characters long.", true};
    const std::string bad = "*?\"'<>|";
    if (path.find_first_of(bad) != std::string::npos)
        return {"The path cannot contain any of the following characters: " + bad + ".", true};
    return {};
}

SetupMessage CheckGroupName(const std::string& name, size_t windowsFolderLength) {
    if (name.empty()) return {"You must enter a group name.", false};
    // The limit is a long so that a Windows folder longer than 254 makes it negative, and every
    // name is then refused. A length of 10 gives a limit of 244, so a 245-character name fails.
    const long limit = 254 - static_cast<long>(windowsFolderLength);
    if (static_cast<long>(name.size()) > limit)
        return {"A program group name must be less than " + std::to_string(limit) + " characters long.", true};
    const std::string bad = "\\/:*?\"'<>|";
    if (name.find_first_of(bad) != std::string::npos)
        return {"A program group name cannot contain any of the following characters: " + bad + ".", true};
    return {};
}

std::string DefaultInstallFolder(std::string programFiles, int major) {
    if (programFiles.empty()) programFiles = "C:\\Program Files";
    while (!programFiles.empty() && programFiles.back() == '\\') programFiles.pop_back();
    return programFiles + "\\Halvane " + std::to_string(major);
}

std::string InstallFolderOf(std::string typed) {
    // Only one trailing '/' is replaced by a backslash, and an empty text gives a lone backslash.
    if (!typed.empty() && typed.back() == '/') typed.pop_back();
    if (typed.empty() || typed.back() != '\\') typed += '\\';
    return typed;
}

namespace {

std::vector<std::string> Steps(const std::string& path) {
    std::vector<std::string> steps;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos) end = path.size();
        steps.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return steps;
}

std::string Joined(const std::vector<std::string>& steps, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to; ++i) out += (i > from ? "\\" : "") + steps[i];
    return out;
}

}  // namespace

std::string CanonicalFolder(const std::string& full, const std::function<std::string(const std::string&)>& longName) {
    std::string path = full;
    for (char& c : path)
        if (c == '/') c = '\\';
    // The root stays as it is; only the steps after it are put in order.
    std::string root;
    std::vector<std::string> rest;
    const bool drive = path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
    if (drive) {
        root = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])))) + ":\\";
        rest = Steps(path.substr(2));
    } else if (path.compare(0, 2, "\\\\") == 0) {
        // \\server\share: the first two steps that are not empty.
        std::vector<std::string> steps = Steps(path.substr(2));
        size_t i = 0;
        std::vector<std::string> named;
        for (; i < steps.size() && named.size() < 2; ++i)
            if (!steps[i].empty()) named.push_back(steps[i]);
        if (named.size() < 2) return InstallFolderOf(path);
        root = "\\\\" + named[0] + "\\" + named[1] + "\\";
        rest.assign(steps.begin() + static_cast<long>(i), steps.end());
    } else {
        rest = Steps(path);
    }
    std::vector<std::string> steps;
    for (std::string step : rest) {
        const size_t blank = step.find_last_not_of(' ');
        const std::string trimmed = blank == std::string::npos ? std::string() : step.substr(0, blank + 1);
        // Trailing blanks are cut before these tests, so ".. " also climbs. ".." never climbs past
        // the root because an empty list is left as it is.
        if (trimmed == ".") continue;
        if (trimmed == "..") {
            if (!steps.empty()) steps.pop_back();
            continue;
        }
        // With a root, trailing dots and blanks are stripped from each step as Windows does, so a
        // step made only of them disappears. Relative paths keep them.
        if (!root.empty()) {
            const size_t kept = step.find_last_not_of(". ");
            step = kept == std::string::npos ? std::string() : step.substr(0, kept + 1);
        }
        if (!step.empty()) steps.push_back(step);
    }
    if (drive && longName) {
        // The longest part that exists, as the disk spells it.
        for (size_t n = steps.size(); n > 0; --n) {
            std::string found = longName(root + Joined(steps, 0, n));
            while (found.size() > 3 && found.back() == '\\') found.pop_back();
            if (found.size() <= 3) continue;
            return found + "\\" + (n < steps.size() ? Joined(steps, n, steps.size()) + "\\" : "");
        }
    }
    if (root.empty() && steps.empty()) return {};
    // Without longName, c:/a/./b/../c. gives C:\a\c\, and a relative path with no steps left gives
    // empty text.
    return root + (steps.empty() ? "" : Joined(steps, 0, steps.size()) + "\\");
}

// Only the colon is checked; the first character may be anything.
bool HasDriveLetter(const std::string& folder) { return folder.size() >= 2 && folder[1] == ':'; }

std::vector<std::string> FoldersOnTheWay(const std::string& folder) {
    std::vector<std::string> out;
    for (size_t i = 0; i < folder.size(); ++i) {
        if (folder[i] != '\\') continue;
        const std::string before = folder.substr(0, i);
        if (before.empty() || (before.size() == 2 && before[1] == ':')) continue;
        out.push_back(before);
    }
    return out;
}

uint32_t GradientColor(uint32_t top, uint32_t bottom, int row, int height) {
    const double f = height > 0 ? static_cast<double>(row) / height : 0.0;
    auto channel = [&](int shift) {
        const int a = static_cast<int>((top >> shift) & 0xFF), b = static_cast<int>((bottom >> shift) & 0xFF);
        return a + (b - a) * f;
    };
    // Red is rounded while green and blue are truncated, so top 0x000000, bottom 0x010101 and row
    // 1 of 2 give 0x010000. A height of 0 or less gives the top colour.
    const auto red = static_cast<uint32_t>(std::lround(channel(16)));
    const auto green = static_cast<uint32_t>(static_cast<int>(channel(8)));
    const auto blue = static_cast<uint32_t>(static_cast<int>(channel(0)));
    return red << 16 | green << 8 | blue;
}

bool InsideAnyOf(const std::string& path, const std::vector<std::string>& folders, bool allowSelf) {
    if (path.empty() || HasDotStep(path)) return false;
    const std::string key = FolderKey(path);
    for (const std::string& folder : folders) {
        if (folder.empty() || HasDotStep(folder)) continue;
        const std::string root = FolderKey(folder);
        // A root must be a real folder below a drive, never a drive or a share itself.
        if (root.size() < 4) continue;
        if (key.size() > root.size() && key.compare(0, root.size(), root) == 0) return true;
        if (allowSelf && key == root) return true;
    }
    return false;
}

bool HoldsOrIs(const std::string& folder, const std::string& installFolder) {
    if (folder.empty() || HasDotStep(folder) || HasDotStep(installFolder)) return false;
    const std::string key = FolderKey(folder), install = FolderKey(installFolder);
    // This is InsideAnyOf turned around for one folder, with the folder itself allowed: true when
    // installFolder equals or lies below folder, as C:\Apps holds c:/apps/x. A drive on its own
    // never holds anything.
    if (key.size() < 4) return false;
    return install.size() >= key.size() && install.compare(0, key.size(), key) == 0;
}
