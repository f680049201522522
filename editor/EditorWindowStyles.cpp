// The Menu Style palette: the style list with the sixteen built-in styles and
// those added from style files, applying a style, the preset swatches, the menu
// colour and Auto Adjust.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "BuiltInStyles.h"
#include "DocumentNames.h"
#include "EditorArt.h"
#include "EditorIds.h"
#include "FileSys.h"
#include "EditorWindow.h"
#include "MenuRender.h"
#include "SkinResources.h"
#include "StyleFile.h"
#include "SharedRoutines.h"

using namespace editor_ids;

namespace {

// Index in this table is a style's animation number; OpenStyle limits file values to 0..14 to
// match, and animationList is filled in this order, so SetItemIndex(st.Animation) picks the
// matching name.
const char* const kAnimations[15] = {
    "Do Not Animate Buttons",         "Glide In from Top, Top Down",    "Glide In from Right, Top Down",
    "Glide In from Bottom, Top Down", "Glide In from Left, Top Down",   "Fly In from Corner, Top Down",
    "Spill Out, Top Down",            "Glide In & Spill Out, Top Down", "Glide In from Top, Bottom Up",
    "Glide In from Right, Bottom Up", "Glide In from Bottom, Bottom Up", "Glide In from Left, Bottom Up",
    "Fly In from Corner, Bottom Up",  "Spill Out, Bottom Up",           "Glide In & Spill Out, Bottom Up",
};

// Each true flag becomes -1 and each false one 0; an alignment outside 0..2 becomes 0, for example
// 5 gives 0.
FontFields FontOf(const StyleFileFont& f) {
    FontFields out;
    out.Name = f.Face;
    out.Size = f.Size;
    out.Bold = f.Bold ? -1 : 0;
    out.Italic = f.Italic ? -1 : 0;
    out.Underline = f.Underline ? -1 : 0;
    out.Alignment = f.Alignment >= 0 && f.Alignment <= 2 ? f.Alignment : 0;
    out.Color = f.Color;
    return out;
}

// The style's face, size, style bits and alignment; the colour stays.
void TakeFont(FontFields& target, const FontFields& style) {
    // The whole struct is assigned, so the colour has to be saved first and written back after.
    const int32_t color = target.Color;
    target = style;
    target.Color = color;
}

}  // namespace

void EditorWindow::BuildStylePalette() {
    // The Menu Style palette is the third palette, palettes_[2].
    ui::Form& b = palettes_[2].Body;
    AddPaletteLabel(b, "Menu Style", 8, 12, 199, 14);
    styleList.Create(b.hwnd(), 8, 28, 199, 300, editor_ids::styleList, false, 28);
    styleList.onSelect = Guarded(&EditorWindow::StyleChosen);
    AddPaletteLabel(b, "Presets", 8, 58, 199, 14);
    // Five swatches 30 pixels apart: left edges 8, 38, 68, 98 and 128; i is captured by value so
    // each swatch keeps its own index.
    for (int i = 0; i < 5; ++i) {
        ui::ColorBox* p = b.Add(std::make_unique<ui::ColorBox>(&b));
        p->SetBounds(8 + i * 30, 74, 26, 22);
        p->onClick = [this, i] { RunCommand([this, i] { PresetClick(i); }); };
        presets_[static_cast<size_t>(i)] = p;
    }
    AddPaletteLabel(b, "Menu Color", 8, 104, 199, 14);
    menuColorBox = b.Add(std::make_unique<ui::ColorBox>(&b));
    menuColorBox->SetBounds(8, 120, 146, 22);
    menuColorButton.Create(b.hwnd(), "", 156, 120, 22, 22, editor_ids::menuColorButton);
    menuColorButton.SetIcon(ImageList_GetIcon(images_.handle(), art::DownArrow, ILD_TRANSPARENT));
    // Opens picker 3 one pixel inside the box's left edge and one pixel below its bottom,
    // converted from the palette body's client coordinates to screen coordinates.
    auto pickMenuColor = [this] {
        POINT p{menuColorBox->Left() + 1, menuColorBox->Top() + menuColorBox->Height() + 1};
        ClientToScreen(palettes_[2].Body.hwnd(), &p);
        OpenColorPicker(3, static_cast<uint32_t>(MenuColor()), p.x, p.y);
    };
    menuColorBox->onMouseDown = [pickMenuColor](ui::MouseEvent& e) {
        if (e.button == 1) pickMenuColor();
    };
    menuColorButton.onClick = pickMenuColor;
    autoAdjust.Create(b.hwnd(), "Auto Adjust", 8, 150, 199, 18, editor_ids::autoAdjust);
    // Set before onClick is attached, so starting checked never runs AutoAdjustClicked.
    autoAdjust.SetCheckedSilently(true);
    autoAdjust.onClick = [this] { AutoAdjustClicked(); };
    AddPaletteLabel(b, "Button Animation", 8, 176, 199, 14);
    animationList.Create(b.hwnd(), 8, 192, 171, 300, editor_ids::animationList, false, 15);
    for (const char* a : kAnimations) animationList.AddItem(a);
    // The first animation is selected before onSelect is attached, so no undo step is recorded at
    // build time.
    animationList.SetItemIndex(0);
    animationList.onSelect = [this] { AnimationChosen(); };
    animateNowBar.Create(b.hwnd(), 182, 190, 26, 26, 0, images_.handle());
    animateNowBar.AddButton(toolAnimateNow, art::Animate, "Animate buttons now", [this] { AnimateButtonsInPreview(); });
}

