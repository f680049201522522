// The style engine behind the preview: the working skin tinted with the menu
// colour, the user's photo and its scaler, kept from one render to the next; the
// render itself; and the Custom Properties palette that steers it.
#include <algorithm>
#include <cmath>

#include "EditorIds.h"
#include "FileSys.h"
#include "Form1.h"
#include "MenuRender.h"
#include "MenuLogic.h"
#include "frmCopyCustom.h"
#include "PhotoLoad.h"
#include "TesselUtils.h"
#include "Tint.h"

using namespace editor_ids;

namespace {

}  // namespace

// Fills the body of palettes_[3] with the controls that steer the render. The change handlers are
// attached before the starting positions are set below.
void EditorWindow::BuildCustomPalette() {
    ui::Form& b = palettes_[3].Body;
    backgroundImageButton.Create(b.hwnd(), "Set Background Image...", 8, 12, 199, 25, editor_ids::backgroundImageButton);
    backgroundImageButton.onClick = [this] { SetBackgroundImage(); };
    CheckBox5.Create(b.hwnd(), "Auto Size Menu", 8, 44, 199, 18, editor_ids::CheckBox5);
    CheckBox5.onClick = [this] { CheckBox5Click(); };
    // Ties each size bar to its value label, both control ids, caption, row and range. The loop
    // lays each one out as a caption row at y with the bar 16 pixels lower. For example, Menu
    // Width has its caption at 66 and its bar at 82, with range 80 to 1024 and a large step of 40.
    struct Bar {
        ui::ScrollBar& bar;
        ui::StaticText& value;
        int valueId, barId;
        const char* caption;
        int y, min, max, large;
    };
    Bar bars[] = {
        {ScrollBar1, Label11, editor_ids::Label11, editor_ids::ScrollBar1, "Menu Width:", 66, 80, 1024, 40},
        {ScrollBar2, Label13, editor_ids::Label13, editor_ids::ScrollBar2, "Menu Height:", 104, 60, 768, 40},
        {ScrollBar4, Label8, editor_ids::Label8, editor_ids::ScrollBar4, "Button Width:", 190, 10, 240, 10},
        {ScrollBar5, Label17, editor_ids::Label17, editor_ids::ScrollBar5, "Button Height:", 228, 10, 120, 10},
        {ScrollBar3, Label16, editor_ids::Label16, editor_ids::ScrollBar3, "Button Gap:", 266, 0, 32, 4},
    };
    for (Bar& x : bars) {
        sizeLabels_.push_back(AddPaletteLabel(b, x.caption, 8, x.y, 120, 14));
        // The value label first shows the bar's minimum, such as "80", until a change handler
        // writes the real position.
        x.value.Create(b.hwnd(), std::to_string(x.min), 150, x.y, 57, 14, x.valueId, SS_RIGHT);
        x.bar.Create(b.hwnd(), 8, x.y + 16, 199, 17, x.barId, x.min, x.max, x.large);
        // Each drag is one undo step: the snapshot is taken when the bar gets the focus.
        x.bar.onEnter = [this] { UndoMake(); };
    }
    // Width and height have their own handlers because they are coupled through the photo's aspect
    // ratio. The three button bars share SizeBarChange.
    ScrollBar1.onChange = [this] { ScrollBar1Change(); };
    ScrollBar2.onChange = [this] { ScrollBar2Change(); };
    ScrollBar4.onChange = [this] { SizeBarChange(ScrollBar4, Label8); };
    ScrollBar5.onChange = [this] { SizeBarChange(ScrollBar5, Label17); };
    ScrollBar3.onChange = [this] { SizeBarChange(ScrollBar3, Label16); };
    // Sizes a new editor starts from, until auto size or the user sets them.
    ScrollBar1.SetPosition(400);
    ScrollBar2.SetPosition(300);
    ScrollBar4.SetPosition(100);
    ScrollBar5.SetPosition(28);
    ScrollBar3.SetPosition(8);
    CheckBox2.Create(b.hwnd(), "Use Photo Aspect Ratio", 8, 144, 199, 18, editor_ids::CheckBox2);
    CheckBox2.onClick = [this] { CheckBox2Click(); };
    // The photo aspect box starts disabled. Nothing in this file enables it, and both coupling
    // handlers require it to be enabled.
    CheckBox2.SetEnabled(false);
    CheckBox6.Create(b.hwnd(), "Auto Size Buttons", 8, 168, 199, 18, editor_ids::CheckBox6);
    CheckBox6.onClick = [this] { CheckBox6Click(); };
}

