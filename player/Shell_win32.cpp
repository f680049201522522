/*
 * Implements ShellServices with the ANSI Win32 file, folder and shell calls. The launcher and the
 * target search reach the file system through it. Execute maps a shell failure onto the launcher's
 * error codes through ExecuteErrorCode.
 */
#include "Shell_win32.h"

#include <windows.h>
#include <shellapi.h>

namespace {

// A path that does not resolve, or one that names a folder, does not count as a file.
bool IsFile(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

bool Win32Shell::FileExists(const std::string& path) { return IsFile(GetFileAttributesA(path.c_str())); }

bool Win32Shell::NormalFileExists(const std::string& path) {
    DWORD a = GetFileAttributesA(path.c_str());
    // Hidden and system files are refused, as the tree search skips them too.
    return IsFile(a) && !(a & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
}

// Pattern is appended straight to folder, so folder must end with a backslash. Entries are
// appended to the vector, not cleared. False comes back only when the listing fails for a reason
// other than an empty match, such as a missing folder.
bool Win32Shell::ListFolder(const std::string& folder, const std::string& pattern, std::vector<DirEntry>& entries) {
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((folder + pattern).c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) {
        // The folder is there, nothing in it matches.
        return GetLastError() == ERROR_FILE_NOT_FOUND;
    }
    do {
        DirEntry e;
        e.Name = fd.cFileName;
        e.IsFolder = (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        e.Hidden = (fd.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
        e.System = (fd.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM) != 0;
        // Reparse points are marked so that the search does not descend into them.
        e.Link = (fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        entries.push_back(std::move(e));
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return true;
}

std::string Win32Shell::WindowsFolder() {
    char buf[MAX_PATH + 1];
    UINT n = GetWindowsDirectoryA(buf, sizeof buf);
    // A result above MAX_PATH is the size the buffer would have needed, so an empty string is
    // returned then.
    return n == 0 || n > MAX_PATH ? std::string() : std::string(buf, n);
}

std::string Win32Shell::TempFolder() {
    char buf[MAX_PATH + 2];
    DWORD n = GetTempPathA(sizeof buf, buf);
    return n == 0 || n > MAX_PATH + 1 ? std::string() : std::string(buf, n);
}

bool Win32Shell::CreateSmallFile(const std::string& path, const std::string& text) {
    // CREATE_NEW fails on an existing file, so no file is ever overwritten. True means the file
    // was created.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(h);
    return true;
}

bool Win32Shell::RemoveFile(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }

bool Win32Shell::FindAssociatedProgram(const std::string& file, const std::string& folder, std::string& program) {
    char buf[MAX_PATH + 1] = {};
    HINSTANCE r = FindExecutableA(file.c_str(), folder.empty() ? nullptr : folder.c_str(), buf);
    // FindExecutable reports success with a value above 32.
    if (reinterpret_cast<INT_PTR>(r) <= 32) return false;
    buf[MAX_PATH] = 0;
    program = buf;  // up to the first zero character
    return true;
}

int ExecuteErrorCode(unsigned long lastError, long long instApp) {
    switch (lastError) {
        // A missing folder on the way is a missing file to the user, and is reported
        // like one.
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return kExecFileNotFound;
        case ERROR_NO_ASSOCIATION: return kExecNoAssociation;
        default: break;
    }
    switch (instApp) {
        case SE_ERR_FNF:
        case SE_ERR_PNF: return kExecFileNotFound;
        case SE_ERR_NOASSOC: return kExecNoAssociation;
        default: break;
    }
    // When no case matched, a system error wins over the shell's code. For example, lastError 0
    // with hInstApp 5 gives 5, and both zero gives -1.
    return lastError != 0 ? static_cast<int>(lastError) : instApp > 0 ? static_cast<int>(instApp) : -1;
}

int Win32Shell::Execute(void* owner, const std::string& verb, const std::string& file,
                        const std::string& parameters, const std::string& folder, int showCommand) {
    SHELLEXECUTEINFOA sei = {};
    sei.cbSize = sizeof sei;
    // NOCLOSEPROCESS returns the process handle to close below. NO_UI keeps the shell from showing
    // its own error dialog, so the player reports the code instead.
    sei.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    sei.hwnd = static_cast<HWND>(owner);
    sei.lpVerb = verb.c_str();
    sei.lpFile = file.c_str();
    sei.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    sei.lpDirectory = folder.empty() ? nullptr : folder.c_str();
    sei.nShow = showCommand;
    // Cleared so that a stale error is not read if the shell fails without setting one.
    SetLastError(0);
    if (ShellExecuteExA(&sei)) {
        // The player does not wait for what it started.
        if (sei.hProcess) CloseHandle(sei.hProcess);
        return 0;
    }
    DWORD error = GetLastError();
    return ExecuteErrorCode(error, static_cast<long long>(reinterpret_cast<INT_PTR>(sei.hInstApp)));
}
