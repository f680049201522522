// The style engine's sizes, layout, composition and button pictures, with a text
// stand-in whose metrics are simple enough to work the expected values out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "Engine.h"
#include "PhotoScale.h"

namespace {

// Every character is 7 pixels wide (8 when bold) and the font's height plus 3
// high; drawing paints the text's box in its colour and records the call.
class BoxText : public TextRenderer {
public:
    struct Call {
        std::string text;
        int x, y;
        uint32_t color;
        bool underline;
    };
    std::vector<Call> calls;
    TextSize Measure(const FontDesc& f, const std::string& t) override {
        return {static_cast<int>(t.size()) * (f.Bold ? 8 : 7), f.Height + 3};
    }
    void Draw(PixelSurface& target, const FontDesc& f, const std::string& t, int x, int y, uint32_t color) override {
        calls.push_back({t, x, y, color, f.Underline});
        const TextSize s = Measure(f, t);
        for (int yy = std::max(0, y); yy < std::min(target.Height(), y + s.Height); ++yy)
            for (int xx = std::max(0, x); xx < std::min(target.Width(), x + s.Width); ++xx)
                target.At(xx, yy) = ColorToPixel(color);
    }
};

// A skin whose regions each have their own colour, so a composed picture tells
// which region every pixel came from.
PixelImage RegionSkin() {
    PixelImage skin(136, 194, 0);
    for (int y = 0; y < 194; ++y)
        for (int x = 0; x < 136; ++x) skin.At(x, y) = uint32_t(x) << 16 | uint32_t(y) << 8 | 0x55;
    return skin;
}

RenderDocument OneButtonMenu() {
    RenderDocument d;
    d.Title = "Menu";
    d.MenuText = "Short";
    d.Buttons = {{"Close", ""}};
    d.TitleFont = {"Arial", 29, false, true, false, 0};
    d.TextFont = {"Arial", 13, false, false, false, 0};
    d.ButtonFont = {"Arial", 13, false, false, false, 2};
    d.ButtonGap = 8;
    return d;
}

}  // namespace

TEST(StyleEngineSize, ShortTextsAndOneButton) {
    BoxText text;
    StyleEngine engine(text);
    RenderDocument d = OneButtonMenu();
    RenderLayout L = engine.ComputeLayout(d, nullptr);
    EXPECT_EQ(L.ButtonWidth, 22 + 5 * 7);
    EXPECT_EQ(L.ButtonHeight, 14 + 16);
    EXPECT_EQ(L.D, 128);
    EXPECT_EQ(L.MenuWidth, L.ButtonWidth + 200);
    // One line of text: textH = 16 * 2 + 40 = 72 beats the buttons' 30 + 8.
    EXPECT_EQ(L.MenuHeight, 109 + 72);
    EXPECT_EQ(L.ButtonPlaces.at(0), (std::pair<int, int>{128 + 52, 92}));
    EXPECT_EQ(L.TextBox.Left, 24);
    EXPECT_EQ(L.TextBox.Top, 109);
    EXPECT_EQ(L.TextBox.Width, 128 - 15);
    EXPECT_EQ(L.TextBox.Height, L.MenuHeight - 135);
}

TEST(StyleEngineSize, TitleWiderThanTheMenuAndCentredTitle) {
    BoxText text;
    StyleEngine engine(text);
    RenderDocument d = OneButtonMenu();
    d.Title = std::string(40, 'T');  // 280 pixels
    d.TitleFont.Alignment = 2;
    RenderLayout L = engine.ComputeLayout(d, nullptr);
    EXPECT_EQ(L.D, 280 + 24 - L.ButtonWidth);
    EXPECT_EQ(L.MenuWidth, 280 + 96);
    PixelImage skin = RegionSkin();
    RenderStyle style{&skin, nullptr, false, true, 18, 23, 29};
    RenderResult r;
    text.calls.clear();
    engine.Render(d, style, nullptr, r);
    ASSERT_FALSE(text.calls.empty());
    EXPECT_EQ(text.calls.back().x, 48);  // (Wm - Tw) div 2
    EXPECT_EQ(text.calls.back().y, 23);  // the style's default size keeps its place
}

TEST(StyleEngineSize, TextColumnRuleGivesOnly256Or384) {
    struct Case {
        const char* what;
        int titleChars;
        int descriptionChars;
        int expectedD;
    } cases[] = {
        // One button of 30 + 8: lines = 38 div 16 = 2.
        {"short", 4, 10, 128},
        {"a description needing more than 128 per line", 4, 40, 256},   // 280 / 2 = 140
        {"needing more than 256 per line", 4, 80, 384},                 // 560 / 2 = 280
        {"a wide title loses to a text that needs more", 60, 150, 384},  // d 400 < 1050 / 2
        {"a wide title keeps its width when the text fits", 60, 110, 387},  // 770 / 2 = 385
    };
    for (const Case& c : cases) {
        BoxText text;
        StyleEngine engine(text);
        RenderDocument d = OneButtonMenu();
        d.Title = std::string(static_cast<size_t>(c.titleChars), 'T');
        d.Buttons[0].Description = std::string(static_cast<size_t>(c.descriptionChars), 'x');
        RenderLayout L = engine.ComputeLayout(d, nullptr);
        EXPECT_EQ(L.D, c.expectedD) << c.what;
    }
}

