// The style engine behind the preview: the working skin tinted with the menu
// colour, the user's photo and its scaler, kept from one render to the next; the
// render itself; and the Custom Properties palette that steers it.
#include <algorithm>
#include <cmath>

#include "EditorIds.h"
#include "FileSys.h"
#include "EditorWindow.h"
#include "MenuRender.h"
#include "MenuBehavior.h"
#include "CommandWizard.h"
#include "CustomButtonStyleDialog.h"
#include "DocumentNames.h"
#include "EditorPixels.h"
#include "PathVerdict.h"
#include "PhotoLoad.h"
#include "SharedRoutines.h"
#include "Tint.h"

using namespace editor_ids;

namespace {

// The width of the smallest screen a menu is meant for.
constexpr int kScreenWidthWarned = 1024;

// Equal only when sizes match and every pixel matches; two empty images count as equal.
bool SamePixels(const PixelSurface& a, const PixelSurface& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::equal(a.Pixels(), a.Pixels() + size_t(a.Width()) * a.Height(), b.Pixels());
}

}  // namespace

void EditorWindow::BuildCustomPalette() {
    ui::Form& b = palettes_[3].Body;
    backgroundImageButton.Create(b.hwnd(), "Set Background Image...", 8, 12, 199, 25, editor_ids::backgroundImageButton);
    backgroundImageButton.onClick = [this] { SetBackgroundImage(); };
    autoSizeMenu.Create(b.hwnd(), "Auto Size Menu", 8, 44, 199, 18, editor_ids::autoSizeMenu);
    autoSizeMenu.onClick = [this] { AutoSizeMenuClicked(); };
    // One row per size bar: caption, value label, bar, the bar's range and large step, and the
    // typing field its drags are counted under.
    struct Bar {
        ui::ScrollBar& bar;
        ui::StaticText& value;
        int valueId, barId;
        const char* caption;
        int y, min, max, large;
        TypingField field;
    };
    Bar bars[] = {
        {menuWidth, menuWidthValue, editor_ids::menuWidthValue, editor_ids::menuWidth, "Menu Width:", 66, 80, 1024, 40,
         TypingField::MenuWidth},
        {menuHeight, menuHeightValue, editor_ids::menuHeightValue, editor_ids::menuHeight, "Menu Height:", 104, 60, 768,
         40, TypingField::MenuHeight},
        {buttonWidth, buttonWidthValue, editor_ids::buttonWidthValue, editor_ids::buttonWidth, "Button Width:", 190, 10,
         240, 10, TypingField::ButtonWidth},
        {buttonHeight, buttonHeightValue, editor_ids::buttonHeightValue, editor_ids::buttonHeight, "Button Height:", 228,
         10, 120, 10, TypingField::ButtonHeight},
        {buttonGap, buttonGapValue, editor_ids::buttonGapValue, editor_ids::buttonGap, "Button Gap:", 266, 0, 32, 4,
         TypingField::ButtonGap},
    };
    // Each row puts its caption at `y`, its value right-aligned at x = 150 (starting as the bar's
    // minimum), and the bar 16 pixels lower. For example, Menu Width has its caption at 66 and its
    // bar at 82, ranging from 80 to 1024 with a large step of 40.
    for (Bar& x : bars) {
        sizeLabels_.push_back(AddPaletteLabel(b, x.caption, 8, x.y, 120, 14));
        x.value.Create(b.hwnd(), std::to_string(x.min), 150, x.y, 57, 14, x.valueId, SS_RIGHT);
        x.bar.Create(b.hwnd(), 8, x.y + 16, 199, 17, x.barId, x.min, x.max, x.large);
        // A drag, like a run of keys, is one undo step, recorded while the bar
        // still has its old value; the document counts as changed at once.
        const TypingField field = x.field;
        x.bar.beforeUserChange = [this, field] {
            if (updating_ || loading_) return;
            TypedIn(field);
            dirty_ = true;
        };
    }
    menuWidth.onChange = [this] { MenuWidthChanged(); };
    menuHeight.onChange = [this] { MenuHeightChanged(); };
    buttonWidth.onChange = [this] { ButtonSizeBarChanged(buttonWidth, buttonWidthValue); };
    buttonHeight.onChange = [this] { ButtonSizeBarChanged(buttonHeight, buttonHeightValue); };
    buttonGap.onChange = [this] { ButtonSizeBarChanged(buttonGap, buttonGapValue); };
    // Sizes a new editor starts from, until auto size or the user sets them.
    menuWidth.SetPosition(400);
    menuHeight.SetPosition(300);
    buttonWidth.SetPosition(100);
    buttonHeight.SetPosition(28);
    buttonGap.SetPosition(8);
    // The box starts disabled.
    usePhotoAspectRatio.Create(b.hwnd(), "Use Photo Aspect Ratio", 8, 144, 199, 18, editor_ids::usePhotoAspectRatio);
    usePhotoAspectRatio.onClick = [this] { PhotoAspectRatioClicked(); };
    usePhotoAspectRatio.SetEnabled(false);
    autoSizeButtons.Create(b.hwnd(), "Auto Size Buttons", 8, 168, 199, 18, editor_ids::autoSizeButtons);
    autoSizeButtons.onClick = [this] { AutoSizeButtonsClicked(); };
}

