#include "EditorArtGen.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace editorart {

namespace {

// --- Colours ----------------------------------------------------------------

struct Col {
    double r, g, b;  // 0..255
};

Col Rgb(uint32_t v) { return {double((v >> 16) & 255), double((v >> 8) & 255), double(v & 255)}; }

double Clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

// Hermite step from e0 to e1: soft edges without a visible corner in the ramp.
double Step(double e0, double e1, double x) {
    const double s = Clamp01((x - e0) / (e1 - e0));
    return s * s * (3.0 - 2.0 * s);
}

Col Mix(Col a, Col b, double t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Col Lighten(Col c, double t) { return Mix(c, Col{255, 255, 255}, t); }
Col Darken(Col c, double t) { return Mix(c, Col{0, 0, 0}, t); }

double Len(double x, double y) { return std::sqrt(x * x + y * y); }

// --- Shapes -------------------------------------------------------------------
//
// Signed distances in pixels, negative inside. Pixel (i, j) covers [i, i+1) x
// [j, j+1), so a box with whole-number edges fills whole pixels and stays crisp.

using Shape = std::function<double(double, double)>;
using Paint = std::function<Col(double, double)>;

struct Pt {
    double x, y;
};

Shape Circle(double cx, double cy, double r) {
    return [=](double x, double y) { return Len(x - cx, y - cy) - r; };
}

Shape Ellipse(double cx, double cy, double rx, double ry) {
    // Distance approximated by scaling; exact enough for highlights and shadows.
    const double k = std::min(rx, ry);
    return [=](double x, double y) { return (Len((x - cx) / rx, (y - cy) / ry) - 1.0) * k; };
}

Shape Box(double x0, double y0, double x1, double y1, double r = 0.0) {
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const double hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
    return [=](double x, double y) {
        const double qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
        return Len(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
    };
}

Shape Polygon(std::vector<Pt> v) {
    return [v = std::move(v)](double x, double y) {
        double d = (x - v[0].x) * (x - v[0].x) + (y - v[0].y) * (y - v[0].y);
        double s = 1.0;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            const double ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
            const double wx = x - v[i].x, wy = y - v[i].y;
            const double h = Clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
            const double bx = wx - ex * h, by = wy - ey * h;
            d = std::min(d, bx * bx + by * by);
            const bool c1 = y >= v[i].y, c2 = y < v[j].y, c3 = ex * wy > ey * wx;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}

// A stroke of the given width along the line through the points, round at the
// joints and ends.
Shape Stroke(std::vector<Pt> v, double width) {
    return [v = std::move(v), width](double x, double y) {
        double d = 1e9;
        for (size_t i = 0; i + 1 < v.size(); ++i) {
            const double ex = v[i + 1].x - v[i].x, ey = v[i + 1].y - v[i].y;
            const double wx = x - v[i].x, wy = y - v[i].y;
            const double h = Clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
            d = std::min(d, Len(wx - ex * h, wy - ey * h));
        }
        return d - width / 2;
    };
}

// Everything on the left of the directed line from a to b (y grows downwards, so
// "left" is counter-clockwise on screen).
Shape LeftOf(Pt a, Pt b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len = Len(dx, dy);
    return [=](double x, double y) { return ((x - a.x) * dy - (y - a.y) * dx) / len; };
}

Shape Union(Shape a, Shape b) {
    return [=](double x, double y) { return std::min(a(x, y), b(x, y)); };
}
// A union whose seam is rounded over k pixels.
Shape SmoothUnion(Shape a, Shape b, double k) {
    return [=](double x, double y) {
        const double da = a(x, y), db = b(x, y);
        const double h = Clamp01(0.5 + 0.5 * (db - da) / k);
        return db + (da - db) * h - k * h * (1.0 - h);
    };
}
Shape Intersect(Shape a, Shape b) {
    return [=](double x, double y) { return std::max(a(x, y), b(x, y)); };
}
Shape Subtract(Shape a, Shape b) {
    return [=](double x, double y) { return std::max(a(x, y), -b(x, y)); };
}
// The band of the given width centred on the shape's edge.
Shape Outline(Shape a, double width) {
    return [=](double x, double y) { return std::fabs(a(x, y)) - width / 2; };
}
// The shape shrunk by d pixels (grown for negative d).
Shape Inset(Shape a, double d) {
    return [=](double x, double y) { return a(x, y) + d; };
}
Shape Offset(Shape a, double dx, double dy) {
    return [=](double x, double y) { return a(x - dx, y - dy); };
}
// The innermost pixel ring of a shape: its 1-pixel border.
Shape Rim(Shape a) { return Outline(Inset(a, 0.5), 1.0); }

// A five-pointed star with its top point up.
Shape Star(double cx, double cy, double outer, double inner) {
    // Unit vectors at 18-degree steps from straight up, written out so that no
    // library trigonometry is needed.
    static const Pt kDirs[10] = {{0, -1},
                                 {0.5877852523, -0.8090169944},
                                 {0.9510565163, -0.3090169944},
                                 {0.9510565163, 0.3090169944},
                                 {0.5877852523, 0.8090169944},
                                 {0, 1},
                                 {-0.5877852523, 0.8090169944},
                                 {-0.9510565163, 0.3090169944},
                                 {-0.9510565163, -0.3090169944},
                                 {-0.5877852523, -0.8090169944}};
    std::vector<Pt> v;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        v.push_back({cx + kDirs[i].x * r, cy + kDirs[i].y * r});
    }
    return Polygon(v);
}

// --- Paints -------------------------------------------------------------------

Paint Solid(Col c) {
    return [=](double, double) { return c; };
}
Paint Linear(Pt p0, Col c0, Pt p1, Col c1) {
    const double dx = p1.x - p0.x, dy = p1.y - p0.y, dd = dx * dx + dy * dy;
    return [=](double x, double y) { return Mix(c0, c1, ((x - p0.x) * dx + (y - p0.y) * dy) / dd); };
}
Paint Vertical(double y0, Col c0, double y1, Col c1) { return Linear({0, y0}, c0, {0, y1}, c1); }
Paint Radial(Pt c, double r, Col c0, Col c1) {
    return [=](double x, double y) { return Mix(c0, c1, Len(x - c.x, y - c.y) / r); };
}

// --- Layers -------------------------------------------------------------------

// Premultiplied colour with coverage, composited "over".
class Layer {
public:
    Layer(int w, int h) : w_(w), h_(h), px_(size_t(w) * h * 4, 0.0) {}

    int Width() const { return w_; }
    int Height() const { return h_; }

    void Over(int x, int y, Col c, double a) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_ || a <= 0.0) return;
        double* p = &px_[(size_t(y) * w_ + x) * 4];
        p[0] = c.r * a + p[0] * (1.0 - a);
        p[1] = c.g * a + p[1] * (1.0 - a);
        p[2] = c.b * a + p[2] * (1.0 - a);
        p[3] = a + p[3] * (1.0 - a);
    }

    // The shape, anti-aliased over one pixel.
    void Fill(const Shape& shape, const Paint& paint, double opacity = 1.0) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const double d = shape(x + 0.5, y + 0.5);
                if (d >= 0.5) continue;
                Over(x, y, paint(x + 0.5, y + 0.5), Clamp01(0.5 - d) * opacity);
            }
    }
    void Fill(const Shape& shape, Col c, double opacity = 1.0) { Fill(shape, Solid(c), opacity); }

    // A soft-edged shape, fading out from spread/2 inside to spread outside: shadows
    // and glows.
    void Soft(const Shape& shape, Col c, double spread, double opacity) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const double d = shape(x + 0.5, y + 0.5);
                Over(x, y, c, (1.0 - Step(-spread / 2, spread, d)) * opacity);
            }
    }

    // Colour laid over the shape with a strength that varies from point to point:
    // glows and sheens that must stay inside it.
    void Tint(const Shape& within, Col c, const std::function<double(double, double)>& amount) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const double cover = Clamp01(0.5 - within(x + 0.5, y + 0.5));
                if (cover > 0) Over(x, y, c, cover * amount(x + 0.5, y + 0.5));
            }
    }

    // A shape filled and then bordered by a 1-pixel line on its inside.
    void Framed(const Shape& shape, const Paint& paint, Col line) {
        Fill(shape, paint);
        Fill(Rim(shape), line);
    }

    // A small bitmap: '#' paints a whole pixel, '+' half of one, anything else
    // nothing.
    void Bitmap(const std::vector<const char*>& rows, int x0, int y0, Col c, double opacity = 1.0) {
        for (size_t j = 0; j < rows.size(); ++j)
            for (int i = 0; rows[j][i]; ++i) {
                const char ch = rows[j][i];
                if (ch == '#') Over(x0 + i, y0 + int(j), c, opacity);
                else if (ch == '+') Over(x0 + i, y0 + int(j), c, 0.5 * opacity);
            }
    }

    // Another layer laid over this one with its top left corner at (dx, dy).
    void Draw(const Layer& o, int dx, int dy) {
        for (int y = 0; y < o.h_; ++y)
            for (int x = 0; x < o.w_; ++x) {
                const double* q = &o.px_[(size_t(y) * o.w_ + x) * 4];
                if (q[3] <= 0.0) continue;
                // q is premultiplied: divide out before Over multiplies again.
                Over(x + dx, y + dy, {q[0] / q[3], q[1] / q[3], q[2] / q[3]}, q[3]);
            }
    }

    Layer MirroredX() const {
        Layer m(w_, h_);
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                for (int k = 0; k < 4; ++k) m.px_[(size_t(y) * w_ + x) * 4 + k] = px_[(size_t(y) * w_ + (w_ - 1 - x)) * 4 + k];
        return m;
    }
    Layer MirroredY() const {
        Layer m(w_, h_);
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                for (int k = 0; k < 4; ++k) m.px_[(size_t(y) * w_ + x) * 4 + k] = px_[(size_t(h_ - 1 - y) * w_ + x) * 4 + k];
        return m;
    }

    double Alpha(int x, int y) const { return px_[(size_t(y) * w_ + x) * 4 + 3]; }
    // The colour over a background of the given colour.
    Col On(int x, int y, Col under) const {
        const double* p = &px_[(size_t(y) * w_ + x) * 4];
        return {p[0] + under.r * (1.0 - p[3]), p[1] + under.g * (1.0 - p[3]), p[2] + under.b * (1.0 - p[3])};
    }

