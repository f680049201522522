// Contact sheets of the built-in skins, for looking at the art while drawing it.
//
//   skinsheet SHEET.bmp [PREVIEW.bmp]
//
// SHEET: the sixteen skins and seven masks side by side, untinted, magnified 2x.
// PREVIEW: every style put together as a small menu (title, text, three buttons in
// their three states) and tinted with its first three preset colours the way
// "Auto Adjust" tints, photo styles over a made-up photo. The menu is put together
// roughly the way the editor does it, only far enough to judge the art: the real
// rendering lives in the editor.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "BuiltInStyles.h"
#include "SkinGen.h"

using skingen::Picture;

namespace {

// Draws the built-in skins and masks onto one contact sheet and, when asked, a preview menu per
// style in three tints, then saves each as a 24-bit BMP. Pictures hold 0x00RRGGBB pixels row by
// row. Preview tints the drawn skin, reads the style parameters back from the tinted pixels, and
// builds the menu by stretching skin parts with Copy into the frame and buttons. For photo styles
// it composes the mask with the same layout and blends a made-up photo through it. Captions are
// drawn last with a small 5x7 font.
Picture Blank(int w, int h, uint32_t fill) {
    Picture p;
    p.width = w;
    p.height = h;
    p.pixels.assign(size_t(w) * h, fill);
    return p;
}

// No bounds check: every caller clips its coordinates first.
uint32_t& Px(Picture& p, int x, int y) { return p.pixels[size_t(y) * p.width + x]; }

// Magnifies by replication, so each source pixel becomes a scale x scale block; at scale 2,
// destination x 5 reads source x 2. Only the right and bottom edges are clipped, so x0 and y0 must
// not be negative.
void Paste(Picture& dst, const Picture& src, int x0, int y0, int scale) {
    for (int y = 0; y < src.height * scale; ++y)
        for (int x = 0; x < src.width * scale; ++x)
            if (x0 + x < dst.width && y0 + y < dst.height) Px(dst, x0 + x, y0 + y) = src.At(x / scale, y / scale);
}

// A stretching copy by pixel replication, as the editor copies skin parts.
void Copy(Picture& dst, const Picture& src, int sx0, int sy0, int sx1, int sy1, int dx0, int dy0, int dx1, int dy1) {
    // Nearest-pixel mapping x * sw / dw keeps every read inside the source rectangle: stretching 8
    // columns over 304, x 303 reads column 303 * 8 / 304 = 7. Source reads are unchecked, so the
    // source rectangle must lie inside src; an empty destination draws nothing, and a smaller one
    // shrinks the part.
    const int sw = sx1 - sx0, sh = sy1 - sy0, dw = dx1 - dx0, dh = dy1 - dy0;
    if (dw <= 0 || dh <= 0) return;
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
            const int tx = dx0 + x, ty = dy0 + y;
            if (tx < 0 || ty < 0 || tx >= dst.width || ty >= dst.height) continue;
            Px(dst, tx, ty) = src.At(sx0 + x * sw / dw, sy0 + y * sh / dh);
        }
}

// The auto-adjust tint: the colour gives hue and saturation, the skin its shading.
Picture Tint(const Picture& skin, uint32_t rgb) {
    // r runs from 0.5 for a grey colour down to -0.5 for a fully saturated one; for (40, 90, 170),
    // r = 1 - 130/255 - 0.5 ≈ -0.01.
    const double R = rgb >> 16 & 0xFF, G = rgb >> 8 & 0xFF, B = rgb & 0xFF;
    double cmax = std::max(R, std::max(G, B));
    const double cmin = std::min(R, std::min(G, B));
    // With black, cmax no longer equals any channel, so t gives 0 for all three and the result is
    // shaded grey rather than white.
    if (cmax == 0) cmax = 0.0001;
    const double r = 1 - (cmax - cmin) / 255 - 0.5;
    // Testing c == cmax first means a grey colour never divides by cmax - cmin = 0; for (40, 90,
    // 170) this gives tR 0, tG ≈ 0.385 and tB 1.
    const auto t = [&](double c) { return c == cmax ? 1.0 : (c == cmin ? 0.0 : (c - cmin) / (cmax - cmin)); };
    const double tR = t(R), tG = t(G), tB = t(B);
    Picture out = skin;
    for (uint32_t& px : out.pixels) {
        // Bytes taken low to high: blue, green, red.
        const double b0 = px & 0xFF, b1 = px >> 8 & 0xFF, b2 = px >> 16 & 0xFF;
        // Only pixels whose green is strictly the largest channel follow the colour; all others
        // keep their skin value.
        if (!(b1 > b0 && b1 > b2)) continue;
        const double pmin = std::min(b0, b2);
        // hi and lo become the brightest and darkest channels of the result, drawn from the
        // pixel's green and its smaller other channel.
        double hi = b1 - (b1 - pmin) * r;
        const double lo = pmin + (hi - pmin) * r;
        if (hi == 0) hi = 0.0001;
        const double span = hi - lo;
        const auto ch = [](double v) { return uint32_t(std::max(0.0, std::min(255.0, v))); };
        // Green 200 with red and blue 50, tinted (40, 90, 170), gives hi ≈ 201.5 and lo ≈ 48.5, so
        // the pixel becomes (48, 107, 201).
        px = ch(lo + tR * span) << 16 | ch(lo + tG * span) << 8 | ch(lo + tB * span);
    }
    return out;
}

