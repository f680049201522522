// The tool palettes of the left column: building them, expanding and collapsing,
// stacking, the View menu and One Palette Visible at a Time, and the contents of
// the Menu Description and Display Position palettes.
#include <algorithm>

#include "EditorArt.h"
#include "EditorIds.h"
#include "EditorPixels.h"
#include "Form1.h"

using namespace editor_ids;

namespace {

// Every palette keeps this width; ScrollBox2Resize adds the frame and scroll bar around it.
constexpr int kPaletteWidth = 217;
// A collapsed palette shows only its caption bar.
constexpr int kCollapsedHeight = 21;

struct PaletteDesign {
    const char* caption;
    int height;
};
// Palette n uses entry n-1, which gives its caption and expanded height.
constexpr PaletteDesign kPalettes[5] = {
    {"Menu Description", 253}, {"Display Position", 260}, {"Menu Style", 249},
    {"Custom Properties", 333}, {"Button Properties", 381},
};

struct PositionPlace {
    int x, y;
    const char* name;
};
// Radio button positions, measured from the screen picture's top left corner. The array index is
// the value stored in position_.
constexpr PositionPlace kPositions[11] = {
    {101, 108, "Middle of Screen"},   {22, 54, "Top Left Corner"},      {178, 54, "Top Right Corner"},
    {22, 160, "Bottom Left Corner"},  {178, 160, "Bottom Right Corner"}, {58, 77, "Middle Top Left"},
    {140, 77, "Middle Top Right"},    {58, 132, "Middle Bottom Left"},  {140, 132, "Middle Bottom Right"},
    {87, 77, "Upper Middle Left"},    {114, 77, "Upper Middle Right"},
};
constexpr int kScreenLeft = 2, kScreenTop = 36;

}  // namespace

ui::Label* AddPaletteLabel(ui::Form& f, const std::string& text, int x, int y, int w, int h) {
    ui::Label* l = f.Add(std::make_unique<ui::Label>(&f));
    l->SetBounds(x, y, w, h);
    l->SetText(text);
    l->SetFont(ui::FontSpec{"Tahoma", 8});
    return l;
}

void EditorWindow::BuildPalettes() {
    LoadEditorArt("PALBAR", Image3);
    LoadEditorArt("PALBTN", Image4);
    LoadEditorArt("PALSHADOW", Image8);
    // Cuts four 17×13 cells, laid side by side, from Image4; this needs Image4 to be at least 68
    // (4 × 17) wide. If it is smaller, every cell is flat grey. Cell index is State*2 + pressed: 0
    // collapsed, 1 collapsed and pressed, 2 expanded, 3 expanded and pressed.
    for (int k = 0; k < 4; ++k) {
        palGlyphs_[k].SetSize(17, 13);
        palGlyphs_[k].Fill(0x00D0D0D0u);
        if (Image4.Width() >= 68 && Image4.Height() >= 13)
            for (int y = 0; y < 13; ++y)
                for (int x = 0; x < 17; ++x) palGlyphs_[k].Pixels()[y * 17 + x] = Image4.Pixels()[y * Image4.Width() + k * 17 + x];
    }
    // The shadow strip takes the colours of the desktop theme, once.
    TintPaletteShadow(Image8, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_ACTIVECAPTION), 50);
    // The palettes are created expanded. The builders then fill the bodies, and PalettesAtStartup
    // collapses them.
    for (int n = 1; n <= 5; ++n) BuildPalette(n, kPalettes[n - 1].caption, kPalettes[n - 1].height);
    BuildDescriptionPalette();
    BuildPositionPalette();
    BuildStylePalette();
    BuildCustomPalette();
    BuildButtonPalette();
    PalettesAtStartup();
}

