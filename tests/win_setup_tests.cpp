// Setup under Wine, as a user runs it: the distribution folder copied to a
// writable place, the wizard walked with the keyboard and the mouse, then what
// the installation left on the machine (files, shortcuts read back through the
// shell, the file type, the log), the sample menu, and the uninstaller removing
// it all again.
#include <gtest/gtest.h>

#include <windows.h>
#include <objidl.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <fstream>
#include <sstream>

#include "FileSys.h"
#include "PlayerDriver.h"
#include "SetupIds.h"
#include "SetupLog.h"
#include "TestUtil.h"

namespace pd = player_driver;
using namespace setup_ids;

namespace {

// The caption of the wizard's main window and of its message boxes; the window finders below match
// it exactly.
constexpr const char* kTitle = "Halvane Software Setup";
// The files the distribution ships, with the setup program last; the copy into the setup folder
// and the check of installed files both walk this list.
const char* const kFiles[] = {"Halvane Help.chm", "Halvane Menu Editor.exe", "Halvane Online.url", "Sample Menu.exe",
                              "Halvane Software Setup.exe"};

// If the folder cannot be resolved, the buffer stays zeroed and the result is an empty string, not
// an error.
std::string Special(int csidl) {
    char path[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

// Files and folders both count, since any attributes at all mean the path exists.
bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The distribution folder tools/dist.sh made beside the build, or the one that
// HALVANE_DIST names.
std::string DistFolder() {
    char named[MAX_PATH] = {};
    // A non-empty variable wins and gets a trailing backslash so that file names can be appended
    // directly; otherwise the folder is found relative to the test program's own folder.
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
        // The tick count in the name gives runs started at different times different folders.
        folder = std::string(temp) + "HalvaneSetupTest" + std::to_string(GetTickCount()) + "\\";
        CreateDirectoryA(folder.c_str(), nullptr);
        for (const char* name : kFiles) {
            // A failed copy is reported, but the constructor goes on, so the test still runs and
            // fails where the file is needed.
            const bool copied = CopyFileA((DistFolder() + name).c_str(), (folder + name).c_str(), FALSE);
            EXPECT_TRUE(copied) << DistFolder() + name << " (made by tools/dist.sh)";
        }
    }
    // Removes the copy together with whatever setup wrote beside it, such as its log when nothing
    // was installed.
    ~SetupFolder() { pd::RemoveTree(folder); }
    std::string Setup() const { return folder + "Halvane Software Setup.exe"; }
};

HANDLE StartProgram(const std::string& exe, const std::string& arguments) {
    // The program is quoted because its paths contain spaces; CreateProcessA may write into the
    // command line, hence the mutable buffer from data().
    std::string line = "\"" + exe + "\"" + (arguments.empty() ? "" : " " + arguments);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // Returns null if the process cannot start. Only the process handle is kept, and the caller
    // must close it.
    if (!CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return nullptr;
    CloseHandle(pi.hThread);
    return pi.hProcess;
}

HWND WaitForSetupWindow(int ms = 20000) {
    HWND w = nullptr;
    pd::WaitUntil(
        [&] {
            // A window counts only once it is visible, so a created but hidden form does not end
            // the wait early; after ms without one the result is null.
            w = FindWindowA("HalvaneForm", kTitle);
            return w && IsWindowVisible(w);
        },
        ms);
    return w;
}

HWND Item(HWND window, int id) { return pd::ChildById(window, id); }

std::string TextOf(HWND h) { return pd::ControlText(h); }

// The wizard shows one of its eight stage panels at a time; the index of the visible one is the
// page number, and -1 means none is visible.
int Stage(HWND w) {
    for (int i = 0; i < 8; ++i)
        if (IsWindowVisible(Item(w, pnlStage000 + i))) return i;
    return -1;
}

// Clicks with the real mouse at the control's centre in screen coordinates, so the window must be
// on top and uncovered.
void ClickOn(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    pd::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void Next(HWND w) {
    // Raising the window first keeps the physical click from landing on another window.
    pd::BringToFront(w);
    ClickOn(Item(w, Command2000));
}

// Replaces the text of a box with real keys.
void TypeInto(HWND box, const std::string& text) {
    // The click focuses the box; End and then Shift+Home select all of its text, so the typed text
    // replaces it.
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
            // "#32770" is the standard dialog class; the caption limits the match to setup's own
            // boxes.
            box = FindWindowA("#32770", kTitle);
            return box && IsWindowVisible(box);
        },
        ms);
    // A placeholder that no expected message equals, so the comparison fails instead of the test
    // hanging.
    if (!box) return "(no message)";
    // The text is read before answering, because the box is destroyed afterwards.
    const std::string text = pd::PlayerProcess::MessageBoxText(box);
    // WM_COMMAND with a button id acts as a press of that button; the wait that follows keeps the
    // next step from starting while the box still exists.
    PostMessageA(box, WM_COMMAND, button, 0);
    pd::WaitUntil([&] { return !IsWindow(box); }, 5000);
    return text;
}

// A visible top-level window of a process started from exe.
HWND WindowOfProgram(const std::string& exe) {
    // Carries the wanted path into the callback and the match out of it through the LPARAM.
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
            // Windows whose process cannot be opened are skipped; the path comparison ignores
            // case.
            const bool named = QueryFullProcessImageNameA(process, 0, path, &size) && lstrcmpiA(path, f->exe.c_str()) == 0;
            CloseHandle(process);
            if (!named) return TRUE;
            f->found = h;
            // Returning FALSE stops the enumeration at the first match.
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
    // Pairs with CoUninitialize at the end, so each call sets up and releases COM for itself.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IShellLinkA* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   reinterpret_cast<void**>(&link)))) {
        IPersistFile* pf = nullptr;
        wchar_t wide[MAX_PATH] = {};
        // IPersistFile::Load takes a wide path, so the path is converted first.
        MultiByteToWideChar(CP_ACP, 0, file.c_str(), -1, wide, MAX_PATH);
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&pf))) &&
            SUCCEEDED(pf->Load(wide, STGM_READ))) {
            char text[MAX_PATH] = {};
            // SLGP_RAWPATH gives the stored target without expanding environment strings, so it
            // compares directly with the installation path.
            link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH);
            l.path = text;
            // Clearing the buffer between reads keeps a getter that writes nothing from leaving
            // the previous field's text behind.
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

