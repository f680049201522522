// The style engine's sizes, layout, composition and button pictures, with a text
// stand-in whose metrics are simple enough to work the expected values out by hand.
#include <gtest/gtest.h>

#include "Engine.h"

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
