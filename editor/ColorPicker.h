// The colour picker: 35 preset and 7 custom swatches; widened, a hue gradient
// with a strength slider, hue/saturation/luminosity and red/green/blue fields,
// two drag arrows and a preview. It opens under the control that called it and
// closes on a pick, on OK or Cancel, or when it loses the focus.
#pragma once

#include <array>
#include <memory>

#include "Bitmap32.h"
#include "Form.h"
#include "StdControls.h"

class EditorWindow;

class ColorPicker : public ui::Form {
public:
    explicit ColorPicker(EditorWindow& main) : main_(main) {}
    // Opens with its top left corner at screen point x, y, starting from the
    // main window's picked colour.
    void Open(int x, int y);
    bool Expanded() const { return expanded_; }

protected:
    void PaintExtra(HDC dc) override;
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void BuildControls();
    void SetExpanded(bool on);
    void Close(bool ok);
    void ReportColor();
    void SelectSwatch(int n);
    uint32_t SwatchColor(int n) const;
    void SetCurrent(uint32_t color);
    void PutRgbFields(uint32_t color);
    void PutHlsFields(uint32_t color);
    void PlaceSatArrow(int sat);
    void PlaceLumArrow(int lum);
    // Field handlers; n: 0 red, 1 green, 2 blue.
    void RgbChange(int n);
    void HlsChange(int which);  // 0 hue, 1 sat, 2 lum
    void SatDrag(int pointerX);
    void LumDrag(int pointerY);
    void PickAt(int x, int y);
    void SwatchDown(int n);
    void SwatchUp(int n);
    void AddCustomColor();
    void ResetCustomColors();
    void ShadeGradient();
    int NumberIn(ui::Edit& e) const;

    EditorWindow& main_;
    std::array<ui::ColorBox*, 42> swatches_{};
    ui::SelectionFrame* frame_ = nullptr;
    ui::PushButton defineButton_, addButton_, resetButton_, okButton_, cancelButton_;
    ui::Bitmap32 gradient_, shaded_;
    ui::Image* gradientImage_ = nullptr;
    ui::ScrollBar strengthSlider_;
    ui::ColorBox* preview_ = nullptr;
    ui::Bitmap32 satArrowPicture_, lumArrowPicture_;
    ui::Image* satArrow_ = nullptr;
    ui::Image* lumArrow_ = nullptr;
    ui::Image* satTrack_ = nullptr;
    ui::Image* lumTrack_ = nullptr;
    std::array<ui::Edit, 3> hls_;  // hue, sat, lum
    std::array<ui::Edit, 3> rgb_;  // red, green, blue
    std::array<int, 3> rgbOnEntry_{};
    int selected_ = -1;
    bool lastWasAdd_ = false;
    bool expanded_ = false;
    uint32_t current_ = 0;
    bool guard_ = false;
    bool dragging_ = false;
    bool picking_ = false;
    bool closed_ = false;
};
