/*
 * Scales a picture with separable resampling. MakeTaps turns each axis's change of size into a
 * first source index and fixed-point weights for every output index. ScalePictureSmooth runs the
 * across taps over every source row into an intermediate, then runs the down taps over that
 * intermediate's columns. The result is built in a separate image and copied into the target only
 * at the end, so a failure leaves the target as it was and source and target may be the same
 * surface.
 */
#include "PictureScale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

namespace {

// For each output position: the first source index it reads and the weights of
// that index and those after it, in units of 1/kOne.
constexpr int kShift = 14;
// Weights are fixed point with 14 fraction bits, and each output's weights sum to kOne, so 255 ×
// kOne fits easily in the int32 sums of the first pass.
constexpr int kOne = 1 << kShift;

// For each output index, first is the lowest source index read and count is how many are read;
// weights holds maxCount slots per output, and only the first count slots are used.
struct Taps {
    std::vector<int> first, count, weights;
    int maxCount = 0;
};

Taps MakeTaps(int from, int to) {
    Taps t;
    const double ratio = static_cast<double>(from) / to;
    const double radius = std::max(1.0, ratio);  // wider when shrinking: an area average
    t.first.resize(static_cast<size_t>(to));
    t.count.resize(static_cast<size_t>(to));
    const int span = static_cast<int>(std::ceil(radius)) * 2 + 1;
    t.weights.assign(static_cast<size_t>(to) * static_cast<size_t>(span), 0);
    for (int x = 0; x < to; ++x) {
        const double centre = (x + 0.5) * ratio - 0.5;
        const int lo = static_cast<int>(std::floor(centre - radius)) + 1;
        const int hi = static_cast<int>(std::ceil(centre + radius)) - 1;
        std::vector<double> w;
        double sum = 0;
        for (int i = lo; i <= hi; ++i) {
            const double v = std::max(0.0, 1.0 - std::fabs(i - centre) / radius);
            w.push_back(v);
            sum += v;
        }
        // Indices beyond the edges read the edge pixel: fold their weight onto it.
        const int first = std::max(0, lo), last = std::min(from - 1, hi);
        std::vector<double> folded(static_cast<size_t>(last - first + 1), 0.0);
        for (int i = lo; i <= hi; ++i) folded[static_cast<size_t>(std::clamp(i, first, last) - first)] += w[static_cast<size_t>(i - lo)];
        int* out = &t.weights[static_cast<size_t>(x) * static_cast<size_t>(span)];
        int given = 0, heaviest = 0;
        for (size_t k = 0; k < folded.size() && static_cast<int>(k) < span; ++k) {
            out[k] = static_cast<int>(std::lround(folded[k] / sum * kOne));
            given += out[k];
            if (out[k] > out[heaviest]) heaviest = static_cast<int>(k);
        }
        // Rounding each weight can leave the total a few units off kOne; giving the difference to
        // the heaviest tap keeps a flat area exactly its colour.
        out[heaviest] += kOne - given;  // the weights add up to exactly one
        t.first[static_cast<size_t>(x)] = first;
        t.count[static_cast<size_t>(x)] = std::min(span, static_cast<int>(folded.size()));
    }
    t.maxCount = span;
    return t;
}

inline uint32_t Channel(uint32_t p, int shift) { return (p >> shift) & 0xFFu; }

}  // namespace

// Works in 64 bits so that length × dpi cannot overflow, and rounds halves away from zero on both
// signs: 3 at 120 dpi is 360 / 96 = 3.75, which gives 4.
int ScaleForDpi(int length, int dpi) {
    const int64_t v = static_cast<int64_t>(length) * dpi;
    return static_cast<int>(v >= 0 ? (v + 48) / 96 : -((-v + 48) / 96));
}

bool ScalePictureSmooth(const PixelSurface& source, PixelSurface& target, int width, int height) {
    const int sw = source.Width(), sh = source.Height();
    if (sw <= 0 || sh <= 0 || width < 1 || height < 1) return false;
    if (sw == width && sh == height) {
        if (&source != &target) target.CopyFrom(source);
        return target.Width() == width && target.Height() == height;
    }
    // Every vector allocation below may throw; catching bad_alloc turns that into the false
    // return.
    try {
        const Taps across = MakeTaps(sw, width), down = MakeTaps(sh, height);
        // Rows scaled across first, kept at kOne times their value for the second pass.
        std::vector<int32_t> mid(static_cast<size_t>(width) * static_cast<size_t>(sh) * 3);
        const uint32_t* src = source.Pixels();
        for (int y = 0; y < sh; ++y) {
            const uint32_t* row = src + static_cast<size_t>(y) * sw;
            int32_t* out = &mid[static_cast<size_t>(y) * width * 3];
            for (int x = 0; x < width; ++x) {
                const int* w = &across.weights[static_cast<size_t>(x) * across.maxCount];
                const uint32_t* p = row + across.first[static_cast<size_t>(x)];
                int32_t r = 0, g = 0, b = 0;
                for (int k = 0; k < across.count[static_cast<size_t>(x)]; ++k) {
                    r += w[k] * static_cast<int32_t>(Channel(p[k], 16));
                    g += w[k] * static_cast<int32_t>(Channel(p[k], 8));
                    b += w[k] * static_cast<int32_t>(Channel(p[k], 0));
                }
                out[x * 3] = r;
                out[x * 3 + 1] = g;
                out[x * 3 + 2] = b;
            }
        }
        PixelImage result(width, height);
        if (result.Width() != width || result.Height() != height) return false;  // no memory for it
        for (int y = 0; y < height; ++y) {
            const int* w = &down.weights[static_cast<size_t>(y) * down.maxCount];
            const int first = down.first[static_cast<size_t>(y)], n = down.count[static_cast<size_t>(y)];
            uint32_t* out = result.Pixels() + static_cast<size_t>(y) * width;
            for (int x = 0; x < width; ++x) {
                int64_t c[3] = {0, 0, 0};
                for (int k = 0; k < n; ++k) {
                    const int32_t* m = &mid[(static_cast<size_t>(first + k) * width + x) * 3];
                    for (int ch = 0; ch < 3; ++ch) c[ch] += static_cast<int64_t>(w[k]) * m[ch];
                }
                uint32_t px = 0;
                for (int ch = 0; ch < 3; ++ch) {
                    // Adding half of kOne squared before the shift removes both passes' kOne
                    // factors with rounding to nearest. Channels enter red first, so the pixel
                    // ends as 0x00RRGGBB with a zero top byte.
                    const int64_t v = (c[ch] + (int64_t{1} << (2 * kShift - 1))) >> (2 * kShift);
                    px = (px << 8) | static_cast<uint32_t>(std::clamp<int64_t>(v, 0, 255));
                }
                out[x] = px;
            }
        }
        if (!target.SetSize(width, height)) return false;
        std::copy(result.Pixels(), result.Pixels() + static_cast<size_t>(width) * height, target.Pixels());
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