private:
    int w_, h_;
    std::vector<double> px_;
};

uint8_t Channel(double v) { return uint8_t(std::floor(std::max(0.0, std::min(255.0, v)) + 0.5)); }
uint32_t Pack(Col c) { return uint32_t(Channel(c.r)) << 16 | uint32_t(Channel(c.g)) << 8 | Channel(c.b); }

Picture Blank(int w, int h) {
    Picture p;
    p.width = w;
    p.height = h;
    p.pixels.assign(size_t(w) * h, 0);
    return p;
}

// The layer over a solid colour.
Picture Opaque(const Layer& l, Col under) {
    Picture p = Blank(l.Width(), l.Height());
    for (int y = 0; y < l.Height(); ++y)
        for (int x = 0; x < l.Width(); ++x) p.pixels[size_t(y) * l.Width() + x] = Pack(l.On(x, y, under));
    return p;
}

// The layer on a key colour. A pixel covered less than `threshold` becomes the
// key; the rest are blended against `matte`, the colour the picture is usually
// seen on, so their anti-aliased edges carry no tint of the key.
Picture Keyed(const Layer& l, uint32_t key, Col matte, double threshold) {
    Picture p = Blank(l.Width(), l.Height());
    for (int y = 0; y < l.Height(); ++y)
        for (int x = 0; x < l.Width(); ++x) {
            uint32_t v = l.Alpha(x, y) < threshold ? key : Pack(l.On(x, y, matte));
            // a drawn pixel that happened to come out as the key would vanish
            if (l.Alpha(x, y) >= threshold && v == key) v ^= 0x000100;
            p.pixels[size_t(y) * l.Width() + x] = v;
        }
    return p;
}

// Light desktop tool windows: what keyed pictures are blended against.
const Col kMatte = Rgb(0xECECEC);

// --- Shared looks -------------------------------------------------------------

const Col kInk = Rgb(0x262C38);          // letters and fine marks
const Col kPaperLine = Rgb(0x6E7C92);    // outlines of paper
const Col kPaperTop = Rgb(0xFFFFFF), kPaperBottom = Rgb(0xE3E9F2);
const Col kTextLine = Rgb(0x9DB1CF);     // text hinted on paper
const Col kBlueLight = Rgb(0x6BA6EE), kBlue = Rgb(0x2F6FD0), kBlueDark = Rgb(0x1A4A9C), kBlueLine = Rgb(0x163C80);
const Col kGold = Rgb(0xFFD24A), kGoldDark = Rgb(0xE3A21A), kGoldLine = Rgb(0x9A6410);
const Col kGreen = Rgb(0x49B04F), kGreenLight = Rgb(0x8EDB7A), kGreenLine = Rgb(0x1E6E28);
const Col kRed = Rgb(0xD9412E), kRedLight = Rgb(0xF47B62), kRedLine = Rgb(0x8C2016);
const Col kSteelLight = Rgb(0xF2F4F7), kSteel = Rgb(0xB4BCC8), kSteelLine = Rgb(0x5E6878);

// --- Palette title bar ---------------------------------------------------------

// The bar's colour in row y (0 at the top).
Col PaletteBarRow(int y) {
    const double u = (y - 1) / double(kPaletteBarHeight - 3);
    Col c = Mix(Rgb(0x3F7CD2), Rgb(0x1D4B9C), u);
    // a faint sheen over the upper half, as on glass
    if (y <= 8) c = Lighten(c, 0.06 * (1.0 - (y - 1) / 8.0));
    if (y == 0) c = Rgb(0x8DBAF0);
    if (y == kPaletteBarHeight - 1) c = Rgb(0x132F66);
    return c;
}

