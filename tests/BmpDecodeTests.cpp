// The BMP reader: every kind of BMP Windows shows, small files put together byte by
// byte, a few files written by ImageMagick, and damaged files that must be refused.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BmpFile.h"
#include "TestUtil.h"
#include "PictureArray.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Pixels = std::vector<uint32_t>;

void Put16(Bytes& v, uint32_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
void Put32(Bytes& v, uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}
void Patch32(Bytes& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + size_t(i)] = uint8_t(x >> (8 * i));
}
Bytes Patched(Bytes v, size_t at, uint32_t x) {
    Patch32(v, at, x);
    return v;
}
Bytes Patched16(Bytes v, size_t at, uint16_t x) {
    v[at] = uint8_t(x);
    v[at + 1] = uint8_t(x >> 8);
    return v;
}

// Where the fields of the headers are in the file.
constexpr size_t kOffBits = 10, kHeaderSize = 14, kWidth = 18, kHeight = 22, kBitCount = 28, kCompression = 30,
                 kAfterInfoHeader = 54;
constexpr size_t kCoreBitCount = 24;

// A BMP file: file header, info header of `header` bytes (12: the core header),
// masks (inside a V2 to V5 header, after a 40-byte one), palette, pixels. Colours
// are given as 0x00RRGGBB, which is also how a palette entry lies in the file.
struct Fixture {
    int32_t width = 1, height = 1;
    uint16_t bpp = 24;
    uint32_t compression = 0;
    uint32_t header = 40;
    std::vector<uint32_t> masks;
    std::vector<uint32_t> palette;
    uint32_t colorsUsed = 0;
    Bytes pixels;

    Fixture Header(uint32_t h) const { Fixture f = *this; f.header = h; return f; }
    Fixture Masks(std::vector<uint32_t> m) const { Fixture f = *this; f.masks = std::move(m); return f; }
    Fixture Palette(std::vector<uint32_t> p) const { Fixture f = *this; f.palette = std::move(p); return f; }
    Fixture ColorsUsed(uint32_t n) const { Fixture f = *this; f.colorsUsed = n; return f; }
    Fixture Data(Bytes d) const { Fixture f = *this; f.pixels = std::move(d); return f; }

    Bytes File() const {
        Bytes v = {'B', 'M'};
        Put32(v, 0);  // file size, below
        Put32(v, 0);
        Put32(v, 0);  // pixels' offset, below
        Put32(v, header);
        if (header == 12) {
            Put16(v, uint32_t(width));
            Put16(v, uint32_t(height));
            Put16(v, 1);
            Put16(v, bpp);
        } else {
            Put32(v, uint32_t(width));
            Put32(v, uint32_t(height));
            Put16(v, 1);
            Put16(v, bpp);
            Put32(v, compression);
            Put32(v, uint32_t(pixels.size()));
            Put32(v, 2835);
            Put32(v, 2835);
            Put32(v, colorsUsed);
            Put32(v, 0);
            if (header > 40) {
                for (size_t i = 0; i < masks.size() && 40 + 4 * i < header; ++i) Put32(v, masks[i]);
                v.resize(14 + header, 0);
            } else {
                for (uint32_t m : masks) Put32(v, m);
            }
        }
        for (uint32_t c : palette) {
            v.push_back(uint8_t(c));
            v.push_back(uint8_t(c >> 8));
            v.push_back(uint8_t(c >> 16));
            if (header != 12) v.push_back(0);
        }
        Patch32(v, kOffBits, uint32_t(v.size()));
        v.insert(v.end(), pixels.begin(), pixels.end());
        Patch32(v, 2, uint32_t(v.size()));
        return v;
    }
};

Fixture Picture(int32_t w, int32_t h, uint16_t bpp, uint32_t compression = 0) {
    Fixture f;
    f.width = w;
    f.height = h;
    f.bpp = bpp;
    f.compression = compression;
    return f;
}

// Palette entries. Entry 0 is no plain colour, so pixels that take it are told
// apart from pixels left black.
constexpr uint32_t A = 0x102030, B = 0xFF0000, C = 0x00FF00, D = 0x0000FF, E = 0xFFFFFF, F = 0x808080;
const std::vector<uint32_t> kPalette = {A, B, C, D, E, F};

