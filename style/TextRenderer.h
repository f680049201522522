// Text for the style engine: measured and drawn with the system's fonts on
// Windows, and with a simple stand-in in portable tests. Fonts are given by their
// character height in pixels, as the style tables give them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "PixelSurface.h"

struct FontDesc {
    std::string Face = "Arial";
    int Height = 13;  // character height in pixels
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int Alignment = 0;  // 0 left, 1 right, 2 centred

    bool operator==(const FontDesc& o) const {
        return Face == o.Face && Height == o.Height && Bold == o.Bold && Italic == o.Italic &&
               Underline == o.Underline && Alignment == o.Alignment;
    }
    bool operator!=(const FontDesc& o) const { return !(*this == o); }
};

struct TextSize {
    int Width = 0;
    int Height = 0;
};

class TextRenderer {
public:
    virtual ~TextRenderer() = default;
    // Width and height of text in the font (one line, no line breaks interpreted).
    virtual TextSize Measure(const FontDesc& font, const std::string& text) = 0;
    // Draws text transparently with its top left at (x, y) in colour (0x00BBGGRR).
    // An "&" is drawn as it stands.
    virtual void Draw(PixelSurface& target, const FontDesc& font, const std::string& text, int x, int y,
                      uint32_t color) = 0;
    // A picture the renderer can draw into quickly (a DIB section on Windows).
    virtual std::unique_ptr<PixelSurface> NewCanvas() { return std::make_unique<PixelImage>(); }
    // The pixels (left, top)-(right, bottom) outside which Draw leaves a PixelImage
    // untouched for this text at (x, y); false when the renderer cannot tell.
    virtual bool DrawnArea(const FontDesc& font, const std::string& text, int x, int y, int& left, int& top,
                           int& right, int& bottom) {
        (void)font, (void)text, (void)x, (void)y, (void)left, (void)top, (void)right, (void)bottom;
        return false;
    }
};

// Font sizes are stored in points; the engine works in pixels at 96 dots per inch.
inline int PointsToPixels(int points) { return (points * 96 + 36) / 72; }
inline int PixelsToPoints(int pixels) { return (pixels * 72 + 48) / 96; }