// The chosen style is clamped into `styles_`; with no styles, nothing is tinted. The tint always
// starts from a fresh copy of the style's skin, so tints never build up.
void EditorWindow::TintWorkingSkin(bool adjustToColor, bool takeTextColors) {
    const int s = std::max(0, std::min(styleList.ItemIndex(), static_cast<int>(styles_.size()) - 1));
    if (styles_.empty()) return;
    workingSkin_ = styles_[static_cast<size_t>(s)].Skin;
    const uint32_t color = static_cast<uint32_t>(MenuColor());
    if (adjustToColor) TintAutoAdjust(workingSkin_, color);
    else TintDirect(workingSkin_, color);
    // Text colours are taken from the tinted skin only when asked for. If `PickSkinTextColors`
    // fails, every font and shadow colour keeps its value.
    if (!takeTextColors) return;
    SkinTextColors c;
    if (!PickSkinTextColors(workingSkin_, c)) return;
    titleFont_.Color = static_cast<int32_t>(c.Title);
    textFont_.Color = static_cast<int32_t>(c.Text);
    menuTextLabel->SetColor(static_cast<COLORREF>(c.Text));
    buttonFont_.Color = static_cast<int32_t>(c.Button);
    titleShadowColor_ = static_cast<int32_t>(c.TitleShadow);
    textShadowColor_ = static_cast<int32_t>(c.TextShadow);
    menuTextShadowLabel->SetColor(static_cast<COLORREF>(c.TextShadow));
    buttonShadowColor_ = static_cast<int32_t>(c.ButtonShadow);
}

// Without Auto Adjust, the plain tint path is taken. While `busy_` is set, neither path tints or
// renders.
void EditorWindow::TintAndRender(bool takeTextColors) {
    if (!autoAdjust.Checked()) {
        TintPlainAndRender(takeTextColors);
        return;
    }
    if (busy_) return;
    TintWorkingSkin(true, takeTextColors);
    RenderPreview();
}

void EditorWindow::TintPlainAndRender(bool takeTextColors) {
    if (busy_) return;
    TintWorkingSkin(false, takeTextColors);
    RenderPreview();
}

// A `rerender_` of 0 stays 0; any other value, such as -1 after a render or 10 from a size bar,
// becomes 1. Only one message is posted at a time, and a failed post leaves `renderPosted_` false
// so the next call tries again.
void EditorWindow::RenderSoon() {
    // The next turn of the message loop renders, with every key that has come by
    // then; the box shows each key at once, whatever a render costs.
    if (rerender_ < 0 || rerender_ > 1) rerender_ = 1;
    if (!renderPosted_ && hwnd_) renderPosted_ = PostMessageA(hwnd_, kRenderPreviewMessage, 0, 0) != FALSE;
}

