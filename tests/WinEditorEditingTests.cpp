// Editing a menu in the running editor: the button list, the formatting tool
// bar, the colour picker, the entry animation and Custom Button Style. Each
// case ends in a saved file read back.
#include <gtest/gtest.h>

#include <algorithm>

#include "BmpFile.h"
#include "ColorMath.h"
#include "EditorDriver.h"
#include "FileSys.h"
#include "GdiTextRenderer.h"
#include "MenuRender.h"
#include "SkinResources.h"
#include "TestUtil.h"

using namespace editor_driver;
using namespace editor_ids;
namespace pd = player_driver;

namespace {

// A quiet editor; with a menu name, that menu is written and opened at start
// (nothing selected then, the accessory text's format on the tool bar).
struct Editor : QuietEditor {
    explicit Editor(const std::string& menu = "") : QuietEditor(Written(menu)) {}
    static std::string Written(const std::string& menu) {
        if (menu.empty()) return "";
        static testutil::TempDir menus;
        WriteMenu(menus.Path(menu), "Text", 1);
        return "\"" + menus.Path(menu) + "\"";
    }
    // Puts a photo of the size given behind the menu (the photo style); a large
    // one makes every render slow enough for messages to arrive during it.
    void UsePhoto(int width, int height) {
        const std::string path = dir.Path("photo.bmp");
        ASSERT_TRUE(SaveBmpFile(path, PixelImage(width, height, 0x00406080)));
        e.ClickAsync(backgroundImageButton);
        ASSERT_TRUE(e.ChooseFile("Open Photo...", path));
        ASSERT_TRUE(pd::WaitUntil([&] { return e.ComboIndex(styleList) == 10; }, 10000));
        e.Sync();
    }
    std::vector<std::string> Captions(const std::string& name = "menu.mng") {
        std::vector<std::string> out;
        for (const MenuButtonData& b : Saved(name).Buttons) out.push_back(b.Caption);
        return out;
    }
    void AddButtons(int n) {
        for (int i = 0; i < n; ++i) e.CommandAndWait(cmdAddButton);
    }
};

// The screen pixel at a point of a window's client area, as 0x00BBGGRR.
uint32_t ColorAt(HWND w, int x, int y) {
    const POINT p = EditorProcess::ScreenPoint(w, x, y);
    return PixelToColor(pd::ScreenPixel(p.x, p.y));
}

uint32_t Rgb(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }

bool SamePixels(const PixelImage& a, const PixelImage& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::equal(a.Pixels(), a.Pixels() + size_t(a.Width()) * a.Height(), b.Pixels());
}

// The pixels of the menu's title bar (its top 76 rows) where the editor's preview
// shows them on the screen, beside those of the background: how many of the
// visible ones differ, and how many were compared. The minimise glyph lies over
// the bar's right end and is left out.
std::pair<int, int> TitleBarOnScreen(EditorProcess& e, const PixelImage& background) {
    RECT panel{}, view{};
    GetWindowRect(e.Control(menuPanel), &panel);
    GetWindowRect(e.Control(previewArea), &view);
    RECT shown{};
    IntersectRect(&shown, &panel, &view);
    shown.bottom = std::min<LONG>(shown.bottom, panel.top + 76);
    shown.right = std::min<LONG>(shown.right, panel.left + background.Width() - 24);
    if (shown.right <= shown.left || shown.bottom <= shown.top) return {0, 0};
    const std::vector<uint32_t> screen = pd::ScreenArea(shown);
    const int w = shown.right - shown.left;
    int differing = 0, compared = 0;
    for (int y = shown.top; y < shown.bottom; ++y)
        for (int x = shown.left; x < shown.right; ++x) {
            ++compared;
            if (screen[size_t(y - shown.top) * w + (x - shown.left)] != background.At(x - panel.left, y - panel.top))
                ++differing;
        }
    return {differing, compared};
}

}  // namespace

// Deleting button 1 selects the new last button, deleting another the one
// before it; with one button left, deleting is refused.
TEST(EditorButtons, Delete) {
    Editor ed;
    EditorProcess& e = ed.e;
    ed.AddButtons(3);  // "&Close Menu", "Button 2", "Button 3", "Button 4"; the last is selected
    EXPECT_EQ(e.Text(captionBox), "Button 4");
    e.ToolClick(buttonToolBar, toolNextButton);  // Next wraps to button 1
    EXPECT_EQ(e.Text(captionBox), "&Close Menu");
    e.CommandAndWait(cmdDeleteButton);
    EXPECT_EQ(e.Text(captionBox), "Button 4") << "after deleting button 1 the new last button";
    e.ToolClick(buttonToolBar, toolPreviousButton);
    EXPECT_EQ(e.Text(captionBox), "Button 3");
    e.CommandAndWait(cmdDeleteButton);
    EXPECT_EQ(e.Text(captionBox), "Button 2") << "the one before the deleted button";
    EXPECT_EQ(ed.Captions(), (std::vector<std::string>{"Button 2", "Button 4"}));
    e.CommandAndWait(cmdDeleteButton);
    e.Command(cmdDeleteButton);
    EXPECT_EQ(e.Answer(IDOK), "You must have at least one button on your menu.");
    e.Command(cmdCut);
    EXPECT_EQ(e.Answer(IDOK), "You must have at least one button on your menu.");
    EXPECT_EQ(ed.Captions(), (std::vector<std::string>{"Button 4"}));
}

