// demodisc FOLDER: writes the content of a demo disc into FOLDER: the menus
// main.mng and more.mng with every picture drawn here, readme.txt and docs\.
// Shapes are painted pixel by pixel with smooth edges (GDI draws no anti-aliased
// shapes); text goes through GDI so the fonts look as they do elsewhere on Windows.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Bitmap32.h"
#include "DemoContent.h"
#include "Gdi.h"
#include "SharedRoutines.h"

namespace {

using demo::DemoMenu;
using demo::Rect;

// ---- colours: 0x00RRGGBB pixel values --------------------------------------

int R(uint32_t p) { return (p >> 16) & 0xFF; }
int G(uint32_t p) { return (p >> 8) & 0xFF; }
int B(uint32_t p) { return p & 0xFF; }
uint32_t Pix(double r, double g, double b) {
    auto c = [](double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 255.0))); };
    return c(r) << 16 | c(g) << 8 | c(b);
}
uint32_t Mix(uint32_t a, uint32_t b, double t) {
    return Pix(R(a) + (R(b) - R(a)) * t, G(a) + (G(b) - G(a)) * t, B(a) + (B(b) - B(a)) * t);
}
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;
uint32_t Lighter(uint32_t p, double t) { return Mix(p, kWhite, t); }
// Moves the channels away from their mean: more colourful at the same brightness.
uint32_t Saturate(uint32_t p, double factor) {
    const double mean = (R(p) + G(p) + B(p)) / 3.0;
    return Pix(mean + (R(p) - mean) * factor, mean + (G(p) - mean) * factor, mean + (B(p) - mean) * factor);
}
uint32_t Darker(uint32_t p, double t) { return Mix(p, kBlack, t); }
COLORREF Ref(uint32_t p) { return RGB(R(p), G(p), B(p)); }

void Blend(PixelSurface& s, int x, int y, uint32_t p, double alpha) {
    if (x < 0 || y < 0 || x >= s.Width() || y >= s.Height() || alpha <= 0) return;
    uint32_t& d = s.At(x, y);
    d = Mix(d & 0xFFFFFF, p, std::min(alpha, 1.0));
}

// ---- smooth shapes -----------------------------------------------------------

// Signed distance from (px, py) to a rounded rectangle; negative inside.
double RoundRectDistance(double px, double py, double x, double y, double w, double h, double r) {
    const double cx = x + w / 2, cy = y + h / 2;
    const double qx = std::fabs(px - cx) - (w / 2 - r), qy = std::fabs(py - cy) - (h / 2 - r);
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - r;
}

// Pixel coverage of an edge at distance d (one pixel of soft edge).
double Coverage(double d) { return std::clamp(0.5 - d, 0.0, 1.0); }

// Fills a rounded rectangle whose colour depends on the row (t from 0 at the top
// to 1 at the bottom) with smooth edges.
template <typename ColorAt>
void FillRoundRect(PixelSurface& s, double x, double y, double w, double h, double r, ColorAt colorAt,
                   double alpha = 1.0) {
    const int x0 = std::max(0, int(std::floor(x))), x1 = std::min(s.Width(), int(std::ceil(x + w)));
    const int y0 = std::max(0, int(std::floor(y))), y1 = std::min(s.Height(), int(std::ceil(y + h)));
    for (int py = y0; py < y1; ++py) {
        const double t = std::clamp((py + 0.5 - y) / h, 0.0, 1.0);
        const uint32_t c = colorAt(t);
        for (int px = x0; px < x1; ++px)
            Blend(s, px, py, c, alpha * Coverage(RoundRectDistance(px + 0.5, py + 0.5, x, y, w, h, r)));
    }
}

// A one-pixel outline along the edge of the same rounded rectangle.
void StrokeRoundRect(PixelSurface& s, double x, double y, double w, double h, double r, uint32_t c, double alpha) {
    for (int py = std::max(0, int(y) - 1); py < std::min(s.Height(), int(y + h) + 1); ++py)
        for (int px = std::max(0, int(x) - 1); px < std::min(s.Width(), int(x + w) + 1); ++px) {
            const double d = RoundRectDistance(px + 0.5, py + 0.5, x + 0.5, y + 0.5, w - 1, h - 1, r);
            Blend(s, px, py, c, alpha * std::clamp(1.0 - std::fabs(d), 0.0, 1.0));
        }
}

// A soft halo around a rounded rectangle, fading over `spread` pixels.
void Glow(PixelSurface& s, double x, double y, double w, double h, double r, double spread, uint32_t c, double alpha) {
    for (int py = 0; py < s.Height(); ++py)
        for (int px = 0; px < s.Width(); ++px) {
            const double d = RoundRectDistance(px + 0.5, py + 0.5, x, y, w, h, r);
            if (d > 0 && d < spread) Blend(s, px, py, c, alpha * std::pow(1.0 - d / spread, 2));
        }
}

