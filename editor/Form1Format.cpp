// The text formatting tool bar: the font and size boxes, the style, alignment,
// colour and shadow buttons, and showing the format of the selected text.
#include <algorithm>
#include <set>

#include "EditorArt.h"
#include "EditorIds.h"
#include "FontPopularity.h"
#include "Form1.h"
#include "TesselUtils.h"
#include "frmColors.h"
#include "frmShadowSets.h"

using namespace editor_ids;

namespace {

// The part of a popularity row before "|".
std::string RowName(const char* row) {
    // Takes the name from a row shaped "Name|rest", so "Name|rest" gives "Name"; a row with no "|"
    // is kept whole, because find returns npos and substr then runs to the end.
    const std::string r = row;
    return r.substr(0, r.find('|'));
}

// Gathers each font family name that EnumFontFamiliesExA reports into the std::set passed through
// lp. The set drops names reported more than once and keeps them sorted. Returning 1 lets the
// enumeration go on.
int CALLBACK CollectFont(const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM lp) {
    // Vertical fonts ("@Name") are not offered.
    if (lf->lfFaceName[0] != '@') reinterpret_cast<std::set<std::string>*>(lp)->insert(lf->lfFaceName);
    return 1;
}

}  // namespace

// Builds the format tool bar from left to right: a one-button gauge bar, the font and size boxes,
// then the style, alignment and shadow buttons. After that it cuts the glyphs that SetBoxColor and
// CheckFontBox redraw later. The availability picture is added as the last entry of images_.
void EditorWindow::BuildFormatToolBar() {
    ToolBar3.CreateChild(hwnd_, 0, 28, 600, 30);
    ToolBar3.SetId(editor_ids::ToolBar3);
    ToolBar3.SetBackColor(GetSysColor(COLOR_BTNFACE));
    ToolBar3Gauge.Create(ToolBar3.hwnd(), 2, 2, 26, 26, editor_ids::ToolBar3Gauge, images_.handle());
    ToolBar3Gauge.AddButton(ToolButton(37), art::FontSafe, "Font Availability", [this] { ShowFontAvailability(); });
    cmbTB000.Create(ToolBar3.hwnd(), 30, 4, 170, 400, editor_ids::cmbTB000, true, 24);
    ToolBar3.SetHint(cmbTB000.hwnd(), "Font");
    cmbTB001.Create(ToolBar3.hwnd(), 204, 4, 50, 400, editor_ids::cmbTB001, true, 16);
    ToolBar3.SetHint(cmbTB001.hwnd(), "Font Size");
    ToolBar3Buttons.Create(ToolBar3.hwnd(), 258, 2, 330, 26, editor_ids::ToolBar3Buttons, images_.handle());
    ui::ToolBar& t = ToolBar3Buttons;
    t.AddButton(ToolButton(51), art::FontColor, "Font Color", [this] { PickFontColor(); }, ui::ToolStyle::DropDown);
    t.AddSeparator();
    // Each style button passes its own button number, so StyleBitClick knows which field to write.
    t.AddButton(ToolButton(53), art::Bold, "Bold", [this] { StyleBitClick(53); }, ui::ToolStyle::Check);
    t.AddButton(ToolButton(54), art::Italic, "Italic", [this] { StyleBitClick(54); }, ui::ToolStyle::Check);
    t.AddButton(ToolButton(55), art::Underline, "Underline", [this] { StyleBitClick(55); }, ui::ToolStyle::Check);
    t.AddSeparator();
    // The stored Alignment values are 0 for left, 2 for centre and 1 for right. SetAccAlignment
    // and SetToolbarFormats map them back to buttons 57, 58 and 59.
    t.AddButton(ToolButton(57), art::AlignLeft, "Align Left", [this] { AlignClick(0); }, ui::ToolStyle::CheckGroup);
    t.AddButton(ToolButton(58), art::Center, "Center", [this] { AlignClick(2); }, ui::ToolStyle::CheckGroup);
    t.AddButton(ToolButton(59), art::AlignRight, "Align Right", [this] { AlignClick(1); }, ui::ToolStyle::CheckGroup);
    // Left starts down, which matches an Alignment of 0.
    t.SetDown(ToolButton(57), true);
    t.AddSeparator();
    t.AddButton(ToolButton(61), art::ShadowColor, "Shadow Color", [this] { PickShadowColor(); },
                ui::ToolStyle::DropDown);
    t.AddButton(ToolButton(62), art::ShadowDepth, "Shadow Depth", [this] { PickShadowDepth(); },
                ui::ToolStyle::DropDown);
    cmbTB000.onChange = [this] { cmbTB000Change(); };
    cmbTB001.onChange = [this] { cmbTB001Change(); };
    ToolBar3Gauge.SetHint(ToolButton(37), "Font Availability");
    // Pristine copies of the two colour glyphs, whose bars are painted over, and
    // a picture of its own for the availability gauge.
    ui::Bitmap32 strip;
    LoadEditorArt("TOOLSTRIP", strip);
    // Copies 16×16 cell index of the strip, with the alpha byte masked off. Cell 3, for example,
    // takes columns 48 to 63, so the strip must be at least 64 wide. If the strip is narrower, the
    // glyph stays all fuchsia, which is the transparent colour.
    auto cut = [&strip](int index, ui::Bitmap32& out) {
        out.SetSize(16, 16);
        out.Fill(0x00FF00FFu);
        if (strip.Width() < (index + 1) * 16) return;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) out.At(x, y) = strip.At(index * 16 + x, y) & 0x00FFFFFFu;
    };
    cut(art::FontColor, fontColorGlyph_);
    cut(art::ShadowColor, shadowColorGlyph_);
    cut(art::Gauge, gaugeTemplate_);
    cut(art::FontRare, fontRareGlyph_);
    cut(art::FontSafe, fontSafeGlyph_);
    // Count is read before the add, so it is the index of the picture added next. CheckFontBox
    // later replaces the picture at that same index.
    availabilityImage_ = images_.Count();
    ImageList_AddMasked(images_.handle(), fontSafeGlyph_.handle(), RGB(255, 0, 255));
    ToolBar3Gauge.SetImage(ToolButton(37), availabilityImage_);
}

