/*
 * Wraps the Windows calls setup needs: special folders, shell links, the file type under
 * HKEY_CLASSES_ROOT, a machine-wide note of the installation, a check of who may change a folder,
 * elevation, and starting a program through the desktop's Explorer. Each function stands alone.
 * The COM ones open the library per call through ComScope and hold interfaces in ComPtr, declared
 * after it so they are released before CoUninitialize runs. RecordInstallation writes the note
 * that FindEarlierInstallation reads, confirms through the folder's setup.log and drops when
 * OthersWhoMayChange names anyone; ForgetInstallation deletes it only for the folder it names.
 * Registry writes raise std::runtime_error carrying SystemErrorText, while reads return empty on
 * any failure.
 */
#include "SetupServices.h"

#include <windows.h>
#include <aclapi.h>
#include <exdisp.h>
#include <objidl.h>
#include <servprov.h>
#include <shldisp.h>
#include <sddl.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <stdexcept>
#include <vector>

#include "FolderAccess.h"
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
    // When the buffer is too small, GetFullPathNameA returns the size it needs, so any n of sizeof
    // full or more falls back to folder as given; an empty folder also stays as it is.
    const DWORD n = folder.empty() ? 0 : GetFullPathNameA(folder.c_str(), sizeof full, full, nullptr);
    const std::string absolute = n > 0 && n < sizeof full ? std::string(full) : folder;
    return CanonicalFolder(absolute, [](const std::string& path) {
        char name[MAX_PATH * 2] = {};
        // Empty when the path does not exist or its long form does not fit the buffer.
        const DWORD size = GetLongPathNameA(path.c_str(), name, sizeof name);
        return size > 0 && size < sizeof name ? std::string(name) : std::string();
    });
}

std::string SystemErrorText(unsigned long code) {
    char* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and writes its address
    // into text, hence &text; it is freed with LocalFree. An unknown code yields "Error <code>",
    // and the trailing CR LF of system messages is trimmed.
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

// Owns one reference, released when it leaves scope; it defines no copying, so a copy would
// release the same reference twice.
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
    // MultiByteToWideChar returns 0 when the text does not fit in MAX_PATH - 1 characters, so a
    // long path fails instead of being cut; the last element of wide stays zero.
    if (linkPath.size() >= MAX_PATH ||
        MultiByteToWideChar(CP_ACP, 0, linkPath.c_str(), -1, wide, MAX_PATH - 1) == 0 ||
        FAILED(file.p->Save(wide, TRUE)))
        throw std::runtime_error("Unable to save link");
}

namespace {

void WriteDefaultValue(const std::string& key, const std::string& value) {
    HKEY h = nullptr;
    // RegCreateKeyExA opens the key or creates it, together with any missing keys along the path;
    // r keeps the error of whichever step failed first.
    LONG r = RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                             nullptr, &h, nullptr);
    if (r == ERROR_SUCCESS) {
        // The size counts the terminating zero, as REG_SZ data needs.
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
    // The command is written quoted so that paths with spaces arrive as one argument: program
    // C:\App\edit.exe gives "C:\App\edit.exe" "%1". SHChangeNotify then tells the shell to reread
    // associations.
    WriteDefaultValue(extension + "\\shell\\open\\command", "\"" + program + "\" \"%1\"");
    WriteDefaultValue(extension, description);
    WriteDefaultValue(extension + "\\DefaultIcon", program + ",0");
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

namespace {

bool DeleteTree(HKEY parent, const std::string& name) {
    HKEY h = nullptr;
    if (RegOpenKeyExA(parent, name.c_str(), 0, KEY_ALL_ACCESS, &h) != ERROR_SUCCESS) return false;
    // Key names are at most 255 characters, so 256 holds any name with its zero.
    char sub[256];
    // Always the first sub-key: each one is gone before the next is asked for.
    for (;;) {
        // Reset on each pass, since RegEnumKeyExA overwrites n with the length of the name it
        // returned.
        DWORD n = sizeof sub;
        if (RegEnumKeyExA(h, 0, sub, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        // A sub-key that cannot be deleted stops the loop; the key then still has children, so
        // RegDeleteKeyA below fails and false reaches the caller.
        if (!DeleteTree(h, sub)) break;
    }
    RegCloseKey(h);
    return RegDeleteKeyA(parent, name.c_str()) == ERROR_SUCCESS;
}

}  // namespace

bool DeleteClassesKey(const std::string& key) {
    const bool deleted = DeleteTree(HKEY_CLASSES_ROOT, key);
    if (deleted) SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    // Inverted on purpose: true reports the failure, which the caller lists as an error.
    return !deleted;
}

namespace {

std::string ClassesDefaultValue(const std::string& key) {
    HKEY h = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_QUERY_VALUE, &h) != ERROR_SUCCESS) return {};
    char value[1024] = {};
    // One byte less than the buffer, so that a value stored without its terminating zero still
    // ends in one.
    DWORD size = sizeof value - 1, type = 0;
    const LONG r = RegQueryValueExA(h, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(h);
    return r == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ) ? std::string(value) : std::string();
}

// Setup's note of the installation, where only administrators may write.
constexpr const char* kInstallationKey = "SOFTWARE\\Halvane Software\\Halvane Setup";

std::string MachineValue(const char* name) {
    HKEY h = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kInstallationKey, 0, KEY_QUERY_VALUE, &h) != ERROR_SUCCESS) return {};
    char value[1024] = {};
    DWORD size = sizeof value - 1, type = 0;
    const LONG r = RegQueryValueExA(h, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(h);
    return r == ERROR_SUCCESS && type == REG_SZ ? std::string(value) : std::string();
}

std::string SidText(PSID sid) {
    char* text = nullptr;
    // The text is allocated by the system with LocalAlloc and freed once copied.
    if (!sid || !ConvertSidToStringSidA(sid, &text)) return {};
    std::string s = text;
    LocalFree(text);
    return s;
}

// An account as the system names it ("BUILTIN\Users"), else its SID.
std::string AccountName(const std::string& sidText) {
    PSID sid = nullptr;
    // A SID that does not parse, or has no account name, is returned as its text; an account
    // without a domain, such as a well-known group, is shown by its name alone.
    if (!ConvertStringSidToSidA(sidText.c_str(), &sid)) return sidText;
    char name[256] = {}, domain[256] = {};
    DWORD nameSize = sizeof name, domainSize = sizeof domain;
    SID_NAME_USE use{};
    std::string out = sidText;
    if (LookupAccountSidA(nullptr, sid, name, &nameSize, domain, &domainSize, &use))
        out = domain[0] ? std::string(domain) + "\\" + name : std::string(name);
    LocalFree(sid);
    return out;
}

}  // namespace

bool CreateProtectedFolder(const std::string& folder) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(kInstallFolderAccess, SDDL_REVISION_1, &descriptor,
                                                              nullptr))
        return false;
    // The folder gets the descriptor built from kInstallFolderAccess at creation, with no window
    // in which it has inherited rights.
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    const BOOL made = CreateDirectoryA(folder.c_str(), &attributes);
    // Saved and restored around LocalFree, so the caller reads CreateDirectoryA's error and not
    // one LocalFree may leave.
    const DWORD error = GetLastError();
    LocalFree(descriptor);
    SetLastError(error);
    return made != FALSE;
}