// A made-up photo: evening sky, sun, hills and a lake.
Picture Photo(int w, int h) {
    Picture p = Blank(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Coordinates are normalised to 0..1, so the scene scales with any size.
            const double u = double(x) / w, v = double(y) / h;
            double r = 60 + 190 * v, g = 90 + 110 * v, b = 200 - 60 * v;
            const double dx = u - 0.7, dy = v - 0.35;
            // The sun's radius is about 0.077 in normalised units, so on a non-square picture it
            // comes out as an ellipse.
            if (dx * dx + dy * dy < 0.006) r = 255, g = 220, b = 120;
            // Hills cover everything below this curve; the lake below 0.8 is painted over them.
            const double hill = 0.55 + 0.12 * (u - 0.3) * (u - 0.3) * 4 - 0.08 * u;
            if (v > hill) r = 40 + 40 * u, g = 100 + 50 * (v - hill), b = 50;
            if (v > 0.8) r = 50, g = 90 + 40 * u, b = 150 + 50 * (v - 0.8) * 5;
            // Diagonal stripes of extra green, only below the hill line, which includes the lake.
            if ((x / 7 + y / 5) % 9 == 0 && v > hill) g += 25;
            // Green is clamped because of the stripe's extra 25.
            p.pixels[size_t(y) * w + x] = uint32_t(r) << 16 | uint32_t(std::min(g, 255.0)) << 8 | uint32_t(b);
        }
    return p;
}

// 5 x 7 capitals, enough to judge how captions sit on the art.
const char* Letter(char c) {
    // Each glyph is 35 characters, seven rows of five, '#' for ink; any other character, lower
    // case and space included, draws nothing.
    switch (c) {
        case 'A': return " ### #   ##   #######   ##   ##   #";
        case 'B': return "#### #   ######  #   ##   ##   #### ";
        case 'C': return " ### #   ##    #    #    #   # ### ";
        case 'D': return "#### #   ##   ##   ##   ##   ##### ";
        case 'E': return "######    #### #    #    #    #####";
        case 'H': return "#   ##   #######   ##   ##   ##   #";
        case 'I': return " ###   #    #    #    #    #   ### ";
        case 'L': return "#    #    #    #    #    #    #####";
        case 'M': return "#   ### ### # ##   ##   ##   ##   #";
        case 'N': return "#   ###  ## # ##  ###   ##   ##   #";
        case 'O': return " ### #   ##   ##   ##   ##   # ### ";
        case 'R': return "#### #   ##   ##### #  # #   ##   #";
        case 'S': return " ####     #    ###     #    #####  ";
        case 'T': return "#####  #    #    #    #    #    #  ";
        case 'U': return "#   ##   ##   ##   ##   ##   # ### ";
        case 'W': return "#   ##   ##   ## # ## # ### ###   #";
        case 'X': return "#   # # #   #   # #  # # #   ##   #";
        case 'Y': return "#   # # #   #    #    #    #    #  ";
        default: return "                                   ";
    }
}

// Six columns per letter, five of glyph and one of gap, so the width includes a trailing gap
// column.
int TextWidth(const char* s, int scale) { return int(std::strlen(s)) * 6 * scale; }