// Decodes a copy of exactly `size` bytes on the heap, so that a read past its end
// is caught by AddressSanitizer.
bool Decode(const Bytes& v, size_t size, PixelImage& out) {
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size ? size : 1]);
    std::copy(v.begin(), v.begin() + long(size), copy.get());
    return DecodeBmp(copy.get(), size, out);
}

Pixels ValuesOf(const PixelImage& img) {
    return Pixels(img.Pixels(), img.Pixels() + size_t(img.Width()) * size_t(img.Height()));
}

struct GoodCase {
    const char* what;
    Fixture fixture;
    int width, height;
    Pixels expected;  // top row first
};

std::vector<GoodCase> GoodCases() {
    return {
        // RLE8 at 5 x 4: a run, a literal run of odd length (padded), end of line, a
        // delta across rows, end of picture before the picture is full.
        {"rle8 with every escape",
         Picture(5, 4, 8, 1).Palette(kPalette).Data({2, 1, 0, 3, 2, 3, 4, 0, 0, 0, 1, 2, 0, 2, 2, 1, 2, 4, 0, 0, 1, 1,
                                                     0, 1}),
         5, 4,
         {B, A, A, A, A,  //
          A, A, A, E, E,  //
          C, A, A, A, A,  //
          B, B, C, D, E}},
        // A literal run of even length reaching into the row's padding (its last
        // pixel dropped), and data that ends with the last pixel, without the
        // end-of-picture escape.
        {"rle8 into the padding, no end marker",
         Picture(3, 2, 8, 1).Palette(kPalette).Data({0, 4, 1, 2, 3, 4, 0, 0, 3, 4}), 3, 2, {E, E, E, B, C, D}},
        // RLE4 at 6 x 3: a run alternates its two indices, a one-pixel run takes the
        // high half, a literal run of five (three bytes and padding), a delta up.
        {"rle4 with every escape",
         Picture(6, 3, 4, 2).Palette(kPalette).Data({5, 0x12, 1, 0x30, 0, 0, 0, 5, 0x12, 0x34, 0x50, 0, 0, 2, 0, 1,
                                                     1, 0x40, 0, 1}),
         6, 3,
         {A, A, A, A, A, E,  //
          B, C, D, E, F, A,  //
          B, C, B, C, B, D}},
        // A literal run of three in two bytes (no padding); a run of eight into
        // the padding of a three-pixel row.
        {"rle4 into the padding",
         Picture(3, 2, 4, 2).Palette(kPalette).Data({0, 3, 0x12, 0x30, 0, 0, 8, 0x12, 0, 1}), 3, 2,
         {B, C, B, B, C, D}},
        // 5-5-5 with the top bit set in one pixel; rows padded to four bytes.
        {"16 bits 5-5-5",
         Picture(3, 2, 16).Data({0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0, 0,  //
                                 0xFF, 0xFF, 0x63, 0x0C, 0x00, 0x00, 0, 0}),
         3, 2, {0xFFFFFF, 0x181818, 0x000000, 0xFF0000, 0x00FF00, 0x0000FF}},
        // 5-6-5, masks after a 40-byte header, top-down. Fewer than eight bits are
        // repeated to fill eight: red 1 is 0x08, green 3 is 0x0C.
        {"16 bits 5-6-5 top-down",
         Picture(2, -2, 16, 3).Masks({0xF800, 0x07E0, 0x001F}).Data({0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0x61, 0x08}),
         2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0x080C08}},
        {"16 bits 4-4-4 with alpha",
         Picture(2, 1, 16, 6).Masks({0x0F00, 0x00F0, 0x000F, 0xF000}).Data({0x5C, 0xFA, 0x01, 0x00}), 2, 1,
         {0xAA55CC, 0x000011}},
        // Red in the lowest byte; the V4 header holds the masks.
        {"32 bits red first, V4 header",
         Picture(2, 1, 32, 3).Header(108).Masks({0xFF, 0xFF00, 0xFF0000, 0})
             .Data({0x11, 0x22, 0x33, 0x44, 0xFF, 0, 0, 0}),
         2, 1, {0x112233, 0xFF0000}},
        {"32 bits 10-10-10",
         Picture(1, 1, 32, 3).Masks({0x3FF00000, 0x000FFC00, 0x000003FF}).Data({0x01, 0x00, 0xF8, 0x3F}), 1, 1,
         {0xFF8000}},
        // The V5 header's alpha mask is not taken into the picture.
        {"32 bits V5 header top-down",
         Picture(2, -2, 32, 3).Header(124).Masks({0xFF0000, 0xFF00, 0xFF, 0xFF000000})
             .Data({1, 2, 3, 0x80, 4, 5, 6, 0xFF, 7, 8, 9, 0, 10, 11, 12, 0x10}),
         2, 2, {0x030201, 0x060504, 0x090807, 0x0C0B0A}},
        // Masks a V4 header holds are ignored without BI_BITFIELDS.
        {"24 bits V4 header, masks unused",
         Picture(1, 1, 24).Header(108).Masks({0xF, 0xF, 0xF, 0xF}).Data({1, 2, 3, 0}), 1, 1, {0x030201}},
        {"core header 24 bits",
         Picture(2, 2, 24).Header(12).Data({1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}), 2, 2,
         {0x090807, 0x0C0B0A, 0x030201, 0x060504}},
        // Three-byte palette entries; three of them before the pixels.
        {"core header 8 bits", Picture(3, 1, 8).Header(12).Palette({A, B, C}).Data({2, 0, 1, 0}), 3, 1, {C, A, B}},
        {"8 bits, two palette entries counted",
         Picture(3, 1, 8).Palette({D, E}).ColorsUsed(2).Data({1, 0, 1, 0}), 3, 1, {E, D, E}},
        // No count, and only two entries before the pixels.
        {"4 bits, short palette", Picture(3, 1, 4).Palette({D, E}).Data({0x10, 0x10, 0, 0}), 3, 1, {E, D, E}},
        {"1 bit", Picture(10, 1, 1).Palette({D, E}).Data({0xB3, 0x80, 0, 0}), 10, 1,
         {E, D, E, E, D, D, E, E, E, D}},
        // Some writers leave out the padding of the last row stored.
        {"last row without padding", Picture(1, 2, 24).Data({1, 2, 3, 0, 4, 5, 6}), 1, 2, {0x060504, 0x030201}},
    };
}

