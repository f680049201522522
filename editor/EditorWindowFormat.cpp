// The text formatting tool bar: the font and size boxes, the style, alignment,
// colour and shadow buttons, and showing the format of the selected text.
#include <algorithm>
#include <set>

#include "EditorArt.h"
#include "EditorIds.h"
#include "FontPopularity.h"
#include "EditorWindow.h"
#include "SharedRoutines.h"
#include "ColorPicker.h"
#include "ShadowDepthPicker.h"

using namespace editor_ids;

namespace {

// The part of a popularity row before "|".
std::string RowName(const char* row) {
    const std::string r = row;
    // A row without "|" makes find return npos, and substr then gives the whole row.
    return r.substr(0, r.find('|'));
}

// EnumFontFamiliesExA callback. lp is the std::set passed by FillFontBoxes. With DEFAULT_CHARSET a
// face is reported once per character set, and the set keeps each name once. Returning 1 lets the
// enumeration go on.
int CALLBACK CollectFont(const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM lp) {
    // Vertical fonts ("@Name") are not offered.
    if (lf->lfFaceName[0] != '@') reinterpret_cast<std::set<std::string>*>(lp)->insert(lf->lfFaceName);
    return 1;
}

}  // namespace

// Lays the bar out from left to right: the availability button at x 2, the name box at 30, the
// size box at 204, and the tool buttons at 258. It also cuts the 16×16 glyphs that SetColorGlyph
// and ShowFontAvailabilityGauge later copy, so it must run before either of them.
void EditorWindow::BuildFormatToolBar() {
    formatBar.CreateChild(hwnd_, 0, 28, 600, 30);
    formatBar.SetId(editor_ids::formatBar);
    formatBar.SetBackColor(GetSysColor(COLOR_BTNFACE));
    fontAvailability.Create(formatBar.hwnd(), 2, 2, 26, 26, editor_ids::fontAvailability, images_.handle());
    fontAvailability.AddButton(toolFontAvailability, art::FontSafe, "Font Availability", [this] { ShowFontAvailability(); });
    fontNameBox.Create(formatBar.hwnd(), 30, 4, 170, 400, editor_ids::fontNameBox, true, 24);
    formatBar.SetHint(fontNameBox.hwnd(), "Font");
    fontSizeBox.Create(formatBar.hwnd(), 204, 4, 50, 400, editor_ids::fontSizeBox, true, 16);
    formatBar.SetHint(fontSizeBox.hwnd(), "Font Size");
    formatButtons.Create(formatBar.hwnd(), 258, 2, 330, 26, editor_ids::formatButtons, images_.handle());
    ui::ToolBar& t = formatButtons;
    t.AddButton(toolFontColor, art::FontColor, "Font Color", [this] { PickFontColor(); }, ui::ToolStyle::DropDown);
    t.AddSeparator();
    t.AddButton(toolBold, art::Bold, "Bold", [this] { ToggleFontStyle(toolBold); }, ui::ToolStyle::Check);
    t.AddButton(toolItalic, art::Italic, "Italic", [this] { ToggleFontStyle(toolItalic); }, ui::ToolStyle::Check);
    t.AddButton(toolUnderline, art::Underline, "Underline", [this] { ToggleFontStyle(toolUnderline); }, ui::ToolStyle::Check);
    t.AddSeparator();
    // Alignment codes are 0 for left, 2 for center and 1 for right, the same codes ShowAlignment
    // maps back to buttons.
    t.AddButton(toolAlignLeft, art::AlignLeft, "Align Left", [this] { AlignText(0); }, ui::ToolStyle::CheckGroup);
    t.AddButton(toolCenter, art::Center, "Center", [this] { AlignText(2); }, ui::ToolStyle::CheckGroup);
    t.AddButton(toolAlignRight, art::AlignRight, "Align Right", [this] { AlignText(1); }, ui::ToolStyle::CheckGroup);
    // The group starts with Align Left down, matching alignment 0.
    t.SetDown(toolAlignLeft, true);
    t.AddSeparator();
    t.AddButton(toolShadowColor, art::ShadowColor, "Shadow Color", [this] { PickShadowColor(); },
                ui::ToolStyle::DropDown);
    t.AddButton(toolShadowDepth, art::ShadowDepth, "Shadow Depth", [this] { PickShadowDepth(); },
                ui::ToolStyle::DropDown);
    fontNameBox.onChange = [this] { FontNameChanged(); };
    fontSizeBox.onChange = [this] { FontSizeChanged(); };
    fontAvailability.SetHint(toolFontAvailability, "Font Availability");
    // Pristine copies of the two colour glyphs, whose bars are painted over, and
    // a picture of its own for the availability gauge.
    ui::Bitmap32 strip;
    LoadEditorArt("TOOLSTRIP", strip);
    // Glyph index n is read from strip columns n*16 to n*16+15; index 3, for example, reads x 48
    // to 63. The output is first filled with fuchsia, so a strip too narrow for the index leaves a
    // fully see-through glyph. The top byte of each pixel is dropped.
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
    // Count() is read before the image is added, so it is the index the new image gets.
    availabilityImage_ = images_.Count();
    ImageList_AddMasked(images_.handle(), fontSafeGlyph_.handle(), RGB(255, 0, 255));
    fontAvailability.SetImage(toolFontAvailability, availabilityImage_);
}