// Reads the default value of a key under HKEY_CLASSES_ROOT; a missing key gives "(none)", which
// the tests expect after uninstalling.
std::string ClassesValue(const std::string& key) {
    char value[1024] = {};
    LONG size = sizeof value;
    if (RegQueryValueA(HKEY_CLASSES_ROOT, key.c_str(), value, &size) != ERROR_SUCCESS) return "(none)";
    return value;
}

std::vector<std::string> Lines(const std::string& path) {
    // Binary mode keeps the CR of CRLF lines; it is stripped below, so lines compare equal
    // whichever line ending the file uses.
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Walks the wizard to the end with the keyboard: the folder typed, the group
// kept, the sample's desktop shortcut ticked with the mouse.
HWND Install(const SetupFolder& s, const std::string& folder, HANDLE& process) {
    // The handle goes out through the reference even if no window appears, so the caller can still
    // close it.
    process = StartProgram(s.Setup(), "");
    HWND w = WaitForSetupWindow();
    if (!w) return nullptr;
    // Each click is followed by a wait for the next page, because the click is handled
    // asynchronously and a later click could otherwise hit the old page.
    Next(w);
    pd::WaitUntil([&] { return Stage(w) == 1; }, 5000);
    // Page 1: the installation folder.
    TypeInto(Item(w, Text1), folder);
    Next(w);
    pd::WaitUntil([&] { return Stage(w) == 2; }, 5000);
    // Page 2: the group is left as proposed.
    Next(w);
    pd::WaitUntil([&] { return Stage(w) == 3; }, 5000);
    // The third check box on page 3; the first test expects this to add the sample's desktop
    // shortcut.
    ClickOn(Item(w, Check1001 + 2));
    Next(w);
    pd::WaitUntil([&] { return Stage(w) == 4; }, 5000);
    // Page 4 starts the installation; the wait skips page 5 and allows 30 seconds for copying to
    // end on page 6. On a timeout w is still returned, and callers check the stage.
    Next(w);
    pd::WaitUntil([&] { return Stage(w) == 6; }, 30000);
    return w;
}

struct Installed {
    std::string root;     // what the test may remove afterwards
    std::string folder;   // the installation folder, with "\"
    // The group and desktop paths are resolved when the object is built.
    std::string group = Special(CSIDL_PROGRAMS) + "\\Halvane\\";
    std::string desktop = Special(CSIDL_DESKTOPDIRECTORY) + "\\";
    explicit Installed(const std::string& name) {
        // A fresh root on C: with a tick suffix, so separate runs do not collide and the whole
        // tree can be removed in one step.
        root = "C:\\" + name + std::to_string(GetTickCount());
        // Three levels below the root, so setup must create three folders, which the first test
        // checks in the log in order.
        folder = root + "\\Apps\\Halvane 8\\";
    }
};

}  // namespace