Layer PaletteBarLayer() {
    Layer l(kPaletteBarWidth, kPaletteBarHeight);
    for (int y = 0; y < kPaletteBarHeight; ++y)
        for (int x = 0; x < kPaletteBarWidth; ++x) {
            Col c = PaletteBarRow(y);
            // darker ends frame the bar against the window under it
            if ((x == 0 || x == kPaletteBarWidth - 1) && y > 0 && y < kPaletteBarHeight - 1)
                c = Mix(c, Rgb(0x1A3F82), 0.6);
            l.Over(x, y, c, 1.0);
        }
    return l;
}

// One expand/collapse button, drawn over what of the bar lies under it.
void PaletteButton(Layer& l, int x0, bool expanded, bool pressed) {
    const double w = kPaletteButtonWidth, h = kPaletteButtonHeight;
    Layer b(kPaletteButtonWidth, kPaletteButtonHeight);
    const Shape face = Box(0, 0, w, h, 3);
    if (pressed) {
        b.Fill(face, Vertical(0, Rgb(0x86A8DA), h, Rgb(0xB9CFEE)));
        // the shade of the rim that now stands above the face
        b.Fill(Intersect(face, Box(0, 0, w, 2.5)), Rgb(0x0B2456), 0.22);
    } else {
        b.Fill(face, Vertical(0, Rgb(0xF7FAFF), h, Rgb(0xBED3F1)));
        b.Fill(Intersect(Inset(face, 1), Box(0, 1, w, 2)), Rgb(0xFFFFFF), 0.8);
    }
    b.Fill(Rim(face), Rgb(0x143778));
    std::vector<const char*> chevron = {"+#...#+",  //
                                        "##+.+##",  //
                                        ".##+##.",  //
                                        "..###..",  //
                                        "...#..."};
    if (expanded) std::reverse(chevron.begin(), chevron.end());
    const int s = pressed ? 1 : 0;
    b.Bitmap(chevron, 5 + s, 4 + s, Rgb(0x17356E));
    // the bar under the button, so its rounded corners blend into the bar
    Layer under = PaletteBarLayer();
    for (int y = 0; y < kPaletteButtonHeight; ++y)
        for (int x = 0; x < kPaletteButtonWidth; ++x)
            l.Over(x0 + x, y, under.On(kPaletteButtonX + x, kPaletteButtonY + y, {0, 0, 0}), 1.0);
    l.Draw(b, x0, 0);
}

// --- The monitor ---------------------------------------------------------------

// How far a point lies outside the flat area around the nearest place button.
double FlatDistance(double x, double y) {
    double best = 1e9;
    for (const Spot& s : kScreenSpots) {
        const double x0 = s.x - kScreenSpotMargin, x1 = s.x + kScreenSpotSize + kScreenSpotMargin;
        const double y0 = s.y - kScreenSpotMargin, y1 = s.y + kScreenSpotSize + kScreenSpotMargin;
        const double dx = std::max(std::max(x0 - x, x - x1), 0.0), dy = std::max(std::max(y0 - y, y - y1), 0.0);
        best = std::min(best, Len(dx, dy));
    }
    return best;
}

Layer ScreenLayer() {
    Layer l(kScreenWidth, kScreenHeight);
    const Col graphite = Rgb(0x30343B), graphiteDark = Rgb(0x1A1C21), edge = Rgb(0x0E0F12);
    // The caption under the glass runs across the bezel's lower edge, the stand
    // and the foot, so these keep to one dark tone where it is written.
    const double cl = kScreenCaptionLeft, cr = kScreenCaptionRight + 1.0;
    // The foot: a flat plate on a soft contact shadow, its front edge lit only
    // where the stand leaves it free.
    const Shape plate = Box(30, 192, 181, 200, 4);
    l.Soft(Box(26, 196, 185, 202, 4), Rgb(0x000000), 4, 0.25);
    l.Fill(plate, Vertical(192, Rgb(0x33373E), 200, Rgb(0x15171A)));
    l.Fill(Intersect(Inset(plate, 0.5), Union(Box(0, 192, cl - 8, 193), Box(cr + 8, 192, 211, 193))), Rgb(0x8A929E),
           0.5);
    l.Fill(Rim(plate), edge, 0.7);
    // The stand, widening into the foot, lit from the front like brushed metal.
    const Shape neck = Polygon({{cl, 184}, {cr, 184}, {cr + 8, 193}, {cl - 8, 193}});
    l.Fill(neck, [=](double x, double y) {
        const double u = std::fabs(x - (cl + cr) / 2) / ((cr - cl) / 2 + 8);
        return Mix(Mix(Rgb(0x3A3F47), Rgb(0x24272D), u * u), Rgb(0x2B2F35), Clamp01((y - 184) / 9));
    });
    // The bezel, with a darker chin and a light line along its top.
    const Shape body = Box(2, 33, 209, 185, 7);
    l.Soft(Offset(body, 0, 1.5), Rgb(0x000000), 3, 0.25);
    l.Fill(body, Vertical(33, Rgb(0x3E434B), 185, Rgb(0x25282E)));
    l.Fill(Intersect(body, Box(0, 179, 211, 185)), [=](double, double y) {
        return Mix(graphite, graphiteDark, (y - 179) / 6);
    });
    l.Fill(Intersect(Inset(body, 1), Box(0, 34, 211, 35)), Rgb(0x6C7480), 0.9);
    l.Fill(Rim(body), edge);
    // power light
    l.Soft(Circle(198.5, 181.5, 1.2), Rgb(0x4FC3FF), 3, 0.35);
    l.Fill(Circle(198.5, 181.5, 1.1), Rgb(0x8FDCFF));
    // The glass sits in a dark recess.
    const double gl = kScreenGlassLeft, gt = kScreenGlassTop, gr = kScreenGlassRight, gb = kScreenGlassBottom;
    l.Fill(Box(gl - 1, gt - 1, gr + 1, gb + 1, 1), Rgb(0x0A0B0D));
    const Col desk = Rgb(kScreenDesktopColor);
    double flatTop = gb;
    for (const Spot& s : kScreenSpots) flatTop = std::min(flatTop, double(s.y - kScreenSpotMargin));
    l.Fill(Box(gl, gt, gr, gb), [=](double x, double y) {
        // Flat near the place buttons; elsewhere a light falls in from the top
        // of the glass and the corners dim a little.
        const double away = Step(0, 4, FlatDistance(x, y));
        Col c = desk;
        const double top = 1.0 - Step(gt, flatTop, y);
        c = Lighten(c, 0.16 * top * away);
        const double edge = std::min(std::min(x - gl, gr - x), std::min(y - gt, gb - y));
        if (edge < 1) c = Darken(c, 0.30 * away);
        return c;
    });
    // A faint window in the middle of the desktop, drawn around the centre
    // button's flat area: a title bar above it and a thin frame.
    const double wl = 78, wr = 139, wt = 96, wb = 127;
    l.Fill(Box(wl, wt, wr, wt + 7), Vertical(wt, Lighten(desk, 0.42), wt + 7, Lighten(desk, 0.26)));
    l.Fill(Rim(Box(wl, wt, wr, wb)), Lighten(desk, 0.30));
    for (int i = 0; i < 3; ++i) l.Fill(Box(wr - 7 - 5 * i, wt + 2, wr - 4 - 5 * i, wt + 5), Lighten(desk, 0.70), 0.8);
    l.Fill(Box(wl + 3, wt + 3, wl + 20, wt + 4), Lighten(desk, 0.80), 0.8);
    return l;
}

