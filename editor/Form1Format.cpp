// The text formatting tool bar: the font and size boxes, the style, alignment,
// colour and shadow buttons, and showing the format of the selected text.
#include <algorithm>
#include <set>

#include "EditorArt.h"
#include "EditorIds.h"
#include "Form1.h"
#include "frmShadowSets.h"

using namespace editor_ids;

namespace {

// The most common fonts, most common first; the font box offers them above the
// alphabetical list of installed fonts.
const char* const kPopularFonts[13] = {"Arial",          "Times New Roman", "Arial Black", "Courier New", "Verdana",
                                       "Comic Sans MS",  "Courier",         "Monospace",   "Sans-Serif",  "Serif",
                                       "Trebuchet MS",   "Georgia",         "Impact"};

int CALLBACK CollectFont(const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM lp) {
    // Vertical fonts ("@Name") are not offered.
    if (lf->lfFaceName[0] != '@') reinterpret_cast<std::set<std::string>*>(lp)->insert(lf->lfFaceName);
    return 1;
}

}  // namespace

void TForm1::BuildFormatToolBar() {
    ToolBar3.CreateChild(hwnd_, 0, 28, 600, 30);
    ToolBar3.SetId(editor_ids::ToolBar3);
    ToolBar3.SetBackColor(GetSysColor(COLOR_BTNFACE));
    ToolBar3Gauge.Create(ToolBar3.hwnd(), 2, 2, 26, 26, editor_ids::ToolBar3Gauge, images_.handle());
    ToolBar3Gauge.AddButton(ToolButton(37), art::FontSafe, "Font Availability", nullptr);
    cmbTB000.Create(ToolBar3.hwnd(), 30, 4, 170, 400, editor_ids::cmbTB000, true, 24);
    ToolBar3.SetHint(cmbTB000.hwnd(), "Font");
    cmbTB001.Create(ToolBar3.hwnd(), 204, 4, 50, 400, editor_ids::cmbTB001, true, 16);
    ToolBar3.SetHint(cmbTB001.hwnd(), "Font Size");
    ToolBar3Buttons.Create(ToolBar3.hwnd(), 258, 2, 330, 26, editor_ids::ToolBar3Buttons, images_.handle());
    ui::ToolBar& t = ToolBar3Buttons;
    t.AddButton(ToolButton(51), art::FontColor, "Font Color", nullptr, ui::ToolStyle::DropDown);
    t.AddSeparator();
    t.AddButton(ToolButton(53), art::Bold, "Bold", nullptr, ui::ToolStyle::Check);
    t.AddButton(ToolButton(54), art::Italic, "Italic", nullptr, ui::ToolStyle::Check);
    t.AddButton(ToolButton(55), art::Underline, "Underline", nullptr, ui::ToolStyle::Check);
    t.AddSeparator();
    t.AddButton(ToolButton(57), art::AlignLeft, "Align Left", nullptr, ui::ToolStyle::CheckGroup);
    t.AddButton(ToolButton(58), art::Center, "Center", nullptr, ui::ToolStyle::CheckGroup);
    t.AddButton(ToolButton(59), art::AlignRight, "Align Right", nullptr, ui::ToolStyle::CheckGroup);
    t.SetDown(ToolButton(57), true);
    t.AddSeparator();
    t.AddButton(ToolButton(61), art::ShadowColor, "Shadow Color", nullptr, ui::ToolStyle::DropDown);
    t.AddButton(ToolButton(62), art::ShadowDepth, "Shadow Depth", [this] { ToolButton62Click(); },
                ui::ToolStyle::DropDown);
    // Changing the format from the bar comes with the formatting commands.
    for (int n : {51, 53, 54, 55, 57, 58, 59, 61}) t.SetEnabled(ToolButton(n), false);
    ToolBar3Gauge.SetEnabled(ToolButton(37), false);
    cmbTB000.SetEnabled(false);
    cmbTB001.SetEnabled(false);
}

void TForm1::FillFontBoxes() {
    std::set<std::string> names;
    HDC dc = GetDC(nullptr);
    LOGFONTA lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExA(dc, &lf, CollectFont, reinterpret_cast<LPARAM>(&names), 0);
    ReleaseDC(nullptr, dc);
    cmbTB000.Clear();
    // The box keeps the order given: installed fonts alphabetically...
    SendMessageA(cmbTB000.hwnd(), CB_INITSTORAGE, names.size() + 14, names.size() * 16);
    for (const std::string& n : names) cmbTB000.InsertItem(-1, n);
    // ...and the popular ones above them, parted from them by a row of dashes
    // that stands between the twelfth and the thirteenth of them.
    for (int i = 0; i < 13; ++i) cmbTB000.InsertItem(i, kPopularFonts[i]);
    cmbTB000.InsertItem(12, std::string(12, '\x97'));
    cmbTB000.SetItemIndex(0);
    cmbTB001.Clear();
    for (int size = 4; size <= 72; ++size) cmbTB001.AddItem(std::to_string(size));
    cmbTB001.SetItemIndex(8);
}

void TForm1::SetToolbarFormats(FormatTarget which) {
    const bool wasUpdating = updating_;
    updating_ = true;
    const TFontFields& f = which == FormatTarget::Title ? lblTitle : which == FormatTarget::Buttons ? lblBtn : lblAcc;
    const int at = cmbTB000.FindExact(f.Name);
    if (at >= 0) cmbTB000.SetItemIndex(at);
    cmbTB001.SetText(std::to_string(f.Size));
    ToolBar3Buttons.SetDown(ToolButton(53), f.Bold == -1);
    ToolBar3Buttons.SetDown(ToolButton(54), f.Italic == -1);
    ToolBar3Buttons.SetDown(ToolButton(55), f.Underline == -1);
    const int align = f.Alignment == 1 ? 59 : f.Alignment == 2 ? 58 : 57;
    for (int n : {57, 58, 59}) ToolBar3Buttons.SetDown(ToolButton(n), n == align);
    updating_ = wasUpdating;
}

void TForm1::ToolButton62Click() {
    const RECT r = ToolBar3Buttons.ButtonScreenRect(ToolButton(62));
    shadowPicker_ = std::make_unique<TfrmShadowSets>(*this);
    shadowPicker_->ShowAt(r.left + 1, r.bottom + 1);
}