TEST(SetupInstall, InstallsLaunchesTheSampleAndUninstallsWithoutATrace) {
    SetupFolder s;
    Installed inst("HalvaneRoad");
    HANDLE setup = nullptr;
    // The folder is typed without its trailing backslash; setup adds it, as the log's
    // "Installation Path" line expected below shows.
    HWND w = Install(s, inst.folder.substr(0, inst.folder.size() - 1), setup);
    ASSERT_TRUE(w);
    ASSERT_EQ(Stage(w), 6) << "the installation ended on the last page";
    // The button reads "&Close" only once the wizard has ended.
    EXPECT_EQ(TextOf(Item(w, Command1)), "&Close");

    // Files, with the log copied beside them.
    for (const char* name : kFiles) EXPECT_TRUE(Exists(inst.folder + name)) << name;
    EXPECT_TRUE(Exists(inst.folder + "setup.log"));
    const std::vector<std::string> log = Lines(inst.folder + "setup.log");
    // At least 20 lines keep the fixed indices below and the index log.size() - 2 in range.
    ASSERT_GE(log.size(), 20u);
    // rfind(prefix, 0) == 0 tests that the line starts with the prefix, since the time after it
    // varies.
    EXPECT_EQ(log[0].rfind("Setup start: ", 0), 0u);
    EXPECT_EQ(log[1], "Desktop directory detected as: " + inst.desktop);
    EXPECT_EQ(log[2], "Installation Path: " + inst.folder);
    // Each missing folder level gets its own line, outermost first, numbered from 1.
    EXPECT_EQ(log[3], "Created folder (1): " + inst.root);
    EXPECT_EQ(log[4], "Created folder (2): " + inst.root + "\\Apps");
    EXPECT_EQ(log[5], "Created folder (3): " + inst.root + "\\Apps\\Halvane 8");
    EXPECT_EQ(log[6], "Created file (1): " + inst.folder + "Halvane Help.chm");
    // Indices 6 to 10 are the five copied files, so the group folder is logged at index 11.
    EXPECT_EQ(log[11], "Created folder (4): " + inst.group);
    // The file association is the last step before the end line.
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
    // Every shortcut sits in the group; only those marked for the desktop also have a copy there.
    for (const auto& l : links) {
        SCOPED_TRACE(l.name);
        const Link read = ReadLink(inst.group + l.name + ".lnk");
        EXPECT_EQ(read.path, inst.folder + l.target);
        EXPECT_EQ(read.arguments, l.arguments);
        // Each shortcut's description equals its name.
        EXPECT_EQ(read.description, l.name);
        EXPECT_EQ(Exists(inst.desktop + l.name + ".lnk"), l.desktop);
    }
    // The file type opens menus in the installed editor.
    EXPECT_EQ(ClassesValue(".mng"), "Halvane Menu");
    // Quoted editor path and quoted "%1", so files with spaces in their path open.
    EXPECT_EQ(ClassesValue(".mng\\shell\\open\\command"), "\"" + inst.folder + "Halvane Menu Editor.exe\" \"%1\"");
    EXPECT_EQ(ClassesValue(".mng\\DefaultIcon"), inst.folder + "Halvane Menu Editor.exe,0");

    // Launch Sample starts the sample menu from the installation.
    ClickOn(Item(w, Command3));
    HWND sample = nullptr;
    pd::WaitUntil(
        [&] {
            // Matched by full image path, so a sample started from the distribution copy does not
            // count.
            sample = WindowOfProgram(inst.folder + "Sample Menu.exe");
            return sample != nullptr;
        },
        20000);
    ASSERT_TRUE(sample) << "the sample menu's window";
    DWORD samplePid = 0;
    GetWindowThreadProcessId(sample, &samplePid);
    // The sample is killed rather than closed, and the wait keeps it from holding files open
    // during the uninstall.
    HANDLE sampleProcess = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, samplePid);
    if (sampleProcess) {
        TerminateProcess(sampleProcess, 0);
        WaitForSingleObject(sampleProcess, testutil::Deadline(5000));
        CloseHandle(sampleProcess);
    }
    pd::BringToFront(w);
    ClickOn(Item(w, Command1));
    const bool closed = WaitForSingleObject(setup, testutil::Deadline(10000)) == WAIT_OBJECT_0;
    EXPECT_TRUE(closed) << "Close ends setup";
    // If Close did not end setup, it is killed so that nothing holds the installation folder
    // during the uninstall.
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
    // The copy's handle serves both to wait for its end and to read its image path, which must
    // disappear after it closes.
    HANDLE copy = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, copyPid);
    char copyPath[MAX_PATH] = {};
    DWORD copyPathSize = MAX_PATH;
    QueryFullProcessImageNameA(copy, 0, copyPath, &copyPathSize);
    // Next on the first uninstall page brings up the confirmation box.
    Next(u);
    EXPECT_EQ(Answer(IDYES), "Are you sure you wish to remove Halvane from your system?");
    // The caption changing to "&Close" marks the end of the removal.
    pd::WaitUntil([&] { return TextOf(Item(u, Command1)) == "&Close"; }, 30000);
    // Each of the three status labels must show the tick character, one per group of items
    // removed.
    const std::string tick(1, static_cast<char>(252));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(TextOf(Item(u, lblStat000 + i)), tick) << "group " << i;
    // The memo lists problems; it stays hidden when there were none, and its text is printed if it
    // shows.
    EXPECT_FALSE(IsWindowVisible(Item(u, Memo1))) << TextOf(Item(u, Memo1));

    // Checking the root covers the whole tree: folders, installed files, the log and the settings
    // file.
    EXPECT_FALSE(Exists(inst.root)) << "the installation's folders";
    EXPECT_FALSE(Exists(inst.group));
    for (const auto& l : links) EXPECT_FALSE(Exists(inst.desktop + l.name + ".lnk")) << l.name;
    EXPECT_EQ(ClassesValue(".mng"), "(none)");

    ClickOn(Item(u, Command1));
    EXPECT_EQ(WaitForSingleObject(copy, testutil::Deadline(10000)), WAIT_OBJECT_0);
    CloseHandle(copy);
    // The copy removes itself only after it has ended, so the test polls for up to 20 seconds.
    EXPECT_TRUE(pd::WaitUntil([&] { return !Exists(copyPath); }, 20000))
        << "the uninstaller's copy deletes itself: " << copyPath;
    // Removes whatever is left if an expectation above failed.
    pd::RemoveTree(inst.root);
}