// The flag is cleared first so a later `RenderSoon` can post again. A `rerender_` below 0 means a
// render has already happened since the request.
void EditorWindow::RenderPosted() {
    renderPosted_ = false;
    // A command that waits for the user in a dialog renders when it needs to;
    // the render asked for waits until it has ended.
    if (rerender_ < 0 || rendering_ > 0 || busy_ || commandRunning_ || loading_) return;
    RenderPreview();
}

// Any width of 1024 or less gives empty text and clears the warning; 1100, for example, shows the
// warning. The bar is written only when its text changes.
void EditorWindow::ShowWidthWarning(int menuWidth) {
    std::string text;
    if (menuWidth > kScreenWidthWarned)
        text = "The menu is " + std::to_string(menuWidth) + " pixels wide: a screen " +
               std::to_string(kScreenWidthWarned) + " pixels wide shows only part of it.";
    if (text != statusBar.Text()) statusBar.SetText(text);
}

// Every return leaves through `Done`, which undoes the `++rendering_`. `RenderPosted` refuses to
// start a render while `rendering_` is above 0. `updating_` is put back to the caller's value on
// both the normal and the failure path.
void EditorWindow::RenderPreview() {
    if (busy_ || styles_.empty()) return;
    // A render draws the document as the fields hold it now: whatever asked for
    // a render before is answered by this one.
    rerender_ = -1;
    // The buttons fly to the places this render gives them.
    StopPreviewAnimation();
    ++rendering_;
    struct Done {
        EditorWindow& w;
        ~Done() { --w.rendering_; }
    } done{*this};
    // The controls set below (the size bars, the text labels) must not take
    // their changes for the user's: they are muted. No message runs while the
    // render draws, so nothing of the user's can come in between.
    const bool callerUpdating = updating_;
    updating_ = true;
    selectionFrame->SetVisible(false);
    // A working skin of the wrong size, such as one never tinted, is tinted first, without taking
    // text colours.
    if (workingSkin_.Width() != kSkinWidth || workingSkin_.Height() != kSkinHeight)
        TintWorkingSkin(autoAdjust.Checked(), false);

    const MenuDocument doc = GatherDocument(false);
    // The document's style number is clamped into `styles_`. The mask is used only for a photo
    // style whose mask is skin-wide.
    const int s = std::max(0, std::min(doc.StyleNumber, static_cast<int>(styles_.size()) - 1));
    const StyleEntry& st = styles_[static_cast<size_t>(s)];
    RenderStyle style;
    style.Skin = &workingSkin_;
    style.Photo = photoStyle_;
    style.Mask = photoStyle_ && st.Mask.Width() == kSkinWidth ? &st.Mask : nullptr;
    style.DrawTitle = s != kMyBackgroundStyle;
    style.TitleX = st.TitleX;
    style.TitleY = st.TitleY;
    style.DefaultTitleHeight = PointsToPixels(st.TitleFont.Size);
    RenderPhoto photo;
    const bool withPhoto = photoStyle_ && PhotoReady();
    if (withPhoto) {
        photo.Width = photo_.Width();
        photo.Height = photo_.Height();
        if (photoStandsIn_) StandInShape(doc, photo.Width, photo.Height);
        photo.Scale = [this](PixelImage& scaled, int w, int h) {
            if (fastScaling_) scaler_.ResizeFast(photo_, scaled, w, h);
            else scaler_.ResizeSmooth(photo_, scaled, w, h);
        };
        photo.Blend = [](const PixelImage& scaled, const PixelImage& skin, const PixelImage& mask, PixelImage& target,
                         int x, int y) { MaskBlend(scaled, skin, mask, target, x, y); };
        // The version changes with each photo load and each switch of scaling. For example,
        // version 3 gives 6 when smooth and 7 when fast, so no two such states share a number.
        photo.Version = photoVersion_ * 2 + (fastScaling_ ? 1 : 0);
    }
    // The accessory text is a label over the picture, in the accessory font.
    SetTextFont(textFont_);

    try {
        // The engine keeps what it made: a key redraws only what it changes.
        StyleEngine engine(text_);
        engine.RenderAgain(RenderDocumentOf(doc), style, withPhoto ? &photo : nullptr, keptRender_);
    } catch (const std::exception& e) {
        // The kept render is dropped, so the next render starts from nothing instead of a
        // half-made state.
        keptRender_.Forget();
        updating_ = callerUpdating;
        ShowAppMessage(std::string("The menu could not be drawn: ") + e.what(), mtError, mbOKOnly);
        return;
    }
    const RenderResult& result = keptRender_.Result();
    const PixelImage& background = BackgroundToShow(doc, result);
    const RenderLayout& L = result.Layout;
    lastLayout_ = L;
    // Only enabled bars (auto size off) take the layout's values. `updating_` keeps their change
    // handlers from asking for another render.
    if (buttonWidth.Enabled()) buttonWidth.SetPosition(L.ButtonWidth);
    if (buttonHeight.Enabled()) buttonHeight.SetPosition(L.ButtonHeight);
    menuTextLabel->SetBounds(L.TextBox.Left, L.TextBox.Top, std::max(0, L.TextBox.Width), std::max(0, L.TextBox.Height));
    PlaceTextShadowLabel();

    // Pictures go to their controls only where they changed, so a key repaints
    // only what it changed.
    if (!photoStyle_) {
        ButtonSlot& glyph = slots_[kGlyphSlot];
        for (int i = 0; i < 3; ++i) {
            ui::Bitmap32& shown = glyph.Images[static_cast<size_t>(i)];
            // Only the normal glyph (image 0) is shown on `minimizeExitImage`, so only its change
            // invalidates the control.
            if (!SamePixels(shown, result.Glyph[static_cast<size_t>(i)])) {
                shown.CopyFrom(result.Glyph[static_cast<size_t>(i)]);
                if (i == 0) minimizeExitImage->Invalidate();
            }
        }
        // The glyph sits 22 pixels in from the menu's right edge, 17×9 pixels.
        minimizeExitImage->SetBounds(L.MenuWidth - 22, 5, 17, 9);
        if (minimizeExitImage->Picture() != &glyph.Images[0]) minimizeExitImage->SetPicture(&glyph.Images[0]);
        minimizeExitImage->SetVisible(true);
    } else {
        minimizeExitImage->SetVisible(false);
    }
    if (menuWidth.Enabled()) menuWidth.SetPosition(L.MenuWidth);
    if (menuHeight.Enabled()) menuHeight.SetPosition(L.MenuHeight);
    ShowWidthWarning(L.MenuWidth);
    // The whole picture is copied when it is not yet attached or its size changed. Otherwise only
    // the rectangle that differs is copied and invalidated, shifted by `menuImage`'s place into
    // `menuPanel` coordinates.
    if (menuImage->Picture() != &menuPicture_ || menuPicture_.Width() != background.Width() ||
        menuPicture_.Height() != background.Height()) {
        menuPicture_.CopyFrom(background);
        menuImage->SetPicture(&menuPicture_);
    } else {
        int left = 0, top = 0, right = 0, bottom = 0;
        if (CopyChangedArea(background, menuPicture_, left, top, right, bottom)) {
            const RECT area{menuImage->Left() + left, menuImage->Top() + top, menuImage->Left() + right,
                            menuImage->Top() + bottom};
            menuPanel.InvalidateArea(area);
        }
    }
    // Button slots count from 1. The loop stops at whichever is fewer: the document's buttons or
    // the pictures made.
    for (int k = 1; k <= buttonCount_ && k <= static_cast<int>(result.ButtonPictures.size()); ++k) {
        ButtonSlot& slot = slots_[static_cast<size_t>(k)];
        bool changed = false;
        for (int i = 0; i < 3; ++i) {
            const PixelImage& made = result.ButtonPictures[static_cast<size_t>(k - 1)][static_cast<size_t>(i)];
            ui::Bitmap32& shown = slot.Images[static_cast<size_t>(i)];
            if (SamePixels(shown, made)) continue;
            shown.CopyFrom(made);
            changed = true;
        }
        slot.Left = L.ButtonPlaces[static_cast<size_t>(k - 1)].first;
        slot.Top = L.ButtonPlaces[static_cast<size_t>(k - 1)].second;
        slot.Control->SetPos(slot.Left, slot.Top);
        // The picture is set again when any of the three images changed or the control showed
        // another picture.
        if (changed || slot.Control->Picture() != &slot.Images[0]) slot.Control->SetPicture(&slot.Images[0]);
        slot.Control->SetVisible(true);
    }
    if (L.TitleAreaSet)
        titleHotspot->SetBounds(L.TitleArea.Left, L.TitleArea.Top, L.TitleArea.Width, L.TitleArea.Height);
    // The shadow panel lies 4 pixels below and right of the menu. For a 400×300 menu, the content
    // is 412×312.
    previewArea.Place(menuPanel.hwnd(), 4, 4, L.MenuWidth, L.MenuHeight);
    previewArea.Place(menuShadowPanel.hwnd(), 8, 8, L.MenuWidth, L.MenuHeight);
    previewArea.SetContentSize(L.MenuWidth + 12, L.MenuHeight + 12);
    if (SelectedButton()) PlaceSelectionFrame();
    updating_ = callerUpdating;
}