// Copies the selected style's skin into workingSkin_ and tints it with the menu colour. The index
// is clamped: an ItemIndex of -1 gives style 0, and one past the end gives the last style.
void EditorWindow::TintWorkingSkin(bool adjustToColor, bool takeTextColors) {
    const int s = std::max(0, std::min(styleList.ItemIndex(), static_cast<int>(styles_.size()) - 1));
    if (styles_.empty()) return;
    workingSkin_ = styles_[static_cast<size_t>(s)].Skin;
    const uint32_t color = static_cast<uint32_t>(MenuColor());
    // ColorSkin passes the autoAdjust box's state here, while NewColorSkin always passes false for
    // a direct tint.
    if (adjustToColor) TintAutoAdjust(workingSkin_, color);
    else TintDirect(workingSkin_, color);
    if (!takeTextColors) return;
    SkinTextColors c;
    // If no text colours can be picked, the labels keep their colours, but the skin stays tinted.
    if (!PickSkinTextColors(workingSkin_, c)) return;
    // Two labels take their colour through SetColor. The other colours are stored as values.
    lblTitle.Color = static_cast<int32_t>(c.Title);
    lblAcc.Color = static_cast<int32_t>(c.Text);
    lblMenuText->SetColor(static_cast<COLORREF>(c.Text));
    lblBtn.Color = static_cast<int32_t>(c.Button);
    lblTitleShd = static_cast<int32_t>(c.TitleShadow);
    lblMenuTxtShdColor = static_cast<int32_t>(c.TextShadow);
    lblMenuTxtShd->SetColor(static_cast<COLORREF>(c.TextShadow));
    lblButtonShd = static_cast<int32_t>(c.ButtonShadow);
}

// Chooses between an adjusted tint and a direct tint based on the autoAdjust box. Both paths do
// nothing while busy_ is set, as it is during ButtAni.
void EditorWindow::ColorSkin(bool takeTextColors) {
    if (!autoAdjust.Checked()) {
        NewColorSkin(takeTextColors);
        return;
    }
    if (busy_) return;
    TintWorkingSkin(true, takeTextColors);
    CreateSkin();
}

void EditorWindow::NewColorSkin(bool takeTextColors) {
    if (busy_) return;
    TintWorkingSkin(false, takeTextColors);
    CreateSkin();
}

