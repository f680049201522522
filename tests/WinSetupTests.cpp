// Setup under Wine, as a user runs it: the distribution folder copied to a
// writable place, the wizard walked with the keyboard and the mouse, then what
// the installation left on the machine (files, shortcuts read back through the
// shell, the file type, the log), the sample menu, and the uninstaller removing
// it all again.
#include <gtest/gtest.h>

#include <windows.h>
#include <aclapi.h>
#include <objidl.h>
#include <sddl.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <tlhelp32.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "FileSys.h"
#include "PlayerDriver.h"
#include "SetupIds.h"
#include "SetupLog.h"
#include "TestUtil.h"

namespace pd = player_driver;
using namespace setup_ids;

namespace {

constexpr const char* kTitle = "Halvane Software Setup";
const char* const kFiles[] = {"Halvane Help.chm", "Halvane Menu Editor.exe", "Halvane Online.url", "Sample Menu.exe",
                              "Halvane Software Setup.exe"};

std::string Special(int csidl) {
    char path[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The distribution folder tools/dist.sh made beside the build, or the one that
// HALVANE_DIST names.
std::string DistFolder() {
    char named[MAX_PATH] = {};
    if (GetEnvironmentVariableA("HALVANE_DIST", named, MAX_PATH) > 0) {
        std::string folder = named;
        if (folder.back() != '\\') folder += '\\';
        return folder;
    }
    return fs::ProgramFolder() + "..\\..\\dist\\Halvane\\";
}

// A copy of the distribution in a fresh writable folder, as a user copies it
// from a stick.
struct SetupFolder {
    std::string folder;
    SetupFolder() {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        folder = std::string(temp) + "HalvaneSetupTest" + std::to_string(GetTickCount()) + "\\";
        CreateDirectoryA(folder.c_str(), nullptr);
        for (const char* name : kFiles) {
            const bool copied = CopyFileA((DistFolder() + name).c_str(), (folder + name).c_str(), FALSE);
            EXPECT_TRUE(copied) << DistFolder() + name << " (made by tools/dist.sh)";
        }
    }
    ~SetupFolder() { pd::RemoveTree(folder); }
    std::string Setup() const { return folder + "Halvane Software Setup.exe"; }
};

// Starts exe; currentFolder (if given) is its current folder, as a command
// prompt's folder is for what is typed there.
HANDLE StartProgram(const std::string& exe, const std::string& arguments, const std::string& currentFolder = "") {
    std::string line = "\"" + exe + "\"" + (arguments.empty() ? "" : " " + arguments);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        currentFolder.empty() ? nullptr : currentFolder.c_str(), &si, &pi))
        return nullptr;
    CloseHandle(pi.hThread);
    return pi.hProcess;
}

HWND WaitForSetupWindow(int ms = 20000) {
    HWND w = nullptr;
    pd::WaitUntil(
        [&] {
            w = FindWindowA("HalvaneForm", kTitle);
            return w && IsWindowVisible(w);
        },
        ms);
    return w;
}

HWND Item(HWND window, int id) { return pd::ChildById(window, id); }

std::string TextOf(HWND h) { return pd::ControlText(h); }

int Stage(HWND w) {
    for (int i = 0; i < 8; ++i)
        if (IsWindowVisible(Item(w, stagePanel + i))) return i;
    return -1;
}

void ClickOn(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    pd::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void Next(HWND w) {
    pd::BringToFront(w);
    ClickOn(Item(w, nextButton));
}

// Replaces the text of a box with real keys.
void TypeInto(HWND box, const std::string& text) {
    ClickOn(box);
    pd::PressKey(VK_END);
    pd::PressKeyChord({VK_SHIFT}, VK_HOME);
    pd::TypeText(text);
}

// The message box setup shows, answered by button id; returns its text.
std::string Answer(int button, int ms = 10000) {
    HWND box = nullptr;
    pd::WaitUntil(
        [&] {
            box = FindWindowA("#32770", kTitle);
            return box && IsWindowVisible(box);
        },
        ms);
    if (!box) return "(no message)";
    const std::string text = pd::PlayerProcess::MessageBoxText(box);
    PostMessageA(box, WM_COMMAND, button, 0);
    pd::WaitUntil([&] { return !IsWindow(box); }, 5000);
    return text;
}

// A visible top-level window of a process started from exe.
HWND WindowOfProgram(const std::string& exe) {
    struct Find {
        std::string exe;
        HWND found;
    } f{exe, nullptr};
    EnumWindows(
        [](HWND h, LPARAM p) -> BOOL {
            auto* f = reinterpret_cast<Find*>(p);
            if (!IsWindowVisible(h)) return TRUE;
            DWORD pid = 0;
            GetWindowThreadProcessId(h, &pid);
            HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
            if (!process) return TRUE;
            char path[MAX_PATH] = {};
            DWORD size = MAX_PATH;
            const bool named = QueryFullProcessImageNameA(process, 0, path, &size) && lstrcmpiA(path, f->exe.c_str()) == 0;
            CloseHandle(process);
            if (!named) return TRUE;
            f->found = h;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&f));
    return f.found;
}

struct Link {
    std::string path, arguments, description;
};

Link ReadLink(const std::string& file) {
    Link l;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IShellLinkA* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   reinterpret_cast<void**>(&link)))) {
        IPersistFile* pf = nullptr;
        wchar_t wide[MAX_PATH] = {};
        MultiByteToWideChar(CP_ACP, 0, file.c_str(), -1, wide, MAX_PATH);
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&pf))) &&
            SUCCEEDED(pf->Load(wide, STGM_READ))) {
            char text[MAX_PATH] = {};
            link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH);
            l.path = text;
            text[0] = 0;
            link->GetArguments(text, MAX_PATH);
            l.arguments = text;
            text[0] = 0;
            link->GetDescription(text, MAX_PATH);
            l.description = text;
        }
        if (pf) pf->Release();
        link->Release();
    }
    CoUninitialize();
    return l;
}

std::string ClassesValue(const std::string& key) {
    char value[1024] = {};
    LONG size = sizeof value;
    if (RegQueryValueA(HKEY_CLASSES_ROOT, key.c_str(), value, &size) != ERROR_SUCCESS) return "(none)";
    return value;
}

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// What the user changes on the way through the wizard.
struct Choices {
    bool sampleOnDesktop = true;  // ticks the sample's desktop shortcut
    bool fileType = true;         // leaves "Halvane menus (.MNG)" ticked
    std::string group;            // the Start menu group typed (empty: the one proposed)
};

// Clicks a control of the setup window until done holds. A click lost on a
// loaded machine is given once more (one that only came late would show as a
// page too far or a box ticked twice).
bool ClickUntil(HWND w, HWND control, const std::function<bool()>& done) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        pd::BringToFront(w);
        ClickOn(control);
        if (pd::WaitUntil(done, 5000 * (attempt + 1))) return true;
    }
    return false;
}

// "&Next >" until the wizard shows stage (or, from stage 4, is installing).
bool NextTo(HWND w, int stage) {
    return ClickUntil(w, Item(w, nextButton), [&] { return Stage(w) == stage || (stage == 5 && Stage(w) == 6); });
}

bool Tick(HWND w, int box, bool ticked) {
    return ClickUntil(w, Item(w, box), [&] {
        return SendMessageA(Item(w, box), BM_GETCHECK, 0, 0) == (ticked ? BST_CHECKED : BST_UNCHECKED);
    });
}

// Walks the wizard to the end with the keyboard: the folder typed, the group
// kept, the sample's desktop shortcut ticked with the mouse (and the file type
// unticked when chosen so).
HWND Install(const SetupFolder& s, const std::string& folder, HANDLE& process, const Choices& choices = {}) {
    process = StartProgram(s.Setup(), "");
    HWND w = WaitForSetupWindow();
    if (!w) return nullptr;
    NextTo(w, 1);
    TypeInto(Item(w, installFolderBox), folder);
    NextTo(w, 2);
    if (!choices.group.empty()) TypeInto(Item(w, groupNameBox), choices.group);
    NextTo(w, 3);
    if (choices.sampleOnDesktop) Tick(w, desktopShortcutBox + 2, true);
    NextTo(w, 4);
    if (!choices.fileType) Tick(w, fileTypeBox, false);
    NextTo(w, 5);
    pd::WaitUntil([&] { return Stage(w) == 6; }, 30000);
    return w;
}

