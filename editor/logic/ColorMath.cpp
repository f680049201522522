/*
 * Converts 0x00BBGGRR colours to and from hue, luminosity and saturation on a 0..240 scale, fills
 * the picker's hue gradient and shades it toward grey, and corrects typed field values. Both
 * conversions work in doubles and round each result with RoundEven. BuildGradient must fill a
 * surface before ShadeGradient reads it. Both write pixels as 0x00RRGGBB, while the colour
 * functions use 0x00BBGGRR.
 */
#include "ColorMath.h"

#include <algorithm>
#include <cmath>

#include "SharedRoutines.h"

namespace {

constexpr double kHlsMax = 240, kRgbMax = 255;

// Halves go to the even neighbour, as the editor's arithmetic always rounded;
// white then has a luminosity of 240 and not 241.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// Red, Green, Blue and Color use the colour order 0x00BBGGRR, while Pixel writes the surface order
// 0x00RRGGBB, so the same three channels give different words.
int Red(uint32_t c) { return c & 0xFF; }
int Green(uint32_t c) { return (c >> 8) & 0xFF; }
int Blue(uint32_t c) { return (c >> 16) & 0xFF; }
uint32_t Color(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }
uint32_t Pixel(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

}  // namespace

Hls ColorToHls(uint32_t color) {
    const double r = Red(color), g = Green(color), b = Blue(color);
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    Hls out;
    // Half of 255 is added before the division so that the mean of the largest and smallest
    // channel rounds: pure red gives (255 * 240 + 255) / 510 = 120.5, which rounds to 120.
    out.Lum = RoundEven(((mx + mn) * kHlsMax + kRgbMax) / (2 * kRgbMax));
    // A grey gets saturation 0 and hue 160, and HlsToColor turns any saturation of 0 back into a
    // grey.
    if (mx == mn) {
        out.Sat = 0;
        out.Hue = 160;
        return out;
    }
    const double d = mx - mn;
    if (out.Lum <= kHlsMax / 2) out.Sat = RoundEven((d * kHlsMax + (mx + mn) / 2) / (mx + mn));
    else out.Sat = RoundEven((d * kHlsMax + (2 * kRgbMax - mx - mn) / 2) / (2 * kRgbMax - mx - mn));
    // rd, gd and bd measure how far each channel lies under the maximum, in sixths of 240. The hue
    // starts at 0, 80 or 160 for a red, green or blue maximum and moves by the difference of the
    // other two. For pure red, bd and gd are both 40.5, so the hue is 0.
    const double rd = ((mx - r) * (kHlsMax / 6) + d / 2) / d;
    const double gd = ((mx - g) * (kHlsMax / 6) + d / 2) / d;
    const double bd = ((mx - b) * (kHlsMax / 6) + d / 2) / d;
    double h;
    if (r == mx) h = bd - gd;
    else if (g == mx) h = kHlsMax / 3 + rd - bd;
    else h = 2 * kHlsMax / 3 + gd - rd;
    if (h < 0) h += kHlsMax;
    if (h > kHlsMax) h -= kHlsMax;
    out.Hue = RoundEven(h);
    return out;
}

uint32_t HlsToColor(int hue, int lum, int sat) {
    if (sat == 0) {
        const int v = std::min(255, RoundEven(lum * kRgbMax / kHlsMax));
        return Color(v, v, v);
    }
    const double L = lum, S = sat;
    // m2 and m1 are the highest and lowest channel levels. As its shifted hue goes round, each
    // channel climbs from m1 to m2, holds at m2, falls back and holds at m1.
    const double m2 = lum <= kHlsMax / 2 ? (L * (kHlsMax + S) + kHlsMax / 2) / kHlsMax
                                         : L + S - (L * S + kHlsMax / 2) / kHlsMax;
    const double m1 = 2 * L - m2;
    auto part = [&](double h) {
        if (h < 0) h += kHlsMax;
        if (h > kHlsMax) h -= kHlsMax;
        double v;
        if (h < kHlsMax / 6) v = m1 + ((m2 - m1) * h + kHlsMax / 12) / (kHlsMax / 6);
        else if (h < kHlsMax / 2) v = m2;
        else if (h < 2 * kHlsMax / 3) v = m1 + ((m2 - m1) * (2 * kHlsMax / 3 - h) + kHlsMax / 12) / (kHlsMax / 6);
        else v = m1;
        return RoundEven(v);
    };
    auto component = [&](double h) {
        return std::max(0, std::min(255, RoundEven((part(h) * kRgbMax + kHlsMax / 2) / kHlsMax)));
    };
    // Red reads the hue 80 ahead and blue 80 behind. Hue 0, lum 120, sat 240 gives m2 240.5 and m1
    // -0.5: red scales to 255.5, rounds to 256 and is clamped to 255, while green and blue come
    // out 0.
    return Color(component(hue + kHlsMax / 3), component(hue), component(hue - kHlsMax / 3));
}

int GradientRowGrey(int y) { return static_cast<int>((1 - double(y + 1) / kGradientHeight) * 255); }

void BuildGradient(PixelSurface& gradient) {
    gradient.SetSize(kGradientWidth, kGradientHeight);
    // half is 71, so row 70 shows the pure hue, row 0 lies 70 / 71 of the way to white, and the
    // last row lies 69 / 71 of the way to black.
    const int half = kGradientHeight / 2 + 1;
    for (int x = 0; x < kGradientWidth; ++x) {
        // Six bands of 40 columns go round the colour wheel; in each, one channel moves by k * 255
        // / 40 while another holds at 255.
        const int segment = x / 40, k = x % 40 + 1;
        const int up = k * 255 / 40, down = (40 - k) * 255 / 40;
        int hue[3] = {0, 0, 0};
        switch (segment) {
        case 0: hue[0] = 255, hue[1] = up; break;
        case 1: hue[0] = down, hue[1] = 255; break;
        case 2: hue[1] = 255, hue[2] = up; break;
        case 3: hue[1] = down, hue[2] = 255; break;
        case 4: hue[0] = up, hue[2] = 255; break;
        default: hue[0] = 255, hue[2] = down; break;
        }
        for (int y = 0; y < kGradientHeight; ++y) {
            const double c = double(half - (y + 1)) / half;
            const double a = std::fabs(c);
            const double target = c > 0 ? 255 : 0;
            int v[3];
            for (int i = 0; i < 3; ++i) v[i] = static_cast<int>((1 - a) * hue[i] + target * a);
            gradient.At(x, y) = Pixel(v[0], v[1], v[2]);
        }
    }
}

void ShadeGradient(const PixelSurface& gradient, PixelSurface& shaded, int strength) {
    shaded.SetSize(gradient.Width(), gradient.Height());
    // At strength 50, a red channel of 255 in row 0 mixes with that row's grey of 253 to give 254.
    const double f = std::max(0, std::min(100, strength)) / 100.0;
    for (int y = 0; y < gradient.Height(); ++y) {
        const double g = GradientRowGrey(y);
        for (int x = 0; x < gradient.Width(); ++x) {
            const uint32_t p = gradient.At(x, y);
            const int r = static_cast<int>(f * ((p >> 16) & 0xFF) + (1 - f) * g);
            const int gr = static_cast<int>(f * ((p >> 8) & 0xFF) + (1 - f) * g);
            const int b = static_cast<int>(f * (p & 0xFF) + (1 - f) * g);
            shaded.At(x, y) = Pixel(r, gr, b);
        }
    }
}

const std::array<uint32_t, kPresetColorCount>& PresetColors() {
    static const std::array<uint32_t, kPresetColorCount> colors = [] {
        static const int rgb[kPresetColorCount][3] = {
            {153, 0, 0},     {255, 51, 0},    {255, 121, 75},  {255, 153, 51},  {255, 204, 102},
            {153, 102, 0},   {204, 153, 0},   {255, 204, 0},   {255, 255, 0},   {255, 219, 157},
            {0, 102, 0},     {0, 153, 0},     {102, 204, 51},  {153, 255, 102}, {204, 255, 204},
            {51, 51, 102},   {0, 51, 153},    {0, 102, 204},   {0, 131, 215},   {0, 153, 255},
            {62, 154, 222},  {153, 204, 255}, {180, 226, 255}, {222, 255, 255}, {236, 233, 216},
            {102, 102, 204}, {153, 153, 255}, {204, 204, 255}, {102, 102, 153}, {153, 153, 204},
            {255, 204, 255}, {255, 255, 255}, {192, 192, 192}, {128, 128, 128}, {0, 0, 0},
        };
        std::array<uint32_t, kPresetColorCount> out{};
        for (int i = 0; i < kPresetColorCount; ++i) out[static_cast<size_t>(i)] = Color(rgb[i][0], rgb[i][1], rgb[i][2]);
        return out;
    }();
    return colors;
}

uint32_t DefaultCustomColor(int i) {
    // i = 0 gives 255, i = 1 gives 212 and i = 6 gives 0.
    const int v = static_cast<int>((6 - i) * 42.5);
    return Color(v, v, v);
}

FieldValue CorrectRgbField(const std::string& text, int valueOnEntry) {
    int32_t v = 0;
    // Every correction asks for a beep; a readable number inside 0..255 comes back unchanged and
    // silent.
    if (!ParseIntegerText(text, v)) return {valueOnEntry, true};
    if (v >= 256) return {255, true};
    if (v < 0) return {0, true};
    return {v, false};
}

FieldValue CorrectHlsField(const std::string& text) {
    int32_t v = 0;
    if (!ParseIntegerText(text, v)) return {120, true};
    if (v > 240) return {240, true};
    if (v < 0) return {0, true};
    return {v, false};
}
