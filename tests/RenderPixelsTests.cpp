// Pixel work of the style engine: skin tinting, photo scaling and blending, and
// loading the user's photo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include <jpeglib.h>

#include "BmpFile.h"
#include "JpegFixture.h"
#include "PhotoLoad.h"
#include "PhotoScale.h"
#include "SmoothReference.h"
#include "TestUtil.h"
#include "Tint.h"
#include "PictureArray.h"

namespace {

// Pixels as they lie in memory: blue, green, red.
uint32_t Px(int b0, int b1, int b2) { return uint32_t(b0) | uint32_t(b1) << 8 | uint32_t(b2) << 16; }
// Colours as the document holds them: red in the low byte.
uint32_t Rgb(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }
uint32_t Grey(int v) { return Px(v, v, v); }

PixelImage Row(std::initializer_list<int> greys) {
    PixelImage img(int(greys.size()), 1);
    int x = 0;
    for (int v : greys) img.At(x++, 0) = Grey(v);
    return img;
}

PixelImage Random(int w, int h, uint32_t seed) {
    std::mt19937 rng(seed);
    PixelImage img(w, h);
    for (int i = 0; i < w * h; ++i) img.Pixels()[i] = rng() & 0xFFFFFFu;
    return img;
}

// ---- Tinting ------------------------------------------------------------------

struct TintCase {
    const char* what;
    bool autoAdjust;
    uint32_t color, pixel, expected;
};

TEST(Tint, WorkedExamples) {
    const TintCase cases[] = {
        // Black: every t is 0 and r just under 0.5, so the pixel turns the grey
        // lo = pmin + (hi - pmin) * r: hi = 120.5, lo = 80.75.
        {"black, auto", true, Rgb(0, 0, 0), Px(41, 200, 100), Grey(80)},
        // Grey: r = 0.5, all t = 1: pmax - (pmax - pmin) * 0.5.
        {"grey, auto", true, Rgb(128, 128, 128), Px(41, 200, 100), Grey(120)},
        {"white, auto", true, Rgb(255, 255, 255), Px(41, 200, 100), Grey(120)},
        // Pure red: r = -0.5, hi = 192, lo = -96.
        {"red, auto", true, Rgb(255, 0, 0), Px(0, 128, 0), Px(0, 0, 192)},
        // Orange: t_G = 128 / 255 between the ends: -96 + 0.50196 * 288 = 48.56.
        {"orange, auto", true, Rgb(255, 128, 0), Px(0, 128, 0), Px(0, 48, 192)},
        // Dark red is a duller colour to this rule (cmax - cmin = 100): r = 0.1078,
        // hi = 114.2, lo = 12.3.
        {"dark red, auto", true, Rgb(100, 0, 0), Px(0, 128, 0), Px(12, 12, 114)},
        // Direct: L = 128 / 382.5 - 1, so each component is the colour's times 0.33464.
        {"dark pixel, direct", false, Rgb(200, 100, 50), Px(0, 128, 0), Px(16, 33, 66)},
        {"dark pixel, direct, red", false, Rgb(255, 0, 0), Px(0, 128, 0), Px(0, 0, 85)},
        // Light pixel: L = 655 / 382.5 - 1 = 0.71242 toward white.
        {"light pixel, direct", false, Rgb(200, 100, 50), Px(200, 255, 200), Px(196, 210, 239)},
        {"black pixel, direct", false, Rgb(200, 100, 50), Px(0, 1, 0), Px(0, 0, 0)},
    };
    for (const TintCase& c : cases) {
        SCOPED_TRACE(c.what);
        const uint32_t got = c.autoAdjust ? TintAutoAdjustPixel(c.pixel, c.color) : TintDirectPixel(c.pixel, c.color);
        EXPECT_EQ(got, c.expected) << std::hex << got;
    }
}

TEST(Tint, LeavesPixelsWhoseGreenIsNotStrictlyLargest) {
    const uint32_t untouched[] = {
        Px(0, 255, 255),  // yellow: green equals red
        Px(255, 255, 0),  // cyan: green equals blue
        Grey(0), Grey(128), Grey(255),
        Px(255, 0, 0), Px(0, 0, 255),
        0xAB808080u,      // grey with the fourth byte set keeps it too
    };
    for (uint32_t p : untouched)
        for (uint32_t color : {Rgb(255, 0, 0), Rgb(0, 0, 0), Rgb(10, 200, 90)}) {
            EXPECT_EQ(TintAutoAdjustPixel(p, color), p) << std::hex << p;
            EXPECT_EQ(TintDirectPixel(p, color), p) << std::hex << p;
        }
    // A tinted pixel is written with the fourth byte 0.
    EXPECT_EQ(TintAutoAdjustPixel(0xFF008000u, Rgb(255, 0, 0)) >> 24, 0u);
}

TEST(Tint, WholePicturesAsArrayAndSurface) {
    PixelImage skin = Random(37, 11, 5);
    for (int i = 0; i < 37 * 11; i += 3) skin.Pixels()[i] = (skin.Pixels()[i] & 0x7F007Fu) | 0xC000u;
    for (bool autoAdjust : {true, false}) {
        PictureArray a;
        BitmapToPixels(skin, a);
        PixelImage s = skin;
        const uint32_t color = Rgb(30, 144, 255);
        if (autoAdjust) {
            TintAutoAdjust(a, color);
            TintAutoAdjust(s, color);
        } else {
            TintDirect(a, color);
            TintDirect(s, color);
        }
        int tinted = 0;
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 37; ++x) {
                const uint32_t p = skin.At(x, y);
                const uint32_t want = autoAdjust ? TintAutoAdjustPixel(p, color) : TintDirectPixel(p, color);
                ASSERT_EQ(a.At(x, y), want);
                ASSERT_EQ(s.At(x, y), want);
                tinted += want != p;
            }
        EXPECT_GT(tinted, 50);
    }
}

