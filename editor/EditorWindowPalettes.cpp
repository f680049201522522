// The tool palettes of the left column: building them, expanding and collapsing,
// stacking, the View menu and One Palette Visible at a Time, and the contents of
// the Menu Description and Display Position palettes.
#include <algorithm>

#include "EditorArt.h"
#include "EditorIds.h"
#include "EditorPixels.h"
#include "EditorWindow.h"

using namespace editor_ids;

namespace {

// Width of every palette container. Each body is built 2 pixels narrower at x = 1, which leaves a
// 1-pixel border of the container's shadow colour on each side.
constexpr int kPaletteWidth = 217;
// Height of a closed palette. The body starts at y = 20 and is made `expandedHeight - 21` tall, so
// a closed palette shows only its title bar. For Menu Description, 253 gives a body of 232 pixels,
// ending at 252.
constexpr int kCollapsedHeight = 21;

// Caption and open height of one palette. `kPalettes` is indexed by palette number minus one.
struct PaletteDesign {
    const char* caption;
    int height;
};
constexpr PaletteDesign kPalettes[5] = {
    {"Menu Description", 253}, {"Display Position", 260}, {"Menu Style", 249},
    {"Custom Properties", 333}, {"Button Properties", 381},
};

// A place for the menu, as an offset from the screen picture's top left. Its index in `kPositions`
// is the number that `ChoosePosition` stores in `position_`.
struct PositionPlace {
    int x, y;
    const char* name;
};
constexpr PositionPlace kPositions[11] = {
    {101, 108, "Middle of Screen"},   {22, 54, "Top Left Corner"},      {178, 54, "Top Right Corner"},
    {22, 160, "Bottom Left Corner"},  {178, 160, "Bottom Right Corner"}, {58, 77, "Middle Top Left"},
    {140, 77, "Middle Top Right"},    {58, 132, "Middle Bottom Left"},  {140, 132, "Middle Bottom Right"},
    {87, 77, "Upper Middle Left"},    {114, 77, "Upper Middle Right"},
};
// Where the screen picture sits in the Display Position body. The radio buttons and the place
// label are placed relative to it.
constexpr int kScreenLeft = 2, kScreenTop = 36;

}  // namespace

// The form takes ownership through `Add`; the returned pointer stays usable for as long as the
// form keeps the label.
ui::Label* AddPaletteLabel(ui::Form& f, const std::string& text, int x, int y, int w, int h) {
    ui::Label* l = f.Add(std::make_unique<ui::Label>(&f));
    l->SetBounds(x, y, w, h);
    l->SetText(text);
    l->SetFont(ui::FontSpec{"Tahoma", 8});
    return l;
}

// All five palettes are built before any contents, because the content builders add to
// `palettes_[i].Body`. Arranging comes last, once every palette exists.
void EditorWindow::BuildPalettes() {
    LoadEditorArt("PALBAR", paletteBarPicture);
    LoadEditorArt("PALBTN", paletteButtonsPicture);
    LoadEditorArt("PALSHADOW", paletteShadowPicture);
    // The four arrow glyphs are cut from a strip of four 17×13 cells. A strip narrower than 68 (4
    // × 17) or shorter than 13 leaves every glyph plain grey. The cell order matches
    // `ShowPaletteButton`'s index: closed, closed pressed, open, open pressed.
    for (int k = 0; k < 4; ++k) {
        paletteButtonGlyphs_[k].SetSize(17, 13);
        paletteButtonGlyphs_[k].Fill(0x00D0D0D0u);
        if (paletteButtonsPicture.Width() >= 68 && paletteButtonsPicture.Height() >= 13)
            for (int y = 0; y < 13; ++y)
                for (int x = 0; x < 17; ++x) paletteButtonGlyphs_[k].Pixels()[y * 17 + x] = paletteButtonsPicture.Pixels()[y * paletteButtonsPicture.Width() + k * 17 + x];
    }
    // The shadow strip takes the colours of the desktop theme, once.
    TintPaletteShadow(paletteShadowPicture, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_ACTIVECAPTION), 50);
    for (int n = 1; n <= 5; ++n) BuildPalette(n, kPalettes[n - 1].caption, kPalettes[n - 1].height);
    BuildDescriptionPalette();
    BuildPositionPalette();
    BuildStylePalette();
    BuildCustomPalette();
    BuildButtonPalette();
    ArrangePalettesAtStartUp();
}