// Clicks Close (or Cancel) and waits for the program to end. A click that did
// not reach the window (on a loaded machine) is given once more, with the
// screen saved to show why.
bool ClickToEnd(HWND w, HANDLE process) {
    pd::BringToFront(w);
    ClickOn(Item(w, cancelButton));
    if (WaitForSingleObject(process, testutil::Deadline(5000)) == WAIT_OBJECT_0) return true;
    pd::SaveScreen("setup-close-not-ended.bmp");
    pd::BringToFront(w);
    ClickOn(Item(w, cancelButton));
    return WaitForSingleObject(process, testutil::Deadline(10000)) == WAIT_OBJECT_0;
}

// Close on the last page ends setup.
bool CloseSetup(HWND w, HANDLE process) {
    const bool ended = ClickToEnd(w, process);
    if (!ended) TerminateProcess(process, 1);
    CloseHandle(process);
    return ended;
}

// Installs into folder with the wizard, to its last page, and closes setup there.
testing::AssertionResult InstallAndClose(const SetupFolder& s, const std::string& folder, const Choices& choices = {}) {
    HANDLE setup = nullptr;
    HWND w = Install(s, folder, setup, choices);
    if (!w) return testing::AssertionFailure() << "setup showed no window";
    if (Stage(w) != 6) {
        const int stage = Stage(w);
        CloseSetup(w, setup);
        return testing::AssertionFailure() << "setup stopped on page " << stage << ", not the last";
    }
    if (!CloseSetup(w, setup)) return testing::AssertionFailure() << "setup did not end from its last page";
    return testing::AssertionSuccess();
}

// Starts the uninstall shortcut's command from the installation folder (with
// currentFolder as the current folder, if given) and returns the window of the
// copy it leaves to (its welcome page).
HWND StartUninstaller(const std::string& folder, const std::string& currentFolder = "") {
    HANDLE first = StartProgram(folder + "Halvane Software Setup.exe", "/U", currentFolder);
    if (!first) return nullptr;
    WaitForSingleObject(first, testutil::Deadline(15000));
    CloseHandle(first);
    return WaitForSetupWindow();
}

// Runs the uninstaller to its end, confirming the question; the window on the
// page that lists what stayed.
HWND Uninstall(const std::string& folder, const std::string& currentFolder = "") {
    HWND u = StartUninstaller(folder, currentFolder);
    if (!u) return nullptr;
    Next(u);
    EXPECT_EQ(Answer(IDYES), "Are you sure you wish to remove Halvane from your system?");
    EXPECT_TRUE(pd::WaitUntil([&] { return TextOf(Item(u, cancelButton)) == "&Close"; }, 30000));
    return u;
}

// Close ends the uninstaller.
void CloseUninstaller(HWND u) {
    DWORD pid = 0;
    GetWindowThreadProcessId(u, &pid);
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    EXPECT_TRUE(process && ClickToEnd(u, process)) << "Close ends the uninstaller";
    if (process) CloseHandle(process);
}

// The names in a folder, for telling what a run left there.
std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found{};
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(h, &found));
    FindClose(h);
    std::sort(names.begin(), names.end());
    return names;
}

// Writes a shell link to target, as setup writes its shortcuts.
bool WriteLink(const std::string& file, const std::string& target, const std::string& arguments) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    bool saved = false;
    IShellLinkA* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   reinterpret_cast<void**>(&link)))) {
        link->SetPath(target.c_str());
        link->SetArguments(arguments.c_str());
        IPersistFile* pf = nullptr;
        wchar_t wide[MAX_PATH] = {};
        MultiByteToWideChar(CP_ACP, 0, file.c_str(), -1, wide, MAX_PATH);
        saved = SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&pf))) &&
                SUCCEEDED(pf->Save(wide, TRUE));
        if (pf) pf->Release();
        link->Release();
    }
    CoUninitialize();
    return saved;
}

bool UnderWine() { return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr; }

// A folder's access list in the system's text form ("D:P(A;OICI;FA;;;SY)...").
std::string AccessText(const std::string& folder) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoA(folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr,
                              nullptr, &descriptor) != ERROR_SUCCESS)
        return "(unreadable)";
    char* text = nullptr;
    std::string out = "(unreadable)";
    if (ConvertSecurityDescriptorToStringSecurityDescriptorA(descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION,
                                                             &text, nullptr)) {
        out = text;
        LocalFree(text);
    }
    LocalFree(descriptor);
    return out;
}

// Gives folder an access list that lets everyone change it, as a folder made
// on a shared machine outside Program Files may have.
bool LetEveryoneChange(const std::string& folder) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorA("D:(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1301bf;;;WD)",
                                                              SDDL_REVISION_1, &descriptor, nullptr))
        return false;
    BOOL present = FALSE, defaulted = FALSE;
    PACL list = nullptr;
    GetSecurityDescriptorDacl(descriptor, &present, &list, &defaulted);
    const DWORD r = SetNamedSecurityInfoA(const_cast<char*>(folder.c_str()), SE_FILE_OBJECT,
                                          DACL_SECURITY_INFORMATION, nullptr, nullptr, list, nullptr);
    LocalFree(descriptor);
    return r == ERROR_SUCCESS;
}

// The process that started process pid; 0 when it cannot be told.
DWORD ParentOf(DWORD pid) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    DWORD parent = 0;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        if (entry.th32ProcessID == pid) parent = entry.th32ParentProcessID;
    CloseHandle(snapshot);
    return parent;
}

struct Installed {
    std::string root;     // what the test may remove afterwards
    std::string folder;   // the installation folder, with "\"
    std::string group = Special(CSIDL_PROGRAMS) + "\\Halvane\\";
    std::string desktop = Special(CSIDL_DESKTOPDIRECTORY) + "\\";
    explicit Installed(const std::string& name) {
        root = "C:\\" + name + std::to_string(GetTickCount());
        folder = root + "\\Apps\\Halvane 8\\";
    }
};

}  // namespace

