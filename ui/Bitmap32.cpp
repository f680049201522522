/*
 * Keeps a Bitmap32's pixels in a GDI DIB section whose memory is handed out directly, and copies
 * that picture onto a device context either whole or with one colour keyed out.
 */
#include "Bitmap32.h"

#include "SystemLibraries_win32.h"

namespace ui {

bool Bitmap32::SetSize(int w, int h) {
    if (w < 0 || h < 0) return false;
    // Asking for the current size changes nothing, so existing pixels are not cleared.
    if (w == width_ && h == height_ && (bmp_ || w == 0 || h == 0)) return true;
    // A zero width or height frees the bitmap and leaves Pixels() null.
    if (w == 0 || h == 0) {
        bmp_.reset();
        bits_ = nullptr;
        width_ = w;
        height_ = h;
        return true;
    }
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    // A negative height puts row 0 at the top, so pixel (x, y) is bits_[y * w + x].
    bi.bmiHeader.biHeight = -h;  // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP b = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    // If creation fails, the old bitmap, pixels and size all stay.
    if (!b) return false;
    bmp_.reset(b);
    bits_ = static_cast<uint32_t*>(bits);
    width_ = w;
    height_ = h;
    return true;
}

void Bitmap32::Draw(HDC dc, int x, int y) const {
    if (!bmp_) return;
    // Finishes batched GDI drawing before the blit reads from the section.
    GdiFlush();
    MemDC mem(dc);
    SelectGuard sel(mem.dc(), bmp_.get());
    BitBlt(dc, x, y, width_, height_, mem.dc(), 0, 0, SRCCOPY);
}

void Bitmap32::DrawTransparent(HDC dc, int x, int y, COLORREF key) const {
    if (!bmp_) return;
    GdiFlush();
    MemDC mem(dc);
    SelectGuard sel(mem.dc(), bmp_.get());
    using TransparentBltFn = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, UINT);
    // TransparentBlt is looked up once, on the first call; when it cannot be found, nothing is
    // drawn.
    static const auto transparentBlt = SystemFunction<TransparentBltFn>(L"msimg32.dll", "TransparentBlt");
    if (transparentBlt) transparentBlt(dc, x, y, width_, height_, mem.dc(), 0, 0, width_, height_, key);
}

}  // namespace ui
