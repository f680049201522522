// Every built-in style rendered through the real fonts: one and twenty buttons, in
// a grey, a saturated and a black menu colour, with and without Auto Adjust; and a
// contact sheet of all sixteen for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>

#include "BmpFile.h"
#include "BuiltInStyles.h"
#include "FileSys.h"
#include "GdiTextRenderer.h"
#include "MenuType.h"
#include "MenuRender.h"
#include "SkinResources.h"
#include "TestUtil.h"

namespace {

// A made-up photo: sky, hills and a sun, enough to see the photo styles blend.
std::string WritePhoto(const testutil::TempDir& dir) {
    // An 800 by 600 picture whose sky runs from (90,140,230) at the top row down to (189,214,111)
    // at row 599, by integer division of y.
    PixelImage photo(800, 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            uint32_t r = 90 + y / 6, g = 140 + y / 8, b = 230 - y / 5;
            // Hills repeat every 200 pixels as a parabola: at x%200 == 100 the ground starts below
            // row 380, at x%200 == 0 below row 463 (10000/120 = 83); the green varies with x%40 so
            // the ground is not flat.
            if (y > 380 + (x % 200 - 100) * (x % 200 - 100) / 120) r = 60, g = 130 + x % 40, b = 50;
            const int dx = x - 600, dy = y - 150;
            // A sun of radius 60 centred at (600,150), which lies wholly above the hills.
            if (dx * dx + dy * dy < 60 * 60) r = 255, g = 220, b = 120;
            // Packed as 0x00RRGGBB with the top byte left zero, which the fourth-byte check of the
            // render test relies on.
            photo.At(x, y) = r << 16 | g << 8 | b;
        }
    SaveBmpFile(dir.Path("photo.bmp"), photo);
    return dir.Path("photo.bmp");
}

// Starts from a fresh document with the style applied, then replaces its buttons; the title is the
// style's name so each failure and sheet cell can be told apart.
TMenuDocument StyledMenu(int style, int buttons, const std::string& photo) {
    TMenuDocument doc;
    std::string error;
    EXPECT_TRUE(NewMenuDocument(doc, SkinsFromResources(), error)) << error;
    EXPECT_TRUE(ApplyStyle(doc, style, SkinsFromResources(), error)) << error;
    doc.PhotoPath = photo;
    doc.Title = BuiltInStyles()[static_cast<size_t>(style)].name;
    doc.Buttons.clear();
    static const char* kCaptions[] = {"&Install", "Read &Me", "&Browse Disc", "E&xit"};
    for (int i = 0; i < buttons; ++i) {
        TMenuButtonData b;
        // Up to four buttons take the real-looking captions by index; more get numbered captions
        // such as "Button &12", each still with a shortcut letter.
        b.Caption = buttons <= 4 ? kCaptions[i] : "Button &" + std::to_string(i + 1);
        b.Description = "What button " + std::to_string(i + 1) + " does.";
        doc.Buttons.push_back(b);
    }
    return doc;
}

// True when every pixel equals the first one, i.e. the background shows no drawing at all.
bool Uniform(const PixelImage& img) {
    const uint32_t* p = img.Pixels();
    return std::all_of(p, p + size_t(img.Width()) * img.Height(), [&](uint32_t v) { return v == p[0]; });
}

}  // namespace

// Twelve renders per style (two button counts, three colours, Auto Adjust on and off), each a
// fresh document so no state carries from one to the next.
TEST(StyleRender, EveryStyleColourAndButtonCount) {
    testutil::TempDir dir;
    const std::string photo = WritePhoto(dir);
    GdiTextRenderer text;
    const uint32_t colours[] = {0x00808080, 0x000000FF, 0x00000000};
    for (int style = 0; style < kBuiltInStyleCount; ++style)
        for (int buttons : {1, 20})
            for (uint32_t colour : colours)
                for (int adjust : {1, 0}) {
                    TMenuDocument doc = StyledMenu(style, buttons, photo);
                    doc.MenuColor = static_cast<int32_t>(colour);
                    doc.AutoAdjust = adjust;
                    PhotoScaler scaler;
                    std::string error;
                    // The case's description, added to each failure so the failing combination can
                    // be read off.
                    const std::string what = std::string(BuiltInStyles()[size_t(style)].name) + ", " +
                                             std::to_string(buttons) + " buttons, colour " + std::to_string(colour) +
                                             (adjust ? ", Auto Adjust" : "");
                    ASSERT_TRUE(RenderMenuDocument(doc, text, SkinsFromResources(), scaler, RenderOptions{}, error))
                        << what << ": " << error;
                    EXPECT_GE(doc.Background.Width(), 200) << what;
                    EXPECT_GE(doc.Background.Height(), 150) << what;
                    EXPECT_FALSE(Uniform(doc.Background)) << what;
                    ASSERT_EQ(doc.Buttons.size(), size_t(buttons));
                    for (const TMenuButtonData& b : doc.Buttons) {
                        EXPECT_GT(b.Images[0].Width(), 20) << what;
                        // Normal and pressed pictures share a height, so a button does not jump
                        // when pressed.
                        EXPECT_EQ(b.Images[0].Height(), b.Images[2].Height());
                        // Every button lies inside the menu.
                        EXPECT_LE(b.Left + b.Images[0].Width(), doc.Background.Width()) << what;
                        EXPECT_LE(b.Top + b.Images[0].Height(), doc.Background.Height()) << what;
                        // The pressed picture differs from the normal one (caption moved).
                        const size_t n = size_t(b.Images[0].Width()) * b.Images[0].Height();
                        EXPECT_FALSE(std::equal(b.Images[0].Pixels(), b.Images[0].Pixels() + n, b.Images[2].Pixels()))
                            << what;
                    }
                    // Photo styles mark the document with -1, all others with 0.
                    EXPECT_EQ(doc.PhotoStyle, style >= kFirstPhotoStyle ? -1 : 0) << what;
                    EXPECT_EQ(doc.Glyph[0].Width(), 21);
                    EXPECT_EQ(doc.Buttons[0].Shortcut, ShortcutOf(doc.Buttons[0].Caption));
                    // No picture carries anything in the fourth byte.
                    const uint32_t* p = doc.Background.Pixels();
                    EXPECT_TRUE(std::none_of(p, p + size_t(doc.Background.Width()) * doc.Background.Height(),
                                             [](uint32_t v) { return v >> 24; }))
                        << what;
                }
}

