/*
 * Turns a document, a tinted skin and, for photo styles, a mask and photo into a menu's pictures.
 * ComputeLayout sizes the menu and buttons from the measured texts, Compose stretches skin regions
 * into the background, and MakeButtons builds each button's three state pictures from skin strips.
 * RenderAgain runs these in a fixed order: layout, scaled photo, buttons, glyph, background,
 * title. It keeps each part in a KeptRender with the inputs it came from and remakes only parts
 * whose inputs differ. Render is RenderAgain into a fresh KeptRender, so every part is made.
 */
#include "Engine.h"

#include <algorithm>
#include <cstring>

#include "PictureArray.h"

namespace {

constexpr uint32_t kWhite = 0x00FFFFFF;

std::string WithoutAmpersands(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != '&') out += c;
    return out;
}

// Text drawing may leave something in the byte that carries no colour; every
// picture we write has it 0.
void ClearFourthByte(PixelImage& img) {
    uint32_t* p = img.Pixels();
    for (size_t i = 0, n = size_t(img.Width()) * img.Height(); i < n; ++i) p[i] &= 0x00FFFFFFu;
}

}  // namespace

// Each destination pixel takes the source pixel at the floor of its proportional position. Copying
// skin columns 64..72 onto 8..392 gives dw 384 and sw 8, so every source column is repeated 48
// times.
void StretchCopy(const PixelImage& src, int sl, int st, int sr, int sb, PixelImage& dst, int dl, int dt, int dr,
                 int db) {
    const int sw = sr - sl, sh = sb - st, dw = dr - dl, dh = db - dt;
    // An empty or inverted rectangle on either side copies nothing and avoids dividing by zero
    // below.
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    // Only the part of the destination rectangle that lies inside dst is written; the source
    // positions are still computed from the unclipped rectangle.
    const int x0 = std::max(dl, 0), x1 = std::min(dr, dst.Width());
    const int y0 = std::max(dt, 0), y1 = std::min(db, dst.Height());
    if (x0 >= x1 || y0 >= y1) return;
    // Source columns for every destination column, worked out once per copy.
    std::vector<int> cols(static_cast<size_t>(x1 - x0));
    // 64-bit products keep offsets times widths from overflowing for pictures up to kMaxMenuSide.
    for (int x = x0; x < x1; ++x) cols[static_cast<size_t>(x - x0)] = sl + static_cast<int>((int64_t(x - dl) * sw) / dw);
    for (int y = y0; y < y1; ++y) {
        const int sy = st + static_cast<int>((int64_t(y - dt) * sh) / dh);
        // Source rows and columns outside src leave the destination pixel as it was, usually the
        // white fill.
        if (sy < 0 || sy >= src.Height()) continue;
        const uint32_t* srow = src.Pixels() + size_t(sy) * src.Width();
        uint32_t* drow = dst.Pixels() + size_t(y) * dst.Width();
        // With equal widths the column map is the identity, so a whole row in range is one memcpy.
        if (sw == dw && sl + (x0 - dl) >= 0 && sl + (x1 - dl) <= src.Width()) {
            std::memcpy(drow + x0, srow + sl + (x0 - dl), size_t(x1 - x0) * 4);
            continue;
        }
        for (int x = x0; x < x1; ++x) {
            const int sx = cols[static_cast<size_t>(x - x0)];
            if (sx >= 0 && sx < src.Width()) drow[x] = srow[sx];
        }
    }
}

// Starts from one line per carriage return, capped at 200, then adds wrap breaks. Words are added
// to a line while the line measures within width, and each overflowing word starts a new line and
// is measured again there. Widths 40 per word and width 100 give "aa bb" on one line and push "cc"
// to a second, so n grows by 1.
int StyleEngine::EstimateLines(const std::string& text, const FontDesc& font, int width) {
    int n = 1;
    for (char c : text) {
        // The 200-line cap bounds the measuring work for very long texts.
        if (n >= 200) break;
        if (c == '\r') ++n;
    }
    std::string rest = text, line;
    int words = 0;
    while (n < 200) {
        size_t p = rest.find(' ');  // 0-based; npos when there is none
        size_t take = 0;            // characters of the word (without its space)
        size_t eat = 0;             // characters taken from rest
        if (p == std::string::npos) {
            // With no space left, the last word is added and measured once more; an empty line
            // with no space left ends the loop without counting that word.
            if (rest.empty() || line.empty()) break;
            line += rest;
            rest.clear();
        } else {
            take = p;
            eat = p + 1;
        }
        const std::string candidate = line + rest.substr(0, take);
        // words > 0 keeps a single word wider than width on its own line instead of breaking
        // forever on it.
        if (text_.Measure(font, candidate).Width > width && words > 0) {
            words = 0;
            ++n;
            // rest is not consumed here, so the same word is tried again on the fresh line.
            line.clear();
        } else {
            ++words;
            line += rest.substr(0, eat);
            rest.erase(0, eat);
        }
    }
    return n;
}