// Clips each pixel against the picture, so text may start off the edge.
void Text(Picture& p, const char* s, int x, int y, int scale, uint32_t rgb) {
    for (int i = 0; s[i]; ++i) {
        const char* g = Letter(s[i]);
        for (int gy = 0; gy < 7; ++gy)
            for (int gx = 0; gx < 5; ++gx)
                if (g[gy * 5 + gx] == '#')
                    for (int a = 0; a < scale; ++a)
                        for (int b = 0; b < scale; ++b) {
                            const int tx = x + (i * 6 + gx) * scale + a, ty = y + gy * scale + b;
                            if (tx >= 0 && ty >= 0 && tx < p.width && ty < p.height) Px(p, tx, ty) = rgb;
                        }
    }
}

// The shadow is drawn first, offset depth pixels right and down, so the text covers it; a depth of
// 0 or less draws no shadow.
void ShadowText(Picture& p, const char* s, int x, int y, int scale, uint32_t rgb, uint32_t shadow, int depth) {
    if (depth > 0) Text(p, s, x + depth, y + depth, scale, shadow);
    Text(p, s, x, y, scale, rgb);
}

// Mask 255 keeps the target pixel, 0 shows the photo, in between mixes linearly; only the mask's
// low byte is read. Photo reads past its right or bottom edge repeat the edge pixel, and the mask
// must be at least as large as the target.
void Blend(Picture& target, const Picture& photo, const Picture& mask, int ox, int oy) {
    for (int y = 0; y < target.height; ++y)
        for (int x = 0; x < target.width; ++x) {
            const int px = std::min(ox + x, photo.width - 1), py = std::min(oy + y, photo.height - 1);
            const double a = (mask.At(x, y) & 0xFF) / 255.0;
            const uint32_t s = target.At(x, y), f = photo.At(px, py);
            uint32_t out = 0;
            // Shifts 0, 8 and 16 cover blue, green and red; the top byte stays 0.
            for (int sh = 0; sh <= 16; sh += 8) {
                const double v = (1 - a) * (f >> sh & 0xFF) + a * (s >> sh & 0xFF);
                out |= uint32_t(v) << sh;
            }
            Px(target, x, y) = out;
        }
}

// Button size, gap between buttons and button count, and the x where the button column starts; the
// menu comes out 320 by 229.
constexpr int kW = 120, kH = 28, kG = 8, kN = 3, kD = 128;
constexpr int kMenuW = kD + kW + 72, kMenuH = 109 + 120;