// Picks the font fields the tool bar edits. A selected_ of -1 means the title, a selected button
// means the button font, and anything else means the lblAcc text. A reference is returned so that
// callers write straight into the stored fields. The two shadow getters below use the same
// three-way rule.
TFontFields& EditorWindow::TargetFont() {
    if (selected_ == -1) return lblTitle;
    if (SelectedButton()) return lblBtn;
    return lblAcc;
}

int32_t& EditorWindow::TargetShadowColor() {
    if (selected_ == -1) return lblTitleShd;
    if (SelectedButton()) return lblButtonShd;
    return lblMenuTxtShdColor;
}

int32_t& EditorWindow::TargetShadowDepth() {
    if (selected_ == -1) return titleShadowDepth_;
    if (SelectedButton()) return buttonShadowDepth_;
    return textShadowDepth_;
}

void EditorWindow::cmbTB000Change() {
    UndoMake();
    // updating_ is set while SetToolbarFormats fills the boxes from the stored fields, so those
    // fills are not written back.
    if (updating_) return;
    TargetFont().Name = cmbTB000.ChangedText();
    CreateSkin();
    // The availability gauge follows the new name.
    CheckFontBox();
}

void EditorWindow::cmbTB001Change() {
    UndoMake();
    if (updating_) return;
    const std::string text = cmbTB001.ChangedText();
    int32_t size = 0;
    // An empty box is a size being typed, not a wrong one.
    if (text.empty()) return;
    // Text that is not an integer is reported and nothing is stored.
    if (!ParseIntegerText(text, size)) {
        ShowAppMessage("'" + text + "' is not a valid integer value", mtError, mbOKOnly);
        return;
    }
    // The preview and the player draw sizes of 1 to 500 points; the box keeps
    // what is typed until the next selection shows the size stored.
    TargetFont().Size = kFontPointsRange.Clamp(size);
    CreateSkin();
}