// A selected_ of -1 is the title and a selected button uses the shared button font. Anything else
// falls to the menu text's font.
FontFields& EditorWindow::TargetFont() {
    if (selected_ == -1) return titleFont_;
    if (SelectedButton()) return buttonFont_;
    return textFont_;
}

int32_t& EditorWindow::TargetShadowColor() {
    if (selected_ == -1) return titleShadowColor_;
    if (SelectedButton()) return buttonShadowColor_;
    return textShadowColor_;
}

int32_t& EditorWindow::TargetShadowDepth() {
    if (selected_ == -1) return titleShadowDepth_;
    if (SelectedButton()) return buttonShadowDepth_;
    return textShadowDepth_;
}

void EditorWindow::FontNameChanged() {
    RecordUndoStep();
    // ShowFormatsOf sets updating_ while it fills the boxes, so a change made then only shows the
    // stored font and does not change it.
    if (updating_) return;
    TargetFont().Name = fontNameBox.ChangedText();
    RenderPreview();
    ShowFontAvailabilityGauge();
}

void EditorWindow::FontSizeChanged() {
    RecordUndoStep();
    if (updating_) return;
    const std::string text = fontSizeBox.ChangedText();
    int32_t size = 0;
    // An empty box is a size being typed, not a wrong one.
    if (text.empty()) return;
    // Text that is not an integer is reported and leaves the stored size as it was.
    if (!ParseIntegerText(text, size)) {
        ShowAppMessage("'" + text + "' is not a valid integer value", mtError, mbOKOnly);
        return;
    }
    // The preview and the player draw sizes of 1 to 500 points; the box keeps
    // what is typed until the next selection shows the size stored.
    TargetFont().Size = kFontPointsRange.Clamp(size);
    RenderPreview();
}

void EditorWindow::ToggleFontStyle(int tool) {
    RecordUndoStep();
    FontFields& f = TargetFont();
    // Styles are stored as -1 for on and 0 for off, the values ShowFormatsOf tests for.
    const int32_t bit = formatButtons.Down(tool) ? -1 : 0;
    if (tool == toolBold) f.Bold = bit;
    else if (tool == toolItalic) f.Italic = bit;
    else f.Underline = bit;
    RenderPreview();
}

void EditorWindow::ShowAlignment(int alignment) {
    // Any code other than 1 or 2 shows as left; 5, for example, puts Align Left down.
    const int down = alignment == 1 ? toolAlignRight : alignment == 2 ? toolCenter : toolAlignLeft;
    for (int tool : {toolAlignLeft, toolCenter, toolAlignRight}) formatButtons.SetDown(tool, tool == down);
}

void EditorWindow::AlignText(int alignment) {
    // Clicks that arrive while ShowFormatsOf sets the buttons are ignored. SetTextAlignment itself
    // skips only the render while updating_ is set.
    if (updating_) return;
    SetTextAlignment(alignment);
}

void EditorWindow::SetTextAlignment(int alignment) {
    RecordUndoStep();
    TargetFont().Alignment = alignment;
    if (!updating_) RenderPreview();
    ShowAlignment(alignment);
}

// Windows of pickers that Replace has swapped out are held until neither picker is on screen, and
// only then released together.
void EditorWindow::FreeReplacedPickers() {
    if (replacedWindows_.empty()) return;
    auto open = [](const ui::Form* f) { return f && f->hwnd() && IsWindowVisible(f->hwnd()); };
    if (open(picker_.get()) || open(shadowPicker_.get())) return;
    replacedWindows_.clear();
}

