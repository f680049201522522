// The editor's small windows on the running editor: first-use tips and their
// reset, the shadow depth picker, the help file, and the player it carries.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "EditorDriver.h"
#include "FileSys.h"
#include "Package.h"
#include "TestUtil.h"

using namespace editor_driver;
using namespace editor_ids;
namespace pd = player_driver;

namespace {

using Editor = QuietEditor;

std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A left click in the middle of a window, with the mouse.
// The picker's label for depth k (6: "None") as a point on the screen.
POINT PickerLabel(HWND picker, int k) {
    POINT p = k == 6 ? POINT{74, 12} : POINT{6 + (k - 1) * 28 + 9, 44};
    ClientToScreen(picker, &p);
    return p;
}

// Opens the shadow depth picker from the formatting tool bar.
HWND OpenPicker(const EditorProcess& e) {
    e.ToolClick(formatButtons, toolShadowDepth);
    HWND picker = nullptr;
    pd::WaitUntil([&] { return (picker = e.FindWindowTitled("Shadow Depth")) != nullptr; }, 5000);
    return picker;
}

// The control of the editor that has the keyboard focus.
HWND FocusOf(const EditorProcess& e) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(e.Main(), nullptr), &info) ? info.hwndFocus : nullptr;
}

}  // namespace

// A tip whose flag is set stays away until Reset First Use Tips; a tip that
// starts ticked is turned off by OK.
TEST(EditorWindows, TipsAndTheirReset) {
    Editor ed;
    EditorProcess& e = ed.e;
    e.ClickAsync(positionChoices + 3);
    ASSERT_TRUE(e.Sync());  // a tip would be up now
    EXPECT_FALSE(e.FindDialog(" Tip")) << "all tips are turned off";
    e.Command(cmdResetTips);
    HWND box = e.WaitForDialog("Information");
    ASSERT_TRUE(box) << "the message box has its own caption";
    EXPECT_EQ(EditorProcess::DialogText(box), "Tips have now been reset.");
    EditorProcess::Press(box, IDOK);
    e.ClickAsync(positionChoices + 4);
    HWND tip = e.WaitForDialog(" Tip");
    ASSERT_TRUE(tip);
    EXPECT_EQ(pd::WindowText(GetDlgItem(tip, tipText)),
              "The menu will be displayed in the chosen location when the autorun application is started.");
    EXPECT_EQ(SendMessageA(GetDlgItem(tip, tipDontShowAgain), BM_GETCHECK, 0, 0), BST_CHECKED);
    EditorProcess::Press(tip, IDOK);
    pd::WaitUntil([&] { return !IsWindow(tip); }, 5000);
    e.ClickAsync(positionChoices + 5);
    ASSERT_TRUE(e.Sync());
    EXPECT_FALSE(e.FindDialog(" Tip")) << "OK with the box ticked turned tip 5 off";
    e.Command(cmdExit);
    e.Answer(IDNO);
    ASSERT_TRUE(e.WaitForExit(10000));
    EditorSettings back = DefaultEditorSettings("", 1280, 1024);
    ASSERT_TRUE(ReadEditorSettingsFile(SettingsPath(ed.dir.Folder()), back));
    EXPECT_EQ(back.TipFlags[5], 1);
    EXPECT_EQ(back.TipFlags[0], 0) << "reset";
}

