#include "SetupArt.h"

#include <algorithm>
#include <cmath>

#include "SetupRules.h"

namespace {

int Ch(uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

uint32_t Mix(uint32_t a, uint32_t b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto m = [&](int shift) {
        return static_cast<uint32_t>(std::lround(Ch(a, shift) + (Ch(b, shift) - Ch(a, shift)) * t)) << shift;
    };
    return m(16) | m(8) | m(0);
}

// Coverage of a pixel by a shape whose edge lies at signed distance d (negative
// inside), with one pixel of soft edge.
double Cover(double d) { return std::clamp(0.5 - d, 0.0, 1.0); }

}  // namespace

void PaintGradient(PixelSurface& s, uint32_t top, uint32_t bottom) {
    for (int y = 0; y < s.Height(); ++y) {
        const uint32_t c = GradientColor(top, bottom, y, s.Height());
        for (int x = 0; x < s.Width(); ++x) s.At(x, y) = c;
    }
}

void DrawLogo(PixelSurface& s, int x0, int y0, int size) {
    const double r = size / 2.0 - 1, c = size / 2.0;
    const double bar = std::max(2.0, size * 0.09);
    // The "H": two posts and a beam across the middle.
    const double hLeft = c - size * 0.2, hRight = c + size * 0.2, hTop = c - size * 0.24, hBottom = c + size * 0.24;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int px = x0 + x, py = y0 + y;
            if (px < 0 || py < 0 || px >= s.Width() || py >= s.Height()) continue;
            const double fx = x + 0.5, fy = y + 0.5;
            const double dist = std::hypot(fx - c, fy - c);
            const double disc = Cover(dist - r);
            if (disc <= 0) continue;
            // A silver disc lit from the top left, with a faint rainbow ring.
            const double light = 0.5 + 0.5 * ((c - fx) + (c - fy)) / (2 * r);
            uint32_t colour = Mix(0x8A9BB0, 0xF4F7FB, light);
            const double ring = std::sin(dist / r * 9.0);
            colour = Mix(colour, ring > 0 ? 0xC9E3FF : 0xE9D6F7, 0.25 * std::fabs(ring));
            colour = Mix(colour, 0x2E4E86, Cover(r - 1.5 - dist) < 1.0 ? 0.6 * (1.0 - Cover(r - 1.5 - dist)) : 0.0);
            // The letter in deep blue.
            const bool post = (fx >= hLeft && fx <= hLeft + bar) || (fx >= hRight - bar && fx <= hRight);
            const bool beam = fx >= hLeft && fx <= hRight && std::fabs(fy - c) <= bar / 2;
            if ((post && fy >= hTop && fy <= hBottom) || beam) colour = Mix(colour, 0x0B3D91, 0.9);
            uint32_t& d = s.At(px, py);
            d = Mix(d & 0xFFFFFF, colour, disc);
        }
    }
}
