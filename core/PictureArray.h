// PictureArray: the bridge between bitmaps and the packed pictures of menu files, and
// the working storage of the tinting arithmetic.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PixelSurface.h"

class MenuStream;

// BMP pictures larger than this on either side are refused when read from a file.
constexpr int kMaxPictureSide = 16384;
// A menu file's pictures are what the engine made: the background at most 4096
// pixels a side (the player scales for the screen's DPI when it shows them, the
// file holds them at 96 dpi), a button at most 1024 x 768. A record claiming more
// is refused before anything is allocated for it: a megabyte of deflate data can
// claim a gigabyte of pixels.
constexpr int kMaxMenuPictureSide = 4096;
// All pictures of one menu together: the largest background and 20 buttons of
// three pictures at the largest button size come to just under this.
constexpr int64_t kMaxMenuFilePixels = int64_t(64) << 20;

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

// How hard pictures are packed. Every effort makes an ordinary zlib stream, which
// any zlib reader unpacks.
enum class PackEffort {
    // The fastest: for a copy written again and again and read at most once.
    Quick,
    // For saved files: no larger than zlib's level 9 made them, in a fraction of
    // its time.
    File,
};

// Packs pictures for the menu file with libdeflate, keeping its compressors and
// buffers from one picture to the next (near-optimal parsing takes about 9 MB).
// One packer serves one thread at a time.
class PicturePacker {
public:
    PicturePacker() = default;
    ~PicturePacker();
    PicturePacker(const PicturePacker&) = delete;
    PicturePacker& operator=(const PicturePacker&) = delete;

    struct Bytes {
        const uint8_t* data;
        size_t size;
    };
    // The picture record from its width on: W, H, N and then N bytes, U (= W x H x
    // 4) and the zlib stream of the W x H pixels (rows top first). Valid until the
    // next call. Throws EMenuFileWrite when the pixels cannot be packed,
    // std::bad_alloc when memory runs out.
    Bytes Pack(const uint32_t* pixels, int width, int height, PackEffort effort);

private:
    // Room for a record and how much of it is used.
    struct Buffer {
        std::unique_ptr<uint8_t[]> bytes;
        size_t capacity = 0;
        size_t size = 0;
    };
    // Packs the n bytes at libdeflate's level into out, after the 16 bytes of sizes.
    void PackAt(int level, const uint8_t* raw, size_t n, Buffer& out);

    struct libdeflate_compressor* compressors_[13] = {};
    Buffer record_, trial_;
};

// The records (as PicturePacker::Pack makes them) of the pictures, in their order,
// packed side by side on up to `threads` threads (0: as many as the machine has
// cores), a packer each. Throws what a packer threw.
std::vector<std::vector<uint8_t>> PackPictures(const std::vector<const PixelSurface*>& pictures, PackEffort effort,
                                               int threads);

// Writes a picture's record from its width on, packed for a saved file.
void PackPixels(const PictureArray& a, MenuStream& s);
// Reads what PackPixels wrote. Refuses (false) a record whose sizes disagree with
// each other or with what the stream still holds, or whose data does not unpack to
// exactly U bytes; the stream is then left after the record's N bytes.
bool UnpackPixels(MenuStream& s, PictureArray& a);
// The same straight into a picture. A record refused for its sizes leaves the
// target as it was; one whose data turns out damaged while unpacking leaves it
// with the record's size and unspecified pixels. A picture wider or taller than
// kMaxMenuPictureSide, or of more than maxPixels pixels, is refused before it is
// allocated, with the reason in *why when why is given.
bool UnpackPixelsInto(MenuStream& s, PixelSurface& target, int64_t maxPixels = kMaxMenuFilePixels,
                      std::string* why = nullptr);