Picture ComposeBackground(const Picture& s) {
    // With these sizes, X0 161, X1 185, X2 296, B 196 and F 213.
    const int W = kMenuW, H = kMenuH, d = kD, X0 = d + 33, X1 = X0 + 24, X2 = W - 24, B = H - 33, F = H - 16;
    Picture m = Blank(W, H, 0xFFFFFF);
    // Each stretched middle is drawn before the fixed ends and corners, so those pieces overwrite
    // any overlap.
    Copy(m, s, 64, 0, 72, 76, 8, 0, W - 8, 76);
    Copy(m, s, 0, 0, 64, 76, 0, 0, 64, 76);
    Copy(m, s, 72, 0, 136, 76, W - 64, 0, W, 76);
    // Text column sheet parts: columns 0..33, 33..46 and 46..79 by rows 76..117, 117..129 and
    // 129..162, the middles stretched.
    Copy(m, s, 33, 76, 46, 117, 33, 76, d, 117);
    Copy(m, s, 33, 129, 46, 162, 33, B, d, H);
    Copy(m, s, 0, 117, 33, 129, 0, 117, 33, B);
    Copy(m, s, 46, 117, 79, 129, d, 117, X0, B);
    Copy(m, s, 33, 117, 46, 129, 33, 117, d, B);
    Copy(m, s, 0, 76, 33, 117, 0, 76, 33, 117);
    Copy(m, s, 0, 129, 33, 162, 0, B, 33, H);
    Copy(m, s, 46, 76, 79, 117, d, 76, X0, 117);
    Copy(m, s, 46, 129, 79, 162, d, B, X0, H);
    // Button column sheet parts: columns 79..103, 103..112 and 112..136, rows 76..92 for the top.
    Copy(m, s, 103, 76, 112, 92, X1, 76, X2, 92);
    Copy(m, s, 79, 76, 103, 92, X0, 76, X1, 92);
    Copy(m, s, 112, 76, 136, 92, X2, 76, W, 92);
    // Buttons start at y 92, 128 and 164; 32 sheet rows shrink to 28, and gap rows are only placed
    // between buttons.
    for (int k = 0; k < kN; ++k) {
        const int y = 92 + k * (kH + kG);
        Copy(m, s, 103, 92, 112, 124, X1, y, X2, y + kH);
        Copy(m, s, 79, 92, 103, 124, X0, y, X1, y + kH);
        Copy(m, s, 112, 92, 136, 124, X2, y, W, y + kH);
        if (k < kN - 1) {
            Copy(m, s, 103, 124, 112, 140, X1, y + kH, X2, y + kH + kG);
            Copy(m, s, 79, 124, 103, 140, X0, y + kH, X1, y + kH + kG);
            Copy(m, s, 112, 124, 136, 140, X2, y + kH, W, y + kH + kG);
        }
    }
    // The footer starts where the last button ends, 92 + 3 * 36 - 8 = 192, and its 6 sheet rows
    // stretch to F.
    const int yf = 92 + kN * (kH + kG) - kG;
    Copy(m, s, 103, 140, 112, 146, X1, yf, X2, F);
    Copy(m, s, 79, 140, 103, 146, X0, yf, X1, F);
    Copy(m, s, 112, 140, 136, 146, X2, yf, W, F);
    Copy(m, s, 103, 146, 112, 162, X1, F, X2, H);
    Copy(m, s, 79, 146, 103, 162, X0, F, X1, H);
    Copy(m, s, 112, 146, 136, 162, X2, F, W, H);
    return m;
}

Picture ComposeButton(const Picture& s, int state) {
    // The three templates sit side by side, 32 pixels each, from sheet row 162; each is cut 11,
    // 10, 11 both ways.
    const int m = 32 * state, W = kW, H = kH;
    Picture b = Blank(W, H, 0);
    Copy(b, s, m + 11, 173, m + 21, 183, 11, 5, W - 11, H - 4);
    Copy(b, s, m + 11, 162, m + 21, 173, 11, 0, W - 10, 11);
    Copy(b, s, m + 11, 183, m + 21, 194, 11, H - 11, W - 10, H);
    Copy(b, s, m, 173, m + 11, 183, 0, 10, 11, H - 10);
    Copy(b, s, m + 21, 173, m + 32, 183, W - 11, 10, W, H - 10);
    // Corners go last so they cover the overlapping edges and centre.
    Copy(b, s, m, 162, m + 11, 173, 0, 0, 11, 11);
    Copy(b, s, m + 21, 162, m + 32, 173, W - 11, 0, W, 11);
    Copy(b, s, m, 183, m + 11, 194, 0, H - 11, 11, H);
    Copy(b, s, m + 21, 183, m + 32, 194, W - 11, H - 11, W, H);
    return b;
}