TEST(BmpDecode, EveryKindWindowsShows) {
    for (const GoodCase& c : GoodCases()) {
        SCOPED_TRACE(c.what);
        const Bytes file = c.fixture.File();
        PixelImage img;
        ASSERT_TRUE(Decode(file, file.size(), img));
        ASSERT_EQ(img.Width(), c.width);
        ASSERT_EQ(img.Height(), c.height);
        EXPECT_EQ(ValuesOf(img), c.expected);
    }
}

// A file cut short is refused, unless all it lost is the last row's padding or
// the end-of-picture escape after the last pixel: then it is the same picture.
TEST(BmpDecode, CutShortIsRefused) {
    for (const GoodCase& c : GoodCases()) {
        SCOPED_TRACE(c.what);
        const Bytes file = c.fixture.File();
        for (size_t size = 0; size < file.size(); ++size) {
            PixelImage img;
            if (!Decode(file, size, img)) continue;
            EXPECT_GE(size + 3, file.size()) << "cut to " << size << " of " << file.size() << " bytes";
            EXPECT_EQ(ValuesOf(img), c.expected) << "cut to " << size << " of " << file.size() << " bytes";
        }
    }
}

// Every byte of every fixture changed in turn: whatever is read is read inside
// the data (AddressSanitizer watches), and a picture that loads stays within the
// side limit.
TEST(BmpDecode, ChangedBytesStayInside) {
    for (const GoodCase& c : GoodCases()) {
        SCOPED_TRACE(c.what);
        const Bytes file = c.fixture.File();
        for (size_t at = 0; at < file.size(); ++at)
            for (uint8_t value : {0x00, 0x01, 0x03, 0x7F, 0x80, 0xFF}) {
                Bytes changed = file;
                changed[at] = value;
                PixelImage img;
                if (Decode(changed, changed.size(), img)) {
                    EXPECT_LE(img.Width(), kMaxPictureSide);
                    EXPECT_LE(img.Height(), kMaxPictureSide);
                }
            }
    }
}