static_assert(kMaxMenuSide <= kMaxMenuPictureSide, "a menu file must hold the largest picture the engine makes");

RenderLayout StyleEngine::ComputeLayout(const RenderDocument& doc, const RenderPhoto* photo) {
    RenderLayout L;
    const int n = static_cast<int>(doc.Buttons.size());
    const int gap = kButtonGapRange.Clamp(doc.ButtonGap);
    if (doc.AutoSizeButtons) {
        int widest = 0;
        for (const RenderButton& b : doc.Buttons) widest = std::max(widest, text_.Measure(doc.ButtonFont, b.Caption).Width);
        // A caption may ask for any width; no button is wider or taller than the
        // largest menu the controls allow.
        L.ButtonWidth = std::min(22 + widest, kMenuWidthRange.max);
        // The first caption's height stands for all of them; the 14 pixels leave 7 above and
        // below, the top offset MakeButtons uses when sizing automatically.
        L.ButtonHeight =
            std::min(14 + (n > 0 ? text_.Measure(doc.ButtonFont, doc.Buttons[0].Caption).Height : 0), kMenuHeightRange.max);
    } else {
        L.ButtonWidth = kButtonWidthRange.Clamp(doc.ButtonWidth);
        L.ButtonHeight = kButtonHeightRange.Clamp(doc.ButtonHeight);
    }
    const int W = L.ButtonWidth, H = L.ButtonHeight;

    if (doc.AutoSizeMenu) {
        // Text column width: wide enough for the title beside the button column, but at least 128.
        int d = text_.Measure(doc.TitleFont, doc.Title).Width + 24 - W;
        if (d <= 128) d = 128;
        std::string longest = doc.MenuText;
        int longestWidth = text_.Measure(doc.TextFont, longest).Width;
        for (const RenderButton& b : doc.Buttons) {
            const int w = text_.Measure(doc.TextFont, b.Description).Width;
            if (w > longestWidth) longest = b.Description, longestWidth = w;
        }
        const int lineHeight = text_.Measure(doc.TextFont, "A").Height;
        const int lines = lineHeight > 0 ? ((H + gap) * n) / lineHeight : 0;
        // No whole line beside the buttons: too narrow at every width.
        const double q = lines > 0 ? double(longestWidth) / lines : 1e300;
        // q is the width each of those lines would need for the longest text. With longestWidth
        // 1000 and 4 lines, q is 250, so d goes from 128 to 256 and stops there. d never exceeds
        // 384 here.
        if (d < q) d = 256;
        if (d < q) d = 384;
        // 72 covers the frames and margins around the text column and the button column.
        L.MenuWidth = d + W + 72;
        const int estimated = EstimateLines(longest, doc.TextFont, d - 15);
        // One line is added to the estimate, plus 40 pixels of margin; the width d - 15 is the
        // text box width set below.
        const int textH = text_.Measure(doc.TextFont, "X").Height * (estimated + 1) + 40;
        const int btnH = (H + gap) * n;
        // 109 is the top band and frame above the text box, which starts at y 109.
        L.MenuHeight = (btnH > textH ? btnH : textH) + 109;
        L.D = d;
        if (photo && doc.UsePhotoAspect && photo->Width > 0 && photo->Height > 0) {
            // A photo of any shape (one pixel by a million) gives a side within
            // the menu's range before it becomes a whole number.
            auto side = [](double v, const SizeRange& range) {
                return static_cast<int>(std::clamp(v, double(range.min), double(kMaxMenuSide)));
            };
            const double pw = photo->Width, ph = photo->Height;
            // The shorter side grows to match the photo's shape. A 500 x 300 menu with a 4:3 photo
            // has 1.67 > 1.33, so the height becomes 500 * 0.75 = 375.
            if (double(L.MenuWidth) / L.MenuHeight > pw / ph) {
                L.MenuHeight = side(L.MenuWidth * (ph / pw), kMenuHeightRange);
            } else {
                L.MenuWidth = side(L.MenuHeight * (pw / ph), kMenuWidthRange);
                // When the width grows, the text column takes all the extra width so the buttons
                // stay at the right edge.
                L.D = L.MenuWidth - W - 72;
            }
        }
    } else {
        L.MenuWidth = kMenuWidthRange.Clamp(doc.MenuWidth);
        L.MenuHeight = kMenuHeightRange.Clamp(doc.MenuHeight);
        // With manual sizes the text column is whatever is left after the buttons and the 72
        // pixels of frame.
        L.D = L.MenuWidth - W - 72;
    }
    // Long texts or an extreme photo shape can ask for any size; the pictures stay
    // within what a screen can show.
    if (L.MenuWidth > kMaxMenuSide) {
        L.MenuWidth = kMaxMenuSide;
        // D shrinks with the capped width so the button column, placed from D, still fits in the
        // menu.
        L.D = std::min(L.D, L.MenuWidth - W - 72);
    }
    if (L.MenuHeight > kMaxMenuSide) L.MenuHeight = kMaxMenuSide;

    const int a = doc.TextShadowDepth;
    // The text box width is the width EstimateLines wrapped at; the shadow box is the same box
    // moved by the shadow depth.
    L.TextBox = {24, 109, L.D - 15, L.MenuHeight - 135};
    L.TextShadowBox = {24 + a, 109 + a, L.D - 15, L.MenuHeight - 135};
    // Buttons stack from y 92 at a pitch of H + gap; with D 256, H 28 and gap 8 they sit at (308,
    // 92), (308, 128) and (308, 164).
    for (int k = 1; k <= n; ++k) L.ButtonPlaces.emplace_back(L.D + 52, 92 + (k - 1) * (H + gap));
    return L;
}

