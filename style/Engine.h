// The style engine: turns a menu's settings and a tinted skin into the pictures the
// player shows (background with title, three pictures per button, the glyph) and
// the layout it needs (button places, text box, title click area, menu size).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "PixelSurface.h"
#include "TextRenderer.h"

// What the editor's size controls allow. A menu read from a file is held to
// these, and the engine never renders pictures larger than kMaxMenuSide, whatever
// its texts ask for.
struct SizeRange {
    int min, max;
    int Clamp(int v) const { return v < min ? min : v > max ? max : v; }
};
constexpr SizeRange kMenuWidthRange{80, 1024}, kMenuHeightRange{60, 768};
constexpr SizeRange kButtonWidthRange{10, 240}, kButtonHeightRange{10, 120}, kButtonGapRange{0, 32};
constexpr SizeRange kShadowDepthRange{0, 5};
constexpr SizeRange kFontPointsRange{1, 500};
constexpr int kMaxMenuSide = 4096;

struct RenderButton {
    std::string Caption;
    std::string Description;
};

// What a render reads of the document.
struct RenderDocument {
    int Style = 5;
    std::string Title;
    std::string MenuText;
    std::vector<RenderButton> Buttons;
    FontDesc TitleFont, TextFont, ButtonFont;
    uint32_t TitleColor = 0, TextColor = 0, ButtonColor = 0;  // 0x00BBGGRR
    int TitleShadowDepth = 0, TextShadowDepth = 0, ButtonShadowDepth = 0;
    uint32_t TitleShadowColor = 0, TextShadowColor = 0, ButtonShadowColor = 0;
    bool AutoSizeMenu = true;
    int MenuWidth = 400, MenuHeight = 300;
    bool UsePhotoAspect = true;
    bool AutoSizeButtons = true;
    int ButtonWidth = 100, ButtonHeight = 28;
    int ButtonGap = 8;
};

// The style as the render sees it: the tinted working skin, its mask for photo
// styles, and its default title place and size.
struct RenderStyle {
    const PixelImage* Skin = nullptr;  // 136 x 194, tinted
    const PixelImage* Mask = nullptr;  // photo styles only
    bool Photo = false;
    bool DrawTitle = true;             // "My Background" draws none
    int TitleX = 0, TitleY = 0;        // default title position
    int DefaultTitleHeight = 0;        // default title font's character height
};

// The photo of a photo style: its size sets the aspect ratio; Scale fills the
// scaled photo at the menu size (fast or smooth, with the scaler's cache) and Blend
// mixes photo and skin through the mask.
struct RenderPhoto {
    int Width = 0, Height = 0;
    std::function<void(PixelImage& scaled, int w, int h)> Scale;
    std::function<void(const PixelImage& scaled, const PixelImage& skin, const PixelImage& mask, PixelImage& target,
                       int offsetX, int offsetY)>
        Blend;
};

struct RenderRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

struct RenderLayout {
    int ButtonWidth = 0, ButtonHeight = 0;
    int D = 0;  // inner right edge of the text column
    int MenuWidth = 0, MenuHeight = 0;
    std::vector<std::pair<int, int>> ButtonPlaces;  // left, top of buttons 1..N
    RenderRect TextBox, TextShadowBox, TitleArea;
    bool TitleAreaSet = false;
};

struct RenderResult {
    RenderLayout Layout;
    PixelImage Background;
    std::vector<std::array<PixelImage, 3>> ButtonPictures;
    std::array<PixelImage, 3> Glyph;  // 17 x 9 each; photo styles leave them as they were
};

class StyleEngine {
public:
    explicit StyleEngine(TextRenderer& text) : text_(text) {}

    // Menu and button sizes, text column and places, as the render computes them.
    RenderLayout ComputeLayout(const RenderDocument& doc, const RenderPhoto* photo);
    // The whole render. A photo style needs photo (and its Scale and Blend).
    void Render(const RenderDocument& doc, const RenderStyle& style, const RenderPhoto* photo, RenderResult& out);

    // Estimated number of lines of text at the given width in the font.
    int EstimateLines(const std::string& text, const FontDesc& font, int width);
    // The background composition from the skin (27 copies).
    static void Compose(const PixelImage& skin, const RenderLayout& layout, PixelImage& target);
    // The three state pictures of every button.
    void CreateSkinBtns(const RenderDocument& doc, const RenderStyle& style, const RenderLayout& layout,
                        const PixelImage* scaledPhoto, const RenderPhoto* photo, RenderResult& out);

private:
    TextRenderer& text_;
};

// Copies src's rectangle (l, t)-(r, b) onto dst's rectangle, stretching by pixel
// replication when the sizes differ; parts outside either picture are skipped.
void StretchCopy(const PixelImage& src, int sl, int st, int sr, int sb, PixelImage& dst, int dl, int dt, int dr,
                 int db);