// Renders the gathered document and copies its layout and pictures into the preview controls.
// updating_ stays true throughout, so handlers fired by the bars and labels set here do not
// schedule a render or count as edits. Both exits set it to false, not back to the caller's value.
void EditorWindow::CreateSkin() {
    if (busy_ || styles_.empty()) return;
    // The controls set below (the size bars, the text labels) must not take
    // their changes for the user's: they are muted. Messages let through while
    // drawing are not, for they may be the user's typing or a wizard's result,
    // which would otherwise show in its box and never reach the button (they
    // are muted only when the caller mutes them).
    const bool callerUpdating = updating_;
    // Lowers updating_ to the caller's value only while pending messages run, then raises it
    // again.
    auto letMessagesRun = [&] {
        updating_ = callerUpdating;
        ui::Application::Get().ProcessMessages();
        updating_ = true;
    };
    updating_ = true;
    shpSelection->SetVisible(false);
    letMessagesRun();
    // A skin of the wrong size, such as one never tinted, is tinted again here without taking text
    // colours.
    if (workingSkin_.Width() != kSkinWidth || workingSkin_.Height() != kSkinHeight)
        TintWorkingSkin(autoAdjust.Checked(), false);

    const TMenuDocument doc = GatherDocument(false);
    const int s = std::max(0, std::min(doc.StyleNumber, static_cast<int>(styles_.size()) - 1));
    const StyleEntry& st = styles_[static_cast<size_t>(s)];
    RenderStyle style;
    style.Skin = &workingSkin_;
    style.Photo = photoStyle_;
    // The style's mask is used only for photo styles whose mask is kSkinWidth wide; otherwise the
    // render gets no mask.
    style.Mask = photoStyle_ && st.Mask.Width() == kSkinWidth ? &st.Mask : nullptr;
    style.DrawTitle = s != kMyBackgroundStyle;
    style.TitleX = st.TitleX;
    style.TitleY = st.TitleY;
    style.DefaultTitleHeight = PointsToPixels(st.TitleFont.Size);
    RenderPhoto photo;
    // A photo style with no photo loaded renders with a null photo.
    const bool withPhoto = photoStyle_ && photoLoaded_;
    if (withPhoto) {
        photo.Width = photo_.Width();
        photo.Height = photo_.Height();
        // fastScaling_ is read when the engine calls Scale, not when this lambda is built. scaler_
        // lives on across renders and is told of a new photo or mode through MarkPhotoChanged.
        photo.Scale = [this](PixelImage& scaled, int w, int h) {
            if (fastScaling_) scaler_.ResizeFast(photo_, scaled, w, h);
            else scaler_.ResizeSmooth(photo_, scaled, w, h);
        };
        photo.Blend = [](const PixelImage& scaled, const PixelImage& skin, const PixelImage& mask, PixelImage& target,
                         int x, int y) { MaskBlend(scaled, skin, mask, target, x, y); };
    }
    // The accessory text is a label over the picture, in the accessory font.
    SetAccTextFont(lblAcc);

    RenderResult result;
    // If the render fails, the controls keep the previous pictures and positions, and lastLayout_
    // is left unchanged.
    try {
        StyleEngine engine(text_);
        engine.Render(RenderDocumentOf(doc), style, withPhoto ? &photo : nullptr, result);
    } catch (const std::exception& e) {
        updating_ = false;
        ShowAppMessage(std::string("The menu could not be drawn: ") + e.what(), mtError, mbOKOnly);
        return;
    }
    const RenderLayout& L = result.Layout;
    // CheckBox2Click reads lastLayout_ to compare the menu's shape with the photo's.
    lastLayout_ = L;
    // Only enabled bars, meaning auto size is off, take the layout's values. Disabled bars keep
    // their positions.
    if (ScrollBar4.Enabled()) ScrollBar4.SetPosition(L.ButtonWidth);
    if (ScrollBar5.Enabled()) ScrollBar5.SetPosition(L.ButtonHeight);
    lblMenuText->SetBounds(L.TextBox.Left, L.TextBox.Top, std::max(0, L.TextBox.Width), std::max(0, L.TextBox.Height));
    PlaceTextShadowLabel();

    // The minimise glyph shows only for non-photo styles. It sits 22 pixels left of the right
    // edge, so a 400-wide menu puts it at x 378 with a size of 17 by 9.
    imgMinEx->SetVisible(false);
    if (!photoStyle_) {
        ButtonSlot& glyph = slots_[kGlyphSlot];
        for (int i = 0; i < 3; ++i) glyph.Images[static_cast<size_t>(i)].CopyFrom(result.Glyph[static_cast<size_t>(i)]);
        imgMinEx->SetBounds(L.MenuWidth - 22, 5, 17, 9);
        imgMinEx->SetPicture(&glyph.Images[0]);
        imgMinEx->SetVisible(true);
    }
    if (ScrollBar1.Enabled()) ScrollBar1.SetPosition(L.MenuWidth);
    if (ScrollBar2.Enabled()) ScrollBar2.SetPosition(L.MenuHeight);
    menuPicture_.CopyFrom(result.Background);
    imgMenuBack->SetPicture(&menuPicture_);
    // Slots are 1-based and the results are 0-based: slot k takes ButtonPictures[k-1] and
    // ButtonPlaces[k-1]. Only the first min(buttonCount_, rendered count) slots are updated, and
    // each one shows image 0 of its three.
    for (int k = 1; k <= buttonCount_ && k <= static_cast<int>(result.ButtonPictures.size()); ++k) {
        ButtonSlot& slot = slots_[static_cast<size_t>(k)];
        for (int i = 0; i < 3; ++i)
            slot.Images[static_cast<size_t>(i)].CopyFrom(result.ButtonPictures[static_cast<size_t>(k - 1)][static_cast<size_t>(i)]);
        slot.Left = L.ButtonPlaces[static_cast<size_t>(k - 1)].first;
        slot.Top = L.ButtonPlaces[static_cast<size_t>(k - 1)].second;
        slot.Control->SetPos(slot.Left, slot.Top);
        slot.Control->SetPicture(&slot.Images[0]);
        slot.Control->SetVisible(true);
    }
    if (L.TitleAreaSet)
        imgTitleSel->SetBounds(L.TitleArea.Left, L.TitleArea.Top, L.TitleArea.Width, L.TitleArea.Height);
    // The panels are placed once, pending messages run, and then they are placed again, so the
    // final sizes are not overwritten by what those messages did. The shadow panel ends at width +
    // 8, and the content adds 4 more: a 400x300 menu gives 412x312.
    for (int round = 0; round < 2; ++round) {
        ScrollBox1.Place(pnlMenuBack.hwnd(), 4, 4, L.MenuWidth, L.MenuHeight);
        ScrollBox1.Place(pnlMenuShd.hwnd(), 8, 8, L.MenuWidth, L.MenuHeight);
        ScrollBox1.SetContentSize(L.MenuWidth + 12, L.MenuHeight + 12);
        if (round == 0) letMessagesRun();
    }
    // The selection box hidden at the start is drawn again only when a button is selected.
    if (SelectedButton()) SetSelectionBox();
    updating_ = false;
}

