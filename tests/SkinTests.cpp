// The built-in styles' skin pictures and masks as the editor will load them from
// resources/skins: their format, the settings their single pixels carry, and the
// properties the renderer relies on when it cuts them apart and stretches them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "BmpFile.h"
#include "BuiltInStyles.h"
#include "TestUtil.h"

using testutil::ReadBytes;

namespace {

const std::string kSkins = std::string(HALVANE_SOURCE_DIR) + "/resources/skins/";

std::string SkinName(const char* kind, int style) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%02d.bmp", kind, style);
    return name;
}

// Loads a committed picture and checks it is stored the way the editor's
// resources are: 136 x 194 at 24 bits per pixel.
PixelImage LoadSheet(const std::string& name) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> bytes = ReadBytes(kSkins + name);
    PixelImage img;
    EXPECT_GE(bytes.size(), 54u);
    if (bytes.size() >= 54) EXPECT_EQ(bytes[28] | bytes[29] << 8, 24) << "bits per pixel";
    EXPECT_TRUE(DecodeBmp(bytes.data(), bytes.size(), img));
    EXPECT_EQ(img.Width(), kSkinWidth);
    EXPECT_EQ(img.Height(), kSkinHeight);
    return img;
}

int Red(uint32_t px) { return px >> 16 & 0xFF; }
int Green(uint32_t px) { return px >> 8 & 0xFF; }
int Blue(uint32_t px) { return px & 0xFF; }
bool Tintable(uint32_t px) { return Green(px) > Red(px) && Green(px) > Blue(px); }

