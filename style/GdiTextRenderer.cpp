/*
 * Measures and draws text with GDI through one memory DC that the object owns for its whole life.
 * Fonts come from the program's font cache, keyed by face, style and pixel height. Draw writes
 * straight into a Bitmap32, which is a DIB section. For any other PixelSurface it copies the
 * rectangle from PartFor, clipped to the surface, into a temporary Bitmap32, draws there at
 * shifted coordinates and copies the rectangle back. DrawnArea reports that same unclipped
 * rectangle.
 */
#include "GdiTextRenderer.h"

#include <algorithm>

#include "Bitmap32.h"

// The DC has no picture of its own until Draw selects one. Transparent mode makes TextOutA paint
// only the glyphs, so whatever lies behind the text stays.
GdiTextRenderer::GdiTextRenderer() : dc_(CreateCompatibleDC(nullptr)) { SetBkMode(dc_, TRANSPARENT); }

GdiTextRenderer::~GdiTextRenderer() { DeleteDC(dc_); }

HFONT GdiTextRenderer::FontFor(const FontDesc& f) {
    // Heights are character heights in pixels, as the style tables give them.
    return ui::CachedFont({f.Face, 0, f.Bold, f.Italic, f.Underline, f.Height});
}

// An empty string measures as width 0 but still gets the font's full line height (tmHeight).
TextSize GdiTextRenderer::Measure(const FontDesc& font, const std::string& text) {
    ui::SelectGuard sel(dc_, FontFor(font));
    SIZE size{};
    GetTextExtentPoint32A(dc_, text.c_str(), static_cast<int>(text.size()), &size);
    if (text.empty()) {
        TEXTMETRICA tm{};
        GetTextMetricsA(dc_, &tm);
        size.cy = tm.tmHeight;
    }
    return {size.cx, size.cy};
}

void GdiTextRenderer::Draw(PixelSurface& target, const FontDesc& font, const std::string& text, int x, int y,
                           uint32_t color) {
    // An empty string or a surface with no area draws nothing.
    if (text.empty() || target.Width() <= 0 || target.Height() <= 0) return;
    auto draw = [&](HBITMAP bmp, int dx, int dy) {
        ui::SelectGuard b(dc_, bmp);
        ui::SelectGuard f(dc_, FontFor(font));
        // GDI reads a nonzero top byte of a COLORREF as a palette reference, so only the low 24
        // bits are passed.
        SetTextColor(dc_, color & 0x00FFFFFF);
        TextOutA(dc_, dx, dy, text.c_str(), static_cast<int>(text.size()));
        // Batched GDI output must reach the DIB's bits before the caller or the copy back reads
        // them.
        GdiFlush();
    };
    if (auto* dib = dynamic_cast<ui::Bitmap32*>(&target)) {
        draw(dib->handle(), x, y);
    } else {
        // Other pictures: draw on a DIB copy of the part the text covers.
        const RECT area = PartFor(font, text, x, y);
        // Clipping: text at x = -5 with height 16 gives area.left = -21, which becomes 0; a
        // rectangle wholly off the surface returns at the next check.
        const int l = std::max<int>(0, area.left), t = std::max<int>(0, area.top);
        const int r = std::min<int>(target.Width(), area.right), b = std::min<int>(target.Height(), area.bottom);
        if (l >= r || t >= b) return;
        ui::Bitmap32 part(r - l, b - t);
        // If the temporary picture cannot be allocated, the text is skipped.
        if (part.Width() != r - l || part.Height() != b - t || !part.Pixels()) return;  // no memory for it
        // The existing pixels go in first: only the glyphs are painted, so the copy back keeps
        // everything around them.
        for (int row = t; row < b; ++row)
            std::copy_n(target.Pixels() + size_t(row) * target.Width() + l, r - l,
                        part.Pixels() + size_t(row - t) * (r - l));
        // Example: text at (100, 50) with l = 84 and t = 48 is drawn at (16, 2) in the part.
        draw(part.handle(), x - l, y - t);
        for (int row = t; row < b; ++row)
            std::copy_n(part.Pixels() + size_t(row - t) * (r - l), r - l,
                        target.Pixels() + size_t(row) * target.Width() + l);
    }
}

RECT GdiTextRenderer::PartFor(const FontDesc& font, const std::string& text, int x, int y) {
    const TextSize ts = Measure(font, text);
    // Example: height 20, measured 80 x 20, at (10, 10) gives left -10, top 8, right 110, bottom
    // 34.
    const int pad = font.Height;  // italic overhang and underline
    return RECT{x - pad, y - 2, x + ts.Width + pad, y + ts.Height + 4};
}

// Always returns true; empty text gives a zero-size box at (x, y), matching Draw drawing nothing.
bool GdiTextRenderer::DrawnArea(const FontDesc& font, const std::string& text, int x, int y, int& left, int& top,
                                int& right, int& bottom) {
    if (text.empty()) {
        left = right = x;
        top = bottom = y;
        return true;
    }
    const RECT part = PartFor(font, text, x, y);
    left = part.left, top = part.top, right = part.right, bottom = part.bottom;
    return true;
}

// The canvas starts empty; because it is a Bitmap32, Draw takes the direct path for it.
std::unique_ptr<PixelSurface> GdiTextRenderer::NewCanvas() { return std::make_unique<ui::Bitmap32>(); }
