// A top-down 32-bit DIB section: the pixels the menu core reads pictures into are
// the very pixels GDI paints from.
#pragma once

#include <windows.h>

#include "Gdi.h"
#include "PixelSurface.h"

namespace ui {

class Bitmap32 final : public PixelSurface {
public:
    Bitmap32() = default;
    Bitmap32(int w, int h) { SetSize(w, h); }
    Bitmap32(const Bitmap32&) = delete;
    Bitmap32& operator=(const Bitmap32&) = delete;

    bool SetSize(int w, int h) override;
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    uint32_t* Pixels() override { return bits_; }
    const uint32_t* Pixels() const override { return bits_; }
    HBITMAP handle() const { return bmp_.get(); }
    bool Empty() const { return width_ == 0 || height_ == 0; }

    // Copies the picture to dc at x, y (no scaling).
    void Draw(HDC dc, int x, int y) const;
    // The same, leaving out the pixels of one colour (0x00BBGGRR).
    void DrawTransparent(HDC dc, int x, int y, COLORREF key) const;
    // The size and pixels of another picture.
    void Assign(const PixelSurface& other) { CopyFrom(other); }

private:
    GdiObj<HBITMAP> bmp_;
    uint32_t* bits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace ui