struct Rect {
    int x0, y0, x1, y1;  // inclusive
    bool Holds(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// A part the renderer stretches: every pixel must equal the first of its row
// (stretched across) or of its column (stretched down), or the stretch shows.
struct Stretched {
    const char* part;
    Rect area;
    bool across;
};

const Stretched kStretched[] = {
    {"title bar middle", {64, 0, 71, 75}, true},
    {"text column centre", {33, 76, 45, 161}, true},
    {"text column middle rows", {0, 117, 78, 128}, false},
    {"button column centre", {103, 76, 111, 161}, true},
    {"button row", {79, 92, 135, 123}, false},
    {"gap row", {79, 124, 135, 139}, false},
    {"filler row", {79, 140, 135, 145}, false},
    {"normal button centre columns", {11, 162, 20, 193}, true},
    {"highlighted button centre columns", {43, 162, 52, 193}, true},
    {"pressed button centre columns", {75, 162, 84, 193}, true},
    {"button centre rows", {0, 173, 95, 182}, false},
};

void ExpectStretchFriendly(const PixelImage& img) {
    for (const Stretched& s : kStretched) {
        int bad = 0, firstX = -1, firstY = -1;
        for (int y = s.area.y0; y <= s.area.y1; ++y)
            for (int x = s.area.x0; x <= s.area.x1; ++x) {
                const uint32_t ref = s.across ? img.At(s.area.x0, y) : img.At(x, s.area.y0);
                if ((img.At(x, y) & 0xFFFFFF) != (ref & 0xFFFFFF) && bad++ == 0) firstX = x, firstY = y;
            }
        EXPECT_EQ(bad, 0) << s.part << " is not uniform " << (s.across ? "across" : "down") << ", first at ("
                          << firstX << ", " << firstY << ")";
    }
}

}  // namespace

// The settings of a few styles, written out by hand: the pixels of the committed
// skin picture at the places a skin keeps them, what the reader makes of them and
// the style table's entry. Colours are 0xRRGGBB; switches are pure red or black.
TEST(SkinPictures, SettingsOfSomeStylesAsTheyAreDrawn) {
    // Title, text, button; title shadow, text shadow, button shadow (x 115 and 119,
    // y 164, 168, 172); the three shadow switches at x 123; the photo switch at
    // (115, 176); the five presets along y 191 from x 98 in steps of 4.
    const struct {
        int style;
        const char* name;
        std::array<uint32_t, 6> colours;
        std::array<int, 3> depths;  // as read: title 0 or 2, text and button 0 or 1
        bool photo;
        std::array<uint32_t, 5> presets;
    } cases[] = {
        {0, "Professional", {0xFFFFFF, 0x008000, 0xFFFFFF, 0x59BF00, 0xFFFFFF, 0x59BF00}, {2, 0, 0}, false,
         {0x0099FF, 0xCC9933, 0x8555BF, 0x65CE65, 0xCE6565}},
        {4, "Panel Tablet", {0xE0E0E0, 0xFFFFFF, 0xFFFFFF, 0x1F681F, 0x095209, 0x095209}, {2, 0, 1}, false,
         {0x924949, 0x553996, 0x547B55, 0x75753A, 0x0075AF}},
        {7, "Headlines", {0xFFFFFF, 0x008000, 0x00C000, 0xC5E390, 0xE5E7E5, 0xCECECE}, {2, 1, 1}, false,
         {0x90C5E3, 0x6666CC, 0x6DCA7E, 0x6B6F3E, 0x833F3F}},
        {9, "My Photo Smooth", {0xF0FFF0, 0x005500, 0x002000, 0x005500, 0x9FBA9F, 0xDFFADF}, {2, 0, 0}, true,
         {0x0099FF, 0xCC9933, 0x8555BF, 0x65CE65, 0xCE6565}},
        {15, "My Background", {0x002E00, 0x002000, 0x002000, 0x404040, 0x404040, 0x404040}, {0, 0, 0}, true,
         {0x0099FF, 0xCC9933, 0x8555BF, 0x65CE65, 0xCE6565}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelImage skin = LoadSheet(SkinName("skin", c.style));
        const auto rgb = [&](int x, int y) { return skin.At(x, y) & 0xFFFFFFu; };
        const auto sw = [](bool on) { return on ? 0xFF0000u : 0x000000u; };
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(rgb(115, 164 + 4 * i), c.colours[size_t(i)]) << "colour " << i;
            EXPECT_EQ(rgb(119, 164 + 4 * i), c.colours[size_t(3 + i)]) << "shadow colour " << i;
            EXPECT_EQ(rgb(123, 164 + 4 * i), sw(c.depths[size_t(i)] > 0)) << "shadow switch " << i;
        }
        EXPECT_EQ(rgb(115, 176), sw(c.photo));
        for (int i = 0; i < 5; ++i) EXPECT_EQ(rgb(98 + 4 * i, 191), c.presets[size_t(i)]) << "preset " << i;

        StyleParams expected;
        expected.titleColor = c.colours[0];
        expected.textColor = c.colours[1];
        expected.buttonColor = c.colours[2];
        expected.titleShadowColor = c.colours[3];
        expected.textShadowColor = c.colours[4];
        expected.buttonShadowColor = c.colours[5];
        expected.titleShadowDepth = c.depths[0];
        expected.textShadowDepth = c.depths[1];
        expected.buttonShadowDepth = c.depths[2];
        expected.photo = c.photo;
        expected.presets = c.presets;
        StyleParams read;
        ASSERT_TRUE(ReadStyleParams(skin, &read));
        EXPECT_TRUE(read == expected) << "what the reader makes of the picture";
        const BuiltInStyle& entry = BuiltInStyles()[size_t(c.style)];
        EXPECT_STREQ(entry.name, c.name);
        EXPECT_TRUE(entry.params == expected) << "the style table";
    }
}

TEST(SkinPictures, PhotoSwitchIsOnExactlyForThePhotoStyles) {
    for (int style = 0; style < kBuiltInStyleCount; ++style) {
        SCOPED_TRACE(BuiltInStyles()[size_t(style)].name);
        StyleParams read;
        ASSERT_TRUE(ReadStyleParams(LoadSheet(SkinName("skin", style)), &read));
        // The photo switch decides whether the engine asks for a mask.
        EXPECT_EQ(read.photo, style >= kFirstPhotoStyle);
    }
}

TEST(SkinPictures, PartsThatAreStretchedAreUniform) {
    for (int style = 0; style < kBuiltInStyleCount; ++style) {
        SCOPED_TRACE(BuiltInStyles()[size_t(style)].name);
        ExpectStretchFriendly(LoadSheet(SkinName("skin", style)));
        if (style >= kFirstPhotoStyle) {
            SCOPED_TRACE("mask");
            ExpectStretchFriendly(LoadSheet(SkinName("mask", style)));
        }
    }
}

TEST(SkinPictures, ButtonTemplatesAndGlyphFollowTheMenuColour) {
    for (int style = 0; style < kBuiltInStyleCount; ++style) {
        SCOPED_TRACE(BuiltInStyles()[size_t(style)].name);
        const PixelImage skin = LoadSheet(SkinName("skin", style));
        const bool photo = style >= kFirstPhotoStyle;
        int tintable[3] = {0, 0, 0};
        for (int state = 0; state < 3; ++state)
            for (int y = 162; y < 194; ++y)
                for (int x = 32 * state; x < 32 * state + 32; ++x) tintable[state] += Tintable(skin.At(x, y));
        // Photo styles may keep the resting button neutral and colour it only
        // when it reacts; every other style colours all three states.
        if (!photo) EXPECT_GT(tintable[0], 20) << "normal";
        EXPECT_GT(tintable[1], 20) << "highlighted";
        EXPECT_GT(tintable[2], 20) << "pressed";

        // Glyph 1 presses only the minimise half, glyph 2 only the exit half.
        int changedLeft[3] = {0, 0, 0}, changedRight[3] = {0, 0, 0}, glyphTint = 0;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 17; ++x) {
                const uint32_t normal = skin.At(96 + x, 162 + y);
                glyphTint += Tintable(normal);
                for (int g = 1; g < 3; ++g) {
                    const bool changed = skin.At(96 + x, 162 + 9 * g + y) != normal;
                    (x < 8 ? changedLeft : changedRight)[g] += changed && x != 8;
                }
            }
        EXPECT_GT(changedLeft[1], 0);
        EXPECT_EQ(changedRight[1], 0);
        EXPECT_EQ(changedLeft[2], 0);
        EXPECT_GT(changedRight[2], 0);
        if (!photo) EXPECT_GT(glyphTint, 0) << "the glyph shown on the title bar ignores the menu colour";
    }
}