// --- Splash --------------------------------------------------------------------

// The disc of the programs' icons, at pixel scale: a glossy blue medium with a
// sheen across its tracks, a clear hub and a rim.
void Disc(Layer& l, double cx, double cy, double r) {
    const Shape hole = Circle(cx, cy, r * 0.11);
    const Shape disc = Subtract(Circle(cx, cy, r), hole);
    l.Soft(Offset(Circle(cx, cy, r), 2, 4), Rgb(0x000000), 8, 0.45);
    l.Fill(disc, Radial({cx - 0.25 * r, cy - 0.3 * r}, r * 1.25, Rgb(0x5CB6FF), Rgb(0x0B2F7A)));
    // Two opposite bright wedges, as light catches the tracks of a real disc.
    const double ux = 0.8, uy = -0.6;
    for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; ++y)
        for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double cover = Clamp01(0.5 - disc(px, py));
            if (cover <= 0) continue;
            const double dx = px - cx, dy = py - cy, dd = dx * dx + dy * dy + 1e-9;
            const double c = (dx * ux + dy * uy) * (dx * ux + dy * uy) / dd;
            const double wedge = c * c * c * c;
            const double ring = Clamp01((std::sqrt(dd) - 0.33 * r) / (0.12 * r));
            l.Over(x, y, Mix(Rgb(0x9FF0FF), Rgb(0xD8FFF4), wedge), 0.55 * wedge * ring * cover);
        }
    l.Fill(Outline(Circle(cx, cy, 0.41 * r), 1.0), Rgb(0xFFFFFF), 0.3);
    l.Fill(Subtract(Circle(cx, cy, 0.32 * r), hole), Radial({cx, cy}, 0.32 * r, Rgb(0xE8F4FF), Rgb(0xB8D8FF)), 0.5);
    l.Fill(Rim(Inset(hole, -1)), Rgb(0x0B2F7A), 0.5);
    // gloss across the upper half
    for (int y = int(cy - r); y <= int(cy); ++y)
        for (int x = int(cx - r); x <= int(cx + r); ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double inside = Clamp01(0.5 - std::max(Ellipse(cx - 0.15 * r, cy - 0.42 * r, 0.75 * r, 0.5 * r)(px, py),
                                                         Circle(cx, cy, r - 2)(px, py)));
            l.Over(x, y, Rgb(0xFFFFFF), 0.45 * inside * Clamp01((cy + 0.05 * r - py) / (0.97 * r)));
        }
    l.Fill(Rim(Circle(cx, cy, r)), Rgb(0x07204F), 0.85);
}

// The menu card in front of the disc: a title bar and three buttons, the first
// one lit.
void MenuCard(Layer& l, double x0, double y0, double x1, double y1) {
    const Shape card = Box(x0, y0, x1, y1, 5);
    l.Soft(Offset(card, 2, 4), Rgb(0x000000), 7, 0.5);
    l.Fill(card, Vertical(y0, Rgb(0xFFFFFF), y1, Rgb(0xDFE6F0)));
    const double bar = y0 + 12;
    l.Fill(Intersect(card, Box(x0, y0, x1, bar)), Vertical(y0, Rgb(0x3D86F0), bar, Rgb(0x1A4EA8)));
    l.Fill(Box(x0 + 5, y0 + 5, x0 + 24, y0 + 7, 1), Rgb(0xFFFFFF), 0.9);
    const double gap = 5, top = bar + 6, bottom = y1 - 7;
    const double bh = (bottom - top - 2 * gap) / 3;
    for (int i = 0; i < 3; ++i) {
        const double by0 = std::floor(top + i * (bh + gap)), by1 = std::floor(top + i * (bh + gap) + bh);
        const Shape button = Box(x0 + 6, by0, x1 - 6, by1, 3);
        if (i == 0) {
            l.Fill(button, Vertical(by0, Rgb(0xFFC266), by1, Rgb(0xF07814)));
            l.Fill(Rim(button), Rgb(0xB45300), 0.8);
        } else {
            l.Fill(button, Vertical(by0, Rgb(0xDCE8F8), by1, Rgb(0xAABFDC)));
            l.Fill(Rim(button), Rgb(0x6A83A8), 0.7);
        }
        const double cy = (by0 + by1) / 2;
        l.Fill(Box(x0 + 11, cy - 1, x0 + (i == 1 ? 30 : 36), cy + 1, 1), i == 0 ? Rgb(0xFFFFFF) : Rgb(0x3A5278),
               i == 0 ? 0.95 : 0.75);
    }
    l.Fill(Rim(card), Rgb(0x23324A), 0.85);
}

// The dark the panel's anti-aliased edge is blended against, so that no edge
// pixel drifts towards the key colour.
const Col kSplashEdge = Rgb(0x050A14);

Layer SplashLayer() {
    Layer l(kSplashWidth, kSplashHeight);
    const double w = kSplashWidth, h = kSplashHeight;
    const Shape panel = Box(0, 0, w, h, 14);
    l.Fill(panel, Linear({0, 0}, Rgb(0x0F2A5E), {w * 0.8, h * 1.3}, Rgb(0x0A5966)));
    // Everything laid over the gradient stays inside the panel: the window's
    // shape is wherever the picture is not the key colour.
    // a soft light behind the emblem
    l.Tint(panel, Rgb(0x4FA8E8), [](double x, double y) { return 0.22 * (1.0 - Step(-15, 80, Len(x - 84, y - 100) - 30)); });
    // a quiet sheen across the top
    l.Tint(panel, Rgb(0xFFFFFF), [](double, double y) { return 0.05 * Clamp01(1.0 - y / 70.0); });
    // two faint orbits around the disc, ending before the text area
    for (double r : {70.0, 84.0}) {
        const Shape orbit = Outline(Circle(80, 102, r), 1.2);
        l.Tint(panel, Rgb(0x9ED8FF), [=](double x, double y) {
            return Clamp01(0.5 - orbit(x, y)) * 0.16 * (1.0 - Step(120, 160, x));
        });
    }
    Disc(l, 74, 94, 56);
    MenuCard(l, 94, 104, 150, 178);
    // A lit inner line and a dark outer one give the panel its edge.
    l.Fill(Rim(Inset(panel, 1)), Rgb(0x8CC4FF), 0.22);
    l.Fill(Rim(panel), Rgb(0x02060E), 0.9);
    return l;
}

// --- Tip bulb ------------------------------------------------------------------