namespace {

std::string AccountOfThisProcess() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    DWORD size = 0;
    // The first call only reports the size the TokenUser data needs.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    std::string sid;
    if (size && GetTokenInformation(token, TokenUser, buffer.data(), size, &size))
        sid = SidText(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid);
    CloseHandle(token);
    return sid;
}

// Only Wine's ntdll exports wine_get_version.
bool UnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

}  // namespace

std::string OthersWhoMayChange(const std::string& folder) {
    PSID owner = nullptr;
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD r = GetNamedSecurityInfoA(folder.c_str(), SE_FILE_OBJECT,
                                          OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, nullptr,
                                          &list, nullptr, &descriptor);
    if (r != ERROR_SUCCESS) return "its permissions cannot be read (" + SystemErrorText(r) + ")";
    FolderAccess access;
    access.owner = SidText(owner);
    // Whether there is an access list at all is passed on, left to WritersBesidesAdministrators to
    // judge.
    access.hasList = list != nullptr;
    if (UnderWine()) access.alsoTrusted = AccountOfThisProcess();
    for (DWORD i = 0; list && i < list->AceCount; ++i) {
        ACE_HEADER* header = nullptr;
        if (!GetAce(list, i, reinterpret_cast<void**>(&header))) continue;
        AccessEntry e;
        // Inherit-only entries apply to what the folder holds, not to the folder itself; the flag
        // is kept for that judgment.
        e.inheritOnly = (header->AceFlags & INHERIT_ONLY_ACE) != 0;
        if (header->AceType == ACCESS_ALLOWED_ACE_TYPE || header->AceType == ACCESS_DENIED_ACE_TYPE) {
            // Both kinds keep the mask and the SID at the same places.
            auto* ace = reinterpret_cast<ACCESS_ALLOWED_ACE*>(header);
            e.allows = header->AceType == ACCESS_ALLOWED_ACE_TYPE;
            e.mask = ace->Mask;
            e.sid = SidText(&ace->SidStart);
        } else {
            // A kind this check does not read: taken as letting anyone write.
            e.sid = "S-1-1-0";
            e.mask = GENERIC_ALL;
        }
        access.entries.push_back(e);
    }
    // Freed only here, because owner, list and the entries' SIDs all point into the descriptor and
    // are turned into text above.
    LocalFree(descriptor);
    std::string names;
    for (const std::string& sid : WritersBesidesAdministrators(access))
        names += (names.empty() ? "" : ", ") + AccountName(sid);
    return names;
}

std::string FileTypeProgram(const std::string& extension) {
    // Empty when the open command key or its default value is missing.
    return ProgramOfCommand(ClassesDefaultValue(extension + "\\shell\\open\\command"));
}

