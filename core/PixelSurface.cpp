/*
 * Implements the surface operations shared by every PixelSurface through its virtual size and
 * pixel accessors, the bounding-box copy of changed pixels, and PixelImage's vector storage.
 */
#include "PixelSurface.h"

#include <algorithm>
#include <cstring>
#include <new>

void PixelSurface::Fill(uint32_t value) {
    std::fill_n(Pixels(), static_cast<size_t>(Width()) * Height(), value);
}

void PixelSurface::CopyFrom(const PixelSurface& other) {
    // A target that cannot take the size keeps its old size and contents; an empty source copies
    // nothing.
    if (!SetSize(other.Width(), other.Height())) return;
    if (other.Width() > 0 && other.Height() > 0)
        std::memcpy(Pixels(), other.Pixels(), static_cast<size_t>(Width()) * Height() * 4);
}

bool CopyChangedArea(const PixelSurface& from, PixelSurface& to, int& left, int& top, int& right, int& bottom) {
    left = top = right = bottom = 0;
    const int w = from.Width(), h = from.Height();
    if (to.Width() != w || to.Height() != h || w <= 0 || h <= 0) return false;
    // first and last track the outermost differing rows; l and r track the column span covering
    // every differing row, with r exclusive. Differences at (2,1) and (5,3) give left 2, top 1,
    // right 6, bottom 4.
    int first = -1, last = -1, l = w, r = 0;
    for (int y = 0; y < h; ++y) {
        const uint32_t* a = from.Pixels() + size_t(y) * w;
        const uint32_t* b = to.Pixels() + size_t(y) * w;
        if (std::memcmp(a, b, size_t(w) * 4) == 0) continue;
        if (first < 0) first = y;
        last = y;
        int x0 = 0, x1 = w;
        while (a[x0] == b[x0]) ++x0;
        while (a[x1 - 1] == b[x1 - 1]) --x1;
        l = std::min(l, x0);
        r = std::max(r, x1);
    }
    if (first < 0) return false;
    for (int y = first; y <= last; ++y)
        std::memcpy(to.Pixels() + size_t(y) * w + l, from.Pixels() + size_t(y) * w + l, size_t(r - l) * 4);
    left = l, top = first, right = r, bottom = last + 1;
    return true;
}

PixelImage::PixelImage(int w, int h, uint32_t fill) {
    if (SetSize(w, h)) Fill(fill);
}

bool PixelImage::SetSize(int w, int h) {
    if (w < 0 || h < 0) return false;
    try {
        pixels_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The size is recorded only after the resize succeeded, so a failed call keeps the old size.
    width_ = w;
    height_ = h;
    return true;
}
