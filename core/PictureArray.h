// PictureArray: the bridge between bitmaps and the packed pictures of menu files, and
// the working storage of the tinting arithmetic.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "PixelSurface.h"

class MenuStream;

// Pictures larger than this on either side are refused when read from a file.
constexpr int kMaxPictureSide = 16384;

struct PictureArray {
    // Stored row by row (the memory image of a 32-bit bitmap) so that a whole picture
    // moves in one copy; At() gives the [column][row] view.
    std::vector<uint32_t> pixels;
    int32_t width = 0;
    int32_t height = 0;

    uint32_t& At(int col, int row) { return pixels[static_cast<size_t>(row) * width + col]; }
    uint32_t At(int col, int row) const { return pixels[static_cast<size_t>(row) * width + col]; }
    bool SetSize(int w, int h);
    // The working bitmap, made grey on first use.
    PixelImage& Bitmap();

private:
    std::unique_ptr<PixelImage> bitmap_;
};

void BitmapToPixels(const PixelSurface& bmp, PictureArray& a);
// False when the target cannot be given the array's size.
bool PixelsToBitmap(const PictureArray& a, PixelSurface& bmp);
// Writes W, H, N and then N bytes: U (= W x H x 4) and the zlib stream of the pixels
// at compression level 9.
void PackPixels(const PictureArray& a, MenuStream& s);
// The same with the packed bytes made in a buffer of the caller's, kept between
// calls, at a zlib compression level of the caller's (any level reads the same).
void PackPixels(const PictureArray& a, MenuStream& s, std::vector<uint8_t>& buffer, int level);
// Reads what PackPixels wrote. Refuses (false) a record whose sizes disagree with
// each other or with what the stream still holds, or whose data does not unpack to
// exactly U bytes; the stream is then left after the record's N bytes.
bool UnpackPixels(MenuStream& s, PictureArray& a);
// The same straight into a picture. A record refused for its sizes leaves the
// target as it was; one whose data turns out damaged while unpacking leaves it
// with the record's size and unspecified pixels.
bool UnpackPixelsInto(MenuStream& s, PixelSurface& target);