TEST(StyleRender, TitleUsesTheRealFontAndTheMenuGrowsWithIt) {
    GdiTextRenderer text;
    FontDesc arial{"Arial", 29, false, true, false, 0};
    const TextSize small = text.Measure(arial, "Menu");
    const TextSize big = text.Measure(arial, "A much longer menu title");
    // A title of 24 characters must measure more than three times one of 4, so the measure follows
    // the text rather than a fixed width.
    EXPECT_GT(big.Width, small.Width * 3);
    EXPECT_GE(small.Height, 29);
    TMenuDocument doc = StyledMenu(0, 1, "");
    doc.Title = "A much longer menu title than usual for this test";
    PhotoScaler scaler;
    std::string error;
    ASSERT_TRUE(RenderMenuDocument(doc, text, SkinsFromResources(), scaler, RenderOptions{}, error)) << error;
    const int tw = text.Measure({"Arial", 29, false, true, false, 0}, doc.Title).Width;
    // The background width is the title's measured width plus 96, so a title 400 pixels wide gives
    // a menu 496 wide.
    EXPECT_EQ(doc.Background.Width(), tw + 96);
}

TEST(StyleRender, ContactSheetOfAllStyles) {
    testutil::TempDir dir;
    const std::string photo = WritePhoto(dir);
    GdiTextRenderer text;
    std::vector<PixelImage> menus;
    int cellW = 0, cellH = 0;
    for (int style = 0; style < kBuiltInStyleCount; ++style) {
        TMenuDocument doc = StyledMenu(style, 4, photo);
        PhotoScaler scaler;
        std::string error;
        ASSERT_TRUE(RenderMenuDocument(doc, text, SkinsFromResources(), scaler, RenderOptions{false}, error)) << error;
        // The menu as the player shows it: background, buttons, the second highlighted.
        PixelImage shown = doc.Background;
        for (size_t i = 0; i < doc.Buttons.size(); ++i) {
            const TMenuButtonData& b = doc.Buttons[i];
            // Picture 1 is the highlighted one; only the second button uses it, the rest their
            // normal picture 0.
            const PixelImage& pic = b.Images[i == 1 ? 1 : 0];
            for (int y = 0; y < pic.Height(); ++y)
                for (int x = 0; x < pic.Width(); ++x)
                    if (b.Left + x < shown.Width() && b.Top + y < shown.Height())
                        shown.At(b.Left + x, b.Top + y) = pic.At(x, y);
        }
        // Every cell takes the largest width and height seen, so any menu fits in any cell.
        cellW = std::max(cellW, shown.Width());
        cellH = std::max(cellH, shown.Height());
        menus.push_back(std::move(shown));
    }
    const int cols = 4, rows = 4, pad = 8;
    // Four by four cells with an 8 pixel gap all round on a dark grey ground; cells of 320 by 240
    // give a sheet of 1320 by 992.
    PixelImage sheet((cellW + pad) * cols + pad, (cellH + pad) * rows + pad, 0x00404040);
    for (size_t i = 0; i < menus.size(); ++i) {
        // Cell i sits at column i%4 and row i/4, so cell 5 starts at (336, 256) for cells of 320
        // by 240.
        const int ox = pad + int(i % cols) * (cellW + pad), oy = pad + int(i / cols) * (cellH + pad);
        for (int y = 0; y < menus[i].Height(); ++y)
            for (int x = 0; x < menus[i].Width(); ++x) sheet.At(ox + x, oy + y) = menus[i].At(x, y);
    }
    // Written beside the test program for a person to inspect; only the save is checked.
    EXPECT_TRUE(SaveBmpFile(fs::ProgramFolder() + "styles-contact-sheet.bmp", sheet));
}
