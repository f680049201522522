// Test Menu, driven as a user would: F5 plays the open document in the player
// the editor carries, with the menu folder standing for the disc.
#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include <string>
#include <vector>

#include "EditorDriver.h"
#include "FileSys.h"
#include "MenuDocument.h"

using namespace editor_driver;
using namespace editor_ids;
namespace pd = player_driver;

namespace {

// The folders test runs of the editor with this process id have in the
// temporary folder.
std::vector<std::string> RunFolders(DWORD editor) {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    std::vector<std::string> found;
    WIN32_FIND_DATAA f{};
    const std::string mask = std::string(temp) + "Halvane Test Menu " + std::to_string(editor) + "-*";
    HANDLE h = FindFirstFileA(mask.c_str(), &f);
    if (h == INVALID_HANDLE_VALUE) return found;
    do {
        if (f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) found.push_back(std::string(temp) + f.cFileName + "\\");
    } while (FindNextFileA(h, &f));
    FindClose(h);
    return found;
}

DWORD ProcessOf(HWND h) {
    DWORD id = 0;
    GetWindowThreadProcessId(h, &id);
    return id;
}

// The visible top-level windows with this title.
std::vector<HWND> WindowsTitled(const std::string& title) {
    struct Search {
        std::string title;
        std::vector<HWND> found;
    } search{title, {}};
    EnumWindows(
        [](HWND h, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            if (IsWindowVisible(h) && pd::WindowText(h) == s->title) s->found.push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Presses F5 in the editor, as the user does.
void PressF5(EditorProcess& e) {
    ASSERT_TRUE(pd::BringToFront(e.Main()));
    pd::PressKey(VK_F5);
}

// Stops every thread of a process, as a player that hangs would: it answers no
// message any more.
void Freeze(DWORD process) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
    THREADENTRY32 t{};
    t.dwSize = sizeof t;
    for (BOOL more = Thread32First(snapshot, &t); more; more = Thread32Next(snapshot, &t)) {
        if (t.th32OwnerProcessID != process) continue;
        HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, t.th32ThreadID);
        if (thread) {
            SuspendThread(thread);
            CloseHandle(thread);
        }
    }
    CloseHandle(snapshot);
}

}  // namespace

// The document plays as it is on screen, unsaved title included; a path from the
// root of the disc is found in the menu folder, not on the author's own drive
// (where a program of the same path waits for a wrong lookup); a sub-menu comes
// from the menu folder. F5 again brings the same player to the front. When the
// player ends, what the run wrote goes; closing the editor closes a player still
// running. The menu file on disk is never touched.
TEST(EditorTestMenu, PlaysTheDocumentAsTheDiscWill) {
    testutil::TempDir menus;
    const std::string docs = "halvane-docs-" + std::to_string(GetCurrentProcessId());
    const std::string onDisc = menus.Path(docs + "\\"), onAuthorsDrive = "C:\\" + docs + "\\";
    for (const std::string& folder : {onDisc, onAuthorsDrive}) {
        ASSERT_TRUE(fs::MakeFolder(folder));
        ASSERT_TRUE(CopyFileA(pd::ProbeExe().c_str(), (folder + "probe.exe").c_str(), FALSE));
    }
    struct Cleanup {
        std::string folder;
        ~Cleanup() { pd::RemoveTree(folder); }
    } cleanup{onAuthorsDrive};

    WriteMenu(menus.Path("sub.mng"), "Sub Menu", 1);
    MenuDocument sub = ReadMenu(menus.Path("sub.mng"));
    sub.AnimateTitle = 0;
    ASSERT_TRUE(SaveMenuDocument(sub, "sub.mng", menus.Folder(), false, true));
    WriteMenu(menus.Path("main.mng"), "Main Menu", 2);
    MenuDocument main = ReadMenu(menus.Path("main.mng"));
    main.AnimateTitle = 0;
    main.Buttons[0].Caption = "&Probe";
    main.Buttons[0].Command = "\\" + docs + "\\probe.exe";
    main.Buttons[0].Argument = "hello";
    main.Buttons[1].Caption = "&Sub";
    main.Buttons[1].Command = "sub.mng";
    ASSERT_TRUE(SaveMenuDocument(main, "main.mng", menus.Folder(), false, true));
    const std::vector<uint8_t> file = testutil::ReadBytes(menus.Path("main.mng"));

    QuietEditor q("\"" + menus.Path("main.mng") + "\"");
    EditorProcess& e = q.e;
    ASSERT_TRUE(e.WaitIdle());
    e.SetText(titleBox, "Not Saved Yet");
    ASSERT_TRUE(e.Sync());

    PressF5(e);
    HWND player = pd::WaitForTitledWindow({"Not Saved Yet"}, 20000);
    ASSERT_TRUE(player) << "the player shows the document as it is in the editor";
    EXPECT_NE(ProcessOf(player), e.Id());
    ASSERT_EQ(RunFolders(e.Id()).size(), 1u);

    ASSERT_TRUE(pd::BringToFront(player));
    pd::PressKey('P', true);
    ASSERT_TRUE(pd::WaitForFile(onDisc + "probe-out.txt")) << "the program from the root of the disc ran";
    EXPECT_NE(pd::ReadText(onDisc + "probe-out.txt").find("args=\"hello\""), std::string::npos)
        << pd::ReadText(onDisc + "probe-out.txt");
    EXPECT_FALSE(fs::FileExists(onAuthorsDrive + "probe-out.txt")) << "the author's own drive was used";

    // The program's console window takes the foreground as it goes.
    pd::WaitUntil([&] { return FindWindowA("WineConsoleClass", nullptr) != nullptr; }, 1500);
    pd::WaitUntil([&] { return FindWindowA("WineConsoleClass", nullptr) == nullptr; }, 5000);
    ASSERT_TRUE(pd::BringToFront(player));
    pd::PressKey('S', true);
    EXPECT_TRUE(pd::WaitUntil([&] { return pd::WindowText(player) == "Sub Menu"; }, 10000))
        << "the sub-menu from the menu folder: " << pd::WindowText(player);

    // F5 again: the same player comes to the front, no second one starts.
    PressF5(e);
    EXPECT_TRUE(pd::WaitUntil([&] { return GetForegroundWindow() == player; }, 5000));
    EXPECT_EQ(WindowsTitled("Sub Menu").size(), 1u);
    EXPECT_EQ(RunFolders(e.Id()).size(), 1u);

    // The player ends: what the run wrote goes.
    const DWORD first = ProcessOf(player);
    PostMessageA(player, WM_CLOSE, 0, 0);
    EXPECT_TRUE(pd::WaitUntil([&] { return !IsWindow(player); }, 10000));
    EXPECT_TRUE(pd::WaitUntil([&] { return RunFolders(e.Id()).empty(); }, 10000)) << "the run's files stay";
    EXPECT_EQ(testutil::ReadBytes(menus.Path("main.mng")), file) << "the menu file was written";
    EXPECT_EQ(e.Text(titleBox), "Not Saved Yet");

    // A second run, still playing when the editor closes, is ended with it,
    // without holding the window up: a player that answers nothing (stopped
    // here) is ended after a few seconds, once the window has gone.
    PressF5(e);
    player = pd::WaitForTitledWindow({"Not Saved Yet"}, 20000);
    ASSERT_TRUE(player);
    EXPECT_NE(ProcessOf(player), first);
    Freeze(ProcessOf(player));
    HWND editor = e.Main();
    PostMessageA(editor, WM_CLOSE, 0, 0);
    EXPECT_EQ(e.Answer(IDNO).rfind("Do you want to save the changes", 0), 0u);
    EXPECT_TRUE(pd::WaitUntil([&] { return !IsWindow(editor); }, 1500)) << "the window waited for the player";
    EXPECT_TRUE(e.WaitForExit(15000));
    EXPECT_FALSE(IsWindow(player)) << "the player outlived the editor";
    EXPECT_TRUE(RunFolders(e.Id()).empty()) << "the run's files stay";
    EXPECT_EQ(testutil::ReadBytes(menus.Path("main.mng")), file);
}

// Where a run's files are left behind: after a crash they go when the next editor
// starts (unless their player still plays); when the session ends, the editor
// ends its player and removes them before Windows ends it.
TEST(EditorTestMenu, NoRunLeavesItsFilesBehind) {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    // No process has this number.
    const std::string stale = std::string(temp) + "Halvane Test Menu 4294967292-1\\";
    ASSERT_TRUE(fs::MakeFolder(stale));
    pd::WriteText(stale + "menu.mng", "left by a crash");
    struct Cleanup {
        std::string folder;
        ~Cleanup() { pd::RemoveTree(folder); }
    } cleanup{stale};

    QuietEditor q;
    EditorProcess& e = q.e;
    EXPECT_FALSE(fs::FolderExists(stale)) << "a crashed editor's run stays";

    e.SetText(titleBox, "Session Ends");
    ASSERT_TRUE(e.Sync());
    PressF5(e);
    HWND player = pd::WaitForTitledWindow({"Session Ends"}, 20000);
    ASSERT_TRUE(player);
    ASSERT_EQ(RunFolders(e.Id()).size(), 1u);
    DWORD_PTR result = 0;
    SendMessageTimeoutA(e.Main(), WM_ENDSESSION, TRUE, ENDSESSION_CRITICAL, SMTO_NORMAL,
                        static_cast<UINT>(testutil::Deadline(30000)), &result);
    e.Crash();  // as Windows ends it
    EXPECT_TRUE(pd::WaitUntil([&] { return !IsWindow(player); }, 5000)) << "the player plays on";
    EXPECT_TRUE(RunFolders(e.Id()).empty()) << "the run's files stay";
    // The recovery copy that kept the title is not for the editors of the tests after this one.
    fs::RemoveFile(e.RecoveryCopy());
}