TEST(Tint, TextColoursFromTheTintedSkin) {
    PixelImage skin(136, 194, Grey(200));
    skin.At(115, 164) = Grey(255);          // title: white stays white
    skin.At(115, 168) = Px(0, 128, 0);      // accessory text: dark green follows the tint
    skin.At(115, 172) = Px(0, 0, 255);      // button caption: red, untinted
    skin.At(119, 164) = Grey(0);
    skin.At(119, 168) = Px(10, 20, 30);
    skin.At(119, 172) = Px(41, 200, 100);
    PictureArray a;
    BitmapToPixels(skin, a);
    TintAutoAdjust(a, Rgb(255, 0, 0));
    SkinTextColors c;
    ASSERT_TRUE(PickSkinTextColors(a, c));
    EXPECT_EQ(c.Title, 0xFFFFFFu);
    EXPECT_EQ(c.Text, Rgb(192, 0, 0));
    EXPECT_EQ(c.Button, Rgb(255, 0, 0));
    EXPECT_EQ(c.TitleShadow, 0u);
    EXPECT_EQ(c.TextShadow, Rgb(30, 20, 10));
    EXPECT_EQ(c.ButtonShadow, PixelToColor(TintAutoAdjustPixel(Px(41, 200, 100), Rgb(255, 0, 0))));

    PixelImage tinted;
    ASSERT_TRUE(PixelsToBitmap(a, tinted));
    SkinTextColors fromSurface;
    ASSERT_TRUE(PickSkinTextColors(tinted, fromSurface));
    EXPECT_EQ(fromSurface.Text, c.Text);
    EXPECT_EQ(fromSurface.ButtonShadow, c.ButtonShadow);

    // A skin too small to carry the pixels (a damaged style) leaves the colours.
    SkinTextColors kept;
    kept.Title = 0x123456;
    PixelImage small(119, 194);
    EXPECT_FALSE(PickSkinTextColors(small, kept));
    PixelImage shortSkin(136, 172);
    EXPECT_FALSE(PickSkinTextColors(shortSkin, kept));
    EXPECT_EQ(kept.Title, 0x123456u);
}