// On success the new picture replaces photo_, and the scaler is told the photo changed so it does
// not reuse work from the old one. The result tells SetBackgroundImage whether to go on.
bool EditorWindow::LoadPhoto(const std::string& path) {
    PixelImage picture;
    std::string error;
    if (!LoadPhotoFile(path, picture, error)) {
        // The photo before this one belongs to another file: keeping it would
        // show it, and a save would bake it, under this file's name.
        photo_ = PixelImage();
        photoLoaded_ = false;
        scaler_.MarkPhotoChanged();
        ShowAppMessage(error, mtError, mbOKOnly);
        return false;
    }
    photo_ = std::move(picture);
    photoLoaded_ = true;
    scaler_.MarkPhotoChanged();
    return true;
}

// Cancelling the dialog still switches a non-photo style to kPhotoPathStyle and renders; only a
// failed load stops here. The undo snapshot is taken before photoPath_ changes.
void EditorWindow::SetBackgroundImage() {
    ui::Application::Get().ProcessMessages();
    std::string file;
    if (ui::RunOpenDialog(hwnd_, "Photo or Image (*.jpg;*.jpeg;*.png;*.bmp)|*.JPG;*.JPEG;*.PNG;*.BMP",
                          "Open Photo...", file)) {
        UndoMake();
        photoPath_ = file;
        if (!LoadPhoto(file)) return;
    }
    if (styleList.ItemIndex() < kFirstPhotoStyle) {
        styleList.SetItemIndex(kPhotoPathStyle);
        ComboBox1Select();
    }
    if (!updating_) CreateSkin();
}

// When auto size is checked, the width and height bars and their labels are disabled, and the
// render sets their values instead.
void EditorWindow::CheckBox5Click() {
    UndoMake();
    const bool manual = !CheckBox5.Checked();
    ScrollBar1.SetEnabled(manual);
    ScrollBar2.SetEnabled(manual);
    Label11.SetEnabled(manual);
    Label13.SetEnabled(manual);
    if (!updating_) CreateSkin();
    ShowTip(9);
}

void EditorWindow::CheckBox6Click() {
    UndoMake();
    ui::Application::Get().ProcessMessages();
    const bool manual = !CheckBox6.Checked();
    ScrollBar4.SetEnabled(manual);
    ScrollBar5.SetEnabled(manual);
    Label8.SetEnabled(manual);
    Label17.SetEnabled(manual);
    // Only turning auto size on renders. Turning it off leaves the current sizes on the bars until
    // one is moved.
    if (!manual && !updating_) CreateSkin();
}

// When the box is checked, the bar to keep is chosen from the last layout. For a 400x300 menu and
// an 800x400 photo, 1.33 is not greater than 2.0, so the height of 300 is kept and the width
// becomes trunc(300*2) = 600. If the bar already holds the clamped value, its handler is called
// directly so the coupling still runs.
void EditorWindow::CheckBox2Click() {
    UndoMake();
    if (CheckBox2.Checked()) {
        const int wm = lastLayout_.MenuWidth, hm = lastLayout_.MenuHeight;
        if (photoLoaded_ && photo_.Width() > 0 && photo_.Height() > 0 && wm > 0 && hm > 0) {
            const double pw = photo_.Width(), ph = photo_.Height();
            ui::ScrollBar& bar = double(wm) / hm > pw / ph ? ScrollBar1 : ScrollBar2;
            const int value = &bar == &ScrollBar1 ? wm : hm;
            if (bar.Position() == kMenuWidthRange.Clamp(value) && &bar == &ScrollBar1) ScrollBar1Change();
            else if (bar.Position() == kMenuHeightRange.Clamp(value) && &bar == &ScrollBar2) ScrollBar2Change();
            else bar.SetPosition(value);
        }
    } else {
        ShowTip(10);
    }
    CreateSkin();
}