// A 640 x 480 photo: a menu the auto size makes 400 x 250 grows to 400 x 300;
// one it makes 300 x 261 grows in width to 348 x 261, its text column with it.
TEST(StyleEngineSize, PhotoAspectRatio) {
    BoxText text;
    StyleEngine engine(text);
    RenderPhoto photo;
    photo.Width = 640;
    photo.Height = 480;
    // 400 x 250: a bold title of 38 characters (304 pixels) sets the width to
    // 304 + 24 + 72; three "Close" buttons of 30 with gaps of 17 stand 141 high.
    RenderDocument wide = OneButtonMenu();
    wide.Title = std::string(38, 'T');
    wide.TitleFont.Bold = true;
    wide.Buttons = {{"Close", ""}, {"Close", ""}, {"Close", ""}};
    wide.ButtonGap = 17;
    // 300 x 261: a short title leaves the text column at 128, buttons of 100 add
    // 172; one button of 120 with the largest gap, 32, stands 152 high.
    RenderDocument narrow = OneButtonMenu();
    narrow.AutoSizeButtons = false;
    narrow.ButtonWidth = 100;
    narrow.ButtonHeight = 120;
    narrow.ButtonGap = 32;
    const struct {
        const char* name;
        RenderDocument doc;
        int width, height, aspectWidth, aspectHeight;
    } cases[] = {
        {"wide", wide, 400, 250, 400, 300},
        {"narrow", narrow, 300, 261, 348, 261},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RenderLayout plain = engine.ComputeLayout(c.doc, nullptr);
        EXPECT_EQ(plain.MenuWidth, c.width);
        EXPECT_EQ(plain.MenuHeight, c.height);
        const RenderLayout shaped = engine.ComputeLayout(c.doc, &photo);
        EXPECT_EQ(shaped.MenuWidth, c.aspectWidth);
        EXPECT_EQ(shaped.MenuHeight, c.aspectHeight);
        EXPECT_EQ(shaped.D, shaped.MenuWidth - shaped.ButtonWidth - 72) << "the text column follows the width";
        RenderDocument off = c.doc;
        off.UsePhotoAspect = false;
        const RenderLayout kept = engine.ComputeLayout(off, &photo);
        EXPECT_EQ(kept.MenuWidth, c.width) << "without the photo's aspect the size stays";
        EXPECT_EQ(kept.MenuHeight, c.height);
    }
}