// Previous and Next wrap around, also from the title; Move Up and Down carry
// the selection with the button and refuse to leave the list; without a
// selected button the commands say so.
TEST(EditorButtons, PreviousNextAndMoves) {
    Editor ed;
    EditorProcess& e = ed.e;
    ed.AddButtons(2);
    e.ToolClick(buttonToolBar, toolNextButton);
    EXPECT_EQ(e.Text(captionBox), "&Close Menu") << "Next on the last wraps to the first";
    e.ToolClick(buttonToolBar, toolPreviousButton);
    EXPECT_EQ(e.Text(captionBox), "Button 3") << "Previous on the first wraps to the last";
    e.ToolClick(buttonToolBar, toolMoveUp);  // "Button 3" becomes the second
    EXPECT_EQ(e.Text(captionBox), "Button 3");
    e.ToolClick(buttonToolBar, toolMoveUp);  // and the first
    e.ToolClick(buttonToolBar, toolMoveUp);  // beyond the first: nothing
    EXPECT_EQ(e.Text(captionBox), "Button 3");
    e.ToolClick(buttonToolBar, toolPreviousButton);  // to the last ("Button 2")
    e.ToolClick(buttonToolBar, toolMoveDown);  // beyond the last: nothing
    EXPECT_EQ(ed.Captions(), (std::vector<std::string>{"Button 3", "&Close Menu", "Button 2"}));
    // An undo selects the title; then no button is selected.
    e.CommandAndWait(cmdUndo);
    EXPECT_EQ(e.Text(captionBox), "");
    for (const auto& c : {std::make_pair(toolMoveUp, "You must first select a button to move."),
                          std::make_pair(toolDeleteButton, "You must first select a button to delete."),
                          std::make_pair(toolCopy, "You must first select a button.")}) {
        e.ToolClick(c.first == toolCopy ? mainToolBar : buttonToolBar, c.first, false);
        EXPECT_EQ(e.Answer(IDOK), c.second);
    }
    e.ToolClick(buttonToolBar, toolPreviousButton);
    EXPECT_EQ(e.Text(captionBox), "Button 2") << "Previous from the title selects the last button";
}

// Paste before anything was copied appends an empty button; a copy keeps the
// values of the moment it was made; Cut copies and deletes; Paste always
// appends; twenty buttons are the most.
TEST(EditorButtons, ClipboardAndTheLimit) {
    Editor ed;
    EditorProcess& e = ed.e;
    e.CommandAndWait(cmdPaste);
    EXPECT_EQ(e.Text(captionBox), "");
    e.SetText(captionBox, "Original");
    e.SetText(commandBox, "readme.txt");
    e.CommandAndWait(cmdCopy);
    e.SetText(captionBox, "Changed After Copy");
    e.CommandAndWait(cmdPaste);
    EXPECT_EQ(e.Text(captionBox), "Original");
    EXPECT_EQ(e.Text(commandBox), "readme.txt");
    e.ToolClick(buttonToolBar, toolNextButton);  // button 1
    e.CommandAndWait(cmdCut);
    e.CommandAndWait(cmdPaste);
    MenuDocument d = ed.Saved();
    std::vector<std::string> captions;
    for (const auto& b : d.Buttons) captions.push_back(b.Caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"Changed After Copy", "Original", "&Close Menu"}));
    EXPECT_EQ(d.Buttons[2].ExitMenu, 1);

    ed.AddButtons(17);
    e.CommandAndWait(cmdAddButton);
    e.CommandAndWait(cmdPaste);
    EXPECT_EQ(ed.Saved().Buttons.size(), 20u) << "Add and Paste are refused at twenty";
}

// The fields of the selected button and its three switches; the shortcut
// letter follows the caption.
TEST(EditorButtons, FieldsAndSwitches) {
    Editor ed;
    EditorProcess& e = ed.e;
    e.SetText(captionBox, "Read &Me");
    EditorProcess::TypeInto(e.Control(descriptionBox), "What it opens");
    e.SetText(commandBox, "docs\\readme.txt");
    e.SetText(argumentBox, "/quiet");
    e.Click(minimizeAfterClick);
    e.Click(exitAfterClick);
    e.Click(maximizeOpenedWindow);
    const MenuDocument d = ed.Saved();
    ASSERT_EQ(d.Buttons.size(), 1u);
    const MenuButtonData& b = d.Buttons[0];
    EXPECT_EQ(b.Caption, "Read &Me");
    EXPECT_EQ(b.Shortcut, "M");
    EXPECT_EQ(b.Description, "What it opens");
    EXPECT_EQ(b.Command, "docs\\readme.txt");
    EXPECT_EQ(b.Argument, "/quiet");
    EXPECT_EQ(std::vector<int>({b.MinimizeMenu, b.ExitMenu, b.MaximizeWindow}), std::vector<int>({1, 0, 1}));
}