void EditorWindow::LoadBuiltInStyles() {
    const SkinLoader skins = SkinsFromResources();
    const auto& table = BuiltInStyles();
    for (int s = 0; s < kBuiltInStyleCount; ++s) {
        const BuiltInStyle& b = table[static_cast<size_t>(s)];
        StyleEntry e;
        e.Name = b.name;
        // A missing skin is only traced; the entry is still added so styles_ and the list keep the
        // same indexes.
        if (!skins(s, e.Skin, e.Mask)) DebugTrace(std::string("the skin of a built-in style is missing: ") + b.name, s);
        e.TitleFont = FontFieldsOf(b.titleFont, 0);
        e.TextFont = FontFieldsOf(b.textFont, 0);
        e.ButtonFont = FontFieldsOf(b.buttonFont, 0);
        e.TitleX = b.titleX;
        e.TitleY = b.titleY;
        e.Animation = b.animation;
        styles_.push_back(std::move(e));
        // styles_ and styleList grow together, so a list index is also an index into styles_,
        // which StyleChosen relies on.
        styleList.AddItem(b.name);
    }
}

void EditorWindow::GetStyles() {
    const std::string folder = editorFolder_ + "styles\\";
    for (const std::string& name : StyleFilesIn(folder)) {
        // The table holds five added styles; further files are left alone.
        if (static_cast<int>(styles_.size()) >= kStyleTableSize) break;
        OpenStyle(folder + name);
    }
}

// Appends one style from a file; name and message are filled only on success, and either may be
// null.
bool EditorWindow::OpenStyle(const std::string& path, std::string* name, std::string* message) {
    if (static_cast<int>(styles_.size()) >= kStyleTableSize) {
        // The added-style limit is the table size less the built-in styles.
        ShowAppMessage("The style could not be added: the Menu Style list holds no more than " +
                           std::to_string(kStyleTableSize - kBuiltInStyleCount) + " added styles.",
                       mtInformation, mbOKOnly);
        return false;
    }
    StyleFile f;
    if (!ReadStyleFile(path, f)) {
        ShowAppMessage("Style file could not be read.", mtError, mbOKOnly);
        return false;
    }
    StyleEntry e;
    e.Name = f.Name;
    e.Skin = std::move(f.Skin);
    e.Mask = std::move(f.Mask);
    e.TextFont = FontOf(f.TextFont);
    e.ButtonFont = FontOf(f.ButtonFont);
    e.TitleFont = FontOf(f.TitleFont);
    e.TitleX = f.TitleX;
    e.TitleY = f.TitleY;
    // Out-of-range animation numbers fall back to 0, for example 20 gives 0.
    e.Animation = f.Animation >= 0 && f.Animation <= 14 ? f.Animation : 0;
    styles_.push_back(std::move(e));
    styleList.AddItem(f.Name);
    if (name) *name = f.Name;
    if (message) *message = f.Message;
    return true;
}

// An index outside styles_ gives default parameters instead of reading a skin.
StyleParams EditorWindow::StyleParamsOf(int s) const {
    StyleParams p;
    if (s >= 0 && s < static_cast<int>(styles_.size())) ReadStyleParams(styles_[static_cast<size_t>(s)].Skin, &p);
    return p;
}

bool EditorWindow::IsPhotoStyle(int s) const { return StyleParamsOf(s).photo; }