// A photo of an extreme shape sets the other side within the menu's range at
// both ends (UBSan reports a conversion beyond int), and the whole render of
// such a layout stays within the largest menu.
TEST(StyleEngineSize, ExtremePhotoShapes) {
    BoxText text;
    StyleEngine engine(text);
    const struct {
        const char* name;
        int photoWidth, photoHeight;
    } cases[] = {
        {"one pixel wide, as tall as an int holds", 1, INT32_MAX},
        {"as wide as an int holds, one pixel tall", INT32_MAX, 1},
        {"a thread", 1, 100000},
        {"a strip", 100000, 1},
        {"square", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RenderPhoto photo;
        photo.Width = c.photoWidth;
        photo.Height = c.photoHeight;
        const RenderLayout L = engine.ComputeLayout(OneButtonMenu(), &photo);
        EXPECT_GE(L.MenuWidth, kMenuWidthRange.min);
        EXPECT_LE(L.MenuWidth, kMaxMenuSide);
        EXPECT_GE(L.MenuHeight, kMenuHeightRange.min);
        EXPECT_LE(L.MenuHeight, kMaxMenuSide);
    }
}

TEST(StyleEngineSize, LineEstimate) {
    BoxText text;
    StyleEngine engine(text);
    const FontDesc f{"Arial", 13, false, false, false, 0};
    EXPECT_EQ(engine.EstimateLines("", f, 100), 1);
    EXPECT_EQ(engine.EstimateLines("one two", f, 100), 1);
    // Words of 4 characters and a space: 28 pixels each; three fit in 100.
    EXPECT_EQ(engine.EstimateLines("aaaa bbbb cccc dddd eeee ffff", f, 100), 2);
    EXPECT_EQ(engine.EstimateLines("a\rb\rc", f, 100), 3);
    // A single word wider than the line still takes one line.
    EXPECT_EQ(engine.EstimateLines(std::string(50, 'w'), f, 100), 1);
}

TEST(StyleEngineCompose, RegionsLandWhereTheyBelong) {
    BoxText text;
    StyleEngine engine(text);
    RenderDocument d = OneButtonMenu();
    d.Buttons = {{"One", ""}, {"Two", ""}, {"Three", ""}};
    d.AutoSizeButtons = false;
    d.ButtonWidth = 100;
    d.ButtonHeight = 30;
    d.AutoSizeMenu = false;
    d.MenuWidth = 400;
    d.MenuHeight = 300;
    RenderLayout L = engine.ComputeLayout(d, nullptr);
    ASSERT_EQ(L.D, 400 - 100 - 72);
    PixelImage skin = RegionSkin(), out;
    StyleEngine::Compose(skin, L, out);
    auto from = [&](int x, int y) { return std::pair<int, int>(out.At(x, y) >> 16, (out.At(x, y) >> 8) & 0xFF); };
    const int d0 = L.D, X0 = d0 + 33, X1 = X0 + 24, X2 = 400 - 24;
    EXPECT_EQ(from(3, 3), (std::pair<int, int>{3, 3}));             // title bar left end 1:1
    EXPECT_EQ(from(399, 75), (std::pair<int, int>{135, 75}));       // right end 1:1
    EXPECT_EQ(from(200, 10).first / 8, 64 / 8);                     // middle stretched from 64..71
    EXPECT_EQ(from(X1 + 5, 92).second, 92);                         // button row starts at 92
    EXPECT_EQ(from(X1 + 5, 92 + 30).second, 124);                   // gap strip after button 1
    EXPECT_EQ(from(X1 + 5, 92 + 3 * 38 - 8).second, 140);           // filler after the last button
    EXPECT_EQ(from(X1 + 5, 300 - 16).second, 146);                  // footer
    EXPECT_EQ(from(X0, 200).first, 79);                             // button column left part
    EXPECT_EQ(from(10, 200), (std::pair<int, int>{10, 123}));       // text column left edge, middle rows stretched
    EXPECT_EQ(from(X2 + 23, 299), (std::pair<int, int>{135, 161})); // bottom right corner
}

TEST(StyleEngineButtons, CaptionPiecesShadowAndPressedOffset) {
    BoxText text;
    StyleEngine engine(text);
    RenderDocument d = OneButtonMenu();
    d.Buttons = {{"E&xit", ""}, {"A&&B", ""}, {"Plain", ""}};
    d.ButtonShadowDepth = 1;
    d.ButtonColor = 0x000000FF;
    d.ButtonShadowColor = 0x00101010;
    PixelImage skin = RegionSkin();
    RenderStyle style{&skin, nullptr, false, true, 18, 23, 29};
    RenderLayout L = engine.ComputeLayout(d, nullptr);
    RenderResult r;
    engine.CreateSkinBtns(d, style, L, nullptr, nullptr, r);
    ASSERT_EQ(r.ButtonPictures.size(), 3u);
    // Per state: E&xit in 3 pieces twice, A&&B in 3 pieces twice, Plain twice = 14 draws.
    ASSERT_EQ(text.calls.size(), 3u * 14u);
    const int W = L.ButtonWidth;
    const int x = (W - 4 * 7) / 2;  // centred on "Exit"
    // Normal state: shadow pieces first, then the caption colour.
    EXPECT_EQ(text.calls[0].text, "E");
    EXPECT_EQ(text.calls[0].x, x + 1);
    EXPECT_EQ(text.calls[0].y, 7 + 1);
    EXPECT_EQ(text.calls[1].text, "x");
    EXPECT_TRUE(text.calls[1].underline);
    EXPECT_EQ(text.calls[1].x, x + 1 + 7);
    EXPECT_EQ(text.calls[2].text, "it");
    EXPECT_FALSE(text.calls[2].underline);
    EXPECT_EQ(text.calls[3].x, x);
    EXPECT_EQ(text.calls[3].color, 0x000000FFu);
    // "A&&B": the underlined piece is one "&".
    EXPECT_EQ(text.calls[7].text, "&");
    EXPECT_TRUE(text.calls[7].underline);
    // The pressed state draws one pixel right and down.
    const auto& pressed = text.calls[28 + 3];
    EXPECT_EQ(pressed.text, "E");
    EXPECT_EQ(pressed.x, x + 1);
    EXPECT_EQ(pressed.y, 7 + 1);
    // The picture shows the caption: the red box of "E" in the normal picture.
    EXPECT_EQ(r.ButtonPictures[0][0].At(x + 2, 9), 0x00FF0000u);
    EXPECT_EQ(r.ButtonPictures[0][0].Width(), W);
}

// Each state's picture is cut from its own 32 x 32 template at (32 * state, 162):
// 11-pixel corners copied 1:1, edges stretched along their length only, the
// 10 x 10 centre stretched both ways. The region skin names the source of every
// pixel, and its low byte 0x55 shows that no pixel was left white.
TEST(StyleEngineButtons, StatePicturesComeFromTheirTemplates) {
    const struct {
        int w, h;
    } sizes[] = {{240, 120}, {57, 30}, {24, 25}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.w << " x " << size.h);
        BoxText text;
        StyleEngine engine(text);
        RenderDocument d = OneButtonMenu();
        d.Buttons = {{"", ""}};  // nothing drawn over the template
        d.AutoSizeButtons = false;
        d.ButtonWidth = size.w;
        d.ButtonHeight = size.h;
        PixelImage skin = RegionSkin();
        RenderStyle style{&skin, nullptr, false, true, 18, 23, 29};
        const RenderLayout L = engine.ComputeLayout(d, nullptr);
        RenderResult r;
        engine.CreateSkinBtns(d, style, L, nullptr, nullptr, r);
        ASSERT_EQ(r.ButtonPictures.size(), 1u);
        const int W = size.w, H = size.h;
        for (int state = 0; state < 3; ++state) {
            const PixelImage& pic = r.ButtonPictures[0][size_t(state)];
            ASSERT_EQ(pic.Width(), W);
            ASSERT_EQ(pic.Height(), H);
            const int m = 32 * state;
            int wrong = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const uint32_t px = pic.At(x, y);
                    const int sx = int(px >> 16), sy = int(px >> 8 & 0xFF);
                    const bool colOk = x < 11        ? sx == m + x
                                       : x >= W - 11 ? sx == m + 21 + (x - (W - 11))
                                                     : sx >= m + 11 && sx < m + 21;
                    const bool rowOk = y < 11        ? sy == 162 + y
                                       : y >= H - 11 ? sy == 183 + (y - (H - 11))
                                                     : sy >= 173 && sy < 183;
                    if ((!colOk || !rowOk || (px & 0xFF) != 0x55) && wrong++ < 5)
                        ADD_FAILURE() << "state " << state << " (" << x << ", " << y << ") came from (" << sx << ", "
                                      << sy << ")";
                }
            EXPECT_EQ(wrong, 0) << "state " << state;
        }
    }
}

