/*
 * Runs the popup colour picker. Open creates the window, and BuildControls lays out 42 swatches
 * plus, for the widened view, a shaded hue gradient, a strength slider, two arrows, hue/sat/lum
 * and red/green/blue fields, and a preview. Each way of changing the colour (swatch, gradient,
 * arrow, field) ends in SetCurrent, which updates current_ and the preview. It also rewrites the
 * other set of fields while guard_ is set, so their change handlers return at once. A pick goes to
 * main_.pickedColor_, and ReportColor applies it to main_.colorTarget_; Close acts once, through
 * closed_, and only hides the window.
 */
#include "ColorPicker.h"

#include <algorithm>
#include <cstdio>

#include "ColorMath.h"
#include "EditorWindow.h"
#include "SharedRoutines.h"

namespace {

// Client sizes of the compact window, which shows only the swatches, and of the widened one.
constexpr int kCompactW = 158, kCompactH = 154, kExpandedW = 410, kExpandedH = 245;
constexpr int kSwatchW = 19, kSwatchH = 16;
constexpr int kGradientX = 164, kGradientY = 4;
// SatDrag clamps the arrow's offset to 0..50, and the offset times 4.8 gives a saturation of
// 0..240.
constexpr int kSatTrackX = 207, kSatTrackY = 229;  // 63 x 10, the arrow's left 0..50
// Luminosity runs the other way: an offset of 0 at the top gives 240, and 50 at the bottom gives
// 0.
constexpr int kLumTrackX = 269, kLumTrackY = 167;  // 10 x 63, the arrow's top 0..50
// Background colour of the arrow pictures, which the arrow images draw as transparent.
constexpr COLORREF kKey = RGB(255, 0, 255);

// Maps a 1-based swatch number to its top left corner. Presets 1..35 fill seven columns of five,
// top to bottom: n=7 gives i=6, column 1, row 1, so (25, 22). Custom swatches 36..42 sit in one
// row at y 103, from x 3 for n=36 to x 135 for n=42.
POINT SwatchPlace(int n) {
    if (n <= 35) {
        const int i = n - 1;
        return POINT{3 + 22 * (i / 5), 3 + 19 * (i % 5)};
    }
    return POINT{3 + 22 * (n - 36), 103};
}

// A small solid triangle on the transparent key colour.
void DrawArrow(ui::Bitmap32& b, int w, int h, bool pointsUp) {
    b.SetSize(w, h);
    // The fill value has the same bytes as kKey whichever way red and blue are ordered, so the
    // background drops out.
    b.Fill(0x00FF00FFu);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool inside;
            // A row is filled where twice the distance from the middle column is at most y scaled
            // to the width, plus one. With w 13 and h 8, row 0 keeps only x 6 and row 7 the whole
            // width, so the tip is at the top. The other case does the same by column, with the
            // tip at the left.
            if (pointsUp) inside = std::abs(x - (w - 1) / 2) * 2 <= y * (w - 1) / (h - 1) + 1;
            else inside = std::abs(y - (h - 1) / 2) * 2 <= x * (h - 1) / (w - 1) + 1;
            if (inside) b.At(x, y) = 0x00202020u;
        }
}

uint32_t PixelToColorValue(uint32_t p) { return PixelToColor(p); }

}  // namespace

