// A made-up Windows file system and shell for the launcher and search tests: files
// and folders by full path, compared without letter case like the real file
// system, listed in the order they were added; every shell call is recorded.
#pragma once

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "TargetSearch.h"

namespace testutil {

// One recorded Execute call; fields keep the argument values so tests can check what the launcher
// asked the shell to run.
struct FakeExec {
    std::string verb, file, params, dir;
    int show;
    void* owner;
};

class FakeShell : public ShellServices {
public:
    struct Node {
        std::string path;  // folders end with a backslash
        bool folder, hidden, system, link;
    };

    // Missing parent folders are created first; the file itself is appended even if the same path
    // is already present.
    void AddFile(const std::string& path, bool hidden = false, bool system = false) {
        AddParents(path);
        nodes.push_back({path, false, hidden, system, false});
    }
    // Unlike AddFile, a folder already present (in any letter case) is not added twice; its path
    // must end with a backslash to be found later.
    void AddFolder(const std::string& path, bool hidden = false, bool link = false) {
        AddParents(path);
        if (!Find(path, true)) nodes.push_back({path, true, hidden, false, link});
    }
    // Only file nodes count, so a folder path returns false here and in FileExists.
    bool Has(const std::string& path) const { return Find(path, false) != nullptr; }

    bool FileExists(const std::string& path) override { return Has(path); }
    // Every candidate is logged in probes; hidden or system files count as absent.
    bool NormalFileExists(const std::string& path) override {
        probes.push_back(path);
        const Node* n = Find(path, false);
        return n && !n->hidden && !n->system;
    }
    bool ListFolder(const std::string& folder, const std::string& pattern, std::vector<DirEntry>& out) override {
        listed.push_back(folder);
        listedPatterns.push_back(folder + pattern);
        // Paths in unlistable exist but fail to list, to exercise error handling; folder must end
        // with a backslash to match a stored folder.
        if (!Find(folder, true) || std::count(unlistable.begin(), unlistable.end(), folder)) return false;
        // Only "*.*" or a "*suffix" pattern is understood: "*.LNK" becomes suffix ".lnk", and
        // "*.*" matches everything through an empty suffix.
        const std::string suffix = pattern == "*.*" ? "" : Lower(pattern.substr(1));
        auto matches = [&](const std::string& name) {
            const std::string lower = Lower(name);
            return lower.size() >= suffix.size() && lower.substr(lower.size() - suffix.size()) == suffix;
        };
        // Below a root the system lists "." and ".." first.
        if (folder.size() > 3)
            for (const char* dot : {".", ".."})
                if (matches(dot)) out.push_back({dot, true});
        // Children come out in insertion order, not sorted.
        for (const Node& n : nodes) {
            if (Lower(ParentOf(n.path)) != Lower(folder)) continue;
            // Safe because the parent compare guarantees folder is exactly the parent's length,
            // e.g. "C:\A\" from "c:\a\b.txt" leaves "b.txt".
            std::string name = n.path.substr(folder.size());
            // Drops the folder's trailing backslash so entries carry bare names.
            if (n.folder) name.pop_back();
            if (matches(name)) out.push_back({name, n.folder, n.hidden, n.system, n.link});
        }
        return true;
    }
    std::string WindowsFolder() override { return windowsFolder; }
    std::string TempFolder() override { return tempFolder; }
    // The attempt is logged as "path|text" even when it fails because the file already exists.
    bool CreateSmallFile(const std::string& path, const std::string& text) override {
        created.push_back(path + "|" + text);
        if (Has(path)) return false;
        AddFile(path);
        return true;
    }
    // Only the first file node with that path is removed; folders are never removed.
    bool RemoveFile(const std::string& path) override {
        removed.push_back(path);
        for (size_t i = 0; i < nodes.size(); ++i)
            if (!nodes[i].folder && Lower(nodes[i].path) == Lower(path)) {
                nodes.erase(nodes.begin() + static_cast<long>(i));
                return true;
            }
        return false;
    }
    // The extension from the last dot is lowercased, so map keys must be lowercase with the dot,
    // like ".htm".
    bool FindAssociatedProgram(const std::string& file, const std::string&, std::string& program) override {
        asked.push_back(file);
        size_t dot = file.rfind('.');
        auto it = dot == std::string::npos ? associations.end() : associations.find(Lower(file.substr(dot)));
        if (it == associations.end()) return false;
        program = it->second;
        return true;
    }
    int Execute(void* owner, const std::string& verb, const std::string& file, const std::string& parameters,
                const std::string& folder, int showCommand) override {
        executed.push_back({verb, file, parameters, folder, showCommand, owner});
        // Nothing runs; tests choose the return value through executeResult.
        return executeResult;
    }

    std::vector<Node> nodes;
    std::vector<std::string> unlistable;
    std::string windowsFolder = "C:\\WINDOWS";
    std::string tempFolder = "C:\\Users\\ann\\AppData\\Local\\Temp\\";
    std::map<std::string, std::string> associations;  // ".htm" -> program
    int executeResult = 0;
    // Folders listed, the same with their patterns, and files tested as candidates.
    std::vector<std::string> listed, listedPatterns, probes;
    std::vector<std::string> created, removed, asked;
    std::vector<FakeExec> executed;

private:
    // Casting to unsigned char keeps tolower defined for bytes above 127.
    static std::string Lower(std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }
    static std::string ParentOf(const std::string& path) {
        if (path.size() < 2) return {};
        // Searching from size-2 skips a folder's own trailing backslash: "C:\A\" gives "C:\",
        // "C:\" gives empty.
        size_t p = path.rfind('\\', path.size() - 2);
        return p == std::string::npos ? std::string() : path.substr(0, p + 1);
    }
    void AddParents(const std::string& path) {
        std::string parent = ParentOf(path);
        // Stops at the empty parent above a root; the recursion adds outer folders before inner
        // ones, so the root "C:\" itself becomes a node.
        if (parent.size() < 3 || Find(parent, true)) return;
        AddParents(parent);
        nodes.push_back({parent, true, false, false, false});
    }
    // Kind must match too, so a file and a folder never find each other; the pointer is valid only
    // until nodes changes.
    const Node* Find(const std::string& path, bool folder) const {
        for (const Node& n : nodes)
            if (n.folder == folder && Lower(n.path) == Lower(path)) return &n;
        return nullptr;
    }
};

}  // namespace testutil
