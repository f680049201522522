#include "PixelSurface.h"

#include <algorithm>
#include <cstring>
#include <new>

void PixelSurface::Fill(uint32_t value) {
    std::fill_n(Pixels(), static_cast<size_t>(Width()) * Height(), value);
}

void PixelSurface::CopyFrom(const PixelSurface& other) {
    if (!SetSize(other.Width(), other.Height())) return;
    if (other.Width() > 0 && other.Height() > 0)
        std::memcpy(Pixels(), other.Pixels(), static_cast<size_t>(Width()) * Height() * 4);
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
    width_ = w;
    height_ = h;
    return true;
}
