// The colour picker's arithmetic: HLS both ways on the 0..240 scale (in floating
// point, rounded at the end: a mid grey has luminosity 121, not the 120 of
// integer arithmetic), the hue
// gradient and its shading, and the corrections of typed field values.
#include <gtest/gtest.h>

#include "ColorMath.h"

namespace {

uint32_t Rgb(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }

}  // namespace

TEST(ColorMath, HlsOfKnownColours) {
    const struct {
        uint32_t color;
        Hls hls;
    } cases[] = {
        {Rgb(255, 0, 0), {0, 120, 240}},     {Rgb(0, 255, 0), {80, 120, 240}}, {Rgb(0, 0, 255), {160, 120, 240}},
        {Rgb(128, 128, 128), {160, 121, 0}}, {Rgb(255, 255, 255), {160, 240, 0}}, {Rgb(0, 0, 0), {160, 0, 0}},
        {Rgb(255, 255, 0), {40, 120, 240}},  {Rgb(0, 84, 173), {141, 82, 240}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.color);
        const Hls got = ColorToHls(c.color);
        EXPECT_EQ(got.Hue, c.hls.Hue);
        EXPECT_EQ(got.Lum, c.hls.Lum);
        EXPECT_EQ(got.Sat, c.hls.Sat);
    }
}

TEST(ColorMath, ColourOfHlsValues) {
    EXPECT_EQ(HlsToColor(0, 120, 240), Rgb(255, 0, 0)) << "hue 0, lum 120, sat 240 is pure red";
    EXPECT_EQ(HlsToColor(80, 120, 240), Rgb(0, 255, 0));
    EXPECT_EQ(HlsToColor(160, 120, 240), Rgb(0, 0, 255));
    EXPECT_EQ(HlsToColor(77, 120, 0), Rgb(128, 128, 128)) << "without saturation the hue plays no part";
    EXPECT_EQ(HlsToColor(0, 240, 0), Rgb(255, 255, 255));
    EXPECT_EQ(HlsToColor(0, 0, 0), Rgb(0, 0, 0));
}

// Every preset survives the way through HLS within one step of each component,
// the precision of the 0..240 scale.
TEST(ColorMath, PresetsThroughHlsAndBack) {
    for (uint32_t c : PresetColors()) {
        const Hls h = ColorToHls(c);
        const uint32_t back = HlsToColor(h.Hue, h.Lum, h.Sat);
        for (int shift : {0, 8, 16}) EXPECT_NEAR(int((back >> shift) & 0xFF), int((c >> shift) & 0xFF), 3) << c;
    }
    EXPECT_EQ(PresetColors().front(), Rgb(153, 0, 0));
    EXPECT_EQ(PresetColors().back(), Rgb(0, 0, 0));
    EXPECT_EQ(DefaultCustomColor(0), Rgb(255, 255, 255));
    EXPECT_EQ(DefaultCustomColor(3), Rgb(127, 127, 127));
    EXPECT_EQ(DefaultCustomColor(6), Rgb(0, 0, 0));
}

TEST(ColorMath, Gradient) {
    PixelImage g, shaded;
    BuildGradient(g);
    ASSERT_EQ(g.Width(), 240);
    ASSERT_EQ(g.Height(), 140);
    // Row 70 carries the pure hues; the top fades to white, the bottom to black.
    EXPECT_EQ(g.At(0, 70), 0x00FF0600u) << "segment 0, k = 1: red with up = 6";
    EXPECT_EQ(g.At(39, 70), 0x00FFFF00u);
    EXPECT_EQ(g.At(80 + 19, 70), 0x0000FF7Fu);
    EXPECT_EQ(g.At(239, 70), 0x00FF0000u);
    EXPECT_EQ(g.At(39, 0) & 0xFF, 251u) << "near white at the top: 70/71 of the way";
    EXPECT_EQ((g.At(39, 139) >> 16) & 0xFF, 7u) << "near black at the bottom";
    ShadeGradient(g, shaded, 0);
    for (int y : {0, 70, 139})
        for (int x : {0, 100, 239}) {
            const uint32_t v = uint32_t(GradientRowGrey(y));
            EXPECT_EQ(shaded.At(x, y), v << 16 | v << 8 | v);
        }
    ShadeGradient(g, shaded, 100);
    EXPECT_EQ(shaded.At(120, 33), g.At(120, 33));
}

TEST(ColorMath, FieldCorrections) {
    const struct {
        const char* text;
        int rgb;
        bool rgbBeep;
        int hls;
        bool hlsBeep;
    } cases[] = {
        {"0", 0, false, 0, false},     {"255", 255, false, 240, true}, {"256", 255, true, 240, true},
        {"300", 255, true, 240, true}, {"-1", 0, true, 0, true},       {"abc", 77, true, 120, true},
        {"", 77, true, 120, true},     {"240", 240, false, 240, false}, {"241", 241, false, 240, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const FieldValue r = CorrectRgbField(c.text, 77);
        EXPECT_EQ(r.Value, c.rgb);
        EXPECT_EQ(r.Beep, c.rgbBeep);
        const FieldValue h = CorrectHlsField(c.text);
        EXPECT_EQ(h.Value, c.hls);
        EXPECT_EQ(h.Beep, c.hlsBeep);
    }
}
