/*
 * Recolours editor bitmaps pixel by pixel: a palette strip tinted from the face and caption
 * colours, the tip window's gradient panel, and the tip icon blended onto that panel. It also
 * searches for a width and height pair that ShapedSize lays out to a given size. Colour arguments
 * come as 0x00BBGGRR, and surface pixels are read and written as 0x00RRGGBB.
 */
#include "EditorPixels.h"

#include <utility>

#include <algorithm>
#include <cmath>

namespace {

struct Rgb {
    double r, g, b;
};

Rgb FromColor(uint32_t c) { return {double(c & 0xFF), double((c >> 8) & 0xFF), double((c >> 16) & 0xFF)}; }

// Clamps to 0..255 and rounds halves away from zero.
int Round255(double v) { return static_cast<int>(std::lround(std::max(0.0, std::min(255.0, v)))); }

uint32_t Pixel(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

}  // namespace

uint32_t TintPaletteShadowPixel(uint32_t pixel, uint32_t faceColor, uint32_t captionColor, int strength) {
    const Rgb F = FromColor(faceColor), C = FromColor(captionColor);
    // The caption colour brought to a luminance of 0.55, so dark and light themes
    // give strips of the same weight. A black caption has no hue to scale; it
    // stays black instead of dividing by zero.
    const double L = (0.212671 * C.r + 0.71516 * C.g + 0.072169 * C.b) / 255;
    const double m = L > 0 ? 0.55 / L : 0;
    const Rgb S{double(Round255(C.r * m)), double(Round255(C.g * m)), double(Round255(C.b * m))};
    // P is S faded toward white by the strength: a caption of blue (0, 0, 255) at strength 50
    // gives S = (0, 0, 255) and P = (128, 128, 255).
    const double w = strength / 100.0;
    const Rgb P{double(Round255(S.r * w + 255 * (1 - w))), double(Round255(S.g * w + 255 * (1 - w))),
                double(Round255(S.b * w + 255 * (1 - w)))};
    const int pr = (pixel >> 16) & 0xFF, pg = (pixel >> 8) & 0xFF, pb = pixel & 0xFF;
    const double J = pb / 255.0, K = pg / 255.0;
    // The strip's own channels steer the result. Red of 128 or above takes the tint, with blue
    // mixing from P toward S and green fading the mix to white. Otherwise, green above 200 gives
    // white, and anything else is the face colour darkened by blue.
    if (pr >= 128) {
        auto mix = [&](double x, double p) {
            const double v = x * J + p * (1 - J);
            return Round255(v * (1 - K) + 255 * K);
        };
        return Pixel(mix(S.r, P.r), mix(S.g, P.g), mix(S.b, P.b));
    }
    if (pg > 200) return 0x00FFFFFFu;
    return Pixel(Round255(F.r * J), Round255(F.g * J), Round255(F.b * J));
}

void TintPaletteShadow(PixelSurface& strip, uint32_t faceColor, uint32_t captionColor, int strength) {
    uint32_t* p = strip.Pixels();
    for (size_t i = 0, n = size_t(strip.Width()) * strip.Height(); i < n; ++i)
        p[i] = TintPaletteShadowPixel(p[i], faceColor, captionColor, strength);
}

void PaintTipBackground(PixelSurface& picture, uint32_t topColor, uint32_t bottomColor) {
    const int w = picture.Width(), h = picture.Height();
    if (w <= 0 || h <= 0) return;
    const Rgb A = FromColor(topColor), B = FromColor(bottomColor);
    uint32_t* px = picture.Pixels();
    for (int i = 0; i < h; ++i) {
        // Row i blends from the top colour at d = 0 toward the bottom colour, reaching (h - 1) / h
        // of the way in the last row; the channels are truncated.
        const double d = double(i) / h;
        const double c[3] = {B.r * d + A.r * (1 - d), B.g * d + A.g * (1 - d), B.b * d + A.b * (1 - d)};
        int t[3];
        for (int k = 0; k < 3; ++k) t[k] = static_cast<int>(c[k]);
        std::fill(px + size_t(i) * w, px + size_t(i + 1) * w, Pixel(t[0], t[1], t[2]));
        // From row 7 down, column 38 gets a line that starts at 80% of the row colour and blends
        // into it toward the bottom; at d = 0.5 it is about 0.9 of the row colour.
        if (i >= 7 && w > 38) {
            int line[3];
            for (int k = 0; k < 3; ++k) line[k] = static_cast<int>(0.8 * c[k] * (1 - d) + t[k] * d);
            px[size_t(i) * w + 38] = Pixel(line[0], line[1], line[2]);
        }
    }
}

void BlendTipIcon(PixelSurface& icon, const PixelSurface& background, int left, int top) {
    const int w = icon.Width(), h = icon.Height();
    uint32_t* px = icon.Pixels();
    const uint32_t* bg = background.Pixels();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t& p = px[size_t(y) * w + x];
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // Only pixels whose blue is strictly above both red and green are replaced. Each takes
            // the background pixel beneath it, one row lower than the icon's offset, darkened by
            // blue / 255, so blue 255 shows the background unchanged. Anything beyond the
            // background's edge counts as white.
            if (!(b > r && b > g)) continue;
            const int bx = x + left, by = y + top + 1;
            uint32_t under = 0x00FFFFFFu;
            if (bx >= 0 && by >= 0 && bx < background.Width() && by < background.Height())
                under = bg[size_t(by) * background.Width() + bx];
            const double f = b / 255.0;
            p = Pixel(Round255(((under >> 16) & 0xFF) * f), Round255(((under >> 8) & 0xFF) * f),
                      Round255((under & 0xFF) * f));
        }
    }
}

namespace {

// The menu's size from its free size and the photo's sides, in the render's own
// arithmetic (StyleEngine::ComputeLayout).
std::pair<int, int> ShapedSize(int freeWidth, int freeHeight, int photoWidth, int photoHeight) {
    const double pw = photoWidth, ph = photoHeight;
    // A free box wider than the photo's shape takes the full width and a truncated height;
    // otherwise it takes the full height and a truncated width.
    if (double(freeWidth) / freeHeight > pw / ph) return {freeWidth, static_cast<int>(freeWidth * (ph / pw))};
    return {static_cast<int>(freeHeight * (pw / ph)), freeHeight};
}

}  // namespace

void StandInAspect(int width, int height, int freeWidth, int freeHeight, int& aspectWidth, int& aspectHeight) {
    aspectWidth = width;
    aspectHeight = height;
    if (width <= 0 || height <= 0 || freeWidth <= 0 || freeHeight <= 0) return;
    // The shape itself, else one a millionth wider or taller: enough to lift the
    // computed side over the rounding, far too little to move it a pixel.
    constexpr int kScale = 1 << 20;
    const std::pair<int, int> shapes[] = {
        {width, height}, {width * kScale, height * kScale + 1}, {width * kScale + 1, height * kScale}};
    // The first shape whose layout gives back exactly width by height is written out; if none
    // does, the outputs keep width and height.
    for (const auto& [w, h] : shapes)
        if (ShapedSize(freeWidth, freeHeight, w, h) == std::make_pair(width, height)) {
            aspectWidth = w;
            aspectHeight = h;
            return;
        }
}
