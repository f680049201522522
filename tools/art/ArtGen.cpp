#include "ArtGen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace artgen {

namespace {

// --- Exact-arithmetic helpers ---------------------------------------------

constexpr double kPi = 3.14159265358979323846;
constexpr double kLn2 = 0.69314718055994530942;

// sin(2 pi turns). Reduced to a quarter turn first, so the series converges fast.
double SinTurns(double turns) {
    double t = turns - std::floor(turns);
    if (t >= 0.5) t -= 1.0;
    if (t > 0.25) t = 0.5 - t;
    else if (t < -0.25) t = -0.5 - t;
    const double x = t * 2.0 * kPi;
    const double x2 = x * x;
    double term = x, sum = x;
    for (int n = 1; n <= 8; ++n) {
        term *= -x2 / double((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

double Exp(double x) {
    if (x < -700.0) return 0.0;
    const double n = std::floor(x / kLn2);
    const double r = x - n * kLn2;  // 0 <= r < ln 2
    double term = 1.0, sum = 1.0;
    for (int k = 1; k <= 16; ++k) {
        term *= r / k;
        sum += term;
    }
    return std::ldexp(sum, static_cast<int>(n));
}

double Clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

// Hermite step: a start and an end with no corner, so envelopes and soft edges
// have no audible click or visible seam.
double Smooth(double s) {
    s = Clamp01(s);
    return s * s * (3.0 - 2.0 * s);
}

void PutLE(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// --- Sound synthesis ------------------------------------------------------

class Noise {
public:
    explicit Noise(uint32_t seed) : s_(seed) {}
    // Uniform in [-1, 1).
    double Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return double(s_) / 2147483648.0 - 1.0;
    }

private:
    uint32_t s_;
};

struct Partial {
    double ratio;  // frequency as a multiple of the note's
    double level;
    double decay;  // how much faster than the fundamental it dies away
};

// Warm bell: the upper partials fade first, so the strike is bright and the tail
// mellow.
const std::vector<Partial> kBell = {{1.0, 1.0, 1.0}, {2.0, 0.30, 1.8}, {3.0, 0.10, 2.8}, {4.16, 0.05, 4.0}};
// Nearly pure: for the quiet, frequent sounds that must not tire the ear.
const std::vector<Partial> kSoft = {{1.0, 1.0, 1.0}, {2.0, 0.12, 2.0}};

struct Note {
    double start;   // seconds
    double freq;    // Hz at the start
    double glide;   // Hz per second
    double level;
    double attack;  // seconds
    double decay;   // time constant in seconds
};

int SampleCount(double seconds) { return static_cast<int>(seconds * kSampleRate + 0.5); }

void AddNote(std::vector<double>& buf, const Note& n, const std::vector<Partial>& partials) {
    const int first = SampleCount(n.start);
    for (int i = first; i < static_cast<int>(buf.size()); ++i) {
        const double t = double(i - first) / kSampleRate;
        const double turns = n.freq * t + 0.5 * n.glide * t * t;
        double v = 0.0;
        for (const Partial& p : partials) v += p.level * Exp(-t * p.decay / n.decay) * SinTurns(p.ratio * turns);
        buf[i] += n.level * Smooth(t / n.attack) * v;
    }
}

// Fades both ends and scales to the given peak (1.0 = full scale). The fade-out
// guarantees the sound ends at silence however long its notes would ring.
std::vector<int16_t> Finish(std::vector<double> buf, double fadeIn, double fadeOut, double peak) {
    const int n = static_cast<int>(buf.size());
    const int in = std::max(1, SampleCount(fadeIn));
    const int out = std::max(1, SampleCount(fadeOut));
    double maxAbs = 0.0;
    for (int i = 0; i < n; ++i) {
        buf[i] *= Smooth(double(i) / in) * Smooth(double(n - 1 - i) / out);
        maxAbs = std::max(maxAbs, std::fabs(buf[i]));
    }
    const double scale = maxAbs > 0.0 ? peak * 32767.0 / maxAbs : 0.0;
    std::vector<int16_t> samples(n);
    for (int i = 0; i < n; ++i) samples[i] = static_cast<int16_t>(std::floor(buf[i] * scale + 0.5));
    return samples;
}

std::vector<int16_t> StartSound() {
    // C major arpeggio upwards, the last note ringing longest.
    std::vector<double> buf(SampleCount(0.62));
    AddNote(buf, {0.00, 523.25, 0, 0.75, 0.004, 0.20}, kBell);
    AddNote(buf, {0.10, 659.26, 0, 0.80, 0.004, 0.20}, kBell);
    AddNote(buf, {0.20, 783.99, 0, 0.95, 0.004, 0.26}, kBell);
    return Finish(buf, 0.001, 0.10, 0.50);
}

std::vector<int16_t> SelectSound() {
    // A short, slightly falling blip at low level: heard on every highlight, so
    // it stays out of the way.
    std::vector<double> buf(SampleCount(0.05));
    AddNote(buf, {0.0, 1250.0, -1500.0, 1.0, 0.002, 0.012}, kSoft);
    return Finish(buf, 0.001, 0.012, 0.30);
}

std::vector<int16_t> ClickSound() {
    std::vector<double> buf(SampleCount(0.08));
    // Low knock with a drop in pitch gives the press its body.
    AddNote(buf, {0.0, 180.0, -700.0, 0.9, 0.0008, 0.020}, kSoft);
    // Bright tick on top of it.
    AddNote(buf, {0.0, 1900.0, 0.0, 0.45, 0.0005, 0.007}, kSoft);
    // Differentiated noise: a burst of high frequencies for the crisp edge.
    Noise noise(0x1234567u);
    double prev = 0.0;
    for (int i = 0; i < static_cast<int>(buf.size()); ++i) {
        const double t = double(i) / kSampleRate;
        const double x = noise.Next();
        buf[i] += 0.35 * (x - prev) * Smooth(t / 0.0005) * Exp(-t / 0.004);
        prev = x;
    }
    return Finish(buf, 0.0005, 0.015, 0.45);
}

std::vector<int16_t> ChangeSound() {
    std::vector<double> buf(SampleCount(0.30));
    // A rising fifth over a breath of air whose brightness opens up.
    AddNote(buf, {0.000, 880.00, 0, 0.70, 0.006, 0.08}, kSoft);
    AddNote(buf, {0.075, 1318.51, 0, 0.75, 0.006, 0.10}, kSoft);
    Noise noise(0x9e3779b9u);
    double low = 0.0, band = 0.0;
    for (int i = 0; i < static_cast<int>(buf.size()); ++i) {
        const double t = double(i) / kSampleRate;
        const double cutoff = 500.0 + 4000.0 * Clamp01(t / 0.22);
        const double a = 1.0 - Exp(-2.0 * kPi * cutoff / kSampleRate);
        low += a * (noise.Next() - low);
        band += 0.5 * (low - band);  // second pole softens the hiss
        const double hump = t < 0.26 ? SinTurns(t / 0.52) : 0.0;
        buf[i] += 0.6 * hump * hump * band;
    }
    return Finish(buf, 0.002, 0.05, 0.42);
}

std::vector<int16_t> ExitSound() {
    // The start chime's notes in falling order: the menu says goodbye.
    std::vector<double> buf(SampleCount(0.50));
    AddNote(buf, {0.00, 783.99, 0, 0.85, 0.004, 0.17}, kBell);
    AddNote(buf, {0.09, 659.26, 0, 0.80, 0.004, 0.17}, kBell);
    AddNote(buf, {0.18, 523.25, 0, 0.90, 0.004, 0.20}, kBell);
    return Finish(buf, 0.001, 0.09, 0.50);
}

// --- Vector drawing for the icons -----------------------------------------

struct Color {
    double r, g, b, a;
};

Color Rgb(uint32_t rgb, double a = 1.0) {
    return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, a};
}

Color Mix(const Color& x, const Color& y, double t) {
    t = Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

struct Pt {
    double x, y;
};

double Len(double x, double y) { return std::sqrt(x * x + y * y); }

// Shapes are signed distance functions in icon units (0..1 across the icon):
// negative inside. Paints give the colour at a point.
using Shape = std::function<double(double, double)>;
using Paint = std::function<Color(double, double)>;

Shape Circle(double cx, double cy, double r) {
    return [=](double x, double y) { return Len(x - cx, y - cy) - r; };
}

Shape Ellipse(double cx, double cy, double rx, double ry) {
    // Distance approximated by scaling; exact enough for soft highlights.
    const double k = std::min(rx, ry);
    return [=](double x, double y) { return (Len((x - cx) / rx, (y - cy) / ry) - 1.0) * k; };
}

Shape RoundRect(double x0, double y0, double x1, double y1, double r) {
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

Shape Intersect(Shape a, Shape b) {
    return [=](double x, double y) { return std::max(a(x, y), b(x, y)); };
}

Shape Subtract(Shape a, Shape b) {
    return [=](double x, double y) { return std::max(a(x, y), -b(x, y)); };
}

Shape Outline(Shape a, double width) {
    return [=](double x, double y) { return std::fabs(a(x, y)) - width / 2; };
}

Shape Offset(Shape a, double dx, double dy) {
    return [=](double x, double y) { return a(x - dx, y - dy); };
}

Paint Solid(Color c) {
    return [=](double, double) { return c; };
}

Paint Linear(Pt p0, Color c0, Pt p1, Color c1) {
    const double dx = p1.x - p0.x, dy = p1.y - p0.y, dd = dx * dx + dy * dy;
    return [=](double x, double y) { return Mix(c0, c1, ((x - p0.x) * dx + (y - p0.y) * dy) / dd); };
}

Paint Radial(Pt c, double r, Color c0, Color c1) {
    return [=](double x, double y) { return Mix(c0, c1, Len(x - c.x, y - c.y) / r); };
}

class Canvas {
public:
    explicit Canvas(int size) : size_(size), px_(size_t(size) * size * 4, 0.0) {}

    int Size() const { return size_; }
    double Pixel() const { return 1.0 / size_; }

    // Paints shape with "over" compositing. blur widens the edge into a soft
    // falloff (for shadows); otherwise the edge is anti-aliased over one pixel.
    void Fill(const Shape& shape, const Paint& paint, double blur = 0.0, double opacity = 1.0) {
        const double w = std::max(Pixel(), blur);
        for (int py = 0; py < size_; ++py)
            for (int px = 0; px < size_; ++px) {
                const double x = (px + 0.5) / size_, y = (py + 0.5) / size_;
                const double d = shape(x, y);
                if (d >= w) continue;
                const double cover = blur > 0.0 ? 1.0 - Smooth((d + w / 2) / w) : Clamp01(0.5 - d / w);
                if (cover <= 0.0) continue;
                const Color c = paint(x, y);
                const double a = c.a * cover * opacity;
                double* p = &px_[(size_t(py) * size_ + px) * 4];
                p[0] = c.r * a + p[0] * (1.0 - a);
                p[1] = c.g * a + p[1] * (1.0 - a);
                p[2] = c.b * a + p[2] * (1.0 - a);
                p[3] = a + p[3] * (1.0 - a);
            }
    }

    Image ToImage() const {
        Image img;
        img.width = img.height = size_;
        img.rgba.resize(size_t(size_) * size_ * 4);
        for (size_t i = 0; i < size_t(size_) * size_; ++i) {
            const double a = px_[i * 4 + 3];
            for (int k = 0; k < 3; ++k) {
                const double v = a > 0.0 ? px_[i * 4 + k] / a : 0.0;
                img.rgba[i * 4 + k] = static_cast<uint8_t>(std::floor(Clamp01(v) * 255.0 + 0.5));
            }
            img.rgba[i * 4 + 3] = static_cast<uint8_t>(std::floor(Clamp01(a) * 255.0 + 0.5));
        }
        return img;
    }

private:
    int size_;
    std::vector<double> px_;  // premultiplied RGBA
};

// Rounds a coordinate to the pixel grid of small icons, so that thin bars land
// on whole pixels instead of smearing over two.
double Snap(const Canvas& cv, double v) {
    if (cv.Size() > 32) return v;
    return std::floor(v * cv.Size() + 0.5) / cv.Size();
}

// The disc: a glossy blue medium with a rainbow sheen, its hub and hole.
void DrawDisc(Canvas& cv) {
    const double px = cv.Pixel();
    const double cx = 0.43, cy = 0.43, r = 0.40;
    const Shape hole = Circle(cx, cy, std::max(0.045, 0.8 * px));
    const Shape disc = Subtract(Circle(cx, cy, r), hole);

    cv.Fill(Offset(Circle(cx, cy, r), 0.012, 0.025), Solid(Rgb(0x000000, 0.45)), 0.05);
    cv.Fill(disc, Radial({cx - 0.10, cy - 0.12}, r * 1.25, Rgb(0x5cb6ff), Rgb(0x0b2f7a)));

    // Two opposite bright wedges, as light catches the tracks of a real disc.
    const double ux = 0.8, uy = -0.6;
    const double sheen = cv.Size() <= 16 ? 0.3 : 0.55;  // at 16 pixels the wedges read as a checker
    cv.Fill(disc, [=](double x, double y) {
        const double dx = x - cx, dy = y - cy, dd = dx * dx + dy * dy + 1e-12;
        const double c = (dx * ux + dy * uy) * (dx * ux + dy * uy) / dd;
        const double wedge = c * c * c * c;
        const double ring = Clamp01((std::sqrt(dd) - 0.13) / 0.05);
        return Mix(Rgb(0x9ff0ff, 0.0), Rgb(0xd8fff4, sheen), wedge * ring);
    });
    // A faint ring where the data area starts.
    if (cv.Size() >= 32) cv.Fill(Outline(Circle(cx, cy, 0.165), std::max(px, 0.008)), Solid(Rgb(0xffffff, 0.35)));
    // Clear hub.
    cv.Fill(Subtract(Circle(cx, cy, 0.13), hole), Radial({cx, cy}, 0.13, Rgb(0xe8f4ff, 0.55), Rgb(0xb8d8ff, 0.35)));
    if (cv.Size() >= 32) cv.Fill(Outline(hole, std::max(px, 0.006)), Solid(Rgb(0x0b2f7a, 0.5)));
    // Gloss across the upper half.
    cv.Fill(Intersect(Ellipse(cx - 0.06, cy - 0.17, 0.30, 0.20), Circle(cx, cy, r - 0.02)),
            Linear({0, cy - 0.37}, Rgb(0xffffff, 0.55), {0, cy + 0.02}, Rgb(0xffffff, 0.0)));
    // Rim.
    cv.Fill(Outline(Circle(cx, cy, r - px / 2), px), Solid(Rgb(0x07204f, 0.85)));
}

// The menu card in front of the disc: a title bar and a column of buttons, the
// first one highlighted.
void DrawMenuCard(Canvas& cv) {
    const double px = cv.Pixel();
    const bool tiny = cv.Size() <= 16;
    const double x0 = Snap(cv, 0.47), y0 = Snap(cv, 0.44), x1 = Snap(cv, 0.97), y1 = Snap(cv, 0.97);
    const double rad = std::max(0.06, 1.5 * px);
    const Shape card = RoundRect(x0, y0, x1, y1, rad);

    cv.Fill(Offset(card, 0.01, 0.02), Solid(Rgb(0x000000, 0.5)), 0.05);
    cv.Fill(card, Linear({0, y0}, Rgb(0xffffff), {0, y1}, Rgb(0xdfe6f0)));

    const double barBottom = Snap(cv, y0 + (tiny ? 0.14 : 0.12));
    cv.Fill(Intersect(card, RoundRect(x0 - 1, y0 - 1, x1 + 1, barBottom, 0.0)),
            Linear({0, y0}, Rgb(0x3d86f0), {0, barBottom}, Rgb(0x1a4ea8)));
    if (!tiny) {
        // Title text hint in the bar.
        const double ty = (y0 + barBottom) / 2, th = std::max(px, 0.022);
        cv.Fill(RoundRect(x0 + 0.05, ty - th / 2, x0 + 0.26, ty + th / 2, th / 2), Solid(Rgb(0xffffff, 0.9)));
    }

    const int count = tiny ? 2 : 3;
    const double bx0 = x0 + (tiny ? 1.0 * px : 0.05), bx1 = x1 - (tiny ? 1.0 * px : 0.05);
    const double top = barBottom + (tiny ? 1.0 * px : 0.055);
    const double bottom = y1 - (tiny ? 1.0 * px : 0.06);
    const double gap = tiny ? 1.0 * px : 0.035;
    const double bh = (bottom - top - gap * (count - 1)) / count;
    for (int i = 0; i < count; ++i) {
        const double by0 = Snap(cv, top + i * (bh + gap)), by1 = Snap(cv, top + i * (bh + gap) + bh);
        const Shape button = RoundRect(bx0, by0, bx1, by1, std::min((by1 - by0) / 2, 0.035));
        if (i == 0) {
            cv.Fill(button, Linear({0, by0}, Rgb(0xffc266), {0, by1}, Rgb(0xf07814)));
            if (!tiny) cv.Fill(Outline(button, px), Solid(Rgb(0xb45300, 0.8)));
        } else {
            // Darker when tiny: a pale bar would vanish into the white card.
            cv.Fill(button, tiny ? Solid(Rgb(0x7f9ccc)) : Linear({0, by0}, Rgb(0xdce8f8), {0, by1}, Rgb(0xaabfdc)));
            if (!tiny) cv.Fill(Outline(button, px), Solid(Rgb(0x6a83a8, 0.7)));
        }
        if (cv.Size() >= 48) {
            // Caption hint.
            const double cy = (by0 + by1) / 2, ch = std::max(px, 0.018);
            const Color text = i == 0 ? Rgb(0xffffff, 0.95) : Rgb(0x3a5278, 0.8);
            cv.Fill(RoundRect(bx0 + 0.045, cy - ch / 2, bx0 + (i == 1 ? 0.22 : 0.27), cy + ch / 2, ch / 2), Solid(text));
        }
    }
    cv.Fill(Outline(RoundRect(x0 + px / 2, y0 + px / 2, x1 - px / 2, y1 - px / 2, rad - px / 2), px),
            Solid(Rgb(0x23324a, 0.85)));
}

// A pencil lying across the lower left, its point towards the corner.
void DrawPencil(Canvas& cv) {
    const double px = cv.Pixel();
    const Pt tip{0.05, 0.95}, end{0.50, 0.50};
    const double len = Len(end.x - tip.x, end.y - tip.y);
    const double ax = (end.x - tip.x) / len, ay = (end.y - tip.y) / len;  // along
    const double nx = -ay, ny = ax;                                       // across
    const double hw = std::max(0.075, 2.0 * px);
    auto at = [&](double u, double v) { return Pt{tip.x + ax * u + nx * v, tip.y + ay * u + ny * v}; };
    auto across = [=](double x, double y) { return ((x - tip.x) * nx + (y - tip.y) * ny) / hw; };

    const double cone = 0.16, ferrule = 0.08, eraser = 0.07;
    const double bodyEnd = len - ferrule - eraser;
    const Shape whole = Polygon({at(0, 0), at(cone, -hw), at(len, -hw), at(len, hw), at(cone, hw)});

    cv.Fill(Offset(whole, 0.012, 0.02), Solid(Rgb(0x000000, 0.45)), 0.035);
    // Wood of the sharpened cone.
    cv.Fill(Polygon({at(0, 0), at(cone + px, -hw), at(cone + px, hw)}),
            [=](double x, double y) { return Mix(Rgb(0xf6d7a7), Rgb(0xc99a5c), (across(x, y) + 1) / 2); });
    // Graphite point.
    cv.Fill(Polygon({at(-px * 0.3, 0), at(cone * 0.38, -hw * 0.38), at(cone * 0.38, hw * 0.38)}), Solid(Rgb(0x2d2d35)));
    // Painted body with three facets: light, mid and shade.
    cv.Fill(Polygon({at(cone, -hw), at(bodyEnd, -hw), at(bodyEnd, hw), at(cone, hw)}), [=](double x, double y) {
        const double v = across(x, y);
        const Color light = Rgb(0xffd84d), mid = Rgb(0xf5b400), shade = Rgb(0xc57f00);
        return v < -0.33 ? Mix(light, mid, Smooth((v + 0.45) / 0.24)) : Mix(mid, shade, Smooth((v - 0.21) / 0.24));
    });
    // Metal ferrule with grooves.
    cv.Fill(Polygon({at(bodyEnd, -hw), at(bodyEnd + ferrule, -hw), at(bodyEnd + ferrule, hw), at(bodyEnd, hw)}),
            [=](double x, double y) {
                const double v = across(x, y);
                return Mix(Rgb(0xf2f4f7), Rgb(0x8b939e), (v + 1) / 2);
            });
    if (cv.Size() >= 48)
        for (int g = 1; g <= 2; ++g) {
            const double u = bodyEnd + ferrule * g / 3;
            cv.Fill(Outline(Polygon({at(u, -hw), at(u + 1e-4, -hw), at(u + 1e-4, hw), at(u, hw)}), px),
                    Solid(Rgb(0x5d6570, 0.7)));
        }
    // Eraser.
    cv.Fill(Polygon({at(bodyEnd + ferrule, -hw), at(len, -hw), at(len, hw), at(bodyEnd + ferrule, hw)}),
            [=](double x, double y) { return Mix(Rgb(0xff9fb0), Rgb(0xd9546e), (across(x, y) + 1) / 2); });
    cv.Fill(Outline(whole, px), Solid(Rgb(0x4a3410, 0.8)));
}

// An open carton with a green arrow going into it.
void DrawBox(Canvas& cv) {
    const double px = cv.Pixel();
    const double x0 = Snap(cv, 0.03), x1 = Snap(cv, 0.47), y0 = Snap(cv, 0.70), y1 = Snap(cv, 0.98);
    const double flap = 0.09;
    const Shape front = Polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    const Shape left = Polygon({{x0, y0}, {x0 + 0.13, y0}, {x0 + 0.06, y0 - flap}, {x0 - 0.04 + px, y0 - flap * 0.8}});
    const Shape right = Polygon({{x1 - 0.13, y0}, {x1, y0}, {x1 + 0.02 - px, y0 - flap * 0.8}, {x1 - 0.08, y0 - flap}});

    cv.Fill(Offset(front, 0.012, 0.02), Solid(Rgb(0x000000, 0.45)), 0.035);
    cv.Fill(left, Linear({x0, y0 - flap}, Rgb(0xe9bb7a), {x0, y0}, Rgb(0xc48a45)));
    cv.Fill(right, Linear({x1, y0 - flap}, Rgb(0xd9a661), {x1, y0}, Rgb(0xa9722f)));
    cv.Fill(Outline(left, px), Solid(Rgb(0x5a3a12, 0.8)));
    cv.Fill(Outline(right, px), Solid(Rgb(0x5a3a12, 0.8)));

    // Arrow, drawn before the front so that its point disappears into the box.
    const double ax = (x0 + x1) / 2;
    const double sw = std::max(0.055, 1.5 * px), hw = std::max(0.13, 3.5 * px);
    // When tiny the head is lifted clear of the box, or only the shaft would show.
    const double lift = cv.Size() <= 16 ? 0.14 : 0.0;
    const double top = 0.40 - lift, neck = 0.66 - lift, point = 0.86 - lift;
    const Shape arrow = Polygon({{ax - sw, top}, {ax + sw, top}, {ax + sw, neck}, {ax + hw, neck}, {ax, point},
                                 {ax - hw, neck}, {ax - sw, neck}});
    cv.Fill(Offset(arrow, 0.01, 0.015), Solid(Rgb(0x000000, 0.4)), 0.03);
    cv.Fill(arrow, Linear({ax - hw, 0}, Rgb(0x7be36a), {ax + hw, 0}, Rgb(0x1f9a2b)));
    cv.Fill(Outline(arrow, px), Solid(Rgb(0x0f4d16, 0.9)));

    cv.Fill(front, Linear({0, y0}, Rgb(0xe0ad6a), {0, y1}, Rgb(0xb27634)));
    if (cv.Size() >= 32) {
        // Packing tape across the front.
        const double tw = std::max(px, 0.05);
        cv.Fill(Polygon({{ax - tw / 2, y0}, {ax + tw / 2, y0}, {ax + tw / 2, y1}, {ax - tw / 2, y1}}),
                Solid(Rgb(0xf3d9a8, 0.75)));
    }
    cv.Fill(Outline(Polygon({{x0 + px / 2, y0 + px / 2}, {x1 - px / 2, y0 + px / 2}, {x1 - px / 2, y1 - px / 2},
                             {x0 + px / 2, y1 - px / 2}}),
                    px),
            Solid(Rgb(0x5a3a12, 0.9)));
}

void PutImageEntry(std::vector<uint8_t>& dir, const Image& img, uint32_t size, uint32_t offset) {
    dir.push_back(static_cast<uint8_t>(img.width >= 256 ? 0 : img.width));
    dir.push_back(static_cast<uint8_t>(img.height >= 256 ? 0 : img.height));
    dir.push_back(0);  // colours in palette
    dir.push_back(0);  // reserved
    PutLE(dir, 1, 2);  // planes
    PutLE(dir, 32, 2);
    PutLE(dir, size, 4);
    PutLE(dir, offset, 4);
}

// A BMP-style entry: header, bottom-up BGRA rows, then the 1-bit mask that
// systems without alpha blending use.
std::vector<uint8_t> IconImageData(const Image& img) {
    const int w = img.width, h = img.height;
    const int maskStride = ((w + 31) / 32) * 4;
    std::vector<uint8_t> out;
    PutLE(out, 40, 4);
    PutLE(out, uint32_t(w), 4);
    PutLE(out, uint32_t(h * 2), 4);
    PutLE(out, 1, 2);
    PutLE(out, 32, 2);
    PutLE(out, 0, 4);  // BI_RGB
    PutLE(out, uint32_t(w * h * 4 + maskStride * h), 4);
    for (int i = 0; i < 4; ++i) PutLE(out, 0, 4);
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &img.rgba[(size_t(y) * w + x) * 4];
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
            out.push_back(p[3]);
        }
    for (int y = h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(maskStride, 0);
        for (int x = 0; x < w; ++x)
            if (img.rgba[(size_t(y) * w + x) * 4 + 3] < 128) row[x / 8] |= uint8_t(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace

// --- Public interface -------------------------------------------------------

std::vector<int16_t> SynthesizeSound(SoundKind kind) {
    switch (kind) {
        case SoundKind::Start: return StartSound();
        case SoundKind::Select: return SelectSound();
        case SoundKind::Click: return ClickSound();
        case SoundKind::Change: return ChangeSound();
        case SoundKind::Exit: return ExitSound();
    }
    return {};
}

std::vector<uint8_t> WaveFile(const std::vector<int16_t>& samples, int sampleRate) {
    const uint32_t dataSize = uint32_t(samples.size() * 2);
    std::vector<uint8_t> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    PutLE(out, 36 + dataSize, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);  // PCM
    PutLE(out, 1, 2);  // mono
    PutLE(out, uint32_t(sampleRate), 4);
    PutLE(out, uint32_t(sampleRate * 2), 4);  // bytes per second
    PutLE(out, 2, 2);                         // block align
    PutLE(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLE(out, dataSize, 4);
    for (int16_t s : samples) PutLE(out, uint16_t(s), 2);
    return out;
}

std::vector<NamedFile> Sounds() {
    const std::pair<const char*, SoundKind> list[] = {{"start.wav", SoundKind::Start},
                                                      {"select.wav", SoundKind::Select},
                                                      {"click.wav", SoundKind::Click},
                                                      {"change.wav", SoundKind::Change},
                                                      {"exit.wav", SoundKind::Exit}};
    std::vector<NamedFile> files;
    for (const auto& [name, kind] : list) files.push_back({name, WaveFile(SynthesizeSound(kind), kSampleRate)});
    return files;
}

Image DrawIcon(IconKind kind, int size) {
    Canvas cv(size);
    DrawDisc(cv);
    DrawMenuCard(cv);
    if (kind == IconKind::Editor) DrawPencil(cv);
    if (kind == IconKind::Setup) DrawBox(cv);
    return cv.ToImage();
}

const std::vector<int>& IconSizes() {
    static const std::vector<int> sizes = {16, 32, 48, 256};
    return sizes;
}

std::vector<uint8_t> IconFile(const std::vector<Image>& images) {
    std::vector<uint8_t> out;
    PutLE(out, 0, 2);
    PutLE(out, 1, 2);  // icon, not cursor
    PutLE(out, uint32_t(images.size()), 2);
    std::vector<std::vector<uint8_t>> data;
    for (const Image& img : images) data.push_back(IconImageData(img));
    uint32_t offset = uint32_t(6 + 16 * images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        PutImageEntry(out, images[i], uint32_t(data[i].size()), offset);
        offset += uint32_t(data[i].size());
    }
    for (const auto& d : data) out.insert(out.end(), d.begin(), d.end());
    return out;
}

std::vector<NamedFile> Icons() {
    const std::pair<const char*, IconKind> list[] = {{"halvane.ico", IconKind::Player},
                                                     {"halvane-editor.ico", IconKind::Editor},
                                                     {"halvane-setup.ico", IconKind::Setup}};
    std::vector<NamedFile> files;
    for (const auto& [name, kind] : list) {
        std::vector<Image> images;
        for (int s : IconSizes()) images.push_back(DrawIcon(kind, s));
        files.push_back({name, IconFile(images)});
    }
    return files;
}

bool WriteFiles(const std::string& folder, const std::vector<NamedFile>& files, std::string* error) {
    std::string base = folder;
    if (!base.empty() && base.back() != '/' && base.back() != '\\') base += '/';
    for (const NamedFile& f : files) {
        const std::string path = base + f.name;
        FILE* out = std::fopen(path.c_str(), "wb");
        const bool ok = out && std::fwrite(f.bytes.data(), 1, f.bytes.size(), out) == f.bytes.size();
        if (out && std::fclose(out) != 0) {
            if (error) *error = "cannot write " + path;
            return false;
        }
        if (!ok) {
            if (error) *error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

}  // namespace artgen
