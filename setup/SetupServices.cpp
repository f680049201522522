#include "SetupServices.h"

#include <windows.h>
#include <objidl.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <stdexcept>

#include "SetupLog.h"
#include "SetupRules.h"
#include "SharedRoutines.h"

std::string SpecialFolder(int csidl) {
    char path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
    std::string s = path;
    while (s.size() > 3 && s.back() == '\\') s.pop_back();
    return s;
}

std::string CanonicalFolderOnDisk(const std::string& folder) {
    char full[MAX_PATH * 2] = {};
    const DWORD n = folder.empty() ? 0 : GetFullPathNameA(folder.c_str(), sizeof full, full, nullptr);
    const std::string absolute = n > 0 && n < sizeof full ? std::string(full) : folder;
    return CanonicalFolder(absolute, [](const std::string& path) {
        char name[MAX_PATH * 2] = {};
        const DWORD size = GetLongPathNameA(path.c_str(), name, sizeof name);
        return size > 0 && size < sizeof name ? std::string(name) : std::string();
    });
}

std::string SystemErrorText(unsigned long code) {
    char* text = nullptr;
    FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string s = text ? text : "Error " + std::to_string(code);
    if (text) LocalFree(text);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

void CreateGroupFolder(const std::string& group) {
    const std::string path = SpecialFolder(CSIDL_PROGRAMS) + "\\" + group;
    DebugTrace("FolderLoc: " + path, 0);
    CreateDirectoryA(path.c_str(), nullptr);
}

namespace {

// The component library for one call, released on every way out.
struct ComScope {
    ComScope() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~ComScope() { CoUninitialize(); }
};

template <typename T>
struct ComPtr {
    T* p = nullptr;
    ~ComPtr() {
        if (p) p->Release();
    }
};

}  // namespace

void CreateShortcut(const std::string& target, const std::string& linkPath, const std::string& description,
                    const std::string& arguments) {
    ComScope com;
    ComPtr<IShellLinkA> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link.p))))
        throw std::runtime_error("Unable to create an IShellLink instance");
    link.p->SetPath(target.c_str());
    link.p->SetDescription(description.c_str());
    if (!arguments.empty()) link.p->SetArguments(arguments.c_str());
    ComPtr<IPersistFile> file;
    if (FAILED(link.p->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file.p))))
        throw std::runtime_error("Unable to create an IPersistFile instance");
    // A link path that does not fit is refused rather than cut short.
    wchar_t wide[MAX_PATH] = {};
    if (linkPath.size() >= MAX_PATH ||
        MultiByteToWideChar(CP_ACP, 0, linkPath.c_str(), -1, wide, MAX_PATH - 1) == 0 ||
        FAILED(file.p->Save(wide, TRUE)))
        throw std::runtime_error("Unable to save link");
}

namespace {

void WriteDefaultValue(const std::string& key, const std::string& value) {
    HKEY h = nullptr;
    LONG r = RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                             nullptr, &h, nullptr);
    if (r == ERROR_SUCCESS) {
        r = RegSetValueExA(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>(value.size() + 1));
        RegFlushKey(h);
        RegCloseKey(h);
    }
    if (r != ERROR_SUCCESS)
        throw std::runtime_error("Failed to set data for '" + key + "'. " + SystemErrorText(static_cast<DWORD>(r)));
}

}  // namespace

void RegisterFileType(const std::string& extension, const std::string& program, const std::string& description) {
    WriteDefaultValue(extension + "\\shell\\open\\command", "\"" + program + "\" \"%1\"");
    WriteDefaultValue(extension, description);
    WriteDefaultValue(extension + "\\DefaultIcon", program + ",0");
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

namespace {

bool DeleteTree(HKEY parent, const std::string& name) {
    HKEY h = nullptr;
    if (RegOpenKeyExA(parent, name.c_str(), 0, KEY_ALL_ACCESS, &h) != ERROR_SUCCESS) return false;
    char sub[256];
    // Always the first sub-key: each one is gone before the next is asked for.
    for (;;) {
        DWORD n = sizeof sub;
        if (RegEnumKeyExA(h, 0, sub, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        if (!DeleteTree(h, sub)) break;
    }
    RegCloseKey(h);
    return RegDeleteKeyA(parent, name.c_str()) == ERROR_SUCCESS;
}

}  // namespace

bool DeleteClassesKey(const std::string& key) {
    const bool deleted = DeleteTree(HKEY_CLASSES_ROOT, key);
    if (deleted) SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    return !deleted;
}

namespace {

// The target of a shell link, as stored; empty when it cannot be read.
std::string LinkTarget(const std::string& linkPath) {
    ComScope com;
    ComPtr<IShellLinkA> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link.p))))
        return {};
    ComPtr<IPersistFile> file;
    wchar_t wide[MAX_PATH] = {};
    if (FAILED(link.p->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file.p))) ||
        MultiByteToWideChar(CP_ACP, 0, linkPath.c_str(), -1, wide, MAX_PATH) == 0 ||
        FAILED(file.p->Load(wide, STGM_READ)))
        return {};
    char target[MAX_PATH] = {};
    if (link.p->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH) != S_OK) return {};
    return target;
}

std::string ClassesDefaultValue(const std::string& key) {
    HKEY h = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_QUERY_VALUE, &h) != ERROR_SUCCESS) return {};
    char value[1024] = {};
    DWORD size = sizeof value - 1, type = 0;
    const LONG r = RegQueryValueExA(h, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(h);
    return r == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ) ? std::string(value) : std::string();
}

}  // namespace

FoundInstallation FindEarlierInstallation(const std::string& uninstallLink) {
    std::vector<InstallationClue> clues;
    // The file type first: of two installations, it names the later one.
    clues.push_back({ProgramOfCommand(ClassesDefaultValue(".mng\\shell\\open\\command")), ""});
    const std::string programs = SpecialFolder(CSIDL_PROGRAMS);
    WIN32_FIND_DATAA found{};
    HANDLE h = programs.empty() ? INVALID_HANDLE_VALUE : FindFirstFileA((programs + "\\*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::string group = found.cFileName;
            // A group that is a link is none of setup's (the uninstall will not go through it).
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
                (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || group == "." || group == "..")
                continue;
            const std::string link = programs + "\\" + group + "\\" + uninstallLink;
            if (GetFileAttributesA(link.c_str()) != INVALID_FILE_ATTRIBUTES) clues.push_back({LinkTarget(link), group});
        } while (FindNextFileA(h, &found));
        FindClose(h);
    }
    return FindInstallation(clues, [](const std::string& folder) {
        try {
            return ReadLogValue(folder + "setup.log", "Installation Path:");
        } catch (const std::exception&) {
            return std::string();  // no log, or none that can be read
        }
    });
}