void StyleEngine::Compose(const PixelImage& skin, const RenderLayout& layout, PixelImage& target) {
    const int Wm = layout.MenuWidth, Hm = layout.MenuHeight, d = layout.D;
    target.SetSize(std::max(Wm, 0), std::max(Hm, 0));
    target.Fill(kWhite);
    // Button column edges: X0..X1 and X2..Wm are the fixed 24-pixel skin edges, X1..X2 its
    // stretched middle. B and F are where the bottom pieces of the text frame and button column
    // begin.
    const int X0 = d + 33, X1 = X0 + 24, X2 = Wm - 24, B = Hm - 33, F = Hm - 16;
    auto copy = [&](int sl, int st, int sr, int sb, int dl, int dt, int dr, int db) {
        StretchCopy(skin, sl, st, sr, sb, target, dl, dt, dr, db);
    };
    // Later copies overwrite earlier ones where they overlap, so on a menu narrower than the skin
    // the corners drawn after the middle pieces win.
    copy(64, 0, 72, 76, 8, 0, Wm - 8, 76);
    copy(0, 0, 64, 76, 0, 0, 64, 76);
    copy(72, 0, 136, 76, Wm - 64, 0, Wm, 76);
    copy(33, 76, 46, 117, 33, 76, d, 117);
    copy(33, 129, 46, 162, 33, B, d, Hm);
    copy(0, 117, 33, 129, 0, 117, 33, B);
    copy(46, 117, 79, 129, d, 117, X0, B);
    copy(33, 117, 46, 129, 33, 117, d, B);
    copy(0, 76, 33, 117, 0, 76, 33, 117);
    copy(0, 129, 33, 162, 0, B, 33, Hm);
    copy(46, 76, 79, 117, d, 76, X0, 117);
    copy(46, 129, 79, 162, d, B, X0, Hm);
    // Skin rows of the button column: 76..92 top, 92..124 one button row, 124..140 the gap between
    // buttons, 140..146 filler below the last button, 146..162 the bottom 16 rows.
    copy(103, 76, 112, 92, X1, 76, X2, 92);
    copy(79, 76, 103, 92, X0, 76, X1, 92);
    copy(112, 76, 136, 92, X2, 76, Wm, 92);
    const int n = static_cast<int>(layout.ButtonPlaces.size());
    const int W = layout.ButtonWidth, H = layout.ButtonHeight;
    (void)W;
    int pitch = 0;
    // The layout stores no gap, so it is recovered from the pitch between the first two places
    // minus the button height.
    if (n >= 2) pitch = layout.ButtonPlaces[1].second - layout.ButtonPlaces[0].second;
    const int G = n >= 2 ? pitch - H : 0;
    for (int k = 1; k <= n; ++k) {
        const int y = layout.ButtonPlaces[static_cast<size_t>(k - 1)].second;
        copy(103, 92, 112, 124, X1, y, X2, y + H);
        copy(79, 92, 103, 124, X0, y, X1, y + H);
        copy(112, 92, 136, 124, X2, y, Wm, y + H);
        if (k < n) {
            copy(103, 124, 112, 140, X1, y + H, X2, y + H + G);
            copy(79, 124, 103, 140, X0, y + H, X1, y + H + G);
            copy(112, 124, 136, 140, X2, y + H, Wm, y + H + G);
        }
    }
    // The filler starts below the last button, or right under the top piece when there are no
    // buttons.
    const int yf = n > 0 ? layout.ButtonPlaces[static_cast<size_t>(n - 1)].second + H : 92;
    copy(103, 140, 112, 146, X1, yf, X2, F);
    copy(79, 140, 103, 146, X0, yf, X1, F);
    copy(112, 140, 136, 146, X2, yf, Wm, F);
    copy(103, 146, 112, 162, X1, F, X2, Hm);
    copy(79, 146, 103, 162, X0, F, X1, Hm);
    copy(112, 146, 136, 162, X2, F, Wm, Hm);
}

