// The keys and signs Windows users know, pressed and clicked as a user does:
// the text keys in the boxes, the shortcuts outside them, typing undone a run
// at a time, the changed document's "*", and the preview's buttons selected,
// deleted and opened with the mouse and the keyboard.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "EditorDriver.h"
#include "MenuDocument.h"

using namespace editor_driver;
using namespace editor_ids;
namespace pd = player_driver;

namespace {

// Clicks into a box and puts the caret at the end of its text.
void ClickToEnd(HWND box) {
    const POINT p = CenterOf(box);
    pd::Click(p.x, p.y);
    pd::PressKey(VK_END);
}

bool ToolEnabled(EditorProcess& e, int toolBar, int tool) {
    return SendMessageA(e.Control(toolBar), TB_ISBUTTONENABLED, static_cast<WPARAM>(tool), 0) != 0;
}

// Opens palette n (View menu) when it is closed, so its boxes can be clicked.
void OpenPalette(EditorProcess& e, int n) {
    if (e.PaletteHeight(n) > 21) return;
    e.CommandAndWait(cmdShowPaletteFirst + n - 1);
    EXPECT_TRUE(pd::WaitUntil([&] { return e.PaletteHeight(n) > 21; }, 5000)) << "palette " << n;
}

bool CaptionStartsWith(EditorProcess& e, const std::string& start) {
    return pd::WaitUntil([&] { return e.Caption().rfind(start, 0) == 0; }, 5000);
}

}  // namespace

// In a box, Ctrl+A selects its text and Ctrl+Z undoes its typing (they used to
// open Save As and take back a whole edit); elsewhere Ctrl+Z and Ctrl+Y are the
// editor's Undo and Redo, which take back the typing of one field at a time,
// and are greyed when nothing is left. The caption shows unsaved changes.
TEST(EditorKeys, TextKeysTypingStepsAndTheChangedSign) {
    QuietEditor q;
    EditorProcess& e = q.e;
    e.SetText(titleBox, "Disc");
    e.SetText(menuTextBox, "Welcome");
    q.Saved("menu.mng");
    // Opened again, with no history yet: Undo is greyed.
    e.CommandAndWait(cmdRecentMenuFirst);
    EXPECT_TRUE(CaptionStartsWith(e, "menu.mng (Disc)"));
    EXPECT_FALSE(ToolEnabled(e, mainToolBar, toolUndo)) << "nothing to undo after an open";
    pd::BringToFront(e.Main());
    OpenPalette(e, 1);

    ClickToEnd(e.Control(titleBox));
    pd::TypeText(" One");
    ASSERT_TRUE(e.Sync());
    EXPECT_EQ(e.Text(titleBox), "Disc One");
    EXPECT_TRUE(CaptionStartsWith(e, "menu.mng* (Disc)")) << e.Caption();
    pd::PressCtrlKey('Z');  // the box's own undo
    ASSERT_TRUE(e.Sync());
    EXPECT_EQ(e.Text(titleBox), "Disc");
    pd::PressCtrlKey('A');
    pd::TypeText("Fresh");
    ASSERT_TRUE(e.Sync());
    EXPECT_EQ(e.Text(titleBox), "Fresh");
    EXPECT_FALSE(e.FindDialog("Save Menu As...")) << "Ctrl+A in a box selects, it does not save";

    ClickToEnd(e.Control(menuTextBox));
    pd::TypeText(" aboard");
    ASSERT_TRUE(e.Sync());
    EXPECT_EQ(e.Text(menuTextBox), "Welcome aboard");

    // Out of the boxes: the editor's keys. One step per field typed in.
    const POINT empty = CenterOf(e.Control(previewArea));
    pd::Click(empty.x + 300, empty.y + 200);
    pd::PressCtrlKey('Z');
    ASSERT_TRUE(e.Sync());
    EXPECT_EQ(e.Text(menuTextBox), "Welcome");
    EXPECT_EQ(e.Text(titleBox), "Fresh");
    pd::PressCtrlKey('Z');
    ASSERT_TRUE(e.Sync());
    EXPECT_EQ(e.Text(titleBox), "Disc");
    EXPECT_FALSE(ToolEnabled(e, mainToolBar, toolUndo));
    EXPECT_TRUE(ToolEnabled(e, mainToolBar, toolRedo));
    EXPECT_TRUE(CaptionStartsWith(e, "menu.mng (Disc)")) << "back to what was saved: " << e.Caption();
    pd::PressCtrlKey('Y');
    ASSERT_TRUE(e.Sync());
    EXPECT_EQ(e.Text(titleBox), "Fresh");
    EXPECT_TRUE(CaptionStartsWith(e, "menu.mng* (Disc)")) << e.Caption();

    // Save As from anywhere with Ctrl+Shift+S; Ctrl+S saves and the "*" goes.
    pd::PressKeyChord({VK_CONTROL, VK_SHIFT}, 'S');
    EXPECT_TRUE(e.CancelFileDialog("Save Menu As..."));
    ASSERT_TRUE(e.Sync());
    pd::PressCtrlKey('S');
    ASSERT_TRUE(e.Sync());
    EXPECT_TRUE(CaptionStartsWith(e, "menu.mng (Fresh)")) << e.Caption();
    EXPECT_EQ(ReadMenu(q.dir.Path("menu.mng")).Title, "Fresh");
    ASSERT_TRUE(e.Close());
}