// Renders only when a request is pending; a `rerender_` below 0 means none is.
void EditorWindow::BringPicturesUpToDate() {
    if (rerender_ >= 0) RenderPreview();
}

bool EditorWindow::LoadPhoto(const std::string& path) {
    PixelImage picture;
    std::string error;
    // A photo that cannot be read leaves the one loaded before, which PhotoReady
    // keeps from being shown or saved as this one.
    if (!LoadPhotoFile(path, picture, error)) {
        ShowAppMessage(error, mtError, mbOKOnly);
        return false;
    }
    // The new version makes the next render's photo version differ, so a scaled copy of the old
    // photo is not reused.
    photo_ = std::move(picture);
    photoLoaded_ = true;
    photoSource_ = path;
    photoStandsIn_ = false;
    scaler_.MarkPhotoChanged();
    ++photoVersion_;
    return true;
}

// A relative photo path is resolved against the menu's folder only when the document has a file.
std::string EditorWindow::PhotoFile() const { return ResolvePhotoPath(photoPath_, hasFile_ ? folder_ : ""); }

// The order is: a photo already ready; then the document's file, if it may be opened and exists;
// then the background the menu was saved with.
bool EditorWindow::UseDocumentPhoto() {
    if (PhotoReady()) return true;
    const std::string file = PhotoFile();
    return (!file.empty() && PhotoMayBeOpened(file) && fs::FileExists(file) && LoadPhoto(file)) ||
           StandInSavedBackground();
}