// Builds one palette inside ScrollBox2: a container, a bar image with the caption drawn twice, a
// toggle button and a body. The navy copy of the caption sits one pixel lower right, so it reads
// as a shadow behind the white one. The body starts below the 20-pixel bar.
void EditorWindow::BuildPalette(int n, const char* caption, int expandedHeight) {
    Palette& p = palettes_[n - 1];
    p.Number = n;
    p.Container.CreateChild(ScrollBox2.hwnd(), 0, 0, kPaletteWidth, expandedHeight);
    p.Container.SetId(pnlPalCon001 + n - 1);
    p.Container.SetBackColor(GetSysColor(COLOR_BTNSHADOW));
    p.Bar = p.Container.Add(std::make_unique<ui::Image>(&p.Container));
    p.Bar->SetName("imgPalBar" + std::string(n < 10 ? "00" : "0") + std::to_string(n));
    p.Bar->SetPos(1, 1);
    p.Bar->SetPicture(&Image3);
    ui::Label* shadow = p.Container.Add(std::make_unique<ui::Label>(&p.Container));
    ui::Label* cap = p.Container.Add(std::make_unique<ui::Label>(&p.Container));
    ui::FontSpec bold{"Tahoma", 0, true, false, false, 11};
    shadow->SetFont(bold);
    cap->SetFont(bold);
    shadow->SetColor(RGB(0, 0, 128));
    cap->SetColor(RGB(255, 255, 255));
    shadow->WordWrap = cap->WordWrap = false;
    shadow->SetBounds(7, 3, 180, 15);
    cap->SetBounds(6, 2, 180, 15);
    shadow->SetText(caption);
    cap->SetText(caption);
    p.Button = p.Container.Add(std::make_unique<ui::Image>(&p.Container));
    p.Button->SetName("imgPalBtn00" + std::to_string(n));
    p.Button->AutoSize = false;
    p.Button->SetBounds(196, 4, 17, 13);
    // n is captured, so one set of handlers serves all five buttons.
    p.Button->onMouseDown = [this, n](ui::MouseEvent& e) {
        if (e.button == 1) imgPalBtn001MouseDown(n);
    };
    p.Button->onMouseUp = [this, n](ui::MouseEvent& e) {
        if (e.button == 1) imgPalBtn001MouseUp(n);
    };
    p.Button->onClick = [this, n] { imgPalBtn001Click(n); };

    p.Body.CreateChild(p.Container.hwnd(), 1, 20, kPaletteWidth - 2, expandedHeight - kCollapsedHeight);
    p.Body.SetId(pnlPalBck001 + n - 1);
    p.Body.SetBackColor(GetSysColor(COLOR_BTNFACE));
    p.ShadowStrip = p.Body.Add(std::make_unique<ui::Image>(&p.Body));
    p.ShadowStrip->SetPos(0, 0);
    p.ShadowStrip->SetPicture(&Image8);
    p.ExpandedHeight = expandedHeight;
    p.Height = expandedHeight;
}

// Marks every palette open, then toggles each one, so all five start collapsed whatever the
// one-at-a-time setting is.
void EditorWindow::PalettesAtStartup() {
    for (Palette& p : palettes_) {
        p.ExpandedHeight = p.Height;
        p.State = 1;
    }
    for (int n = 1; n <= 5; ++n) {
        TogglePalState(n);
        CopyPalBtn(n, false);
    }
}