// ---- Scaling ------------------------------------------------------------------

std::vector<uint32_t> Values(const PixelImage& img) { return {img.Pixels(), img.Pixels() + img.Width() * img.Height()}; }

// Equal but for differences of one in a component, which the order of
// floating-point sums may make.
bool Near(const PixelImage& a, const PixelImage& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int i = 0; i < a.Width() * a.Height(); ++i)
        for (int sh = 0; sh < 32; sh += 8)
            if (std::abs(int((a.Pixels()[i] >> sh) & 0xFF) - int((b.Pixels()[i] >> sh) & 0xFF)) > 1) return false;
    return true;
}

TEST(PhotoScale, HalvingFourGreys) {
    const PixelImage photo = Row({10, 20, 30, 40});
    PixelImage smooth, fast;
    PhotoScaler a, b;
    ASSERT_TRUE(a.ResizeSmooth(photo, smooth, 2, 1));
    ASSERT_TRUE(b.ResizeFast(photo, fast, 2, 1));
    EXPECT_EQ(Values(smooth), (std::vector<uint32_t>{Grey(10), Grey(20)}));
    EXPECT_EQ(Values(fast), (std::vector<uint32_t>{Grey(10), Grey(30)}));
    // Fast scaling does not fill the cache; smooth scaling does and clears the flag.
    EXPECT_EQ(b.CachedWidth(), 0);
    EXPECT_TRUE(b.PhotoChanged());
    EXPECT_EQ(a.CachedWidth(), 2);
    EXPECT_EQ(a.CachedHeight(), 1);
    EXPECT_FALSE(a.PhotoChanged());
}

TEST(PhotoScale, FastPicksNearestByTruncation) {
    PixelImage photo(2, 2);
    photo.At(0, 0) = 1, photo.At(1, 0) = 2, photo.At(0, 1) = 3, photo.At(1, 1) = 0xAB000004u;
    PixelImage out;
    PhotoScaler s;
    ASSERT_TRUE(s.ResizeFast(photo, out, 4, 3));
    // fx = 0.5, fy = 2 / 3: rows 0, 0, 1; all four bytes copied.
    EXPECT_EQ(Values(out), (std::vector<uint32_t>{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 0xAB000004u, 0xAB000004u}));
}

TEST(PhotoScale, EqualSizeIsAPlainCopyThatLeavesTheCache) {
    const PixelImage photo = Random(13, 9, 1);
    PhotoScaler s;
    PixelImage out;
    ASSERT_TRUE(s.ResizeSmooth(photo, out, 13, 9));
    EXPECT_EQ(Values(out), Values(photo));
    EXPECT_EQ(s.CachedWidth(), 0);
    EXPECT_EQ(s.SmoothScalings(), 0);
    EXPECT_TRUE(s.PhotoChanged());
}

TEST(PhotoScale, SmoothScalesOnceForTheSameSize) {
    const PixelImage photo = Random(50, 40, 2);
    PhotoScaler s;
    PixelImage first, second;
    ASSERT_TRUE(s.ResizeSmooth(photo, first, 20, 15));
    ASSERT_TRUE(s.ResizeSmooth(photo, second, 20, 15));
    EXPECT_EQ(s.SmoothScalings(), 1);
    EXPECT_EQ(Values(first), Values(second));
    // The cache test comes first in fast scaling too.
    PixelImage fast;
    ASSERT_TRUE(s.ResizeFast(photo, fast, 20, 15));
    EXPECT_EQ(Values(fast), Values(first));
    // Another size scales again.
    ASSERT_TRUE(s.ResizeSmooth(photo, second, 21, 15));
    EXPECT_EQ(s.SmoothScalings(), 2);
}