TEST(SetupInstall, InstallsLaunchesTheSampleAndUninstallsWithoutATrace) {
    SetupFolder s;
    Installed inst("HalvaneRoad");
    HANDLE setup = nullptr;
    // Setup as it runs on Windows, with administrator rights (Wine may not say so).
    SetEnvironmentVariableA("HALVANE_SETUP_TEST_ELEVATED", "1");
    HWND w = Install(s, inst.folder.substr(0, inst.folder.size() - 1), setup);
    SetEnvironmentVariableA("HALVANE_SETUP_TEST_ELEVATED", nullptr);
    ASSERT_TRUE(w);
    ASSERT_EQ(Stage(w), 6) << "the installation ended on the last page";
    EXPECT_EQ(TextOf(Item(w, cancelButton)), "&Close");

    // Files, with the log copied beside them.
    for (const char* name : kFiles) EXPECT_TRUE(Exists(inst.folder + name)) << name;
    EXPECT_TRUE(Exists(inst.folder + "setup.log"));
    const std::vector<std::string> log = Lines(inst.folder + "setup.log");
    ASSERT_GE(log.size(), 20u);
    EXPECT_EQ(log[0].rfind("Setup start: ", 0), 0u);
    EXPECT_EQ(log[1], "Desktop directory detected as: " + inst.desktop);
    EXPECT_EQ(log[2], "Installation Path: " + inst.folder);
    EXPECT_EQ(log[3], "Created folder (1): " + inst.root);
    EXPECT_EQ(log[4], "Created folder (2): " + inst.root + "\\Apps");
    EXPECT_EQ(log[5], "Created folder (3): " + inst.root + "\\Apps\\Halvane 8");
    EXPECT_EQ(log[6], "Created file (1): " + inst.folder + "Halvane Help.chm");
    EXPECT_EQ(log[11], "Created folder (4): " + inst.group);
    EXPECT_EQ(log[log.size() - 2], "Created association: .mng");
    EXPECT_EQ(log.back().rfind("Setup End: ", 0), 0u);

    // Shortcuts, read back through the shell.
    const struct {
        const char* name;
        const char* target;
        const char* arguments;
        bool desktop;
    } links[] = {
        {"Halvane Menu Editor", "Halvane Menu Editor.exe", "", true},
        {"Halvane Help", "Halvane Help.chm", "", true},
        {"Sample Menu", "Sample Menu.exe", "", true},  // ticked by the user
        {"Halvane Software Uninstall", "Halvane Software Setup.exe", "/U", false},
        {"Halvane Online", "Halvane Online.url", "", false},
    };
    for (const auto& l : links) {
        SCOPED_TRACE(l.name);
        const Link read = ReadLink(inst.group + l.name + ".lnk");
        EXPECT_EQ(read.path, inst.folder + l.target);
        EXPECT_EQ(read.arguments, l.arguments);
        EXPECT_EQ(read.description, l.name);
        EXPECT_EQ(Exists(inst.desktop + l.name + ".lnk"), l.desktop);
    }
    // The file type opens menus in the installed editor.
    EXPECT_EQ(ClassesValue(".mng"), "Halvane Menu");
    EXPECT_EQ(ClassesValue(".mng\\shell\\open\\command"), "\"" + inst.folder + "Halvane Menu Editor.exe\" \"%1\"");
    EXPECT_EQ(ClassesValue(".mng\\DefaultIcon"), inst.folder + "Halvane Menu Editor.exe,0");

    // Launch Sample starts the sample menu from the installation, through the
    // desktop's shell: setup's administrator rights do not go with it.
    ClickOn(Item(w, launchSampleButton));
    HWND sample = nullptr;
    pd::WaitUntil(
        [&] {
            sample = WindowOfProgram(inst.folder + "Sample Menu.exe");
            return sample != nullptr;
        },
        20000);
    ASSERT_TRUE(sample) << "the sample menu's window";
    DWORD samplePid = 0;
    GetWindowThreadProcessId(sample, &samplePid);
    EXPECT_NE(ParentOf(samplePid), GetProcessId(setup)) << "the sample is no child of setup";
    EXPECT_NE(ParentOf(samplePid), 0u);
    HANDLE sampleProcess = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, samplePid);
    if (sampleProcess) {
        TerminateProcess(sampleProcess, 0);
        WaitForSingleObject(sampleProcess, testutil::Deadline(5000));
        CloseHandle(sampleProcess);
    }
    pd::BringToFront(w);
    ClickOn(Item(w, cancelButton));
    const bool closed = WaitForSingleObject(setup, testutil::Deadline(10000)) == WAIT_OBJECT_0;
    EXPECT_TRUE(closed) << "Close ends setup";
    if (!closed) TerminateProcess(setup, 1);
    CloseHandle(setup);

    // The editor's settings, made after the installation, go with it.
    pd::WriteText(inst.folder + "Halvane Menu Editor.ini", "settings\r\n");

    // The uninstall shortcut's command: the program leaves to a copy of itself.
    HANDLE first = StartProgram(inst.folder + "Halvane Software Setup.exe", "/U");
    ASSERT_TRUE(first);
    EXPECT_EQ(WaitForSingleObject(first, testutil::Deadline(15000)), WAIT_OBJECT_0)
        << "the copy in the installation folder ends";
    CloseHandle(first);
    HWND u = WaitForSetupWindow();
    ASSERT_TRUE(u);
    DWORD copyPid = 0;
    GetWindowThreadProcessId(u, &copyPid);
    HANDLE copy = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, copyPid);
    char copyPath[MAX_PATH] = {};
    DWORD copyPathSize = MAX_PATH;
    QueryFullProcessImageNameA(copy, 0, copyPath, &copyPathSize);
    Next(u);
    EXPECT_EQ(Answer(IDYES), "Are you sure you wish to remove Halvane from your system?");
    pd::WaitUntil([&] { return TextOf(Item(u, cancelButton)) == "&Close"; }, 30000);
    const std::string tick(1, static_cast<char>(252));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(TextOf(Item(u, filesRemovedGlyph + i)), tick) << "group " << i;
    EXPECT_FALSE(IsWindowVisible(Item(u, unremovedItems))) << TextOf(Item(u, unremovedItems));

    EXPECT_FALSE(Exists(inst.root)) << "the installation's folders";
    EXPECT_FALSE(Exists(inst.group));
    for (const auto& l : links) EXPECT_FALSE(Exists(inst.desktop + l.name + ".lnk")) << l.name;
    EXPECT_EQ(ClassesValue(".mng"), "(none)");

    ClickOn(Item(u, cancelButton));
    EXPECT_EQ(WaitForSingleObject(copy, testutil::Deadline(10000)), WAIT_OBJECT_0);
    CloseHandle(copy);
    EXPECT_TRUE(pd::WaitUntil([&] { return !Exists(copyPath); }, 20000))
        << "the uninstaller's copy deletes itself: " << copyPath;
    // It ran from a folder of its own in the temporary folder (no name another
    // program could have guessed and prepared), which goes with it.
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string copyFolder = fs::ExtractFolder(copyPath);
    EXPECT_EQ(lstrcmpiA(copyFolder.substr(0, std::string(temp).size()).c_str(), temp), 0) << copyPath;
    EXPECT_GT(copyFolder.size(), std::string(temp).size()) << "not the temporary folder itself: " << copyPath;
    EXPECT_TRUE(pd::WaitUntil([&] { return !Exists(copyFolder); }, 20000)) << copyFolder;
    pd::RemoveTree(inst.root);
}

// An edited log in the installation folder names files elsewhere: they stay,
// and so does what the user put into the installation folder, and the file
// type once another program has taken it over.
TEST(SetupInstall, UninstallKeepsWhatTheInstallationDidNotMake) {
    SetupFolder s;
    Installed inst("HalvaneGuard");
    ASSERT_TRUE(InstallAndClose(s, inst.folder.substr(0, inst.folder.size() - 1)));

    const std::string outside = inst.root + "-outside\\keep.txt";
    CreateDirectoryA((inst.root + "-outside").c_str(), nullptr);
    pd::WriteText(outside, "not setup's");
    pd::WriteText(inst.folder + "My Menu.mng", "the user's own");
    // A document on the desktop, and a file named as one of setup's links in a
    // Start menu group that setup did not make: from there only the links setup
    // made, in its own group, go.
    const std::string document = inst.desktop + "HalvaneGuard Notes.txt";
    const std::string otherGroup = Special(CSIDL_PROGRAMS) + "\\HalvaneGuard Other\\";
    const std::string groupNote = otherGroup + "Halvane Help.lnk";
    CreateDirectoryA(otherGroup.c_str(), nullptr);
    pd::WriteText(document, "the user's own");
    pd::WriteText(groupNote, "the user's own");
    const std::string viewer = "\"C:\\Other Viewer\\viewer.exe\" \"%1\"";
    ASSERT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, ".mng\\shell\\open\\command", REG_SZ, viewer.c_str(),
                           static_cast<DWORD>(viewer.size())),
              ERROR_SUCCESS);
    // Files 1 to 13 are the installation's; number 11 (the sample's desktop
    // shortcut) is shadowed by an earlier line that climbs out of the folder.
    {
        std::ofstream log(inst.folder + "setup.log", std::ios::binary | std::ios::app);
        log << "Created file (14): " << outside << "\r\n"
            << "Created file (15): " << document << "\r\n"
            << "Created file (16): " << groupNote << "\r\n"
            << "Created file (11): " << inst.folder << "..\\..\\..\\" << inst.root.substr(3) << "-outside\\keep.txt\r\n";
    }
    std::vector<std::string> lines = Lines(inst.folder + "setup.log");
    std::rotate(lines.begin(), lines.end() - 1, lines.end());
    {
        std::ofstream log(inst.folder + "setup.log", std::ios::binary | std::ios::trunc);
        for (const std::string& l : lines) log << l << "\r\n";
    }

    HWND u = Uninstall(inst.folder);
    ASSERT_TRUE(u);

    EXPECT_TRUE(Exists(outside)) << "a file outside the installation";
    EXPECT_TRUE(Exists(inst.folder + "My Menu.mng"));
    EXPECT_EQ(pd::ReadText(document), "the user's own") << "a document on the desktop";
    EXPECT_EQ(pd::ReadText(groupNote), "the user's own") << "a file in another group";
    const std::string memo = TextOf(Item(u, unremovedItems));
    EXPECT_TRUE(IsWindowVisible(Item(u, unremovedItems)));
    EXPECT_NE(memo.find("Skipped, not part of the installation: \"" + inst.folder + "..\\"), std::string::npos) << memo;
    EXPECT_NE(memo.find("Skipped, not part of the installation: \"" + outside + "\""), std::string::npos) << memo;
    EXPECT_NE(memo.find("Skipped, not part of the installation: \"" + document + "\""), std::string::npos) << memo;
    EXPECT_NE(memo.find("Skipped, not part of the installation: \"" + groupNote + "\""), std::string::npos) << memo;
    EXPECT_NE(memo.find("Error Removing Folder: \"" + inst.root + "\\Apps\\Halvane 8\""), std::string::npos) << memo;
    EXPECT_NE(memo.find("File association kept, it opens another program: \"C:\\Other Viewer\\viewer.exe\""),
              std::string::npos)
        << memo;
    EXPECT_EQ(ClassesValue(".mng\\shell\\open\\command"), viewer);
    RegDeleteTreeA(HKEY_CLASSES_ROOT, ".mng");
    EXPECT_FALSE(Exists(inst.folder + "Halvane Menu Editor.exe"));
    EXPECT_FALSE(Exists(inst.group));
    const std::string cross(1, static_cast<char>(251));
    EXPECT_EQ(TextOf(Item(u, filesRemovedGlyph)), cross);
    EXPECT_EQ(TextOf(Item(u, foldersRemovedGlyph)), cross);
    EXPECT_EQ(TextOf(Item(u, fileTypeRemovedGlyph)), cross);
    ClickOn(Item(u, cancelButton));
    pd::WaitUntil([&] { return !IsWindow(u); }, 10000);
    pd::RemoveTree(inst.root);
    pd::RemoveTree(inst.root + "-outside");
    pd::RemoveTree(otherGroup);
    DeleteFileA(document.c_str());
    DeleteFileA((inst.desktop + "Sample Menu.lnk").c_str());
}

