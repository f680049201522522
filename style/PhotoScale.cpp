#include "PhotoScale.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// One output column's (or row's) run of source indices with their weights.
struct Taps {
    std::vector<int> first, count;  // per output index
    std::vector<size_t> at;         // where its weights start in `weight`
    std::vector<double> weight;
    std::vector<double> total;      // sum of the output index's weights
    int lastSource = 0;             // highest source index any output reads
};

// The window of output index o is [(o - 1) * f, o * f], clipped to the photo; a
// source index partly inside it counts with the part that is inside, reckoned from
// the window's ends. The run ends after the first index not below the window's end.
Taps BuildTaps(int outSize, int inSize, double f) {
    Taps t;
    t.first.resize(size_t(outSize));
    t.count.resize(size_t(outSize));
    t.at.resize(size_t(outSize));
    t.total.resize(size_t(outSize));
    t.weight.reserve(size_t(outSize) * (size_t(f) + 3));
    for (int o = 0; o < outSize; ++o) {
        double a0 = (o - 1) * f, a1 = o * f;
        if (a0 < 0) a0 = 0;
        if (a1 > inSize - 1) a1 = inSize - 1;
        t.first[size_t(o)] = int(a0);
        t.at[size_t(o)] = t.weight.size();
        double s = double(int(a0)), sum = 0;
        int n = 0;
        for (;;) {
            double w = 1;
            if (s < a0)
                w = 1 - (a0 - s);
            else if (s > a1)
                w = 1 - (s - a1);
            t.weight.push_back(w);
            sum += w;
            ++n;
            if (!(s < a1) || int(s) + 1 >= inSize) break;
            s += 1;
        }
        t.count[size_t(o)] = n;
        t.total[size_t(o)] = sum;
        t.lastSource = std::max(t.lastSource, t.first[size_t(o)] + n - 1);
    }
    return t;
}

uint32_t Clamp255(double v) {
    if (!(v > 0)) return 0;
    if (v > 255) return 255;
    return uint32_t(v);
}

// The colour split of a large photo is a good part of a first smooth scaling; SSE2
// (there on every x86-64 and on the processors the Windows build targets) does it
// sixteen pixels at a time.
void SplitPlanes(const uint32_t* src, size_t n, uint8_t* r, uint8_t* g, uint8_t* b) {
    size_t i = 0;
#ifdef __SSE2__
    const __m128i low = _mm_set1_epi32(0xFF);
    auto pack = [&](const __m128i* v, int shift) {
        const __m128i s = _mm_cvtsi32_si128(shift);
        const __m128i a = _mm_packs_epi32(_mm_and_si128(_mm_srl_epi32(_mm_loadu_si128(v), s), low),
                                          _mm_and_si128(_mm_srl_epi32(_mm_loadu_si128(v + 1), s), low));
        const __m128i c = _mm_packs_epi32(_mm_and_si128(_mm_srl_epi32(_mm_loadu_si128(v + 2), s), low),
                                          _mm_and_si128(_mm_srl_epi32(_mm_loadu_si128(v + 3), s), low));
        return _mm_packus_epi16(a, c);
    };
    for (; i + 16 <= n; i += 16) {
        const __m128i* v = reinterpret_cast<const __m128i*>(src + i);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(b + i), pack(v, 0));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(g + i), pack(v, 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(r + i), pack(v, 16));
    }
#endif
    for (; i < n; ++i) {
        const uint32_t p = src[i];
        b[i] = uint8_t(p);
        g[i] = uint8_t(p >> 8);
        r[i] = uint8_t(p >> 16);
    }
}

// Blue, green, red and a spare lane, so one vector operation serves a pixel.
typedef float Quad __attribute__((vector_size(16)));

void Interleave(const float* b, const float* g, const float* r, Quad* out, size_t n) {
    size_t i = 0;
#ifdef __SSE2__
    for (; i + 4 <= n; i += 4) {
        __m128 q0 = _mm_loadu_ps(b + i), q1 = _mm_loadu_ps(g + i), q2 = _mm_loadu_ps(r + i), q3 = _mm_setzero_ps();
        _MM_TRANSPOSE4_PS(q0, q1, q2, q3);
        float* o = reinterpret_cast<float*>(out + i);
        _mm_storeu_ps(o, q0);
        _mm_storeu_ps(o + 4, q1);
        _mm_storeu_ps(o + 8, q2);
        _mm_storeu_ps(o + 12, q3);
    }
#endif
    for (; i < n; ++i) out[i] = Quad{b[i], g[i], r[i], 0};
}

}  // namespace

