// The font popularity table behind the formatting tool bar's gauge, the lookup
// by family name, and the gauge glyph painted from a share.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "FontPopularity.h"
#include "PixelSurface.h"

namespace {

struct Row {
    std::string name;
    int share;
};

// Splits a row at its first '|'; share -1 when the rest is not exactly two digits.
Row SplitRow(const std::string& row) {
    const size_t bar = row.find('|');
    if (bar == std::string::npos) return {row, -1};
    const std::string digits = row.substr(bar + 1);
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (digits.size() != 2 || !isDigit(digits[0]) || !isDigit(digits[1])) return {row.substr(0, bar), -1};
    return {row.substr(0, bar), (digits[0] - '0') * 10 + (digits[1] - '0')};
}

std::string RowText(int i) { return FontPopularityTable()[i]; }

}  // namespace

// ---------------------------------------------------------------------------
// The table

TEST(FontPopularityTable, EveryRowIsADistinctNameAndTwoDigits) {
    static_assert(kFontPopularityRows == 631, "the editor's hidden list holds 631 fonts");
    ASSERT_NE(FontPopularityTable(), nullptr);
    std::set<std::string> names;
    for (int i = 0; i < kFontPopularityRows; ++i) {
        ASSERT_NE(FontPopularityTable()[i], nullptr) << "row " << i;
        const std::string row = RowText(i);
        const Row r = SplitRow(row);
        EXPECT_FALSE(r.name.empty()) << row;
        EXPECT_NE(r.share, -1) << row;
        EXPECT_TRUE(names.insert(r.name).second) << "twice: " << r.name;
        for (unsigned char c : r.name) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << row;
        EXPECT_NE(r.name.front(), ' ') << row;
        EXPECT_NE(r.name.back(), ' ') << row;
    }
}

TEST(FontPopularityTable, BeginsWithTheMostCommonFonts) {
    const char* const first[] = {"Arial|99",   "Times New Roman|99", "Arial Black|98",    "Courier New|98",
                                 "Verdana|98", "Comic Sans MS|97",   "Courier|97",        "Monospace|97",
                                 "Sans-Serif|97", "Serif|97",        "Trebuchet MS|96",   "Georgia|95",
                                 "Impact|95",  "Arial Narrow|88",    "Helvetica|88",      "Tahoma|88"};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(RowText(i), first[i]) << "row " << i;
}

TEST(FontPopularityTable, SharesFallFrom99To10WithTheTensLast) {
    int previous = 99, tens = 0;
    for (int i = 0; i < kFontPopularityRows; ++i) {
        const int share = SplitRow(RowText(i)).share;
        EXPECT_GE(share, 10) << RowText(i);
        EXPECT_LE(share, previous) << "out of order: " << RowText(i);
        previous = share;
        if (share == 10) ++tens;
    }
    EXPECT_EQ(tens, 27);
    // With the order above, the row before the last 27 being above 10 puts every 10 at the end.
    EXPECT_GT(SplitRow(RowText(kFontPopularityRows - 28)).share, 10);
    EXPECT_EQ(SplitRow(RowText(kFontPopularityRows - 27)).share, 10);
}

// ---------------------------------------------------------------------------
// Lookup

TEST(FontPopularityLookup, ExactNameGivesItsShareAnythingElseZero) {
    const struct {
        std::string name;
        int share;
    } cases[] = {
        {"Arial", 99},           {"Tahoma", 88},          {"Impact", 95},
        {"arial", 0},            {"TAHOMA", 0},           {"Arial ", 0},
        {" Arial", 0},           {"Aria", 0},             {"Arial|99", 0},
        {"", 0},                 {"Halvane Sans", 0},     {std::string(12, '\x97'), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(FontPopularity(c.name), c.share) << '"' << c.name << '"';
}

TEST(FontPopularityLookup, EveryRowIsFoundWithTheShareItShows) {
    for (int i = 0; i < kFontPopularityRows; ++i) {
        const Row r = SplitRow(RowText(i));
        EXPECT_EQ(FontPopularity(r.name), r.share) << RowText(i);
    }
}

// ---------------------------------------------------------------------------
// The gauge glyph

TEST(FontPopularityGauge, RowsGrowWithTheShare) {
    const struct {
        int share, rows;
    } cases[] = {{0, 1},  {6, 1},  {7, 2},  {10, 2},  {12, 2},  {13, 3},
                 {50, 8}, {51, 8}, {52, 9}, {95, 15}, {96, 16}, {99, 16}};
    for (const auto& c : cases) EXPECT_EQ(GaugeRows(c.share), c.rows) << "share " << c.share;
}

TEST(FontPopularityGauge, PixelTakesItsBrightnessFromTheTemplateBlue) {
    const struct {
        uint32_t templatePixel;
        int share;
        uint32_t pixel;
    } cases[] = {
        // Rare fonts: full red, a little green.
        {0x0000FF, 10, 0xFF2600},   // 255, trunc(38.4)
        {0x000080, 10, 0x801300},   // 128, trunc(19.28)
        {0x000064, 10, 0x640F00},   // 100, trunc(15.06)
        {0x000003, 10, 0x030000},
        // Half the computers: full red and three quarters green.
        {0x0000FF, 50, 0xFFC000},
        {0x000064, 50, 0x644B00},
        // Past half, red fades; products are truncated, so 49.99... gives 49.
        {0x0000FF, 51, 0xF9C000},   // trunc(249.9)
        {0x000064, 75, 0x314B00},
        {0x000080, 75, 0x3F6000},
        // Common fonts: almost pure green.
        {0x0000FF, 99, 0x05C000},   // trunc(5.1), 192
        {0x000080, 99, 0x026000},
        {0x000003, 99, 0x000200},
        // Red and green of the template do not count, nor its unused top byte.
        {0xFFFF80, 10, 0x801300},
        {0xAB000080, 99, 0x026000},
        // No blue: nothing to colour.
        {0x123400, 50, 0x000000},
        // The black outline stays black whatever the share.
        {0x000000, 10, 0x000000},
        {0x000000, 99, 0x000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GaugePixel(c.templatePixel, c.share), c.pixel)
            << std::hex << "template " << c.templatePixel << ", share " << std::dec << c.share;
}

TEST(FontPopularityGauge, PaintColoursOnlyTheLowRowsBetweenTheFrameColumns) {
    // Every pixel differs, so a pixel taken from the wrong place shows; column 5
    // is black like the outline.
    PixelImage glyph(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) glyph.At(x, y) = x == 5 ? 0 : 0x400000u | uint32_t(y * 16 + x);
    for (int share : {10, 50, 99}) {
        PixelImage painted = glyph;
        PaintGauge(painted, share);
        const int firstPainted = 16 - GaugeRows(share);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool inside = y >= firstPainted && x >= 3 && x <= 12;
                EXPECT_EQ(painted.At(x, y), inside ? GaugePixel(glyph.At(x, y), share) : glyph.At(x, y))
                    << "share " << share << " at " << x << "," << y;
            }
    }
}

TEST(FontPopularityGauge, PaintStaysInsideAGlyphNarrowerThanTheGauge) {
    PixelImage glyph(8, 16, 0x0000FF);
    PaintGauge(glyph, 99);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(glyph.At(x, y), x >= 3 ? 0x05C000u : 0x0000FFu) << x << "," << y;
}
