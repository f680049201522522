// Pixel arithmetic of the editor's own decorations: the tinted shadow strip under
// the palette title bars, the tip window's gradient and its icon blended into it.
// Pictures are 0x00RRGGBB pixels; colours 0x00BBGGRR, as everywhere.
#pragma once

#include <cstdint>

#include "PixelSurface.h"

// Tints the shadow strip template in place. Its red channel tells caption-coloured
// parts (128 and more) from face-coloured ones, its blue channel blends between
// the full and a pale caption colour (or darkens the face colour), and its green
// channel whitens. strength (percent) sets how pale the pale colour is.
void TintPaletteShadow(PixelSurface& strip, uint32_t faceColor, uint32_t captionColor, int strength);
uint32_t TintPaletteShadowPixel(uint32_t pixel, uint32_t faceColor, uint32_t captionColor, int strength);

// The tip window's background: a vertical gradient from top to bottom over the
// picture's whole width, and from row 7 down a one-pixel line at x = 38 that is
// 20 % darker at the top and fades into the gradient toward the bottom.
void PaintTipBackground(PixelSurface& picture, uint32_t topColor, uint32_t bottomColor);

// Every icon pixel whose blue is above its red and its green shows the background
// instead (the background pixel of the same column one row lower), darkened by
// that blue: pure blue shows the background, darker blue a darker one. The icon
// sits at (left, top) on the background.
void BlendTipIcon(PixelSurface& icon, const PixelSurface& background, int left, int top);

// A menu's saved background (width x height) standing in for its missing photo
// gives the menu the shape it was saved in. The render takes the photo's shape
// from two sides and computes one side of the menu from the other (which one
// depends on the menu's size before the shape, freeWidth x freeHeight) in
// floating point, rounding down: the sides themselves can come back one short.
// The sides returned, given as the photo's, bring width x height back exactly;
// width and height when nothing does.
void StandInAspect(int width, int height, int freeWidth, int freeHeight, int& aspectWidth, int& aspectHeight);