// A photo that needs consent is asked about once per path for the session; the answer Yes is
// remembered in `networkPhotosAllowed_`. A verdict of any other kind refuses.
bool EditorWindow::PhotoMayBeOpened(const std::string& file) {
    const PathVerdict verdict = PhotoPathVerdict(file);
    switch (verdict.Kind) {
    case PathVerdictKind::Local: return true;
    case PathVerdictKind::Refused:
        ShowAppMessage("The photo \"" + file + "\" is not opened: it " + verdict.Reason + ".", mtError, mbOKOnly);
        return false;
    case PathVerdictKind::NeedsConsent:
        // Asked once a session for each such photo.
        if (networkPhotosAllowed_.count(file)) return true;
        if (ShowAppMessage("The photo \"" + file + "\" " + verdict.Reason + ".\r\rOpen it anyway?", mtConfirmation,
                           mbYes | mbNo) != mrYes)
            return false;
        networkPhotosAllowed_.insert(file);
        return true;
    }
    return false;
}

// Only a background kept for the same photo path can stand in. It becomes the photo, with
// `photoStandsIn_` set.
bool EditorWindow::StandInSavedBackground() {
    const std::string file = PhotoFile();
    if (savedBackground_.PhotoFile != file || savedBackground_.Picture.Width() <= 0) return false;
    photo_ = savedBackground_.Picture;
    photoLoaded_ = true;
    photoSource_ = file;
    photoStandsIn_ = true;
    scaler_.MarkPhotoChanged();
    ++photoVersion_;
    return true;
}

