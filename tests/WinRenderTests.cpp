// Every built-in style rendered through the real fonts: one and twenty buttons, in
// a grey, a saturated and a black menu colour, with and without Auto Adjust; and a
// contact sheet of all sixteen for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "BmpFile.h"
#include "BuiltInStyles.h"
#include "FileSys.h"
#include "Gdi.h"
#include "GdiTextRenderer.h"
#include "ShownMenu.h"
#include "MenuRender.h"
#include "SkinResources.h"
#include "TestUtil.h"

namespace {

// A made-up photo: sky, hills and a sun, enough to see the photo styles blend.
std::string WritePhoto(const testutil::TempDir& dir) {
    PixelImage photo(800, 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            uint32_t r = 90 + y / 6, g = 140 + y / 8, b = 230 - y / 5;
            if (y > 380 + (x % 200 - 100) * (x % 200 - 100) / 120) r = 60, g = 130 + x % 40, b = 50;
            const int dx = x - 600, dy = y - 150;
            if (dx * dx + dy * dy < 60 * 60) r = 255, g = 220, b = 120;
            photo.At(x, y) = r << 16 | g << 8 | b;
        }
    SaveBmpFile(dir.Path("photo.bmp"), photo);
    return dir.Path("photo.bmp");
}

MenuDocument StyledMenu(int style, int buttons, const std::string& photo) {
    MenuDocument doc;
    std::string error;
    EXPECT_TRUE(NewMenuDocument(doc, SkinsFromResources(), error)) << error;
    EXPECT_TRUE(ApplyStyle(doc, style, SkinsFromResources(), error)) << error;
    doc.PhotoPath = photo;
    doc.Title = BuiltInStyles()[static_cast<size_t>(style)].name;
    doc.Buttons.clear();
    static const char* kCaptions[] = {"&Install", "Read &Me", "&Browse Disc", "E&xit"};
    for (int i = 0; i < buttons; ++i) {
        MenuButtonData b;
        b.Caption = buttons <= 4 ? kCaptions[i] : "Button &" + std::to_string(i + 1);
        b.Description = "What button " + std::to_string(i + 1) + " does.";
        doc.Buttons.push_back(b);
    }
    return doc;
}

std::string WriteSolidPhoto(const testutil::TempDir& dir, const std::string& name, uint32_t rgb) {
    SaveBmpFile(dir.Path(name), PixelImage(800, 600, rgb));
    return dir.Path(name);
}

bool SamePicture(const PixelImage& a, const PixelImage& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::equal(a.Pixels(), a.Pixels() + size_t(a.Width()) * a.Height(), b.Pixels());
}

// The pixels where two pictures of one size differ, and the box around them.
struct Changes {
    int count = 0, left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // right, bottom inclusive
};
Changes Compare(const PixelImage& a, const PixelImage& b) {
    Changes c;
    for (int y = 0; y < std::min(a.Height(), b.Height()); ++y)
        for (int x = 0; x < std::min(a.Width(), b.Width()); ++x)
            if (a.At(x, y) != b.At(x, y)) {
                ++c.count;
                c.left = std::min(c.left, x), c.right = std::max(c.right, x);
                c.top = std::min(c.top, y), c.bottom = std::max(c.bottom, y);
            }
    return c;
}

int Channel(uint32_t px, int shift) { return int(px >> shift & 0xFF); }

// Pixels whose red clearly outweighs green and blue.
int RedPixels(const PixelImage& img) {
    const uint32_t* p = img.Pixels();
    return int(std::count_if(p, p + size_t(img.Width()) * img.Height(), [](uint32_t v) {
        const int r = Channel(v, 16), g = Channel(v, 8), b = Channel(v, 0);
        return r > 60 && r > 2 * g + 20 && r > 2 * b + 20;
    }));
}

bool Uniform(const PixelImage& img) {
    const uint32_t* p = img.Pixels();
    return std::all_of(p, p + size_t(img.Width()) * img.Height(), [&](uint32_t v) { return v == p[0]; });
}

}  // namespace