// When aspect coupling applies, the height follows the width: a width of 500 with a 640x480 photo
// gives a height of trunc(500*0.75) = 375. couplingGuard_ stops the height handler from coupling
// back. The render is left pending in rerender_.
void EditorWindow::ScrollBar1Change() {
    Label11.SetText(std::to_string(ScrollBar1.Position()));
    if (!couplingGuard_ && CheckBox2.Enabled() && CheckBox2.Checked() && photoLoaded_ && photo_.Width() > 0) {
        couplingGuard_ = true;
        ScrollBar2.SetPosition(static_cast<int>(std::trunc(ScrollBar1.Position() * (double(photo_.Height()) / photo_.Width()))));
        couplingGuard_ = false;
    }
    if (!updating_) rerender_ = 10;
}

void EditorWindow::ScrollBar2Change() {
    Label13.SetText(std::to_string(ScrollBar2.Position()));
    if (!couplingGuard_ && CheckBox2.Enabled() && CheckBox2.Checked() && photoLoaded_ && photo_.Height() > 0) {
        couplingGuard_ = true;
        ScrollBar1.SetPosition(static_cast<int>(std::trunc(ScrollBar2.Position() * (double(photo_.Width()) / photo_.Height()))));
        couplingGuard_ = false;
    }
    if (!updating_) rerender_ = 10;
}

void EditorWindow::SizeBarChange(ui::ScrollBar& bar, ui::StaticText& label) {
    label.SetText(std::to_string(bar.Position()));
    if (!updating_) rerender_ = 10;
}

// The menu check is set from the old fastScaling_ before it flips, so a checked item means smooth
// scaling afterwards. The scaler is marked changed so it does not reuse what it made in the other
// mode.
void EditorWindow::HighQualityPhotoScaling1Click() {
    MainMenu1.SetChecked(HighQualityPhotoScaling1, fastScaling_);
    fastScaling_ = !fastScaling_;
    scaler_.MarkPhotoChanged();
    CreateSkin();
}

// Any pending render runs first, because busy_ then blocks rendering for the rest of the
// animation. Each button starts off-picture at the client width and minus its own height, then
// follows its track.
void EditorWindow::ButtAni() {
    if (rerender_ >= 0) {
        rerender_ = -1;
        CreateSkin();
    }
    busy_ = true;
    ToolBar4.SetHint(ToolButton(15), "");
    std::vector<menulogic::AnimButton> buttons;
    for (int k = 1; k <= buttonCount_; ++k) {
        const ButtonSlot& s = slots_[static_cast<size_t>(k)];
        buttons.push_back({s.Left, s.Top, s.Control->Width(), s.Control->Height()});
    }
    ui::Application& app = ui::Application::Get();
    // Every button waits outside the picture first.
    const int outside = ClientWidth();
    for (int k = 1; k <= buttonCount_; ++k) {
        app.ProcessMessages();
        ui::Image* c = slots_[static_cast<size_t>(k)].Control;
        c->SetPos(outside, -c->Height());
        c->SetVisible(true);
    }
    // An ItemIndex of -1, meaning nothing selected, gives animation code 0.
    const int code = std::max(0, animationList.ItemIndex());
    for (const menulogic::AnimTrack& t :
         menulogic::AnimationPlan(code, buttons, menuPicture_.Width(), menuPicture_.Height())) {
        // Tracks number buttons from 0, while slots number them from 1.
        ui::Image* c = slots_[static_cast<size_t>(t.button + 1)].Control;
        for (size_t s = 0; s < t.steps.size(); ++s) {
            c->SetPos(t.steps[s].x, t.steps[s].y);
            if (s + 1 == t.steps.size()) break;  // the exact final place needs no pause
            pnlMenuBack.Repaint();
            Sleep(menulogic::kAnimSleepMs);
            app.ProcessMessages();
            // If the window was destroyed while messages ran, the animation returns at once.
            if (!hwnd_) return;
        }
    }
    pnlMenuBack.Repaint();
    busy_ = false;
    ToolBar4.SetHint(ToolButton(15), "Animate buttons now");
}

void EditorWindow::CopyButtonStyle1Click() {
    TfrmCopyCustom dialog(*this);
    dialog.Run();
    // Whatever was chosen, the menu shows its style again.
    ComboBox1Select();
}