// A button's description shows in the text area only while the pointer is on
// that button: on the background and on a button without a description the
// menu's own text is back, and so it is once the button under the pointer has
// been deleted.
TEST(EditorButtons, DescriptionsUnderThePointer) {
    Editor ed;
    EditorProcess& e = ed.e;
    EditorProcess::TypeInto(e.Control(menuTextBox), "Rest");
    ed.AddButtons(1);  // button 2, selected
    e.SetText(captionBox, "Go");
    EditorProcess::TypeInto(e.Control(descriptionBox), "About the second button");
    // Fixed sizes: without button 2 the text area stays where it is.
    e.Click(autoSizeMenu);
    e.Click(autoSizeButtons);
    const MenuDocument d = ed.Saved();
    ASSERT_EQ(d.Buttons.size(), 2u);
    pd::WaitUntil([&] { return !e.FindWindowTitled("Saving"); }, 5000);
    const HWND menu = e.Control(menuPanel);
    RECT text{d.TextLeft, d.TextTop, d.TextLeft + d.TextWidth, d.TextTop + d.TextHeight};
    MapWindowPoints(menu, nullptr, reinterpret_cast<POINT*>(&text), 2);
    const auto pointAt = [&](int x, int y) {
        const POINT p = EditorProcess::ScreenPoint(menu, x, y);
        pd::MoveMouse(p.x, p.y);
    };
    const auto onButton = [&](int k) {
        const MenuButtonData& b = d.Buttons[static_cast<size_t>(k - 1)];
        pointAt(b.Left + 12, b.Top + 8);
    };
    // Between the text area and the buttons.
    const auto onBackground = [&] { pointAt(d.TextLeft + d.TextWidth + 20, d.Buttons[0].Top + 8); };
    ASSERT_TRUE(pd::BringToFront(e.Main()));
    onBackground();
    e.Sync();
    const std::vector<uint32_t> rest = pd::ScreenArea(text);
    const auto showsDescription = [&] { return pd::WaitUntil([&] { return pd::ScreenArea(text) != rest; }, 5000); };
    const auto showsMenuText = [&] { return pd::WaitUntil([&] { return pd::ScreenArea(text) == rest; }, 5000); };
    const auto staysMenuText = [&] {
        e.Sync();
        pd::Sleep(300);
        return pd::ScreenArea(text) == rest;
    };

    onButton(2);
    ASSERT_TRUE(showsDescription()) << "on its button";
    onBackground();
    EXPECT_TRUE(showsMenuText()) << "on the background";
    onButton(1);
    EXPECT_TRUE(staysMenuText()) << "on a button without a description";

    onButton(2);
    ASSERT_TRUE(showsDescription());
    pd::MouseButton(true);  // selects button 2
    pd::MouseButton(false);
    e.Sync();
    e.CommandAndWait(cmdDeleteButton);
    EXPECT_TRUE(showsMenuText()) << "after the button under the pointer was deleted";
    EXPECT_EQ(ed.Captions("deleted.mng"), std::vector<std::string>{"&Close Menu"});
}

// Size, style bits and alignment go to the selected text; a size that is no
// whole number is refused with the conversion error.
TEST(EditorFormat, SizeStylesAndAlignment) {
    Editor ed;
    EditorProcess& e = ed.e;
    // The buttons' format while a button is selected.
    HWND size = e.Control(fontSizeBox);
    e.SelectCombo(fontSizeBox, 12 - 4 + 4);  // "16"
    e.ToolCheck(formatButtons, toolBold, true);
    e.ToolCheck(formatButtons, toolUnderline, true);
    e.ToolCheck(formatButtons, toolAlignRight, true);
    MenuDocument d = ed.Saved();
    EXPECT_EQ(d.ButtonFont.Size, 16);
    EXPECT_EQ(d.ButtonFont.Bold, -1);
    EXPECT_EQ(d.ButtonFont.Italic, 0);
    EXPECT_EQ(d.ButtonFont.Underline, -1);
    EXPECT_EQ(d.ButtonFont.Alignment, 1);
    EXPECT_EQ(d.TitleFont.Size, 24) << "the title keeps its own";

    EditorProcess::TypeInto(EditorProcess::ComboEdit(size), "a");
    EXPECT_EQ(e.Answer(IDOK), "'a' is not a valid integer value");
    // Typed sizes are held to what the preview and the player draw.
    const std::pair<const char*, int> typed[] = {{"18", 18}, {"0", 1}, {"100000", 500}, {"500", 500}, {"1", 1}};
    for (const auto& [text, stored] : typed) {
        EditorProcess::TypeInto(EditorProcess::ComboEdit(size), text);
        EXPECT_EQ(ed.Saved().ButtonFont.Size, stored) << text;
    }
}

