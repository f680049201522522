#include "DiscWalk.h"

#include <algorithm>
#include <cctype>

namespace stdfs = std::filesystem;

namespace {

// The folders Windows makes at the root of every volume it writes to, which no
// user put there and which Windows itself keeps closed to programs.
bool IsVolumeFolder(const stdfs::path& name) {
    std::string s = name.generic_string();
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s == "system volume information" || s == "$recycle.bin";
}

// A folder being walked: its entries in name order and the next one to look at.
struct Level {
    stdfs::path relative;
    std::vector<DiscEntry> entries;
    size_t next = 0;
};

}  // namespace

DiscWalk WalkDisc(DiscFileSystem& fs, const stdfs::path& root, const std::function<bool(const stdfs::path&)>& skip) {
    DiscWalk walk;
    // A stack of folders rather than recursion: a disc's folders can nest as deep
    // as the system's path limit allows.
    std::vector<Level> stack;
    auto enter = [&](const stdfs::path& relative) {
        Level level;
        level.relative = relative;
        std::string why;
        if (!fs.List(relative.empty() ? root : root / relative, level.entries, why)) {
            walk.leftOut.push_back({DiscLeftOutKind::Unreadable, relative, why});
            return false;
        }
        std::sort(level.entries.begin(), level.entries.end(),
                  [](const DiscEntry& a, const DiscEntry& b) { return a.name < b.name; });
        stack.push_back(std::move(level));
        return true;
    };
    enter(stdfs::path());
    while (!stack.empty()) {
        Level& top = stack.back();
        if (top.next == top.entries.size()) {
            stack.pop_back();
            continue;
        }
        const DiscEntry e = top.entries[top.next++];
        const bool atRoot = stack.size() == 1;
        const stdfs::path relative = top.relative.empty() ? e.name : top.relative / e.name;
        const stdfs::path path = root / relative;
        if (atRoot && e.folder && IsVolumeFolder(e.name)) continue;
        if (skip && skip(path)) continue;
        if (e.link) {
            walk.leftOut.push_back({DiscLeftOutKind::Link, relative, ""});
            continue;
        }
        if (!e.plain) continue;
        DiscItem item{path, relative, e.folder, e.folder ? 0 : e.size, e.mtime, {}};
        if (e.folder) {
            // The folder goes in before its contents; one that cannot be listed
            // stays out, as the copy could not hold what it holds.
            const size_t at = walk.items.size();
            walk.items.push_back(item);
            if (!enter(relative)) walk.items.erase(walk.items.begin() + static_cast<std::ptrdiff_t>(at));
            continue;
        }
        std::string why;
        if (!fs.CanRead(path, item.id, why)) {
            walk.leftOut.push_back({DiscLeftOutKind::Unreadable, relative, why});
            continue;
        }
        walk.items.push_back(item);
    }
    return walk;
}

std::string DiscLeftOutReason(const DiscLeftOut& left) {
    if (left.kind == DiscLeftOutKind::Link) return "a link, which a disc cannot hold";
    return left.why.empty() ? "it cannot be read" : "it cannot be read (" + left.why + ")";
}
