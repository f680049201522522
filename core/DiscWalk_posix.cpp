// The disc walk's file system on POSIX systems: symbolic links are links.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

    bool CanRead(const stdfs::path& file, std::string& why) override {
        const int fd = ::open(file.c_str(), O_RDONLY);
        if (fd < 0) {
            why = std::strerror(errno);
            return false;
        }
        ::close(fd);
        return true;
    }
};

}  // namespace

DiscFileSystem& RealDiscFileSystem() {
    static PosixDiscFileSystem fs;
    return fs;
}
