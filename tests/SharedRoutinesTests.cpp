// Records and shared routines that need no window.
#include <gtest/gtest.h>

#include "BmpFile.h"
#include "ShownMenu.h"
#include "TestUtil.h"

// Gives the character after the first single ampersand, in its own case. A doubled ampersand
// yields "&" itself. An ampersand at the end, or none at all, gives an empty shortcut.
TEST(MenuRecords, ShortcutFromCaption) {
    struct Case {
        const char* caption;
        const char* shortcut;
    } cases[] = {
        {"E&xit", "x"}, {"Exit", ""}, {"A&&B", "&"}, {"&Read Me", "R"}, {"Trailing&", ""}, {"", ""},
        {"Two &shortcuts &here", "s"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShortcutOf(c.caption), c.shortcut) << c.caption;
}

// 0 is normal, 1 and -1 are maximized, and the other values tried here, 2 and -5, are hidden.
TEST(MenuRecords, ShowStateOfMaximizeWindow) {
    EXPECT_EQ(ShowStateOf(0), ShowState::Normal);
    EXPECT_EQ(ShowStateOf(1), ShowState::Maximized);
    EXPECT_EQ(ShowStateOf(-1), ShowState::Maximized);
    EXPECT_EQ(ShowStateOf(2), ShowState::Hidden);
    EXPECT_EQ(ShowStateOf(-5), ShowState::Hidden);
}

// The range is signed 32-bit: 2147483647 and -2147483648 pass, and one step beyond either fails. A
// leading blank is allowed but a trailing one is not. Hex after "$" or "0x" passes, but "$" with
// no digit fails.
TEST(SharedRoutines, IsIntegerText) {
    struct Case {
        const char* text;
        bool integer;
    } cases[] = {
        {"12a", false}, {"-7", true}, {"0", true}, {"", false}, {"-", false}, {"+15", true},
        {"2147483647", true}, {"2147483648", false}, {"-2147483648", true}, {"-2147483649", false},
        {" 42", true}, {"42 ", false}, {"4 2", false}, {"$FF", true}, {"0x1A", true}, {"$", false},
        {"1.5", false}, {"99999999999999999999", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsIntegerText(c.text), c.integer) << '"' << c.text << '"';
}

// The text sits between two runs of four asterisks, each followed by a blank. Empty text shows the
// number instead.
TEST(SharedRoutines, TraceLineFraming) {
    EXPECT_EQ(FormatTraceLine("loading", 5), "**** loading **** ");
    EXPECT_EQ(FormatTraceLine("", -12), "**** -12 **** ");
}

TEST(SharedRoutines, MessageHookAnswersAndSeesTheRequest) {
    // The recorder answers with mrYes and keeps each request it sees, so the caption can be
    // checked against the title set just before.
    testutil::MessageRecorder rec(mrYes);
    SetAppTitle("Halvane");
    EXPECT_EQ(ShowAppMessage("Question?", mtConfirmation, mbYesNoCancel), mrYes);
    ASSERT_EQ(rec.requests.size(), 1u);
    EXPECT_EQ(rec.requests[0].caption, "Halvane");
    EXPECT_EQ(rec.requests[0].defaultIndex, -1);
}

TEST(BmpFiles, ThirtyTwoBitRoundTrip) {
    testutil::TempDir dir;
    PixelImage img = testutil::Picture(13, 7, 4);
    ASSERT_TRUE(SaveBmpFile(dir.Path("a.bmp"), img));
    std::vector<uint8_t> bytes = testutil::ReadBytes(dir.Path("a.bmp"));
    // 54 header bytes plus 13 × 7 × 4 = 364 pixel bytes; a 32-bit row of 52 bytes needs no
    // padding.
    EXPECT_EQ(bytes.size(), 54u + 13 * 7 * 4);
    // Offset 28 is the bit count in the info header.
    EXPECT_EQ(bytes[28], 32);
    PixelImage back;
    ASSERT_TRUE(LoadBmpFile(dir.Path("a.bmp"), back));
    ASSERT_EQ(back.Width(), 13);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x) ASSERT_EQ(back.At(x, y), img.At(x, y));
}

TEST(BmpFiles, OtherDepthsAndDamage) {
    // A 2 x 2 24-bit bottom-up picture: rows padded to four bytes.
    std::vector<uint8_t> bmp(54 + 16, 0);
    bmp[0] = 'B'; bmp[1] = 'M'; bmp[10] = 54; bmp[14] = 40; bmp[18] = 2; bmp[22] = 2; bmp[26] = 1; bmp[28] = 24;
    const uint8_t rows[16] = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    std::copy(rows, rows + 16, bmp.begin() + 54);
    PixelImage img;
    ASSERT_TRUE(DecodeBmp(bmp.data(), bmp.size(), img));
    // Each row is 6 bytes padded to 8. Bytes 1, 2, 3 are read as blue, green and red.
    EXPECT_EQ(img.At(0, 1), 0x00030201u);  // the first stored row is the bottom one
    EXPECT_EQ(img.At(1, 0), 0x000C0B0Au);

    // 8 bits with a palette of two colours.
    std::vector<uint8_t> pal(54 + 8 + 8, 0);
    pal[0] = 'B'; pal[1] = 'M'; pal[10] = 62; pal[14] = 40; pal[18] = 2; pal[22] = 0xFF; pal[23] = 0xFF;
    // Height bytes 22 to 25 are all 0xFF, and offset 46 gives two palette colours, so pixel data
    // starts at 54 + 8 = 62.
    pal[24] = 0xFF; pal[25] = 0xFF; pal[26] = 1; pal[28] = 8; pal[46] = 2;  // height -1: top-down
    pal[54] = 0x10; pal[55] = 0x20; pal[56] = 0x30; pal[58] = 0xAA;
    pal[62] = 1; pal[63] = 0;
    // Index 1 at x = 0 picks the second palette entry, 0xAA in blue. Index 0 at x = 1 picks 0x10,
    // 0x20, 0x30 as blue, green and red.
    ASSERT_TRUE(DecodeBmp(pal.data(), pal.size(), img));
    EXPECT_EQ(img.At(0, 0), 0x000000AAu);
    EXPECT_EQ(img.At(1, 0), 0x00302010u);

    // Five bytes short of the 16 pixel bytes the header asks for.
    std::vector<uint8_t> cut(bmp.begin(), bmp.end() - 5);
    EXPECT_FALSE(DecodeBmp(cut.data(), cut.size(), img));
    std::vector<uint8_t> huge = bmp;
    huge[21] = 0x7F;  // width 0x7F000002
    // Only 16 pixel bytes follow for a width of 0x7F000002, so decoding returns false.
    EXPECT_FALSE(DecodeBmp(huge.data(), huge.size(), img));
    EXPECT_FALSE(DecodeBmp(nullptr, 0, img));
}