// A tip never takes the keys of the box the user types into: it comes without
// the focus, its box stays as designed, and clicking OK leaves the focus where
// it was. A tip offered once for what the user did does not come again.
TEST(EditorWindows, TipsLeaveTheKeysToTheBox) {
    struct Case {
        const char* what;
        std::function<void(EditorProcess&)> trigger;
        int box;           // where the user types
        const char* tip;   // the start of its text
        bool ticked;       // "Do not show this message again." as the tip starts
        const char* typed;
    };
    const auto clickInto = [](int box) {
        return [box](EditorProcess& e) { ClickWindow(e.Control(box)); };
    };
    const Case cases[] = {
        {"Ctrl+B, then the caption",
         [&](EditorProcess& e) {
             clickInto(captionBox)(e);
             pd::PressCtrlKey('B');
         },
         captionBox, "You can set a keyboard shortcut", false, "My Caption"},
        {"a click into Command", clickInto(commandBox), commandBox, "Remember you can click Wizard", true,
         "\\docs\\guide.pdf"},
        {"a click into the title", clickInto(titleBox), titleBox, "The Menu Title will be shown", false,
         "Summer Disc"},
    };
    testutil::TempDir dir;
    EditorSettings s = QuietSettings(dir.Folder());
    for (int tip : {12, 13, 15}) s.TipFlags[static_cast<size_t>(tip)] = 0;
    s.PaletteStates = {1, 0, 0, 0, 1};  // Menu Description and Button Properties open
    WriteSettings(dir.Folder(), s);
    EditorProcess e;
    ASSERT_TRUE(e.Start(dir.Folder()));
    ASSERT_TRUE(e.WaitReady());
    ASSERT_TRUE(pd::BringToFront(e.Main()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.trigger(e);
        const HWND tip = e.WaitForDialog(" Tip");
        ASSERT_TRUE(tip);
        EXPECT_EQ(pd::WindowText(GetDlgItem(tip, tipText)).rfind(c.tip, 0), 0u);
        // The user goes on typing while the tip shows: the box's text is replaced.
        pd::PressKey(VK_END);
        pd::PressKeyChord({VK_SHIFT}, VK_HOME);
        pd::TypeText(c.typed);
        e.Sync();
        EXPECT_EQ(e.Text(c.box), c.typed);
        EXPECT_TRUE(IsWindowVisible(tip)) << "the keys closed the tip";
        EXPECT_EQ(SendMessageA(GetDlgItem(tip, tipDontShowAgain), BM_GETCHECK, 0, 0) == BST_CHECKED, c.ticked);
        ClickWindow(GetDlgItem(tip, IDOK));
        EXPECT_TRUE(pd::WaitUntil([&] { return !IsWindow(tip) || !IsWindowVisible(tip); }, 5000));
        // The focus is in the box again once the click has settled (the system
        // may pass the activation round first): it stays there for a user's pause.
        EXPECT_TRUE(pd::WaitUntil([&] { return FocusOf(e) == e.Control(c.box); }, 5000)) << "the focus left the box";
        Sleep(300);
        e.Sync();
        EXPECT_EQ(FocusOf(e), e.Control(c.box)) << "the focus left the box";
        pd::TypeText(" More");
        e.Sync();
        EXPECT_EQ(e.Text(c.box), std::string(c.typed) + " More") << "the focus left the box";
        EXPECT_FALSE(e.FindDialog(" Tip")) << "the tip came again";
    }
    e.Command(cmdExit);
    e.Answer(IDNO);
    ASSERT_TRUE(e.WaitForExit(10000));
}

// A tip comes once a session, whatever its box said; never while the user
// types (it waits until the keys pause); never in place of what a click asked
// for; and not at all once Tools > Show First Use Tips is unchecked, which the
// settings keep.
TEST(EditorWindows, TipsComeOnceAndNeverInTheWay) {
    testutil::TempDir dir;
    EditorSettings s = QuietSettings(dir.Folder());
    for (int tip : {11, 13, 15}) s.TipFlags[static_cast<size_t>(tip)] = 0;
    s.PaletteStates = {1, 0, 0, 0, 1};  // Menu Description and Button Properties open
    WriteSettings(dir.Folder(), s);
    EditorProcess e;
    ASSERT_TRUE(e.Start(dir.Folder()));
    ASSERT_TRUE(e.WaitReady());
    ASSERT_TRUE(pd::BringToFront(e.Main()));

    e.ClickAsync(commandWizardButton);
    const HWND wizard = e.WaitForDialog("Button Command Wizard");
    ASSERT_TRUE(wizard) << "the wizard the click asked for";
    EXPECT_FALSE(e.FindDialog(" Tip"));
    EditorProcess::Press(wizard, IDCANCEL);
    ASSERT_TRUE(pd::WaitUntil([&] { return !IsWindow(wizard) || !IsWindowVisible(wizard); }, 5000));

    // Ctrl+B in the middle of typing a caption: its tip waits for a pause.
    ClickWindow(e.Control(captionBox));
    pd::TypeText("Ab");
    pd::PressCtrlKey('B');
    for (int i = 0; i < 5; ++i) {
        Sleep(300);
        pd::TypeText("c");
        e.Sync();
        EXPECT_FALSE(e.FindDialog(" Tip")) << "a tip came while the user typed";
    }
    const DWORD lastKey = GetTickCount();
    const HWND tip = e.WaitForDialog(" Tip", 10000);
    ASSERT_TRUE(tip) << "the tip comes once the keys pause";
    EXPECT_GE(GetTickCount() - lastKey, 1000u);
    EXPECT_EQ(pd::WindowText(GetDlgItem(tip, tipText)).rfind("You can set a keyboard shortcut", 0), 0u);
    EXPECT_EQ(SendMessageA(GetDlgItem(tip, tipDontShowAgain), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    ClickWindow(GetDlgItem(tip, IDOK));
    ASSERT_TRUE(pd::WaitUntil([&] { return !IsWindow(tip) || !IsWindowVisible(tip); }, 5000));
    e.Command(cmdAddButton);
    e.Sync();
    Sleep(2000);
    EXPECT_FALSE(e.FindDialog(" Tip")) << "tip 13 came a second time";

    // The item's check mark lives in the editor's process (menus are not shared
    // under Wine): the settings written at the end show the switch.
    e.Command(cmdShowTips);
    e.Sync();
    ClickWindow(e.Control(titleBox));
    e.Sync();
    Sleep(2000);
    EXPECT_FALSE(e.FindDialog(" Tip")) << "tips are turned off";

    e.Command(cmdExit);
    e.Answer(IDNO);
    ASSERT_TRUE(e.WaitForExit(10000));
    EditorSettings back = DefaultEditorSettings("", 1280, 1024);
    ASSERT_TRUE(ReadEditorSettingsFile(SettingsPath(dir.Folder()), back));
    EXPECT_TRUE(back.TipsOff());
    EXPECT_EQ(back.TipFlags[13], 0) << "its box was not ticked: it may come in another session";
}

// The picker sets the shadow depth of the selected text, leaving the document's
// changed flag alone; clicking elsewhere closes it without a change.
TEST(EditorWindows, ShadowDepthPicker) {
    Editor ed;
    EditorProcess& e = ed.e;
    WriteMenu(ed.dir.Path("menu.mng"), "Shadows", 2);
    e.Command(cmdOpen);  // opening selects the accessory text
    ASSERT_TRUE(e.ChooseFile("Open Menu...", ed.dir.Path("menu.mng")));
    pd::WaitUntil([&] { return e.Text(titleBox) == "Shadows"; }, 10000);
    e.WaitIdle();
    ASSERT_EQ(e.Text(titleBox), "Shadows");
    HWND picker = OpenPicker(e);
    ASSERT_TRUE(picker);
    pd::BringToFront(picker);
    const POINT three = PickerLabel(picker, 3);
    pd::Click(three.x, three.y);
    pd::WaitUntil([&] { return !IsWindowVisible(picker); }, 5000);
    e.CommandAndWait(cmdSave);
    EXPECT_EQ(ReadMenu(ed.dir.Path("menu.mng")).TextShadowDepth, 3);

    picker = OpenPicker(e);
    ASSERT_TRUE(picker);
    pd::BringToFront(picker);
    RECT preview{};
    GetWindowRect(e.Control(previewArea), &preview);
    pd::Click(preview.right - 40, preview.bottom - 40);
    EXPECT_TRUE(pd::WaitUntil([&] { return !IsWindowVisible(picker); }, 5000)) << "losing the focus closes it";

    picker = OpenPicker(e);
    ASSERT_TRUE(picker);
    pd::BringToFront(picker);
    const POINT none = PickerLabel(picker, 6);
    pd::Click(none.x, none.y);
    ASSERT_TRUE(pd::WaitUntil([&] { return !IsWindowVisible(picker); }, 5000));
    e.CommandAndWait(cmdSave);
    EXPECT_EQ(ReadMenu(ed.dir.Path("menu.mng")).TextShadowDepth, 0) << "\"None\"";

    picker = OpenPicker(e);
    ASSERT_TRUE(picker);
    pd::BringToFront(picker);
    const POINT two = PickerLabel(picker, 2);
    pd::Click(two.x, two.y);
    ASSERT_TRUE(pd::WaitUntil([&] { return !IsWindowVisible(picker); }, 5000));
    PostMessageA(e.Main(), WM_CLOSE, 0, 0);
    EXPECT_EQ(e.Answer(IDNO), "Do you want to save the changes you made to menu.mng") << "a shadow depth is an edit";
    ASSERT_TRUE(e.WaitForExit(15000));
    EXPECT_EQ(ReadMenu(ed.dir.Path("menu.mng")).TextShadowDepth, 0) << "closed without saving the 2";
}

// Help opens the help file beside the program, and says so when it is missing.
TEST(EditorWindows, MissingHelpFile) {
    Editor ed;
    ed.e.Command(cmdHelp);
    EXPECT_EQ(ed.e.Answer(IDOK), "The help file could not be found:\r\r" + ed.dir.Path("Halvane Help.chm"));
}

// The editor carries the player it copies into autorun applications.
TEST(EditorWindows, CarriesThePlayer) {
    const std::string build = fs::ProgramFolder() + "..\\";
    std::vector<uint8_t> carried;
    ASSERT_TRUE(LoadCarriedPlayer(build + "editor\\Halvane Menu Editor.exe", carried));
    EXPECT_EQ(carried, FileBytes(build + "player\\Halvane.exe"));
}
