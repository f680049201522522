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

// How hard pictures are packed, on libdeflate's scale (0 to 12). Saved files are
// packed at kFilePackLevel, which makes them no larger than zlib's level 9 did at
// a fraction of its time; a copy that only needs to be there soon may take
// kQuickPackLevel. Every level makes an ordinary zlib stream, read alike.
constexpr int kFilePackLevel = 9;
constexpr int kQuickPackLevel = 1;

// Packs pictures for the menu file, keeping its compressor and its output buffer
// from one picture to the next. One packer serves one thread at a time.
class PicturePacker {
public:
    PicturePacker() = default;
    ~PicturePacker();
    PicturePacker(const PicturePacker&) = delete;
    PicturePacker& operator=(const PicturePacker&) = delete;

    // Writes W, H, N and then N bytes: U (= W x H x 4) and the zlib stream of the
    // W x H pixels (rows top first) at the given level. Throws EMenuFileWrite when
    // the pixels cannot be packed, std::bad_alloc when memory runs out.
    void Pack(const uint32_t* pixels, int width, int height, int level, MenuStream& s);

private:
    struct libdeflate_compressor* compressor_ = nullptr;
    int compressorLevel_ = -1;
    std::vector<uint8_t> buffer_;
};

// The same for a pixel array, at kFilePackLevel, with a packer of the unit's.
void PackPixels(const PictureArray& a, MenuStream& s);
// Reads what PackPixels wrote. Refuses (false) a record whose sizes disagree with
// each other or with what the stream still holds, or whose data does not unpack to
// exactly U bytes; the stream is then left after the record's N bytes.
bool UnpackPixels(MenuStream& s, PictureArray& a);
// The same straight into a picture. A record refused for its sizes leaves the
// target as it was; one whose data turns out damaged while unpacking leaves it
// with the record's size and unspecified pixels.
bool UnpackPixelsInto(MenuStream& s, PixelSurface& target);
