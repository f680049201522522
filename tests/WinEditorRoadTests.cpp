// The whole road from the editor to a disc, as a user walks it with the mouse
// and the keyboard: a new menu, buttons with commands from the command wizard, a
// style and a colour, a sub-menu, both saved, the autorun application built with
// its wizard, and the disc played from its own drive letter.
#include <gtest/gtest.h>

#include <cstdlib>

#include "EditorDriver.h"
#include "FileSys.h"
#include "TestUtil.h"
#include "MenuFile.h"

using namespace editor_driver;
using namespace editor_ids;
namespace pd = player_driver;

namespace {

// Replaces the text of a box by clicking into it, selecting what it holds with
// the keyboard and typing.
void TypeIntoBox(HWND box, const std::string& text) {
    ClickWindow(box);
    pd::PressKey(VK_END);
    pd::PressKeyChord({VK_SHIFT}, VK_HOME);
    pd::TypeText(text);
}

HWND WaitForDialogOf(const EditorProcess& e, const std::string& title) {
    HWND d = e.WaitForDialog(title, 15000);
    if (d) pd::BringToFront(d);
    return d;
}

// Clicks a button or radio button of a dialog by its caption.
void ClickInDialog(HWND dialog, const std::string& caption) {
    HWND c = EditorProcess::ChildWithText(dialog, caption);
    ASSERT_TRUE(c) << caption;
    ClickWindow(c);
}

// Answers the message box of a process with Enter.
void AcknowledgeMessage(const EditorProcess& e) {
    HWND box = nullptr;
    pd::WaitUntil(
        [&] {
            box = e.FindDialog("Halvane Menu Editor");
            return box != nullptr;
        },
        10000);
    ASSERT_TRUE(box);
    pd::BringToFront(box);
    pd::PressKey(VK_RETURN);
    pd::WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 5000);
}

// Where button k (1-based) of a saved menu lies on the screen, for a window or
// panel whose client area shows the menu at origin.
POINT ButtonPoint(const MenuDocument& d, int k, POINT origin) {
    const MenuButtonData& b = d.Buttons.at(static_cast<size_t>(k - 1));
    return POINT{origin.x + b.Left + 12, origin.y + b.Top + 8};
}

// Which children of a dialog show, in their order: another page of a wizard
// shows as a change.
std::vector<bool> ShownChildren(HWND dialog) {
    std::vector<bool> shown;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        shown.push_back(IsWindowVisible(c) != FALSE);
    return shown;
}

FILETIME WriteTime(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA a{};
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &a);
    return a.ftLastWriteTime;
}

// Saves the editor's named menu with Ctrl+S and waits until it is written and the
// editor has finished saving.
bool SaveWithKeyboard(const EditorProcess& e, const std::string& path) {
    const FILETIME before = WriteTime(path);
    pd::BringToFront(e.Main());
    pd::PressCtrlKey('S');
    const bool written = pd::WaitUntil(
        [&] {
            const FILETIME now = WriteTime(path);
            return CompareFileTime(&now, &before) != 0;
        },
        20000);
    return e.Sync() && written;
}

// Waits until the player's menu window shows every button of d (read with its
// pictures) at rest in its place, with its normal or its highlighted picture,
// and the window no longer changes.
bool ButtonsAtRest(const pd::PlayerProcess& player, const MenuDocument& d) {
    std::vector<uint32_t> last;
    return pd::WaitUntil(
        [&] {
            const pd::PlayerWindow w = player.WaitForWindow("", 0);
            if (!w.hwnd) return false;
            for (const MenuButtonData& b : d.Buttons) {
                const PixelImage& normal = b.Images[0];
                const PixelImage& lit = b.Images[1];
                if (normal.Width() <= 20 || normal.Height() <= 10) return false;
                for (const POINT at : {POINT{12, 8}, POINT{normal.Width() / 2, normal.Height() / 2}}) {
                    const uint32_t shown = pd::ScreenPixel(w.rect.left + b.Left + at.x, w.rect.top + b.Top + at.y);
                    if (shown != normal.At(at.x, at.y) && shown != lit.At(at.x, at.y)) return false;
                }
            }
            std::vector<uint32_t> now = pd::ScreenArea(w.rect);
            const bool still = now == last;
            last = std::move(now);
            return still;
        },
        15000);
}

