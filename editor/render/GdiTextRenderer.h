// Text of the style engine through GDI: fonts by character height in pixels,
// grey anti-aliasing, drawn straight into DIB sections.
#pragma once

#include <windows.h>

#include <map>
#include <tuple>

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

private:
    HFONT FontFor(const FontDesc& f);
    using Key = std::tuple<std::string, int, bool, bool, bool>;
    std::map<Key, ui::GdiObj<HFONT>> fonts_;
    HDC dc_;
};
