// The sixteen styles the editor carries: their default fonts, title places,
// entry animations and the settings their skin pictures hold as single pixels.
// The skin pictures themselves are resources (resources/skins); the table here
// is what those pictures are expected to say, and ReadStyleParams is the one
// place that knows where a skin keeps its settings, so the engine, the style
// files and the tests all read them the same way.
#pragma once

#include <array>
#include <cstdint>

#include "PixelSurface.h"

constexpr int kBuiltInStyleCount = 16;
constexpr int kFirstPhotoStyle = 9;  // styles 9..15 have a mask picture
constexpr int kSkinWidth = 136;
constexpr int kSkinHeight = 194;

enum StyleAlignment { kAlignLeft = 0, kAlignRight = 1, kAlignCentre = 2 };

struct StyleFont {
    const char* face;
    int height;  // character height in pixels
    bool bold;
    bool italic;
    bool underline;
    int alignment;  // StyleAlignment
};

// Colours are RGB written 0xRRGGBB, which is also the value a skin pixel holds;
// PixelToColor turns one into the 0x00BBGGRR colour value of the document.
struct StyleParams {
    uint32_t titleColor = 0, textColor = 0, buttonColor = 0;
    uint32_t titleShadowColor = 0, textShadowColor = 0, buttonShadowColor = 0;
    int titleShadowDepth = 0;   // 0 or 2
    int textShadowDepth = 0;    // 0 or 1
    int buttonShadowDepth = 0;  // 0 or 1
    bool photo = false;
    std::array<uint32_t, 5> presets{};  // presets[0] is the default menu colour

    bool operator==(const StyleParams& o) const;
    bool operator!=(const StyleParams& o) const { return !(*this == o); }
};

struct BuiltInStyle {
    const char* name;
    StyleFont titleFont;
    StyleFont textFont;
    StyleFont buttonFont;
    int titleX, titleY;
    int animation;  // entry animation code 0..14
    StyleParams params;
};

// Index 0 "Professional" to 15 "My Background", the order of the style list.
const std::array<BuiltInStyle, kBuiltInStyleCount>& BuiltInStyles();

struct SkinPixel {
    int x, y;
};

// Where a skin picture keeps its settings: right of and below the glyph pictures,
// outside everything the engine copies into a menu.
namespace skinparam {
constexpr SkinPixel kTitleColor{115, 164}, kTextColor{115, 168}, kButtonColor{115, 172};
constexpr SkinPixel kTitleShadowColor{119, 164}, kTextShadowColor{119, 168}, kButtonShadowColor{119, 172};
constexpr SkinPixel kTitleShadowDepth{123, 164}, kTextShadowDepth{123, 168}, kButtonShadowDepth{123, 172};
constexpr SkinPixel kPhoto{115, 176};
constexpr std::array<SkinPixel, 5> kPresets{{{98, 191}, {102, 191}, {106, 191}, {110, 191}, {114, 191}}};
}  // namespace skinparam

// The fifteen parameter pixels with the 0xRRGGBB value each must hold for params:
// colours as they are, switches as pure red for "yes" and black for "no" (a reader
// only asks whether red is above 128).
struct SkinPixelValue {
    SkinPixel at;
    uint32_t rgb;
};
std::array<SkinPixelValue, 15> StyleParamPixels(const StyleParams& params);

// Reads the settings of a skin picture (pixels 0x00RRGGBB). The colours of a tinted
// skin follow the menu colour; switches and presets are meant to be read from the
// untinted picture. False, with out unchanged, for a picture smaller than a skin.
bool ReadStyleParams(const PixelSurface& skin, StyleParams* out);