// The uninstall started from a command prompt in the installation folder (the
// folder is the current folder of what it starts) removes that folder too.
TEST(SetupInstall, UninstallStartedInsideTheFolderRemovesIt) {
    SetupFolder s;
    Installed inst("HalvaneInside");
    ASSERT_TRUE(InstallAndClose(s, inst.folder.substr(0, inst.folder.size() - 1)));
    HWND u = Uninstall(inst.folder, inst.folder);
    ASSERT_TRUE(u);
    EXPECT_FALSE(IsWindowVisible(Item(u, unremovedItems))) << TextOf(Item(u, unremovedItems));
    EXPECT_FALSE(Exists(inst.root)) << "the installation folder and those around it";
    EXPECT_FALSE(Exists(inst.group));
    CloseUninstaller(u);
    pd::RemoveTree(inst.root);
    DeleteFileA((inst.desktop + "Sample Menu.lnk").c_str());
}

// A folder typed in an unusual form (a short name, a doubled backslash, "..",
// a blank and a dot at the end) is installed and logged in its full form, so
// its uninstall finds everything it made.
TEST(SetupInstall, AFolderTypedInAnUnusualFormIsLoggedInItsFullForm) {
    SetupFolder s;
    Installed inst("HalvaneForm");
    ASSERT_TRUE(CreateDirectoryA(inst.root.c_str(), nullptr));
    char shortRoot[MAX_PATH] = {};
    ASSERT_GT(GetShortPathNameA(inst.root.c_str(), shortRoot, MAX_PATH), 0u);
    const std::string typed = std::string(shortRoot) + "\\\\Apps\\Old\\..\\Halvane 8 .";
    ASSERT_TRUE(InstallAndClose(s, typed)) << typed;

    for (const char* name : kFiles) EXPECT_TRUE(Exists(inst.folder + name)) << name;
    const std::vector<std::string> log = Lines(inst.folder + "setup.log");
    ASSERT_GE(log.size(), 6u);
    EXPECT_EQ(log[2], "Installation Path: " + inst.folder);
    EXPECT_EQ(log[3], "Created folder (1): " + inst.root + "\\Apps");
    EXPECT_EQ(log[4], "Created folder (2): " + inst.root + "\\Apps\\Halvane 8");
    EXPECT_EQ(log[5], "Created file (1): " + inst.folder + "Halvane Help.chm");
    EXPECT_EQ(ReadLink(inst.group + "Halvane Menu Editor.lnk").path, inst.folder + "Halvane Menu Editor.exe");

    // Started through the short name too.
    HWND u = Uninstall(std::string(shortRoot) + "\\Apps\\Halvane 8\\");
    ASSERT_TRUE(u);
    EXPECT_FALSE(IsWindowVisible(Item(u, unremovedItems))) << TextOf(Item(u, unremovedItems));
    EXPECT_FALSE(Exists(inst.root + "\\Apps"));
    EXPECT_FALSE(Exists(inst.group));
    EXPECT_EQ(ClassesValue(".mng"), "(none)");
    CloseUninstaller(u);
    pd::RemoveTree(inst.root);
    DeleteFileA((inst.desktop + "Sample Menu.lnk").c_str());
}

// Runs setup with arguments to its end; its exit status, and whether a setup
// window showed meanwhile.
struct SilentRun {
    DWORD status = 259;
    bool windowShown = false;
};

SilentRun RunSilently(const std::string& exe, const std::string& arguments) {
    SilentRun run;
    HANDLE process = StartProgram(exe, arguments);
    if (!process) return run;
    const bool ended = pd::WaitUntil(
        [&] {
            HWND w = FindWindowA("HalvaneForm", kTitle);
            run.windowShown = run.windowShown || (w && IsWindowVisible(w));
            return WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
        },
        60000);
    if (!ended) TerminateProcess(process, 1);
    GetExitCodeProcess(process, &run.status);
    CloseHandle(process);
    return run;
}

// What deployment tools run: /S installs with the defaults (/D= names the
// folder, unquoted here), "/U /S" removes, both without a window and with the
// exit status 0; a folder that cannot be installed into gives another status
// and the log says why.
TEST(SetupInstall, SilentInstallAndUninstall) {
    SetupFolder s;
    Installed inst("HalvaneSilent");
    const SilentRun refused = RunSilently(s.Setup(), "/S /D=\\\\server\\share\\Halvane");
    EXPECT_NE(refused.status, 0u);
    EXPECT_FALSE(refused.windowShown);
    std::vector<std::string> log = Lines(s.folder + "setup.log");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "Invalid installation path entered.");

    const SilentRun installed = RunSilently(s.Setup(), "/S /D=" + inst.folder.substr(0, inst.folder.size() - 1));
    EXPECT_EQ(installed.status, 0u);
    EXPECT_FALSE(installed.windowShown);
    for (const char* name : kFiles) EXPECT_TRUE(Exists(inst.folder + name)) << name;
    log = Lines(inst.folder + "setup.log");
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[2], "Installation Path: " + inst.folder);
    EXPECT_EQ(log.back().rfind("Setup End: ", 0), 0u);
    // The defaults: every link in the group, the editor's and the help's on
    // the desktop, the file type.
    for (const char* link : {"Halvane Menu Editor", "Halvane Help", "Sample Menu", "Halvane Software Uninstall",
                             "Halvane Online"})
        EXPECT_TRUE(Exists(inst.group + link + ".lnk")) << link;
    EXPECT_TRUE(Exists(inst.desktop + "Halvane Menu Editor.lnk"));
    EXPECT_TRUE(Exists(inst.desktop + "Halvane Help.lnk"));
    EXPECT_FALSE(Exists(inst.desktop + "Sample Menu.lnk"));
    EXPECT_EQ(ClassesValue(".mng"), "Halvane Menu");
    // The folders setup made let only the administrators change them, whatever
    // C:\ hands down. Wine keeps no access list, only the Unix mode it stands
    // for: there no one but the owner may even enter, where a folder made
    // without the list (the test's own) is open to everyone for reading.
    ASSERT_NE(AccessText(s.folder).find(";;;WD)"), std::string::npos) << AccessText(s.folder);
    for (const std::string& folder : {inst.root, inst.folder}) {
        const std::string access = AccessText(folder);
        if (UnderWine())
            EXPECT_EQ(access.find(";;;WD)"), std::string::npos) << folder << ": " << access;
        else
            EXPECT_EQ(access, "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)(A;OICI;0x1200a9;;;OW)")
                << folder;
    }

    // The installation's own setup program waits for its copy's result.
    const SilentRun removed = RunSilently(inst.folder + "Halvane Software Setup.exe", "/U /S");
    EXPECT_EQ(removed.status, 0u);
    EXPECT_FALSE(removed.windowShown);
    EXPECT_FALSE(Exists(inst.folder + "Halvane Menu Editor.exe"));
    EXPECT_FALSE(Exists(inst.group));
    EXPECT_FALSE(Exists(inst.desktop + "Halvane Menu Editor.lnk"));
    EXPECT_EQ(ClassesValue(".mng"), "(none)");
    // Its own file and the folders go once it has ended.
    EXPECT_TRUE(pd::WaitUntil([&] { return !Exists(inst.root); }, 30000)) << "the installation's folders";
    pd::RemoveTree(inst.root);
    pd::RemoveTree(inst.group);
    for (const char* link : {"Halvane Menu Editor", "Halvane Help"}) DeleteFileA((inst.desktop + link + ".lnk").c_str());
}