void StyleEngine::CreateSkinBtns(const RenderDocument& doc, const RenderStyle& style, const RenderLayout& layout,
                                 const PixelImage* scaledPhoto, const RenderPhoto* photo, RenderResult& out) {
    // Every entry is reset before MakeButtons, which writes into pictures by index and expects one
    // entry per button.
    out.ButtonPictures.assign(doc.Buttons.size(), {});
    MakeButtons(doc, style, layout, scaledPhoto, photo, {}, out.ButtonPictures);
}

void StyleEngine::MakeButtons(const RenderDocument& doc, const RenderStyle& style, const RenderLayout& layout,
                              const PixelImage* scaledPhoto, const RenderPhoto* photo, const std::vector<bool>& redraw,
                              std::vector<std::array<PixelImage, 3>>& pictures) {
    const int W = layout.ButtonWidth, H = layout.ButtonHeight;
    const int n = static_cast<int>(doc.Buttons.size());
    // redraw is indexed from 0 while k counts from 1; an empty redraw selects every button.
    auto wanted = [&](int k) { return redraw.empty() || redraw[static_cast<size_t>(k - 1)]; };
    // A zero or negative button size leaves the selected buttons with empty pictures instead of
    // stretching into nothing.
    if (W <= 0 || H <= 0) {
        for (int k = 1; k <= n; ++k)
            if (wanted(k)) pictures[static_cast<size_t>(k - 1)] = {};
        return;
    }
    const FontDesc& font = doc.ButtonFont;
    FontDesc underlined = font;
    underlined.Underline = true;
    // Manual sizes centre the caption vertically, so H 28 with text 16 high gives y0 6.
    const int y0 = doc.AutoSizeButtons ? 7 : (H - text_.Measure(font, "X").Height) / 2;
    std::unique_ptr<PixelSurface> canvas = text_.NewCanvas();

    auto composeState = [&](const PixelImage& skin, int m, PixelImage& state) {
        state.SetSize(W, H);
        state.Fill(kWhite);
        // Each state is a 32 x 32 skin tile at rows 162..194 with 11-pixel corners, stretched to W
        // x H.
        StretchCopy(skin, m + 11, 173, m + 21, 183, state, 11, 5, W - 11, H - 4);
        StretchCopy(skin, m + 11, 162, m + 21, 173, state, 11, 0, W - 10, 11);
        StretchCopy(skin, m + 11, 183, m + 21, 194, state, 11, H - 11, W - 10, H);
        StretchCopy(skin, m, 173, m + 11, 183, state, 0, 10, 11, H - 10);
        StretchCopy(skin, m + 21, 173, m + 32, 183, state, W - 11, 10, W, H - 10);
        StretchCopy(skin, m, 162, m + 11, 173, state, 0, 0, 11, 11);
        StretchCopy(skin, m + 21, 162, m + 32, 173, state, W - 11, 0, W, 11);
        StretchCopy(skin, m, 183, m + 11, 194, state, 0, H - 11, 11, H);
        StretchCopy(skin, m + 21, 183, m + 32, 194, state, W - 11, H - 11, W, H);
    };

    for (int i = 0; i < 3; ++i) {
        // The three states sit side by side in the skin at x 0, 32 and 64.
        const int m = 32 * i;
        PixelImage composed, skinCopy, maskCopy;
        composeState(*style.Skin, m, composed);
        const bool blend = style.Photo && style.Mask && scaledPhoto && photo && photo->Blend;
        if (blend) {
            // The unblended state and its mask tile are kept so each button's blend starts from
            // the skin, not from the previous button's photo.
            skinCopy = composed;
            composeState(*style.Mask, m, maskCopy);
        }
        for (int k = 1; k <= n; ++k) {
            if (!wanted(k)) continue;
            if (blend) {
                const auto& place = layout.ButtonPlaces[static_cast<size_t>(k - 1)];
                // The button's place in the menu selects the part of the scaled photo behind it,
                // so the photo lines up with the background.
                photo->Blend(*scaledPhoto, skinCopy, maskCopy, composed, place.first, place.second);
            }
            canvas->CopyFrom(composed);
            const std::string& c = doc.Buttons[static_cast<size_t>(k - 1)].Caption;
            // Alignment uses the width without ampersands, the width actually drawn.
            const int sw = text_.Measure(font, WithoutAmpersands(c)).Width;
            int x = font.Alignment == 2 ? (W - sw) / 2 : font.Alignment == 1 ? W - sw - 11 : 11;
            int y = y0;
            // The third state draws the caption one pixel right and down.
            if (i == 2) ++x, ++y;
            const int t = doc.ButtonShadowDepth;
            // Only the first ampersand counts: "&Play" draws "" then an underlined "P" then "lay".
            // Any later ampersand is drawn as text.
            const size_t a = c.find('&');
            auto drawPieces = [&](int px, int py, uint32_t color) {
                if (a == std::string::npos) {
                    text_.Draw(*canvas, font, c, px, py, color);
                    return;
                }
                const std::string p1 = c.substr(0, a);
                const std::string p2 = a + 1 < c.size() ? c.substr(a + 1, 1) : std::string();
                const std::string p3 = a + 2 < c.size() ? c.substr(a + 2) : std::string();
                const int w1 = text_.Measure(font, p1).Width;
                const int w2 = text_.Measure(underlined, p2).Width;
                if (!p1.empty()) text_.Draw(*canvas, font, p1, px, py, color);
                if (!p2.empty()) text_.Draw(*canvas, underlined, p2, px + w1, py, color);
                if (!p3.empty()) text_.Draw(*canvas, font, p3, px + w1 + w2, py, color);
            };
            // The shadow is drawn first so the caption covers it.
            if (t > 0) drawPieces(x + t, y + t, doc.ButtonShadowColor);
            drawPieces(x, y, doc.ButtonColor);
            PixelImage& pic = pictures[static_cast<size_t>(k - 1)][static_cast<size_t>(i)];
            pic.CopyFrom(*canvas);
            // The text canvas may set the fourth byte; it is cleared in each copied picture.
            ClearFourthByte(pic);
        }
    }
}