FoundInstallation FindEarlierInstallation() {
    const std::string folder = MachineValue("Installation Path");
    if (folder.empty()) return {};
    // The note's folder must hold setup's own program and a setup.log naming it; an unreadable log
    // counts as no log.
    const FoundInstallation found =
        FindInstallation({{InstallFolderOf(folder) + "Halvane Software Setup.exe", MachineValue("Start Menu Group")}},
                         [](const std::string& f) {
                             try {
                                 return ReadLogValue(f + "setup.log", "Installation Path:");
                             } catch (const std::exception&) {
                                 return std::string();  // no log, or none that can be read
                             }
                         });
    // An installation in a folder others may change is treated as none.
    if (found.Found() && !OthersWhoMayChange(found.folder).empty()) return {};
    return found;
}

void RecordInstallation(const std::string& folder, const std::string& group) {
    HKEY h = nullptr;
    LONG r = RegCreateKeyExA(HKEY_LOCAL_MACHINE, kInstallationKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                             nullptr, &h, nullptr);
    // Each value is written only while r still reports success, so the first failure stops the
    // writes and its code is the one raised.
    for (const auto& [name, value] : {std::pair<const char*, const std::string&>{"Installation Path", folder},
                                      {"Start Menu Group", group}}) {
        if (r == ERROR_SUCCESS)
            r = RegSetValueExA(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                               static_cast<DWORD>(value.size() + 1));
    }
    if (h) RegCloseKey(h);
    if (r != ERROR_SUCCESS)
        throw std::runtime_error("Failed to note the installation under HKEY_LOCAL_MACHINE\\" +
                                 std::string(kInstallationKey) + ". " + SystemErrorText(static_cast<DWORD>(r)));
}

void ForgetInstallation(const std::string& folder) {
    // Compared in ComparablePath form so that differences such as letter case match; a note naming
    // another folder is left alone.
    if (ComparablePath(MachineValue("Installation Path")) != ComparablePath(folder)) return;
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kInstallationKey);
}

bool RunsElevated() {
    char forced[8] = {};
    // Any value beginning with '1' forces the answer.
    if (GetEnvironmentVariableA("HALVANE_SETUP_TEST_ELEVATED", forced, sizeof forced) > 0 && forced[0] == '1')
        return true;
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    const bool elevated = GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) &&
                          elevation.TokenIsElevated != 0;
    CloseHandle(token);
    return elevated;
}

bool StartAsTheDesktopUser(const std::string& program) {
    // The desktop's shell view runs in the user's own Explorer, without
    // elevation; its Shell.Application object starts programs from there.
    ComScope com;
    ComPtr<IShellWindows> windows;
    if (FAILED(CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows,
                                reinterpret_cast<void**>(&windows.p))))
        return false;
    VARIANT desktop{}, none{};
    VariantInit(&desktop);
    VariantInit(&none);
    desktop.vt = VT_I4;
    desktop.lVal = CSIDL_DESKTOP;
    long window = 0;
    ComPtr<IDispatch> found;
    ComPtr<IServiceProvider> services;
    ComPtr<IShellBrowser> browser;
    ComPtr<IShellView> view;
    ComPtr<IDispatch> background;
    ComPtr<IShellFolderViewDual> folderView;
    ComPtr<IDispatch> application;
    ComPtr<IShellDispatch2> shell;
    // The chain runs from the desktop's shell window to its top-level browser, the active view,
    // the view's background object and its Application, down to IShellDispatch2; a failure at any
    // step, or no desktop window found, returns false.
    if (windows.p->FindWindowSW(&desktop, &none, SWC_DESKTOP, &window, SWFO_NEEDDISPATCH, &found.p) != S_OK ||
        !found.p ||
        FAILED(found.p->QueryInterface(IID_IServiceProvider, reinterpret_cast<void**>(&services.p))) ||
        FAILED(services.p->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, reinterpret_cast<void**>(&browser.p))) ||
        FAILED(browser.p->QueryActiveShellView(&view.p)) ||
        FAILED(view.p->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, reinterpret_cast<void**>(&background.p))) ||
        FAILED(background.p->QueryInterface(IID_IShellFolderViewDual, reinterpret_cast<void**>(&folderView.p))) ||
        FAILED(folderView.p->get_Application(&application.p)) ||
        FAILED(application.p->QueryInterface(IID_IShellDispatch2, reinterpret_cast<void**>(&shell.p))))
        return false;
    // The length includes the terminating zero, so the second call converts the whole string with
    // its end.
    std::wstring wide(static_cast<size_t>(MultiByteToWideChar(CP_ACP, 0, program.c_str(), -1, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_ACP, 0, program.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
    BSTR file = SysAllocString(wide.c_str());
    VARIANT show{};
    VariantInit(&show);
    show.vt = VT_I4;
    show.lVal = SW_SHOWNORMAL;
    // The empty VARIANTs leave arguments, folder and verb unset. Success only means the shell took
    // the request, not that the program started.
    const HRESULT started = shell.p->ShellExecute(file, none, none, none, show);
    SysFreeString(file);
    return SUCCEEDED(started);
}