// What the first two pages refuse, and a network path that stops the
// installation before anything is copied.
TEST(SetupInstall, ChecksOfFolderAndGroupAndTheNetworkPathStop) {
    SetupFolder s;
    HANDLE setup = StartProgram(s.Setup(), "");
    HWND w = WaitForSetupWindow();
    ASSERT_TRUE(w);
    const std::string programFiles = Special(CSIDL_PROGRAM_FILES);
    Next(w);
    ASSERT_TRUE(pd::WaitUntil([&] { return Stage(w) == 1; }, 5000));
    EXPECT_EQ(TextOf(Item(w, installFolderBox)), programFiles + "\\Halvane 8") << "the default folder";

    const struct {
        int stage;
        int box;
        std::string typed;
        bool back;
        const char* message;
    } cases[] = {
        {1, installFolderBox, "", true, "You must enter a path."},
        {1, installFolderBox, "C:\\a|b", false, "The path cannot contain any of the following characters: *?\"'<>|."},
        {1, installFolderBox, "C:\\" + std::string(253, 'p'), false, "The path must be less than 255 characters long."},
        {2, groupNameBox, "", false, "You must enter a group name."},
        {2, groupNameBox, "My:Tools", true,
         "A program group name cannot contain any of the following characters: \\/:*?\"'<>|."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        if (Stage(w) != c.stage) {
            Next(w);
            ASSERT_TRUE(pd::WaitUntil([&] { return Stage(w) == c.stage; }, 5000));
        }
        const std::string before = TextOf(Item(w, c.box));
        SendMessageA(Item(w, c.box), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.typed.c_str()));
        if (c.back) {
            ClickOn(Item(w, backButton));
        } else {
            Next(w);
        }
        EXPECT_EQ(Answer(IDOK), c.message);
        EXPECT_EQ(Stage(w), c.stage) << "the page stays";
        SendMessageA(Item(w, c.box), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(before.c_str()));
    }

    // A group picked from the list becomes the group.
    HWND groups = Item(w, existingGroups);
    if (SendMessageA(groups, LB_GETCOUNT, 0, 0) > 0) {
        POINT p{30, 8};  // on the first item
        ClientToScreen(groups, &p);
        pd::Click(p.x, p.y);
        wchar_t wide[MAX_PATH] = {};
        SendMessageW(groups, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(wide));
        char first[MAX_PATH] = {};
        WideCharToMultiByte(CP_ACP, 0, wide, -1, first, MAX_PATH, nullptr, nullptr);
        EXPECT_TRUE(pd::WaitUntil([&] { return TextOf(Item(w, groupNameBox)) == first; }, 5000))
            << TextOf(Item(w, groupNameBox)) << " / " << first;
        SendMessageA(Item(w, groupNameBox), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Halvane"));
    }

    // Back to the folder: a share passes the checks and stops the installation.
    ClickOn(Item(w, backButton));
    ASSERT_TRUE(pd::WaitUntil([&] { return Stage(w) == 1; }, 5000));
    SendMessageA(Item(w, installFolderBox), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("\\\\server\\share\\Halvane"));
    for (int stage = 2; stage <= 5; ++stage) {
        Next(w);
        ASSERT_TRUE(pd::WaitUntil([&] { return Stage(w) == stage; }, 5000)) << stage;
    }
    EXPECT_EQ(Answer(IDOK), "Invalid installation path entered.");
    EXPECT_EQ(Stage(w), 5);
    EXPECT_FALSE(IsWindowEnabled(Item(w, nextButton)));
    EXPECT_FALSE(IsWindowEnabled(Item(w, backButton)));
    const std::vector<std::string> log = Lines(s.folder + "setup.log");
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[2], "Installation Path: \\\\server\\share\\Halvane\\");
    EXPECT_EQ(log[3], "Invalid installation path entered.");
    ClickOn(Item(w, cancelButton));
    EXPECT_EQ(WaitForSingleObject(setup, testutil::Deadline(10000)), WAIT_OBJECT_0);
    CloseHandle(setup);
}

// Setup run again into the folder of an installation, with other choices: one
// installation afterwards, its files those of the second run, and its uninstall
// removes what both runs made.
TEST(SetupInstall, SetupAgainIntoTheSameFolderLeavesOneInstallation) {
    SetupFolder s;
    Installed inst("HalvaneAgain");
    const std::string typed = inst.folder.substr(0, inst.folder.size() - 1);
    ASSERT_TRUE(InstallAndClose(s, typed));
    ASSERT_TRUE(Exists(inst.desktop + "Sample Menu.lnk"));
    pd::WriteText(inst.folder + "Halvane Online.url", "damaged since");

    // The second run, while the first installation is there; the sample's
    // desktop shortcut is not wanted this time.
    ASSERT_TRUE(InstallAndClose(s, typed, Choices{false, true, ""})) << "the second installation";
    std::vector<std::string> expected(std::begin(kFiles), std::end(kFiles));
    expected.push_back("setup.log");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Listing(inst.folder.substr(0, inst.folder.size() - 1)), expected);
    for (const char* name : kFiles)
        EXPECT_EQ(testutil::ReadBytes(inst.folder + name), testutil::ReadBytes(s.folder + name)) << name << " replaced";
    const std::vector<std::string> log = Lines(inst.folder + "setup.log");
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0].rfind("Setup start: ", 0), 0u);
    EXPECT_EQ(log[2], "Installation Path: " + inst.folder);
    EXPECT_EQ(log.back().rfind("Setup End: ", 0), 0u);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Setup End: " + log.back().substr(11)), 1) << "one run in the log";
    EXPECT_EQ(ReadLink(inst.group + "Halvane Menu Editor.lnk").path, inst.folder + "Halvane Menu Editor.exe");
    EXPECT_EQ(ClassesValue(".mng\\shell\\open\\command"), "\"" + inst.folder + "Halvane Menu Editor.exe\" \"%1\"");

    HWND u = Uninstall(inst.folder);
    ASSERT_TRUE(u);
    const std::string tick(1, static_cast<char>(252));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(TextOf(Item(u, filesRemovedGlyph + i)), tick) << "group " << i;
    EXPECT_FALSE(IsWindowVisible(Item(u, unremovedItems))) << TextOf(Item(u, unremovedItems));
    EXPECT_FALSE(Exists(inst.root)) << "the folders the first run made";
    EXPECT_FALSE(Exists(inst.group));
    for (const char* link : {"Halvane Menu Editor", "Halvane Help", "Sample Menu"})
        EXPECT_FALSE(Exists(inst.desktop + link + ".lnk")) << link << " (the first run's desktop shortcut)";
    EXPECT_EQ(ClassesValue(".mng"), "(none)");
    CloseUninstaller(u);
    pd::RemoveTree(inst.root);
    DeleteFileA((inst.desktop + "Sample Menu.lnk").c_str());
}

