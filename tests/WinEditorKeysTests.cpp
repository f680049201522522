// The keys and signs Windows users know, pressed and clicked as a user does:
// the text keys in the boxes, the shortcuts outside them, typing undone a run
// at a time, the changed document's "*", and the preview's buttons selected,
// deleted and opened with the mouse and the keyboard.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <string>

#include "EditorDriver.h"
#include "GdiTextRenderer.h"
#include "MenuDocument.h"
#include "MenuRender.h"
#include "SkinResources.h"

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

// Palette n alone open, so that its controls are on the screen to be clicked.
void OpenPaletteAlone(EditorProcess& e, int n) {
    for (int m = 1; m <= 5; ++m)
        if (m != n && e.PaletteHeight(m) > 21) {
            e.CommandAndWait(cmdShowPaletteFirst + m - 1);
            EXPECT_TRUE(pd::WaitUntil([&] { return e.PaletteHeight(m) <= 21; }, 5000)) << "palette " << m;
        }
    OpenPalette(e, n);
}

bool CaptionStartsWith(EditorProcess& e, const std::string& start) {
    return pd::WaitUntil([&] { return e.Caption().rfind(start, 0) == 0; }, 5000);
}

bool SamePixels(const PixelImage& a, const PixelImage& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::equal(a.Pixels(), a.Pixels() + size_t(a.Width()) * a.Height(), b.Pixels());
}

// The pictures of a saved menu are those a whole render of its own fields makes.
void ExpectPicturesOfItsFields(const std::string& folder, const std::string& name) {
    MenuDocument shown;
    ASSERT_TRUE(LoadMenuDocument(shown, name, folder, true));
    MenuDocument whole = shown;
    GdiTextRenderer text;
    PhotoScaler scaler;
    std::string error;
    ASSERT_TRUE(RenderMenuDocument(whole, text, SkinsFromResources(), scaler,
                                   RenderOptions{QuietSettings(folder).FastScaling, folder}, error))
        << error;
    EXPECT_TRUE(SamePixels(shown.Background, whole.Background)) << "the background";
    ASSERT_EQ(shown.Buttons.size(), whole.Buttons.size());
    for (size_t k = 0; k < whole.Buttons.size(); ++k) {
        EXPECT_EQ(shown.Buttons[k].Left, whole.Buttons[k].Left) << "button " << k + 1;
        EXPECT_EQ(shown.Buttons[k].Top, whole.Buttons[k].Top) << "button " << k + 1;
        for (size_t i = 0; i < 3; ++i)
            EXPECT_TRUE(SamePixels(shown.Buttons[k].Images[i], whole.Buttons[k].Images[i]))
                << "button " << k + 1 << ", picture " << i;
    }
}

bool Unchanged(EditorProcess& e, const std::string& file) {
    return pd::WaitUntil([&] { return e.Caption().rfind(file + " (", 0) == 0; }, 5000);
}

bool Changed(EditorProcess& e, const std::string& file) {
    return pd::WaitUntil([&] { return e.Caption().rfind(file + "* (", 0) == 0; }, 5000);
}

}  // namespace

