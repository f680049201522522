#include <gtest/gtest.h>

#include <cstdlib>

#include "PictureScale.h"

namespace {

uint32_t Grey(int v) { return static_cast<uint32_t>(v) * 0x010101u; }
int Red(uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }

}  // namespace

TEST(PictureScale, LengthsForTheUsualScalings) {
    struct Case {
        int length, dpi, expected;
    } cases[] = {
        {400, 96, 400}, {400, 120, 500}, {400, 144, 600}, {400, 192, 800},
        {17, 144, 26},   // 25.5 rounds up
        {9, 120, 11},    // 11.25
        {-22, 144, -33}, // offsets to the left keep their sign
        {0, 144, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ScaleForDpi(c.length, c.dpi), c.expected) << c.length << " at " << c.dpi;
}

TEST(PictureScale, UniformPicturesStayUniformAtEverySize) {
    // The weights of every output pixel add up to exactly one: no pixel may come
    // out a shade lighter or darker at the edges or anywhere else.
    PixelImage src(37, 23, 0x00C86432);
    for (auto [w, h] : {std::pair{74, 46}, {55, 34}, {46, 29}, {18, 11}, {1, 1}, {200, 3}}) {
        PixelImage out;
        ASSERT_TRUE(ScalePictureSmooth(src, out, w, h));
        ASSERT_EQ(out.Width(), w);
        ASSERT_EQ(out.Height(), h);
        for (int i = 0; i < w * h; ++i) ASSERT_EQ(out.Pixels()[i], 0x00C86432u) << w << "x" << h << " at " << i;
    }
}

TEST(PictureScale, EnlargingBlendsAnEdgeInsteadOfRepeatingPixels) {
    // Black left half, white right half, 8 pixels wide, enlarged 1.5 and 2 times.
    PixelImage src(8, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x) src.At(x, y) = x < 4 ? Grey(0) : Grey(255);
    for (int w : {12, 16}) {
        PixelImage out;
        ASSERT_TRUE(ScalePictureSmooth(src, out, w, 4));
        EXPECT_EQ(out.At(0, 0), Grey(0));
        EXPECT_EQ(out.At(w - 1, 3), Grey(255));
        // The values rise monotonically across the edge and pass through grey.
        int greys = 0;
        for (int x = 1; x < w; ++x) {
            EXPECT_GE(Red(out.At(x, 1)), Red(out.At(x - 1, 1))) << w << " at " << x;
            if (Red(out.At(x, 1)) > 0 && Red(out.At(x, 1)) < 255) ++greys;
        }
        EXPECT_GE(greys, 2) << "a hard edge at width " << w;
        // Left and right mirror each other.
        for (int x = 0; x < w; ++x) EXPECT_NEAR(Red(out.At(x, 2)) + Red(out.At(w - 1 - x, 2)), 255, 1) << x;
    }
}

TEST(PictureScale, ShrinkingAveragesAreasSoFineLinesDoNotVanish) {
    // One-pixel stripes, black and white: shrunk to half, every pixel is mid grey
    // (a filter that only sampled would give all black or all white).
    PixelImage src(16, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x) src.At(x, y) = (x % 2) ? Grey(255) : Grey(0);
    PixelImage out;
    ASSERT_TRUE(ScalePictureSmooth(src, out, 8, 2));
    for (int x = 1; x < 7; ++x) EXPECT_NEAR(Red(out.At(x, 1)), 128, 40) << x;
}

TEST(PictureScale, SameSizeCopiesAndBadSizesLeaveTheTargetAlone) {
    PixelImage src(5, 4);
    for (int i = 0; i < 20; ++i) src.Pixels()[i] = static_cast<uint32_t>(i * 0x0A0B0C);
    PixelImage out;
    ASSERT_TRUE(ScalePictureSmooth(src, out, 5, 4));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(out.Pixels()[i], src.Pixels()[i]);

    PixelImage kept(3, 3, 0x123456);
    EXPECT_FALSE(ScalePictureSmooth(src, kept, 0, 10));
    EXPECT_FALSE(ScalePictureSmooth(src, kept, 10, -1));
    EXPECT_FALSE(ScalePictureSmooth(PixelImage(), kept, 10, 10));
    ASSERT_EQ(kept.Width(), 3);
    EXPECT_EQ(kept.At(2, 2), 0x123456u);
}