TEST(PhotoScale, PhotoChangedFlag) {
    PixelImage photo = Random(40, 30, 3);
    const PixelImage original = photo;
    PhotoScaler s;
    PixelImage out;
    ASSERT_TRUE(s.ResizeSmooth(photo, out, 20, 15));
    photo = Random(40, 30, 4);

    // Not told: the cached result, and at a new size the kept planes of the old photo.
    ASSERT_TRUE(s.ResizeSmooth(photo, out, 20, 15));
    EXPECT_TRUE(Near(out, ReferenceSmooth(original, 20, 15)));
    ASSERT_TRUE(s.ResizeSmooth(photo, out, 10, 10));
    EXPECT_TRUE(Near(out, ReferenceSmooth(original, 10, 10)));

    // Told: the new photo, at the cached size too.
    s.MarkPhotoChanged();
    ASSERT_TRUE(s.ResizeSmooth(photo, out, 10, 10));
    EXPECT_TRUE(Near(out, ReferenceSmooth(photo, 10, 10)));
    EXPECT_FALSE(s.PhotoChanged());

    // After a change fast scaling ignores the cache, every time.
    s.MarkPhotoChanged();
    PixelImage fast1, fast2;
    ASSERT_TRUE(s.ResizeFast(photo, fast1, 10, 10));
    ASSERT_TRUE(s.ResizeFast(photo, fast2, 10, 10));
    EXPECT_EQ(fast1.At(1, 1), photo.At(4, 3));
    EXPECT_TRUE(s.PhotoChanged());

    // A photo of another size is never read through the old planes.
    const PixelImage bigger = Random(90, 70, 6);
    PhotoScaler t;
    ASSERT_TRUE(t.ResizeSmooth(photo, out, 20, 15));
    ASSERT_TRUE(t.ResizeSmooth(bigger, out, 30, 20));
    EXPECT_TRUE(Near(out, ReferenceSmooth(bigger, 30, 20)));
}

TEST(PhotoScale, SmoothEqualsTheReferenceOnAwkwardSizes) {
    struct Size {
        int pw, ph, w, h;
    };
    const Size sizes[] = {
        {37, 23, 10, 7},    {10, 7, 37, 23},   {100, 80, 33, 27}, {33, 27, 100, 80}, {1, 1, 5, 3},
        {5, 3, 1, 1},       {1, 9, 1, 4},      {9, 1, 4, 1},      {64, 48, 64, 24},  {64, 48, 32, 48},
        {300, 200, 299, 201}, {7, 5, 13, 2},   {2, 2, 3, 3},      {640, 480, 97, 61}, {97, 61, 640, 480},
    };
    int differing = 0, total = 0;
    for (const Size& z : sizes) {
        SCOPED_TRACE(std::to_string(z.pw) + "x" + std::to_string(z.ph) + " -> " + std::to_string(z.w) + "x" +
                     std::to_string(z.h));
        for (uint32_t seed : {11u, 12u}) {
            PixelImage photo = Random(z.pw, z.ph, seed);
            if (seed == 12u)  // flat areas put averages right on whole numbers
                for (int i = 0; i < z.pw * z.ph; ++i) photo.Pixels()[i] = (i / 7 % 3) ? Grey(100) : Px(1, 2, 3);
            PhotoScaler s;
            PixelImage out;
            ASSERT_TRUE(s.ResizeSmooth(photo, out, z.w, z.h));
            const PixelImage ref = ReferenceSmooth(photo, z.w, z.h);
            ASSERT_EQ(out.Width(), z.w);
            ASSERT_EQ(out.Height(), z.h);
            for (int i = 0; i < z.w * z.h; ++i) {
                const uint32_t a = out.Pixels()[i], b = ref.Pixels()[i];
                ++total;
                differing += a != b;
                for (int sh = 0; sh < 32; sh += 8)
                    ASSERT_LE(std::abs(int((a >> sh) & 0xFF) - int((b >> sh) & 0xFF)), 1)
                        << "pixel " << i << std::hex << " got " << a << " want " << b;
            }
        }
    }
    // Differences of one come from the order of the sums, where an average falls on
    // a whole number (flat areas when enlarging, mostly); a bias of the weights
    // would shift far more pixels.
    EXPECT_LT(differing, total / 10) << differing << " of " << total;
}