// Palette `n` runs from 1 to 5 and lives in `palettes_[n - 1]`. Its container is a child of the
// palette column, and its body is a child of the container.
void EditorWindow::BuildPalette(int n, const char* caption, int expandedHeight) {
    Palette& p = palettes_[n - 1];
    p.Number = n;
    p.Container.CreateChild(paletteColumn.hwnd(), 0, 0, kPaletteWidth, expandedHeight);
    p.Container.SetId(paletteFirst + n - 1);
    p.Container.SetBackColor(GetSysColor(COLOR_BTNSHADOW));
    p.Bar = p.Container.Add(std::make_unique<ui::Image>(&p.Container));
    p.Bar->SetPos(1, 1);
    p.Bar->SetPicture(&paletteBarPicture);
    ui::Label* shadow = p.Container.Add(std::make_unique<ui::Label>(&p.Container));
    ui::Label* cap = p.Container.Add(std::make_unique<ui::Label>(&p.Container));
    ui::FontSpec bold{"Tahoma", 0, true, false, false, 11};
    shadow->SetFont(bold);
    cap->SetFont(bold);
    // The navy copy sits one pixel right and below the white caption, giving the title text a drop
    // shadow.
    shadow->SetColor(RGB(0, 0, 128));
    cap->SetColor(RGB(255, 255, 255));
    shadow->WordWrap = cap->WordWrap = false;
    shadow->SetBounds(7, 3, 180, 15);
    cap->SetBounds(6, 2, 180, 15);
    shadow->SetText(caption);
    cap->SetText(caption);
    // The whole title bar opens and closes the palette, as its arrow does.
    for (ui::GraphicControl* title : {static_cast<ui::GraphicControl*>(p.Bar), static_cast<ui::GraphicControl*>(shadow),
                                      static_cast<ui::GraphicControl*>(cap)})
        title->onClick = [this, n] { PaletteButtonClicked(n); };
    p.Button = p.Container.Add(std::make_unique<ui::Image>(&p.Container));
    p.Button->AutoSize = false;
    // At x = 196 the 17-pixel-wide button ends at 213, inside the 217-pixel container.
    p.Button->SetBounds(196, 4, 17, 13);
    // The pressed glyph is shown only while `e.button` is 1; other buttons still reach `onClick`.
    p.Button->onMouseDown = [this, n](ui::MouseEvent& e) {
        if (e.button == 1) PressPaletteButton(n);
    };
    p.Button->onMouseUp = [this, n](ui::MouseEvent& e) {
        if (e.button == 1) ReleasePaletteButton(n);
    };
    p.Button->onClick = [this, n] { PaletteButtonClicked(n); };

    p.Body.CreateChild(p.Container.hwnd(), 1, 20, kPaletteWidth - 2, expandedHeight - kCollapsedHeight);
    p.Body.SetId(paletteBodyFirst + n - 1);
    p.Body.SetBackColor(GetSysColor(COLOR_BTNFACE));
    p.ShadowStrip = p.Body.Add(std::make_unique<ui::Image>(&p.Body));
    p.ShadowStrip->SetPos(0, 0);
    p.ShadowStrip->SetPicture(&paletteShadowPicture);
    // `State` is not set here; `ArrangePalettesAtStartUp` sets it before any toggle.
    p.ExpandedHeight = expandedHeight;
    p.Height = expandedHeight;
}

// Every palette is marked open and then toggled once, so each ends closed at 21 pixels whether or
// not One Palette at a Time is checked.
void EditorWindow::ArrangePalettesAtStartUp() {
    for (Palette& p : palettes_) {
        p.ExpandedHeight = p.Height;
        p.State = 1;
    }
    for (int n = 1; n <= 5; ++n) {
        TogglePalette(n);
        ShowPaletteButton(n, false);
    }
}