TEST(BmpDecode, DamagedAndUnknownAreRefused) {
    const Bytes rle8 = Picture(5, 2, 8, 1).Palette(kPalette).Data({5, 1, 0, 0, 5, 2, 0, 1}).File();
    const Bytes rle4 = Picture(5, 2, 4, 2).Palette(kPalette).Data({5, 0x12, 0, 0, 5, 0x34, 0, 1}).File();
    const Fixture rgb565 = Picture(2, 1, 16, 3).Masks({0xF800, 0x07E0, 0x001F}).Data({0, 0, 0, 0});
    const Bytes rgb24 = Picture(2, 2, 24).Data(Bytes(16, 0x40)).File();
    const Bytes pal8 = Picture(2, 1, 8).Palette(kPalette).Data({1, 2, 0, 0}).File();
    const Bytes core8 = Picture(2, 1, 8).Header(12).Palette({A, B}).Data({1, 0, 0, 0}).File();
    const Fixture rle8Blank = Picture(4, 4, 8, 1).Palette(kPalette);
    auto rle8With = [&](Bytes data) { return Picture(5, 2, 8, 1).Palette(kPalette).Data(std::move(data)).File(); };
    auto rle4With = [&](Bytes data) { return Picture(5, 2, 4, 2).Palette(kPalette).Data(std::move(data)).File(); };

    struct Case {
        const char* what;
        Bytes data;
    };
    const Case cases[] = {
        {"empty", {}},
        {"another signature", Patched16(rgb24, 0, 'B' | 'A' << 8)},
        {"header of 0 bytes", Patched(rgb24, kHeaderSize, 0)},
        {"header of 16 bytes", Patched(rgb24, kHeaderSize, 16)},
        {"header beyond the file", Patched(rgb24, kHeaderSize, 4000)},
        {"core header cut short", Bytes(core8.begin(), core8.begin() + 24)},
        {"width 0", Patched(rgb24, kWidth, 0)},
        {"width negative", Patched(rgb24, kWidth, uint32_t(-2))},
        {"height 0", Patched(rgb24, kHeight, 0)},
        {"height of the smallest int", Patched(rgb24, kHeight, uint32_t(INT32_MIN))},
        {"width beyond the side limit", Patched(rgb24, kWidth, kMaxPictureSide + 1)},
        {"top-down height beyond the side limit", Patched(rgb24, kHeight, uint32_t(-(kMaxPictureSide + 1)))},
        {"1-bit picture larger than its data", Patched16(Patched(Patched(pal8, kWidth, 16000), kHeight, 16000),
                                                         kBitCount, 1)},
        {"2 bits", Patched16(pal8, kBitCount, 2)},
        {"0 bits", Patched16(rgb24, kBitCount, 0)},
        {"64 bits", Patched16(rgb24, kBitCount, 64)},
        {"core header with 16 bits", Patched16(core8, kCoreBitCount, 16)},
        {"core header with 32 bits", Patched16(core8, kCoreBitCount, 32)},
        {"JPEG inside", Patched(rgb24, kCompression, 4)},
        {"PNG inside", Patched(rgb24, kCompression, 5)},
        {"unknown compression", Patched(rgb24, kCompression, 7)},
        {"CMYK", Patched(rgb24, kCompression, 11)},
        {"RLE8 with 4 bits", Patched16(rle8, kBitCount, 4)},
        {"RLE4 with 8 bits", Patched16(rle4, kBitCount, 8)},
        {"RLE8 top-down", Patched(rle8, kHeight, uint32_t(-2))},
        {"bitfields with 24 bits", Patched(rgb24, kCompression, 3)},
        {"bitfields with 8 bits", Patched(pal8, kCompression, 3)},
        {"red mask 0", rgb565.Masks({0, 0x07E0, 0x001F}).File()},
        {"masks overlap", rgb565.Masks({0xF800, 0x0FE0, 0x001F}).File()},
        {"mask with a gap", rgb565.Masks({0xF000, 0x07E0, 0x081F}).File()},
        {"mask beyond 16 bits", rgb565.Masks({0x1F0000, 0x07E0, 0x001F}).File()},
        {"alpha overlaps red", Picture(2, 1, 16, 6).Masks({0x0F00, 0x00F0, 0x000F, 0xF800}).Data({0, 0, 0, 0}).File()},
        {"alpha mask missing from a V2 header", Picture(1, 1, 32, 6).Header(52).Masks({0xFF, 0xFF00, 0xFF0000})
                                                    .Data({0, 0, 0, 0}).File()},
        {"pixels beyond the file", Patched(rgb24, kOffBits, uint32_t(rgb24.size() + 1))},
        {"pixels inside the header", Patched(rgb24, kOffBits, 20)},
        {"pixels over the masks", Patched(rgb565.File(), kOffBits, kAfterInfoHeader)},
        {"no room for the palette", Patched(pal8, kOffBits, kAfterInfoHeader)},
        {"rows cut short", Bytes(rgb24.begin(), rgb24.end() - 4)},
        // A 5-pixel RLE8 row holds 8 pixels with its padding, RLE4 8 as well.
        {"rle8 run past the padding", rle8With({9, 1, 0, 1})},
        {"rle8 run past the padding after pixels", rle8With({3, 1, 6, 1, 0, 1})},
        {"rle8 literal run past the padding", rle8With({0, 9, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1})},
        {"rle4 run past the padding", rle4With({9, 0x12, 0, 1})},
        {"rle4 literal run past the padding", rle4With({0, 9, 0x11, 0x11, 0x11, 0x11, 0x10, 0, 0, 1})},
        {"delta past the right edge", rle8With({0, 2, 6, 0, 0, 1})},
        {"delta past the top", rle8With({0, 2, 0, 3, 0, 1})},
        {"delta cut short", rle8With({1, 1, 0, 2, 1})},
        {"run above the top row", rle8With({0, 0, 0, 0, 1, 1, 0, 1})},
        {"end of line above the top row", rle8With({0, 0, 0, 0, 0, 0, 0, 1})},
        {"literal run cut short", rle8With({0, 4, 1, 2, 3})},
        {"literal run without its padding", rle8With({0, 3, 1, 2, 3})},
        {"data ends before the picture", rle8With({5, 1, 0, 0})},
        // 1025 x 1024 pixels from two bytes: past the million pixels allowed
        // whatever the data, and past 256 pixels a byte.
        {"rle picture far larger than its data", Patched(Patched(rle8Blank.Data({0, 1}).File(), kWidth, 1025),
                                                         kHeight, 1024)},
        {"rle picture of the largest size", Patched(Patched(rle8Blank.Data({0, 1}).File(), kWidth, kMaxPictureSide),
                                                    kHeight, kMaxPictureSide)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PixelImage img(3, 3, 0x123456);
        const bool decoded = Decode(c.data, c.data.size(), img);
        EXPECT_FALSE(decoded);
        // A refused picture leaves what the caller had.
        if (!decoded) {
            EXPECT_EQ(ValuesOf(img), Pixels(9, 0x123456));
        }
    }
    PixelImage img;
    EXPECT_FALSE(DecodeBmp(nullptr, 0, img));
}

// RLE data may leave any pixel out, so a tiny file can name a large picture: a
// blank one loads up to a million pixels, a larger one needs a byte of data for
// every 256 pixels.
TEST(BmpDecode, RlePictureSizeAgainstItsData) {
    PixelImage img;
    const Bytes blank = Patched(Patched(Picture(1, 1, 8, 1).Palette(kPalette).Data({0, 1}).File(), kWidth, 1024),
                                kHeight, 1024);
    ASSERT_TRUE(Decode(blank, blank.size(), img));
    ASSERT_EQ(img.Width(), 1024);
    EXPECT_EQ(img.At(0, 0), A);
    EXPECT_EQ(img.At(1023, 1023), A);

    // 4096 x 4096 pixels need 65536 bytes: 256 rows of one 16-pixel run each, a
    // pixel, then moves by nothing to make up the size.
    auto big = [](int noMoves) {
        Bytes data;
        for (int y = 0; y < 256; ++y) data.insert(data.end(), {16, 2, 0, 0});
        data.insert(data.end(), {1, 3});
        for (int i = 0; i < noMoves; ++i) data.insert(data.end(), {0, 2, 0, 0});
        data.insert(data.end(), {0, 1});
        return Patched(Patched(Picture(1, 1, 8, 1).Palette(kPalette).Data(data).File(), kWidth, 4096), kHeight,
                       4096);
    };
    const Bytes enough = big(16127);
    ASSERT_TRUE(Decode(enough, enough.size(), img));
    EXPECT_EQ(img.At(15, 4095), C);
    EXPECT_EQ(img.At(16, 4095), A);
    EXPECT_EQ(img.At(0, 4095 - 256), D);
    EXPECT_EQ(img.At(1, 4095 - 256), A);
    const Bytes tooLittle = big(16126);
    EXPECT_FALSE(Decode(tooLittle, tooLittle.size(), img)) << "four bytes too little for 4096 x 4096";
}

// A glyph picture kept beside the player is held to what a menu shows: a
// megabyte of RLE data that would make a 16384 x 16384 picture is refused from
// its header.
TEST(BmpDecode, MenuPicturesAreHeldToAMenusSide) {
    Bytes data;
    for (int i = 0; i < 262200; ++i) data.insert(data.end(), {0, 2, 0, 0});
    data.insert(data.end(), {0, 1});
    const Bytes huge = Patched(Patched(Picture(1, 1, 8, 1).Palette(kPalette).Data(data).File(), kWidth, 16384),
                               kHeight, 16384);
    PixelImage img(3, 3, 0x123456);
    EXPECT_FALSE(DecodeBmp(huge.data(), huge.size(), img, kMaxMenuPictureSide));
    EXPECT_EQ(img.Width(), 3);
    const Bytes widest = Patched(Picture(1, 1, 8, 1).Palette(kPalette).Data({1, 0, 0, 1}).File(), kWidth, 4097);
    EXPECT_FALSE(DecodeBmp(widest.data(), widest.size(), img, kMaxMenuPictureSide));
}

// Files written by ImageMagick, checked against what was drawn into them.
// rle8-padded-runs.bmp: 9 x 3, its runs reach into each row's padding.
// rgb565-v5.bmp: 4 x 2, BI_BITFIELDS 5-6-5 behind a V5 header.
// core-4bit.bmp: 5 x 3, the core header with 16 three-byte palette entries.
TEST(BmpDecode, FilesFromAnotherWriter) {
    const uint32_t navy = 0x000080, orange = 0xFFA500, white = 0xFFFFFF, red = 0xFF0000, lime = 0x00FF00,
                   yellow = 0xFFFF00;
    struct Case {
        const char* file;
        int width, height;
        Pixels expected;
    };
    const Case cases[] = {
        {"rle8-padded-runs.bmp", 9, 3,
         {orange, white,  red,    lime,   navy,   navy,   navy, navy, navy,  //
          orange, orange, orange, orange, orange, orange, navy, navy, navy,  //
          navy,   navy,   navy,   navy,   navy,   navy,   navy, navy, red}},
        // Drawn as white, red, lime, blue / 1C2D3E, 80C0F0, 0C0804, F8FCF8; five
        // and six bits widened by repeating their top bits.
        {"rgb565-v5.bmp", 4, 2, {0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x182C39, 0x7BBEEF, 0x080400, 0xF7FBF7}},
        {"core-4bit.bmp", 5, 3,
         {orange, white, navy, navy, red,  //
          lime,   lime,  lime, navy, navy,  //
          navy,   navy,  navy, navy, yellow}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        PixelImage img;
        ASSERT_TRUE(LoadBmpFile(testutil::SourceFile(std::string("tests/data/") + c.file), img));
        ASSERT_EQ(img.Width(), c.width);
        ASSERT_EQ(img.Height(), c.height);
        EXPECT_EQ(ValuesOf(img), c.expected);
    }
}

TEST(BmpDecode, SizeFromEitherHeader) {
    int64_t w = 0, h = 0;
    const Bytes core = Picture(300, 2, 24).Header(12).Data(Bytes(1808, 0)).File();
    ASSERT_TRUE(ReadBmpSize(core.data(), core.size(), w, h));
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 2);
    const Bytes topDown = Picture(7, -5, 24).Data(Bytes(120, 0)).File();
    ASSERT_TRUE(ReadBmpSize(topDown.data(), topDown.size(), w, h));
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 5);
    EXPECT_FALSE(ReadBmpSize(topDown.data(), 20, w, h));
    const Bytes text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!', '!', '!', '!', '!'};
    EXPECT_FALSE(ReadBmpSize(text.data(), text.size(), w, h));
}

}  // namespace
