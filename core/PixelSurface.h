// A picture as the menu core sees it: 32 bits per pixel, rows top to bottom, each
// pixel a 32-bit value laid out in memory as blue, green, red and an unused byte.
// The Windows layer implements it over a DIB section so pictures can be read from a
// menu file straight into the bitmap the window shows; portable code uses PixelImage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class PixelSurface {
public:
    virtual ~PixelSurface() = default;
    // Makes the surface w x h (contents unspecified afterwards). False when the
    // memory cannot be had; the surface keeps its old size then.
    virtual bool SetSize(int w, int h) = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Width() * Height() values, row by row, no padding between rows.
    virtual uint32_t* Pixels() = 0;
    virtual const uint32_t* Pixels() const = 0;

    uint32_t& At(int x, int y) { return Pixels()[static_cast<size_t>(y) * Width() + x]; }
    uint32_t At(int x, int y) const { return Pixels()[static_cast<size_t>(y) * Width() + x]; }
    void Fill(uint32_t value);
    void CopyFrom(const PixelSurface& other);
};

class PixelImage final : public PixelSurface {
public:
    PixelImage() = default;
    PixelImage(int w, int h, uint32_t fill = 0);
    PixelImage(const PixelImage&) = default;
    PixelImage& operator=(const PixelImage&) = default;
    PixelImage(PixelImage&&) noexcept = default;
    PixelImage& operator=(PixelImage&&) noexcept = default;

    bool SetSize(int w, int h) override;
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    uint32_t* Pixels() override { return pixels_.data(); }
    const uint32_t* Pixels() const override { return pixels_.data(); }
    bool Empty() const { return width_ == 0 || height_ == 0; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
};

// Where two surfaces of the same size differ, the smallest rectangle (left, top)-
// (right, bottom) holding every differing pixel is copied from `from` into `to`.
// False, with nothing copied, when they are alike or differ in size.
bool CopyChangedArea(const PixelSurface& from, PixelSurface& to, int& left, int& top, int& right, int& bottom);

// Colour helpers for 0x00BBGGRR colour values and 0x00RRGGBB pixel values.
inline uint32_t ColorToPixel(uint32_t color) {
    return ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}
inline uint32_t PixelToColor(uint32_t pixel) { return ColorToPixel(pixel & 0xFFFFFFu); }