void EditorWindow::StyleBitClick(int n) {
    UndoMake();
    TFontFields& f = TargetFont();
    // By the time the handler runs, the check button has already toggled. Down therefore means the
    // style is now on, which is stored as -1; off is stored as 0. SetToolbarFormats tests for -1.
    const int32_t bit = ToolBar3Buttons.Down(ToolButton(n)) ? -1 : 0;
    // Button 53 is bold, 54 is italic, and any other number is underline.
    if (n == 53) f.Bold = bit;
    else if (n == 54) f.Italic = bit;
    else f.Underline = bit;
    CreateSkin();
}

void EditorWindow::AlignClick(int alignment) {
    // Skips clicks made while the tool bar shows a stored format.
    if (updating_) return;
    SetAccAlignment(alignment);
}

// Stores the alignment, and rebuilds the skin only when not updating. It then sets every button of
// the group, so exactly one is down. For example, alignment 2 puts 58 (Center) down and 57 and 59
// up.
void EditorWindow::SetAccAlignment(int alignment) {
    UndoMake();
    TargetFont().Alignment = alignment;
    if (!updating_) CreateSkin();
    const int down = alignment == 1 ? 59 : alignment == 2 ? 58 : 57;
    for (int n : {57, 58, 59}) ToolBar3Buttons.SetDown(ToolButton(n), n == down);
}

// Empties replacedWindows_ only when neither picker form is open. A null form, or one without a
// window, counts as closed.
void EditorWindow::FreeReplacedPickers() {
    if (replacedWindows_.empty()) return;
    auto open = [](const ui::Form* f) { return f && f->hwnd() && IsWindowVisible(f->hwnd()); };
    if (open(picker_.get()) || open(shadowPicker_.get())) return;
    replacedWindows_.clear();
}

void EditorWindow::PickFontColor() {
    const RECT r = ToolBar3Buttons.ButtonScreenRect(ToolButton(51));
    // The drop-down opens one pixel in from the button's lower left corner, in screen coordinates.
    OpenColorPicker(1, static_cast<uint32_t>(TargetFont().Color), r.left + 1, r.bottom + 1);
}

void EditorWindow::PickShadowColor() {
    const RECT r = ToolBar3Buttons.ButtonScreenRect(ToolButton(61));
    OpenColorPicker(2, static_cast<uint32_t>(TargetShadowColor()), r.left + 1, r.bottom + 1);
}

void EditorWindow::OpenColorPicker(int target, uint32_t color, int x, int y) {
    // colorTarget_ records what the pick is for: 1 is the font, 2 is the shadow. Only the low 24
    // bits of the colour are kept.
    colorTarget_ = target;
    pickedColor_ = color & 0x00FFFFFFu;
    Replace(picker_, std::make_unique<ColorPicker>(*this));
    picker_->Open(x, y);
}

// Applies pickedColor_ to the target named by mode: 1 is the font colour, 2 is the shadow colour,
// 3 is the menu colour. recordUndo lets the caller leave out the undo step.
void EditorWindow::ApplyPickedColor(int mode, bool recordUndo) {
    // Recording the step lets messages run, and a picker opened meanwhile sets
    // the picked colour anew: this pick's colour is taken first.
    const int32_t color = static_cast<int32_t>(pickedColor_ & 0x00FFFFFFu);
    if (recordUndo) UndoMake();
    if (mode == 1) {
        TargetFont().Color = color;
        // The lblAcc text is shown by a live label, so the label gets the colour directly as well.
        if (&TargetFont() == &lblAcc) lblMenuText->SetColor(static_cast<COLORREF>(color));
        CreateSkin();
        SetBoxColor(static_cast<uint32_t>(color), 1);
    } else if (mode == 2) {
        int32_t& depth = TargetShadowDepth();
        // The shadow belongs to the lblAcc text exactly when the depth reference is
        // textShadowDepth_.
        const bool accessory = &depth == &textShadowDepth_;
        // A shadow colour for a text without shadow turns the shadow on.
        if (depth == 0) {
            depth = 1;
            if (accessory) PlaceTextShadowLabel();
        }
        TargetShadowColor() = color;
        if (accessory) lblMenuTxtShd->SetColor(static_cast<COLORREF>(color));
        SetBoxColor(static_cast<uint32_t>(color), 2);
        // Title and button shadows are drawn into the skin, so only they need it rebuilt; the
        // lblAcc shadow is the label set above.
        if (!accessory) CreateSkin();
    } else if (mode == 3) {
        SetMenuColor(static_cast<COLORREF>(color));
        ColorSkin(true);
        ShowTip(6);
    }
    // Marked changed for every mode, including a mode that matches no branch.
    dirty_ = true;
}