void EditorWindow::PickFontColor() {
    const RECT r = formatButtons.ButtonScreenRect(toolFontColor);
    OpenColorPicker(1, static_cast<uint32_t>(TargetFont().Color), r.left + 1, r.bottom + 1);
}

void EditorWindow::PickShadowColor() {
    const RECT r = formatButtons.ButtonScreenRect(toolShadowColor);
    OpenColorPicker(2, static_cast<uint32_t>(TargetShadowColor()), r.left + 1, r.bottom + 1);
}

void EditorWindow::OpenColorPicker(int target, uint32_t color, int x, int y) {
    colorTarget_ = target;
    pickedColor_ = color & 0x00FFFFFFu;
    Replace(picker_, std::make_unique<ColorPicker>(*this));
    picker_->Open(x, y);
}

// Mode 1 is the font colour, mode 2 the shadow colour and mode 3 the menu colour, matching the
// target numbers passed to OpenColorPicker.
void EditorWindow::ApplyPickedColor(int mode, bool recordUndo) {
    // Recording the step lets messages run, and a picker opened meanwhile sets
    // the picked colour anew: this pick's colour is taken first.
    const int32_t color = static_cast<int32_t>(pickedColor_ & 0x00FFFFFFu);
    if (recordUndo) RecordUndoStep();
    if (mode == 1) {
        TargetFont().Color = color;
        // The addresses are compared to tell whether the menu text is the target; its label then
        // takes the colour as well.
        if (&TargetFont() == &textFont_) menuTextLabel->SetColor(static_cast<COLORREF>(color));
        RenderPreview();
        SetColorGlyph(static_cast<uint32_t>(color), 1);
    } else if (mode == 2) {
        int32_t& depth = TargetShadowDepth();
        // The menu text's shadow is shown by its own label, which is recoloured or placed instead
        // of re-rendering the preview.
        const bool accessory = &depth == &textShadowDepth_;
        // A shadow colour for a text without shadow turns the shadow on.
        if (depth == 0) {
            depth = 1;
            if (accessory) PlaceTextShadowLabel();
        }
        TargetShadowColor() = color;
        if (accessory) menuTextShadowLabel->SetColor(static_cast<COLORREF>(color));
        SetColorGlyph(static_cast<uint32_t>(color), 2);
        if (!accessory) RenderPreview();
    } else if (mode == 3) {
        SetMenuColor(static_cast<COLORREF>(color));
        TintAndRender(true);
        ShowTip(6);
    }
    dirty_ = true;
}

void EditorWindow::SetShadowDepth(int depth) {
    // Choosing the depth already set records no undo step.
    if (TargetShadowDepth() == depth) return;
    RecordUndoStep();
    // The selection may have changed while the step was recorded; the depth
    // goes to the element selected now, whose state the step holds too.
    int32_t& target = TargetShadowDepth();
    target = depth;
    if (&target == &textShadowDepth_) PlaceTextShadowLabel();
    else RenderPreview();
    dirty_ = true;
}

void EditorWindow::SetColorGlyph(uint32_t color, int which) {
    // The glyph's see-through colour is fuchsia, lime when the bar itself is fuchsia.
    color &= 0x00FFFFFFu;
    const uint32_t barPixel = ColorToPixel(color);
    // A bar of exactly fuchsia, 0x00FF00FF, switches the key to lime, so the bar is not drawn as a
    // hole.
    const uint32_t keyPixel = barPixel == 0x00FF00FFu ? 0x0000FF00u : 0x00FF00FFu;
    const ui::Bitmap32& pristine = which == 1 ? fontColorGlyph_ : shadowColorGlyph_;
    ui::Bitmap32 glyph(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // A pristine glyph that was never cut to 16 wide gives only key pixels above the bar.
            uint32_t p = pristine.Width() == 16 ? pristine.At(x, y) & 0x00FFFFFFu : 0x00FF00FFu;
            if (p == 0x00FF00FFu) p = keyPixel;
            // The bottom four rows, 12 to 15, are the colour bar.
            if (y >= 12) p = barPixel;
            glyph.At(x, y) = p;
        }
    images_.Replace(which == 1 ? art::FontColor : art::ShadowColor, glyph.handle(), PixelToColor(keyPixel));
    InvalidateRect(formatButtons.hwnd(), nullptr, TRUE);
}