// A photo style blends each button with the part of the photo behind it: the
// picture of a button at (left, top) shows the scaled photo from (left, top) on,
// in every state, and the background shows it from (0, 0). The photo's pixels
// carry their own coordinates and the mask opens everything to the photo.
TEST(StyleEngineButtons, PhotoStylesBlendThePhotoBehindEachButton) {
    BoxText text;
    StyleEngine engine(text);
    RenderDocument d = OneButtonMenu();
    d.Buttons = {{"", ""}, {"", ""}, {"", ""}};
    d.AutoSizeButtons = false;
    d.ButtonWidth = 90;
    d.ButtonHeight = 24;
    d.ButtonGap = 6;
    d.AutoSizeMenu = false;
    d.MenuWidth = 420;
    d.MenuHeight = 310;
    auto photoAt = [](int x, int y) { return uint32_t(y) << 12 | uint32_t(x); };
    RenderPhoto photo;
    photo.Width = 420;
    photo.Height = 310;
    photo.Scale = [&](PixelImage& scaled, int w, int h) {
        scaled.SetSize(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) scaled.At(x, y) = photoAt(x, y);
    };
    photo.Blend = [](const PixelImage& scaled, const PixelImage& skin, const PixelImage& mask, PixelImage& target,
                     int x, int y) { MaskBlend(scaled, skin, mask, target, x, y); };
    PixelImage skin = RegionSkin(), mask(136, 194, 0);
    RenderResult r;
    engine.Render(d, RenderStyle{&skin, &mask, true, false, 18, 23, 29}, &photo, r);
    const RenderLayout& L = r.Layout;
    ASSERT_EQ(L.MenuWidth, 420);
    ASSERT_EQ(L.ButtonPlaces.size(), 3u);
    ASSERT_EQ(L.ButtonPlaces[2], (std::pair<int, int>{420 - 90 - 20, 92 + 2 * 30}));
    for (size_t k = 0; k < 3; ++k)
        for (int state = 0; state < 3; ++state) {
            SCOPED_TRACE(testing::Message() << "button " << k + 1 << ", state " << state);
            const PixelImage& pic = r.ButtonPictures[k][size_t(state)];
            ASSERT_EQ(pic.Width(), 90);
            const int left = L.ButtonPlaces[k].first, top = L.ButtonPlaces[k].second;
            for (auto p : {std::pair<int, int>{0, 0}, {89, 0}, {0, 23}, {89, 23}, {45, 12}})
                EXPECT_EQ(pic.At(p.first, p.second), photoAt(left + p.first, top + p.second))
                    << "at (" << p.first << ", " << p.second << ")";
        }
    for (auto p : {std::pair<int, int>{0, 0}, {419, 309}, {200, 150}})
        EXPECT_EQ(r.Background.At(p.first, p.second), photoAt(p.first, p.second));
}