void EditorWindow::SetShadowDepth(int depth) {
    // An unchanged depth returns before UndoMake, so no empty undo step is recorded.
    if (TargetShadowDepth() == depth) return;
    UndoMake();
    // The selection may have changed while the step was recorded; the depth
    // goes to the element selected now, whose state the step holds too.
    int32_t& target = TargetShadowDepth();
    target = depth;
    if (&target == &textShadowDepth_) PlaceTextShadowLabel();
    else CreateSkin();
    dirty_ = true;
}

// Rebuilds a 16×16 colour glyph: pixels come from the pristine copy, its transparent pixels become
// the key colour, and rows 12 to 15 become the bar. If the pristine copy is not 16 wide, every
// pixel above the bar is key. For a fuchsia bar the key switches to lime, so the bar is not masked
// away.
void EditorWindow::SetBoxColor(uint32_t color, int which) {
    // The glyph's see-through colour is fuchsia, lime when the bar itself is fuchsia.
    color &= 0x00FFFFFFu;
    const uint32_t barPixel = ColorToPixel(color);
    const uint32_t keyPixel = barPixel == 0x00FF00FFu ? 0x0000FF00u : 0x00FF00FFu;
    const ui::Bitmap32& pristine = which == 1 ? fontColorGlyph_ : shadowColorGlyph_;
    ui::Bitmap32 glyph(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint32_t p = pristine.Width() == 16 ? pristine.At(x, y) & 0x00FFFFFFu : 0x00FF00FFu;
            if (p == 0x00FF00FFu) p = keyPixel;
            if (y >= 12) p = barPixel;
            glyph.At(x, y) = p;
        }
    // which 1 replaces the font colour image; any other value replaces the shadow colour image.
    images_.Replace(which == 1 ? art::FontColor : art::ShadowColor, glyph.handle(), PixelToColor(keyPixel));
    InvalidateRect(ToolBar3Buttons.hwnd(), nullptr, TRUE);
}

// Title and button text (tag -1) always get the safe glyph. For the lblAcc text, the popularity p
// is looked up only when the name is an entry of the box. If p is 10 or more, the gauge is painted
// for p; below that, the rare glyph is shown. For example, p = 35 gives the hint "35% popularity"
// and a gauge drawn for 35. availabilityTag_ keeps p for ShowFontAvailability.
void EditorWindow::CheckFontBox() {
    ui::Bitmap32 glyph(16, 16);
    if (selected_ == -1 || SelectedButton()) {
        availabilityTag_ = -1;
        ToolBar3Gauge.SetHint(ToolButton(37), "Font Safe: text will be rendered into menu");
        glyph.CopyFrom(fontSafeGlyph_);
    } else {
        // A name typed that is not an entry of the box counts as not found.
        const std::string& name = TargetFont().Name;
        const int p = cmbTB000.FindExact(name) >= 0 ? FontPopularity(name) : 0;
        availabilityTag_ = p;
        if (p >= 10) {
            ToolBar3Gauge.SetHint(ToolButton(37), std::to_string(p) + "% popularity");
            glyph.CopyFrom(gaugeTemplate_);
            PaintGauge(glyph, p);
        } else {
            ToolBar3Gauge.SetHint(ToolButton(37), "Less than 10% popularity");
            glyph.CopyFrom(fontRareGlyph_);
        }
    }
    images_.Replace(availabilityImage_, glyph.handle(), RGB(255, 0, 255));
    InvalidateRect(ToolBar3Gauge.hwnd(), nullptr, TRUE);
}