void EditorWindow::KeepSavedBackground(const std::string& fileName, const std::string& folder) {
    // Cleared first, so a failed load or an empty background leaves nothing to stand in.
    savedBackground_ = {};
    MenuDocument withPictures;
    if (!LoadMenuDocument(withPictures, fileName, folder, true) || withPictures.Background.Width() <= 0 ||
        withPictures.Background.Height() <= 0)
        return;
    savedBackground_.PhotoFile = PhotoFile();
    savedBackground_.Picture = std::move(withPictures.Background);
}

void EditorWindow::StandInShape(const MenuDocument& doc, int& width, int& height) {
    if (!doc.AutoSizeMenu || !doc.UsePhotoAspect) return;
    StyleEngine engine(text_);
    const RenderLayout free = engine.ComputeLayout(RenderDocumentOf(doc), nullptr);
    StandInAspect(photo_.Width(), photo_.Height(), free.MenuWidth, free.MenuHeight, width, height);
}

namespace {

// What a render draws into the background; the buttons are pictures of their own.
std::string DrawnInto(const MenuDocument& d, const RenderLayout& L) {
    std::string key;
    // Each value ends with the unit separator 0x1F, so neighbouring fields cannot run together:
    // "12" then "3" gives a different key from "1" then "23".
    auto put = [&key](const std::string& v) { key += v + '\x1F'; };
    for (int v : {L.MenuWidth, L.MenuHeight, L.D, L.ButtonHeight, d.StyleNumber, d.MenuColor, d.AutoAdjust,
                  d.TitleShadowDepth, d.TitleShadowColor, d.TitleFont.Size, d.TitleFont.Bold, d.TitleFont.Italic,
                  d.TitleFont.Underline, d.TitleFont.Alignment, d.TitleFont.Color})
        put(std::to_string(v));
    for (const auto& place : L.ButtonPlaces) put(std::to_string(place.first) + "," + std::to_string(place.second));
    put(d.Title);
    put(d.TitleFont.Name);
    return key;
}

}  // namespace

// The first call after standing in records the key of what this render draws. The saved picture is
// then shown while the key and the size stay the same; any change, such as a new title, shows the
// render's own background.
const PixelImage& EditorWindow::BackgroundToShow(const MenuDocument& doc, const RenderResult& result) {
    if (!photoStandsIn_ || !photoStyle_ || !PhotoReady()) return result.Background;
    // The first render after the open draws from what the file was saved with.
    const std::string drawnFrom = DrawnInto(doc, result.Layout);
    if (savedBackground_.DrawnFrom.empty()) savedBackground_.DrawnFrom = drawnFrom;
    const PixelImage& saved = savedBackground_.Picture;
    const bool unchanged = drawnFrom == savedBackground_.DrawnFrom && saved.Width() == result.Background.Width() &&
                           saved.Height() == result.Background.Height();
    return unchanged ? saved : result.Background;
}

void EditorWindow::SetBackgroundImage() {
    std::string file;
    if (!ui::RunOpenDialog(hwnd_, "Photo or Image (*.jpg;*.jpeg;*.png;*.bmp)|*.JPG;*.JPEG;*.PNG;*.BMP",
                           "Open Photo...", file))
        return;
    UsePhoto(file);
}

void EditorWindow::UsePhoto(const std::string& file) {
    // A photo that fails to load changes nothing, and no undo step is recorded.
    if (file.empty() || !LoadPhoto(file)) return;
    RecordUndoStep();
    // The photo goes with the menu's folder, as the files of its buttons do.
    const std::string menuFolder = hasFile_ ? folder_ : "";
    const std::string used = OfferCopyIntoMenuFolder(
        file, false, menuFolder,
        "\"%1\" is not in the menu's folder: the menu would find its photo only on this computer.\r\rCopy it into %2?");
    photoPath_ = PhotoPathForMenu(used, menuFolder);
    // The copy holds the same pixels as the file loaded.
    photoSource_ = PhotoFile();
    dirty_ = true;
    // A style below the first photo style is switched to the photo path style.
    if (styleList.ItemIndex() < kFirstPhotoStyle) {
        styleList.SetItemIndex(kPhotoPathStyle);
        StyleChosen();
    }
    if (!updating_) RenderPreview();
}