// With "Halvane menus (.MNG)" unticked the rest is installed and no key is
// written; the uninstall then says the file type was not there to remove.
TEST(SetupInstall, WithoutTheFileTypeNoKeyIsWritten) {
    ASSERT_EQ(ClassesValue(".mng"), "(none)") << "left by an earlier test";
    SetupFolder s;
    Installed inst("HalvaneNoType");
    ASSERT_TRUE(InstallAndClose(s, inst.folder.substr(0, inst.folder.size() - 1), Choices{true, false, ""}));

    for (const char* key : {".mng", ".mng\\shell\\open\\command", ".mng\\DefaultIcon"})
        EXPECT_EQ(ClassesValue(key), "(none)") << key;
    for (const char* name : kFiles) EXPECT_TRUE(Exists(inst.folder + name)) << name;
    for (const char* link : {"Halvane Menu Editor", "Halvane Help", "Sample Menu", "Halvane Software Uninstall",
                             "Halvane Online"})
        EXPECT_TRUE(Exists(inst.group + link + ".lnk")) << link;
    EXPECT_TRUE(Exists(inst.desktop + "Sample Menu.lnk"));
    const std::vector<std::string> log = Lines(inst.folder + "setup.log");
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.find("association") != std::string::npos; }), 0);
    EXPECT_EQ(log[log.size() - 2], "Created file (13): " + inst.group + "Halvane Online.lnk") << "the last before the end";
    EXPECT_EQ(log.back().rfind("Setup End: ", 0), 0u);

    HWND u = Uninstall(inst.folder);
    ASSERT_TRUE(u);
    const std::string tick(1, static_cast<char>(252)), cross(1, static_cast<char>(251));
    EXPECT_EQ(TextOf(Item(u, filesRemovedGlyph)), tick);
    EXPECT_EQ(TextOf(Item(u, foldersRemovedGlyph)), tick);
    EXPECT_EQ(TextOf(Item(u, fileTypeRemovedGlyph)), cross);
    EXPECT_EQ(TextOf(Item(u, unremovedItems)), "Error removing file association\r\n");
    EXPECT_FALSE(Exists(inst.root));
    EXPECT_FALSE(Exists(inst.group));
    EXPECT_FALSE(Exists(inst.desktop + "Sample Menu.lnk"));
    CloseUninstaller(u);
    pd::RemoveTree(inst.root);
}

// Cancel (or the window's close keys) on any page before the installation
// ends setup and leaves nothing: no folder, file, shortcut, key or log.
TEST(SetupInstall, CancelBeforeTheInstallationLeavesNothing) {
    SetupFolder s;
    const std::string programs = Special(CSIDL_PROGRAMS), desktop = Special(CSIDL_DESKTOPDIRECTORY);
    const std::vector<std::string> programsBefore = Listing(programs), desktopBefore = Listing(desktop);
    const std::string typeBefore = ClassesValue(".mng");
    std::vector<std::string> setupFiles(std::begin(kFiles), std::end(kFiles));
    std::sort(setupFiles.begin(), setupFiles.end());
    const struct {
        int stage;
        bool altF4;
    } cases[] = {{0, false}, {1, false}, {2, false}, {3, false}, {4, false}, {4, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + (c.altF4 ? ", Alt+F4" : ", Cancel"));
        Installed inst("HalvaneCancel");
        HANDLE setup = StartProgram(s.Setup(), "");
        ASSERT_TRUE(setup);
        HWND w = WaitForSetupWindow();
        ASSERT_TRUE(w);
        while (Stage(w) < c.stage) {
            const int stage = Stage(w);
            if (stage == 1) TypeInto(Item(w, installFolderBox), inst.folder.substr(0, inst.folder.size() - 1));
            if (stage == 3) Tick(w, desktopShortcutBox + 2, true);
            ASSERT_TRUE(NextTo(w, stage + 1)) << "from stage " << stage;
        }
        bool ended = false;
        if (c.altF4) {
            for (int attempt = 0; attempt < 2 && !ended; ++attempt) {
                pd::BringToFront(w);
                pd::PressKey(VK_F4, true);
                ended = WaitForSingleObject(setup, testutil::Deadline(5000)) == WAIT_OBJECT_0;
            }
        } else {
            ended = ClickToEnd(w, setup);
        }
        EXPECT_TRUE(ended) << "setup ends";
        if (!ended) TerminateProcess(setup, 1);
        CloseHandle(setup);
        EXPECT_FALSE(Exists(inst.root));
        EXPECT_EQ(Listing(programs), programsBefore) << "the Start menu";
        EXPECT_EQ(Listing(desktop), desktopBefore) << "the desktop";
        EXPECT_EQ(ClassesValue(".mng"), typeBefore);
        EXPECT_EQ(Listing(s.folder.substr(0, s.folder.size() - 1)), setupFiles) << "no log beside setup";
        pd::RemoveTree(inst.root);
    }
}

// An installation whose setup.log has gone: the uninstaller says it cannot
// read the log and removes nothing; with the log back it removes everything.
TEST(SetupInstall, UninstallWithoutTheLogRemovesNothing) {
    SetupFolder s;
    Installed inst("HalvaneNoLog");
    ASSERT_TRUE(InstallAndClose(s, inst.folder.substr(0, inst.folder.size() - 1)));
    const std::string log = inst.folder + "setup.log";
    ASSERT_TRUE(DeleteFileA(log.c_str()));
    pd::WriteText(inst.folder + "My Menu.mng", "the user's own");
    const std::string command = ClassesValue(".mng\\shell\\open\\command");

    HWND u = StartUninstaller(inst.folder);
    ASSERT_TRUE(u);
    Next(u);
    EXPECT_EQ(Answer(IDYES), "Are you sure you wish to remove Halvane from your system?");
    const std::string said = Answer(IDOK);
    EXPECT_EQ(said.rfind("Cannot open file \"" + log + "\".", 0), 0u) << said;
    EXPECT_TRUE(pd::WaitUntil([&] { return TextOf(Item(u, cancelButton)) == "&Close"; }, 10000));
    for (const char* name : kFiles) EXPECT_TRUE(Exists(inst.folder + name)) << name;
    EXPECT_EQ(pd::ReadText(inst.folder + "My Menu.mng"), "the user's own");
    for (const char* link : {"Halvane Menu Editor", "Halvane Help", "Sample Menu", "Halvane Software Uninstall",
                             "Halvane Online"})
        EXPECT_TRUE(Exists(inst.group + link + ".lnk")) << link;
    for (const char* link : {"Halvane Menu Editor", "Halvane Help", "Sample Menu"})
        EXPECT_TRUE(Exists(inst.desktop + link + ".lnk")) << link;
    EXPECT_EQ(ClassesValue(".mng\\shell\\open\\command"), command);
    CloseUninstaller(u);

    // With the log back (setup left its first copy beside itself) the
    // uninstall removes the installation and keeps the user's menu.
    ASSERT_TRUE(CopyFileA((s.folder + "setup.log").c_str(), log.c_str(), FALSE));
    u = Uninstall(inst.folder);
    ASSERT_TRUE(u);
    EXPECT_FALSE(Exists(inst.folder + "Halvane Menu Editor.exe"));
    EXPECT_TRUE(Exists(inst.folder + "My Menu.mng"));
    EXPECT_FALSE(Exists(inst.group));
    EXPECT_FALSE(Exists(inst.desktop + "Sample Menu.lnk"));
    EXPECT_EQ(ClassesValue(".mng"), "(none)");
    CloseUninstaller(u);
    pd::RemoveTree(inst.root);
}