TEST(SkinPictures, MasksAreGreyAndOpenTheTextToThePhoto) {
    std::vector<PixelImage> masks;
    for (int style = kFirstPhotoStyle; style < kBuiltInStyleCount; ++style) {
        SCOPED_TRACE(BuiltInStyles()[size_t(style)].name);
        const PixelImage mask = LoadSheet(SkinName("mask", style));
        int coloured = 0;
        for (int y = 0; y < mask.Height(); ++y)
            for (int x = 0; x < mask.Width(); ++x) {
                const uint32_t px = mask.At(x, y);
                coloured += Red(px) != Blue(px) || Green(px) != Blue(px);
            }
        EXPECT_EQ(coloured, 0) << "pixels that are not grey";
        EXPECT_LT(Blue(mask.At(39, 122)), 255) << "the photo does not show behind the text";
        for (const PixelImage& other : masks)
            EXPECT_FALSE(std::equal(mask.Pixels(), mask.Pixels() + kSkinWidth * kSkinHeight, other.Pixels()))
                << "two photo styles share one mask";
        masks.push_back(mask);
    }
}

TEST(SkinLayout, SettingsPixelsLieOutsideEverythingTheRendererCopies) {
    const Rect copied[] = {
        {0, 0, 135, 161},    // title bar, text and button columns
        {0, 162, 95, 193},   // button templates
        {96, 162, 112, 188}, // glyph pictures
    };
    std::vector<SkinPixel> seen;
    for (const SkinPixelValue& v : StyleParamPixels(StyleParams{})) {
        SCOPED_TRACE(testing::Message() << "(" << v.at.x << ", " << v.at.y << ")");
        EXPECT_TRUE(v.at.x < kSkinWidth && v.at.y < kSkinHeight);
        for (const Rect& r : copied) EXPECT_FALSE(r.Holds(v.at.x, v.at.y));
        for (const SkinPixel& s : seen) EXPECT_FALSE(s.x == v.at.x && s.y == v.at.y) << "used twice";
        seen.push_back(v.at);
    }
}

TEST(SkinLayout, ReaderDecidesSwitchesOnRedAbove128) {
    const struct {
        uint32_t rgb;
        bool on;
    } cases[] = {{0x800000, false}, {0x810000, true}, {0x80FFFF, false}, {0xFF0000, true}, {0x000000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.rgb);
        PixelImage skin(kSkinWidth, kSkinHeight, 0);
        for (SkinPixel at : {skinparam::kTitleShadowDepth, skinparam::kTextShadowDepth,
                             skinparam::kButtonShadowDepth, skinparam::kPhoto})
            skin.At(at.x, at.y) = c.rgb;
        StyleParams p;
        ASSERT_TRUE(ReadStyleParams(skin, &p));
        EXPECT_EQ(p.titleShadowDepth, c.on ? 2 : 0);
        EXPECT_EQ(p.textShadowDepth, c.on ? 1 : 0);
        EXPECT_EQ(p.buttonShadowDepth, c.on ? 1 : 0);
        EXPECT_EQ(p.photo, c.on);
    }
}

TEST(SkinLayout, ReaderRefusesAPictureSmallerThanASkin) {
    StyleParams p;
    p.titleColor = 0x123456;
    for (const auto& size : {std::pair<int, int>{135, 194}, {136, 191}, {0, 0}}) {
        const PixelImage small(size.first, size.second, 0xFFFFFF);
        EXPECT_FALSE(ReadStyleParams(small, &p));
        EXPECT_EQ(p.titleColor, 0x123456u) << "left unchanged";
    }
}