void EditorWindow::SetPaletteHeight(int n, int height) {
    Palette& p = palettes_[n - 1];
    p.Height = height;
    // Only the size changes; StackPalettes moves the palettes afterwards.
    SetWindowPos(p.Container.hwnd(), nullptr, 0, 0, kPaletteWidth, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Ignores n outside 1 to 5. With One Palette Visible at a Time checked, every other open palette
// is collapsed first. After that the palettes are restacked and the View item's check follows the
// new state.
void EditorWindow::TogglePalState(int n) {
    if (n < 1 || n > 5) return;
    Palette& p = palettes_[n - 1];
    p.State = 1 - p.State;
    if (MainMenu1.Checked(OnePaletteVisibleataTime1)) {
        for (int k = 1; k <= 5; ++k) {
            Palette& o = palettes_[k - 1];
            if (k == n || o.State != 1) continue;
            o.State = 0;
            SetPaletteHeight(k, kCollapsedHeight);
            o.Body.Show(false);
            CopyPalBtn(k, false);
        }
    }
    p.Body.Show(p.State == 1);
    SetPaletteHeight(n, p.State == 1 ? p.ExpandedHeight : kCollapsedHeight);
    CopyPalBtn(n, false);
    StackPalettes(n);
    MainMenu1.SetChecked(View001 + n - 1, p.State == 1);
}

// Lays the palettes top to bottom with a one-pixel gap; if palette 1 is collapsed to 21, palette 2
// starts at 22. The content height ends at the last palette's bottom. A positive n scrolls that
// palette into view, while 0 only restacks.
void EditorWindow::StackPalettes(int n) {
    int top = 0;
    for (int k = 1; k <= 5; ++k) {
        Palette& p = palettes_[k - 1];
        if (k > 1) top += palettes_[k - 2].Height + 1;
        p.Top = top;
        ScrollBox2.Place(p.Container.hwnd(), 0, top);
    }
    const Palette& last = palettes_[4];
    ScrollBox2.SetContentSize(kPaletteWidth, last.Top + last.Height);
    if (n > 0) ScrollBox2.ScrollRowsInView(palettes_[n - 1].Top, palettes_[n - 1].Height);
    ScrollBox2Resize();
}

void EditorWindow::ScrollBox2Resize() {
    if (!ScrollBox2.hwnd()) return;
    // The palettes keep their full width: a scroll bar widens the column.
    const int frame = 2 * GetSystemMetrics(SM_CXEDGE);
    // The width is 217 plus both edges, plus the scroll bar width when the bar is shown.
    const int width = kPaletteWidth + frame + (ScrollBox2.VerticalBarShown() ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    RECT r{};
    GetWindowRect(ScrollBox2.hwnd(), &r);
    // The resize and layout run only when the width differs, so a call that changes nothing does
    // no layout.
    if (r.right - r.left != width) {
        SetWindowPos(ScrollBox2.hwnd(), nullptr, 0, 0, width, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        LayoutClient();
    }
}

void EditorWindow::CopyPalBtn(int n, bool pressed) {
    Palette& p = palettes_[n - 1];
    p.Button->SetPicture(&palGlyphs_[static_cast<size_t>(p.State * 2 + (pressed ? 1 : 0))]);
}

void EditorWindow::imgPalBtn001MouseDown(int n) { CopyPalBtn(n, true); }

void EditorWindow::imgPalBtn001MouseUp(int n) { CopyPalBtn(n, false); }

void EditorWindow::imgPalBtn001Click(int n) {
    ui::Application::Get().ProcessMessages();
    TogglePalState(n);
}

void EditorWindow::View001Click(int n) {
    ui::Application::Get().ProcessMessages();
    TogglePalState(n);
}

void EditorWindow::ExpandPalette(int n) {
    // Only opens a palette; it never closes one.
    if (palettes_[n - 1].State == 0) TogglePalState(n);
}

// Flips the check and saves it. When the option is turned on, the first open palette is closed and
// reopened, and reopening it collapses every other open palette.
void EditorWindow::OnePaletteVisibleataTime1Click() {
    const bool on = !MainMenu1.Checked(OnePaletteVisibleataTime1);
    MainMenu1.SetChecked(OnePaletteVisibleataTime1, on);
    settings_.OnePaletteAtATime = on;
    if (!on) return;
    for (int n = 1; n <= 5; ++n) {
        if (palettes_[n - 1].State != 1) continue;
        TogglePalState(n);
        TogglePalState(n);
        break;
    }
}

void EditorWindow::ApplyPaletteStatesFromSettings() {
    MainMenu1.SetChecked(OnePaletteVisibleataTime1, settings_.OnePaletteAtATime);
    for (int n = 1; n <= 5; ++n) {
        // Only palettes saved as open and now closed are toggled.
        if (settings_.PaletteStates[static_cast<size_t>(n - 1)] != 1) continue;
        if (palettes_[n - 1].State == 1) continue;
        // With one palette at a time, the first one stays open and the later
        // ones stay closed.
        if (settings_.OnePaletteAtATime &&
            std::any_of(palettes_.begin(), palettes_.end(), [](const Palette& p) { return p.State == 1; }))
            continue;
        // State is set to 0 so that the toggle makes it 1.
        palettes_[n - 1].State = 0;
        TogglePalState(n);
        CopyPalBtn(n, false);
    }
    // Ends scrolled to the top, whichever palettes were opened.
    ScrollBox2.ScrollTo(0, 0);
}

void EditorWindow::BuildDescriptionPalette() {
    ui::Form& b = palettes_[0].Body;
    AddPaletteLabel(b, "Menu Title", 8, 12, 199, 14);
    titleBox.Create(b.hwnd(), 8, 28, 199, 21, editor_ids::titleBox);
    titleBox.onChange = [this] { Edit1Change(); };
    titleBox.onEnter = [this] { Edit1Enter(); };
    animateTitle.Create(b.hwnd(), "Animate title in taskbar", 8, 54, 199, 18, editor_ids::animateTitle);
    animateTitle.onClick = [this] { CheckBox7Click(); };
    AddPaletteLabel(b, "Default Menu Text", 8, 80, 199, 14);
    menuTextBox.Create(b.hwnd(), 8, 96, 199, 128, editor_ids::menuTextBox, true);
    menuTextBox.onChange = [this] { Memo1Change(); };
}

void EditorWindow::BuildPositionPalette() {
    ui::Form& b = palettes_[1].Body;
    AddPaletteLabel(b, "Where would you like the menu to appear?", 8, 8, 199, 28);
    LoadEditorArt("SCREEN", Image6Picture);
    Image6 = b.Add(std::make_unique<ui::Image>(&b));
    Image6->SetName("Image6");
    Image6->TransparentColor = RGB(255, 0, 255);
    Image6->SetPos(kScreenLeft, kScreenTop);
    Image6->SetPicture(&Image6Picture);
    for (int i = 0; i < 11; ++i) {
        const PositionPlace& p = kPositions[i];
        ui::RadioButton& r = Option1000[static_cast<size_t>(i)];
        // The buttons sit on the screen picture and are named Option1000 to Option1010.
        r.Create(b.hwnd(), "", kScreenLeft + p.x, kScreenTop + p.y, 13, 13, editor_ids::Option1000 + i);
        r.SetName("Option10" + std::string(i < 10 ? "0" : "") + std::to_string(i));
        // The button's background is the screen colour beneath it.
        if (Image6Picture.Width() > p.x + 6 && Image6Picture.Height() > p.y + 6)
            r.BackgroundColor = static_cast<long>(PixelToColor(Image6Picture.Pixels()[(p.y + 6) * Image6Picture.Width() + p.x + 6]));
        r.onClick = [this, i] { Option1Click(i); };
        b.SetHint(r.hwnd(), p.name);
    }
    PosiLabel = b.Add(std::make_unique<ui::Label>(&b));
    PosiLabel->SetName("PosiLabel");
    PosiLabel->SetFont(ui::FontSpec{"Tahoma", 0, false, false, false, 11});
    PosiLabel->SetColor(RGB(192, 192, 192));
    PosiLabel->SetAlignment(ui::Align::Center);
    PosiLabel->WordWrap = false;
    PosiLabel->SetBounds(kScreenLeft, kScreenTop + 184, 211, 14);
}

// Records the undo step before position_ changes, then checks only button n without firing its
// click. The label then shows the position's name.
void EditorWindow::Option1Click(int n) {
    UndoMake();
    position_ = n;
    for (int i = 0; i < 11; ++i) Option1000[static_cast<size_t>(i)].SetCheckedSilently(i == n);
    PosiLabel->SetText(kPositions[n].name);
    ShowTip(5);
}

// The title and the menu text are changes like any other: closing, New, Open
// and the autorun wizard ask about them.
void EditorWindow::Edit1Change() {
    rerender_ = 10;
    // Text set while loading or updating does not mark the menu as changed.
    if (!loading_ && !updating_) dirty_ = true;
}

void EditorWindow::Edit1Enter() { ShowTip(15); }

void EditorWindow::Memo1Change() {
    const std::string text = menuTextBox.Text();
    // The text goes both to the label and to its shadow copy, so the two stay the same.
    lblMenuText->SetText(text);
    lblMenuTxtShd->SetText(text);
    // A button without a description shows the menu text, also before the
    // pointer has crossed the background.
    restingText_ = text;
    rerender_ = 10;
    if (!loading_ && !updating_) dirty_ = true;
}

// Every click marks the menu as changed.
void EditorWindow::CheckBox7Click() { dirty_ = true; }
