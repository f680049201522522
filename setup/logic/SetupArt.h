// The setup wizard's pictures, drawn by code: the vertical gradients of its side
// bar, page and banner, and the product's logo (a disc with an "H") in two sizes.
#pragma once

#include <cstdint>

#include "PixelSurface.h"

// Fills the surface with a gradient from top to bottom, one row at a time.
void PaintGradient(PixelSurface& s, uint32_t top, uint32_t bottom);
// Draws the logo into a size x size square of s at x, y over what is there.
void DrawLogo(PixelSurface& s, int x, int y, int size);