// Setup run again while the editor is installed proposes that installation's
// folder and group; another folder makes it ask whether the installation there
// goes first. No keeps the folder page and the installation; Yes removes it
// through its own log before anything new is installed, reports what stayed
// (a document of the user's beside it), and the new installation's uninstall
// then leaves no trace of either.
TEST(SetupInstall, SetupIntoAnotherFolderRemovesTheEarlierInstallationFirst) {
    SetupFolder s;
    Installed a("HalvaneOverA"), b("HalvaneOverB");
    const std::string groupName = "HalvaneOver Tools";
    const std::string group = Special(CSIDL_PROGRAMS) + "\\" + groupName + "\\";
    const std::string programs = Special(CSIDL_PROGRAMS), desktop = Special(CSIDL_DESKTOPDIRECTORY);
    const std::vector<std::string> programsBefore = Listing(programs), desktopBefore = Listing(desktop);
    const std::string folderA = a.folder.substr(0, a.folder.size() - 1), folderB = b.folder.substr(0, b.folder.size() - 1);
    ASSERT_TRUE(InstallAndClose(s, folderA, Choices{true, true, groupName}));
    ASSERT_TRUE(Exists(group + "Halvane Software Uninstall.lnk"));
    pd::WriteText(a.root + "\\Notes.txt", "the user's own");

    HANDLE setup = StartProgram(s.Setup(), "");
    HWND w = WaitForSetupWindow();
    ASSERT_TRUE(w);
    ASSERT_TRUE(NextTo(w, 1));
    EXPECT_EQ(TextOf(Item(w, installFolderBox)), folderA) << "the installed folder is proposed";
    EXPECT_EQ(TextOf(Item(w, groupNameBox)), groupName) << "and its group";
    TypeInto(Item(w, installFolderBox), folderB);
    Next(w);
    const std::string question = Answer(IDNO);
    EXPECT_EQ(question, "Halvane is already installed in:\r\n" + folderA +
                            "\r\n\r\nRemove that installation before installing into the new folder?\r\n"
                            "Choose No to keep it and change the folder.");
    EXPECT_EQ(Stage(w), 1) << "No keeps the folder page";
    EXPECT_TRUE(Exists(a.folder + "Halvane Menu Editor.exe"));
    EXPECT_FALSE(Exists(b.root));

    Next(w);
    EXPECT_EQ(Answer(IDYES), question);
    ASSERT_TRUE(pd::WaitUntil([&] { return Stage(w) == 2; }, 5000));
    EXPECT_TRUE(Exists(a.folder + "Halvane Menu Editor.exe")) << "nothing is removed before the installation starts";
    ASSERT_TRUE(NextTo(w, 3));
    ASSERT_TRUE(NextTo(w, 4));
    ASSERT_TRUE(NextTo(w, 5));
    const std::string report = Answer(IDOK, 30000);
    EXPECT_EQ(report, "Some items could not be removed, these items may be removed manually.\r\n\r\n"
                      "Error Removing Folder: \"" + a.root + "\"");
    ASSERT_TRUE(pd::WaitUntil([&] { return Stage(w) == 6; }, 30000)) << "the installation goes on";
    EXPECT_TRUE(CloseSetup(w, setup));

    EXPECT_EQ(Listing(a.root), std::vector<std::string>{"Notes.txt"}) << "the earlier installation went";
    for (const char* name : kFiles) EXPECT_TRUE(Exists(b.folder + name)) << name;
    EXPECT_EQ(ReadLink(group + "Halvane Menu Editor.lnk").path, b.folder + "Halvane Menu Editor.exe");
    EXPECT_EQ(ReadLink(a.desktop + "Halvane Menu Editor.lnk").path, b.folder + "Halvane Menu Editor.exe");
    EXPECT_FALSE(Exists(a.desktop + "Sample Menu.lnk")) << "the earlier run's desktop shortcut";
    EXPECT_EQ(ClassesValue(".mng\\shell\\open\\command"), "\"" + b.folder + "Halvane Menu Editor.exe\" \"%1\"");
    const std::vector<std::string> log = Lines(b.folder + "setup.log");
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(log[2], "Installation Path: " + b.folder);
    EXPECT_EQ(log[3], "Removing the earlier installation: " + a.folder);
    EXPECT_EQ(log[4], "Error Removing Folder: \"" + a.root + "\"");

    HWND u = Uninstall(b.folder);
    ASSERT_TRUE(u);
    const std::string tick(1, static_cast<char>(252));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(TextOf(Item(u, filesRemovedGlyph + i)), tick) << "group " << i;
    EXPECT_FALSE(IsWindowVisible(Item(u, unremovedItems))) << TextOf(Item(u, unremovedItems));
    CloseUninstaller(u);
    EXPECT_FALSE(Exists(b.root));
    EXPECT_EQ(Listing(programs), programsBefore) << "the Start menu";
    EXPECT_EQ(Listing(desktop), desktopBefore) << "the desktop";
    EXPECT_EQ(ClassesValue(".mng"), "(none)");
    pd::RemoveTree(a.root);
    pd::RemoveTree(b.root);
    pd::RemoveTree(group);
    for (const char* link : {"Halvane Menu Editor", "Halvane Help", "Sample Menu"})
        DeleteFileA((a.desktop + link + ".lnk").c_str());
}

// A silent setup over an installation: without /D= it updates that one in
// place; with /D= another folder it removes it first without asking, says so in
// the log, and ends with 0.
TEST(SetupInstall, SilentSetupIntoAnotherFolderRemovesTheEarlierInstallation) {
    SetupFolder s;
    Installed a("HalvaneSilentA"), b("HalvaneSilentB");
    ASSERT_EQ(RunSilently(s.Setup(), "/S /D=" + a.folder.substr(0, a.folder.size() - 1)).status, 0u);
    ASSERT_TRUE(Exists(a.folder + "Halvane Menu Editor.exe"));

    const SilentRun again = RunSilently(s.Setup(), "/S");
    EXPECT_EQ(again.status, 0u);
    std::vector<std::string> log = Lines(a.folder + "setup.log");
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[2], "Installation Path: " + a.folder) << "updated in place";
    EXPECT_EQ(log[3].rfind("Created ", 0), 0u) << log[3];

    const SilentRun moved = RunSilently(s.Setup(), "/S /D=" + b.folder.substr(0, b.folder.size() - 1));
    EXPECT_EQ(moved.status, 0u);
    EXPECT_FALSE(moved.windowShown);
    EXPECT_FALSE(Exists(a.root)) << "the earlier installation";
    for (const char* name : kFiles) EXPECT_TRUE(Exists(b.folder + name)) << name;
    EXPECT_EQ(ReadLink(b.group + "Halvane Software Uninstall.lnk").path, b.folder + "Halvane Software Setup.exe");
    EXPECT_EQ(ClassesValue(".mng\\DefaultIcon"), b.folder + "Halvane Menu Editor.exe,0");
    log = Lines(b.folder + "setup.log");
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(log[3], "Removing the earlier installation: " + a.folder);
    EXPECT_EQ(log[4], "Created folder (1): " + b.root) << "nothing was left of it";

    EXPECT_EQ(RunSilently(b.folder + "Halvane Software Setup.exe", "/U /S").status, 0u);
    EXPECT_TRUE(pd::WaitUntil([&] { return !Exists(b.root); }, 30000));
    EXPECT_FALSE(Exists(b.group));
    EXPECT_EQ(ClassesValue(".mng"), "(none)");
    pd::RemoveTree(a.root);
    pd::RemoveTree(b.root);
    pd::RemoveTree(b.group);
    for (const char* link : {"Halvane Menu Editor", "Halvane Help"}) DeleteFileA((b.desktop + link + ".lnk").c_str());
}

// An existing folder that not only administrators may change is refused, by
// the wizard on its folder page and by a silent installation (with a status
// other than 0 and the reason in the log), before anything is copied.
TEST(SetupInstall, AnExistingFolderOthersMayChangeIsRefused) {
    SetupFolder s;
    Installed inst("HalvaneOpen");
    const std::string typed = inst.folder.substr(0, inst.folder.size() - 1);
    for (const std::string& folder : {inst.root, inst.root + "\\Apps", typed})
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr)) << folder;
    ASSERT_TRUE(LetEveryoneChange(typed));
    const std::string refusal = "The folder \"" + typed + "\" already exists, and not only administrators may change "
                                "what is in it: ";

    const SilentRun run = RunSilently(s.Setup(), "/S /D=" + typed);
    EXPECT_NE(run.status, 0u);
    const std::vector<std::string> log = Lines(s.folder + "setup.log");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().rfind(refusal, 0), 0u) << log.back();
    EXPECT_TRUE(Listing(typed).empty()) << "nothing copied";
    EXPECT_EQ(ClassesValue(".mng"), "(none)");

    HANDLE setup = StartProgram(s.Setup(), "");
    HWND w = WaitForSetupWindow();
    ASSERT_TRUE(w);
    ASSERT_TRUE(NextTo(w, 1));
    TypeInto(Item(w, installFolderBox), typed);
    Next(w);
    const std::string said = Answer(IDOK);
    EXPECT_EQ(said.rfind(refusal, 0), 0u) << said;
    EXPECT_EQ(Stage(w), 1) << "the folder page stays";
    EXPECT_TRUE(CloseSetup(w, setup));
    EXPECT_TRUE(Listing(typed).empty());
    pd::RemoveTree(inst.root);
}