// How common the accessory text's font is: a font of the table, a font nobody
// knows, and rendered text, which needs no font on the user's machine.
TEST(EditorFormat, FontAvailability) {
    Editor ed("text.mng");
    EditorProcess& e = ed.e;
    auto availability = [&] {
        e.ToolClick(fontAvailability, toolFontAvailability, false);
        return e.Answer(IDOK);
    };
    HWND font = e.Control(fontNameBox);
    const int at = static_cast<int>(SendMessageA(font, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                 reinterpret_cast<LPARAM>("Liberation Sans")));
    ASSERT_GE(at, 0);
    e.SelectCombo(fontNameBox, at);
    const std::string twenty = availability();
    EXPECT_EQ(twenty.find("Around 20% of computers have the font you have selected."), 0u) << twenty;
    EditorProcess::TypeInto(EditorProcess::ComboEdit(font), "No Such Font");
    const std::string none = availability();
    EXPECT_EQ(none.find("Less than 10% of computers have the font you have selected."), 0u) << none;
    EXPECT_EQ(ed.Saved("other.mng").TextFont.Name, "No Such Font") << "an unknown name is used as it is";
    e.ToolClick(buttonToolBar, toolNextButton);  // button 1
    EXPECT_EQ(availability().find("Title and Button text will be rendered into images"), 0u);
}

// The picker: the custom colour fields start at the current colour, typed
// values are corrected with a beep, HLS of pure red and of grey,
// three adds in a row, OK to the menu colour and the custom colours kept;
// clicking outside closes it without a change.
TEST(EditorColors, PickerFieldsAndCustomColours) {
    Editor ed;
    EditorProcess& e = ed.e;
    const uint32_t before = static_cast<uint32_t>(ed.Saved().MenuColor);
    e.ClickAsync(menuColorButton);
    HWND picker = nullptr;
    pd::WaitUntil([&] { return (picker = e.FindWindowTitled("Colors")) != nullptr; }, 5000);
    ASSERT_TRUE(picker);
    SendMessageA(EditorProcess::ChildWithText(picker, "&Define Custom Colors"), BM_CLICK, 0, 0);
    RECT r{};
    GetClientRect(picker, &r);
    EXPECT_EQ(r.right, 410);
    auto field = [&](int x, int y) { return ChildWindowFromPoint(picker, POINT{x, y}); };
    HWND hue = field(320, 178), sat = field(320, 202), lum = field(320, 226);
    HWND red = field(388, 178), green = field(388, 202), blue = field(388, 226);
    auto text = [](HWND h) {
        char t[32] = {};
        SendMessageA(h, WM_GETTEXT, sizeof t, reinterpret_cast<LPARAM>(t));
        return std::string(t);
    };
    // The custom colour fields start at the menu's colour.
    EXPECT_EQ(std::vector<std::string>({text(red), text(green), text(blue)}),
              std::vector<std::string>({std::to_string(before & 0xFF), std::to_string((before >> 8) & 0xFF),
                                        std::to_string((before >> 16) & 0xFF)}));
    EditorProcess::TypeInto(red, "300");
    EXPECT_EQ(text(red), "255");
    SendMessageA(green, WM_SETFOCUS, 0, 0);
    EditorProcess::TypeInto(hue, "0");
    EditorProcess::TypeInto(sat, "240");
    EditorProcess::TypeInto(lum, "120");
    EXPECT_EQ(std::vector<std::string>({text(red), text(green), text(blue)}),
              std::vector<std::string>({"255", "0", "0"}));
    for (HWND h : {red, green, blue}) EditorProcess::TypeInto(h, "128");
    EXPECT_EQ(std::vector<std::string>({text(hue), text(sat)}), std::vector<std::string>({"160", "0"}));

    // A preset, then three adds: custom swatches 36, 37 and 38.
    EditorProcess::ClickClient(picker, 3 + 22 * 3 + 9, 3 + 19 * 2 + 8);  // swatch 18
    HWND add = EditorProcess::ChildWithText(picker, "&Add to Custom Colors");
    for (int i = 0; i < 3; ++i) SendMessageA(add, BM_CLICK, 0, 0);
    const uint32_t chosen = PresetColors()[17];
    for (int k = 0; k < 7; ++k) {
        const uint32_t want = k < 3 ? chosen : DefaultCustomColor(k);
        pd::WaitUntil([&] { return ColorAt(picker, 3 + 22 * k + 9, 103 + 8) == want; }, 2000);
        EXPECT_EQ(ColorAt(picker, 3 + 22 * k + 9, 103 + 8), want) << "swatch " << 36 + k;
    }
    SendMessageA(EditorProcess::ChildWithText(picker, "&OK"), BM_CLICK, 0, 0);
    pd::WaitUntil([&] { return !IsWindowVisible(picker); }, 5000);
    EXPECT_EQ(static_cast<uint32_t>(ed.Saved().MenuColor), chosen);

    // Clicking outside closes it; nothing changes.
    e.ClickAsync(menuColorButton);
    pd::WaitUntil([&] { return (picker = e.FindWindowTitled("Colors")) != nullptr && IsWindowVisible(picker); }, 5000);
    ASSERT_TRUE(picker);
    RECT preview{};
    GetWindowRect(e.Control(previewArea), &preview);
    pd::Click(preview.right - 30, preview.bottom - 30);
    EXPECT_TRUE(pd::WaitUntil([&] { return !IsWindowVisible(picker); }, 5000));
    EXPECT_EQ(static_cast<uint32_t>(ed.Saved().MenuColor), chosen);
    EXPECT_NE(chosen, before);
    ASSERT_TRUE(e.Close());
    EditorSettings back = DefaultEditorSettings("", 1280, 1024);
    ASSERT_TRUE(ReadEditorSettingsFile(SettingsPath(ed.dir.Folder()), back));
    EXPECT_EQ(back.CustomColors[0], static_cast<int32_t>(chosen));
    EXPECT_EQ(back.CustomColors[2], static_cast<int32_t>(chosen));
    EXPECT_EQ(back.CustomColors[3], static_cast<int32_t>(DefaultCustomColor(3)));
}

