// Photos from phones and the web: a JPEG is turned upright by its EXIF orientation
// (and a damaged EXIF block is ignored), and PNGs of every kind load, laid over
// white where they are transparent. The fixtures are made here, with libjpeg and
// libpng, a few pixels each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include "JpegFixture.h"
#include "PhotoLoad.h"
#include "TestUtil.h"

namespace {

// A pixel value as PixelImage holds it: red, green, blue from the high byte down.
uint32_t Rgb(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

int MaxChannelDiff(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return worst;
}

std::string Hex(uint32_t v) {
    char s[16];
    std::snprintf(s, sizeof s, "%08X", unsigned(v));
    return s;
}

// ---- JPEG with an EXIF block ---------------------------------------------------

// The stored picture: 32 x 16 in four flat quarters, red and green above, blue and
// yellow below, each a whole number of 8 x 8 blocks so they survive compression.
// Each corner of the decoded picture tells where it came from.
const uint32_t kRed = Rgb(220, 30, 30), kGreen = Rgb(30, 200, 40), kBlue = Rgb(30, 40, 220),
               kYellow = Rgb(240, 230, 40);

PixelImage Quarters() {
    PixelImage img(32, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) img.At(x, y) = y < 8 ? (x < 16 ? kRed : kGreen) : (x < 16 ? kBlue : kYellow);
    return img;
}

char Which(uint32_t pixel) {
    const struct {
        char name;
        uint32_t value;
    } colours[] = {{'R', kRed}, {'G', kGreen}, {'B', kBlue}, {'Y', kYellow}};
    for (const auto& c : colours)
        if (MaxChannelDiff(pixel, c.value) <= 12) return c.name;
    return '?';
}

// The quarters found at the corners: top left, top right, bottom left, bottom right.
std::string Corners(const PixelImage& img) {
    const int r = img.Width() - 1, b = img.Height() - 1;
    return {Which(img.At(0, 0)), Which(img.At(r, 0)), Which(img.At(0, b)), Which(img.At(r, b))};
}

// The picture as a JPEG with the given APP1 segment bodies after its JFIF header.
std::vector<uint8_t> Jpeg(const PixelImage& img, const std::vector<std::vector<uint8_t>>& app1) {
    return testutil::MakeJpeg(img, JCS_RGB, false, app1);
}

constexpr uint16_t kShort = 3, kLong = 4, kAscii = 2;

struct Entry {
    uint16_t tag, type;
    uint32_t count, value;
};

// An EXIF APP1 body: "Exif\0\0", a TIFF header in the given byte order pointing at
// the first directory at `dirAt` (8 is right after the header), the directory's
// entries and its link to the next one. A one-SHORT value sits in the first two
// bytes of its field, as the format has it.
std::vector<uint8_t> Exif(bool bigEndian, const std::vector<Entry>& entries, uint32_t dirAt = 8, uint32_t next = 0,
                          uint16_t magic = 42) {
    std::vector<uint8_t> d = {'E', 'x', 'i', 'f', 0, 0};
    auto u16 = [&](uint32_t v) {
        if (bigEndian) d.insert(d.end(), {uint8_t(v >> 8), uint8_t(v)});
        else d.insert(d.end(), {uint8_t(v), uint8_t(v >> 8)});
    };
    auto u32 = [&](uint32_t v) {
        if (bigEndian) u16(v >> 16), u16(v & 0xFFFF);
        else u16(v & 0xFFFF), u16(v >> 16);
    };
    d.insert(d.end(), bigEndian ? "MM" : "II", (bigEndian ? "MM" : "II") + 2);
    u16(magic);
    u32(dirAt);
    u16(uint32_t(entries.size()));
    for (const Entry& e : entries) {
        u16(e.tag);
        u16(e.type);
        u32(e.count);
        if (e.type == kShort && e.count == 1) u16(e.value), u16(0);
        else u32(e.value);
    }
    u32(next);
    d.insert(d.end(), {'C', 'a', 'm', 0});  // the camera name the first entry points at
    return d;
}

// A phone's directory: the camera's name (a string stored elsewhere in the block)
// before the orientation.
std::vector<Entry> PhoneEntries(uint32_t orientation) {
    return {{0x010F, kAscii, 4, 8 + 2 + 2 * 12 + 4}, {0x0112, kShort, 1, orientation}};
}

// Where Jpeg() puts the first APP1 body: after the start of image (2 bytes),
// libjpeg's JFIF segment (18) and the APP1 marker and length (4).
constexpr size_t kExifAt = 2 + 18 + 4;

PixelImage Decode(const std::vector<uint8_t>& data) {
    PixelImage out;
    std::string error;
    EXPECT_TRUE(DecodePhoto(data.data(), data.size(), out, error)) << error;
    return out;
}

TEST(PhotoOrientation, EachOrientationTurnsThePictureUpright) {
    // The corners after turning: stored, the picture is "RGBY" (top left, top
    // right, bottom left, bottom right) and 32 x 16.
    const struct {
        int orientation, width, height;
        const char* corners;
    } cases[] = {
        {1, 32, 16, "RGBY"},  // as stored
        {2, 32, 16, "GRYB"},  // mirrored left to right
        {3, 32, 16, "YBGR"},  // half turn
        {4, 32, 16, "BYRG"},  // mirrored top to bottom
        {5, 16, 32, "RBGY"},  // across the diagonal through the top left corner
        {6, 16, 32, "BRYG"},  // quarter turn clockwise: the bottom left comes to the top left
        {7, 16, 32, "YGBR"},  // across the other diagonal
        {8, 16, 32, "GYRB"},  // quarter turn anticlockwise
    };
    const PixelImage stored = Quarters();
    for (const auto& c : cases) {
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE("orientation " + std::to_string(c.orientation) + (bigEndian ? ", MM" : ", II"));
            const std::vector<uint8_t> jpg = Jpeg(stored, {Exif(bigEndian, PhoneEntries(c.orientation))});
            EXPECT_EQ(JpegOrientation(jpg.data(), jpg.size()), c.orientation);
            const PixelImage out = Decode(jpg);
            ASSERT_EQ(out.Width(), c.width);
            ASSERT_EQ(out.Height(), c.height);
            EXPECT_EQ(Corners(out), c.corners);
        }
    }
}

TEST(PhotoOrientation, FoundPastOtherSegmentsAndLoadedFromAFile) {
    // An XMP block comes first in the APP1 segments of many editors' files.
    std::vector<uint8_t> xmp(std::begin("http://ns.adobe.com/xap/1.0/"), std::end("http://ns.adobe.com/xap/1.0/"));
    xmp.resize(300, ' ');
    const std::vector<uint8_t> jpg = Jpeg(Quarters(), {xmp, Exif(true, PhoneEntries(6))});
    testutil::TempDir dir;
    testutil::WriteBytes(dir.Path("phone.jpg"), jpg);
    PixelImage out;
    std::string error;
    ASSERT_TRUE(LoadPhotoFile(dir.Path("phone.jpg"), out, error)) << error;
    ASSERT_EQ(out.Width(), 16);
    EXPECT_EQ(Corners(out), "BRYG");

    // A picture too large is reported at its upright size.
    EXPECT_FALSE(DecodePhoto(jpg.data(), jpg.size(), out, error, 32 * 16 - 1));
    EXPECT_NE(error.find("16 x 32 pixels"), std::string::npos) << error;
}

TEST(PhotoOrientation, DamagedExifIsIgnored) {
    const struct {
        const char* what;
        std::vector<uint8_t> exif;
    } cases[] = {
        {"orientation 0", Exif(false, PhoneEntries(0))},
        {"orientation 9", Exif(true, PhoneEntries(9))},
        {"orientation as a LONG", Exif(false, {{0x0112, kLong, 1, 6}})},
        {"two orientations in one entry", Exif(false, {{0x0112, kShort, 2, 6}})},
        {"unknown byte order", [] {
             std::vector<uint8_t> d = Exif(false, PhoneEntries(6));
             d[6] = d[7] = 'X';
             return d;
         }()},
        {"not 42 after the byte order", Exif(false, PhoneEntries(6), 8, 0, 43)},
        {"directory past the end", Exif(false, PhoneEntries(6), 0xFFFFFFF0u)},
        {"directory just past the end", Exif(true, PhoneEntries(6), 8 + 2 + 2 * 12 + 4 + 4)},
        {"directory inside the header", Exif(false, PhoneEntries(6), 2)},
        {"more entries than the block holds", [] {
             std::vector<uint8_t> d = Exif(false, {{0x010F, kAscii, 4, 0}, {0x0112, kShort, 1, 6}});
             d.resize(6 + 8 + 2 + 12 + 8);  // cut inside the orientation's entry
             return d;
         }()},
        {"block of a header only", {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0}},
        {"block of its name only", {'E', 'x', 'i', 'f', 0, 0}},
        // The next directory is never followed, so a link to itself goes nowhere.
        {"directory linked to itself", Exif(false, {{0x010F, kAscii, 4, 0}}, 8, 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> jpg = Jpeg(Quarters(), {c.exif});
        EXPECT_EQ(JpegOrientation(jpg.data(), jpg.size()), 1);
        // Also where the file ends with the block, so that a read past the block is
        // a read past the buffer, which AddressSanitizer reports.
        const std::vector<uint8_t> head(jpg.begin(), jpg.begin() + long(kExifAt + c.exif.size()));
        EXPECT_EQ(JpegOrientation(head.data(), head.size()), 1);
        const PixelImage out = Decode(jpg);
        ASSERT_EQ(out.Width(), 32);
        EXPECT_EQ(Corners(out), "RGBY");
    }
}

TEST(PhotoOrientation, DamagedSegmentsEndTheSearch) {
    const struct {
        const char* what;
        std::vector<uint8_t> data;
        int orientation;
    } cases[] = {
        // A length below 2 would never move on.
        {"segment length 0", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x00, 0xFF, 0xE0, 0x00, 0x00}, 1},
        {"segment length 1", {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x01, 'E', 'x', 'i', 'f', 0, 0}, 1},
        {"segment longer than the file", {0xFF, 0xD8, 0xFF, 0xE1, 0xFF, 0xF0, 'E', 'x', 'i', 'f', 0, 0}, 1},
        {"no marker where one belongs", {0xFF, 0xD8, 0x12, 0x34, 0x00, 0x10, 0, 0}, 1},
        {"image data before any EXIF", {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0xFF, 0xE1, 0x00, 0x02}, 1},
        {"not a JPEG", {'B', 'M', 0xFF, 0xE1, 0, 0}, 1},
        {"fill bytes before the EXIF segment", [] {
             std::vector<uint8_t> d = {0xFF, 0xD8, 0xFF, 0xFF, 0xFF, 0xE1};
             const std::vector<uint8_t> exif = Exif(true, PhoneEntries(8));
             d.push_back(uint8_t((exif.size() + 2) >> 8));
             d.push_back(uint8_t(exif.size() + 2));
             d.insert(d.end(), exif.begin(), exif.end());
             return d;
         }(), 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(JpegOrientation(c.data.data(), c.data.size()), c.orientation);
    }

    // Cut anywhere, the file gives the orientation or none: each cut is copied to
    // a buffer of its own size, so a read past its end shows under AddressSanitizer.
    const std::vector<uint8_t> jpg = Jpeg(Quarters(), {Exif(false, PhoneEntries(6))});
    const size_t exifEnd = kExifAt + Exif(false, PhoneEntries(6)).size();
    for (size_t n = 0; n <= exifEnd + 4; ++n) {
        const std::vector<uint8_t> cut(jpg.begin(), jpg.begin() + long(n));
        const int got = JpegOrientation(cut.data(), cut.size());
        ASSERT_EQ(got, n >= exifEnd ? 6 : 1) << "cut at " << n;
    }
}

// ---- PNG -----------------------------------------------------------------------

// A PNG to write: its kind, and the channel values row by row in its own bit depth
// (1 for grey and palette indexes, 2 for grey and alpha, 3 for RGB, 4 for RGBA).
struct PngPicture {
    int colorType, bitDepth, width, height;
    std::vector<uint16_t> samples;
    std::vector<png_color> palette = {};
    std::vector<uint8_t> paletteAlpha = {};       // tRNS of a palette
    const png_color_16* transparent = nullptr;  // tRNS of grey or RGB: the one transparent colour
    bool interlaced = false;
};

void OnWriteError(png_structp, png_const_charp message) {
    std::fprintf(stderr, "the test's PNG writer failed: %s\n", message);
    std::abort();
}

void OnWrite(png_structp png, png_bytep data, size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

void OnFlush(png_structp) {}

std::vector<uint8_t> EncodePng(const PngPicture& s) {
    const int channels = s.colorType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                         : s.colorType == PNG_COLOR_TYPE_RGB     ? 3
                         : s.colorType == PNG_COLOR_TYPE_GA      ? 2
                                                                 : 1;
    const size_t perRow = size_t(s.width) * channels;
    std::vector<std::vector<uint8_t>> rows(size_t(s.height), std::vector<uint8_t>((perRow * s.bitDepth + 7) / 8));
    for (int y = 0; y < s.height; ++y)
        for (size_t i = 0; i < perRow; ++i) {
            const unsigned v = s.samples[size_t(y) * perRow + i];
            std::vector<uint8_t>& row = rows[size_t(y)];
            if (s.bitDepth == 16) {
                row[2 * i] = uint8_t(v >> 8);
                row[2 * i + 1] = uint8_t(v);
            } else {
                const size_t bit = i * s.bitDepth;
                row[bit / 8] |= uint8_t(v << (8 - s.bitDepth - bit % 8));
            }
        }
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnWriteError, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, OnWrite, OnFlush);
    png_set_IHDR(png, info, png_uint_32(s.width), png_uint_32(s.height), s.bitDepth, s.colorType,
                 s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!s.palette.empty()) png_set_PLTE(png, info, s.palette.data(), int(s.palette.size()));
    if (!s.paletteAlpha.empty())
        png_set_tRNS(png, info, s.paletteAlpha.data(), int(s.paletteAlpha.size()), nullptr);
    if (s.transparent) png_set_tRNS(png, info, nullptr, 0, s.transparent);
    png_write_info(png, info);
    std::vector<png_bytep> pointers;
    for (std::vector<uint8_t>& row : rows) pointers.push_back(row.data());
    if (s.interlaced) png_set_interlace_handling(png);
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

const uint32_t kWhite = Rgb(255, 255, 255);

TEST(PhotoPng, EveryKindLoadsOverWhite) {
    static const png_color_16 transparentRgb = {0, 10, 20, 30, 0};
    static const png_color_16 transparentGrey = {0, 0, 0, 0, 77};
    const struct {
        const char* what;
        PngPicture png;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"rgb",
         {PNG_COLOR_TYPE_RGB, 8, 3, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 0, 0, 0, 255, 255, 255}},
         {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(10, 20, 30), Rgb(0, 0, 0), kWhite}},
        // Half covering: (200 * 128 + 255 * 127) / 255 and so on.
        {"rgba",
         {PNG_COLOR_TYPE_RGB_ALPHA, 8, 2, 2, {200, 100, 0, 255, 200, 100, 0, 0, 200, 100, 0, 128, 0, 0, 0, 128}},
         {Rgb(200, 100, 0), kWhite, Rgb(227, 177, 127), Rgb(127, 127, 127)}},
        // Three pixels of 4 bits leave half a byte over at the end of each row.
        {"palette of 4 bits with transparent entries",
         {PNG_COLOR_TYPE_PALETTE, 4, 3, 2, {0, 1, 2, 3, 2, 1}, {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {9, 9, 9}},
          {255, 0, 128}},
         {Rgb(200, 0, 0), kWhite, Rgb(127, 127, 227), Rgb(9, 9, 9), Rgb(127, 127, 227), kWhite}},
        {"palette of 1 bit", {PNG_COLOR_TYPE_PALETTE, 1, 3, 1, {1, 0, 1}, {{0, 0, 0}, {250, 150, 50}}},
         {Rgb(250, 150, 50), Rgb(0, 0, 0), Rgb(250, 150, 50)}},
        {"grey of 8 bits with a transparent grey",
         {PNG_COLOR_TYPE_GRAY, 8, 3, 1, {0, 77, 200}, {}, {}, &transparentGrey},
         {Rgb(0, 0, 0), kWhite, Rgb(200, 200, 200)}},
        {"grey of 2 bits", {PNG_COLOR_TYPE_GRAY, 2, 4, 1, {0, 1, 2, 3}},
         {Rgb(0, 0, 0), Rgb(85, 85, 85), Rgb(170, 170, 170), kWhite}},
        {"grey of 16 bits", {PNG_COLOR_TYPE_GRAY, 16, 3, 1, {0, 0x8080, 0xFFFF}},
         {Rgb(0, 0, 0), Rgb(128, 128, 128), kWhite}},
        {"grey and alpha of 16 bits", {PNG_COLOR_TYPE_GA, 16, 3, 1, {0xFFFF, 0, 0, 0xFFFF, 0, 0x8000}},
         {kWhite, Rgb(0, 0, 0), Rgb(127, 127, 127)}},
        {"rgb of 16 bits", {PNG_COLOR_TYPE_RGB, 16, 2, 1, {0xFFFF, 0, 0x8080, 0x1234, 0x5678, 0x9ABC}},
         {Rgb(255, 0, 128), Rgb(0x12, 0x56, 0x9A)}},
        {"rgb with a transparent colour",
         {PNG_COLOR_TYPE_RGB, 8, 2, 1, {10, 20, 30, 10, 20, 31}, {}, {}, &transparentRgb},
         {kWhite, Rgb(10, 20, 31)}},
    };
    testutil::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> png = EncodePng(c.png);
        PixelImage out;
        std::string error;
        // Through a file as the editor reads it, under a name that says nothing.
        testutil::WriteBytes(dir.Path("photo.img"), png);
        ASSERT_TRUE(LoadPhotoFile(dir.Path("photo.img"), out, error)) << error;
        ASSERT_EQ(out.Width(), c.png.width);
        ASSERT_EQ(out.Height(), c.png.height);
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_LE(MaxChannelDiff(out.Pixels()[i], c.expected[i]), 1)
                << "pixel " << i << ": " << Hex(out.Pixels()[i]) << ", expected " << Hex(c.expected[i]);
    }
}

TEST(PhotoPng, InterlacedLoadsAsPlain) {
    // 13 x 11 has pixels in all seven passes, and rows of every length in them.
    const int w = 13, h = 11;
    std::mt19937 rng(7);
    std::vector<uint16_t> rgb, indexes;
    for (int i = 0; i < w * h; ++i) {
        for (int k = 0; k < 3; ++k) rgb.push_back(uint16_t(rng() & 0xFF));
        indexes.push_back(uint16_t(rng() % 5));
    }
    const std::vector<png_color> palette = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {90, 80, 70}};
    const struct {
        const char* what;
        PngPicture png;
    } cases[] = {
        {"rgb", {PNG_COLOR_TYPE_RGB, 8, w, h, rgb}},
        {"palette of 4 bits", {PNG_COLOR_TYPE_PALETTE, 4, w, h, indexes, palette}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PngPicture picture = c.png;
        const PixelImage plain = Decode(EncodePng(picture));
        picture.interlaced = true;
        const std::vector<uint8_t> interlaced = EncodePng(picture);
        ASSERT_EQ(interlaced[8 + 8 + 12], 1) << "the fixture is not interlaced";
        const PixelImage out = Decode(interlaced);
        ASSERT_EQ(out.Width(), w);
        ASSERT_EQ(out.Height(), h);
        for (int i = 0; i < w * h; ++i) {
            const uint16_t* s = &c.png.samples[size_t(i) * (picture.colorType == PNG_COLOR_TYPE_RGB ? 3 : 1)];
            const uint32_t want = picture.colorType == PNG_COLOR_TYPE_RGB
                                      ? Rgb(s[0], s[1], s[2])
                                      : Rgb(palette[s[0]].red, palette[s[0]].green, palette[s[0]].blue);
            ASSERT_EQ(Hex(out.Pixels()[i]), Hex(want)) << "pixel " << i % w << ", " << i / w;
            ASSERT_EQ(plain.Pixels()[i], want);
        }
    }
}

// Rewrites the CRC of the chunk whose length field is at `at`, so that only the
// damage meant reaches the decoder.
void FixCrc(std::vector<uint8_t>& png, size_t at) {
    const size_t length = size_t(png[at]) << 24 | size_t(png[at + 1]) << 16 | size_t(png[at + 2]) << 8 | png[at + 3];
    const uLong crc = crc32(0, png.data() + at + 4, uInt(length + 4));
    for (int i = 0; i < 4; ++i) png[at + 8 + length + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
}

void PutBe32(std::vector<uint8_t>& d, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) d[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
}

TEST(PhotoPng, DamagedFilesAreRefusedWithAMessage) {
    std::vector<uint16_t> samples;
    for (int i = 0; i < 40 * 30 * 3; ++i) samples.push_back(uint16_t(i * 37 % 251));
    const std::vector<uint8_t> png = EncodePng({PNG_COLOR_TYPE_RGB, 8, 40, 30, samples});
    // The signature (8) and IHDR (25 bytes) come first, then the data.
    constexpr size_t kIhdr = 8, kIdat = 8 + 25;
    ASSERT_EQ(std::memcmp(&png[kIdat + 4], "IDAT", 4), 0);
    auto with = [&](auto change) {
        std::vector<uint8_t> d = png;
        change(d);
        return d;
    };
    const struct {
        const char* what;
        std::vector<uint8_t> data;
        const char* says;
    } cases[] = {
        {"cut in half", {png.begin(), png.begin() + long(png.size() / 2)}, "PNG data is damaged"},
        {"without its end chunk", {png.begin(), png.end() - 12}, "PNG data is damaged"},
        {"signature only", {png.begin(), png.begin() + 8}, "PNG data is damaged"},
        {"header's checksum wrong", with([](std::vector<uint8_t>& d) { d[kIhdr + 8] ^= 1; }), "CRC"},
        {"bit depth of 3", with([](std::vector<uint8_t>& d) { d[kIhdr + 16] = 3; FixCrc(d, kIhdr); }),
         "PNG data is damaged"},
        {"compressed data scrambled", with([](std::vector<uint8_t>& d) {
             std::mt19937 rng(5);
             for (size_t i = kIdat + 10; i < kIdat + 60; ++i) d[i] = uint8_t(rng());
             FixCrc(d, kIdat);
         }),
         "PNG data is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PixelImage out(5, 5);
        std::string error;
        EXPECT_FALSE(DecodePhoto(c.data.data(), c.data.size(), out, error));
        EXPECT_EQ(error.rfind("The photo cannot be loaded: the PNG data is damaged (", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_TRUE(out.Empty());
    }

    // A header may claim any size: refused by the size before anything is allocated.
    std::vector<uint8_t> huge = png;
    PutBe32(huge, kIhdr + 8, 60000);
    PutBe32(huge, kIhdr + 12, 60000);
    FixCrc(huge, kIhdr);
    PixelImage out;
    std::string error;
    EXPECT_FALSE(DecodePhoto(huge.data(), huge.size(), out, error));
    EXPECT_NE(error.find("60000 x 60000"), std::string::npos) << error;
    // Within the limit but with too little data for its size: damaged.
    PutBe32(huge, kIhdr + 8, 1000);
    PutBe32(huge, kIhdr + 12, 1000);
    FixCrc(huge, kIhdr);
    EXPECT_FALSE(DecodePhoto(huge.data(), huge.size(), out, error));
    EXPECT_NE(error.find("PNG data is damaged"), std::string::npos) << error;
    EXPECT_TRUE(out.Empty());
}

}  // namespace
