// Text of the style engine through GDI: fonts by character height in pixels from
// the program's font cache, drawn straight into DIB sections.
#pragma once

#include <windows.h>

#include "Gdi.h"
#include "TextRenderer.h"

class GdiTextRenderer final : public TextRenderer {
public:
    GdiTextRenderer();
    ~GdiTextRenderer() override;
    TextSize Measure(const FontDesc& font, const std::string& text) override;
    void Draw(PixelSurface& target, const FontDesc& font, const std::string& text, int x, int y,
              uint32_t color) override;
    std::unique_ptr<PixelSurface> NewCanvas() override;
    bool DrawnArea(const FontDesc& font, const std::string& text, int x, int y, int& left, int& top, int& right,
                   int& bottom) override;

private:
    static HFONT FontFor(const FontDesc& f);
    // The part of a picture that is not a DIB section that Draw copies into one,
    // draws on and copies back (before clipping to the picture).
    RECT PartFor(const FontDesc& font, const std::string& text, int x, int y);
    HDC dc_;
};
