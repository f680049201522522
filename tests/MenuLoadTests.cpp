// Reading a packaged menu into the player's records.
#include <gtest/gtest.h>

#include "MenuStream.h"
#include "TestUtil.h"
#include "MenuBehavior.h"
#include "MenuLoad.h"

namespace {

// Records with empty pictures, as the window creates them.
void MakeRecords(ShownMenu& m) {
    // Slots the reader never fills keep their empty picture, so their width stays 0; the
    // photo-style test relies on this for the glyph slot.
    for (ShownButton& b : m.Buttons)
        for (auto& img : b.Images) img = std::make_unique<PixelImage>();
}

// Writes the document into a fresh in-memory stream and returns a copy of its bytes. The stream is
// closed before returning, so a test can reopen the bytes with OpenMenuMemory.
std::vector<uint8_t> MenuBytes(const MenuDocument& d) {
    CreateMenuMemory();
    WriteMenuDocumentToStream(d, "m.mng", true);
    std::vector<uint8_t> bytes = CurrentMenuStream()->MemoryData();
    CloseMenuFile();
    return bytes;
}

}  // namespace

TEST(MenuLoad, TwentyButtonsFillTheirSlotsAndTheGlyph) {
    MenuDocument d = testutil::SampleMenu(20);
    // Per the checks below, -1 in the third place becomes Bold, 1 in the fourth leaves Italic off,
    // and 2 in the sixth becomes Alignment.
    d.TextFont = {"Verdana", 11, -1, 1, 0, 2, 0x00112233};
    d.TextShadowDepth = 3;
    d.TextShadowColor = 0x00445566;
    d.AnimateTitle = -1;
    OpenMenuMemory(MenuBytes(d));
    // FileError is global, so it is reset before each read; the check afterwards then reflects
    // only this read.
    FileError = 0;
    ShownMenu m;
    MakeRecords(m);
    LoadedMenu loaded;
    ASSERT_TRUE(ReadMenuIntoRecords(m, loaded));
    EXPECT_EQ(FileError, 0);
    CloseMenuFile();
    EXPECT_EQ(m.ButtonCount, 20);
    EXPECT_EQ(m.Title, d.Title);
    EXPECT_TRUE(m.AnimateTitle);
    EXPECT_EQ(m.MenuTextShadow, 3);
    EXPECT_EQ(loaded.Text.FontName, "Verdana");
    EXPECT_TRUE(loaded.Text.Bold);
    EXPECT_FALSE(loaded.Text.Italic);  // stored as 1: only -1 sets a style flag
    EXPECT_EQ(loaded.Text.Alignment, 2);
    EXPECT_EQ(loaded.Text.ShadowColor, 0x00445566);
    // Document button k lands in record k+1, so d.Buttons[19] is compared with m.Buttons[20].
    EXPECT_EQ(m.Buttons[20].Caption, d.Buttons[19].Caption);
    EXPECT_EQ(m.Buttons[20].Top, d.Buttons[19].Top);
    EXPECT_EQ(m.Buttons[20].Images[2]->Width(), d.Buttons[19].Images[2].Width());
    EXPECT_EQ(m.Buttons[kGlyphSlot].Images[1]->Width(), 30);
    EXPECT_EQ(m.Buttons[0].Images[0]->Width(), 64);
}

// Places far beyond any menu are held at load, so the window's arithmetic
// (scaled for the screen's DPI) and the entry animation stay bounded.
TEST(MenuLoad, ExtremePlacesAreHeld) {
    MenuDocument d = testutil::SampleMenu(2);
    d.Buttons[0].Left = INT32_MAX;
    d.Buttons[0].Top = INT32_MIN;
    d.Buttons[1].Left = -5;
    d.Buttons[1].Top = 300;
    d.TextWidth = INT32_MAX;
    OpenMenuMemory(MenuBytes(d));
    FileError = 0;
    ShownMenu m;
    MakeRecords(m);
    LoadedMenu loaded;
    ASSERT_TRUE(ReadMenuIntoRecords(m, loaded));
    CloseMenuFile();
    // INT32_MAX is held to kMaxPlace and INT32_MIN to -kMaxPlace, while the in-range place (-5,
    // 300) passes through unchanged.
    EXPECT_EQ(m.Buttons[1].Left, menu_behavior::kMaxPlace);
    EXPECT_EQ(m.Buttons[1].Top, -menu_behavior::kMaxPlace);
    EXPECT_EQ(m.Buttons[2].Left, -5);
    EXPECT_EQ(m.Buttons[2].Top, 300);
    EXPECT_EQ(loaded.Text.Width, menu_behavior::kMaxPlace);
}

TEST(MenuLoad, PhotoStyleStopsBeforeTheGlyph) {
    MenuDocument d = testutil::SampleMenu(2, true);
    std::vector<uint8_t> bytes = MenuBytes(d);
    OpenMenuMemory(bytes);
    FileError = 0;
    ShownMenu m;
    MakeRecords(m);
    LoadedMenu loaded;
    ASSERT_TRUE(ReadMenuIntoRecords(m, loaded));
    EXPECT_TRUE(loaded.PhotoStyle);
    // The glyph slot keeps the empty picture that MakeRecords gave it.
    EXPECT_EQ(m.Buttons[kGlyphSlot].Images[0]->Width(), 0);
    // The three glyph records and the closing byte are left unread.
    EXPECT_GT(CurrentMenuStream()->Remaining(), 3 * 20);
    CloseMenuFile();
}

TEST(MenuLoad, DamagedFieldIsReportedAndRefusedHeaderStops) {
    MenuDocument d = testutil::SampleMenu(1);
    std::vector<uint8_t> bytes = MenuBytes(d);
    // Damages a byte just past the title. The read still succeeds, with FileError set to 1 and the
    // title already read intact.
    bytes[11 + 5 + d.Title.size()] = 4;  // field 2 claims to be a text
    testutil::MessageRecorder quiet;
    OpenMenuMemory(bytes);
    FileError = 0;
    ShownMenu m;
    MakeRecords(m);
    LoadedMenu loaded;
    EXPECT_TRUE(ReadMenuIntoRecords(m, loaded));
    EXPECT_EQ(FileError, 1);
    EXPECT_EQ(m.Title, d.Title);
    CloseMenuFile();

    // Fresh bytes, so only the header byte is damaged; m and loaded are reused.
    bytes = MenuBytes(d);
    bytes[5] = 7;
    OpenMenuMemory(bytes);
    FileError = 0;
    EXPECT_FALSE(ReadMenuIntoRecords(m, loaded));
    // The recorder spans both reads, so this is one request in all.
    EXPECT_EQ(quiet.requests.size(), 1u);
    CloseMenuFile();
}
