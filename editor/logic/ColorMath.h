// The colour picker's arithmetic: hue, luminosity and saturation on the 0..240
// scale of the Windows colour dialog, the hue gradient and its shading, the
// preset colours, and the corrections of what is typed into its fields.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "PixelSurface.h"

struct Hls {
    int Hue = 0, Lum = 0, Sat = 0;  // each 0..240
    bool operator==(const Hls& o) const { return Hue == o.Hue && Lum == o.Lum && Sat == o.Sat; }
};

// Colours are values 0x00BBGGRR.
Hls ColorToHls(uint32_t color);
uint32_t HlsToColor(int hue, int lum, int sat);

constexpr int kGradientWidth = 240, kGradientHeight = 140;
// The gradient at full strength: a pure hue per column, fading to white at the
// top and to black at the bottom (pixels 0x00RRGGBB).
void BuildGradient(PixelSurface& gradient);
// The grey of row y, which the gradient fades to as its strength goes to 0.
int GradientRowGrey(int y);
// shaded := gradient mixed with the grey of each row; strength 100 keeps the
// colours, 0 leaves only the grey ramp.
void ShadeGradient(const PixelSurface& gradient, PixelSurface& shaded, int strength);

constexpr int kPresetColorCount = 35;
constexpr int kCustomColorSwatches = 7;
// The preset swatches in their order (column by column).
const std::array<uint32_t, kPresetColorCount>& PresetColors();
// The greys a new or reset set of custom colours has: Trunc((6 - i) * 42.5).
uint32_t DefaultCustomColor(int i);

// What is left in a field after typing, and whether that deserves a beep.
struct FieldValue {
    int Value = 0;
    bool Beep = false;
};
// Red, green and blue: 0..255; a text that is no whole number goes back to the
// value the field had when it got the focus.
FieldValue CorrectRgbField(const std::string& text, int valueOnEntry);
// Hue, saturation and luminosity: 0..240; a text that is no whole number becomes 120.
FieldValue CorrectHlsField(const std::string& text);
