/*
 * Tints skin pixels with a menu colour under one of two rules and reads the skin's text colours.
 * AutoAdjust derives a shift factor and per-channel positions from the colour once, then Apply
 * rescales each tintable pixel between its own lowest and highest components. Direct mixes the
 * colour toward white or black by the pixel's summed brightness. The whole-skin functions rewrite
 * pixels in place through Each, over the count that Count gives, and Pick reads six fixed pixels
 * after a size check.
 */
#include "Tint.h"

#include <algorithm>

namespace {

struct Px {
    int b0, b1, b2;  // blue, green, red as they lie in memory
};

Px Split(uint32_t p) { return {int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF)}; }

// Ties do not count: (0,255,255) is left as drawn.
bool Tintable(const Px& p) { return p.b1 > p.b0 && p.b1 > p.b2; }

uint32_t Component(float v) {
    // Clamp first: truncating a float outside the int range is undefined.
    if (!(v > 0.0f)) return 0;  // also catches NaN
    if (v > 255.0f) return 255;
    // Truncates toward zero, so 75.9 becomes 75.
    return static_cast<uint32_t>(v);
}

uint32_t Join(float red, float green, float blue) {
    return Component(blue) | Component(green) << 8 | Component(red) << 16;
}

// What the auto-adjust rule derives once from the menu colour.
struct AutoAdjust {
    float r;
    float tR, tG, tB;

    explicit AutoAdjust(uint32_t color) {
        const float R = float(color & 0xFF), G = float((color >> 8) & 0xFF), B = float((color >> 16) & 0xFF);
        float cmax = std::max(R, std::max(G, B));
        const float cmin = std::min(R, std::min(G, B));
        if (cmax == 0.0f) cmax = 0.0001f;
        const float sat = (cmax - cmin) / 255.0f;
        const float oneLess = 1.0f - sat;
        // Ranges from -0.5 for a fully saturated colour to 0.5 for a grey.
        r = oneLess - 0.5f;
        // The tests run in this order, so a grey colour gives 1 everywhere.
        auto t = [&](float c) -> float {
            if (c == cmax) return 1.0f;
            if (c == cmin) return 0.0f;
            const float num = c - cmin, den = cmax - cmin;
            return num / den;
        };
        tR = t(R);
        tG = t(G);
        tB = t(B);
    }

    uint32_t Apply(uint32_t pixel) const {
        const Px p = Split(pixel);
        if (!Tintable(p)) return pixel;
        const float pmax = float(p.b1);
        const float pmin = float(std::min(p.b0, std::min(p.b1, p.b2)));
        // Each step is stored as a float, as the rule prescribes.
        const float dHi = (pmax - pmin) * r;
        // With a grey colour (r = 0.5) and pixel (0,200,0): hi = 100, lo = 50, span = 50, so every
        // channel is 100. With pure red (r = -0.5): hi = 300 and lo = -150, which Component
        // clamps.
        float hi = pmax - dHi;
        const float dLo = (hi - pmin) * r;
        const float lo = pmin + dLo;
        if (hi == 0.0f) hi = 0.0001f;
        const float span = hi - lo;
        const float sR = tR * span, sG = tG * span, sB = tB * span;
        return Join(lo + sR, lo + sG, lo + sB);
    }
};

uint32_t Direct(uint32_t pixel, uint32_t color) {
    const Px p = Split(pixel);
    if (!Tintable(p)) return pixel;
    const float R = float(color & 0xFF), G = float((color >> 8) & 0xFF), B = float((color >> 16) & 0xFF);
    const float sum = float(p.b0 + p.b1 + p.b2);
    // The sum lies in 0..765, so q lies in 0..2 and L in -1..1.
    const float q = sum / 382.5f;
    float L = q - 1.0f;
    float target = 255.0f;
    // L = 0 also lands here, where toward is 0 and keep is 1, giving the colour unchanged. For
    // pixel (0,255,0), L is about -0.333, so the colour is scaled to about two thirds.
    if (!(L > 0.0f)) {
        L = -L;
        target = 0.0f;
    }
    const float keep = 1.0f - L;
    const float toward = target * L;
    const float kR = keep * R, kG = keep * G, kB = keep * B;
    return Join(kR + toward, kG + toward, kB + toward);
}

template <typename F>
void Each(uint32_t* px, size_t n, F f) {
    for (size_t i = 0; i < n; ++i) px[i] = f(px[i]);
}

size_t Count(const PictureArray& a) {
    // Non-positive dimensions give 0, so no pixel is touched. A short vector limits the count to
    // its size.
    if (a.width <= 0 || a.height <= 0) return 0;
    return std::min(a.pixels.size(), size_t(a.width) * size_t(a.height));
}
size_t Count(const PixelSurface& s) {
    // Computed from the dimensions alone.
    if (s.Width() <= 0 || s.Height() <= 0) return 0;
    return size_t(s.Width()) * size_t(s.Height());
}

template <typename Get>
bool Pick(int w, int h, Get at, SkinTextColors& out) {
    // 120 by 173 is the smallest size that contains x = 119 and y = 172.
    if (w < 120 || h < 173) return false;
    out.Title = PixelToColor(at(115, 164));
    out.Text = PixelToColor(at(115, 168));
    out.Button = PixelToColor(at(115, 172));
    out.TitleShadow = PixelToColor(at(119, 164));
    out.TextShadow = PixelToColor(at(119, 168));
    out.ButtonShadow = PixelToColor(at(119, 172));
    return true;
}

}  // namespace

// Builds AutoAdjust on every call, while the whole-skin versions build it once.
uint32_t TintAutoAdjustPixel(uint32_t pixel, uint32_t menuColor) { return AutoAdjust(menuColor).Apply(pixel); }
uint32_t TintDirectPixel(uint32_t pixel, uint32_t menuColor) { return Direct(pixel, menuColor); }

void TintAutoAdjust(PictureArray& skin, uint32_t menuColor) {
    const AutoAdjust a(menuColor);
    Each(skin.pixels.data(), Count(skin), [&](uint32_t p) { return a.Apply(p); });
}
void TintAutoAdjust(PixelSurface& skin, uint32_t menuColor) {
    const AutoAdjust a(menuColor);
    Each(skin.Pixels(), Count(skin), [&](uint32_t p) { return a.Apply(p); });
}
void TintDirect(PictureArray& skin, uint32_t menuColor) {
    Each(skin.pixels.data(), Count(skin), [&](uint32_t p) { return Direct(p, menuColor); });
}
void TintDirect(PixelSurface& skin, uint32_t menuColor) {
    Each(skin.Pixels(), Count(skin), [&](uint32_t p) { return Direct(p, menuColor); });
}

bool PickSkinTextColors(const PictureArray& skin, SkinTextColors& out) {
    // Returns false when the vector holds fewer pixels than width times height, before any At
    // call. Negative dimensions count as 0.
    if (skin.pixels.size() < size_t(std::max(skin.width, 0)) * size_t(std::max(skin.height, 0))) return false;
    return Pick(skin.width, skin.height, [&](int x, int y) { return skin.At(x, y); }, out);
}
bool PickSkinTextColors(const PixelSurface& skin, SkinTextColors& out) {
    return Pick(skin.Width(), skin.Height(), [&](int x, int y) { return skin.At(x, y); }, out);
}