void EditorWindow::AutoSizeMenuClicked() {
    RecordUndoStep();
    // The bars and value labels are enabled only while auto size is off.
    const bool manual = !autoSizeMenu.Checked();
    menuWidth.SetEnabled(manual);
    menuHeight.SetEnabled(manual);
    menuWidthValue.SetEnabled(manual);
    menuHeightValue.SetEnabled(manual);
    if (!updating_) RenderPreview();
    ShowTip(9);
}

void EditorWindow::AutoSizeButtonsClicked() {
    RecordUndoStep();
    const bool manual = !autoSizeButtons.Checked();
    buttonWidth.SetEnabled(manual);
    buttonHeight.SetEnabled(manual);
    buttonWidthValue.SetEnabled(manual);
    buttonHeightValue.SetEnabled(manual);
    // Only switching auto size on renders; switching it off leaves the bars at the last layout's
    // values.
    if (!manual && !updating_) RenderPreview();
}

void EditorWindow::PhotoAspectRatioClicked() {
    RecordUndoStep();
    if (usePhotoAspectRatio.Checked()) {
        const int wm = lastLayout_.MenuWidth, hm = lastLayout_.MenuHeight;
        if (PhotoReady() && photo_.Width() > 0 && photo_.Height() > 0 && wm > 0 && hm > 0) {
            const double pw = photo_.Width(), ph = photo_.Height();
            // The bar for the side where the menu is relatively larger is kept. A 400×300 menu
            // (1.33) with an 800×800 photo (1.0) keeps width 400, and the coupling then makes the
            // height 400.
            ui::ScrollBar& bar = double(wm) / hm > pw / ph ? menuWidth : menuHeight;
            const int value = &bar == &menuWidth ? wm : hm;
            // When the bar already holds that value (as clamped to its range), its handler is
            // called directly rather than setting the position.
            if (bar.Position() == kMenuWidthRange.Clamp(value) && &bar == &menuWidth) MenuWidthChanged();
            else if (bar.Position() == kMenuHeightRange.Clamp(value) && &bar == &menuHeight) MenuHeightChanged();
            else bar.SetPosition(value);
        }
    } else {
        ShowTip(10);
    }
    RenderPreview();
}

void EditorWindow::MenuWidthChanged() {
    menuWidthValue.SetText(std::to_string(menuWidth.Position()));
    // `couplingGuard_` stops the height handler from adjusting the width back. With a 1000×750
    // photo, a width of 500 gives a height of trunc(500 × 0.75) = 375.
    if (!couplingGuard_ && usePhotoAspectRatio.Enabled() && usePhotoAspectRatio.Checked() && PhotoReady() && photo_.Width() > 0) {
        couplingGuard_ = true;
        menuHeight.SetPosition(static_cast<int>(std::trunc(menuWidth.Position() * (double(photo_.Height()) / photo_.Width()))));
        couplingGuard_ = false;
    }
    // Marks a render as pending, which `BringPicturesUpToDate` honours; `RenderSoon` would lower
    // it to 1.
    if (!updating_) rerender_ = 10;
}

void EditorWindow::MenuHeightChanged() {
    menuHeightValue.SetText(std::to_string(menuHeight.Position()));
    if (!couplingGuard_ && usePhotoAspectRatio.Enabled() && usePhotoAspectRatio.Checked() && PhotoReady() && photo_.Height() > 0) {
        couplingGuard_ = true;
        menuWidth.SetPosition(static_cast<int>(std::trunc(menuHeight.Position() * (double(photo_.Width()) / photo_.Height()))));
        couplingGuard_ = false;
    }
    if (!updating_) rerender_ = 10;
}

void EditorWindow::ButtonSizeBarChanged(ui::ScrollBar& bar, ui::StaticText& label) {
    label.SetText(std::to_string(bar.Position()));
    if (!updating_) rerender_ = 10;
}