// Left-aligned captions start 11 pixels in, right-aligned ones end 11 pixels
// before the button's right edge (one further in the pressed picture, whose
// caption moves one pixel right and down); "&" takes no room.
TEST(StyleEngineButtons, CaptionAlignment) {
    const int W = 100;
    const struct {
        const char* caption;
        int alignment;
        int left;   // normal picture
        int right;  // end of the drawn caption
    } cases[] = {
        {"Close", 0, 11, 11 + 35},
        {"Close", 1, W - 11 - 35, W - 11},
        {"E&xit", 1, W - 11 - 28, W - 11},
        {"Close", 2, (W - 35) / 2, (W - 35) / 2 + 35},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.caption << ", alignment " << c.alignment);
        BoxText text;
        StyleEngine engine(text);
        RenderDocument d = OneButtonMenu();
        d.Buttons = {{c.caption, ""}};
        d.ButtonFont.Alignment = c.alignment;
        d.AutoSizeButtons = false;
        d.ButtonWidth = W;
        d.ButtonHeight = 30;
        d.ButtonColor = 0x000000FF;
        PixelImage skin = RegionSkin();
        const RenderLayout L = engine.ComputeLayout(d, nullptr);
        RenderResult r;
        engine.CreateSkinBtns(d, RenderStyle{&skin, nullptr, false, true, 18, 23, 29}, L, nullptr, nullptr, r);
        const size_t perState = text.calls.size() / 3;
        ASSERT_EQ(text.calls.size(), perState * 3);
        for (int state : {0, 2}) {
            const auto first = text.calls.begin() + long(perState) * state;
            const BoxText::Call& last = *(first + long(perState) - 1);
            const int shift = state == 2 ? 1 : 0;
            EXPECT_EQ(first->x, c.left + shift) << "state " << state;
            EXPECT_EQ(last.x + 7 * int(last.text.size()), c.right + shift) << "state " << state;
            // The picture: caption colour up to the right end, the skin after it.
            const PixelImage& pic = r.ButtonPictures[0][size_t(state)];
            const int y = 7 + 3 + shift;
            EXPECT_EQ(pic.At(c.left + shift, y), 0x00FF0000u) << "state " << state;
            EXPECT_EQ(pic.At(c.right + shift - 1, y), 0x00FF0000u) << "state " << state;
            EXPECT_NE(pic.At(c.right + shift, y), 0x00FF0000u) << "state " << state;
        }
    }
}

TEST(StyleEngineButtons, CaptionTopWithAFixedButtonHeight) {
    BoxText text;
    StyleEngine engine(text);
    RenderDocument d = OneButtonMenu();
    d.AutoSizeButtons = false;
    d.ButtonWidth = 120;
    d.ButtonHeight = 40;
    d.ButtonFont.Height = 13;  // "X" is 16 high here
    PixelImage skin = RegionSkin();
    RenderStyle style{&skin, nullptr, false, true, 18, 23, 29};
    RenderLayout L = engine.ComputeLayout(d, nullptr);
    RenderResult r;
    engine.CreateSkinBtns(d, style, L, nullptr, nullptr, r);
    ASSERT_FALSE(text.calls.empty());
    EXPECT_EQ(text.calls[0].y, 12);
}

TEST(StyleEngineRender, GlyphAndTitleRules) {
    BoxText text;
    StyleEngine engine(text);
    RenderDocument d = OneButtonMenu();
    PixelImage skin = RegionSkin();
    RenderResult r;
    engine.Render(d, RenderStyle{&skin, nullptr, false, true, 18, 23, 29}, nullptr, r);
    EXPECT_EQ(r.Glyph[1].At(0, 0) >> 8 & 0xFF, 171u);  // glyph 1 from rows 171..179
    EXPECT_EQ(r.Glyph[2].At(16, 8) >> 16, 112u);
    EXPECT_TRUE(r.Layout.TitleAreaSet);
    EXPECT_EQ(r.Layout.TitleArea.Left, 18 - 4);
    // Another title size centres it vertically in the title bar.
    d.TitleFont.Height = 20;
    text.calls.clear();
    engine.Render(d, RenderStyle{&skin, nullptr, false, true, 18, 23, 29}, nullptr, r);
    EXPECT_EQ(text.calls.back().y, (76 - 23) / 2);
    // "My Background" draws no title.
    RenderResult bare;
    text.calls.clear();
    engine.Render(d, RenderStyle{&skin, nullptr, false, false, 18, 23, 29}, nullptr, bare);
    for (const auto& c : text.calls) EXPECT_NE(c.text, "Menu");
    EXPECT_FALSE(bare.Layout.TitleAreaSet);
}