// Setup runs as administrator; the user's own Start menu and file types are
// the user's to write (any program of theirs can), so an installation they
// point at is not proposed, let alone updated or removed.
TEST(SetupInstall, TheEarlierInstallationIsNotTakenFromTheUsersStartMenu) {
    SetupFolder s;
    Installed fake("HalvaneFake");
    for (const std::string& folder : {fake.root, fake.root + "\\Apps", fake.folder})
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr)) << folder;
    pd::WriteText(fake.folder + "setup.log", "Installation Path: " + fake.folder + "\r\n");
    const std::string group = Special(CSIDL_PROGRAMS) + "\\HalvaneFake Tools\\";
    ASSERT_TRUE(CreateDirectoryA(group.c_str(), nullptr));
    ASSERT_TRUE(WriteLink(group + "Halvane Software Uninstall.lnk", fake.folder + "Halvane Software Setup.exe", "/U"));
    const std::string command = "\"" + fake.folder + "Halvane Menu Editor.exe\" \"%1\"";
    // Windows merges the user's own classes into HKEY_CLASSES_ROOT (Wine does not).
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Classes\\.mng\\shell\\open\\command", 0, nullptr, 0,
                              KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                   static_cast<DWORD>(command.size() + 1));
    RegCloseKey(key);
    struct Cleanup {
        std::string root, group;
        ~Cleanup() {
            RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Classes\\.mng");
            pd::RemoveTree(group);
            pd::RemoveTree(root);
        }
    } cleanup{fake.root, group};

    HANDLE setup = StartProgram(s.Setup(), "");
    HWND w = WaitForSetupWindow();
    ASSERT_TRUE(w);
    ASSERT_TRUE(NextTo(w, 1));
    EXPECT_EQ(TextOf(Item(w, installFolderBox)), Special(CSIDL_PROGRAM_FILES) + "\\Halvane 8") << "the default folder";
    ASSERT_TRUE(NextTo(w, 2));
    EXPECT_EQ(TextOf(Item(w, groupNameBox)), "Halvane");
    EXPECT_TRUE(CloseSetup(w, setup));
    EXPECT_TRUE(Exists(fake.folder + "setup.log"));
}

// A file that cannot be copied stops the installation: a silent one ends with
// a status other than 0, and the log names what was copied and why it stopped,
// not the file that failed.
TEST(SetupInstall, AFailedCopyStopsTheInstallation) {
    SetupFolder s;
    Installed inst("HalvaneNoCopy");
    ASSERT_TRUE(DeleteFileA((s.folder + "Sample Menu.exe").c_str()));
    const SilentRun run = RunSilently(s.Setup(), "/S /D=" + inst.folder.substr(0, inst.folder.size() - 1));
    EXPECT_NE(run.status, 0u);
    EXPECT_FALSE(run.windowShown);
    const std::vector<std::string> log = Lines(s.folder + "setup.log");
    ASSERT_FALSE(log.empty());
    EXPECT_NE(std::find(log.begin(), log.end(), "Created file (3): " + inst.folder + "Halvane Online.url"), log.end());
    for (const std::string& line : log)
        EXPECT_EQ(line.find("Created file (4)"), std::string::npos) << "logged as made: " << line;
    EXPECT_EQ(log.back().rfind("Unable to copy \"", 0), 0u) << log.back();
    EXPECT_NE(log.back().find("Sample Menu.exe\" to \"" + inst.folder + "Sample Menu.exe\". "), std::string::npos)
        << log.back();
    EXPECT_FALSE(Exists(inst.group)) << "nothing after the copy";
    EXPECT_EQ(ClassesValue(".mng"), "(none)");
    pd::RemoveTree(inst.root);
}

// The uninstall holds the installation folder while it removes the files: no
// one can move it away and put another folder (or a link to one) in its place
// between the check of a file and its removal. Where the system lets the
// folder move all the same (Wine), the folder put in its place is told apart
// and nothing in it is removed. The test holds the uninstall at its first file
// for that (HALVANE_SETUP_TEST_HOLD).
TEST(SetupInstall, TheUninstallHoldsTheFolderWhileItRemovesTheFiles) {
    SetupFolder s;
    Installed inst("HalvaneHold");
    const std::string typed = inst.folder.substr(0, inst.folder.size() - 1);
    ASSERT_EQ(RunSilently(s.Setup(), "/S /D=" + typed).status, 0u);
    HANDLE held = CreateEventA(nullptr, TRUE, FALSE, "HalvaneSetupTestHeld");
    HANDLE goOn = CreateEventA(nullptr, TRUE, FALSE, "HalvaneSetupTestGoOn");
    ASSERT_TRUE(held && goOn);
    SetEnvironmentVariableA("HALVANE_SETUP_TEST_HOLD", (inst.folder + "Halvane Help.chm").c_str());
    HANDLE uninstall = StartProgram(inst.folder + "Halvane Software Setup.exe", "/U /S");
    SetEnvironmentVariableA("HALVANE_SETUP_TEST_HOLD", nullptr);
    ASSERT_TRUE(uninstall);
    const bool reached = WaitForSingleObject(held, testutil::Deadline(30000)) == WAIT_OBJECT_0;
    EXPECT_TRUE(reached) << "the uninstall came to its first file";
    const std::string away = inst.root + "\\Apps\\Away";
    const bool moved = MoveFileA(typed.c_str(), away.c_str());
    if (moved) {
        // Someone else's folder, with a file of the name the uninstall is at.
        EXPECT_TRUE(UnderWine()) << "Windows keeps a folder that is held open from moving";
        ASSERT_TRUE(CreateDirectoryA(typed.c_str(), nullptr));
        pd::WriteText(inst.folder + "Halvane Help.chm", "the user's own");
    }
    SetEvent(goOn);
    EXPECT_EQ(WaitForSingleObject(uninstall, testutil::Deadline(60000)), WAIT_OBJECT_0);
    DWORD status = 1;
    GetExitCodeProcess(uninstall, &status);
    CloseHandle(uninstall);
    CloseHandle(held);
    CloseHandle(goOn);
    if (moved) {
        // It stops there: the installation's log went with the folder.
        EXPECT_NE(status, 0u) << "the uninstall tells that something stayed";
        EXPECT_EQ(pd::ReadText(inst.folder + "Halvane Help.chm"), "the user's own");
        EXPECT_TRUE(Exists(away + "\\Halvane Menu Editor.exe")) << "nothing removed through the other folder";
        RegDeleteTreeA(HKEY_CLASSES_ROOT, ".mng");
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Halvane Software");
    } else {
        EXPECT_EQ(status, 0u);
        EXPECT_TRUE(pd::WaitUntil([&] { return !Exists(inst.root); }, 30000)) << "the installation's folders";
        EXPECT_EQ(ClassesValue(".mng"), "(none)");
    }
    pd::RemoveTree(inst.root);
    pd::RemoveTree(inst.group);
    for (const char* link : {"Halvane Menu Editor", "Halvane Help"}) DeleteFileA((inst.desktop + link + ".lnk").c_str());
}

// The uninstaller takes its folder only from the setup program that started
// its copy, never from the command line: "/U FOLDER" from anyone who can
// start setup leaves the installation in FOLDER as it is.
TEST(SetupInstall, TheUninstallFolderComesOnlyFromSetupItself) {
    SetupFolder s;
    Installed inst("HalvaneNamed");
    ASSERT_EQ(RunSilently(s.Setup(), "/S /D=" + inst.folder.substr(0, inst.folder.size() - 1)).status, 0u);
    // Setup's own folder then holds no log of an installation to go by.
    ASSERT_TRUE(DeleteFileA((s.folder + "setup.log").c_str()));
    const SilentRun named = RunSilently(s.Setup(), "/U \"" + inst.folder.substr(0, inst.folder.size() - 1) + "\" /S");
    EXPECT_NE(named.status, 0u) << "the folder setup runs from holds no installation";
    for (const char* name : kFiles) EXPECT_TRUE(Exists(inst.folder + name)) << name;
    EXPECT_TRUE(Exists(inst.folder + "setup.log"));
    EXPECT_EQ(ClassesValue(".mng"), "Halvane Menu");

    EXPECT_EQ(RunSilently(inst.folder + "Halvane Software Setup.exe", "/U /S").status, 0u);
    EXPECT_TRUE(pd::WaitUntil([&] { return !Exists(inst.root); }, 30000));
    pd::RemoveTree(inst.root);
    pd::RemoveTree(inst.group);
    for (const char* link : {"Halvane Menu Editor", "Halvane Help"}) DeleteFileA((inst.desktop + link + ".lnk").c_str());
}