// A change followed at once by Ctrl+S is in the file, and the file's pictures are
// a whole render of its own fields: the first key after a pause (its step is
// recorded as it comes), a long description that widens an auto-sized menu, a
// size bar moved within the delay its render waits for.
TEST(EditorKeys, ChangeThenCtrlSSavesWhatIsShown) {
    struct Case {
        const char* what;
        std::function<void(EditorProcess&)> change;
        std::function<void(const MenuDocument&)> check;
    };
    const Case cases[] = {
        {"one key in the title after a pause",
         [](EditorProcess& e) {
             OpenPaletteAlone(e, 1);
             ClickToEnd(e.Control(titleBox));
             Sleep(1700);
             pd::TypeText("s");
         },
         [](const MenuDocument& d) { EXPECT_EQ(d.Title, "Discs"); }},
        {"a long description in an auto-sized menu",
         [](EditorProcess& e) {
             OpenPaletteAlone(e, 5);
             ClickToEnd(e.Control(descriptionBox));
             pd::TypeText(" opens the whole guide, with every chapter and every picture in it");
             // Every key in the box first: the save is then the first render.
             ASSERT_TRUE(pd::WaitUntil([&] { return e.Text(descriptionBox).size() > 60; }, 5000));
         },
         [](const MenuDocument& d) {
             EXPECT_EQ(d.Buttons.at(0).Description,
                       "Guide opens the whole guide, with every chapter and every picture in it");
         }},
        {"the button gap moved", [](EditorProcess& e) { e.PageRight(buttonGap); },
         [](const MenuDocument& d) { EXPECT_EQ(d.ButtonGap, 12); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QuietEditor q;
        EditorProcess& e = q.e;
        e.SetText(titleBox, "Disc");
        EditorProcess::TypeInto(e.Control(descriptionBox), "Guide");
        q.Saved("menu.mng");
        ASSERT_TRUE(pd::BringToFront(e.Main()));
        c.change(e);
        pd::PressCtrlKey('S');
        ASSERT_TRUE(e.Sync());
        c.check(ReadMenu(q.dir.Path("menu.mng")));
        ExpectPicturesOfItsFields(q.dir.Folder(), "menu.mng");
        EXPECT_TRUE(Unchanged(e, "menu.mng")) << e.Caption();
        ASSERT_TRUE(e.Close()) << "closing asked a question";
    }
}

// A choice in the animation list, a size bar or a tick changed with the keys of
// the control that has the focus is a change when it happens: Ctrl+S from that
// control saves it, the next key marks the document changed again, Undo takes
// back only that key, an edit after it leaves nothing to redo, and close asks.
TEST(EditorKeys, ChangesInFocusedControlsCountAtOnce) {
    struct Case {
        const char* what;
        int palette;
        std::function<void(EditorProcess&)> first;  // also gives the control the focus
        WORD key;                                   // the next change
        std::function<int(const MenuDocument&)> value;
        int firstValue;
    };
    const Case cases[] = {
        {"the animation list", 3,
         [](EditorProcess& e) {
             ClickWindow(e.Control(animationList));  // the list opens
             pd::PressKey(VK_DOWN);
             pd::PressKey(VK_RETURN);
         },
         VK_DOWN, [](const MenuDocument& d) { return d.ButtonAnimation; }, 1},
        {"the button gap", 4,
         [](EditorProcess& e) {
             RECT r{};
             GetWindowRect(e.Control(buttonGap), &r);
             pd::Click(r.right - 6, (r.top + r.bottom) / 2);  // its right arrow
         },
         VK_RIGHT, [](const MenuDocument& d) { return d.ButtonGap; }, 9},
        {"the title's animation tick", 1,
         [](EditorProcess& e) { ClickWindow(e.Control(animateTitle)); }, VK_SPACE,
         [](const MenuDocument& d) { return d.AnimateTitle; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QuietEditor q;
        EditorProcess& e = q.e;
        q.Saved("menu.mng");
        ASSERT_TRUE(pd::BringToFront(e.Main()));
        OpenPaletteAlone(e, c.palette);
        c.first(e);
        ASSERT_TRUE(e.Sync());
        pd::PressCtrlKey('S');
        ASSERT_TRUE(e.Sync());
        EXPECT_EQ(c.value(ReadMenu(q.dir.Path("menu.mng"))), c.firstValue) << "Ctrl+S saved from the control";
        EXPECT_TRUE(Unchanged(e, "menu.mng")) << e.Caption();

        pd::PressKey(c.key);
        ASSERT_TRUE(e.Sync());
        EXPECT_TRUE(Changed(e, "menu.mng")) << "changed at once: " << e.Caption();
        pd::PressCtrlKey('Z');
        ASSERT_TRUE(e.Sync());
        EXPECT_TRUE(Unchanged(e, "menu.mng")) << "Undo took back the key alone: " << e.Caption();
        EXPECT_TRUE(ToolEnabled(e, mainToolBar, toolRedo));
        pd::PressKey(c.key);
        ASSERT_TRUE(e.Sync());
        EXPECT_FALSE(ToolEnabled(e, mainToolBar, toolRedo)) << "an edit after Undo leaves nothing to redo";
        PostMessageA(e.Main(), WM_CLOSE, 0, 0);
        EXPECT_EQ(e.Answer(IDNO), "Do you want to save the changes you made to menu.mng");
        EXPECT_TRUE(e.WaitForExit(15000));
        EXPECT_EQ(c.value(ReadMenu(q.dir.Path("menu.mng"))), c.firstValue);
    }
}

// Right after a Test Menu session, a key typed and the window closed at once: the
// question comes, and the key is among the changes it asks about.
TEST(EditorKeys, TypedAndClosedRightAfterATest) {
    QuietEditor q;
    EditorProcess& e = q.e;
    e.SetText(titleBox, "Tested");
    q.Saved("menu.mng");
    ASSERT_TRUE(pd::BringToFront(e.Main()));
    pd::PressKey(VK_F5);
    HWND player = pd::WaitForTitledWindow({"Tested"}, 20000);
    ASSERT_TRUE(player) << "the test plays";
    PostMessageA(player, WM_CLOSE, 0, 0);
    ASSERT_TRUE(pd::WaitUntil([&] { return !IsWindow(player); }, 10000));
    ASSERT_TRUE(pd::BringToFront(e.Main()));
    OpenPaletteAlone(e, 1);
    ClickToEnd(e.Control(titleBox));
    pd::TypeText("!");
    PostMessageA(e.Main(), WM_CLOSE, 0, 0);
    EXPECT_EQ(e.Answer(IDCANCEL), "Do you want to save the changes you made to menu.mng");
    ASSERT_TRUE(e.Sync());
    EXPECT_EQ(e.Text(titleBox), "Tested!");
    PostMessageA(e.Main(), WM_CLOSE, 0, 0);
    EXPECT_EQ(e.Answer(IDNO), "Do you want to save the changes you made to menu.mng");
    EXPECT_TRUE(e.WaitForExit(15000));
}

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