// `Height` is what `StackPalettes` adds up, so every resize of a container must go through here.
void EditorWindow::SetPaletteHeight(int n, int height) {
    Palette& p = palettes_[n - 1];
    p.Height = height;
    SetWindowPos(p.Container.hwnd(), nullptr, 0, 0, kPaletteWidth, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// `State` is 0 for closed and 1 for open; numbers outside 1..5 are ignored. With One Palette at a
// Time checked, every other open palette closes, whether `n` is opening or closing. The View menu
// item `cmdShowPaletteFirst + n - 1` follows the new state.
void EditorWindow::TogglePalette(int n) {
    if (n < 1 || n > 5) return;
    Palette& p = palettes_[n - 1];
    p.State = 1 - p.State;
    if (mainMenu.Checked(cmdOnePaletteAtATime)) {
        for (int k = 1; k <= 5; ++k) {
            Palette& o = palettes_[k - 1];
            if (k == n || o.State != 1) continue;
            o.State = 0;
            SetPaletteHeight(k, kCollapsedHeight);
            o.Body.Show(false);
            ShowPaletteButton(k, false);
        }
    }
    p.Body.Show(p.State == 1);
    SetPaletteHeight(n, p.State == 1 ? p.ExpandedHeight : kCollapsedHeight);
    ShowPaletteButton(n, false);
    StackPalettes(n);
    mainMenu.SetChecked(cmdShowPaletteFirst + n - 1, p.State == 1);
}

// Palettes stack in number order with a 1-pixel gap. With all five closed, the tops are 0, 22, 44,
// 66 and 88, and the content height is 88 + 21 = 109. An `n` of 0 restacks without scrolling.
void EditorWindow::StackPalettes(int n) {
    int top = 0;
    for (int k = 1; k <= 5; ++k) {
        Palette& p = palettes_[k - 1];
        if (k > 1) top += palettes_[k - 2].Height + 1;
        p.Top = top;
        paletteColumn.Place(p.Container.hwnd(), 0, top);
    }
    const Palette& last = palettes_[4];
    paletteColumn.SetContentSize(kPaletteWidth, last.Top + last.Height);
    if (n > 0) paletteColumn.ScrollRowsInView(palettes_[n - 1].Top, palettes_[n - 1].Height);
    PaletteColumnResized();
}

// The column is resized, and the client laid out again, only when its width differs. For example,
// it grows by the scroll bar's width once the bar appears.
void EditorWindow::PaletteColumnResized() {
    if (!paletteColumn.hwnd()) return;
    // The palettes keep their full width: a scroll bar widens the column.
    const int frame = 2 * GetSystemMetrics(SM_CXEDGE);
    const int width = kPaletteWidth + frame + (paletteColumn.VerticalBarShown() ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    RECT r{};
    GetWindowRect(paletteColumn.hwnd(), &r);
    if (r.right - r.left != width) {
        SetWindowPos(paletteColumn.hwnd(), nullptr, 0, 0, width, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        LayoutClient();
    }
}

// The glyph index is `State * 2 + pressed`, so `State` must be 0 or 1 to stay within the four
// glyphs.
void EditorWindow::ShowPaletteButton(int n, bool pressed) {
    Palette& p = palettes_[n - 1];
    p.Button->SetPicture(&paletteButtonGlyphs_[static_cast<size_t>(p.State * 2 + (pressed ? 1 : 0))]);
}

void EditorWindow::PressPaletteButton(int n) { ShowPaletteButton(n, true); }

void EditorWindow::ReleasePaletteButton(int n) { ShowPaletteButton(n, false); }

void EditorWindow::PaletteButtonClicked(int n) {
    TogglePalette(n);
}

void EditorWindow::TogglePaletteFromView(int n) {
    TogglePalette(n);
}

// Only opens: an already open palette is left as it is.
void EditorWindow::ExpandPalette(int n) {
    if (palettes_[n - 1].State == 0) TogglePalette(n);
}

// When the option is switched on, the first open palette is toggled twice. The first toggle closes
// it and, with the option now checked, every other open palette as well; the second toggle reopens
// it alone. With no palette open, nothing changes.
void EditorWindow::ToggleOnePaletteAtATime() {
    const bool on = !mainMenu.Checked(cmdOnePaletteAtATime);
    mainMenu.SetChecked(cmdOnePaletteAtATime, on);
    settings_.OnePaletteAtATime = on;
    if (!on) return;
    for (int n = 1; n <= 5; ++n) {
        if (palettes_[n - 1].State != 1) continue;
        TogglePalette(n);
        TogglePalette(n);
        break;
    }
}

// `State` is set to 0 just before the toggle, so the toggle always opens. With One Palette at a
// Time on, only the lowest-numbered palette saved as open is opened. The column then scrolls back
// to its top.
void EditorWindow::ApplyPaletteStatesFromSettings() {
    mainMenu.SetChecked(cmdOnePaletteAtATime, settings_.OnePaletteAtATime);
    for (int n = 1; n <= 5; ++n) {
        if (settings_.PaletteStates[static_cast<size_t>(n - 1)] != 1) continue;
        if (palettes_[n - 1].State == 1) continue;
        // With one palette at a time, the first one stays open and the later
        // ones stay closed.
        if (settings_.OnePaletteAtATime &&
            std::any_of(palettes_.begin(), palettes_.end(), [](const Palette& p) { return p.State == 1; }))
            continue;
        palettes_[n - 1].State = 0;
        TogglePalette(n);
        ShowPaletteButton(n, false);
    }
    paletteColumn.ScrollTo(0, 0);
}

void EditorWindow::BuildDescriptionPalette() {
    ui::Form& b = palettes_[0].Body;
    AddPaletteLabel(b, "Menu Title", 8, 12, 199, 14);
    titleBox.Create(b.hwnd(), 8, 28, 199, 21, editor_ids::titleBox);
    titleBox.onChange = [this] { TitleChanged(); };
    titleBox.onEnter = [this] { TitleEntered(); };
    titleBox.onExit = [this] { typingField_ = TypingField::None; };
    animateTitle.Create(b.hwnd(), "Animate title in taskbar", 8, 54, 199, 18, editor_ids::animateTitle);
    animateTitle.onClick = [this] { AnimateTitleClicked(); };
    AddPaletteLabel(b, "Default Menu Text", 8, 80, 199, 14);
    menuTextBox.Create(b.hwnd(), 8, 96, 199, 128, editor_ids::menuTextBox, true);
    menuTextBox.onChange = [this] { MenuTextChanged(); };
    menuTextBox.onExit = [this] { typingField_ = TypingField::None; };
}

// Each of the 11 radio buttons is 13×13, placed at the screen picture's origin plus its offset.
// Its control id is `positionChoices + i`.
void EditorWindow::BuildPositionPalette() {
    ui::Form& b = palettes_[1].Body;
    AddPaletteLabel(b, "Where would you like the menu to appear?", 8, 8, 199, 28);
    LoadEditorArt("SCREEN", screenPicture_);
    screenImage = b.Add(std::make_unique<ui::Image>(&b));
    screenImage->TransparentColor = RGB(255, 0, 255);
    screenImage->SetPos(kScreenLeft, kScreenTop);
    screenImage->SetPicture(&screenPicture_);
    for (int i = 0; i < 11; ++i) {
        const PositionPlace& p = kPositions[i];
        ui::RadioButton& r = positionChoices[static_cast<size_t>(i)];
        r.Create(b.hwnd(), "", kScreenLeft + p.x, kScreenTop + p.y, 13, 13, editor_ids::positionChoices + i);
        // The button's background is the screen colour beneath it.
        if (screenPicture_.Width() > p.x + 6 && screenPicture_.Height() > p.y + 6)
            r.BackgroundColor = static_cast<long>(PixelToColor(screenPicture_.Pixels()[(p.y + 6) * screenPicture_.Width() + p.x + 6]));
        r.onClick = [this, i] { ChoosePosition(i); };
        b.SetHint(r.hwnd(), p.name);
    }
    positionLabel = b.Add(std::make_unique<ui::Label>(&b));
    positionLabel->SetFont(ui::FontSpec{"Tahoma", 0, false, false, false, 11});
    positionLabel->SetColor(RGB(192, 192, 192));
    positionLabel->SetAlignment(ui::Align::Center);
    positionLabel->WordWrap = false;
    // The name of the chosen place shows centred beneath the screen picture, at y = 36 + 184 =
    // 220.
    positionLabel->SetBounds(kScreenLeft, kScreenTop + 184, 211, 14);
}

void EditorWindow::ChoosePosition(int n) {
    // The undo step is recorded before `position_` changes, so it holds the previous position.
    RecordUndoStep();
    position_ = n;
    // The choices are set silently, so that only button `n` ends checked.
    for (int i = 0; i < 11; ++i) positionChoices[static_cast<size_t>(i)].SetCheckedSilently(i == n);
    positionLabel->SetText(kPositions[n].name);
    ShowTip(5);
}

// The title and the menu text are changes like any other: closing, New, Open
// and the autorun wizard ask about them.
void EditorWindow::TitleChanged() {
    RenderSoon();
    // `before` holds the previous text. `titleBeforeTyping_` points at it only during `TypedIn`
    // and is cleared afterwards, because the local dies on return. Changes made while loading,
    // updating or restoring an undo step are not counted as typing, and neither is text that did
    // not change.
    const std::string before = shownTitle_;
    shownTitle_ = titleBox.Text();
    if (!loading_ && !updating_ && !undo_.Restoring() && shownTitle_ != before) {
        titleBeforeTyping_ = &before;
        TypedIn(TypingField::Title);
        titleBeforeTyping_ = nullptr;
        dirty_ = true;
    }
}

void EditorWindow::TitleEntered() { ShowTip(15); }

void EditorWindow::MenuTextChanged() {
    const std::string text = menuTextBox.Text();
    // Both preview labels follow each key at once; the picture itself is rendered on the posted
    // message.
    menuTextLabel->SetText(text);
    menuTextShadowLabel->SetText(text);
    // A button without a description shows the menu text, also before the
    // pointer has crossed the background.
    restingText_ = text;
    RenderSoon();
    const std::string before = shownMenuText_;
    shownMenuText_ = text;
    if (!loading_ && !updating_ && !undo_.Restoring() && text != before) {
        menuTextBeforeTyping_ = &before;
        TypedIn(TypingField::MenuText);
        menuTextBeforeTyping_ = nullptr;
        dirty_ = true;
    }
}

// Clicks that arrive while loading or updating record nothing.
void EditorWindow::AnimateTitleClicked() {
    if (updating_ || loading_) return;
    // The step holds the switch as it was before the click.
    const bool on = animateTitle.Checked();
    // An example: the box was unchecked and the click checked it (`on` is true). It is set back to
    // unchecked, the step is recorded, and it is checked again.
    animateTitle.SetCheckedSilently(!on);
    RecordUndoStep();
    animateTitle.SetCheckedSilently(on);
    dirty_ = true;
}