Picture TipIcon() {
    const double cx = 18, cy = 19;
    const Shape glass = SmoothUnion(Circle(cx, cy, 11.5), Box(13, 26, 23, 36, 1), 5);
    const Shape base = Box(12.5, 35, 23.5, 45, 1.5);
    const Shape tip = Box(15, 44, 21, 48.5, 2);
    const Shape bulb = Union(glass, Union(base, tip));
    const Shape shadow = Offset(bulb, 2, 2);
    const Shape lines = Union(Stroke({{cx - 16, cy}, {cx - 14, cy}}, 1.6),
                              Union(Stroke({{cx + 14, cy}, {cx + 16, cy}}, 1.6), Stroke({{cx, 4}, {cx, 1.5}}, 1.6)));
    const Shape diag = Union(Stroke({{cx - 10.2, cy - 10.2}, {cx - 12, cy - 12}}, 1.6),
                             Stroke({{cx + 10.2, cy - 10.2}, {cx + 12, cy - 12}}, 1.6));
    const Shape rays = Union(lines, diag);

    // The bulb itself, worked out as if on a dark backdrop; only its colours are
    // used, the backdrop never shows.
    Layer in(kTipWidth, kTipHeight);
    in.Fill(glass, Radial({cx - 3, cy - 4}, 17, Rgb(0xFFFBE2), Rgb(0xF2B928)));
    // filament on its two wires
    in.Fill(Stroke({{cx - 2.5, 34}, {cx - 2.5, 27}}, 0.9), Rgb(0x9C8A6E), 0.9);
    in.Fill(Stroke({{cx + 2.5, 34}, {cx + 2.5, 27}}, 0.9), Rgb(0x9C8A6E), 0.9);
    in.Fill(Stroke({{cx - 2.5, 27}, {cx - 1.25, 24.5}, {cx, 27}, {cx + 1.25, 24.5}, {cx + 2.5, 27}}, 1.0),
            Rgb(0xD2691E));
    in.Soft(Circle(cx, 25.5, 1.5), Rgb(0xFFF6C0), 4, 0.6);
    // reflection on the glass
    in.Fill(Stroke({{cx - 7.5, cy + 1}, {cx - 7.8, cy - 3}, {cx - 5.5, cy - 7}}, 2.2), Rgb(0xFFFFFF), 0.85);
    in.Fill(Circle(cx - 2.5, cy - 8.2, 1.1), Rgb(0xFFFFFF), 0.75);
    // screw base: warm metal, lit from the left, with threads
    in.Fill(base, [](double x, double) {
        const double u = (x - 12.5) / 11;
        return u < 0.35 ? Mix(Rgb(0xA7A397), Rgb(0xF1EFE6), u / 0.35) : Mix(Rgb(0xF1EFE6), Rgb(0x7D786C), (u - 0.35) / 0.65);
    });
    for (double y : {38.0, 41.0, 44.0}) in.Fill(Box(12.5, y - 0.6, 23.5, y + 0.6), Rgb(0x5E594E), 0.55);
    in.Fill(tip, Vertical(44, Rgb(0x6E685C), 48.5, Rgb(0x3E3A33)));
    in.Fill(Rim(base), Rgb(0x4C4840), 0.6);
    in.Fill(Box(12.5, 35, 23.5, 36), Rgb(0x8A6A20), 0.8);

    const Col line = Rgb(0x5A4A2A);  // the warm dark outline
    const Col ray = Rgb(0xF5B82E);
    Picture p = Blank(kTipWidth, kTipHeight);
    for (int y = 0; y < kTipHeight; ++y)
        for (int x = 0; x < kTipWidth; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double inner = Clamp01(0.5 - bulb(px, py));
            const double outer = Clamp01(0.5 - (bulb(px, py) - 1.0));
            uint32_t v;
            if (inner > 0) {
                // Covered by the bulb: a solid pixel, its outline part mixed in.
                const Col c = in.On(x, y, line);
                const Col mixed = Mix(line, c, inner / outer);
                double b = mixed.b;
                // never let the editor take a bulb pixel for background
                b = std::min(b, std::max(mixed.r, mixed.g));
                v = Pack({mixed.r, mixed.g, b});
            } else if (Clamp01(0.5 - rays(px, py)) >= 0.5) {
                v = Pack(ray);
            } else {
                // Background: the outline's outer half and the shadow darken it.
                const double shade = (1.0 - 0.78 * outer) * (1.0 - 0.42 * (1.0 - Step(-1.5, 2.5, shadow(px, py))));
                v = uint32_t(Channel(std::max(255.0 * shade, double(kTipDarkestShade))));
            }
            p.pixels[size_t(y) * kTipWidth + x] = v;
        }
    return p;
}

// --- Saving disk ---------------------------------------------------------------

Layer SavingLayer() {
    Layer l(kSavingSize, kSavingSize);
    const Shape body = Polygon({{3, 2}, {25, 2}, {30, 7}, {30, 30}, {3, 30}});
    const Shape rounded = Intersect(body, Box(3, 2, 30, 30, 2));
    l.Soft(Offset(rounded, 1, 1.5), Rgb(0x000000), 2, 0.3);
    l.Fill(rounded, Linear({3, 2}, Rgb(0x4C8DE6), {30, 30}, Rgb(0x1B4C9E)));
    // shutter with its window
    const Shape shutter = Box(9, 2, 23, 12);
    l.Fill(shutter, Linear({9, 0}, kSteelLight, {23, 0}, Rgb(0x9AA4B2)));
    l.Fill(Rim(shutter), Rgb(0x56606E));
    l.Fill(Box(17, 4, 20, 10), Rgb(0x1E3E70));
    // label
    const Shape label = Box(7, 16, 26, 30, 1);
    l.Fill(label, Vertical(16, Rgb(0xFFFFFF), 30, Rgb(0xE4E9F1)));
    l.Fill(Rim(label), Rgb(0x7F8DA3));
    for (double y : {20.0, 23.0, 26.0}) l.Fill(Box(10, y, y == 26.0 ? 19 : 23, y + 1), kTextLine);
    l.Fill(Box(7, 16, 26, 18), Rgb(0xE8574A));
    l.Fill(Intersect(Inset(rounded, 1), Box(0, 3, 32, 4)), Rgb(0xFFFFFF), 0.35);
    l.Fill(Rim(rounded), kBlueLine);
    return l;
}

// --- Toolbar glyphs ------------------------------------------------------------

constexpr double G = kToolbarGlyphSize;

Paint PaperPaint(double y0, double y1) { return Vertical(y0, kPaperTop, y1, kPaperBottom); }

void Page(Layer& g, double x0, double y0, double x1, double y1, bool lines) {
    g.Framed(Box(x0, y0, x1, y1), PaperPaint(y0, y1), kPaperLine);
    if (lines)
        for (double y = y0 + 3; y + 2 <= y1; y += 2) g.Fill(Box(x0 + 2, y, y + 4 > y1 ? x1 - 4 : x1 - 2, y + 1), kTextLine);
}

// A letter of the formatting glyphs, with '+' for anti-aliased steps.
const std::vector<const char*> kLetterA = {
    "...###...",  //
    "...###...",  //
    "..##+##..",  //
    "..##.##..",  //
    "..##.##..",  //
    ".+#...#+.",  //
    ".##...##.",  //
    ".#######.",  //
    "+##...##+",  //
    "##.....##",  //
    "##.....##",
};