TEST(PhotoScale, RefusesNothingToScale) {
    PhotoScaler s;
    PixelImage out(3, 3, 7), empty;
    EXPECT_FALSE(s.ResizeSmooth(empty, out, 10, 10));
    EXPECT_FALSE(s.ResizeFast(empty, out, 10, 10));
    const PixelImage photo = Random(4, 4, 9);
    EXPECT_FALSE(s.ResizeSmooth(photo, out, 0, 10));
    EXPECT_FALSE(s.ResizeFast(photo, out, 10, -1));
    EXPECT_EQ(out.Width(), 3);
}

// ---- Blending -----------------------------------------------------------------

TEST(PhotoBlend, MaskValuesAndOffsets) {
    const PixelImage photo = Random(10, 10, 21);
    const PixelImage skin = Random(4, 3, 22);
    PixelImage mask(4, 3, Grey(0));
    mask.At(1, 0) = Grey(255);
    mask.At(2, 0) = Px(128, 0, 0);  // only the blue byte counts
    PixelImage target;
    MaskBlend(photo, skin, mask, target, 3, 5);
    ASSERT_EQ(target.Width(), 4);
    ASSERT_EQ(target.Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            const uint32_t want = x == 1 && y == 0 ? skin.At(x, y) : photo.At(3 + x, 5 + y);
            if (x == 2 && y == 0) continue;
            EXPECT_EQ(target.At(x, y), want) << x << "," << y;
        }
    // a = 128 / 255: 0.498 * 100 + 0.502 * 200 = 150.2.
    PixelImage p(1, 1, Grey(100)), s(1, 1, Grey(200)), m(1, 1, Px(128, 0, 0)), t;
    MaskBlend(p, s, m, t, 0, 0);
    EXPECT_EQ(t.At(0, 0), Grey(150));
    // The target may be the skin itself.
    MaskBlend(p, s, m, s, 0, 0);
    EXPECT_EQ(s.At(0, 0), Grey(150));
}

TEST(PhotoBlend, PhotoSmallerThanTheSkinShowsTheSkin) {
    const PixelImage photo = Random(4, 4, 31);
    const PixelImage skin = Random(6, 6, 32);
    const PixelImage mask(6, 6, Grey(0));
    struct Case {
        int ox, oy;
    };
    for (Case c : {Case{2, 1}, Case{-3, -2}, Case{100, 0}, Case{0, 4}}) {
        PixelImage target;
        MaskBlend(photo, skin, mask, target, c.ox, c.oy);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                const int px = c.ox + x, py = c.oy + y;
                const bool inside = px >= 0 && py >= 0 && px < 4 && py < 4;
                EXPECT_EQ(target.At(x, y), inside ? photo.At(px, py) : skin.At(x, y))
                    << c.ox << "," << c.oy << " at " << x << "," << y;
            }
    }
    // A mask smaller than the skin shows the skin where it has no pixels.
    PixelImage target;
    MaskBlend(photo, skin, PixelImage(2, 2, Grey(0)), target, 0, 0);
    EXPECT_EQ(target.At(1, 1), photo.At(1, 1));
    EXPECT_EQ(target.At(2, 1), skin.At(2, 1));
    EXPECT_EQ(target.At(1, 3), skin.At(1, 3));
}

// ---- Loading ------------------------------------------------------------------

using testutil::MakeJpeg;

PixelImage Gradient(int w, int h) {
    PixelImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.At(x, y) = Px(40 + x * 2, 60 + y * 3, 200 - x - y);
    return img;
}