Picture Preview(int style, uint32_t colour) {
    const BuiltInStyle& st = BuiltInStyles()[size_t(style)];
    const Picture raw = skingen::DrawSkin(style);
    const Picture skin = Tint(raw, colour);
    // Parameters are read from the tinted picture, so caption colours and shadows follow the tint.
    PixelImage asRead(skin.width, skin.height);
    std::copy(skin.pixels.begin(), skin.pixels.end(), asRead.Pixels());
    StyleParams p;
    ReadStyleParams(asRead, &p);
    Picture menu = ComposeBackground(skin);
    Picture photo, mask;
    if (st.params.photo) {
        photo = Photo(kMenuW, kMenuH);
        mask = skingen::DrawMask(style);
        // The mask is composed with the same layout, so it lines up pixel for pixel with the menu.
        Blend(menu, photo, ComposeBackground(mask), 0, 0);
    } else {
        // Non-photo styles get the 17 by 9 glyph right of the templates, 5 pixels in from the top
        // right.
        Copy(menu, skin, 96, 162, 113, 171, kMenuW - 22, 5, kMenuW - 5, 14);
    }
    if (style != 15) {
        // Captions are scaled by whole pixels: 4 for title fonts of height 29 and up, else 3.
        const int scale = st.titleFont.height >= 29 ? 4 : 3;
        const char* title = "MY DISC";
        const int x = st.titleFont.alignment == kAlignCentre ? (kMenuW - TextWidth(title, scale)) / 2 : st.titleX;
        ShadowText(menu, title, x, st.titleY + 2, scale, p.titleColor, p.titleShadowColor, p.titleShadowDepth);
    }
    // Four lines at a 16-pixel pitch from y 112, the last one shorter.
    for (int line = 0; line < 4; ++line)
        ShadowText(menu, line == 3 ? "WELCOME" : "WELCOME TO MY DISC", 24, 112 + line * 16, 1, p.textColor,
                   p.textShadowColor, p.textShadowDepth);
    const char* captions[kN] = {"INSTALL", "BROWSE", "EXIT"};
    for (int k = 0; k < kN; ++k) {
        Picture b = ComposeButton(skin, k);
        const int bx = kD + 52, by = 92 + k * (kH + kG);
        // The photo is offset by the button's position, so the button shows the part of the photo
        // behind it.
        if (st.params.photo) Blend(b, photo, ComposeButton(mask, k), bx, by);
        const int tw = TextWidth(captions[k], 2);
        // At scale 2 a caption is 14 pixels tall, so y is 7; centred "INSTALL" is 84 wide, x 18.
        // The third button's caption moves one pixel right and down.
        const int x = (st.buttonFont.alignment == kAlignCentre ? (kW - tw) / 2 : 11) + (k == 2),
                  y = (kH - 14) / 2 + (k == 2);
        ShadowText(b, captions[k], x, y, 2, p.buttonColor, p.buttonShadowColor, p.buttonShadowDepth);
        Paste(menu, b, bx, by, 1);
    }
    return menu;
}

// Fails when the file cannot be opened, is written short or does not close; an opened file is
// closed in every case.
bool Save(const std::string& path, const Picture& p) {
    const std::vector<uint8_t> bytes = skingen::Bmp24(p);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit code 2 for wrong usage, 1 when a file cannot be written.
    if (argc < 2) {
        std::fprintf(stderr, "usage: skinsheet SHEET.bmp [PREVIEW.bmp]\n");
        return 2;
    }
    // Each cell holds a skin doubled in size with a 6-pixel border on every side.
    constexpr int kCellW = kSkinWidth * 2 + 12, kCellH = kSkinHeight * 2 + 12, kColumns = 8;
    // One cell per skin plus one per photo style's mask; rows round up, so 23 cells give (23 + 7)
    // / 8 = 3 rows.
    const int count = kBuiltInStyleCount + (kBuiltInStyleCount - kFirstPhotoStyle);
    Picture sheet = Blank(kCellW * kColumns, kCellH * ((count + kColumns - 1) / kColumns), 0x808080);
    int cell = 0;
    for (int style = 0; style < kBuiltInStyleCount; ++style, ++cell)
        Paste(sheet, skingen::DrawSkin(style), (cell % kColumns) * kCellW + 6, (cell / kColumns) * kCellH + 6, 2);
    // cell continues from the skins, so masks follow them on the same grid.
    for (int style = kFirstPhotoStyle; style < kBuiltInStyleCount; ++style, ++cell)
        Paste(sheet, skingen::DrawMask(style), (cell % kColumns) * kCellW + 6, (cell / kColumns) * kCellH + 6, 2);
    if (!Save(argv[1], sheet)) {
        std::fprintf(stderr, "skinsheet: cannot write %s\n", argv[1]);
        return 1;
    }
    if (argc > 2) {
        constexpr int kTints = 3, kGap = 8;
        // One row per style, one column per tint.
        Picture all = Blank((kMenuW + kGap) * kTints, (kMenuH + kGap) * kBuiltInStyleCount, 0x404040);
        for (int style = 0; style < kBuiltInStyleCount; ++style)
            for (int t = 0; t < kTints; ++t)
                Paste(all, Preview(style, BuiltInStyles()[size_t(style)].params.presets[size_t(t)]),
                      t * (kMenuW + kGap), style * (kMenuH + kGap), 1);
        if (!Save(argv[2], all)) {
            std::fprintf(stderr, "skinsheet: cannot write %s\n", argv[2]);
            return 1;
        }
    }
    return 0;
}