TEST(StyleRender, EveryStyleColourAndButtonCount) {
    testutil::TempDir dir;
    const std::string photo = WritePhoto(dir);
    GdiTextRenderer text;
    const uint32_t colours[] = {0x00808080, 0x000000FF, 0x00000000};  // grey, red, black
    for (int style = 0; style < kBuiltInStyleCount; ++style)
        for (int buttons : {1, 20}) {
            // The backgrounds by colour and Auto Adjust (1, 0).
            PixelImage backgrounds[3][2];
            for (int c = 0; c < 3; ++c)
                for (int adjust : {1, 0}) {
                    const uint32_t colour = colours[c];
                    MenuDocument doc = StyledMenu(style, buttons, photo);
                    doc.MenuColor = static_cast<int32_t>(colour);
                    doc.AutoAdjust = adjust;
                    PhotoScaler scaler;
                    std::string error;
                    const std::string what = std::string(BuiltInStyles()[size_t(style)].name) + ", " +
                                             std::to_string(buttons) + " buttons, colour " + std::to_string(colour) +
                                             (adjust ? ", Auto Adjust" : "");
                    ASSERT_TRUE(RenderMenuDocument(doc, text, SkinsFromResources(), scaler, RenderOptions{}, error))
                        << what << ": " << error;
                    EXPECT_GE(doc.Background.Width(), 200) << what;
                    EXPECT_GE(doc.Background.Height(), 150) << what;
                    EXPECT_FALSE(Uniform(doc.Background)) << what;
                    ASSERT_EQ(doc.Buttons.size(), size_t(buttons));
                    for (const MenuButtonData& b : doc.Buttons) {
                        EXPECT_GT(b.Images[0].Width(), 20) << what;
                        EXPECT_EQ(b.Images[0].Height(), b.Images[2].Height());
                        // Every button lies inside the menu.
                        EXPECT_LE(b.Left + b.Images[0].Width(), doc.Background.Width()) << what;
                        EXPECT_LE(b.Top + b.Images[0].Height(), doc.Background.Height()) << what;
                        // The pressed picture differs from the normal one (caption moved).
                        const size_t n = size_t(b.Images[0].Width()) * b.Images[0].Height();
                        EXPECT_FALSE(std::equal(b.Images[0].Pixels(), b.Images[0].Pixels() + n, b.Images[2].Pixels()))
                            << what;
                    }
                    EXPECT_EQ(doc.PhotoStyle, style >= kFirstPhotoStyle ? -1 : 0) << what;
                    EXPECT_EQ(doc.Glyph[0].Width(), 21);
                    EXPECT_EQ(doc.Buttons[0].Shortcut, ShortcutOf(doc.Buttons[0].Caption));
                    // No picture carries anything in the fourth byte.
                    const uint32_t* p = doc.Background.Pixels();
                    EXPECT_TRUE(std::none_of(p, p + size_t(doc.Background.Width()) * doc.Background.Height(),
                                             [](uint32_t v) { return v >> 24; }))
                        << what;
                    backgrounds[c][adjust ? 0 : 1] = doc.Background;
                }
            // The colour tints the skin, and Auto Adjust tints it otherwise than
            // the colour taken as it is: every render differs from every other.
            const std::string what =
                std::string(BuiltInStyles()[size_t(style)].name) + ", " + std::to_string(buttons) + " buttons";
            for (int a = 0; a < 6; ++a)
                for (int b = a + 1; b < 6; ++b)
                    EXPECT_FALSE(SamePicture(backgrounds[a / 2][a % 2], backgrounds[b / 2][b % 2]))
                        << what << ": colour " << colours[a / 2] << (a % 2 ? "" : " adjusted") << " and colour "
                        << colours[b / 2] << (b % 2 ? "" : " adjusted") << " look alike";
            // Red turns parts of the menu red that grey and black leave without any.
            for (int adjust = 0; adjust < 2; ++adjust) {
                const int grey = RedPixels(backgrounds[0][adjust]), red = RedPixels(backgrounds[1][adjust]),
                          black = RedPixels(backgrounds[2][adjust]);
                EXPECT_GT(red, std::max(grey, black) + 500) << what << (adjust ? "" : ", adjusted") << ": red " << red
                                                            << ", grey " << grey << ", black " << black;
            }
        }
}