bool PhotoScaler::ServeFromCache(PixelSurface& target, int width, int height) const {
    if (photoChanged_ || width != cacheW_ || height != cacheH_) return false;
    target.CopyFrom(cache_);
    return true;
}

bool PhotoScaler::ResizeFast(const PixelSurface& photo, PixelSurface& target, int width, int height) {
    const int pw = photo.Width(), ph = photo.Height();
    if (pw <= 0 || ph <= 0 || width <= 0 || height <= 0) return false;
    if (ServeFromCache(target, width, height)) return true;
    const double fx = 1 / (double(width) / pw), fy = 1 / (double(height) / ph);
    std::vector<int> cols;
    try {
        cols.resize(size_t(width));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The min() only guards against a rounding of fx that would step past the edge.
    for (int x = 0; x < width; ++x) cols[size_t(x)] = std::min(int(x * fx), pw - 1);
    if (&target == &photo) {
        PixelImage copy;
        copy.CopyFrom(photo);
        return ResizeFast(copy, target, width, height);
    }
    if (!target.SetSize(width, height)) return false;
    for (int y = 0; y < height; ++y) {
        const uint32_t* src = photo.Pixels() + size_t(std::min(int(y * fy), ph - 1)) * pw;
        uint32_t* dst = target.Pixels() + size_t(y) * width;
        for (int x = 0; x < width; ++x) dst[x] = src[cols[size_t(x)]];
    }
    return true;
}

bool PhotoScaler::PreparePlanes(const PixelSurface& photo, bool& split) {
    const int pw = photo.Width(), ph = photo.Height();
    // A photo of another size than the kept planes is a new photo whatever the flag
    // says; reading it through the old planes would run past their ends.
    split = photoChanged_ || pw != planeW_ || ph != planeH_;
    if (!split) return true;
    const size_t n = size_t(pw) * size_t(ph);
    if (n > planeRoom_) {
        for (auto& p : planes_) p.reset();
        planeRoom_ = 0;
        planeW_ = planeH_ = 0;
        // Not zeroed: every byte is written by the split before it is read.
        for (auto& p : planes_) {
            p.reset(new (std::nothrow) uint8_t[n]);
            if (!p) {
                for (auto& q : planes_) q.reset();
                return false;
            }
        }
        planeRoom_ = n;
    }
    planeW_ = pw;
    planeH_ = ph;
    return true;
}

bool PhotoScaler::ResizeSmooth(const PixelSurface& photo, PixelSurface& target, int width, int height) {
    const int pw = photo.Width(), ph = photo.Height();
    if (pw <= 0 || ph <= 0 || width <= 0 || height <= 0) return false;
    if (ServeFromCache(target, width, height)) return true;
    const double fx = 1 / (double(width) / pw), fy = 1 / (double(height) / ph);
    if (fx == 1 && fy == 1) {
        if (&target != &photo) target.CopyFrom(photo);
        return target.Width() == width && target.Height() == height;
    }
    // The weight of a sample is wx * wy, so the sums split: each output row first
    // gathers its source rows into one float row per colour (the bulk of the work,
    // a plain multiply-add over whole rows), then each output pixel gathers its
    // few source columns from those, all three colours at once.
    PixelImage out;
    std::vector<float> acc, wxf;
    std::vector<Quad> quads;
    Taps tx, ty;
    try {
        tx = BuildTaps(width, pw, fx);
        ty = BuildTaps(height, ph, fy);
        if (!out.SetSize(width, height)) return false;
        acc.resize(3 * size_t(tx.lastSource + 1));
        quads.resize(size_t(tx.lastSource + 1));
        wxf.assign(tx.weight.begin(), tx.weight.end());
    } catch (const std::bad_alloc&) {
        return false;
    }
    bool split = false;
    if (!PreparePlanes(photo, split)) return false;
    // A new photo is split into planes a few rows ahead of their first use, while
    // the rows are still in the cache for the sums.
    int splitRows = split ? 0 : ph;
    auto splitUpTo = [&](int rows) {
        if (rows <= splitRows) return;
        const size_t at = size_t(splitRows) * pw, n = size_t(rows - splitRows) * pw;
        SplitPlanes(photo.Pixels() + at, n, planes_[0].get() + at, planes_[1].get() + at, planes_[2].get() + at);
        splitRows = rows;
    };

    const size_t cols = size_t(tx.lastSource) + 1;
    float* accs[3] = {acc.data(), acc.data() + cols, acc.data() + 2 * cols};
    for (int y = 0; y < height; ++y) {
        const int r0 = ty.first[size_t(y)], nr = ty.count[size_t(y)];
        splitUpTo(r0 + nr);
        const double* wy = &ty.weight[ty.at[size_t(y)]];
        for (int c = 0; c < 3; ++c) {
            float* a = accs[c];
            const uint8_t* plane = planes_[c].get();
            int k = 0;
            {
                const uint8_t* s = plane + size_t(r0) * pw;
                const float w = float(wy[0]);
                for (size_t i = 0; i < cols; ++i) a[i] = w * float(s[i]);
                k = 1;
            }
            // Two rows per sweep halve the traffic through the accumulator row.
            for (; k + 1 < nr; k += 2) {
                const uint8_t* s0 = plane + size_t(r0 + k) * pw;
                const uint8_t* s1 = s0 + pw;
                const float w0 = float(wy[k]), w1 = float(wy[k + 1]);
                for (size_t i = 0; i < cols; ++i) a[i] += w0 * float(s0[i]) + w1 * float(s1[i]);
            }
            if (k < nr) {
                const uint8_t* s = plane + size_t(r0 + k) * pw;
                const float w = float(wy[k]);
                for (size_t i = 0; i < cols; ++i) a[i] += w * float(s[i]);
            }
        }
        Interleave(accs[2], accs[1], accs[0], quads.data(), cols);
        const double sy = ty.total[size_t(y)];
        uint32_t* dst = out.Pixels() + size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            const Quad* q = quads.data() + tx.first[size_t(x)];
            const float* wx = &wxf[tx.at[size_t(x)]];
            Quad sum = {0, 0, 0, 0};
            for (int j = 0, nc = tx.count[size_t(x)]; j < nc; ++j) sum += wx[j] * q[j];
            const float total = float(tx.total[size_t(x)] * sy);
            if (total > 0) sum /= total;
            dst[x] = Clamp255(sum[0]) | Clamp255(sum[1]) << 8 | Clamp255(sum[2]) << 16;
        }
    }

    splitUpTo(ph);  // the rows no output reaches are kept too

    if (!target.SetSize(width, height)) return false;
    std::memcpy(target.Pixels(), out.Pixels(), size_t(width) * height * 4);
    cache_ = std::move(out);
    cacheW_ = width;
    cacheH_ = height;
    photoChanged_ = false;
    ++smoothRuns_;
    return true;
}