// A right-aligned title ends 36 pixels before the menu's right edge, clear of the
// minimise and exit glyph; its shadow lies the shadow depth right and down, and
// the click area reaches 4 pixels past the title on either side.
TEST(StyleEngineRender, RightAlignedTitle) {
    BoxText text;
    StyleEngine engine(text);
    RenderDocument d = OneButtonMenu();
    d.TitleFont.Alignment = 1;
    d.TitleFont.Bold = true;  // "Menu" is 32 wide
    d.TitleColor = 0x000000FF;
    d.TitleShadowDepth = 2;
    d.TitleShadowColor = 0x00010101;
    PixelImage skin = RegionSkin();
    RenderResult r;
    engine.Render(d, RenderStyle{&skin, nullptr, false, true, 18, 23, 29}, nullptr, r);
    const int Wm = r.Layout.MenuWidth;
    ASSERT_EQ(Wm, 128 + 57 + 72);
    ASSERT_GE(text.calls.size(), 2u);
    const BoxText::Call& shadow = text.calls[text.calls.size() - 2];
    const BoxText::Call& title = text.calls.back();
    ASSERT_EQ(title.text, "Menu");
    EXPECT_EQ(title.x, Wm - 36 - 32);
    EXPECT_EQ(title.y, 23);
    EXPECT_EQ(shadow.x, title.x + 2);
    EXPECT_EQ(shadow.y, 23 + 2);
    EXPECT_EQ(r.Layout.TitleArea.Left, Wm - 36 - 32 - 4);
    EXPECT_EQ(r.Layout.TitleArea.Width, 32 + 8);
    // In the picture: the title's colour up to its right end, then its shadow.
    EXPECT_EQ(r.Background.At(Wm - 36 - 32, 23), 0x00FF0000u);
    EXPECT_EQ(r.Background.At(Wm - 36 - 1, 30), 0x00FF0000u);
    EXPECT_EQ(r.Background.At(Wm - 36, 30), 0x00010101u);
    EXPECT_EQ(r.Background.At(Wm - 36 + 2, 30) & 0xFF, 0x55u) << "the skin past the shadow";
}

TEST(StyleEngineRender, TinyManualSizesDoNotFail) {
    BoxText text;
    StyleEngine engine(text);
    RenderDocument d = OneButtonMenu();
    d.AutoSizeMenu = false;
    d.MenuWidth = 80;
    d.MenuHeight = 60;
    d.AutoSizeButtons = false;
    d.ButtonWidth = 10;
    d.ButtonHeight = 10;
    for (int i = 0; i < 19; ++i) d.Buttons.push_back({"Z", ""});
    PixelImage skin = RegionSkin();
    RenderResult r;
    engine.Render(d, RenderStyle{&skin, nullptr, false, true, 18, 23, 29}, nullptr, r);
    EXPECT_EQ(r.Background.Width(), 80);
    EXPECT_EQ(r.ButtonPictures.size(), 20u);
}

namespace {

// BoxText that also tells where it draws, as the system's renderer does, so a
// title's key redraws only the old and the new title's place.
class InkBoxText : public BoxText {
public:
    bool DrawnArea(const FontDesc& f, const std::string& t, int x, int y, int& left, int& top, int& right,
                   int& bottom) override {
        const TextSize s = Measure(f, t);
        left = x, top = y, right = x + s.Width, bottom = y + s.Height;
        return true;
    }
};

// A menu as the editor hands it to the engine: the document, a skin and a mask
// whose every pixel differs, and a photo whose pixels carry their place and its
// version.
struct Scene {
    RenderDocument doc;
    PixelImage skin = RegionSkin(), mask = PixelImage(136, 194);
    bool photoStyle = false, drawTitle = true;
    uint64_t photoVersion = 1;
    int scalings = 0;

