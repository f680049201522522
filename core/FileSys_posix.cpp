/*
 * Implements the file helpers for POSIX systems on top of stat, open, rename and directory
 * streams. On failure each returns false, nullptr or an empty value, and the reason stays in errno
 * for LastErrorText. Paths use '/' only, and ExtractFolder keeps the trailing slash so that
 * ProgramFolder and WithSlash results can be joined straight onto a name.
 */
#include "FileSys.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace fs {

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsReadOnly(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    // Only the owner's write bit is consulted, and a path that cannot be stat'ed counts as not
    // read-only.
    return (st.st_mode & S_IWUSR) == 0;
}

bool ClearAttributes(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    // Adds the owner's write bit and keeps every other mode bit as it was.
    return ::chmod(path.c_str(), st.st_mode | S_IWUSR) == 0;
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool MoveOver(const std::string& src, const std::string& dst) {
    // rename replaces an existing dst in one step on the same file system; across file systems it
    // fails.
    return std::rename(src.c_str(), dst.c_str()) == 0;
}

// An open file does not stop rename here, so one attempt is all MoveOver makes.
bool MoveOverOnce(const std::string& src, const std::string& dst) { return MoveOver(src, dst); }

std::FILE* OpenRead(const std::string& path) { return std::fopen(path.c_str(), "rb"); }

std::FILE* CreateNew(const std::string& path) {
    // O_EXCL makes this fail when the path already exists, so two callers never both get the same
    // new file; 0644 is further reduced by the umask.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, "w+b");
    // The descriptor is closed and the empty file just created is removed, so a failure leaves
    // nothing behind.
    if (!f) {
        ::close(fd);
        ::unlink(path.c_str());
    }
    return f;
}

// Reads errno, so it must be called right after the failing call, before anything else can
// overwrite errno.
std::string LastErrorText() { return std::string(std::strerror(errno)) + "."; }

bool FlushToDisk(std::FILE* f) {
    if (std::fflush(f) != 0) return false;
    // fflush only hands stdio's buffer to the kernel; fsync is what pushes it to the device.
    return ::fsync(::fileno(f)) == 0;
}

int64_t Tell(std::FILE* f) { return ::ftello(f); }
bool Seek(std::FILE* f, int64_t pos) { return ::fseeko(f, pos, SEEK_SET) == 0; }

std::string ProgramPath() {
    char buf[PATH_MAX];
    // readlink does not terminate the text, so the returned length is used directly; a failure
    // gives an empty path.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    return std::string(buf, static_cast<size_t>(n));
}

std::string ProgramFolder() { return ExtractFolder(ProgramPath()); }

char Separator() { return '/'; }

unsigned long ProcessId() { return static_cast<unsigned long>(::getpid()); }

std::string ExtractFolder(const std::string& path) {
    size_t p = path.find_last_of('/');
    // "/opt/app/menu" gives "/opt/app/", and a bare name gives "".
    return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

std::string ExtractName(const std::string& path) {
    size_t p = path.find_last_of('/');
    return p == std::string::npos ? path : path.substr(p + 1);
}

namespace {

std::string WithSlash(const std::string& folder) {
    // An empty folder stays empty so that callers joining names get paths relative to the current
    // folder.
    return (folder.empty() || folder.back() == '/') ? folder : folder + '/';
}

}  // namespace

std::vector<std::string> ListFiles(const std::string& folder, const std::string& mask) {
    std::vector<std::string> names;
    const std::string dir = WithSlash(folder);
    // An empty folder lists the current one; the returned names carry no folder.
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return names;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (!MatchesMask(name, mask)) continue;
        // FileExists follows links and rejects folders, so only regular files, or links to them,
        // are listed.
        if (FileExists(dir + name)) names.push_back(name);
    }
    ::closedir(d);
    return names;
}

bool CopyFileOver(const std::string& src, const std::string& dst, Durability how) {
    return CopyThroughTemp(src, dst, how);
}

bool FolderExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeFolder(const std::string& path) {
    if (path.empty()) return false;
    // Every folder on the way down, the last one included; failures on the way
    // are judged by whether the final folder is there.
    for (size_t p = path.find('/', 1); p != std::string::npos; p = path.find('/', p + 1)) {
        const std::string part = path.substr(0, p);
        if (!FolderExists(part)) ::mkdir(part.c_str(), 0755);
    }
    if (!FolderExists(path)) ::mkdir(path.c_str(), 0755);
    return FolderExists(path);
}

bool RemoveFolder(const std::string& path) { return ::rmdir(path.c_str()) == 0; }

bool IsLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool FolderIsWritable(const std::string& folder) {
    std::string temp;
    // The folder counts as writable when a file can be created there; that file is closed and
    // unlinked at once.
    std::FILE* f = CreateTempBeside(WithSlash(folder) + "~hlvcheck", temp);
    if (!f) return false;
    std::fclose(f);
    ::unlink(temp.c_str());
    return true;
}

}  // namespace fs