void EditorWindow::StyleChosen() {
    // The step is recorded before anything changes, so undo returns to the previous style.
    RecordUndoStep();
    int s = styleList.ItemIndex();
    try {
        while (s >= 0 && s < static_cast<int>(styles_.size())) {
            // While updating_ is true AnimationChosen returns at once, so setting the list below
            // is not recorded as a user step.
            updating_ = true;
            const StyleEntry& st = styles_[static_cast<size_t>(s)];
            const StyleParams params = StyleParamsOf(s);
            for (int i = 0; i < 5; ++i)
                presets_[static_cast<size_t>(i)]->SetColor(static_cast<COLORREF>(PixelToColor(params.presets[static_cast<size_t>(i)])));
            // The first preset becomes the menu colour.
            SetMenuColor(presets_[0]->Color());
            photoStyle_ = params.photo;
            usePhotoAspectRatio.SetEnabled(photoStyle_);
            // Flags become depths: 2 pixels for the title, 1 for text and buttons.
            titleShadowDepth_ = params.titleShadowDepth ? 2 : 0;
            textShadowDepth_ = params.textShadowDepth ? 1 : 0;
            buttonShadowDepth_ = params.buttonShadowDepth ? 1 : 0;
            TakeFont(titleFont_, st.TitleFont);
            // The text font goes through a copy and SetTextFont instead of being taken directly
            // like the title and button fonts.
            FontFields acc = textFont_;
            TakeFont(acc, st.TextFont);
            SetTextFont(acc);
            PlaceTextShadowLabel();
            TakeFont(buttonFont_, st.ButtonFont);
            animationList.SetItemIndex(st.Animation);
            if (buttonGap.Enabled()) buttonGap.SetPosition(8);
            selected_ = 0;
            ShowButtonProperties();
            ShowFormatsOf(FormatTarget::Text);
            updating_ = true;
            // The document's own photo; another is asked for when it has none.
            if (photoStyle_ && !UseDocumentPhoto()) SetBackgroundImage();
            // A photo style without a usable photo is dropped: the loop runs again with style 0
            // selected.
            if (photoStyle_ && !PhotoReady()) {
                // No photo, no photo style.
                s = 0;
                styleList.SetItemIndex(0);
                continue;
            }
            TintAndRender(true);
            if (photoStyle_ && autoSizeMenu.Checked()) PhotoAspectRatioClicked();
            break;
        }
    } catch (const std::exception& e) {
        DebugTrace(std::string("applying a style: ") + e.what(), s);
    }
    updating_ = false;
    ShowTip(2);
    // s is tested after any fallback, so these tips follow the style actually applied.
    if (photoStyle_) ShowTip(settings_.TipFlags[3] ? 4 : 3);
    if (s == kMyBackgroundStyle) ShowTip(8);
}

void EditorWindow::AnimationChosen() {
    if (updating_ || loading_) return;
    // The step is recorded with the animation chosen before; arrow keys that
    // run through the list one after another are one step.
    const int chosen = animationList.ItemIndex();
    // For example, the list was at 3 and the user picks 5 outside a typing run: the list goes back
    // to 3 so the recorded step holds 3, then 5 is put back. Within a run no step is recorded.
    const bool recorded = !TypingRunGoesOn(TypingField::Animation);
    if (recorded) animationList.SetItemIndex(animationList.PreviousIndex());
    TypedIn(TypingField::Animation);
    if (recorded) animationList.SetItemIndex(chosen);
    dirty_ = true;
    AnimateButtonsInPreview();
}

// The box itself holds the menu colour; there is no separate field.
void EditorWindow::SetMenuColor(COLORREF c) { menuColorBox->SetColor(c); }

COLORREF EditorWindow::MenuColor() const { return menuColorBox->Color(); }

void EditorWindow::PresetClick(int n) {
    RecordUndoStep();
    SetMenuColor(presets_[static_cast<size_t>(n)]->Color());
    TintAndRender(true);
}

void EditorWindow::AutoAdjustClicked() {
    RecordUndoStep();
    TintAndRender(true);
    // The tip is shown only when Auto Adjust has been switched off.
    if (!autoAdjust.Checked()) ShowTip(7);
}

void EditorWindow::OpenStyleFileDocument(const std::string& fileName, const std::string& folder, const std::string& marker) {
    // Every exit path clears loading_, updating_ and busy_ through this.
    auto clear = [this] { loading_ = updating_ = busy_ = false; };
    const std::string path = folder + fileName;
    if (marker != StyleFileMarker()) {
        ShowAppMessage("The opened file contained a new menu style in an unrecognized format", mtWarning, mbOKOnly);
        clear();
        NewMenu();
        return;
    }
    std::string name, message;
    // OpenStyle has already shown its own message; no new menu is started in this case.
    if (!OpenStyle(path, &name, &message)) {
        clear();
        return;
    }
    const int answer = ShowAppMessage("The opened file contained a new menu style (" + name +
                                          "), which has been added to the Menu Style list. Do you wish to keep "
                                          "this style for use in other menus?",
                                      mtConfirmation, mbYesNoCancel);
    // Only Yes copies the file into the styles folder; other answers leave the style in the list
    // without copying it.
    if (answer == mrYes) {
        const std::string styles = editorFolder_ + "styles\\";
        const std::string target = styles + KeptStyleFileName(fileName);
        DebugTrace("Copying File: " + path, 0);
        DebugTrace("To: " + target, 0);
        fs::MakeFolder(styles);
        if (!fs::CopyFileOver(path, target, fs::Durability::Flushed))
            ShowAppMessage("The style could not be kept: it cannot be copied to\r\r" + target, mtError, mbOKOnly);
    }
    if (!message.empty()) ShowAppMessage(message, mtInformation, mbOKOnly);
    clear();
    NewMenu();
    // The style just added is the last list item; StyleChosen is called directly to apply it to
    // the new menu.
    styleList.SetItemIndex(styleList.Count() - 1);
    StyleChosen();
}