    Scene() {
        doc = OneButtonMenu();
        doc.Title = "Disc";
        doc.Buttons = {{"One", ""}, {"Second", "Its description."}, {"Three", ""}, {"&Close", ""}};
        doc.TitleShadowDepth = 2;
        doc.TitleShadowColor = 0x00102030;
        doc.ButtonShadowDepth = 1;
        for (int y = 0; y < 194; ++y)
            for (int x = 0; x < 136; ++x) mask.At(x, y) = uint32_t(x * 7 + y * 3) & 0xFF;
    }
    RenderStyle Style() const { return {&skin, photoStyle ? &mask : nullptr, photoStyle, drawTitle, 18, 23, 29}; }
    RenderPhoto Photo() {
        RenderPhoto p;
        p.Width = 640;
        p.Height = 480;
        const uint32_t seed = static_cast<uint32_t>(photoVersion);
        p.Scale = [this, seed](PixelImage& scaled, int w, int h) {
            ++scalings;
            scaled.SetSize(w, h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) scaled.At(x, y) = (uint32_t(y) << 12 | uint32_t(x)) * seed;
        };
        p.Blend = [](const PixelImage& scaled, const PixelImage& skin, const PixelImage& mask, PixelImage& target,
                     int x, int y) { MaskBlend(scaled, skin, mask, target, x, y); };
        p.Version = photoVersion;
        return p;
    }
};

void ExpectSameRender(const RenderResult& kept, const RenderResult& whole, bool glyph) {
    const RenderLayout &a = kept.Layout, &b = whole.Layout;
    EXPECT_EQ(a.MenuWidth, b.MenuWidth);
    EXPECT_EQ(a.MenuHeight, b.MenuHeight);
    EXPECT_EQ(a.D, b.D);
    EXPECT_EQ(a.ButtonWidth, b.ButtonWidth);
    EXPECT_EQ(a.ButtonHeight, b.ButtonHeight);
    EXPECT_EQ(a.ButtonPlaces, b.ButtonPlaces);
    EXPECT_EQ(a.TitleAreaSet, b.TitleAreaSet);
    if (a.TitleAreaSet && b.TitleAreaSet) {
        EXPECT_EQ(a.TitleArea.Left, b.TitleArea.Left);
        EXPECT_EQ(a.TitleArea.Width, b.TitleArea.Width);
    }
    auto same = [](const PixelImage& x, const PixelImage& y) {
        return x.Width() == y.Width() && x.Height() == y.Height() &&
               std::equal(x.Pixels(), x.Pixels() + size_t(x.Width()) * x.Height(), y.Pixels());
    };
    EXPECT_TRUE(same(kept.Background, whole.Background)) << "the background";
    ASSERT_EQ(kept.ButtonPictures.size(), whole.ButtonPictures.size());
    for (size_t k = 0; k < whole.ButtonPictures.size(); ++k)
        for (size_t i = 0; i < 3; ++i)
            EXPECT_TRUE(same(kept.ButtonPictures[k][i], whole.ButtonPictures[k][i]))
                << "button " << k + 1 << ", picture " << i;
    if (glyph)
        for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(same(kept.Glyph[i], whole.Glyph[i])) << "glyph " << i;
}

struct Edit {
    const char* what;
    void (*apply)(Scene&);
};

const Edit kEdits[] = {
    {"a key in the title", [](Scene& s) { s.doc.Title += "x"; }},
    {"a backspace in the title", [](Scene& s) { s.doc.Title.pop_back(); }},
    {"a title that widens the menu", [](Scene& s) { s.doc.Title = std::string(50, 'T'); }},
    {"the long title cut short again", [](Scene& s) { s.doc.Title = "Disc"; }},
    {"a key in a caption that is not the widest", [](Scene& s) { s.doc.Buttons[0].Caption += "e"; }},
    {"a key in the widest caption", [](Scene& s) { s.doc.Buttons[1].Caption += "s"; }},
    {"an ampersand typed into a caption", [](Scene& s) { s.doc.Buttons[2].Caption = "Th&ree"; }},
    {"a long menu text", [](Scene& s) { s.doc.MenuText = std::string(300, 'm'); }},
    {"a long description", [](Scene& s) { s.doc.Buttons[3].Description = std::string(400, 'd'); }},
    {"a button added", [](Scene& s) { s.doc.Buttons.push_back({"Four", ""}); }},
    {"two buttons swapped", [](Scene& s) { std::swap(s.doc.Buttons[0], s.doc.Buttons[2]); }},
    {"a button removed", [](Scene& s) { s.doc.Buttons.erase(s.doc.Buttons.begin()); }},
    {"the title font", [](Scene& s) { s.doc.TitleFont.Bold = !s.doc.TitleFont.Bold; }},
    {"the title centred", [](Scene& s) { s.doc.TitleFont.Alignment = 2; }},
    {"the title colour", [](Scene& s) { s.doc.TitleColor = 0x000000FF; }},
    {"the title shadow", [](Scene& s) { s.doc.TitleShadowDepth = 4; }},
    {"the button colour", [](Scene& s) { s.doc.ButtonColor = 0x0000FF00; }},
    {"the button shadow", [](Scene& s) { s.doc.ButtonShadowColor = 0x00FF0000; }},
    {"the button font", [](Scene& s) { s.doc.ButtonFont.Height = 17; }},
    {"the gap", [](Scene& s) { s.doc.ButtonGap = 20; }},
    {"the skin tinted", [](Scene& s) {
         for (int y = 0; y < s.skin.Height(); ++y)
             for (int x = 0; x < s.skin.Width(); ++x) s.skin.At(x, y) ^= 0x00000101;
     }},
    {"the mask", [](Scene& s) { s.mask.Fill(0x80); }},
    {"another photo", [](Scene& s) { ++s.photoVersion; }},
    {"fixed menu size", [](Scene& s) {
         s.doc.AutoSizeMenu = false;
         s.doc.MenuWidth = 520;
         s.doc.MenuHeight = 410;
     }},
    {"fixed button size", [](Scene& s) {
         s.doc.AutoSizeButtons = false;
         s.doc.ButtonWidth = 120;
         s.doc.ButtonHeight = 40;
     }},
    {"no title (My Background)", [](Scene& s) { s.drawTitle = false; }},
    {"the title back", [](Scene& s) { s.drawTitle = true; }},
    {"a photo style", [](Scene& s) { s.photoStyle = true; }},
};

}  // namespace