// A picked shadow colour turns the shadow of a text without one on.
TEST(EditorColors, ShadowColourTurnsTheShadowOn) {
    Editor ed;
    EditorProcess& e = ed.e;
    ASSERT_EQ(ed.Saved().ButtonShadowDepth, 0);
    e.ToolClick(formatButtons, toolShadowColor, false);
    HWND picker = nullptr;
    pd::WaitUntil([&] { return (picker = e.FindWindowTitled("Colors")) != nullptr; }, 5000);
    ASSERT_TRUE(picker);
    EditorProcess::ClickClient(picker, 3 + 9, 3 + 8);  // swatch 1
    pd::WaitUntil([&] { return !IsWindowVisible(picker); }, 5000);
    const MenuDocument d = ed.Saved();
    EXPECT_EQ(d.ButtonShadowDepth, 1);
    EXPECT_EQ(static_cast<uint32_t>(d.ButtonShadowColor), Rgb(153, 0, 0));
}

// Choosing an entry animation plays it in the preview: midway the buttons are
// elsewhere, at the end they are back in place.
TEST(EditorAnimation, PlaysAndEndsInPlace) {
    Editor ed;
    EditorProcess& e = ed.e;
    ed.AddButtons(6);
    // Away from the buttons, whose descriptions would show under it.
    pd::ParkMouse();
    HWND menu = e.Control(menuPanel);
    RECT area{};
    GetWindowRect(menu, &area);
    const std::vector<uint32_t> atRest = pd::ScreenArea(area);
    e.SelectComboAsync(animationList, 3);  // glide in from the bottom
    EXPECT_TRUE(pd::WaitUntil([&] { return pd::ScreenArea(area) != atRest; }, 10000)) << "no animation shows";
    // The animation has run to its end once the editor has handled the choice.
    ASSERT_TRUE(e.Sync(30000));
    EXPECT_TRUE(pd::WaitUntil([&] { return pd::ScreenArea(area) == atRest; }, 5000)) << "the buttons end in place";
    EXPECT_EQ(ed.Saved().ButtonAnimation, 3);
}

// Custom Button Style puts another style's buttons on "My Background" until the
// editor closes, and the dialog remembers the style last copied.
TEST(EditorStyles, CopyButtonStyle) {
    Editor ed;
    EditorProcess& e = ed.e;
    ed.UsePhoto(320, 240);
    e.SelectCombo(styleList, 15);
    MenuDocument plain;
    ed.Saved();
    LoadMenuDocument(plain, "menu.mng", ed.dir.Folder(), true);
    ASSERT_EQ(plain.StyleNumber, 15);

    e.Command(cmdCopyButtonStyle);
    HWND dialog = e.WaitForDialog("Custom Button Style");
    ASSERT_TRUE(dialog);
    HWND list = FindWindowExA(dialog, nullptr, "ComboBox", nullptr);
    EXPECT_EQ(SendMessageA(list, CB_GETCOUNT, 0, 0), 15);
    EXPECT_EQ(SendMessageA(list, CB_GETCURSEL, 0, 0), 0);
    SendMessageA(list, CB_SETCURSEL, 6, 0);  // "Blue Ribbon"
    EditorProcess::Press(dialog, IDOK);
    pd::WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 10000);
    e.Sync();
    MenuDocument copied;
    ed.Saved();
    LoadMenuDocument(copied, "menu.mng", ed.dir.Folder(), true);
    EXPECT_EQ(copied.StyleNumber, 15);
    ASSERT_FALSE(copied.Buttons.empty());
    EXPECT_NE(copied.Buttons[0].Images[0].Width(), 0);
    const PixelImage& a = plain.Buttons[0].Images[0];
    const PixelImage& b = copied.Buttons[0].Images[0];
    const bool same = a.Width() == b.Width() && a.Height() == b.Height() &&
                      std::equal(a.Pixels(), a.Pixels() + size_t(a.Width()) * a.Height(), b.Pixels());
    EXPECT_FALSE(same) << "the buttons are drawn from Blue Ribbon's templates now";

    e.Command(cmdCopyButtonStyle);
    dialog = e.WaitForDialog("Custom Button Style");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(SendMessageA(FindWindowExA(dialog, nullptr, "ComboBox", nullptr), CB_GETCURSEL, 0, 0), 6);
    EditorProcess::Press(dialog, IDCANCEL);
}

