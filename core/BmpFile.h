// Reading and writing Windows BMP files without the Windows API. Read are the
// pictures Windows itself shows: 1, 4, 8, 16, 24 and 32 bits per pixel, bottom-up or
// top-down, uncompressed, RLE8 and RLE4, and 16 and 32 bits with colour masks
// (BI_BITFIELDS, BI_ALPHABITFIELDS), behind the core (OS/2 1.x), info, V4 or V5
// header. JPEG or PNG inside a BMP are not read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "PictureArray.h"
#include "PixelSurface.h"

// The picture as 0x00RRGGBB pixels, top row first (alpha is dropped). False, with
// `out` untouched, for damaged data or a kind of BMP not read.
// Pictures wider or taller than maxSide are refused before they are allocated.
bool DecodeBmp(const uint8_t* data, size_t size, PixelImage& out, int maxSide = kMaxPictureSide);
// The width and height the header gives, before anything else is checked; false
// when the data does not start with a BMP header. The height is always positive.
bool ReadBmpSize(const uint8_t* data, size_t size, int64_t& width, int64_t& height);
bool LoadBmpFile(const std::string& path, PixelImage& out, int maxSide = kMaxPictureSide);
// Writes a 32-bit bottom-up BMP (the fourth byte of each pixel written as 0).
std::vector<uint8_t> EncodeBmp32(const PixelSurface& img);
bool SaveBmpFile(const std::string& path, const PixelSurface& img);