void EditorWindow::ToggleHighQualityScaling() {
    // The menu check is the old fast flag, which equals the new high-quality state. If scaling was
    // fast, the check turns on and `fastScaling_` becomes false.
    mainMenu.SetChecked(cmdHighQualityPhotoScaling, fastScaling_);
    fastScaling_ = !fastScaling_;
    scaler_.MarkPhotoChanged();
    ++photoVersion_;
    RenderPreview();
}

void EditorWindow::AnimateButtonsInPreview() {
    // Pending changes are rendered and any flight is stopped first, so the plan starts from the
    // buttons' current places. An unselected list gives animation code 0.
    BringPicturesUpToDate();
    StopPreviewAnimation();
    std::vector<menu_behavior::AnimButton> buttons;
    for (int k = 1; k <= buttonCount_; ++k) {
        const ButtonSlot& s = slots_[static_cast<size_t>(k)];
        buttons.push_back({s.Left, s.Top, s.Control->Width(), s.Control->Height()});
    }
    const int code = std::max(0, animationList.ItemIndex());
    previewAnimation_.tracks = menu_behavior::AnimationPlan(code, buttons, menuPicture_.Width(), menuPicture_.Height());
    previewAnimation_.track = previewAnimation_.step = 0;
    if (previewAnimation_.tracks.empty()) return;
    // Every button waits outside the picture first. The flight goes on at the
    // timer's pace while the window takes keys and commands as usual.
    const int outside = ClientWidth();
    // Every button waits at x = client width, above the top, until its track moves it.
    for (int k = 1; k <= buttonCount_; ++k) {
        ui::Image* c = slots_[static_cast<size_t>(k)].Control;
        c->SetPos(outside, -c->Height());
        c->SetVisible(true);
    }
    animateNowBar.SetHint(toolAnimateNow, "");
    previewAnimationTimer.SetInterval(menu_behavior::kAnimSleepMs);
    previewAnimationTimer.onTimer = [this] { AnimationStep(); };
    previewAnimationTimer.SetEnabled(true);
    // The first step runs at once instead of after one interval.
    AnimationStep();
}

// A track that names a button beyond `buttonCount_`, or has run out of steps, is skipped. With a
// 3-step track, ticks 1 and 2 place steps 0 and 1; tick 3 places step 2 and goes straight on to
// the next track's first step in the same tick.
void EditorWindow::AnimationStep() {
    PreviewAnimation& a = previewAnimation_;
    // Each tick moves one button one step; the last step of a button, its exact
    // place, takes no tick of its own.
    while (a.track < a.tracks.size()) {
        const menu_behavior::AnimTrack& t = a.tracks[a.track];
        if (t.button + 1 > buttonCount_ || a.step >= t.steps.size()) {
            ++a.track;
            a.step = 0;
            continue;
        }
        ui::Image* c = slots_[static_cast<size_t>(t.button + 1)].Control;
        c->SetPos(t.steps[a.step].x, t.steps[a.step].y);
        const bool last = ++a.step >= t.steps.size();
        if (!last) {
            menuPanel.Repaint();
            return;
        }
    }
    StopPreviewAnimation();
}

void EditorWindow::StopPreviewAnimation() {
    // Nothing to stop when no plan is kept and the timer is off.
    if (previewAnimation_.tracks.empty() && !previewAnimationTimer.Enabled()) return;
    previewAnimationTimer.SetEnabled(false);
    // Clearing the plan makes later calls return early until a new flight starts.
    previewAnimation_ = PreviewAnimation();
    // Every button at its place, whatever step the flight had reached.
    for (int k = 1; k <= buttonCount_; ++k) {
        ButtonSlot& s = slots_[static_cast<size_t>(k)];
        s.Control->SetPos(s.Left, s.Top);
    }
    menuPanel.Repaint();
    animateNowBar.SetHint(toolAnimateNow, "Animate buttons now");
}

void EditorWindow::CopyButtonStyle() {
    CustomButtonStyleDialog dialog(*this);
    dialog.Run();
    // Whatever was chosen, the menu shows its style again.
    StyleChosen();
}