StyleEngine::TitlePlace StyleEngine::PlaceTitle(const RenderDocument& doc, const RenderStyle& style, int menuWidth) {
    TitlePlace at;
    at.Size = text_.Measure(doc.TitleFont, doc.Title);
    at.X = style.TitleX;
    // Right-aligned titles keep a 36-pixel margin.
    if (doc.TitleFont.Alignment == 2) at.X = (menuWidth - at.Size.Width) / 2;
    else if (doc.TitleFont.Alignment == 1) at.X = menuWidth - at.Size.Width - 36;
    // The style's place holds only for its own title height; any other height centres the title in
    // the 76-row top band, e.g. height 30 gives Y 23.
    at.Y = doc.TitleFont.Height == style.DefaultTitleHeight ? style.TitleY : (76 - at.Size.Height) / 2;
    return at;
}

bool StyleEngine::TitleInk(const RenderDocument& doc, const TitlePlace& at, int width, int height, RenderRect& ink) {
    int l = 0, t = 0, r = 0, b = 0;
    if (!text_.DrawnArea(doc.TitleFont, doc.Title, at.X, at.Y, l, t, r, b)) return false;
    const int depth = doc.TitleShadowDepth;
    if (depth > 0) {
        int sl = 0, st = 0, sr = 0, sb = 0;
        if (!text_.DrawnArea(doc.TitleFont, doc.Title, at.X + depth, at.Y + depth, sl, st, sr, sb)) return false;
        // Text and shadow areas are united, so ink covers every pixel either drawing can touch.
        l = std::min(l, sl), t = std::min(t, st), r = std::max(r, sr), b = std::max(b, sb);
    }
    l = std::max(l, 0), t = std::max(t, 0), r = std::min(r, width), b = std::min(b, height);
    // Ink clipped away entirely becomes an empty rectangle.
    ink = r > l && b > t ? RenderRect{l, t, r - l, b - t} : RenderRect{};
    return true;
}