void GlyphNew(Layer& g) {
    const Shape page = Polygon({{3, 1}, {10, 1}, {14, 5}, {14, 15}, {3, 15}});
    g.Framed(page, PaperPaint(1, 15), kPaperLine);
    g.Fill(Polygon({{10, 1}, {10, 5}, {14, 5}}), Rgb(0xD5DDEA));
    g.Fill(Box(9, 1, 10, 6), kPaperLine);
    g.Fill(Box(9, 5, 14, 6), kPaperLine);
}

void GlyphOpen(Layer& g) {
    const Shape back = Polygon({{1, 2}, {6, 2}, {7.5, 4}, {14, 4}, {14, 14}, {1, 14}});
    g.Framed(back, Vertical(2, kGoldDark, 14, Rgb(0xC98A1E)), kGoldLine);
    const Shape front = Polygon({{4, 7}, {16, 7}, {13.5, 14}, {1, 14}});
    g.Framed(front, Vertical(7, Rgb(0xFFE07A), 14, kGold), kGoldLine);
}

void Floppy(Layer& g, double x0, double y0, double s) {
    const auto P = [=](double x, double y) { return Pt{x0 + x * s, y0 + y * s}; };
    const Shape body = Polygon({P(1, 1), P(12.5, 1), P(15, 3.5), P(15, 15), P(1, 15)});
    g.Fill(body, Linear(P(1, 1), kBlueLight, P(15, 15), kBlueDark));
    const Shape shutter = Box(x0 + 4 * s, y0 + 1 * s, x0 + 12 * s, y0 + 6 * s);
    g.Fill(shutter, Linear(P(4, 0), kSteelLight, P(12, 0), kSteel));
    g.Fill(Box(x0 + 9 * s, y0 + 2 * s, x0 + 11 * s, y0 + 5 * s), kBlueDark);
    const Shape label = Box(x0 + 3 * s, y0 + 8 * s, x0 + 13 * s, y0 + 15 * s);
    g.Fill(label, PaperPaint(y0 + 8 * s, y0 + 15 * s));
    g.Fill(Box(x0 + 4.5 * s, y0 + 10 * s, x0 + 11.5 * s, y0 + 11 * s), kTextLine);
    g.Fill(Box(x0 + 4.5 * s, y0 + 12 * s, x0 + 9.5 * s, y0 + 13 * s), kTextLine);
    g.Fill(Rim(body), kBlueLine);
}

void GlyphSave(Layer& g) { Floppy(g, 0, 0, 1); }

void GlyphMakeAutorun(Layer& g) {
    const double cx = 7, cy = 7, r = 6.5;
    const Shape hole = Circle(cx, cy, 1.2);
    const Shape disc = Subtract(Circle(cx, cy, r), hole);
    // the blue disc of the programs' icons, its tracks catching the light in two
    // opposite wedges
    g.Fill(disc, Radial({cx - 2, cy - 2.5}, 9, Rgb(0x6FC0FF), Rgb(0x123A8C)));
    const Shape wedges = Union(Intersect(LeftOf({cx, cy}, {cx + 6, cy - 1.5}), LeftOf({cx + 1.5, cy - 6}, {cx, cy})),
                               Intersect(LeftOf({cx, cy}, {cx - 6, cy + 1.5}), LeftOf({cx - 1.5, cy + 6}, {cx, cy})));
    g.Fill(Intersect(disc, wedges), Rgb(0xC8F4FF), 0.35);
    g.Fill(Subtract(Circle(cx, cy, 2.6), hole), Rgb(0xD8ECFF), 0.8);
    g.Fill(Rim(Circle(cx, cy, r)), kBlueLine);
    const Shape star = Star(11.8, 11.6, 4.3, 1.9);
    g.Fill(Inset(star, -0.9), Rgb(0xFFFFFF), 0.9);
    g.Fill(star, Vertical(7, Rgb(0xFFF0A0), 15, kGoldDark));
    g.Fill(Rim(star), kGoldLine, 0.8);
}

void GlyphCut(Layer& g) {
    const Col blade = Rgb(0x5E6878);
    g.Fill(Stroke({{5.6, 9.6}, {11.2, 1.2}}, 1.8), Linear({5, 0}, kSteel, {12, 0}, blade));
    g.Fill(Stroke({{10.4, 9.6}, {4.8, 1.2}}, 1.8), Linear({4, 0}, blade, {11, 0}, kSteel));
    g.Fill(Circle(8, 6.6, 0.9), kSteelLine);
    for (double x : {4.5, 11.5}) {
        g.Fill(Outline(Circle(x, 12, 2.4), 1.7), Vertical(9, kRedLight, 15, kRed));
    }
}

void GlyphCopy(Layer& g) {
    Page(g, 1, 1, 10, 12, true);
    Page(g, 6, 4, 15, 15, true);
}

void GlyphPaste(Layer& g) {
    const Shape board = Box(1, 2, 13, 15.5, 1.5);
    g.Framed(board, Vertical(2, Rgb(0xD8A866), 15, Rgb(0xA8722F)), Rgb(0x6C4416));
    const Shape clip = Box(4, 0.5, 10, 4.5, 1);
    g.Framed(clip, Vertical(0, kSteelLight, 4, kSteel), kSteelLine);
    Page(g, 7, 6, 15, 16, true);
}

// The hooked arrow of Undo, pointing left; Redo is its mirror image.
void GlyphUndo(Layer& g) {
    // a head pointing left, a shaft running right and bending back down and under
    const double cx = 9, cy = 10, r = 3.6, w = 2.6;
    const Shape bend = Intersect(Outline(Circle(cx, cy, r), w), Box(cx, 0, 16, 16));
    const Shape shaft = Union(Box(5, cy - r - w / 2, cx, cy - r + w / 2), Box(5.5, cy + r - w / 2, cx, cy + r + w / 2));
    const Shape head = Polygon({{1.2, cy - r}, {6, cy - r - 4.6}, {6, cy - r + 4.6}});
    const Shape arrow = Union(Union(bend, shaft), head);
    g.Fill(Inset(arrow, -0.7), kBlueLine, 0.9);
    g.Fill(arrow, Vertical(4, kBlueLight, 14, kBlue));
}

void GlyphHelp(Layer& g) {
    const Shape ball = Circle(8, 8, 7.2);
    g.Fill(ball, Radial({5.5, 4.5}, 11, Rgb(0x7CB6F6), Rgb(0x1F56B0)));
    g.Fill(Rim(ball), kBlueLine);
    g.Bitmap({".####.",  //
              "##..##",  //
              "....##",  //
              "...##.",  //
              "..##..",  //
              "..##..",  //
              "......",  //
              "..##.."},
             5, 4, Rgb(0xFFFFFF));
}

void GlyphPrevious(Layer& g) {
    const Shape tri = Polygon({{3, 8}, {12, 2}, {12, 14}});
    g.Fill(Inset(tri, -0.8), kBlueLine);
    g.Fill(tri, Linear({4, 2}, kBlueLight, {12, 14}, kBlue));
    g.Fill(Box(13, 2, 15, 14), kBlueLine);
}