void EditorWindow::ShowFontAvailabilityGauge() {
    ui::Bitmap32 glyph(16, 16);
    // Title and button text are rendered into images, so they always show the safe glyph. Their
    // tag of -1 selects the rendered-text message in ShowFontAvailability.
    if (selected_ == -1 || SelectedButton()) {
        availabilityTag_ = -1;
        fontAvailability.SetHint(toolFontAvailability, "Font Safe: text will be rendered into menu");
        glyph.CopyFrom(fontSafeGlyph_);
    } else {
        // A name typed that is not an entry of the box counts as not found.
        const std::string& name = TargetFont().Name;
        // Popularity of 10 or more draws a gauge from the template; below 10 shows the rare glyph.
        const int p = fontNameBox.FindExact(name) >= 0 ? FontPopularity(name) : 0;
        availabilityTag_ = p;
        if (p >= 10) {
            fontAvailability.SetHint(toolFontAvailability, std::to_string(p) + "% popularity");
            glyph.CopyFrom(gaugeTemplate_);
            PaintGauge(glyph, p);
        } else {
            fontAvailability.SetHint(toolFontAvailability, "Less than 10% popularity");
            glyph.CopyFrom(fontRareGlyph_);
        }
    }
    images_.Replace(availabilityImage_, glyph.handle(), RGB(255, 0, 255));
    InvalidateRect(fontAvailability.hwnd(), nullptr, TRUE);
}

void EditorWindow::ShowFontAvailability() {
    const std::string tail =
        "% of computers have the font you have selected.\r\rIf the user does not have the font you select Windows "
        "will\rsubstitute the font for one they do have.";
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
    EnumFontFamiliesExA(dc, &lf, CollectFont, reinterpret_cast<LPARAM>(&names), 0);
    ReleaseDC(nullptr, dc);
    fontNameBox.Clear();
    // The box keeps the order given: installed fonts alphabetically...
    SendMessageA(fontNameBox.hwnd(), CB_INITSTORAGE, names.size() + 14, names.size() * 16);
    for (const std::string& n : names) fontNameBox.InsertItem(-1, n);
    // ...and the popular ones above them, parted from them by a row of dashes
    // that stands between the twelfth and the thirteenth of them.
    for (int i = 0; i < 13; ++i) fontNameBox.InsertItem(i, RowName(FontPopularityTable()[i]));
    fontNameBox.InsertItem(12, std::string(12, '\x97'));
    // The first popular font is chosen at the start.
    fontNameBox.SetItemIndex(0);
    fontSizeBox.Clear();
    // Sizes run from 4 to 72, so index 8 selects "12".
    for (int size = 4; size <= 72; ++size) fontSizeBox.AddItem(std::to_string(size));
    fontSizeBox.SetItemIndex(8);
}

void EditorWindow::ShowFormatsOf(FormatTarget which) {
    // The flag is restored at the end rather than cleared, so a call made while updating_ was
    // already set leaves it set.
    const bool wasUpdating = updating_;
    updating_ = true;
    const FontFields& f = which == FormatTarget::Title ? titleFont_ : which == FormatTarget::Buttons ? buttonFont_ : textFont_;
    const int at = fontNameBox.FindExact(f.Name);
    // A stored name that is not in the box leaves the box showing its previous choice.
    if (at >= 0) fontNameBox.SetItemIndex(at);
    ShowFontAvailabilityGauge();
    fontSizeBox.SetText(std::to_string(f.Size));
    pickedColor_ = static_cast<uint32_t>(f.Color) & 0x00FFFFFFu;
    SetColorGlyph(pickedColor_, 1);
    formatButtons.SetDown(toolBold, f.Bold == -1);
    formatButtons.SetDown(toolItalic, f.Italic == -1);
    formatButtons.SetDown(toolUnderline, f.Underline == -1);
    ShowAlignment(f.Alignment);
    const int32_t shadow = which == FormatTarget::Title ? titleShadowColor_ : which == FormatTarget::Buttons ? buttonShadowColor_
                                                                                                     : textShadowColor_;
    // pickedColor_ is used first for the font glyph and then for the shadow glyph, so it ends
    // holding the shadow colour.
    pickedColor_ = static_cast<uint32_t>(shadow) & 0x00FFFFFFu;
    SetColorGlyph(pickedColor_, 2);
    updating_ = wasUpdating;
}

// Replace puts the new picker in place of any earlier one; FreeReplacedPickers later releases the
// earlier one's window.
void EditorWindow::PickShadowDepth() {
    const RECT r = formatButtons.ButtonScreenRect(toolShadowDepth);
    Replace(shadowPicker_, std::make_unique<ShadowDepthPicker>(*this));
    shadowPicker_->ShowAt(r.left + 1, r.bottom + 1);
}