TEST(StyleRender, TitleUsesTheRealFontAndTheMenuGrowsWithIt) {
    GdiTextRenderer text;
    FontDesc arial{"Arial", 29, false, true, false, 0};
    const TextSize small = text.Measure(arial, "Menu");
    const TextSize big = text.Measure(arial, "A much longer menu title");
    EXPECT_GT(big.Width, small.Width * 3);
    EXPECT_GE(small.Height, 29);
    MenuDocument doc = StyledMenu(0, 1, "");
    doc.Title = "A much longer menu title than usual for this test";
    PhotoScaler scaler;
    std::string error;
    ASSERT_TRUE(RenderMenuDocument(doc, text, SkinsFromResources(), scaler, RenderOptions{}, error)) << error;
    const int tw = text.Measure({"Arial", 29, false, true, false, 0}, doc.Title).Width;
    EXPECT_EQ(doc.Background.Width(), tw + 96);
}

// A font name typed key by key asks for a new font with each key: the fonts for
// drawing are held to a bounded number (the one unused longest is deleted), the
// ones in use stay good, and text keeps measuring the same.
TEST(StyleRender, FontsForDrawingStayBounded) {
    GdiTextRenderer text;
    const FontDesc arial{"Arial", 20, false, false, false, 0};
    const TextSize before = text.Measure(arial, "Menu");
    const HFONT first = ui::CachedFont({"Typed name 0", 0, false, false, false, 20});
    const HFONT kept = ui::CachedFont({"Arial", 0, false, false, false, 20});
    for (size_t i = 1; i <= 3 * ui::kCachedFonts; ++i) {
        text.Measure({"Typed name " + std::to_string(i), 20, false, false, false, 0}, "Menu");
        ui::CachedFont({"Arial", 0, false, false, false, 20});  // used all along
    }
    EXPECT_EQ(GetObjectType(first), 0u) << "the font unused longest was deleted";
    EXPECT_EQ(GetObjectType(kept), static_cast<DWORD>(OBJ_FONT)) << "the font in use stays";
    EXPECT_EQ(ui::CachedFont({"Arial", 0, false, false, false, 20}), kept);
    const TextSize after = text.Measure(arial, "Menu");
    EXPECT_EQ(after.Width, before.Width);
    EXPECT_EQ(after.Height, before.Height);
    // A control's font lives on whatever is drawn.
    const HFONT shared = ui::SharedFont({"Tahoma", 8});
    for (size_t i = 0; i < 2 * ui::kCachedFonts; ++i) ui::CachedFont({"Other " + std::to_string(i), 8});
    EXPECT_EQ(GetObjectType(shared), static_cast<DWORD>(OBJ_FONT));
}