// A shadow depth picked from the tool bar is an edit: the document counts as
// changed, and Undo and Redo take the depth back and bring it again.
TEST(EditorFormat, ShadowDepthIsAnEdit) {
    Editor ed;
    EditorProcess& e = ed.e;
    ASSERT_EQ(ed.Saved().ButtonShadowDepth, 0);
    e.ToolClick(formatButtons, toolShadowDepth, false);
    HWND picker = nullptr;
    pd::WaitUntil([&] { return (picker = e.FindWindowTitled("Shadow Depth")) != nullptr; }, 5000);
    ASSERT_TRUE(picker);
    EditorProcess::ClickClient(picker, 6 + 2 * 28 + 9, 36 + 8);  // the sample of depth 3
    pd::WaitUntil([&] { return !IsWindowVisible(picker); }, 5000);
    e.Sync();
    PostMessageA(e.Main(), WM_CLOSE, 0, 0);
    EXPECT_EQ(e.Answer(IDCANCEL), "Do you want to save the changes you made to menu.mng");
    e.Sync();
    ASSERT_TRUE(e.Running());
    e.CommandAndWait(cmdUndo);
    EXPECT_EQ(ed.Saved("undone.mng").ButtonShadowDepth, 0);
    e.CommandAndWait(cmdRedo);
    EXPECT_EQ(ed.Saved("redone.mng").ButtonShadowDepth, 3);
}

// What reaches the property boxes while the preview is drawn (the user typing, a
// wizard's result written into the Command box) reaches the button too: drawing
// lets messages run, and the box must not show a command the button lacks.
TEST(EditorButtons, FieldsChangedWhileThePreviewIsDrawn) {
    Editor ed;
    EditorProcess& e = ed.e;
    ed.UsePhoto(1600, 1200);
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        const std::string command = "\\setup" + std::to_string(round) + ".exe";
        const int buttons = round + 1;
        // Add shows the new button's fields, then draws it: the box's change,
        // once the new caption shows, arrives while the new button is drawn.
        e.Command(cmdAddButton);
        ASSERT_TRUE(pd::WaitUntil([&] { return e.Text(captionBox) == "Button " + std::to_string(buttons); }, 20000));
        e.SetText(commandBox, command);
        ASSERT_TRUE(e.Sync(60000));
        EXPECT_EQ(e.Text(commandBox), command);
        const MenuDocument d = ed.Saved("typed" + std::to_string(round) + ".mng");
        ASSERT_EQ(d.Buttons.size(), size_t(buttons));
        EXPECT_EQ(d.Buttons.back().Command, command);
    }
}