void FillCircle(PixelSurface& s, double cx, double cy, double radius, uint32_t c, double alpha = 1.0) {
    for (int py = int(cy - radius) - 1; py <= int(cy + radius) + 1; ++py)
        for (int px = int(cx - radius) - 1; px <= int(cx + radius) + 1; ++px)
            Blend(s, px, py, c, alpha * Coverage(std::hypot(px + 0.5 - cx, py + 0.5 - cy) - radius));
}

// ---- text --------------------------------------------------------------------

ui::GdiObj<HFONT> MakeFont(const char* face, int pixels, bool bold) {
    return ui::GdiObj<HFONT>(CreateFontA(-pixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                                         DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                         ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, face));
}

// Draws text into the bitmap with a shadow copy offset by `shadow` pixels. Without
// DT_NOPREFIX a "&" underlines the letter after it, as the button captions want.
void Text(ui::Bitmap32& bmp, const std::string& text, RECT r, HFONT font, uint32_t color, uint32_t shadowColor,
          int shadow, UINT format) {
    ui::MemDC mem;
    ui::SelectGuard sel(mem.dc(), bmp.handle());
    ui::SelectGuard f(mem.dc(), font);
    SetBkMode(mem.dc(), TRANSPARENT);
    if (shadow > 0) {
        RECT rs{r.left + shadow, r.top + shadow, r.right + shadow, r.bottom + shadow};
        SetTextColor(mem.dc(), Ref(shadowColor));
        DrawTextA(mem.dc(), text.c_str(), int(text.size()), &rs, format);
    }
    SetTextColor(mem.dc(), Ref(color));
    DrawTextA(mem.dc(), text.c_str(), int(text.size()), &r, format);
    GdiFlush();
}

// GDI may leave its own marks in the fourth byte, which carries no colour in a
// menu file; clearing it keeps the stored pictures clean and better packed.
void ClearFourthByte(PixelSurface& s) {
    uint32_t* p = s.Pixels();
    for (size_t i = 0, n = size_t(s.Width()) * s.Height(); i < n; ++i) p[i] &= 0xFFFFFF;
}

PixelImage Finish(ui::Bitmap32& bmp) {
    GdiFlush();
    ClearFourthByte(bmp);
    PixelImage img;
    img.CopyFrom(bmp);
    return img;
}

// ---- the pictures ---------------------------------------------------------------

// A silver disc: the logo of the title bar, and faintly a watermark.
void DiscLogo(PixelSurface& s, double cx, double cy, double radius, double alpha = 1.0) {
    FillCircle(s, cx + 1, cy + 1.5, radius, kBlack, 0.35 * alpha);
    for (int py = int(cy - radius) - 1; py <= int(cy + radius) + 1; ++py)
        for (int px = int(cx - radius) - 1; px <= int(cx + radius) + 1; ++px) {
            const double dx = px + 0.5 - cx, dy = py + 0.5 - cy, d = std::hypot(dx, dy);
            // Silver with a sheen that turns with the angle, as light plays on a disc.
            const double angle = std::atan2(dy, dx);
            const double sheen = 0.5 + 0.5 * std::cos(2 * angle - 0.8);
            uint32_t c = Mix(0xA9B4C4, 0xF4F7FB, sheen);
            c = Mix(c, Mix(0x9AD0FF, 0xFFD7A0, 0.5 + 0.5 * std::sin(3 * angle)), 0.18 * sheen);
            const double ring = Coverage(d - radius) * (1.0 - Coverage(d - radius * 0.28));
            Blend(s, px, py, c, ring * alpha);
        }
    for (int py = int(cy - radius) - 1; py <= int(cy + radius) + 1; ++py)
        for (int px = int(cx - radius) - 1; px <= int(cx + radius) + 1; ++px) {
            const double d = std::hypot(px + 0.5 - cx, py + 0.5 - cy);
            Blend(s, px, py, 0x6B7687, std::clamp(1.0 - std::fabs(d - radius * 0.42), 0.0, 1.0) * 0.5 * alpha);
            Blend(s, px, py, 0x59626F, std::clamp(1.0 - std::fabs(d - (radius - 0.5)), 0.0, 1.0) * 0.6 * alpha);
        }
}

