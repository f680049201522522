// The skin pictures and masks of the sixteen built-in styles, drawn from scratch.
//
// A skin is a sheet of parts the style engine cuts apart and stretches: the title
// bar ends and middle, the text column, the button column, three button templates
// and the minimise/exit glyph. Parts that are stretched are drawn uniform along the
// stretch, and everything that should follow the menu colour is drawn in green
// (green strictly the largest component). Like the other generators this one uses
// only basic arithmetic and sqrt, so the files come out the same on every build.
#pragma once

#include <cstdint>
#include <vector>

#include "ArtGen.h"

namespace skingen {

// Pixels 0x00RRGGBB, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// The skin picture of built-in style 0..15, parameter pixels included.
Picture DrawSkin(int style);
// The mask of photo style 9..15: grey levels, white shows the skin, black the photo.
Picture DrawMask(int style);

// An uncompressed bottom-up BMP of 24 bits per pixel.
std::vector<uint8_t> Bmp24(const Picture& picture);

// skin00.bmp ... skin15.bmp and mask09.bmp ... mask15.bmp.
std::vector<artgen::NamedFile> SkinFiles();

}  // namespace skingen