void ColorPicker::Open(int x, int y) {
    if (!Create("Colors", WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT, main_.hwnd())) return;
    SetBackColor(GetSysColor(COLOR_BTNFACE));
    // guard_ and the selection are cleared at each opening, and the working colour starts at the
    // main window's pick.
    guard_ = false;
    selected_ = -1;
    current_ = main_.pickedColor_;
    BuildControls();
    SetExpanded(false);
    SetWindowPos(hwnd_, HWND_TOP, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    // The fields, the preview and the arrows start at the current colour. (Filled
    // one by one through their handlers, the first field's change took the
    // others, still empty, for zeros.)
    const uint32_t start = current_;
    PutRgbFields(start);
    // The entry values that CorrectRgbField falls back on start at the colour's channels: red in
    // the low byte, then green, then blue.
    for (int i = 0; i < 3; ++i) rgbOnEntry_[static_cast<size_t>(i)] = static_cast<int>((start >> (8 * i)) & 0xFF);
    const Hls hls = ColorToHls(start);
    PlaceSatArrow(hls.Sat);
    PlaceLumArrow(hls.Lum);
    // Custom swatches 36..42 take the saved custom colours, with the top byte masked off.
    for (int i = 0; i < 7; ++i) swatches_[static_cast<size_t>(35 + i)]->SetColor(main_.settings_.CustomColors[static_cast<size_t>(i)] & 0x00FFFFFF);
    // The first swatch, preset or custom, whose colour equals the pick gets the selection frame;
    // if none matches, selected_ stays -1.
    for (int n = 1; n <= 42; ++n)
        if (SwatchColor(n) == (main_.pickedColor_ & 0x00FFFFFFu)) {
            SelectSwatch(n);
            break;
        }
    BuildGradient(gradient_);
    strengthSlider_.SetPosition(main_.settings_.PickerSlider);
    ShadeGradient();
    // Losing activation cancels the picker, except while the main window shows the Define button's
    // tip, which takes the focus for a while.
    onActivate = [this](bool active) {
        if (!active && !main_.pickerTipShowing_) Close(false);
    };
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
}

void ColorPicker::BuildControls() {
    for (int n = 1; n <= 42; ++n) {
        ui::ColorBox* s = Add(std::make_unique<ui::ColorBox>(this));
        char name[16];
        std::snprintf(name, sizeof name, "Color%03d", n);
        const POINT p = SwatchPlace(n);
        s->SetBounds(p.x, p.y, kSwatchW, kSwatchH);
        s->SetColor(n <= 35 ? PresetColors()[static_cast<size_t>(n - 1)] : RGB(255, 255, 255));
        // Only the left button (button 1) acts: a press loads the swatch's colour and a release
        // picks it.
        s->onMouseDown = [this, n](ui::MouseEvent& e) {
            if (e.button == 1) SwatchDown(n);
        };
        s->onMouseUp = [this, n](ui::MouseEvent& e) {
            if (e.button == 1) SwatchUp(n);
        };
        swatches_[static_cast<size_t>(n - 1)] = s;
    }
    // The frame starts off the window at -100, -100, which hides it until SelectSwatch moves it
    // onto a swatch.
    frame_ = Add(std::make_unique<ui::SelectionFrame>(this));
    frame_->SetBounds(-100, -100, kSwatchW + 4, kSwatchH + 4);
    defineButton_.Create(hwnd_, "&Define Custom Colors", 2, 129, 154, 23, 0);
    // Widening shows tip 16 with pickerTipShowing_ set, so the activation handler does not close
    // the picker while the tip has the focus; the focus is then taken back.
    defineButton_.onClick = [this] {
        if (!expanded_) {
            SetExpanded(true);
            main_.pickerTipShowing_ = true;
            main_.ShowTip(16);
            main_.pickerTipShowing_ = false;
            SetForegroundWindow(hwnd_);
        } else {
            SetExpanded(false);
        }
    };
    gradientImage_ = Add(std::make_unique<ui::Image>(this));
    gradientImage_->SetPos(kGradientX, kGradientY);
    gradientImage_->onMouseDown = [this](ui::MouseEvent& e) {
        picking_ = true;
        // A preset selection, or none, is dropped when picking from the gradient. A custom
        // selection stays, so Add to Custom Colors then overwrites that swatch.
        if (selected_ < 36) {
            selected_ = -1;
            frame_->SetPos(-100, -100);
        }
        PickAt(e.x, e.y);
    };
    // Moves only pick while the button is held; PickAt clamps points outside the gradient to its
    // edge.
    gradientImage_->onMouseMove = [this](ui::MouseEvent& e) {
        if (picking_) PickAt(e.x, e.y);
    };
    gradientImage_->onMouseUp = [this](ui::MouseEvent& e) {
        if (!picking_) return;
        PickAt(e.x, e.y);
        picking_ = false;
    };
    strengthSlider_.Create(hwnd_, kGradientX, 146, 241, 12, 0, 0, 100, 10);
    strengthSlider_.onChange = [this] { ShadeGradient(); };
    preview_ = Add(std::make_unique<ui::ColorBox>(this));
    preview_->SetBounds(208, 168, 61, 61);
    DrawArrow(satArrowPicture_, 13, 8, true);
    DrawArrow(lumArrowPicture_, 8, 13, false);
    satTrack_ = Add(std::make_unique<ui::Image>(this));
    satTrack_->AutoSize = false;
    satTrack_->SetBounds(kSatTrackX, kSatTrackY, 63, 10);
    // Turns the click's x on the track into the pointer offset that SatDrag adds to the arrow's
    // offset. The arrow's new offset is then e.x minus 7, which lands its middle near the pointer.
    satTrack_->onMouseDown = [this](ui::MouseEvent& e) { SatDrag(e.x - (satArrow_->Left() - kSatTrackX)); };
    lumTrack_ = Add(std::make_unique<ui::Image>(this));
    lumTrack_->AutoSize = false;
    lumTrack_->SetBounds(kLumTrackX, kLumTrackY, 10, 63);
    // The same for luminosity, done vertically.
    lumTrack_->onMouseDown = [this](ui::MouseEvent& e) { LumDrag(e.y - (lumArrow_->Top() - kLumTrackY)); };
    satArrow_ = Add(std::make_unique<ui::Image>(this));
    satArrow_->TransparentColor = kKey;
    satArrow_->SetPicture(&satArrowPicture_);
    satArrow_->SetPos(kSatTrackX, kSatTrackY + 1);
    // dragging_ is set on a press on either arrow and cleared on release; moves in between go to
    // SatDrag or LumDrag with the pointer relative to the arrow.
    satArrow_->onMouseDown = [this](ui::MouseEvent&) { dragging_ = true; };
    satArrow_->onMouseMove = [this](ui::MouseEvent& e) {
        if (dragging_) SatDrag(e.x);
    };
    satArrow_->onMouseUp = [this](ui::MouseEvent&) { dragging_ = false; };
    lumArrow_ = Add(std::make_unique<ui::Image>(this));
    lumArrow_->TransparentColor = kKey;
    lumArrow_->SetPicture(&lumArrowPicture_);
    lumArrow_->SetPos(kLumTrackX + 1, kLumTrackY);
    lumArrow_->onMouseDown = [this](ui::MouseEvent&) { dragging_ = true; };
    lumArrow_->onMouseMove = [this](ui::MouseEvent& e) {
        if (dragging_) LumDrag(e.y);
    };
    lumArrow_->onMouseUp = [this](ui::MouseEvent&) { dragging_ = false; };

    static const char* const kHls[3] = {"Hue", "Sat", "Lum"};
    static const char* const kRgb[3] = {"Red", "Green", "Blue"};
    for (int i = 0; i < 3; ++i) {
        AddPaletteLabel(*this, kHls[i], 282, 171 + 24 * i, 26, 14);
        AddPaletteLabel(*this, kRgb[i], 343, 171 + 24 * i, 33, 14);
        ui::Edit& h = hls_[static_cast<size_t>(i)];
        h.Create(hwnd_, 308, 168 + 24 * i, 32, 21, 0);
        h.onChange = [this, i] { HlsChange(i); };
        h.onEnter = [&h] { h.SelectAll(); };
        ui::Edit& r = rgb_[static_cast<size_t>(i)];
        r.Create(hwnd_, 376, 168 + 24 * i, 30, 21, 0);
        r.onChange = [this, i] { RgbChange(i); };
        r.onEnter = [this, &r, i] {
            r.SelectAll();
            // The value on entering a red, green or blue field is kept for CorrectRgbField to fall
            // back on.
            rgbOnEntry_[static_cast<size_t>(i)] = NumberIn(r);
        };
    }
    addButton_.Create(hwnd_, "&Add to Custom Colors", 12, 164, 185, 21, 0);
    addButton_.onClick = [this] { AddCustomColor(); };
    resetButton_.Create(hwnd_, "Reset Custom Colors", 12, 188, 185, 21, 0);
    resetButton_.onClick = [this] { ResetCustomColors(); };
    okButton_.Create(hwnd_, "&OK", 12, 212, 89, 25, IDOK, true);
    okButton_.onClick = [this] { Close(true); };
    cancelButton_.Create(hwnd_, "&Cancel", 108, 212, 89, 25, IDCANCEL);
    cancelButton_.onClick = [this] { Close(false); };
}

void ColorPicker::SetExpanded(bool on) {
    expanded_ = on;
    SetClientSize(on ? kExpandedW : kCompactW, on ? kExpandedH : kCompactH);
    // The Define button spans the swatches in the compact window.
    SetWindowPos(defineButton_.hwnd(), nullptr, 2, 129, 154, 23, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(hwnd_, nullptr, FALSE);
}

uint32_t ColorPicker::SwatchColor(int n) const {
    // n is 1-based, and the top byte is masked so that comparisons with masked colours can match.
    return static_cast<uint32_t>(swatches_[static_cast<size_t>(n - 1)]->Color()) & 0x00FFFFFFu;
}

void ColorPicker::SelectSwatch(int n) {
    selected_ = n;
    const POINT p = SwatchPlace(n);
    // The frame is two pixels larger than the swatch on each side.
    frame_->SetBounds(p.x - 2, p.y - 2, kSwatchW + 4, kSwatchH + 4);
}

int ColorPicker::NumberIn(ui::Edit& e) const {
    int32_t v = 0;
    // Text that does not parse counts as 0.
    return ParseIntegerText(e.Text(), v) ? v : 0;
}

void ColorPicker::SetCurrent(uint32_t color) {
    // Only the three colour bytes are kept, and the preview is set to the same value.
    current_ = color & 0x00FFFFFFu;
    preview_->SetColor(static_cast<COLORREF>(current_));
}

void ColorPicker::PutHlsFields(uint32_t color) {
    const Hls h = ColorToHls(color);
    // guard_ is restored rather than cleared, so a caller that holds it keeps it; meanwhile the
    // field writes reach HlsChange, which returns at once.
    const bool wasGuarded = guard_;
    guard_ = true;
    hls_[0].SetText(std::to_string(h.Hue));
    hls_[1].SetText(std::to_string(h.Sat));
    hls_[2].SetText(std::to_string(h.Lum));
    guard_ = wasGuarded;
}

// The colour goes into the red, green and blue fields, and from there into the
// hue, saturation and luminosity fields and the preview; the arrows stay.
void ColorPicker::PutRgbFields(uint32_t color) {
    const bool wasGuarded = guard_;
    guard_ = true;
    for (int i = 0; i < 3; ++i) rgb_[static_cast<size_t>(i)].SetText(std::to_string((color >> (8 * i)) & 0xFF));
    guard_ = wasGuarded;
    SetCurrent(color);
    PutHlsFields(color);
}

// A saturation of 0..240 divided by 4.8 gives the offset 0..50: 120 gives 25.
void ColorPicker::PlaceSatArrow(int sat) { satArrow_->SetPos(kSatTrackX + static_cast<int>(sat / 4.8), kSatTrackY + 1); }

void ColorPicker::PlaceLumArrow(int lum) {
    // Luminosity is inverted: 240 puts the arrow at the top of the track, and 0 puts it at offset
    // 50.
    lumArrow_->SetPos(kLumTrackX + 1, kLumTrackY + 50 - static_cast<int>(lum / 4.8));
}

void ColorPicker::RgbChange(int n) {
    // guard_ stops the field writes below from coming back into this handler or into HlsChange.
    if (guard_) return;
    guard_ = true;
    ui::Edit& field = rgb_[static_cast<size_t>(n)];
    // A rejected value gets a beep and is written back corrected; the corrected value then becomes
    // the new entry value.
    const FieldValue v = CorrectRgbField(field.Text(), rgbOnEntry_[static_cast<size_t>(n)]);
    if (v.Beep) {
        MessageBeep(MB_OK);
        field.SetText(std::to_string(v.Value));
    }
    // Red goes in the low byte, green shifted by 8 and blue by 16: 255, 128, 0 gives 0x0080FF. The
    // arrows are not moved here.
    const uint32_t color = uint32_t(NumberIn(rgb_[0]) & 0xFF) | uint32_t(NumberIn(rgb_[1]) & 0xFF) << 8 |
                           uint32_t(NumberIn(rgb_[2]) & 0xFF) << 16;
    SetCurrent(color);
    rgbOnEntry_[static_cast<size_t>(n)] = v.Value;
    PutHlsFields(color);
    guard_ = false;
}

void ColorPicker::HlsChange(int which) {
    if (guard_) return;
    guard_ = true;
    ui::Edit& field = hls_[static_cast<size_t>(which)];
    // A rejected value gets a beep and is written back corrected, as for the red, green and blue
    // fields, but with no entry value to fall back on.
    const FieldValue v = CorrectHlsField(field.Text());
    if (v.Beep) {
        MessageBeep(MB_OK);
        field.SetText(std::to_string(v.Value));
    }
    // Only the arrow of the edited field moves; a hue change leaves both arrows where they are.
    if (which == 1) PlaceSatArrow(v.Value);
    if (which == 2) PlaceLumArrow(v.Value);
    // HlsToColor takes hue, luminosity and saturation in that order, so the fields go in as 0, 2,
    // 1. The hue/sat/lum fields themselves are not rewritten.
    const uint32_t color = HlsToColor(NumberIn(hls_[0]), NumberIn(hls_[2]), NumberIn(hls_[1]));
    SetCurrent(color);
    for (int i = 0; i < 3; ++i) rgb_[static_cast<size_t>(i)].SetText(std::to_string((color >> (8 * i)) & 0xFF));
    guard_ = false;
}

void ColorPicker::SatDrag(int pointerX) {
    if (guard_) return;
    // The new offset is the arrow's offset plus the pointer position, less 7, clamped to 0..50. It
    // is written as saturation times 4.8: an offset of 25 gives 120.
    const int left = std::max(0, std::min(50, satArrow_->Left() - kSatTrackX + pointerX - 7));
    satArrow_->SetPos(kSatTrackX + left, kSatTrackY + 1);
    guard_ = true;
    hls_[1].SetText(std::to_string(static_cast<int>(left * 4.8)));
    const uint32_t color = HlsToColor(NumberIn(hls_[0]), NumberIn(hls_[2]), NumberIn(hls_[1]));
    SetCurrent(color);
    for (int i = 0; i < 3; ++i) rgb_[static_cast<size_t>(i)].SetText(std::to_string((color >> (8 * i)) & 0xFF));
    guard_ = false;
}

void ColorPicker::LumDrag(int pointerY) {
    if (guard_) return;
    // Offset 0 is the top of the track, and the luminosity is (50 - top) times 4.8: a top of 10
    // gives 192.
    const int top = std::max(0, std::min(50, lumArrow_->Top() - kLumTrackY + pointerY - 7));
    lumArrow_->SetPos(kLumTrackX + 1, kLumTrackY + top);
    guard_ = true;
    hls_[2].SetText(std::to_string(static_cast<int>((50 - top) * 4.8)));
    const uint32_t color = HlsToColor(NumberIn(hls_[0]), NumberIn(hls_[2]), NumberIn(hls_[1]));
    SetCurrent(color);
    for (int i = 0; i < 3; ++i) rgb_[static_cast<size_t>(i)].SetText(std::to_string((color >> (8 * i)) & 0xFF));
    guard_ = false;
}

void ColorPicker::PickAt(int x, int y) {
    x = std::max(0, std::min(kGradientWidth - 1, x));
    y = std::max(0, std::min(kGradientHeight - 1, y));
    // Nothing is picked until ShadeGradient has rendered shaded_ at full width.
    if (shaded_.Width() < kGradientWidth) return;
    PutRgbFields(PixelToColorValue(shaded_.At(x, y)));
}

void ColorPicker::ShadeGradient() {
    ::ShadeGradient(gradient_, shaded_, strengthSlider_.Position());
    gradientImage_->SetPicture(&shaded_);
}

void ColorPicker::SwatchDown(int n) {
    SelectSwatch(n);
    PutRgbFields(SwatchColor(n));
    // With lastWasAdd_ cleared, the next Add overwrites this swatch rather than the one after it.
    lastWasAdd_ = false;
}

void ColorPicker::SwatchUp(int) {
    // The pick is taken at once: a click elsewhere after it (which closes the
    // picker, or opens it anew) does not undo it.
    if (expanded_ || closed_) return;
    // Releasing on a swatch picks and closes only in the compact window; in the widened one it
    // just loads the colour for OK.
    main_.pickedColor_ = current_;
    EnableWindow(hwnd_, FALSE);
    ReportColor();
    Close(false);
}

void ColorPicker::AddCustomColor() {
    // With a preset or no selection, the first custom swatch, 36, is used. With a custom swatch
    // selected, that swatch is used, or the next one after an Add. Starting from 40 chosen by a
    // click, successive Adds go to 40, 41 and 42, and then 43 wraps to 36.
    int slot = selected_ < 36 ? 36 : selected_ + (lastWasAdd_ ? 1 : 0);
    if (slot > 42) slot = 36;
    const uint32_t color = uint32_t(NumberIn(rgb_[0]) & 0xFF) | uint32_t(NumberIn(rgb_[1]) & 0xFF) << 8 |
                           uint32_t(NumberIn(rgb_[2]) & 0xFF) << 16;
    swatches_[static_cast<size_t>(slot - 1)]->SetColor(static_cast<COLORREF>(color));
    SelectSwatch(slot);
    lastWasAdd_ = true;
}

void ColorPicker::ResetCustomColors() {
    for (int i = 0; i < 7; ++i) {
        swatches_[static_cast<size_t>(35 + i)]->SetColor(static_cast<COLORREF>(DefaultCustomColor(i)));
        // Both the swatches and the saved settings are reset at once, without waiting for OK.
        main_.settings_.CustomColors[static_cast<size_t>(i)] = static_cast<int32_t>(DefaultCustomColor(i));
    }
}

void ColorPicker::ReportColor() {
    // A negative colorTarget_ means there is no control to apply the colour to; the slider
    // position is saved either way.
    if (main_.colorTarget_ >= 0) main_.ApplyPickedColor(main_.colorTarget_, true);
    main_.settings_.PickerSlider = strengthSlider_.Position();
}

// OK takes the colour of the fields and keeps the custom swatches; everything
// else closes without a change.
void ColorPicker::Close(bool ok) {
    // closed_ makes Close act once; later calls, and swatch releases, do nothing.
    if (closed_) return;
    closed_ = true;
    if (ok) {
        const uint32_t color = uint32_t(NumberIn(rgb_[0]) & 0xFF) | uint32_t(NumberIn(rgb_[1]) & 0xFF) << 8 |
                               uint32_t(NumberIn(rgb_[2]) & 0xFF) << 16;
        // The custom swatches are saved to the settings only on OK.
        for (int i = 0; i < 7; ++i) main_.settings_.CustomColors[static_cast<size_t>(i)] = static_cast<int32_t>(SwatchColor(36 + i));
        main_.pickedColor_ = color;
        expanded_ = false;
        ReportColor();
    }
    // The window is hidden, not destroyed.
    Show(false);
}

void ColorPicker::PaintExtra(HDC dc) {
    // The raised border around the client area is drawn in both sizes, but the grooves are drawn
    // only in the widened one.
    RECT r{0, 0, ClientWidth(), ClientHeight()};
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
    if (!expanded_) return;
    RECT sat{kSatTrackX, kSatTrackY, kSatTrackX + 63, kSatTrackY + 10};
    RECT lum{kLumTrackX, kLumTrackY, kLumTrackX + 10, kLumTrackY + 63};
    for (RECT* t : {&sat, &lum}) DrawEdge(dc, t, BDR_SUNKENOUTER, BF_RECT);
    // The arrows lie on their tracks; paint them again above the grooves.
    satArrow_->Paint(dc);
    lumArrow_->Paint(dc);
}

LRESULT ColorPicker::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // A command with IDCANCEL and no control handle cancels, like the Cancel button.
    if (msg == WM_COMMAND && !lp && (LOWORD(wp) == IDCANCEL)) {
        Close(false);
        return 0;
    }
    return ui::Form::HandleMessage(msg, wp, lp);
}
