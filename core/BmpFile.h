// Reading and writing Windows BMP files without the Windows API: uncompressed
// pictures of 1, 4, 8, 24 and 32 bits per pixel, bottom-up or top-down.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "PixelSurface.h"

bool DecodeBmp(const uint8_t* data, size_t size, PixelImage& out);
bool LoadBmpFile(const std::string& path, PixelImage& out);
// Writes a 32-bit bottom-up BMP (the fourth byte of each pixel written as 0).
std::vector<uint8_t> EncodeBmp32(const PixelSurface& img);
bool SaveBmpFile(const std::string& path, const PixelSurface& img);
