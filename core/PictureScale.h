// Smooth scaling of a menu's pictures to another display scaling: a triangle
// filter that widens to an area average when the picture shrinks, so edges stay
// soft when enlarged and no detail aliases when made smaller.
#pragma once

#include "PixelSurface.h"

// A length in the pictures' own pixels (drawn for 96 dots per inch) at dpi,
// rounded to the nearest pixel.
int ScaleForDpi(int length, int dpi);

// target := source scaled to width x height. False, with the target untouched,
// for an empty source, a size below 1 or when memory runs out. A source already of
// that size is copied as it is.
bool ScalePictureSmooth(const PixelSurface& source, PixelSurface& target, int width, int height);