void StyleEngine::DrawTitle(const RenderDocument& doc, const TitlePlace& at, PixelImage& target) {
    const int t = doc.TitleShadowDepth;
    // Shadow before text, as for the buttons.
    if (t > 0) text_.Draw(target, doc.TitleFont, doc.Title, at.X + t, at.Y + t, doc.TitleShadowColor);
    text_.Draw(target, doc.TitleFont, doc.Title, at.X, at.Y, doc.TitleColor);
}

void StyleEngine::Render(const RenderDocument& doc, const RenderStyle& style, const RenderPhoto* photo,
                         RenderResult& out) {
    KeptRender fresh;
    // A fresh KeptRender has no kept inputs, so every part is made.
    RenderAgain(doc, style, photo, fresh);
    out.Layout = std::move(fresh.result_.Layout);
    out.Background = std::move(fresh.result_.Background);
    out.ButtonPictures = std::move(fresh.result_.ButtonPictures);
    // Photo styles make no glyph, so out.Glyph stays as the caller had it.
    if (!style.Photo) out.Glyph = std::move(fresh.result_.Glyph);
}

namespace {

bool SamePicture(const PixelImage& kept, const PixelImage* now) {
    // A missing picture matches only an empty kept one; otherwise sizes and then every pixel must
    // agree.
    if (!now) return kept.Empty();
    return kept.Width() == now->Width() && kept.Height() == now->Height() &&
           std::equal(kept.Pixels(), kept.Pixels() + size_t(kept.Width()) * kept.Height(), now->Pixels());
}

// Copies the rectangle r of src into dst, both of the same size.
void CopyArea(const PixelImage& src, PixelImage& dst, const RenderRect& r) {
    for (int y = r.Top; y < r.Top + r.Height; ++y) {
        // src and dst share one row width, so one offset serves both.
        const size_t at = size_t(y) * src.Width() + size_t(r.Left);
        std::memcpy(dst.Pixels() + at, src.Pixels() + at, size_t(r.Width) * 4);
    }
}

void ClearFourthByte(PixelImage& img, const RenderRect& r) {
    for (int y = r.Top; y < r.Top + r.Height; ++y) {
        uint32_t* p = img.Pixels() + size_t(y) * img.Width() + size_t(r.Left);
        for (int x = 0; x < r.Width; ++x) p[x] &= 0x00FFFFFFu;
    }
}

RenderRect Union(const RenderRect& a, const RenderRect& b) {
    // An empty rectangle adds nothing, so a title with no ink unites to the other one.
    if (a.Width <= 0 || a.Height <= 0) return b;
    if (b.Width <= 0 || b.Height <= 0) return a;
    const int l = std::min(a.Left, b.Left), t = std::min(a.Top, b.Top);
    const int r = std::max(a.Left + a.Width, b.Left + b.Width), bottom = std::max(a.Top + a.Height, b.Top + b.Height);
    return {l, t, r - l, bottom - t};
}

}  // namespace

bool KeptRender::BackgroundInputs::operator==(const BackgroundInputs& o) const {
    return MenuWidth == o.MenuWidth && MenuHeight == o.MenuHeight && D == o.D && ButtonHeight == o.ButtonHeight &&
           ButtonPlaces == o.ButtonPlaces && DrawTitle == o.DrawTitle && PhotoGeneration == o.PhotoGeneration;
}

bool KeptRender::TitleInputs::operator==(const TitleInputs& o) const {
    return Title == o.Title && Font == o.Font && Color == o.Color && ShadowColor == o.ShadowColor &&
           ShadowDepth == o.ShadowDepth && X == o.X && Y == o.Y;
}