// A picker's pick renders the preview, which lets messages run: a click on its
// tool button waiting then opens the picker anew while the first picker is still
// handling its pick. The first
// lives until its handler has returned, its pick counts (and is one undo step),
// and the new one works.
TEST(EditorFormat, PickerOpenedAgainWhileItsPickRenders) {
    Editor ed;
    EditorProcess& e = ed.e;
    // A swatch's centre in the colour picker (1 to 35, five to a column).
    auto swatch = [](int n) { return POINT{3 + 22 * ((n - 1) / 5) + 9, 3 + 19 * ((n - 1) % 5) + 8}; };
    // A depth's sample in the shadow depth picker.
    auto depth = [](int d) { return POINT{6 + (d - 1) * 28 + 9, 36 + 8}; };
    struct Picker {
        const char* title;
        int tool;
        POINT first, second;
        int32_t firstValue, secondValue;
        int32_t (*value)(const MenuDocument&);
    };
    const Picker pickers[] = {
        {"Colors", toolShadowColor, swatch(1), swatch(7), int32_t(PresetColors()[0]), int32_t(PresetColors()[6]),
         [](const MenuDocument& d) { return d.ButtonShadowColor & 0x00FFFFFF; }},
        {"Shadow Depth", toolShadowDepth, depth(3), depth(2), 3, 2, [](const MenuDocument& d) { return d.ButtonShadowDepth; }},
    };
    for (const Picker& p : pickers) {
        SCOPED_TRACE(p.title);
        ed.AddButtons(1);  // the new button is selected: the pickers act on the buttons
        e.ToolClick(formatButtons, p.tool, false);
        HWND first = nullptr;
        ASSERT_TRUE(pd::WaitUntil([&] { return (first = e.FindWindowTitled(p.title)) != nullptr; }, 5000));
        e.Sync();
        // The pick, and the tool button again waiting in the queue behind it.
        const LPARAM at = MAKELPARAM(p.first.x, p.first.y);
        SendNotifyMessageA(first, WM_MOUSEMOVE, 0, at);
        SendNotifyMessageA(first, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendNotifyMessageA(first, WM_LBUTTONUP, 0, at);
        e.ToolClick(formatButtons, p.tool, false);
        ASSERT_TRUE(e.Sync(60000));
        ASSERT_TRUE(e.Running()) << "the editor ended while a picker was opened again";
        HWND second = e.FindWindowTitled(p.title);
        ASSERT_TRUE(second) << "the picker opened again";
        EXPECT_FALSE(IsWindowVisible(first) && first != second) << "the first picker closed";
        // The new picker works; Undo then shows the first pick was made.
        EditorProcess::ClickClient(second, p.second.x, p.second.y);
        ASSERT_TRUE(pd::WaitUntil([&] { return !IsWindowVisible(second); }, 10000));
        const std::string name = p.tool == toolShadowColor ? "colour" : "depth";
        EXPECT_EQ(p.value(ed.Saved(name + "2.mng")), p.secondValue);
        e.CommandAndWait(cmdUndo);
        EXPECT_EQ(p.value(ed.Saved(name + "1.mng")), p.firstValue);
    }
}

// Commands that change the button list arrive faster than they run (a held
// Ctrl+B, a burst of posted commands, during renders of a large photo): each
// runs alone after the one before, none pressed once is lost, the count stays
// within 1 to 20, and what is saved opens again.
TEST(EditorButtons, CommandsArrivingWhileOneRuns) {
    Editor ed;
    EditorProcess& e = ed.e;
    struct Burst {
        const char* name;
        int before;  // buttons before the burst
        std::vector<int> commands;
        int after;  // buttons saved after it; 0 where the order of undo steps decides
    };
    const std::vector<int> adds(40, cmdAddButton);
    std::vector<int> mixed;
    for (int i = 0; i < 10; ++i)
        for (int c : {cmdAddButton, cmdPaste, cmdPreviewAddButton, cmdMoveButtonUp, cmdButtonMenuAdd, cmdMoveButtonDown, cmdUndo, cmdRedo}) mixed.push_back(c);
    const Burst bursts[] = {
        {"three adds at one", 1, {cmdAddButton, cmdPreviewAddButton, cmdAddButton}, 4},
        {"adds at nineteen", 19, adds, 20},
        {"deletes at three", 3, std::vector<int>(30, cmdDeleteButton), 1},
        {"cuts and moves at two", 2, {cmdCut, cmdMoveButtonUp, cmdCut, cmdButtonMenuDelete, cmdMoveButtonDown, cmdCut, cmdDeleteButton, cmdCut}, 1},
        {"adds, pastes and moves at eighteen", 18, mixed, 0},
    };
    for (const Burst& b : bursts) {
        SCOPED_TRACE(b.name);
        // A new menu on the photo, with the count wanted.
        e.CommandAndWait(cmdNew);
        ed.UsePhoto(1600, 1200);
        ed.AddButtons(b.before - 1);
        if (b.before > 1) {
            ASSERT_EQ(e.Text(captionBox), "Button " + std::to_string(b.before));
        }
        for (int c : b.commands) e.Command(c);
        // A command that runs after the others may say it cannot (one button left);
        // the editor answers the sync once none waits, or while such a message
        // waits for its answer.
        do {
            while (e.WaitForDialog("", 2000)) e.Answer(IDOK);
            ASSERT_TRUE(e.Sync(60000));
        } while (e.FindDialog(""));
        const std::string name = "burst" + std::to_string(&b - bursts) + ".mng";
        const MenuDocument d = ed.Saved(name);
        EXPECT_GE(d.Buttons.size(), 1u);
        EXPECT_LE(d.Buttons.size(), 20u);
        if (b.after) {
            EXPECT_EQ(d.Buttons.size(), size_t(b.after));
        }
        QuietEditor again("\"" + ed.dir.Path(name) + "\"");
        EXPECT_TRUE(again.e.WaitIdle());
        EXPECT_FALSE(again.e.WaitForDialog("", 1000)) << "the saved menu opens again";
        EXPECT_EQ(again.e.Caption().rfind(name + " (", 0), 0u) << again.e.Caption();
    }
}

// The preview follows every key, drawing again only what the key changed: after
// a title and a caption typed key by key, its pictures (which a save writes) are
// those of a whole render of the same menu, in an ordinary style and over a
// photo, and the screen shows the typed title.
TEST(EditorPreview, TypedTextGivesTheWholeRendersPixels) {
    struct Case {
        const char* what;
        bool photo;
    } cases[] = {{"Professional", false}, {"My Photo Sharp", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor ed;
        EditorProcess& e = ed.e;
        if (c.photo) {
            // A photo whose every pixel differs, so that a button drawn over the
            // wrong part of it shows.
            PixelImage photo(400, 300);
            for (int y = 0; y < 300; ++y)
                for (int x = 0; x < 400; ++x) photo.At(x, y) = uint32_t(x * 151 + y * 7) & 0x00FFFFFF;
            const std::string path = ed.dir.Path("photo.bmp");
            ASSERT_TRUE(SaveBmpFile(path, photo));
            e.ClickAsync(backgroundImageButton);
            ASSERT_TRUE(e.ChooseFile("Open Photo...", path));
            ASSERT_TRUE(pd::WaitUntil([&] { return e.ComboIndex(styleList) == 10; }, 10000));
        } else {
            e.SelectCombo(styleList, 0);
        }
        ed.AddButtons(2);  // the new last button is selected: the caption box edits it
        ASSERT_TRUE(pd::BringToFront(e.Main()));
        EditorProcess::TypeInto(e.Control(titleBox), "Typed, Key by Key");
        EditorProcess::TypeInto(e.Control(captionBox), "&Typed Caption");
        ASSERT_TRUE(e.Sync());
        const MenuDocument fields = ed.Saved("typed.mng");
        ASSERT_EQ(fields.Title, "Typed, Key by Key");
        MenuDocument shown;
        ASSERT_TRUE(LoadMenuDocument(shown, "typed.mng", ed.dir.Folder(), true));

        MenuDocument whole = shown;
        GdiTextRenderer text;
        PhotoScaler scaler;
        std::string error;
        ASSERT_TRUE(RenderMenuDocument(whole, text, SkinsFromResources(), scaler,
                                       RenderOptions{QuietSettings(ed.dir.Folder()).FastScaling, ed.dir.Folder()}, error))
            << error;
        EXPECT_TRUE(SamePixels(shown.Background, whole.Background)) << "the background";
        ASSERT_EQ(shown.Buttons.size(), whole.Buttons.size());
        for (size_t k = 0; k < whole.Buttons.size(); ++k)
            for (size_t i = 0; i < 3; ++i)
                EXPECT_TRUE(SamePixels(shown.Buttons[k].Images[i], whole.Buttons[k].Images[i]))
                    << "button " << k + 1 << ", picture " << i;
        if (!c.photo)
            for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(SamePixels(shown.Glyph[i], whole.Glyph[i])) << "glyph " << i;

        if (!c.photo) pd::SaveScreen("editor-typed.bmp");  // for a person to look at
        const auto [differing, compared] = TitleBarOnScreen(e, shown.Background);
        EXPECT_GT(compared, 5000) << "the title bar is on the screen";
        EXPECT_EQ(differing, 0) << "of " << compared << " pixels of the title bar on the screen";
    }
}

// Keys that come faster than the preview is drawn (a large photo behind the
// menu) all reach the title, none is lost or doubled, and the last render shows
// them all: the preview ends as a whole render of the typed title.
TEST(EditorPreview, KeysFasterThanTheRenders) {
    Editor ed;
    EditorProcess& e = ed.e;
    ed.UsePhoto(2400, 1800);
    HWND title = e.Control(titleBox);
    SendMessageA(title, EM_SETSEL, 0, -1);
    const std::string typed = "Many keys in one go, quicker than a render";
    for (char ch : typed) PostMessageA(title, WM_CHAR, static_cast<unsigned char>(ch), 0);
    ASSERT_TRUE(e.Sync(60000));
    EXPECT_EQ(e.Text(titleBox), typed);
    ed.Saved("burst.mng");
    MenuDocument shown;
    ASSERT_TRUE(LoadMenuDocument(shown, "burst.mng", ed.dir.Folder(), true));
    EXPECT_EQ(shown.Title, typed);
    MenuDocument whole = shown;
    GdiTextRenderer text;
    PhotoScaler scaler;
    std::string error;
    ASSERT_TRUE(RenderMenuDocument(whole, text, SkinsFromResources(), scaler, RenderOptions{true, ed.dir.Folder()}, error))
        << error;
    EXPECT_TRUE(SamePixels(shown.Background, whole.Background));
}

// A title that makes the auto-sized menu wider than a 1024-pixel screen gets a
// quiet note in the status bar, which goes when the title is short again.
TEST(EditorPreview, TitleWiderThanASmallScreenIsNoted) {
    Editor ed;
    EditorProcess& e = ed.e;
    EXPECT_EQ(e.Text(statusBar), "");
    ASSERT_TRUE(pd::BringToFront(e.Main()));
    EditorProcess::TypeInto(e.Control(titleBox), std::string(110, 'W'));
    ASSERT_TRUE(e.Sync());
    pd::SaveScreen("editor-wide-title.bmp");  // for a person to look at
    const std::string note = e.Text(statusBar);
    EXPECT_NE(note.find("pixels wide: a screen 1024 pixels wide shows only part of it."), std::string::npos) << note;
    const int width = std::atoi(note.c_str() + note.find_first_of("0123456789"));
    EXPECT_GT(width, 1024) << note;
    EXPECT_FALSE(e.FindDialog("")) << "no message box";
    EditorProcess::TypeInto(e.Control(titleBox), "Short");
    ASSERT_TRUE(e.Sync());
    EXPECT_EQ(e.Text(statusBar), "");
}