// A saved menu with its pictures.
MenuDocument ReadMenuWithPictures(const std::string& folder, const std::string& name) {
    MenuDocument d;
    LoadMenuDocument(d, name, folder, true);
    return d;
}

}  // namespace

TEST(EditorRoad, FromANewMenuToAPlayedDisc) {
    if (!std::getenv("WINEPREFIX")) GTEST_SKIP() << "needs a Wine prefix to map a drive letter";
    pd::DiscDrive drive;
    ASSERT_TRUE(drive.Map());
    const std::string disc = drive.Root();
    ASSERT_TRUE(CopyFileA(pd::ProbeExe().c_str(), (disc + "probe.exe").c_str(), FALSE));
    pd::WriteText(disc + "readme.txt", "Read me first.\r\n");

    testutil::TempDir dir;
    EditorSettings settings = QuietSettings(dir.Folder());
    settings.PaletteStates = {1, 0, 1, 0, 1};
    settings.MenuFolder = disc;
    WriteSettings(dir.Folder(), settings);
    EditorProcess e;
    ASSERT_TRUE(e.Start(dir.Folder()));
    ASSERT_TRUE(e.WaitReady());
    ASSERT_TRUE(pd::BringToFront(e.Main()));

    // A title, five more buttons, a style and a colour.
    TypeIntoBox(e.Control(titleBox), "Road Menu");
    for (int i = 0; i < 5; ++i) pd::PressCtrlKey('B');
    ClickWindow(e.Control(styleList));
    pd::TypeText("B");  // "Blue Ribbon", the first style with that letter
    pd::PressKey(VK_RETURN);
    pd::WaitUntil([&] { return e.ComboIndex(styleList) == 6; }, 5000);
    ASSERT_EQ(e.ComboIndex(styleList), 6);
    {
        RECT body{};
        GetWindowRect(e.Control(paletteBodyFirst + 2), &body);
        pd::Click(body.left + 8 + 2 * 30 + 13, body.top + 74 + 11);  // the third preset
    }
    // Saved early, to know where the buttons lie.
    pd::PressCtrlKey('S');
    HWND save = WaitForDialogOf(e, "Save Menu As...");
    ASSERT_TRUE(save);
    pd::TypeText(disc + "main");
    pd::PressKey(VK_RETURN);
    ASSERT_TRUE(pd::WaitForFile(disc + "main.mng"));
    ASSERT_TRUE(pd::WaitUntil([&] { return e.Caption().find("main.mng (") == 0; }, 20000)) << e.Caption();
    e.WaitIdle();

    // Each button: a caption, then its command from the wizard.
    struct Step {
        int button;
        const char* caption;
        const char* action;
        int field;  // the wizard box the target goes into (0: none)
        const char* target;
        bool informs;  // the wizard's note on paths follows
    };
    const Step steps[] = {
        {2, "&Read Me", "Open a document (or file).", 3220, "\\readme.txt", true},
        {3, "&Program", "Start an application.", 3220, "\\probe.exe", true},
        {4, "&Sub Menu", "Go to another Halvane menu (a sub-menu).", 3220, "sub", false},
        {5, "&Web Site", "Go to an Internet site.", 3230, "https://www.halvane.example/", false},
        {6, "&Message", "Show a message to the user.", 3240, "Hello from the disc", false},
        {1, "E&xit", "Exit button (no action, except for exiting menu).", 0, "", false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.caption);
        // Where the buttons are now: saved, then read back.
        ASSERT_TRUE(SaveWithKeyboard(e, disc + "main.mng"));
        const MenuDocument now = ReadMenu(disc + "main.mng");
        RECT menu{};
        GetWindowRect(e.Control(menuPanel), &menu);
        const POINT button = ButtonPoint(now, s.button, POINT{menu.left, menu.top});
        pd::Click(button.x, button.y);
        pd::WaitUntil([&] { return e.Text(captionBox) == now.Buttons[static_cast<size_t>(s.button - 1)].Caption; }, 5000);
        TypeIntoBox(e.Control(captionBox), s.caption);
        ClickWindow(e.Control(commandWizardButton));
        HWND wizard = WaitForDialogOf(e, "Button Command Wizard");
        ASSERT_TRUE(wizard);
        ClickInDialog(wizard, s.action);
        if (s.field) {
            // Next until the page with the target's box shows; a click has been
            // handled once the page changes and the editor has done with it.
            for (int page = 0; page < 4 && IsWindow(wizard) && !IsWindowVisible(GetDlgItem(wizard, s.field)); ++page) {
                const std::vector<bool> before = ShownChildren(wizard);
                ClickInDialog(wizard, "&Next >>");
                ASSERT_TRUE(pd::WaitUntil([&] { return !IsWindow(wizard) || ShownChildren(wizard) != before; }, 5000))
                    << "Next showed no other page";
                ASSERT_TRUE(e.Sync());
            }
            ASSERT_TRUE(IsWindowVisible(GetDlgItem(wizard, s.field))) << "the wizard shows no box for the target";
            TypeIntoBox(GetDlgItem(wizard, s.field), s.target);
        }
        ClickInDialog(wizard, "&Finish");
        if (s.informs) AcknowledgeMessage(e);
        pd::WaitUntil([&] { return !IsWindow(wizard) || !IsWindowVisible(wizard); }, 5000);
        if (s.button == 3) TypeIntoBox(e.Control(argumentBox), "hello");
    }
    ASSERT_TRUE(SaveWithKeyboard(e, disc + "main.mng"));
    const MenuDocument main = ReadMenuWithPictures(disc, "main.mng");
    ASSERT_EQ(main.Buttons.size(), 6u);
    EXPECT_EQ(main.Title, "Road Menu");
    EXPECT_EQ(main.StyleNumber, 6);
    EXPECT_EQ(main.Buttons[1].Command, "\\readme.txt");
    EXPECT_EQ(main.Buttons[2].Command, "\\probe.exe");
    EXPECT_EQ(main.Buttons[2].Argument, "hello");
    EXPECT_EQ(main.Buttons[3].Command, "sub.mng");
    EXPECT_EQ(main.Buttons[4].Command, "https://www.halvane.example/");
    EXPECT_EQ(main.Buttons[5].Command, "$Hello from the disc");
    EXPECT_EQ(main.Buttons[0].Command, "");
    EXPECT_EQ(main.Buttons[0].ExitMenu, 1);

    // The sub-menu: a new menu with one button back to the main menu.
    {
        RECT bar{};
        GetWindowRect(e.Control(mainToolBar), &bar);
        pd::Click(bar.left + 12, bar.top + 13);  // New
    }
    pd::WaitUntil([&] { return e.Text(titleBox) == "My Disc Menu"; }, 10000);
    TypeIntoBox(e.Control(titleBox), "Sub Menu");
    TypeIntoBox(e.Control(captionBox), "&Back");
    ClickWindow(e.Control(commandWizardButton));
    HWND wizard = WaitForDialogOf(e, "Button Command Wizard");
    ASSERT_TRUE(wizard);
    ClickInDialog(wizard, "Go to another Halvane menu (a sub-menu).");
    ClickInDialog(wizard, "&Next >>");
    TypeIntoBox(GetDlgItem(wizard, 3220), "main");
    ClickInDialog(wizard, "&Finish");
    pd::WaitUntil([&] { return !IsWindow(wizard) || !IsWindowVisible(wizard); }, 5000);
    pd::BringToFront(e.Main());
    pd::PressCtrlKey('S');
    save = WaitForDialogOf(e, "Save Menu As...");
    ASSERT_TRUE(save);
    pd::TypeText(disc + "sub");
    pd::PressKey(VK_RETURN);
    AcknowledgeMessage(e);  // no exit button on the sub-menu
    ASSERT_TRUE(pd::WaitForFile(disc + "sub.mng"));

    // The autorun application: both menus, the main one first.
    pd::BringToFront(e.Main());
    pd::PressCtrlKey('E');
    HWND build = WaitForDialogOf(e, "Create Autorun Application");
    ASSERT_TRUE(build);
    EXPECT_EQ(EditorProcess::TextOf(GetDlgItem(GetDlgItem(build, 3501), 3510)), disc + "Autorun.exe");
    ClickInDialog(build, "&Create Autorun >");
    ClickInDialog(build, "Select All");
    ClickInDialog(build, "N&ext >");
    ClickInDialog(build, "main");
    ClickInDialog(build, "N&ext >");
    ASSERT_TRUE(pd::WaitForFile(disc + "Autorun.inf", 20000));
    EXPECT_EQ(pd::ReadText(disc + "Autorun.inf"), "[autorun]\r\nopen=Autorun.exe\r\nicon=Autorun.exe\r\n");
    // The last page, once its disc check has run: Next is greyed, Close is not.
    {
        HWND close = EditorProcess::ChildWithText(build, "&Close"), next = EditorProcess::ChildWithText(build, "N&ext >");
        ASSERT_TRUE(close && next);
        ASSERT_TRUE(pd::WaitUntil([&] { return IsWindowEnabled(close) && !IsWindowEnabled(next); }, 20000));
    }
    ClickInDialog(build, "&Close");
    // The editor closes once the wizard has gone (a close that comes while the
    // wizard waits for the user waits for it).
    ASSERT_TRUE(pd::WaitUntil([&] { return !IsWindow(build) || !IsWindowVisible(build); }, 10000));
    ASSERT_TRUE(e.Close());

    // The disc, played from its own drive.
    pd::PlayerProcess player;
    ASSERT_TRUE(player.Start(disc + "Autorun.exe", disc));
    pd::PlayerWindow w = player.WaitForWindow("Road Menu");
    ASSERT_TRUE(w.hwnd);
    ASSERT_TRUE(ButtonsAtRest(player, main)) << "the buttons glide in";
    const MenuDocument sub = ReadMenuWithPictures(disc, "sub.mng");
    // Presses button k of the menu the player shows now.
    auto press = [&](const MenuDocument& d, int k) {
        const RECT r = player.WaitForWindow("").rect;
        const POINT p = ButtonPoint(d, k, POINT{r.left, r.top});
        pd::Click(p.x, p.y);
    };
    press(main, 4);
    ASSERT_TRUE(player.WaitForWindow("Sub Menu").hwnd) << "the sub-menu";
    ASSERT_TRUE(ButtonsAtRest(player, sub));
    press(sub, 1);
    ASSERT_TRUE(player.WaitForWindow("Road Menu").hwnd) << "back to the main menu";
    ASSERT_TRUE(ButtonsAtRest(player, main));
    press(main, 6);
    HWND message = player.WaitForOtherWindow("#32770", "", 10000);
    ASSERT_TRUE(message);
    EXPECT_EQ(pd::PlayerProcess::MessageBoxText(message), "Hello from the disc");
    PostMessageA(message, WM_COMMAND, IDOK, 0);
    pd::WaitUntil([&] { return !IsWindow(message); }, 5000);
    press(main, 3);
    ASSERT_TRUE(pd::WaitForFile(disc + "probe-out.txt"));
    EXPECT_NE(pd::ReadText(disc + "probe-out.txt").find("args=\"hello\""), std::string::npos) << pd::ReadText(disc + "probe-out.txt");
    press(main, 2);
    HWND document = pd::WaitForTitledWindow({"readme.txt - Notepad", "readme - Notepad"});
    EXPECT_TRUE(document) << "the document opened by its viewer";
    if (document) PostMessageA(document, WM_CLOSE, 0, 0);
    pd::BringToFront(player.MenuWindow());
    press(main, 1);
    EXPECT_TRUE(player.WaitForExit(10000)) << "the exit button ends the player";
}
