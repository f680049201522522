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
    // Changes whenever the photo or the way Scale scales it changes: a render that
    // keeps its parts (RenderAgain) uses a scaled photo of the same version and
    // size again.
    uint64_t Version = 0;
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

// What one render keeps for the next: its pictures and layout, each part with the
// inputs it was made from (the skin and mask, the scaled photo, the background
// before the title, the title's place, every button's caption and place).
class KeptRender {
public:
    // The last render's pictures and layout, as a whole render gives them.
    const RenderResult& Result() const { return result_; }
    // The next render makes every part afresh.
    void Forget();

private:
    friend class StyleEngine;
    struct BackgroundInputs {
        int MenuWidth = 0, MenuHeight = 0, D = 0, ButtonHeight = 0;
        std::vector<std::pair<int, int>> ButtonPlaces;
        bool DrawTitle = false;
        long PhotoGeneration = 0;
        bool operator==(const BackgroundInputs& o) const;
    };
    struct TitleInputs {
        std::string Title;
        FontDesc Font;
        uint32_t Color = 0, ShadowColor = 0;
        int ShadowDepth = 0, X = 0, Y = 0;
        bool operator==(const TitleInputs& o) const;
    };
    struct ButtonInputs {
        int Width = 0, Height = 0;
        FontDesc Font;
        uint32_t Color = 0, ShadowColor = 0;
        int ShadowDepth = 0;
        bool AutoSize = false;
        long PhotoGeneration = 0;  // 0: no photo behind the buttons
        bool operator==(const ButtonInputs& o) const;
    };
    struct ButtonPart {
        std::string Caption;
        std::pair<int, int> Place;
    };
    // Everything but the scaled photo, which depends on neither skin nor mask.
    void DropParts();

    bool valid_ = false;
    RenderResult result_;
    PixelImage skin_, mask_;
    bool photo_ = false, withMask_ = false, photoStyle_ = false;
    // The scaled photo and what it was scaled from; the generation counts its
    // scalings (0: none yet), so parts made over a photo know which one.
    PixelImage scaled_;
    uint64_t scaledVersion_ = 0;
    int scaledWidth_ = -1, scaledHeight_ = -1;
    long scaledGeneration_ = 0;
    PixelImage plain_;  // the background without the title
    bool backgroundMade_ = false;
    BackgroundInputs background_;
    TitleInputs title_;
    bool titleInkKnown_ = false;
    RenderRect titleInk_;  // where the title's drawing may have changed the background
    ButtonInputs buttons_;
    std::vector<ButtonPart> buttonParts_;
    bool glyphMade_ = false;
};

class StyleEngine {
public:
    explicit StyleEngine(TextRenderer& text) : text_(text) {}

    // Menu and button sizes, text column and places, as the render computes them.
    RenderLayout ComputeLayout(const RenderDocument& doc, const RenderPhoto* photo);
    // The whole render. A photo style needs photo (and its Scale and Blend).
    void Render(const RenderDocument& doc, const RenderStyle& style, const RenderPhoto* photo, RenderResult& out);
    // The same render into kept.Result(), making again only the parts whose inputs
    // differ from those kept from the last one: a title's key redraws the title
    // over the kept background, a caption's key that button's pictures, and a
    // scaled photo, background or button stays while its inputs stay. The pixels
    // are those of a whole render. A photo's version (RenderPhoto::Version) must
    // change with the photo.
    void RenderAgain(const RenderDocument& doc, const RenderStyle& style, const RenderPhoto* photo, KeptRender& kept);

    // Estimated number of lines of text at the given width in the font.
    int EstimateLines(const std::string& text, const FontDesc& font, int width);
    // The background composition from the skin (27 copies).
    static void Compose(const PixelImage& skin, const RenderLayout& layout, PixelImage& target);
    // The three state pictures of every button.
    void CreateSkinBtns(const RenderDocument& doc, const RenderStyle& style, const RenderLayout& layout,
                        const PixelImage* scaledPhoto, const RenderPhoto* photo, RenderResult& out);

private:
    struct TitlePlace {
        int X = 0, Y = 0;
        TextSize Size;
    };
    TitlePlace PlaceTitle(const RenderDocument& doc, const RenderStyle& style, int menuWidth);
    // The part of the background the title's drawing may change (clipped to it);
    // false when the text renderer cannot tell.
    bool TitleInk(const RenderDocument& doc, const TitlePlace& at, int width, int height, RenderRect& ink);
    void DrawTitle(const RenderDocument& doc, const TitlePlace& at, PixelImage& target);
    // The three pictures of the buttons marked in redraw (all when it is empty).
    void MakeButtons(const RenderDocument& doc, const RenderStyle& style, const RenderLayout& layout,
                     const PixelImage* scaledPhoto, const RenderPhoto* photo, const std::vector<bool>& redraw,
                     std::vector<std::array<PixelImage, 3>>& pictures);

    TextRenderer& text_;
};

// Copies src's rectangle (l, t)-(r, b) onto dst's rectangle, stretching by pixel
// replication when the sizes differ; parts outside either picture are skipped.
void StretchCopy(const PixelImage& src, int sl, int st, int sr, int sb, PixelImage& dst, int dl, int dt, int dr,
                 int db);
