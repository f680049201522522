// The disc walk's file system on POSIX systems: symbolic links are links.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "DiscWalk.h"

namespace stdfs = std::filesystem;

namespace {

class PosixDiscFileSystem final : public DiscFileSystem {
public:
    bool List(const stdfs::path& folder, std::vector<DiscEntry>& entries, std::string& why) override {
        DIR* d = ::opendir(folder.c_str());
        if (!d) {
            why = std::strerror(errno);
            return false;
        }
        errno = 0;
        while (const dirent* de = ::readdir(d)) {
            const std::string name = de->d_name;
            if (name == "." || name == "..") continue;
            struct stat st {};
            if (::lstat((folder / name).c_str(), &st) != 0) continue;  // gone meanwhile
            DiscEntry e;
            e.name = name;
            e.link = S_ISLNK(st.st_mode);
            e.folder = S_ISDIR(st.st_mode);
            e.plain = e.link || e.folder || S_ISREG(st.st_mode);
            e.size = S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
            e.mtime = st.st_mtime;
            entries.push_back(e);
            errno = 0;
        }
        const int error = errno;
        ::closedir(d);
        if (error) {
            why = std::strerror(error);
            return false;
        }
        return true;
    }

    bool CanRead(const stdfs::path& file, FileIdentity& id, std::string& why) override {
        uint64_t size = 0;
        int64_t mtime = 0;
        std::FILE* f = OpenFile(file, size, mtime, id, why);
        if (!f) return false;
        std::fclose(f);
        return true;
    }

    // Opens a plain file without following a link in its place; a pipe put there
    // does not block the open (O_NONBLOCK), and is then refused for what it is.
    static std::FILE* OpenFile(const stdfs::path& file, uint64_t& size, int64_t& mtime, FileIdentity& id,
                               std::string& why) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            why = errno == ELOOP ? "it is a link" : std::strerror(errno);
            return nullptr;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            why = "it is not a plain file";
            ::close(fd);
            return nullptr;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        std::FILE* f = ::fdopen(fd, "rb");
        if (!f) {
            why = std::strerror(errno);
            ::close(fd);
            return nullptr;
        }
        id = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
        size = static_cast<uint64_t>(st.st_size);
        mtime = st.st_mtime;
        return f;
    }
};

}  // namespace

std::FILE* OpenWalkedFile(const stdfs::path& path, const FileIdentity& id, uint64_t& size, int64_t& mtime,
                          std::string& why) {
    FileIdentity now;
    std::FILE* f = PosixDiscFileSystem::OpenFile(path, size, mtime, now, why);
    if (f && now != id) {
        std::fclose(f);
        why = "another file was put in its place";
        return nullptr;
    }
    return f;
}

DiscFileSystem& RealDiscFileSystem() {
    static PosixDiscFileSystem fs;
    return fs;
}