void MaskBlend(const PixelSurface& photoIn, const PixelSurface& skinIn, const PixelSurface& maskIn,
               PixelSurface& target, int offsetX, int offsetY) {
    // Resizing the target must not pull an input out from under the loop.
    PixelImage photoCopy, skinCopy, maskCopy;
    const PixelSurface* photo = &photoIn;
    const PixelSurface* skin = &skinIn;
    const PixelSurface* mask = &maskIn;
    if (&target == &photoIn) photoCopy.CopyFrom(photoIn), photo = &photoCopy;
    if (&target == &skinIn) skinCopy.CopyFrom(skinIn), skin = &skinCopy;
    if (&target == &maskIn) maskCopy.CopyFrom(maskIn), mask = &maskCopy;

    const int w = skin->Width(), h = skin->Height();
    if (!target.SetSize(w, h)) return;
    const int pw = photo->Width(), ph = photo->Height();
    const int mw = mask->Width(), mh = mask->Height();
    for (int y = 0; y < h; ++y) {
        const long long py = (long long)offsetY + y;
        const bool photoRow = py >= 0 && py < ph;
        const uint32_t* srow = skin->Pixels() + size_t(y) * w;
        uint32_t* drow = target.Pixels() + size_t(y) * w;
        for (int x = 0; x < w; ++x) {
            const uint32_t s = srow[x] & 0xFFFFFFu;
            const long long px = (long long)offsetX + x;
            if (!photoRow || px < 0 || px >= pw || x >= mw || y >= mh) {
                drow[x] = s;
                continue;
            }
            const uint32_t p = photo->At(int(px), int(py));
            const double a = double(mask->At(x, y) & 0xFF) / 255;
            const double keep = 1 - a;
            uint32_t v = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                const double c = keep * double((p >> shift) & 0xFF) + a * double((s >> shift) & 0xFF);
                v |= Clamp255(c) << shift;
            }
            drow[x] = v;
        }
    }
}