// An edited log in the installation folder names files elsewhere: they stay,
// and so does what the user put into the installation folder.
TEST(SetupInstall, UninstallKeepsWhatTheInstallationDidNotMake) {
    SetupFolder s;
    Installed inst("HalvaneGuard");
    HANDLE setup = nullptr;
    HWND w = Install(s, inst.folder.substr(0, inst.folder.size() - 1), setup);
    ASSERT_TRUE(w);
    ASSERT_EQ(Stage(w), 6);
    pd::BringToFront(w);
    ClickOn(Item(w, Command1));
    if (WaitForSingleObject(setup, testutil::Deadline(10000)) != WAIT_OBJECT_0) TerminateProcess(setup, 1);
    CloseHandle(setup);

    // A folder beside the root, outside the installation folder.
    const std::string outside = inst.root + "-outside\\keep.txt";
    CreateDirectoryA((inst.root + "-outside").c_str(), nullptr);
    pd::WriteText(outside, "not setup's");
    // A user file inside the installation folder that the log does not name.
    pd::WriteText(inst.folder + "My Menu.mng", "the user's own");
    // Files 1 to 13 are the installation's; number 11 (the sample's desktop
    // shortcut) is shadowed by an earlier line that climbs out of the folder.
    {
        // Two forged lines: one names the outside file directly, the other reaches it from inside
        // the folder through "..", reusing number 11. root.substr(3) drops "C:\", because the
        // three ".." climb from the installation folder past Apps and the root to C:\.
        std::ofstream log(inst.folder + "setup.log", std::ios::binary | std::ios::app);
        log << "Created file (14): " << outside << "\r\n"
            << "Created file (11): " << inst.folder << "..\\..\\..\\" << inst.root.substr(3) << "-outside\\keep.txt\r\n";
    }
    std::vector<std::string> lines = Lines(inst.folder + "setup.log");
    // Rotating right by one moves the last line, the forged number 11, to the front, so the
    // uninstaller meets it before the real entry 11.
    std::rotate(lines.begin(), lines.end() - 1, lines.end());
    {
        // The log is rewritten with CRLF line ends, as Lines stripped them.
        std::ofstream log(inst.folder + "setup.log", std::ios::binary | std::ios::trunc);
        for (const std::string& l : lines) log << l << "\r\n";
    }

    HANDLE first = StartProgram(inst.folder + "Halvane Software Setup.exe", "/U");
    ASSERT_TRUE(first);
    // The first process's end is waited for but not checked here.
    WaitForSingleObject(first, testutil::Deadline(15000));
    CloseHandle(first);
    HWND u = WaitForSetupWindow();
    ASSERT_TRUE(u);
    Next(u);
    EXPECT_EQ(Answer(IDYES), "Are you sure you wish to remove Halvane from your system?");
    pd::WaitUntil([&] { return TextOf(Item(u, Command1)) == "&Close"; }, 30000);

    EXPECT_TRUE(Exists(outside)) << "a file outside the installation";
    EXPECT_TRUE(Exists(inst.folder + "My Menu.mng"));
    const std::string memo = TextOf(Item(u, Memo1));
    EXPECT_TRUE(IsWindowVisible(Item(u, Memo1)));
    // Both forged entries are reported as skipped, the dotted one as written in the log.
    EXPECT_NE(memo.find("Skipped, not part of the installation: \"" + inst.folder + "..\\"), std::string::npos) << memo;
    EXPECT_NE(memo.find("Skipped, not part of the installation: \"" + outside + "\""), std::string::npos) << memo;
    // The installation folder cannot go because the user's file is still in it, which shows as an
    // error.
    EXPECT_NE(memo.find("Error Removing Folder: \"" + inst.root + "\\Apps\\Halvane 8\""), std::string::npos) << memo;
    // Files the log names truly are still removed.
    EXPECT_FALSE(Exists(inst.folder + "Halvane Menu Editor.exe"));
    EXPECT_FALSE(Exists(inst.group));
    // The first two status labels show the cross character, as their groups did not complete.
    const std::string cross(1, static_cast<char>(251));
    EXPECT_EQ(TextOf(Item(u, lblStat000)), cross);
    EXPECT_EQ(TextOf(Item(u, lblStat001)), cross);
    ClickOn(Item(u, Command1));
    pd::WaitUntil([&] { return !IsWindow(u); }, 10000);
    pd::RemoveTree(inst.root);
    pd::RemoveTree(inst.root + "-outside");
    // The sample's desktop shortcut is deleted here, because its real log entry was shadowed by
    // the forged line and the uninstaller left it.
    DeleteFileA((inst.desktop + "Sample Menu.lnk").c_str());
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
    // Page 1 proposes a folder under the system's Program Files folder.
    EXPECT_EQ(TextOf(Item(w, Text1)), programFiles + "\\Halvane 8") << "the default folder";

    // Each case gives the page, the box, the text put into it, whether Back (Command2001) or Next
    // triggers the check, and the message expected. The long path is 3 + 253 = 256 characters.
    const struct {
        int stage;
        int box;
        std::string typed;
        bool back;
        const char* message;
    } cases[] = {
        {1, Text1, "", true, "You must enter a path."},
        {1, Text1, "C:\\a|b", false, "The path cannot contain any of the following characters: *?\"'<>|."},
        {1, Text1, "C:\\" + std::string(253, 'p'), false, "The path must be less than 255 characters long."},
        {2, Text2, "", false, "You must enter a group name."},
        {2, Text2, "My:Tools", true,
         "A program group name cannot contain any of the following characters: \\/:*?\"'<>|."},
    };
    // The first stage-2 case moves on with one Next; the text is set with WM_SETTEXT rather than
    // typed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        if (Stage(w) != c.stage) {
            Next(w);
            ASSERT_TRUE(pd::WaitUntil([&] { return Stage(w) == c.stage; }, 5000));
        }
        const std::string before = TextOf(Item(w, c.box));
        SendMessageA(Item(w, c.box), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.typed.c_str()));
        if (c.back) {
            ClickOn(Item(w, Command2001));
        } else {
            Next(w);
        }
        EXPECT_EQ(Answer(IDOK), c.message);
        EXPECT_EQ(Stage(w), c.stage) << "the page stays";
        // Restoring the earlier text lets the next case and the next page change start from valid
        // input.
        SendMessageA(Item(w, c.box), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(before.c_str()));
    }

    // A group picked from the list becomes the group.
    HWND groups = Item(w, List1);
    // Skipped when there are no existing groups to pick from.
    if (SendMessageA(groups, LB_GETCOUNT, 0, 0) > 0) {
        POINT p{30, 8};  // on the first item
        ClientToScreen(groups, &p);
        pd::Click(p.x, p.y);
        wchar_t wide[MAX_PATH] = {};
        // The item is read wide and converted to ANSI to compare with the box's text.
        SendMessageW(groups, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(wide));
        char first[MAX_PATH] = {};
        WideCharToMultiByte(CP_ACP, 0, wide, -1, first, MAX_PATH, nullptr, nullptr);
        EXPECT_TRUE(pd::WaitUntil([&] { return TextOf(Item(w, Text2)) == first; }, 5000))
            << TextOf(Item(w, Text2)) << " / " << first;
        // Puts back a valid group for the pages that follow.
        SendMessageA(Item(w, Text2), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Halvane"));
    }

    // Back to the folder: a share passes the checks and stops the installation.
    ClickOn(Item(w, Command2001));
    ASSERT_TRUE(pd::WaitUntil([&] { return Stage(w) == 1; }, 5000));
    // A share passes the page-1 checks; the refusal comes only when copying would start on page 5.
    SendMessageA(Item(w, Text1), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("\\\\server\\share\\Halvane"));
    // One Next per page, each waited for, up to page 5.
    for (int stage = 2; stage <= 5; ++stage) {
        Next(w);
        ASSERT_TRUE(pd::WaitUntil([&] { return Stage(w) == stage; }, 5000)) << stage;
    }
    EXPECT_EQ(Answer(IDOK), "Invalid installation path entered.");
    EXPECT_EQ(Stage(w), 5);
    // After the refusal both Next and Back are disabled, leaving Close as the only way out.
    EXPECT_FALSE(IsWindowEnabled(Item(w, Command2000)));
    EXPECT_FALSE(IsWindowEnabled(Item(w, Command2001)));
    // With nothing installed, the log lands beside the setup program and holds exactly four lines,
    // ending with the refusal.
    const std::vector<std::string> log = Lines(s.folder + "setup.log");
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[2], "Installation Path: \\\\server\\share\\Halvane\\");
    EXPECT_EQ(log[3], "Invalid installation path entered.");
    ClickOn(Item(w, Command1));
    EXPECT_EQ(WaitForSingleObject(setup, testutil::Deadline(10000)), WAIT_OBJECT_0);
    CloseHandle(setup);
}