void EditorWindow::ShowFontAvailability() {
    const std::string tail =
        "% of computers have the font you have selected.\r\rIf the user does not have the font you select Windows "
        "will\rsubstitute the font for one they do have.";
    // A tag above 10 gives "Around N%"; a negative tag gives the rendered-into-images note; every
    // other tag gives "Less than 10%". In the text, \r breaks the lines.
    if (availabilityTag_ > 10) ShowAppMessage("Around " + std::to_string(availabilityTag_) + tail, mtInformation, mbOKOnly);
    else if (availabilityTag_ < 0)
        ShowAppMessage("Title and Button text will be rendered into images, therefore the user does not need this "
                       "font on their system.",
                       mtInformation, mbOKOnly);
    else ShowAppMessage("Less than 10" + tail, mtInformation, mbOKOnly);
}

void EditorWindow::FillFontBoxes() {
    std::set<std::string> names;
    HDC dc = GetDC(nullptr);
    LOGFONTA lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    // DEFAULT_CHARSET with an empty face name asks for every family.
    EnumFontFamiliesExA(dc, &lf, CollectFont, reinterpret_cast<LPARAM>(&names), 0);
    ReleaseDC(nullptr, dc);
    cmbTB000.Clear();
    // The box keeps the order given: installed fonts alphabetically...
    SendMessageA(cmbTB000.hwnd(), CB_INITSTORAGE, names.size() + 14, names.size() * 16);
    for (const std::string& n : names) cmbTB000.InsertItem(-1, n);
    // ...and the popular ones above them, parted from them by a row of dashes
    // that stands between the twelfth and the thirteenth of them.
    for (int i = 0; i < 13; ++i) cmbTB000.InsertItem(i, RowName(FontPopularityTable()[i]));
    // The row of twelve copies of one character goes in at index 12, which moves the thirteenth
    // popular name to index 13.
    cmbTB000.InsertItem(12, std::string(12, '\x97'));
    cmbTB000.SetItemIndex(0);
    cmbTB001.Clear();
    for (int size = 4; size <= 72; ++size) cmbTB001.AddItem(std::to_string(size));
    // Sizes run from 4 to 72, so index 8 selects "12".
    cmbTB001.SetItemIndex(8);
}

// Shows the stored format of the title, the buttons or the lblAcc text. updating_ is set for the
// duration so that change and click handlers store nothing, and the previous value is restored so
// nested calls keep the outer state.
void EditorWindow::SetToolbarFormats(FormatTarget which) {
    const bool wasUpdating = updating_;
    updating_ = true;
    const TFontFields& f = which == FormatTarget::Title ? lblTitle : which == FormatTarget::Buttons ? lblBtn : lblAcc;
    const int at = cmbTB000.FindExact(f.Name);
    // A name not found leaves the box on its earlier entry.
    if (at >= 0) cmbTB000.SetItemIndex(at);
    CheckFontBox();
    cmbTB001.SetText(std::to_string(f.Size));
    // pickedColor_ is used for each box colour in turn, so it ends up holding the shadow colour.
    pickedColor_ = static_cast<uint32_t>(f.Color) & 0x00FFFFFFu;
    SetBoxColor(pickedColor_, 1);
    ToolBar3Buttons.SetDown(ToolButton(53), f.Bold == -1);
    ToolBar3Buttons.SetDown(ToolButton(54), f.Italic == -1);
    ToolBar3Buttons.SetDown(ToolButton(55), f.Underline == -1);
    const int align = f.Alignment == 1 ? 59 : f.Alignment == 2 ? 58 : 57;
    for (int n : {57, 58, 59}) ToolBar3Buttons.SetDown(ToolButton(n), n == align);
    const int32_t shadow = which == FormatTarget::Title ? lblTitleShd : which == FormatTarget::Buttons ? lblButtonShd
                                                                                                     : lblMenuTxtShdColor;
    pickedColor_ = static_cast<uint32_t>(shadow) & 0x00FFFFFFu;
    SetBoxColor(pickedColor_, 2);
    updating_ = wasUpdating;
}

void EditorWindow::PickShadowDepth() {
    const RECT r = ToolBar3Buttons.ButtonScreenRect(ToolButton(62));
    // Replaces any earlier depth picker before showing a new one under the button.
    Replace(shadowPicker_, std::make_unique<ShadowDepthPicker>(*this));
    shadowPicker_->ShowAt(r.left + 1, r.bottom + 1);
}