int MaxDiff(const PixelImage& a, const PixelImage& b) {
    int worst = 0;
    for (int i = 0; i < a.Width() * a.Height(); ++i)
        for (int sh = 0; sh < 32; sh += 8)
            worst = std::max(worst, std::abs(int((a.Pixels()[i] >> sh) & 0xFF) - int((b.Pixels()[i] >> sh) & 0xFF)));
    return worst;
}

TEST(PhotoLoad, JpegKinds) {
    const PixelImage pic = Gradient(40, 30);
    struct Case {
        const char* what;
        J_COLOR_SPACE space;
        bool progressive;
        int tolerance;
    };
    const Case cases[] = {
        {"rgb", JCS_RGB, false, 4},
        {"progressive", JCS_RGB, true, 4},
        {"cmyk", JCS_CMYK, false, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> jpg = MakeJpeg(pic, c.space, c.progressive);
        PixelImage out;
        std::string error;
        ASSERT_TRUE(DecodePhoto(jpg.data(), jpg.size(), out, error)) << error;
        ASSERT_EQ(out.Width(), 40);
        ASSERT_EQ(out.Height(), 30);
        EXPECT_LE(MaxDiff(out, pic), c.tolerance);
        for (int i = 0; i < 40 * 30; ++i) ASSERT_EQ(out.Pixels()[i] >> 24, 0u);
    }
    // Grayscale comes out with three equal components.
    const std::vector<uint8_t> grey = MakeJpeg(pic, JCS_GRAYSCALE);
    PixelImage out;
    std::string error;
    ASSERT_TRUE(DecodePhoto(grey.data(), grey.size(), out, error)) << error;
    for (int i = 0; i < 40 * 30; ++i) {
        const uint32_t p = out.Pixels()[i];
        ASSERT_EQ(p, Grey(int(p & 0xFF)));
    }
    EXPECT_LE(std::abs(int(out.At(10, 10) >> 8 & 0xFF) - int(pic.At(10, 10) >> 8 & 0xFF)), 3);
}

TEST(PhotoLoad, FilesByContentNotByName) {
    testutil::TempDir dir;
    const PixelImage pic = Gradient(17, 9);
    testutil::WriteBytes(dir.Path("really-a-jpeg.bmp"), MakeJpeg(pic, JCS_RGB));
    testutil::WriteBytes(dir.Path("really-a-bmp.jpg"), EncodeBmp32(pic));
    PixelImage out;
    std::string error;
    ASSERT_TRUE(LoadPhotoFile(dir.Path("really-a-jpeg.bmp"), out, error)) << error;
    EXPECT_LE(MaxDiff(out, pic), 4);
    ASSERT_TRUE(LoadPhotoFile(dir.Path("really-a-bmp.jpg"), out, error)) << error;
    EXPECT_EQ(Values(out), Values(pic));
}

// BMPs of the kinds Windows' own viewer opens load as photos too, whatever their
// header: the size check reads the old core header as well.
TEST(PhotoLoad, LessCommonBmpKindsLoad) {
    const struct {
        const char* file;
        int width, height;
    } cases[] = {{"core-4bit.bmp", 5, 3}, {"rgb565-v5.bmp", 4, 2}, {"rle8-padded-runs.bmp", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        PixelImage out;
        std::string error;
        ASSERT_TRUE(LoadPhotoFile(testutil::SourceFile(std::string("tests/data/") + c.file), out, error)) << error;
        if (c.width) {
            EXPECT_EQ(out.Width(), c.width);
            EXPECT_EQ(out.Height(), c.height);
        }
    }
}

TEST(PhotoLoad, DamagedFilesAreRefusedWithAMessage) {
    const std::vector<uint8_t> jpg = MakeJpeg(Gradient(64, 48), JCS_RGB);
    const std::vector<uint8_t> bmp = EncodeBmp32(Gradient(16, 16));
    std::vector<uint8_t> scrambled = jpg;
    std::mt19937 rng(3);
    for (size_t i = scrambled.size() / 3; i < scrambled.size() - 2; ++i) scrambled[i] = uint8_t(rng());
    std::vector<uint8_t> badTables = jpg;
    for (size_t i = 2; i + 1 < badTables.size(); ++i)
        if (badTables[i] == 0xFF && badTables[i + 1] == 0xC4) {  // the first Huffman table
            std::memset(&badTables[i + 4], 0xFF, 17);
            break;
        }
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        const char* says;
    };
    const Case cases[] = {
        {"jpeg cut in half", {jpg.begin(), jpg.begin() + long(jpg.size() / 2)}, "damaged"},
        {"jpeg cut after its header", {jpg.begin(), jpg.begin() + 200}, "damaged"},
        {"jpeg of three bytes", {0xFF, 0xD8, 0xFF}, "damaged"},
        {"scrambled jpeg data", scrambled, "damaged"},
        {"bad huffman table", badTables, "damaged"},
        {"bmp cut short", {bmp.begin(), bmp.begin() + 300}, "BMP"},
        {"bmp header only", {bmp.begin(), bmp.begin() + 20}, "BMP"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "not a JPEG, PNG or BMP"},
        {"empty", {}, "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PixelImage out(5, 5);
        std::string error;
        EXPECT_FALSE(DecodePhoto(c.data.data(), c.data.size(), out, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.rfind("The photo cannot be loaded: ", 0), 0u) << error;
        EXPECT_TRUE(out.Empty());
    }
    testutil::TempDir dir;
    PixelImage out;
    std::string error;
    EXPECT_FALSE(LoadPhotoFile(dir.Path("missing.jpg"), out, error));
    EXPECT_NE(error.find("missing.jpg"), std::string::npos) << error;
    EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
}

void PutBe16(std::vector<uint8_t>& d, size_t at, int v) {
    d[at] = uint8_t(v >> 8);
    d[at + 1] = uint8_t(v);
}

TEST(PhotoLoad, OversizedHeadersAreRefusedBeforeAllocating) {
    std::vector<uint8_t> jpg = MakeJpeg(Gradient(16, 16), JCS_RGB);
    size_t sof = 0;
    for (size_t i = 2; i + 1 < jpg.size(); ++i)
        if (jpg[i] == 0xFF && jpg[i + 1] == 0xC0) {
            sof = i;
            break;
        }
    ASSERT_NE(sof, 0u);
    PutBe16(jpg, sof + 5, 60000);  // height
    PutBe16(jpg, sof + 7, 60000);  // width
    PixelImage out;
    std::string error;
    EXPECT_FALSE(DecodePhoto(jpg.data(), jpg.size(), out, error));
    EXPECT_NE(error.find("60000 x 60000"), std::string::npos) << error;
    EXPECT_TRUE(out.Empty());

    // Within the limit by its size but cut short: refused, also under a low limit.
    PutBe16(jpg, sof + 5, 1000);
    PutBe16(jpg, sof + 7, 1000);
    EXPECT_FALSE(DecodePhoto(jpg.data(), jpg.size(), out, error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    EXPECT_FALSE(DecodePhoto(jpg.data(), jpg.size(), out, error, 1000 * 999));
    EXPECT_NE(error.find("1000 x 1000"), std::string::npos) << error;

    // A 1-bit BMP header of 16000 x 16000 would expand a 32 MB file to 1 GB.
    std::vector<uint8_t> bmp = EncodeBmp32(Gradient(4, 4));
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    put32(18, 16000);
    put32(22, 16000);
    bmp[28] = 1;
    EXPECT_FALSE(DecodePhoto(bmp.data(), bmp.size(), out, error));
    EXPECT_NE(error.find("16000 x 16000"), std::string::npos) << error;
}

}  // namespace