// Every style with four buttons, the second highlighted, on one sheet for a person
// to look at; and what a fault in the engine would change on it: no two styles
// look alike, the title and every caption are drawn where the layout puts them,
// the buttons stand in the button column and the photo shows through its styles.
TEST(StyleRender, ContactSheetOfAllStyles) {
    testutil::TempDir dir;
    const std::string photo = WritePhoto(dir);
    const std::string black = WriteSolidPhoto(dir, "black.bmp", 0x000000);
    const std::string white = WriteSolidPhoto(dir, "white.bmp", 0xFFFFFF);
    GdiTextRenderer text;
    std::vector<PixelImage> menus, bodies;
    int cellW = 0, cellH = 0;
    for (int style = 0; style < kBuiltInStyleCount; ++style) {
        const BuiltInStyle& builtIn = BuiltInStyles()[size_t(style)];
        SCOPED_TRACE(builtIn.name);
        const bool photoStyle = style >= kFirstPhotoStyle;
        const MenuDocument plain = StyledMenu(style, 4, photo);
        MenuDocument doc = plain;
        PhotoScaler scaler;
        std::string error;
        ASSERT_TRUE(RenderMenuDocument(doc, text, SkinsFromResources(), scaler, RenderOptions{false}, error)) << error;
        const int Wm = doc.Background.Width(), Hm = doc.Background.Height();
        const int W = doc.Buttons[0].Images[0].Width(), H = doc.Buttons[0].Images[0].Height();

        // The button column: buttons of one size 8 apart from y 92 down, ending 20
        // pixels before the menu's right edge; the text column left of them.
        for (size_t i = 0; i < doc.Buttons.size(); ++i) {
            const MenuButtonData& b = doc.Buttons[i];
            for (const PixelImage& pic : b.Images) {
                EXPECT_EQ(pic.Width(), W) << "button " << i + 1;
                EXPECT_EQ(pic.Height(), H) << "button " << i + 1;
            }
            EXPECT_EQ(b.Top, 92 + int(i) * (H + 8)) << "button " << i + 1;
            EXPECT_EQ(b.Left + W, Wm - 20) << "button " << i + 1;
        }
        EXPECT_EQ(doc.TextWidth + 15 + 52, doc.Buttons[0].Left);
        EXPECT_EQ(doc.TextTop + doc.TextHeight + 135 - 109, Hm);
        // A photo style takes the photo's shape, 4 : 3, to the pixel.
        if (photoStyle) {
            EXPECT_LT(std::abs(Wm * 3 - Hm * 4), 4) << Wm << " x " << Hm;
        }

        // The title and the captions: the same menu with other text colours
        // differs in the title's box and inside the buttons' frames, nowhere else.
        MenuDocument recoloured = plain;
        recoloured.TitleFont.Color = recoloured.TitleFont.Color == 0x00FF00FF ? 0x0000FFFF : 0x00FF00FF;
        recoloured.ButtonFont.Color = recoloured.ButtonFont.Color == 0x0000FF00 ? 0x00FFFF00 : 0x0000FF00;
        PhotoScaler scaler2;
        ASSERT_TRUE(RenderMenuDocument(recoloured, text, SkinsFromResources(), scaler2, RenderOptions{false}, error))
            << error;
        ASSERT_EQ(recoloured.Background.Width(), Wm);
        ASSERT_EQ(recoloured.Background.Height(), Hm);
        const Changes title = Compare(doc.Background, recoloured.Background);
        if (style == 15) {
            EXPECT_EQ(title.count, 0) << "\"My Background\" draws no title";
        } else {
            const FontDesc font = FontDescOf(doc.TitleFont);
            const TextSize ts = text.Measure(font, doc.Title);
            const int tx = font.Alignment == 2 ? (Wm - ts.Width) / 2
                           : font.Alignment == 1 ? Wm - ts.Width - 36
                                                 : builtIn.titleX;
            const int ty = builtIn.titleY;
            EXPECT_GT(title.count, 5 * int(doc.Title.size())) << "the title is missing";
            // Italic letters may lean a few pixels past the measured box.
            EXPECT_GE(title.left, tx - 2);
            EXPECT_LE(title.right, tx + ts.Width + 4);
            EXPECT_GE(title.top, ty);
            EXPECT_LE(title.bottom, ty + ts.Height);
        }
        for (size_t i = 0; i < doc.Buttons.size(); ++i)
            for (int state = 0; state < 3; ++state) {
                const Changes caption =
                    Compare(doc.Buttons[i].Images[size_t(state)], recoloured.Buttons[i].Images[size_t(state)]);
                EXPECT_GT(caption.count, 20) << "button " << i + 1 << " state " << state << ": no caption";
                EXPECT_GE(caption.left, 8) << "button " << i + 1 << " state " << state;
                EXPECT_LE(caption.right, W - 9) << "button " << i + 1 << " state " << state;
                EXPECT_GE(caption.top, 5) << "button " << i + 1 << " state " << state;
                EXPECT_LE(caption.bottom, H - 4) << "button " << i + 1 << " state " << state;
            }

        // The photo shows through as much as the mask lets it: a white and a black
        // photo differ in the text column by 255 less the mask's grey there (skin
        // (33..45, 117..128), uniform), in every colour.
        if (photoStyle) {
            PixelImage skin, mask;
            ASSERT_TRUE(SkinsFromResources()(style, skin, mask));
            const int open = 255 - int(mask.At(39, 122) & 0xFF);
            MenuDocument onBlack = plain, onWhite = plain;
            onBlack.PhotoPath = black;
            onWhite.PhotoPath = white;
            PhotoScaler s1, s2;
            ASSERT_TRUE(RenderMenuDocument(onBlack, text, SkinsFromResources(), s1, RenderOptions{}, error)) << error;
            ASSERT_TRUE(RenderMenuDocument(onWhite, text, SkinsFromResources(), s2, RenderOptions{}, error)) << error;
            ASSERT_EQ(onBlack.Background.Width(), Wm);
            ASSERT_EQ(onBlack.Background.Height(), Hm);
            const int d = doc.TextWidth + 15;  // the text column's inner right edge
            for (auto p : {std::pair<int, int>{34, 118}, {(33 + d) / 2, (117 + Hm - 33) / 2}, {d - 1, Hm - 34}}) {
                const uint32_t b = onBlack.Background.At(p.first, p.second);
                const uint32_t w = onWhite.Background.At(p.first, p.second);
                for (int shift : {0, 8, 16})
                    EXPECT_NEAR(Channel(w, shift) - Channel(b, shift), open, 1)
                        << "at (" << p.first << ", " << p.second << "), shift " << shift;
            }
        }

        // The menu as the player shows it: background, buttons, the second highlighted.
        PixelImage shown = doc.Background;
        for (size_t i = 0; i < doc.Buttons.size(); ++i) {
            const MenuButtonData& b = doc.Buttons[i];
            const PixelImage& pic = b.Images[i == 1 ? 1 : 0];
            for (int y = 0; y < pic.Height(); ++y)
                for (int x = 0; x < pic.Width(); ++x)
                    if (b.Left + x < shown.Width() && b.Top + y < shown.Height())
                        shown.At(b.Left + x, b.Top + y) = pic.At(x, y);
        }
        cellW = std::max(cellW, shown.Width());
        cellH = std::max(cellH, shown.Height());
        // Below the title bar (the titles are the style names and differ anyway).
        PixelImage body(shown.Width(), shown.Height() - 76);
        for (int y = 0; y < body.Height(); ++y)
            for (int x = 0; x < body.Width(); ++x) body.At(x, y) = shown.At(x, y + 76);
        for (size_t other = 0; other < bodies.size(); ++other)
            EXPECT_FALSE(SamePicture(body, bodies[other])) << "looks like style " << other;
        bodies.push_back(std::move(body));
        menus.push_back(std::move(shown));
    }
    const int cols = 4, rows = 4, pad = 8;
    PixelImage sheet((cellW + pad) * cols + pad, (cellH + pad) * rows + pad, 0x00404040);
    for (size_t i = 0; i < menus.size(); ++i) {
        const int ox = pad + int(i % cols) * (cellW + pad), oy = pad + int(i / cols) * (cellH + pad);
        for (int y = 0; y < menus[i].Height(); ++y)
            for (int x = 0; x < menus[i].Width(); ++x) sheet.At(ox + x, oy + y) = menus[i].At(x, y);
    }
    EXPECT_TRUE(SaveBmpFile(fs::ProgramFolder() + "styles-contact-sheet.bmp", sheet));
}
