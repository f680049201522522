// The menu editor's help file, "Halvane Help.chm", as Windows shows it: the help
// viewer opens a window for every topic the editor opens (the build itself checks
// that each is stored under its name), and the editor's own Help commands reach
// the viewer with the file beside the program.
// The file comes from the build folder (HALVANE_BUILD, a Unix path that Wine
// shows under Z:, or else the build folder above this program), in help\; the
// tests are skipped when it has not been built.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "EditorDriver.h"
#include "FileSys.h"
#include "HelpFile.h"
#include "PlayerDriver.h"

namespace pd = player_driver;
using namespace editor_driver;

namespace {

struct Topic {
    const char* name;   // inside the help file
    const char* title;  // the page's title
    int command;        // the editor's command that opens it
};

// The topics of the tool bar's Help button (editor/EditorWindow.cpp), each titled as
// the entry that opens it; Contents is the start page.
const Topic kTopics[] = {
    {"html/tova6vxq.htm", "Halvane Help", editor_ids::cmdHelpTopicFirst + 5},
    {"html/tova2bjj.htm", "Introduction", editor_ids::cmdHelpTopicFirst + 0},
    {"html/tova8h7r.htm", "Getting Started", editor_ids::cmdHelpTopicFirst + 1},
    {"html/tova7c32.htm", "Working with Buttons", editor_ids::cmdHelpTopicFirst + 2},
    {"html/tova4351.htm", "Creating your Autorun Application", editor_ids::cmdHelpTopicFirst + 3},
    {"html/tova4704.htm", "Menu Enhancement Options", editor_ids::cmdHelpTopicFirst + 4},
    {"html/tova4jms.htm", "Setting Up Custom Sounds", editor_ids::cmdHelpTopicFirst + 6},
};

constexpr UINT kDisplayTopic = 0;  // HH_DISPLAY_TOPIC
constexpr const char* kViewerClass = "HH Parent";
constexpr const char* kViewerTitle = "Halvane Help";

std::string HelpFilePath() {
    std::string folder;
    if (const char* build = std::getenv("HALVANE_BUILD"); build && *build) {
        folder = build;
        if (folder[0] == '/') folder = "Z:" + folder;
        for (char& c : folder)
            if (c == '/') c = '\\';
        if (folder.back() != '\\') folder += '\\';
    } else {
        folder = fs::ProgramFolder() + "..\\";
    }
    return folder + "help\\Halvane Help.chm";
}


std::string ClassOf(HWND h) {
    char name[64] = {};
    GetClassNameA(h, name, sizeof name);
    return name;
}

// Runs the messages of this thread, where the viewer's window lives when this
// program opens it.
void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Closes a viewer window. A viewer still busy opening its topic lets a close go
// by, so it is asked again every second; pump: the window lives in this thread.
bool CloseViewer(HWND w, bool pump) {
    DWORD asked = 0;
    return pd::WaitUntil(
        [&] {
            if (pump) Pump();
            if (!IsWindow(w)) return true;
            if (GetTickCount() - asked >= 1000) {
                PostMessageA(w, WM_CLOSE, 0, 0);
                asked = GetTickCount();
            }
            return false;
        },
        30000);
}

// The help file the build made; the tests are skipped without one.
class EditorHelp : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = HelpFilePath();
        if (!fs::FileExists(file_)) GTEST_SKIP() << "no help file at " << file_ << " (the halvane_help target needs chmcmd)";
    }
    std::string file_;
};

}  // namespace

// The viewer opens a window of its own for each topic, named as stored
// ("::/html/...") and, for the start page, as the editor names it ("::html/...").
TEST_F(EditorHelp, ViewerShowsEveryTopic) {
    using HtmlHelpFn = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);
    const HMODULE viewer = LoadLibraryA("hhctrl.ocx");
    ASSERT_TRUE(viewer) << "hhctrl.ocx cannot be loaded";
    const auto show = reinterpret_cast<HtmlHelpFn>(reinterpret_cast<void*>(GetProcAddress(viewer, "HtmlHelpA")));
    ASSERT_TRUE(show) << "hhctrl.ocx has no HtmlHelpA";

    std::vector<std::string> targets;
    for (const Topic& t : kTopics) targets.push_back(file_ + "::/" + t.name);
    targets.push_back(file_ + kHelpContents);
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        const HWND w = show(GetDesktopWindow(), target.c_str(), kDisplayTopic, 0);
        ASSERT_TRUE(w) << "no viewer window";
        EXPECT_EQ(ClassOf(w), kViewerClass);
        EXPECT_TRUE(pd::WaitUntil(
            [&] {
                Pump();
                return IsWindowVisible(w) != FALSE;
            },
            10000))
            << "the viewer window stays hidden";
        EXPECT_EQ(pd::WindowText(w), kViewerTitle) << "the viewer did not take the title from the file";
        EXPECT_TRUE(CloseViewer(w, true)) << "the viewer window does not close";
    }
}

// With the help file beside the editor, F1 and every entry of the tool bar's Help
// button open the viewer (and no message about a missing file or viewer).
TEST_F(EditorHelp, EditorCommandsOpenTheViewer) {
    QuietEditor ed;
    ASSERT_TRUE(CopyFileA(file_.c_str(), ed.dir.Path("Halvane Help.chm").c_str(), FALSE));
    std::vector<std::pair<std::string, int>> commands{{"Contents and Index (F1)", editor_ids::cmdHelp}};
    for (const Topic& t : kTopics) commands.emplace_back(t.name, t.command);
    for (const auto& [name, id] : commands) {
        SCOPED_TRACE(name);
        ed.e.Command(id);
        HWND w = nullptr;
        if (!pd::WaitUntil([&] { return (w = ed.e.FindWindowTitled(kViewerTitle)) != nullptr; }, 20000)) {
            const HWND box = ed.e.FindDialog("");
            ADD_FAILURE() << "no viewer window"
                          << (box ? "; the editor says: " + EditorProcess::DialogText(box) : std::string());
            if (box) EditorProcess::Press(box, IDOK);
            continue;
        }
        EXPECT_EQ(ClassOf(w), kViewerClass);
        EXPECT_TRUE(CloseViewer(w, false)) << "the viewer window does not close";
    }
}