void PaintBackground(ui::Bitmap32& bmp, const DemoMenu& m) {
    const int w = demo::kMenuWidth, h = demo::kMenuHeight, bar = demo::kTitleBarHeight;
    bmp.SetSize(w, h);
    // Backdrop: a vertical gradient with a soft light behind the middle of the top.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double t = double(y) / (h - 1);
            uint32_t c = Mix(Lighter(m.backdrop, 0.10), Darker(m.backdrop, 0.45), t);
            const double d = std::hypot((x - w * 0.55) / (w * 0.7), (y - bar) / (h * 0.8));
            c = Mix(c, Lighter(m.accent, 0.1), 0.22 * std::max(0.0, 1.0 - d));
            bmp.At(x, y) = c;
        }
    // Faint diagonal lines give the backdrop some texture.
    for (int y = bar; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x + y) % 6 == 0) Blend(bmp, x, y, kWhite, 0.025);

    // Title bar: accent gradient left to right, a gloss over its upper half, a light
    // line at its foot and a shadow under it.
    for (int y = 0; y < bar; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = Mix(Darker(m.accent, 0.35), Lighter(m.accent, 0.12), double(x) / (w - 1));
            if (y < bar / 2) c = Mix(c, kWhite, 0.16 - 0.1 * y / (bar / 2.0));
            else c = Darker(c, 0.12 * (y - bar / 2.0) / (bar / 2.0));
            bmp.At(x, y) = c;
        }
    for (int x = 0; x < w; ++x) {
        bmp.At(x, bar - 1) = Lighter(m.accent, 0.45);
        Blend(bmp, x, bar, kBlack, 0.45);
        Blend(bmp, x, bar + 1, kBlack, 0.2);
        Blend(bmp, x, bar + 2, kBlack, 0.08);
    }
    DiscLogo(bmp, 26, bar / 2.0, 14);

    // A column of few buttons leaves room below it, which a faint disc fills.
    if (!m.doc.Buttons.empty()) {
        const MenuButtonData& last = m.doc.Buttons.back();
        const double room = m.panel.Bottom() - (last.Top + demo::kButtonHeight);
        if (room >= 70) {
            const double radius = std::min(room / 2 - 6, 34.0);
            DiscLogo(bmp, last.Left + demo::kButtonWidth / 2.0, last.Top + demo::kButtonHeight + room / 2 + 2, radius,
                     0.2);
        }
    }

    // Text panel: darkened glass with a thin light frame and a lit top edge.
    const Rect& p = m.panel;
    FillRoundRect(bmp, p.left + 2, p.top + 3, p.width, p.height, 9, [](double) { return kBlack; }, 0.25);
    FillRoundRect(bmp, p.left, p.top, p.width, p.height, 9,
                  [&](double t) { return Mix(Darker(m.backdrop, 0.15), Darker(m.backdrop, 0.55), t); }, 0.85);
    StrokeRoundRect(bmp, p.left, p.top, p.width, p.height, 9, Lighter(m.accent, 0.35), 0.75);
    StrokeRoundRect(bmp, p.left + 1, p.top + 1, p.width - 2, p.height - 2, 8, kWhite, 0.06);

    ui::GdiObj<HFONT> title = MakeFont("Tahoma", 21, true);
    Text(bmp, m.doc.Title, RECT{50, 0, w - 40, bar}, title.get(), kWhite, Darker(m.accent, 0.7), 2,
         DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    ui::GdiObj<HFONT> small = MakeFont("Tahoma", 11, false);
    Text(bmp, m.footer, RECT{18, h - 26, w - 18, h - 6}, small.get(), Lighter(m.backdrop, 0.5), kBlack, 1,
         DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
}

enum State { Normal = 0, Highlighted = 1, Pressed = 2 };

// One button picture: the background under its final place, then a rounded,
// bevelled bar with its caption. Highlighted is lighter and glows; pressed is
// darker and sits one pixel lower and further right.
void PaintButton(ui::Bitmap32& bmp, const ui::Bitmap32& background, const MenuButtonData& b, uint32_t accent,
                 State state) {
    const int w = demo::kButtonWidth, h = demo::kButtonHeight;
    bmp.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bmp.At(x, y) = background.At(b.Left + x, b.Top + y);

    const double inset = 2, r = 8;
    const double shift = state == Pressed ? 1 : 0;
    const double x = inset + shift, y = inset + shift, bw = w - 2 * inset, bh = h - 2 * inset;
    uint32_t base = accent;
    if (state == Highlighted) base = Saturate(Lighter(accent, 0.2), 1.3);
    if (state == Pressed) base = Darker(accent, 0.3);

    if (state == Highlighted) Glow(bmp, x, y, bw, bh, r, 3, Saturate(Lighter(accent, 0.55), 1.6), 1.0);
    else if (state == Normal) FillRoundRect(bmp, x + 1, y + 1.5, bw, bh, r, [](double) { return kBlack; }, 0.3);
    const uint32_t top = Lighter(base, state == Pressed ? 0.05 : 0.3), bottom = Darker(base, 0.3);
    FillRoundRect(bmp, x, y, bw, bh, r, [&](double t) {
        uint32_t c = Mix(top, bottom, t);
        // Gloss on the upper half, a darker lower half: the bevel of a glass bar.
        if (state != Pressed && t < 0.5) c = Mix(c, kWhite, 0.22 * (1 - t * 2) + 0.06);
        if (state == Pressed && t < 0.25) c = Darker(c, 0.25 * (1 - t * 4));
        return c;
    });
    StrokeRoundRect(bmp, x, y, bw, bh, r, Darker(base, 0.55), 0.9);
    if (state != Pressed) StrokeRoundRect(bmp, x + 1, y + 1, bw - 2, bh - 2, r - 1, kWhite, 0.22);

    ui::GdiObj<HFONT> font = MakeFont("Tahoma", 12, true);
    const uint32_t color = state == Pressed ? 0xE4E9F2 : kWhite;
    Text(bmp, b.Caption, RECT{int(x), int(y), int(x + bw), int(y + bh)}, font.get(), color,
         Darker(base, 0.7), 1, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

// The minimise/exit glyph: two small boxes on the title bar, a bar mark on the left
// and an x on the right; state 1 presses the left box, state 2 the right one.
void PaintGlyph(ui::Bitmap32& bmp, const ui::Bitmap32& background, int state) {
    const int w = demo::kGlyphWidth, h = demo::kGlyphHeight;
    const int gx = demo::GlyphLeft(background.Width()), gy = demo::kGlyphTop;
    bmp.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bmp.At(x, y) = background.At(gx + x, gy + y);
    for (int half = 0; half < 2; ++half) {
        const bool pressed = state == half + 1;
        const int left = half * 9;
        FillRoundRect(bmp, left, 0, 8, 9, 2, [&](double t) {
            return pressed ? Mix(0x10203A, 0x1C3050, t) : Mix(0xFFFFFF, 0xB8C8E0, t);
        }, pressed ? 0.75 : 0.32);
        StrokeRoundRect(bmp, left, 0, 8, 9, 2, pressed ? kBlack : kWhite, pressed ? 0.5 : 0.45);
        const uint32_t mark = pressed ? 0xC8D2E2 : kWhite;
        if (half == 0) {
            for (int x = 2; x <= 5; ++x) bmp.At(left + x, 6) = mark;
        } else {
            for (int i = 0; i < 5; ++i) {
                bmp.At(left + 2 + i, 2 + i) = mark;
                bmp.At(left + 6 - i, 2 + i) = mark;
            }
        }
    }
}

void Paint(DemoMenu& m) {
    ui::Bitmap32 background;
    PaintBackground(background, m);
    for (MenuButtonData& b : m.doc.Buttons)
        for (int s = 0; s < 3; ++s) {
            ui::Bitmap32 picture;
            PaintButton(picture, background, b, m.accent, State(s));
            b.Images[s] = Finish(picture);
        }
    for (int s = 0; s < 3; ++s) {
        ui::Bitmap32 glyph;
        PaintGlyph(glyph, background, s);
        m.doc.Glyph[s] = Finish(glyph);
    }
    m.doc.Background = Finish(background);
}

}  // namespace

int main(int argc, char** argv) {
    SetAppTitle("demodisc");
    // A console tool: reports go to standard error instead of message boxes, and
    // an existing menu file is simply replaced.
    SetMessageHook([](const MessageRequest& r) {
        std::fprintf(stderr, "demodisc: %s\n", r.text.c_str());
        return (r.buttons & mbYes) ? mrYes : mrOk;
    });
    if (argc != 2) {
        std::fprintf(stderr, "usage: demodisc FOLDER\n");
        return 2;
    }
    std::string folder = argv[1];
    if (folder.empty()) folder = ".";
    if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
    std::string error;
    if (!demo::WriteDemoDisc(folder, Paint, error)) {
        std::fprintf(stderr, "demodisc: %s\n", error.c_str());
        return 1;
    }
    for (const demo::DemoMenu& m : demo::DemoMenus())
        std::printf("%s%s  \"%s\", %zu buttons\n", folder.c_str(), m.fileName.c_str(), m.doc.Title.c_str(),
                    m.doc.Buttons.size());
    for (const demo::DiscFile& f : demo::DemoFiles()) std::printf("%s%s\n", folder.c_str(), f.path.c_str());
    return 0;
}