// After any edit, a render that keeps the parts of the one before gives the
// pixels and layout of a whole render: alone after a first render, and as one
// step of all the edits in a row. In an ordinary and a photo style, and with a
// renderer that cannot tell where its text goes (the title then takes the whole
// background along).
TEST(StyleEngineKept, EveryEditGivesTheWholeRendersPixels) {
    const std::pair<bool, bool> kinds[] = {{true, false}, {true, true}, {false, false}};  // ink, photo style
    for (const auto& [ink, photoStyle] : kinds) {
            SCOPED_TRACE(testing::Message() << (ink ? "text with its place" : "text anywhere") << ", "
                                            << (photoStyle ? "photo style" : "ordinary style"));
            InkBoxText inkText;
            BoxText plainText;
            TextRenderer& text = ink ? static_cast<TextRenderer&>(inkText) : plainText;
            StyleEngine engine(text);
            auto whole = [&](Scene& s) {
                RenderPhoto photo = s.Photo();
                RenderResult r;
                engine.Render(s.doc, s.Style(), &photo, r);
                return r;
            };
            auto again = [&](Scene& s, KeptRender& kept) {
                RenderPhoto photo = s.Photo();
                engine.RenderAgain(s.doc, s.Style(), &photo, kept);
            };
            Scene chain;
            chain.photoStyle = photoStyle;
            KeptRender chained;
            again(chain, chained);
            for (const Edit& e : kEdits) {
                SCOPED_TRACE(e.what);
                Scene s;
                s.photoStyle = photoStyle;
                KeptRender kept;
                again(s, kept);
                e.apply(s);
                again(s, kept);
                ExpectSameRender(kept.Result(), whole(s), !s.photoStyle);

                e.apply(chain);
                again(chain, chained);
                ExpectSameRender(chained.Result(), whole(chain), !chain.photoStyle);
            }
        }
}

// What a key costs: a title's key draws only the title and its shadow, a
// caption's key only that caption in its three pictures, and neither scales
// the photo again; a title that widens an ordinary style's menu keeps every
// button, over a photo it makes them all again.
TEST(StyleEngineKept, AKeyRedrawsOnlyWhatItChanged) {
    struct Case {
        const char* what;
        bool photoStyle;
        void (*apply)(Scene&);
        std::vector<std::string> drawn;  // the texts drawn, in order, once each
        int scalings;
    } cases[] = {
        {"title", false, [](Scene& s) { s.doc.Title += "x"; }, {"Discx"}, 0},
        {"title over a photo", true, [](Scene& s) { s.doc.Title += "x"; }, {"Discx"}, 0},
        {"caption", false, [](Scene& s) { s.doc.Buttons[0].Caption += "e"; }, {"Onee"}, 0},
        {"caption over a photo", true, [](Scene& s) { s.doc.Buttons[2].Caption += "e"; }, {"Threee"}, 0},
        {"title widening the menu", false, [](Scene& s) { s.doc.Title = std::string(50, 'T'); },
         {std::string(50, 'T')}, 0},
        {"title widening a photo menu", true, [](Scene& s) { s.doc.Title = std::string(50, 'T'); },
         {"One", "Second", "Three", "&Close", std::string(50, 'T')}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InkBoxText text;
        StyleEngine engine(text);
        Scene s;
        s.photoStyle = c.photoStyle;
        KeptRender kept;
        RenderPhoto photo = s.Photo();
        engine.RenderAgain(s.doc, s.Style(), &photo, kept);
        c.apply(s);
        text.calls.clear();
        s.scalings = 0;
        photo = s.Photo();
        engine.RenderAgain(s.doc, s.Style(), &photo, kept);
        std::vector<std::string> drawn;
        for (const BoxText::Call& call : text.calls) {
            // A caption with an "&" is drawn in pieces around it.
            const std::string t = call.text == "C" || call.text == "lose" ? "&Close" : call.text;
            if (std::find(drawn.begin(), drawn.end(), t) == drawn.end()) drawn.push_back(t);
        }
        EXPECT_EQ(drawn, c.drawn);
        EXPECT_EQ(s.scalings, c.scalings);
    }
}

// Only the changed part of a picture is copied: the smallest rectangle around
// every differing pixel; alike pictures and pictures of other sizes copy nothing.
TEST(ChangedArea, CopiesTheRectangleAroundTheChanges) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> changed;  // pixels of `from` that differ
        int toWidth;
        bool copies;
        int left, top, right, bottom;
    } cases[] = {
        {"alike", {}, 40, false, 0, 0, 0, 0},
        {"one pixel", {{5, 7}}, 40, true, 5, 7, 6, 8},
        {"two far apart", {{30, 2}, {3, 20}}, 40, true, 3, 2, 31, 21},
        {"the corners", {{0, 0}, {39, 29}}, 40, true, 0, 0, 40, 30},
        {"another size", {{5, 7}}, 41, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PixelImage from(40, 30, 0x00112233), to(c.toWidth, 30, 0x00112233);
        for (auto p : c.changed) from.At(p.first, p.second) = 0x00ABCDEF;
        const PixelImage before = to;
        int l = -1, t = -1, r = -1, b = -1;
        EXPECT_EQ(CopyChangedArea(from, to, l, t, r, b), c.copies);
        if (!c.copies) {
            EXPECT_TRUE(std::equal(to.Pixels(), to.Pixels() + 30 * c.toWidth, before.Pixels())) << "nothing copied";
            continue;
        }
        EXPECT_EQ(std::vector<int>({l, t, r, b}), std::vector<int>({c.left, c.top, c.right, c.bottom}));
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                const bool inside = x >= l && x < r && y >= t && y < b;
                EXPECT_EQ(to.At(x, y), inside ? from.At(x, y) : before.At(x, y)) << x << ", " << y;
            }
    }
}