void GlyphMoveUp(Layer& g) {
    const Shape arrow = Polygon({{8, 1.5}, {14.5, 8}, {10.5, 8}, {10.5, 14.5}, {5.5, 14.5}, {5.5, 8}, {1.5, 8}});
    g.Fill(Inset(arrow, -0.8), kGreenLine);
    g.Fill(arrow, Linear({2, 0}, kGreenLight, {14, 0}, kGreen));
}

// A small button of the menu being edited.
void MenuButton(Layer& g, double x0, double y0, double x1, double y1, bool lit) {
    const Shape b = Box(x0, y0, x1, y1, 2);
    if (lit) g.Framed(b, Vertical(y0, Rgb(0xFFC266), y1, Rgb(0xF07814)), Rgb(0xA04A00));
    else g.Framed(b, Vertical(y0, Rgb(0xE6EEFA), y1, Rgb(0x9DB6DA)), Rgb(0x4F6A94));
    g.Fill(Intersect(Inset(b, 1), Box(x0, y0 + 1, x1, y0 + 2)), Rgb(0xFFFFFF), 0.6);
}

void GlyphAddButton(Layer& g) {
    MenuButton(g, 0, 3, 13, 11, false);
    const Shape plus = Union(Box(10, 7.5, 13, 16), Box(7.5, 10, 15.5, 13));
    g.Fill(Inset(plus, -1), kGreenLine);
    g.Fill(plus, Vertical(8, kGreenLight, 16, kGreen));
}

void GlyphDeleteButton(Layer& g) {
    MenuButton(g, 0, 3, 13, 11, false);
    const Shape cross = Union(Stroke({{8.8, 8.8}, {13.7, 13.7}}, 2.4), Stroke({{13.7, 8.8}, {8.8, 13.7}}, 2.4));
    g.Fill(Inset(cross, -1), kRedLine);
    g.Fill(cross, Vertical(8, kRedLight, 16, kRed));
}

void GlyphAnimate(Layer& g) {
    MenuButton(g, 5, 1, 16, 7, true);
    MenuButton(g, 5, 9, 16, 15, false);
    const Col motion = Rgb(0x7A8AA4);
    for (double y : {2.0, 4.0, 10.0, 12.0}) {
        const double x0 = (y == 4.0 || y == 12.0) ? 1 : 0;
        g.Fill(Box(x0, y, 4, y + 1), motion, y == 4.0 || y == 12.0 ? 0.6 : 1.0);
    }
}

void GlyphFontColor(Layer& g) { g.Bitmap(kLetterA, 3, 0, kInk); }

void GlyphBold(Layer& g) {
    g.Bitmap({"######+.",  //
              "#######+",  //
              "###..###",  //
              "###..###",  //
              "#######+",  //
              "#######.",  //
              "###..###",  //
              "###..###",  //
              "###..###",  //
              "########",  //
              "#######+"},
             4, 2, kInk);
}

void GlyphItalic(Layer& g) {
    g.Bitmap({"....#####",  //
              "......##.",  //
              ".....+#+.",  //
              ".....##..",  //
              "....+#+..",  //
              "....##...",  //
              "...+#+...",  //
              "...##....",  //
              "..+#+....",  //
              "..##.....",  //
              "#####...."},
             3, 2, kInk);
}

void GlyphUnderline(Layer& g) {
    g.Bitmap({"##....##",  //
              "##....##",  //
              "##....##",  //
              "##....##",  //
              "##....##",  //
              "##....##",  //
              "##....##",  //
              "+##..##+",  //
              ".######.",  //
              "..####.."},
             4, 1, kInk);
    g.Fill(Box(3, 13, 13, 14), kBlue);
}

// Alignment: where each of the five text lines starts and ends.
void GlyphAlign(Layer& g, int align) {
    const double lengths[5] = {12, 8, 12, 10, 12};  // even, so centred lines fill whole pixels
    for (int i = 0; i < 5; ++i) {
        const double len = lengths[i];
        const double x0 = align == 0 ? 2 : (align == 1 ? 8 - len / 2 : 14 - len);
        g.Fill(Box(x0, 2 + 3 * i, x0 + len, 3 + 3 * i), kInk);
    }
}

void GlyphShadowColor(Layer& g) {
    g.Bitmap(kLetterA, 5, 1, Rgb(0x9AA3B5));
    g.Bitmap(kLetterA, 3, 0, kInk);
}

void GlyphShadowDepth(Layer& g) {
    g.Framed(Box(1, 1, 9, 9), Solid(Rgb(0xD9DEE6)), Rgb(0x9AA3B2));
    g.Framed(Box(4, 4, 12, 12), Solid(Rgb(0x9FA9B8)), Rgb(0x6A7587));
    g.Framed(Box(7, 7, 15, 15), Linear({7, 7}, kBlueLight, {15, 15}, kBlue), kBlueLine);
}

void GlyphFontRare(Layer& g) {
    const Shape sign = Intersect(Polygon({{8, 0.8}, {15.6, 14.6}, {0.4, 14.6}}), Inset(Polygon({{8, 0.8}, {15.6, 14.6}, {0.4, 14.6}}), -0.5));
    g.Fill(sign, Vertical(1, Rgb(0xFFE680), 15, Rgb(0xF2B01E)));
    g.Fill(Rim(sign), Rgb(0x8A5A06));
    g.Fill(Box(7, 5, 9, 10.5, 0.5), kInk);
    g.Fill(Box(7, 11.5, 9, 13.5, 0.5), kInk);
}

void GlyphFontSafe(Layer& g) {
    const std::vector<Pt> tick = {{2.5, 8.5}, {6, 12}, {13.5, 3.5}};
    g.Fill(Stroke(tick, 4.2), kGreenLine);
    g.Fill(Stroke(tick, 2.4), Vertical(3, kGreenLight, 13, kGreen));
}

void GlyphDropDown(Layer& g) {
    g.Bitmap({"#######",  //
              ".#####.",  //
              "..###..",  //
              "...#..."},
             4, 6, kInk);
}

void GlyphWizard(Layer& g) {
    g.Fill(Stroke({{2, 14}, {9.2, 6.8}}, 3.0), Rgb(0x2A2F3A));
    g.Fill(Stroke({{2, 14}, {9.2, 6.8}}, 1.2), Rgb(0x59627A), 0.8);
    g.Fill(Stroke({{7.8, 8.2}, {9.4, 6.6}}, 3.0), Rgb(0xFFFFFF));
    g.Fill(Rim(Stroke({{7.8, 8.2}, {9.4, 6.6}}, 3.0)), Rgb(0x7C8494), 0.7);
    const Shape star = Star(11.5, 4.6, 4.3, 1.8);
    g.Fill(star, Vertical(0, Rgb(0xFFF2A6), 9, kGoldDark));
    g.Fill(Rim(star), kGoldLine, 0.8);
    for (const Pt& p : {Pt{3.5, 3.5}, Pt{13.5, 11.5}}) {
        g.Fill(Box(p.x - 0.5, p.y - 2, p.x + 0.5, p.y + 2), kGoldLine);
        g.Fill(Box(p.x - 2, p.y - 0.5, p.x + 2, p.y + 0.5), kGoldLine);
    }
}

