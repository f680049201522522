#include "FileSys.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <atomic>

namespace fs {

bool FileExists(const std::string& path) {
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsReadOnly(const std::string& path) {
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY);
}

bool ClearAttributes(const std::string& path) {
    return SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL) != 0;
}

bool RemoveFile(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }

bool MoveOverOnce(const std::string& src, const std::string& dst) {
    return MoveFileExA(src.c_str(), dst.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool MoveOver(const std::string& src, const std::string& dst) {
    // A program that has the old file open for a moment (a virus scanner, the
    // search indexer, a player or another editor reading the menu) keeps it from
    // being replaced until it lets go: wait a little for that rather than fail
    // the save.
    constexpr int kAttempts = 40;
    constexpr DWORD kPauseMs = 50;
    for (int attempt = 1;; ++attempt) {
        if (MoveOverOnce(src, dst)) return true;
        const DWORD error = GetLastError();
        const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
                          (error == ERROR_ACCESS_DENIED && !IsReadOnly(dst));
        if (!held || attempt == kAttempts) {
            SetLastError(error);
            return false;
        }
        Sleep(kPauseMs);
    }
}

static std::FILE* Wrap(HANDLE h, int flags, const char* mode) {
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), flags);
    if (fd < 0) {
        CloseHandle(h);
        return nullptr;
    }
    std::FILE* f = _fdopen(fd, mode);
    if (!f) _close(fd);
    return f;
}

std::FILE* OpenRead(const std::string& path) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return Wrap(h, _O_RDONLY | _O_BINARY, "rb");
}

std::FILE* CreateNew(const std::string& path) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    std::FILE* f = Wrap(h, _O_RDWR | _O_BINARY, "w+b");
    if (!f && h != INVALID_HANDLE_VALUE) DeleteFileA(path.c_str());
    return f;
}

std::string LastErrorText() {
    const DWORD code = GetLastError();
    char text[512] = {};
    if (!FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                        sizeof text, nullptr))
        return "Error " + std::to_string(code) + ".";
    std::string s = text;
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

bool FlushToDisk(std::FILE* f) {
    if (std::fflush(f) != 0) return false;
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(f)));
    return h != INVALID_HANDLE_VALUE && FlushFileBuffers(h) != 0;
}

int64_t Tell(std::FILE* f) { return _ftelli64(f); }
bool Seek(std::FILE* f, int64_t pos) { return _fseeki64(f, pos, SEEK_SET) == 0; }

std::string ProgramPath() {
    char buf[MAX_PATH * 2];
    DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf);
    return std::string(buf, n);
}

std::string ProgramFolder() { return ExtractFolder(ProgramPath()); }

char Separator() { return '\\'; }

unsigned long ProcessId() { return GetCurrentProcessId(); }

std::string ExtractFolder(const std::string& path) {
    size_t p = path.find_last_of("\\/:");
    return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

std::string ExtractName(const std::string& path) {
    size_t p = path.find_last_of("\\/:");
    return p == std::string::npos ? path : path.substr(p + 1);
}

namespace {

bool IsSep(char c) { return c == '\\' || c == '/'; }

std::string WithSep(const std::string& folder) {
    if (folder.empty() || IsSep(folder.back()) || folder.back() == ':') return folder;
    return folder + '\\';
}

}  // namespace

std::vector<std::string> ListFiles(const std::string& folder, const std::string& mask) {
    std::vector<std::string> names;
    // Every entry is fetched and matched here: the system's own wildcards also
    // match the short 8.3 names, so "*.mng" would list "menu.mngx".
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((WithSep(folder) + "*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        if (MatchesMask(fd.cFileName, mask)) names.push_back(fd.cFileName);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return names;
}

bool CopyFileOver(const std::string& src, const std::string& dst, Durability how) {
    // The system's copy writes straight over dst, which is all a scratch file needs.
    if (how == Durability::Scratch) return CopyFileA(src.c_str(), dst.c_str(), FALSE) != 0;
    return CopyThroughTemp(src, dst, how);
}

bool FolderExists(const std::string& path) {
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool MakeFolder(const std::string& path) {
    if (path.empty()) return false;
    // Every folder on the way down; the drive ("C:\") and the server part of a
    // network path fail to be created, which does no harm.
    for (size_t p = 1; p < path.size(); ++p) {
        if (!IsSep(path[p])) continue;
        const std::string part = path.substr(0, p);
        if (!FolderExists(part)) CreateDirectoryA(part.c_str(), nullptr);
    }
    if (!FolderExists(path)) CreateDirectoryA(path.c_str(), nullptr);
    return FolderExists(path);
}

bool RemoveFolder(const std::string& path) { return RemoveDirectoryA(path.c_str()) != 0; }

bool IsLink(const std::string& path) {
    // Reparse points that stand for another place carry this bit in their tag
    // (junctions, symbolic links, mounted volumes); files kept in the cloud do not.
    constexpr DWORD kNameSurrogate = 0x20000000;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(path.c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return false;
    FindClose(h);
    return (fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && (fd.dwReserved0 & kNameSurrogate);
}

bool FolderIsWritable(const std::string& folder) {
    static std::atomic<unsigned> counter{0};
    const std::string stem = WithSep(folder) + "~hlvcheck." + std::to_string(ProcessId()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = stem + std::to_string(counter++) + ".tmp";
        HANDLE h = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            DeleteFileA(name.c_str());
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    return false;
}

}  // namespace fs
