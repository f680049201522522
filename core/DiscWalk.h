// The walk through a disc folder that the disc check and the disc image share:
// which files and folders go onto the disc, and which are left out and why. The
// walk sees the folder through a small file-system interface, so that its rules
// can be tried on made-up folders (a junction, a folder Windows keeps closed)
// that no test machine can make.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Which file a path led to when the walk saw it, as the system tells files
// apart: device and inode on POSIX, volume serial number and file index on
// Windows. Writers compare it with the file they open later, so that a link or
// another file put in its place since is not read instead.
struct FileIdentity {
    uint64_t volume = 0, file = 0;
    bool operator==(const FileIdentity& o) const { return volume == o.volume && file == o.file; }
    bool operator!=(const FileIdentity& o) const { return !(*this == o); }
};

// One entry of a folder as the file system lists it.
struct DiscEntry {
    std::filesystem::path name;  // the entry's own name, no folder
    bool folder = false;
    // A link to somewhere else: a junction, a symbolic link, a mounted volume.
    // A disc holds no such thing, and following one can lead outside the disc
    // folder or round in a loop.
    bool link = false;
    bool plain = true;  // false for devices, sockets and pipes, which no disc holds
    uint64_t size = 0;
    int64_t mtime = 0;  // seconds since 1970
};

class DiscFileSystem {
public:
    virtual ~DiscFileSystem() = default;
    // The entries of folder, "." and ".." left out. False, with the system's own
    // words for why in why, when the folder cannot be listed.
    virtual bool List(const std::filesystem::path& folder, std::vector<DiscEntry>& entries, std::string& why) = 0;
    // Whether the file can be opened for reading, and which file it is; why as
    // for List.
    virtual bool CanRead(const std::filesystem::path& file, FileIdentity& id, std::string& why) = 0;
};

// The computer's own file system, links told apart on both systems (the
// standard library on Windows takes a junction for a folder).
DiscFileSystem& RealDiscFileSystem();

// A file or folder that goes onto the disc.
struct DiscItem {
    std::filesystem::path path;      // root / relative
    std::filesystem::path relative;  // below the disc folder
    bool folder = false;
    uint64_t size = 0;
    int64_t mtime = 0;
    FileIdentity id;  // files only
};

enum class DiscLeftOutKind { Unreadable, Link };

// A file or folder the walk left out, with the reason.
struct DiscLeftOut {
    DiscLeftOutKind kind = DiscLeftOutKind::Unreadable;
    std::filesystem::path relative;  // empty for the disc folder itself
    std::string why;                 // the system's words, for Unreadable
};

struct DiscWalk {
    // Folders before their contents, each folder's entries in name order, so that
    // the same folder always walks the same way.
    std::vector<DiscItem> items;
    std::vector<DiscLeftOut> leftOut;
};

// Walks the disc folder root. Left out without a word: the folders Windows keeps
// at the root of every volume ("System Volume Information", "$RECYCLE.BIN"), so
// a USB stick's root can be checked and copied, and whatever skip says yes to
// (the image being written into the folder). Left out and listed in leftOut:
// links, which are never followed, and files and folders that cannot be read;
// the walk goes on with the rest.
DiscWalk WalkDisc(DiscFileSystem& fs, const std::filesystem::path& root,
                  const std::function<bool(const std::filesystem::path&)>& skip = nullptr);

// Opens a file the walk found, for reading, from the real file system: never
// through a link (one put in its place, or in place of a folder above it, since
// the walk), and only when it is still the file the walk saw (id). Its size and
// time come from the open file. Null, with why, otherwise.
std::FILE* OpenWalkedFile(const std::filesystem::path& path, const FileIdentity& id, uint64_t& size, int64_t& mtime,
                          std::string& why);

// What is wrong with a file or folder left out, after its name: "a link, which
// a disc cannot hold", "it cannot be read (Access is denied.)".
std::string DiscLeftOutReason(const DiscLeftOut& left);