// Test Menu: a small menu window and the green arrow of playing it.
void GlyphTestMenu(Layer& g) {
    const Shape window = Box(0.5, 1.5, 12.5, 12.5);
    g.Fill(window, PaperPaint(1.5, 12.5));
    g.Fill(Box(0.5, 1.5, 12.5, 4), Linear({0.5, 0}, kBlueLight, {12.5, 0}, kBlueDark));
    for (double y : {6.0, 8.5}) g.Fill(Box(2.5, y, 7.5, y + 1.2), Rgb(0xA8B4C8));
    g.Fill(Rim(window), kBlueLine);
    const Shape arrow = Polygon({{7, 6.5}, {15.5, 11}, {7, 15.5}});
    g.Fill(Inset(arrow, -0.9), Rgb(0xFFFFFF), 0.9);
    g.Fill(arrow, Vertical(6.5, kGreenLight, 15.5, kGreen));
    g.Fill(Rim(arrow), kGreenLine);
}

// The font gauge, painted straight into pixels: black, fuchsia beside its
// frame, and a bar of lit segments in the middle columns.
void PaintGauge(Picture& p, int x0) {
    for (int y = 0; y < kToolbarGlyphSize; ++y)
        for (int x = 0; x < kToolbarGlyphSize; ++x) {
            uint32_t v = kFuchsia;
            if (x == kGaugeFirstColumn - 1 || x == kGaugeLastColumn + 1) v = 0;
            if (x >= kGaugeFirstColumn && x <= kGaugeLastColumn) {
                // rounded across, like a lit tube, with a seam every third row
                const double u = (x - kGaugeFirstColumn + 0.5) / (kGaugeLastColumn - kGaugeFirstColumn + 1) - 0.5;
                double level = 250 - 380 * u * u;
                if (x == kGaugeFirstColumn + 3) level = 255;
                if (y % 3 == 2) level *= 0.62;
                v = uint32_t(Channel(level)) * 0x010101u;
            }
            p.pixels[size_t(y) * p.width + x0 + x] = v;
        }
}

}  // namespace

Picture DrawPaletteBar() { return Opaque(PaletteBarLayer(), {0, 0, 0}); }

Picture DrawPaletteButtons() {
    Layer l(4 * kPaletteButtonWidth, kPaletteButtonHeight);
    for (int i = 0; i < 4; ++i) PaletteButton(l, i * kPaletteButtonWidth, i >= 2, i % 2 == 1);
    return Opaque(l, {0, 0, 0});
}

Picture DrawPaletteShadow() {
    // red marks the caption colour, its blue how full; red 0 marks the face
    // colour, its blue how bright.
    static const uint32_t kRows[kPaletteShadowHeight] = {0xFF00FF, 0xFF0050, 0x0000C8, 0x0000E1, 0x0000F5};
    Picture p = Blank(kPaletteBarWidth, kPaletteShadowHeight);
    for (int y = 0; y < kPaletteShadowHeight; ++y)
        for (int x = 0; x < kPaletteBarWidth; ++x) p.pixels[size_t(y) * p.width + x] = kRows[y];
    return p;
}

Picture DrawScreen() { return Keyed(ScreenLayer(), kFuchsia, kMatte, 0.4); }

Picture DrawSplash() {
    const Layer l = SplashLayer();
    Picture p = Blank(kSplashWidth, kSplashHeight);
    for (int y = 0; y < kSplashHeight; ++y)
        for (int x = 0; x < kSplashWidth; ++x) {
            uint32_t v = kSplashKey;
            if (l.Alpha(x, y) > 0.0) {
                v = Pack(l.On(x, y, kSplashEdge));
                if (v == kSplashKey) v = 0x00FE00;
            }
            p.pixels[size_t(y) * kSplashWidth + x] = v;
        }
    return p;
}

Picture DrawTipIcon() { return TipIcon(); }

Picture DrawSaving() { return Keyed(SavingLayer(), kFuchsia, kMatte, 0.4); }

Picture DrawToolbar() {
    using Draw = std::function<void(Layer&)>;
    const Draw glyphs[kToolbarGlyphCount] = {
        GlyphNew,
        GlyphOpen,
        GlyphSave,
        GlyphMakeAutorun,
        GlyphCut,
        GlyphCopy,
        GlyphPaste,
        GlyphUndo,
        [](Layer& g) {
            Layer u(16, 16);
            GlyphUndo(u);
            g.Draw(u.MirroredX(), 0, 0);
        },
        GlyphHelp,
        GlyphPrevious,
        [](Layer& g) {
            Layer u(16, 16);
            GlyphPrevious(u);
            g.Draw(u.MirroredX(), 0, 0);
        },
        GlyphMoveUp,
        [](Layer& g) {
            Layer u(16, 16);
            GlyphMoveUp(u);
            g.Draw(u.MirroredY(), 0, 0);
        },
        GlyphAddButton,
        GlyphDeleteButton,
        GlyphAnimate,
        GlyphFontColor,
        GlyphBold,
        GlyphItalic,
        GlyphUnderline,
        [](Layer& g) { GlyphAlign(g, 0); },
        [](Layer& g) { GlyphAlign(g, 1); },
        [](Layer& g) { GlyphAlign(g, 2); },
        GlyphShadowColor,
        GlyphShadowDepth,
        nullptr,  // the gauge is painted pixel by pixel
        GlyphFontRare,
        GlyphFontSafe,
        GlyphDropDown,
        GlyphWizard,
        GlyphTestMenu,
    };
    Picture strip = Blank(kToolbarGlyphCount * kToolbarGlyphSize, kToolbarGlyphSize);
    for (int i = 0; i < kToolbarGlyphCount; ++i) {
        if (i == kGlyphFontGauge) {
            PaintGauge(strip, i * kToolbarGlyphSize);
            continue;
        }
        Layer g(kToolbarGlyphSize, kToolbarGlyphSize);
        glyphs[i](g);
        const Picture one = Keyed(g, kFuchsia, kMatte, 0.35);
        for (int y = 0; y < kToolbarGlyphSize; ++y)
            for (int x = 0; x < kToolbarGlyphSize; ++x)
                strip.pixels[size_t(y) * strip.width + i * kToolbarGlyphSize + x] = one.At(x, y);
    }
    return strip;
}

std::vector<artgen::NamedFile> EditorFiles() {
    return {{"palbar.bmp", skingen::Bmp24(DrawPaletteBar())},       {"palbtn.bmp", skingen::Bmp24(DrawPaletteButtons())},
            {"palshadow.bmp", skingen::Bmp24(DrawPaletteShadow())}, {"screen.bmp", skingen::Bmp24(DrawScreen())},
            {"splash.bmp", skingen::Bmp24(DrawSplash())},           {"tipicon.bmp", skingen::Bmp24(DrawTipIcon())},
            {"saving.bmp", skingen::Bmp24(DrawSaving())},           {"toolstrip.bmp", skingen::Bmp24(DrawToolbar())}};
}

}  // namespace editorart
