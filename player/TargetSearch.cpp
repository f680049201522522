#include "TargetSearch.h"

#include <cctype>

namespace {

// One flag for the process: there is only one search window, and a cancel only
// ever ends the search that showed it.
bool g_cancel = false;

// The search window appears once this many folders have been searched, so that
// short searches show nothing.
constexpr size_t kQuietFolders = 20;

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Two backslashes in a row make no path, except at the start of a network path.
bool HasDoubleBackslash(const std::string& s) { return s.find("\\\\", 1) != std::string::npos; }

}  // namespace

void RequestSearchCancel() { g_cancel = true; }
bool SearchCancelRequested() { return g_cancel; }

std::string DriveOf(const std::string& playerFolder) {
    if (playerFolder.compare(0, 2, "\\\\") == 0) {
        // \\server\share\...: the share is the root.
        size_t server = playerFolder.find('\\', 2);
        if (server != std::string::npos) {
            size_t share = playerFolder.find('\\', server + 1);
            return playerFolder.substr(0, share);
        }
        return playerFolder;
    }
    return playerFolder.substr(0, 2);
}

std::vector<std::string> TargetCandidates(const std::string& path, const std::string& playerFolder,
                                          const std::string& discRoot) {
    const size_t slash = path.rfind('\\');
    const std::string name = Lower(slash == std::string::npos ? path : path.substr(slash + 1));
    const std::string folder = Lower(slash == std::string::npos ? std::string() : path.substr(0, slash)) + "\\";
    const std::string drive = discRoot.empty() ? DriveOf(playerFolder) : discRoot;

    std::vector<std::string> all;
    // Beside the player.
    all.push_back(playerFolder + name);
    // The path's folders moved onto the disc, dropping leading folders one
    // by one: a menu made on C:\Work\CD\ and burnt so that Docs\ is at the root.
    for (size_t p = folder.find('\\'); p != std::string::npos; p = folder.find('\\', p + 1))
        all.push_back(drive + folder.substr(p) + name);
    // The path's own folder and the folders above it.
    if (path.size() >= 3) {
        for (size_t p = path.rfind('\\', path.size() - 3); p != std::string::npos;
             p = p == 0 ? std::string::npos : path.rfind('\\', p - 1))
            all.push_back(path.substr(0, p + 1) + name);
    }

    std::vector<std::string> kept;
    for (std::string& c : all)
        if (!HasDoubleBackslash(c)) kept.push_back(std::move(c));
    return kept;
}

std::string SearchTree(const std::string& name, bool showWindow, const std::string& start, ShellServices& shell,
                       SearchUi& ui) {
    g_cancel = false;
    std::vector<std::string> queue{start};
    bool shown = false;
    std::string result = "-1";
    std::vector<DirEntry> entries;
    for (size_t index = 0;; ++index) {
        if (g_cancel) {
            result = name;
            break;
        }
        if (index >= queue.size()) break;
        // A copy: appending to the queue below may move its strings.
        const std::string folder = queue[index];
        if (showWindow && index >= kQuietFolders) {
            if (!shown) {
                ui.ShowSearchWindow();
                shown = true;
            }
            ui.ShowSearchFolder(folder);
        }
        ui.ProcessMessages();

        entries.clear();
        if (!shell.ListFolder(folder, "*.*", entries)) continue;
        bool found = false;
        for (const DirEntry& e : entries) {
            if (e.Name.empty() || e.Name[0] == '.' || e.Hidden || e.System) continue;
            const std::string full = folder + e.Name;
            if (HasDoubleBackslash(full)) continue;
            if (Lower(e.Name) == name) {
                result = full;
                found = true;
                break;
            }
            // A link may lead back up the tree, and the queue would then never end.
            if (e.IsFolder && !e.Link) queue.push_back(full + "\\");
        }
        if (found) break;
    }
    if (shown) ui.FreeSearchWindow();
    return result;
}

std::string FindTarget(const std::string& path, ShellServices& shell, SearchUi& ui) {
    ui.ProcessMessages();
    const std::string playerFolder = ui.PlayerFolder();
    const std::string discRoot = ui.DiscRoot();
    for (const std::string& c : TargetCandidates(path, playerFolder, discRoot))
        if (shell.NormalFileExists(c)) return c;

    const size_t slash = path.rfind('\\');
    const std::string name = Lower(slash == std::string::npos ? path : path.substr(slash + 1));
    std::string found = SearchTree(name, false, playerFolder, shell, ui);
    if (found != "-1") return found;
    found = SearchTree(name, true, discRoot + "\\", shell, ui);
    if (found != "-1") return found;
    return path;
}