// A click on a button of the preview selects it and leaves the caret out of its
// caption, so Delete deletes the button; a double click opens the command
// wizard for it. A palette's title opens and closes the palette.
TEST(EditorKeys, PreviewButtonsAndPaletteTitles) {
    testutil::TempDir source;
    WriteMenu(source.Path("three.mng"), "Three Buttons", 3);
    QuietEditor q;
    EditorProcess& e = q.e;
    e.Command(cmdOpen);
    ASSERT_TRUE(e.ChooseFile("Open Menu...", source.Path("three.mng")));
    ASSERT_TRUE(pd::WaitUntil([&] { return e.Text(titleBox) == "Three Buttons"; }, 10000));
    MenuDocument d = q.Saved("menu.mng");
    ASSERT_EQ(d.Buttons.size(), 3u);
    pd::BringToFront(e.Main());

    const POINT second = ButtonOnScreen(e, d, 2);
    pd::Click(second.x, second.y);
    ASSERT_TRUE(e.Sync());
    EXPECT_EQ(e.Text(captionBox), "Button &2");
    pd::PressKey(VK_DELETE);
    ASSERT_TRUE(e.Sync());
    d = q.Saved("menu.mng");
    ASSERT_EQ(d.Buttons.size(), 2u) << "Delete deleted the button";
    EXPECT_EQ(d.Buttons[0].Caption, "Button &1");
    EXPECT_EQ(d.Buttons[1].Caption, "Button &3");

    // Under load Wine now and then hands over two quick clicks as two single
    // ones, as a user sometimes sees: the double click is then tried again.
    const POINT first = ButtonOnScreen(e, d, 1);
    HWND wizard = nullptr;
    for (int attempt = 0; attempt < 3 && !wizard; ++attempt) {
        pd::Click(first.x, first.y);
        pd::Click(first.x, first.y);
        wizard = e.WaitForDialog("Button Command Wizard", 4000);
    }
    ASSERT_TRUE(wizard) << "a double click opens the command wizard";
    EXPECT_EQ(e.Text(captionBox), "Button &1");
    EditorProcess::Press(wizard, IDCANCEL);
    EXPECT_TRUE(pd::WaitUntil([&] { return !e.FindDialog("Button Command Wizard"); }, 5000));

    // Button Properties, palette 5: its title, away from the arrow.
    const int open = e.PaletteHeight(5);
    const RECT title = e.PaletteRect(5);
    pd::Click(title.left + 60, title.top + 10);
    EXPECT_TRUE(pd::WaitUntil([&] { return e.PaletteHeight(5) < open; }, 5000)) << "closed";
    pd::Click(title.left + 60, title.top + 10);
    EXPECT_TRUE(pd::WaitUntil([&] { return e.PaletteHeight(5) == open; }, 5000)) << "opened again";
    ASSERT_TRUE(e.Close());
}