bool KeptRender::ButtonInputs::operator==(const ButtonInputs& o) const {
    return Width == o.Width && Height == o.Height && Font == o.Font && Color == o.Color &&
           ShadowColor == o.ShadowColor && ShadowDepth == o.ShadowDepth && AutoSize == o.AutoSize &&
           PhotoGeneration == o.PhotoGeneration;
}

void KeptRender::Forget() {
    DropParts();
    scaled_ = PixelImage();
    // Width -1 matches no layout, so the next photo render scales again; the generation keeps
    // counting so the new scaling never reuses a number kept parts were made with.
    scaledWidth_ = scaledHeight_ = -1;
}

void KeptRender::DropParts() {
    // The scaled photo and its generation are left for the next scaling check.
    valid_ = false;
    result_ = RenderResult();
    plain_ = PixelImage();
    backgroundMade_ = false;
    titleInkKnown_ = false;
    buttonParts_.clear();
    glyphMade_ = false;
}

void StyleEngine::RenderAgain(const RenderDocument& doc, const RenderStyle& style, const RenderPhoto* photo,
                              KeptRender& kept) {
    // Photo parts are made only when the style is a photo style and has a mask, a photo and a
    // scaler.
    const bool photoStyle = style.Photo && photo && photo->Scale && style.Mask;
    // Every part is made from the skin (and a photo style's from its mask): another
    // one, or a tint, makes all of them again.
    if (!kept.valid_ || !SamePicture(kept.skin_, style.Skin) || kept.withMask_ != (style.Mask != nullptr) ||
        (style.Mask && !SamePicture(kept.mask_, style.Mask)) || kept.photo_ != style.Photo ||
        kept.photoStyle_ != photoStyle) {
        // The skin and mask are copied so the next call can compare pixels even if the caller
        // changes its pictures.
        kept.DropParts();
        kept.skin_ = *style.Skin;
        if (style.Mask) kept.mask_ = *style.Mask;
        kept.withMask_ = style.Mask != nullptr;
        kept.photo_ = style.Photo;
        kept.photoStyle_ = photoStyle;
        kept.valid_ = true;
    }
    RenderResult& out = kept.result_;
    // A photo's shape shapes only photo-style menus.
    out.Layout = ComputeLayout(doc, style.Photo ? photo : nullptr);
    RenderLayout& L = out.Layout;

    long photoGeneration = 0;
    if (photoStyle) {
        // A new menu size, a new photo version or no scaling yet scales again and gives a new
        // generation.
        if (kept.scaledWidth_ != L.MenuWidth || kept.scaledHeight_ != L.MenuHeight ||
            kept.scaledVersion_ != photo->Version || kept.scaledGeneration_ == 0) {
            PixelImage scaled;
            photo->Scale(scaled, L.MenuWidth, L.MenuHeight);
            kept.scaled_ = std::move(scaled);
            kept.scaledWidth_ = L.MenuWidth;
            kept.scaledHeight_ = L.MenuHeight;
            kept.scaledVersion_ = photo->Version;
            ++kept.scaledGeneration_;
        }
        photoGeneration = kept.scaledGeneration_;
    }
    const PixelImage* scaled = photoStyle ? &kept.scaled_ : nullptr;

    // Buttons: all of them after a change of size, font, colour or photo; else
    // those whose caption (or, over a photo, place) changed.
    const size_t n = doc.Buttons.size();
    // Buttons show the photo only when it can be blended; then the photo generation joins their
    // inputs, else a rescaled photo would redraw buttons that never show it.
    const bool blend = style.Photo && style.Mask && scaled && photo && photo->Blend;
    KeptRender::ButtonInputs buttons{L.ButtonWidth,      L.ButtonHeight,        doc.ButtonFont,
                                     doc.ButtonColor,    doc.ButtonShadowColor, doc.ButtonShadowDepth,
                                     doc.AutoSizeButtons, blend ? photoGeneration : 0};
    // A change in any shared input redraws every button.
    const bool allButtons = !(buttons == kept.buttons_);
    std::vector<bool> redraw(n, true);
    bool anyButton = false;
    for (size_t k = 0; k < n; ++k) {
        const std::string& caption = doc.Buttons[k].Caption;
        const std::pair<int, int>& place = L.ButtonPlaces[k];
        // A kept button stays when its caption matches and, over a photo, its place too; buttons
        // past the kept count are always made.
        if (!allButtons && k < kept.buttonParts_.size() && kept.buttonParts_[k].Caption == caption &&
            (!blend || kept.buttonParts_[k].Place == place))
            redraw[k] = false;
        anyButton = anyButton || redraw[k];
    }
    // Existing pictures survive the resize and new entries start empty, to be filled since they
    // are marked for redraw.
    out.ButtonPictures.resize(n);
    if (anyButton) MakeButtons(doc, style, L, scaled, photo, redraw, out.ButtonPictures);
    kept.buttons_ = buttons;
    kept.buttonParts_.resize(n);
    for (size_t k = 0; k < n; ++k) kept.buttonParts_[k] = {doc.Buttons[k].Caption, L.ButtonPlaces[k]};

    if (!style.Photo && !kept.glyphMade_) {
        static const int kGlyphTop[3] = {162, 171, 180};
        for (int s = 0; s < 3; ++s) {
            out.Glyph[s].SetSize(21, 9);
            out.Glyph[s].Fill(0);
            // The glyph picture is 21 wide; the 17 skin columns from x 96 fill its left part and
            // the rest stays 0. The three states start at rows 162, 171 and 180.
            StretchCopy(*style.Skin, 96, kGlyphTop[s], 113, kGlyphTop[s] + 9, out.Glyph[s], 0, 0, 17, 9);
        }
        kept.glyphMade_ = true;
    }

    // The background without the title, then the title over it.
    KeptRender::BackgroundInputs background{L.MenuWidth,      L.MenuHeight,    L.D, L.ButtonHeight,
                                            L.ButtonPlaces,   style.DrawTitle, photoGeneration};
    // Button height and places are background inputs because Compose draws the button column's
    // strips at them.
    const bool newBackground = !kept.backgroundMade_ || !(background == kept.background_);
    if (newBackground) {
        Compose(*style.Skin, L, kept.plain_);
        if (photoStyle) {
            PixelImage skinCopy = kept.plain_, maskCopy;
            Compose(*style.Mask, L, maskCopy);
            // The whole menu is blended at offset 0, the same frame MakeButtons offsets each
            // button into.
            photo->Blend(*scaled, skinCopy, maskCopy, kept.plain_, 0, 0);
        }
        kept.background_ = background;
        kept.backgroundMade_ = true;
    }
    const int Wm = kept.plain_.Width(), Hm = kept.plain_.Height();
    if (!style.DrawTitle) {
        // DrawTitle is a background input, so switching it always remakes the background and no
        // old title stays in out.Background.
        if (newBackground) out.Background = kept.plain_;
        kept.titleInkKnown_ = false;
        return;
    }
    const TitlePlace at = PlaceTitle(doc, style, L.MenuWidth);
    // The title's click area pads the text by 4 pixels at the sides and 2 above and below.
    L.TitleArea = {at.X - 4, at.Y - 2, at.Size.Width + 8, at.Size.Height + 4};
    L.TitleAreaSet = true;
    KeptRender::TitleInputs title{doc.Title, doc.TitleFont, doc.TitleColor, doc.TitleShadowColor,
                                  doc.TitleShadowDepth, at.X, at.Y};
    RenderRect ink;
    const bool inkKnown = TitleInk(doc, at, Wm, Hm, ink);
    if (newBackground) {
        out.Background = kept.plain_;
        DrawTitle(doc, at, out.Background);
        ClearFourthByte(out.Background);
    } else if (!(title == kept.title_)) {
        // Only where the old title was and the new one goes: the rest is as it was.
        const RenderRect area = inkKnown && kept.titleInkKnown_ ? Union(kept.titleInk_, ink) : RenderRect{0, 0, Wm, Hm};
        // Only the union of the old and new ink is restored from the plain background; without a
        // known ink, the whole picture is.
        CopyArea(kept.plain_, out.Background, area);
        DrawTitle(doc, at, out.Background);
        // The fourth byte is cleared only in the restored area; the rest was cleared when it was
        // drawn.
        ClearFourthByte(out.Background, area);
    }
    // The title's inputs and ink are kept even after a full background so the next title change
    // can redraw only its area.
    kept.title_ = title;
    kept.titleInk_ = ink;
    kept.titleInkKnown_ = inkKnown;
}
