// Skin tinting: the skins are drawn in green, and every pixel whose green component
// is strictly the largest of the three takes the menu colour; all other pixels
// (white, greys, black, any non-green colour) stay as drawn.
//
// The arithmetic is single-precision on purpose: the stored float intermediates
// decide the last digit of a component, and menus made by earlier versions of the
// editor must keep their exact colours.
#pragma once

#include <cstdint>

#include "PixelSurface.h"
#include "PictureArray.h"

// Auto Adjust: the menu colour (0x00BBGGRR) gives hue and saturation only; each
// pixel keeps its own light and shade.
void TintAutoAdjust(PictureArray& skin, uint32_t menuColor);
void TintAutoAdjust(PixelSurface& skin, uint32_t menuColor);
// Direct: the menu colour is used as it is for mid-tones and mixed toward white
// or black for the skin's light and dark parts.
void TintDirect(PictureArray& skin, uint32_t menuColor);
void TintDirect(PixelSurface& skin, uint32_t menuColor);

// One pixel (0x00RRGGBB) through either rule; pixels that are not tintable come
// back unchanged (with the fourth byte as it was).
uint32_t TintAutoAdjustPixel(uint32_t pixel, uint32_t menuColor);
uint32_t TintDirectPixel(uint32_t pixel, uint32_t menuColor);

// The text and shadow colours a style carries in its tinted skin, as 0x00BBGGRR.
struct SkinTextColors {
    uint32_t Title = 0;         // pixel (115, 164)
    uint32_t Text = 0;          // (115, 168), the accessory text
    uint32_t Button = 0;        // (115, 172)
    uint32_t TitleShadow = 0;   // (119, 164)
    uint32_t TextShadow = 0;    // (119, 168)
    uint32_t ButtonShadow = 0;  // (119, 172)
};

// False, with `out` untouched, when the skin is too small to hold those pixels
// (a damaged style file), so the document keeps the colours it has.
bool PickSkinTextColors(const PictureArray& skin, SkinTextColors& out);
bool PickSkinTextColors(const PixelSurface& skin, SkinTextColors& out);
