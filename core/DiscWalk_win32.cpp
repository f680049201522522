// The disc walk's file system on Windows: the system's own listing, which tells
// a junction or a symbolic link from the folder it leads to.
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include "DiscWalk.h"

namespace stdfs = std::filesystem;

namespace {

std::string ErrorText(DWORD code) {
    char text[512] = {};
    if (!FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                        sizeof text, nullptr))
        return "error " + std::to_string(code);
    std::string s = text;
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// Reparse points that stand for another place (junctions, symbolic links,
// mounted volumes) carry this bit in their tag; the others (files kept in the
// cloud or deduplicated) are the files themselves.
bool NamesAnotherPlace(const WIN32_FIND_DATAW& fd) {
    return (fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && (fd.dwReserved0 & 0x20000000);
}

int64_t UnixTime(const FILETIME& ft) {
    const int64_t ticks = (static_cast<int64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    return ticks / 10000000 - 11644473600LL;
}

class WindowsDiscFileSystem final : public DiscFileSystem {
public:
    bool List(const stdfs::path& folder, std::vector<DiscEntry>& entries, std::string& why) override {
        std::wstring pattern = folder.native();
        if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
        pattern += L'*';
        WIN32_FIND_DATAW fd;
        HANDLE h = FindFirstFileW(pattern.c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            // An empty drive root lists nothing at all, not even "." and "..".
            if (error == ERROR_FILE_NOT_FOUND) return true;
            why = ErrorText(error);
            return false;
        }
        do {
            const std::wstring name = fd.cFileName;
            if (name == L"." || name == L"..") continue;
            DiscEntry e;
            e.name = stdfs::path(name);
            e.folder = (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            e.link = NamesAnotherPlace(fd);
            e.plain = !(fd.dwFileAttributes & FILE_ATTRIBUTE_DEVICE);
            e.size = (static_cast<uint64_t>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
            e.mtime = UnixTime(fd.ftLastWriteTime);
            entries.push_back(e);
        } while (FindNextFileW(h, &fd));
        const DWORD error = GetLastError();
        FindClose(h);
        if (error != ERROR_NO_MORE_FILES) {
            why = ErrorText(error);
            return false;
        }
        return true;
    }

    bool CanRead(const stdfs::path& file, FileIdentity& id, std::string& why) override {
        BY_HANDLE_FILE_INFORMATION info{};
        HANDLE h = OpenFile(file, info, why);
        if (h == INVALID_HANDLE_VALUE) return false;
        CloseHandle(h);
        id = IdentityOf(info);
        return true;
    }

    static FileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& info) {
        return {info.dwVolumeSerialNumber, (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    }

    // Opens the file itself, not what a link in its place leads to: the reparse
    // point is opened as it is, and refused when it stands for another place.
    // Other reparse points (a file kept in the cloud) are the file: it is opened
    // again the ordinary way, so that reading it fetches its contents.
    static HANDLE OpenFile(const stdfs::path& file, BY_HANDLE_FILE_INFORMATION& info, std::string& why) {
        constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
        HANDLE h = CreateFileW(file.c_str(), GENERIC_READ, kShare, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            why = ErrorText(GetLastError());
            return h;
        }
        if (!GetFileInformationByHandle(h, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
            GetFileType(h) != FILE_TYPE_DISK) {
            why = "it is not a plain file";
            CloseHandle(h);
            return INVALID_HANDLE_VALUE;
        }
        if (!(info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) return h;
        FILE_ATTRIBUTE_TAG_INFO tag{};
        const bool known = GetFileInformationByHandleEx(h, FileAttributeTagInfo, &tag, sizeof tag) != 0;
        CloseHandle(h);
        if (!known || (tag.ReparseTag & 0x20000000)) {
            why = "it is a link";
            return INVALID_HANDLE_VALUE;
        }
        const FileIdentity before = IdentityOf(info);
        h = CreateFileW(file.c_str(), GENERIC_READ, kShare, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            why = ErrorText(GetLastError());
            return h;
        }
        if (!GetFileInformationByHandle(h, &info) || IdentityOf(info) != before) {
            why = "another file was put in its place";
            CloseHandle(h);
            return INVALID_HANDLE_VALUE;
        }
        return h;
    }
};

}  // namespace

std::FILE* OpenWalkedFile(const stdfs::path& path, const FileIdentity& id, uint64_t& size, int64_t& mtime,
                          std::string& why) {
    BY_HANDLE_FILE_INFORMATION info{};
    HANDLE h = WindowsDiscFileSystem::OpenFile(path, info, why);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    if (WindowsDiscFileSystem::IdentityOf(info) != id) {
        CloseHandle(h);
        why = "another file was put in its place";
        return nullptr;
    }
    size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    mtime = UnixTime(info.ftLastWriteTime);
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(h);
        why = "it cannot be opened";
        return nullptr;
    }
    std::FILE* f = _fdopen(fd, "rb");
    if (!f) {
        _close(fd);
        why = "it cannot be opened";
    }
    return f;
}

DiscFileSystem& RealDiscFileSystem() {
    static WindowsDiscFileSystem fs;
    return fs;
}
