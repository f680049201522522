/*
 * Renders the skin sheets of the built-in styles as 24-bit BMP files, plus a grey mask sheet for
 * each photo style. A style is a Painter: callbacks that return a colour for a pixel, given as a
 * Spot of distances from the edges of the part it belongs to. Assemble walks fixed regions of the
 * sheet (title rows, text column, button column, three button templates and the glyph) and calls
 * the matching callback for every pixel. ToPicture rounds the result to 8-bit channels. DrawSkin
 * then stamps the style's parameter pixels over it, and Bmp24 encodes the picture that SkinFiles
 * names and collects.
 */
#include "SkinGen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "BuiltInStyles.h"

namespace skingen {

namespace {

// --- Colours ----------------------------------------------------------------

struct Col {
    // Channels are kept as unrounded doubles on the 0..255 scale; they may leave that range while
    // a style paints and are clamped only in Channel.
    double r, g, b;
};

// Used to bound mix factors and ramp positions to [0, 1].
double Clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

// Hermite step from e0 to e1: soft edges without a visible corner in the ramp.
double Step(double e0, double e1, double x) {
    // The position of x between the edges, as a share clamped to [0, 1]; below e0 the result is 0
    // and above e1 it is 1.
    const double s = Clamp01((x - e0) / (e1 - e0));
    // Smoothstep 3s² - 2s³: for example Step(0, 11, 5.5) gives s = 0.5 and returns 0.25 * 2 = 0.5,
    // with zero slope at both ends.
    return s * s * (3.0 - 2.0 * s);
}

// An untinted shade with all three channels equal to v.
Col Grey(double v) { return {v, v, v}; }
// A shade the menu colour replaces: green leads, red and blue trail it by the
// saturation s, so tinting keeps v as the light and s as the strength of colour.
Col Key(double v, double s) {
    // Example: Key(200, 0.75) gives o = 50 and the colour {50, 200, 50}; at s = 0 it is plain grey
    // and at s = 1 pure green of level v.
    const double o = v * (1.0 - s);
    return {o, v, o};
}
Col Mix(Col a, Col b, double t) {
    // The factor is clamped, so callers may pass ramps that overshoot 0 or 1 without extrapolating
    // past either colour.
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
// Lighten and Darken move a colour the share t of the way to white or to black.
Col Lighten(Col c, double t) { return Mix(c, Grey(255), t); }
Col Darken(Col c, double t) { return Mix(c, Grey(0), t); }
// Adds v to every channel without clamping; Channel clamps the result later.
Col Add(Col c, double v) { return {c.r + v, c.g + v, c.b + v}; }

// --- Noise --------------------------------------------------------------------

uint32_t HashInt(uint32_t a, uint32_t b, uint32_t seed) {
    // Deterministic integer mix of the two coordinates and a seed by multiplies and xor-shifts, so
    // the same inputs always give the same grain on every build.
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// In [-1, 1] for whole-pixel coordinates. Far coordinates (the stretched parts)
// give the same value everywhere, so grain never breaks a stretched strip.
double Noise(double a, double b, uint32_t seed) {
    // The +4096 shift keeps small negative coordinates non-negative before the unsigned cast; the
    // hash over 2^31, minus 1, maps [0, 2^32) onto [-1, 1).
    return HashInt(uint32_t(int(a) + 4096), uint32_t(int(b) + 4096), seed) / 2147483648.0 - 1.0;
}

// --- Geometry -----------------------------------------------------------------

constexpr double kFar = 1000.0;

// Which band of the sheet a pixel lies in; some painters draw only in certain rows, such as the
// Button rows of the button column.
enum class Row { Title, Top, Middle, Bottom, Header, Button, Gap, Filler, Footer };

// A pixel seen from the part it belongs to: the distances of its centre from the
// part's left, right, top and bottom edges. A part that the engine stretches has
// kFar for the edges it is stretched away from, so anything painted as a function
// of the distances is uniform where it must be.
struct Spot {
    // Distances are measured to pixel centres, so the first pixel of a part has 0.5; kFar marks an
    // edge that does not count for this pixel.
    double l, r, t, b;
    Row row;
};

// Shrinks the box by the given amounts on each side; a negative amount grows it. A distance that
// turns negative means the pixel lies outside the inner box on that side.
Spot Inset(const Spot& s, double l, double r, double t, double b) {
    return {s.l - l, s.r - r, s.t - t, s.b - b, s.row};
}
// The part mirrored left to right, so one drawing serves both title bar ends.
Spot Mirror(const Spot& s) { return {s.r, s.l, s.t, s.b, s.row}; }

// Signed distance from a box with rounded corners (negative inside).
double BoxSdf(const Spot& s, double radius) {
    // The distances are folded to the nearest horizontal and vertical edges. qx and qy are how far
    // the pixel lies inside the corner circle's reach on each axis; they are positive only in a
    // corner zone.
    const double qx = radius - std::min(s.l, s.r), qy = radius - std::min(s.t, s.b);
    const double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
    // Example with radius 4 at l = 3, t = 3: qx = qy = 1, so the result is sqrt(2) - 4 ≈ -2.59,
    // inside. With radius 0 this is a plain box whose value is minus the nearest edge distance.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - radius;
}
// The same for a box with its corners cut off at 45 degrees.
double ChamferSdf(const Spot& s, double cut) {
    const double ex = std::min(s.l, s.r), ey = std::min(s.t, s.b);
    // The cut is a line at 45 degrees where ex + ey equals cut. Example with cut 7 at ex = ey = 1:
    // the diagonal term is (2 - 7) * 0.707 ≈ -3.54, so the result is +3.54 and the corner pixel
    // lies outside.
    return -std::min(std::min(ex, ey), (ex + ey - cut) * 0.70710678118654752);
}
double CircleSdf(double x, double y, double cx, double cy, double radius) {
    // Distance from a point to a circle; with radius 0 it is the plain distance to the centre.
    const double dx = x - cx, dy = y - cy;
    return std::sqrt(dx * dx + dy * dy) - radius;
}
// The disc whose rim runs through (x1, y1) and (x2, y2) and bulges sag pixels
// from the chord between them (to the chord's left, seen from the first point,
// for a positive sag).
double ArcDiscSdf(double x, double y, double x1, double y1, double x2, double y2, double sag) {
    const double dx = x2 - x1, dy = y2 - y1, chord = std::sqrt(dx * dx + dy * dy);
    const double side = sag < 0 ? -1.0 : 1.0;
    sag = std::fabs(sag);
    // Unit normal of the chord, turned towards the bulge side given by the sign of sag.
    const double nx = dy / chord * side, ny = -dx / chord * side;
    // The circle radius from the half-chord and the sag, r = (c²/4 + s²) / 2s. Example: chord 10
    // and sag 5 give (25 + 25) / 10 = 5, a half circle centred on the chord's midpoint.
    const double radius = (chord * chord / 4 + sag * sag) / (2 * sag);
    // The centre sits r - sag behind the chord's midpoint, on the side away from the bulge.
    const double cx = (x1 + x2) / 2 - nx * (radius - sag), cy = (y1 + y2) / 2 - ny * (radius - sag);
    return CircleSdf(x, y, cx, cy, radius);
}
// A curved horn with a point at both ends: the space between two arcs over the
// same chord, the outer bulging further than the inner.
double Horn(double x, double y, double x1, double y1, double x2, double y2, double outer, double inner) {
    // The intersection of the outer disc with the outside of the inner one. Both arcs meet at the
    // chord's end points, which gives the two sharp tips.
    return std::max(ArcDiscSdf(x, y, x1, y1, x2, y2, outer), -ArcDiscSdf(x, y, x1, y1, x2, y2, inner));
}
// Share of the pixel inside a shape, from the distance of its centre.
double Cover(double sdf) { return Clamp01(0.5 - sdf); }

// How much the box edge nearest the pixel faces a light from the top left:
// 1 on top and left edges, -1 on bottom and right ones, 0 at the other corners.
double Lit(const Spot& s, double radius) {
    // The same corner-zone values as in BoxSdf. In a corner the outward normal is taken from the
    // corner circle; elsewhere it points straight to the nearer of the horizontal or vertical
    // edges.
    const double qx = radius - std::min(s.l, s.r), qy = radius - std::min(s.t, s.b);
    double gx, gy;
    if (qx > 0 && qy > 0) {
        const double len = std::sqrt(qx * qx + qy * qy);
        gx = qx / len, gy = qy / len;
    } else if (qx > qy) {
        gx = 1, gy = 0;
    } else {
        gx = 0, gy = 1;
    }
    // The normal points left or up when the pixel is nearer the left or top edge.
    const double nx = s.l < s.r ? -gx : gx, ny = s.t < s.b ? -gy : gy;
    // Example: on a straight left edge the normal is (-1, 0) and the result is 1. At a top right
    // corner with qx = qy the normal is (0.707, -0.707) and the result is 0; a top left corner
    // would give 1.41, clamped to 1.
    return std::max(-1.0, std::min(1.0, -(nx + ny)));
}

// --- A style ------------------------------------------------------------------

struct GlyphLook {
    // Colours of the two-half glyph drawn by PaintGlyph: the face, the light and dark bevel edges,
    // and the mark on the face.
    Col face, light, dark, mark;
};

struct Painter {
    // Each callback gets the Spot built by Assemble for its region and returns the unclamped
    // colour of that pixel.
    std::function<Col(const Spot&)> title;    // rows 0-75
    std::function<Col(const Spot&)> text;     // the text column
    std::function<Col(const Spot&)> buttons;  // the button column
    // The state runs 0 to 2, one call per template pixel; the template is 32 x 32 with 11-pixel
    // corner zones.
    std::function<Col(int state, const Spot&)> button;  // templates 0 normal, 1 highlighted, 2 pressed
    GlyphLook glyph;
};

// A button template: a rounded box with a fill that changes only within the
// corner size of its edges.
struct ButtonLook {
    // Corner radius handed to BoxSdf and Lit.
    double radius = 4;
    double borderWidth = 1;
    Col border{0, 0, 0};
    Col top{0, 0, 0}, mid{0, 0, 0}, bottom{0, 0, 0};  // fill at the top edge, centre, bottom edge
    double gloss = 0;      // white sheen over the upper rows
    // How far the inner rim is lightened or darkened by Lit.
    double bevel = 0.3;    // light and shade of the inner rim
    bool sunken = false;   // inner rim shaded on top, for the pressed state
    // The colour outside the rounded box, blended in by coverage along the antialiased edge.
    Col behind{255, 255, 255};
};

Col PaintButton(const ButtonLook& k, const Spot& s) {
    // sd is negative inside the box; depth below is how far the pixel lies inside.
    const double sd = BoxSdf(s, k.radius);
    Col fill = k.mid;
    // The fill ramps only within 11 pixels of the top or bottom edge, which is exactly the
    // template's corner zone, so the stretched middle stays flat. Assemble never sets both t and b
    // below 11, so the two lines do not compete.
    if (s.t < 11) fill = Mix(k.top, k.mid, Step(0, 11, s.t));
    if (s.b < 11) fill = Mix(k.bottom, k.mid, Step(0, 11, s.b));
    // Gloss lightens the upper rows: 1 - t/16 in the first 8 rows, for example 0.97 of the gloss
    // at t = 0.5, then a flat 0.2 of it down to row 10.
    if (k.gloss > 0 && s.t < 11) fill = Lighten(fill, k.gloss * (s.t < 8 ? 1.0 - s.t / 16 : 0.2));
    const double depth = -sd;
    Col c = fill;
    // The bevel reaches borderWidth + 1.5 pixels in and fades towards the inside. Sunken flips the
    // light, so pressed buttons are shaded on top and left.
    if (depth < k.borderWidth + 1.5) {
        const double lit = Lit(s, k.radius) * (k.sunken ? -1 : 1);
        const double rim = k.bevel * Clamp01(k.borderWidth + 1.5 - depth);
        c = lit > 0 ? Lighten(fill, rim * lit) : Darken(fill, -rim * lit * 0.8);
        // Pressed buttons also get an extra shadow of up to 15% in their top few rows.
        if (k.sunken && s.t < k.borderWidth + 3) c = Darken(c, 0.15 * Clamp01((k.borderWidth + 3 - s.t) / 2));
    }
    // The border is blended over the bevel; it is full strength until half a pixel past
    // borderWidth deep and fades over the next pixel.
    if (depth < k.borderWidth) c = Mix(c, k.border, Clamp01(k.borderWidth - depth + 0.5));
    return Mix(k.behind, c, Cover(sd));
}

// A panel laid over a background: rounded, with a border and an optional inner rim.
Col Panel(Col under, const Spot& q, double radius, Col fill, Col border, double borderWidth, double rim,
          bool sunken = true) {
    // Draws the panel over under. Pixels more than a pixel outside are left untouched, which skips
    // the rim and coverage work where nothing shows.
    const double sd = BoxSdf(q, radius);
    if (sd > 1) return under;
    const double depth = -sd;
    Col c = fill;
    // The rim shading fades over borderWidth + 3 pixels inward; rim 0 turns it off entirely.
    if (rim != 0 && depth < borderWidth + 3) {
        const double lit = Lit(q, radius) * (sunken ? -1 : 1);
        const double a = rim * Clamp01((borderWidth + 3 - depth) / 3);
        c = lit > 0 ? Lighten(fill, a * lit) : Darken(fill, -a * lit);
    }
    if (borderWidth > 0) c = Mix(c, border, Clamp01(borderWidth - depth + 0.5));
    // Coverage gives the panel a one-pixel antialiased outline over the background.
    return Mix(under, c, Cover(sd));
}

// A soft shadow of a box, darkening what lies under it.
Col DropShadow(Col under, const Spot& q, double radius, double spread, double strength) {
    const double sd = BoxSdf(q, radius);
    // Full strength inside the box, then a smooth fade to nothing at spread pixels outside.
    // Callers pass a shifted copy of a panel's Spot to offset the shadow.
    if (sd <= 0) return Darken(under, strength);
    return Darken(under, strength * (1.0 - Step(0, spread, sd)));
}

// A screw head: a small lit dome with a slot.
Col Screw(Col under, double x, double y, double cx, double cy, double radius, Col metal) {
    const double sd = CircleSdf(x, y, cx, cy, radius);
    // Pixels more than 1.5 beyond the head are returned unchanged; the offset shadow circle
    // reaches no further than that.
    if (sd > 1.5) return under;
    Col c = under;
    // A soft shadow 0.8 pixel down and right, from a circle slightly larger than the head.
    c = Darken(c, 0.35 * Cover(CircleSdf(x, y, cx + 0.8, cy + 0.8, radius + 0.6)));
    const double dx = (x - cx) / radius, dy = (y - cy) / radius;
    // The head shades from light at its top left to dark at its bottom right along dx + dy.
    Col head = Mix(Lighten(metal, 0.45), Darken(metal, 0.35), Clamp01(0.5 + 0.5 * (dx + dy)));
    // The distance from the diagonal through the centre that runs from top left to bottom right;
    // the slot is drawn within 0.8 of it and only more than a pixel inside the rim.
    const double slot = std::fabs((x - cx) - (y - cy)) * 0.70710678118654752;
    if (slot < 0.8 && sd < -1) head = Darken(metal, 0.55);
    return Mix(c, head, Cover(sd));
}

// Diagonal warning stripes: two colours in bands of the given width.
Col Hazard(double x, double y, double width, Col a, Col b) {
    // Bands run along x + y, so they lie at 45 degrees; f is the position within one period of two
    // bands.
    const double u = (x + y) / width;
    const double f = u - std::floor(u);
    // Distance, as a share of the period, to the nearest band boundary at f = 0, 0.5 or 1.
    const double edge = std::min(std::fabs(f - 0.5), std::min(f, 1 - f));
    const bool first = f < 0.5;
    const double soft = Clamp01(edge * width / 1.2);
    // Within 1.2 pixels of a boundary the colour blends towards the midpoint of a and b. Example
    // with width 7 and x + y = 3.5: f = 0.5 and edge = 0, so the result is the exact half mix.
    return first ? Mix(Mix(a, b, 0.5), a, soft) : Mix(Mix(a, b, 0.5), b, soft);
}

Col PaintGlyph(const GlyphLook& k, int state, int gx, int gy, Col under) {
    // The glyph is 17 pixels wide: columns 0-7 and 9-16 are the two halves, and column 8 shows the
    // title bar beneath.
    if (gx == 8) return under;  // the gap between the two halves
    const bool right = gx > 8;
    const int hx = right ? gx - 9 : gx;  // 0..7 within the half
    // State 1 presses the left half and state 2 the right; state 0 shows both raised.
    const bool pressed = (state == 1 && !right) || (state == 2 && right);
    const bool corner = (hx == 0 || hx == 7) && (gy == 0 || gy == 8);
    // The four corners of each 8 x 9 half are only a 35% face tint over the bar, which rounds the
    // half off.
    if (corner) return Mix(under, k.face, 0.35);
    Col c = pressed ? Darken(k.face, 0.3) : k.face;
    const bool edgeTopLeft = hx == 0 || gy == 0, edgeBottomRight = hx == 7 || gy == 8;
    // A raised half is light on its top and left rows and dark on its bottom and right ones; a
    // pressed half swaps them.
    if (edgeTopLeft) c = pressed ? k.dark : k.light;
    else if (edgeBottomRight) c = pressed ? k.light : k.dark;
    // A pressed half shifts its mark one pixel down and right.
    const int sx = pressed ? 1 : 0;
    const int mx = hx - sx, my = gy - sx;
    bool mark = false;
    // Left half: a 4 x 2 bar in columns 2-5 and rows 5-6. Right half: the two diagonals of the 5 x
    // 5 square at columns and rows 2-6, crossing in the middle.
    if (!right) mark = my >= 5 && my <= 6 && mx >= 2 && mx <= 5;
    else mark = my >= 2 && my <= 6 && mx >= 2 && mx <= 6 && (mx - 2 == my - 2 || mx - 2 == 6 - my);
    if (mark) c = k.mark;
    return c;
}

// --- The sheet ----------------------------------------------------------------

struct Canvas {
    // Pixels are stored row by row, width per row.
    int width, height;
    std::vector<Col> px;
    Canvas(int w, int h, Col fill) : width(w), height(h), px(size_t(w) * h, fill) {}
    // No bounds check is made; every caller stays within the sheet.
    Col& At(int x, int y) { return px[size_t(y) * width + x]; }
};

Canvas Assemble(const Painter& p, bool withGlyph) {
    // Sheet pixels that none of the loops below write keep this grey.
    Canvas c(kSkinWidth, kSkinHeight, Grey(192));
    // Title: rows 0-75. Only columns 0-63 carry a left distance and only 72 onward a right one,
    // measured to column 135. Columns 64-71 get kFar for both, so they come out alike down each
    // row.
    for (int y = 0; y <= 75; ++y)
        for (int x = 0; x < kSkinWidth; ++x)
            c.At(x, y) = p.title({x < 64 ? x + 0.5 : kFar, x >= 72 ? 135 - x + 0.5 : kFar, y + 0.5, 75 - y + 0.5,
                                  Row::Title});
    for (int y = 76; y <= 161; ++y) {
        // Text column rows: 76-116 are Top and carry t; 117-128 are Middle with neither t nor b;
        // 129-161 are Bottom and carry b. Example: y = 76 gives t = 0.5, and y = 161 gives b =
        // 0.5.
        const Row row = y <= 116 ? Row::Top : (y <= 128 ? Row::Middle : Row::Bottom);
        const double t = y <= 116 ? y - 76 + 0.5 : kFar, b = y >= 129 ? 161 - y + 0.5 : kFar;
        // Columns 0-32 carry the left distance and 46-78 the right; 33-45 are the stretched
        // middle.
        for (int x = 0; x <= 78; ++x)
            c.At(x, y) = p.text({x <= 32 ? x + 0.5 : kFar, x >= 46 ? 78 - x + 0.5 : kFar, t, b, row});
    }
    for (int y = 76; y <= 161; ++y) {
        // Button column rows: Header 76-91, Button 92-123, Gap 124-139, Filler 140-145, Footer
        // 146-161. Only the header carries t and only the footer carries b.
        const Row row = y <= 91    ? Row::Header
                        : y <= 123 ? Row::Button
                        : y <= 139 ? Row::Gap
                        : y <= 145 ? Row::Filler
                                   : Row::Footer;
        const double t = y <= 91 ? y - 76 + 0.5 : kFar, b = y >= 146 ? 161 - y + 0.5 : kFar;
        // Columns 79-102 carry the left distance and 112-135 the right, measured from columns 79
        // and 135.
        for (int x = 79; x <= 135; ++x)
            c.At(x, y) = p.buttons({x <= 102 ? x - 79 + 0.5 : kFar, x >= 112 ? 135 - x + 0.5 : kFar, t, b, row});
    }
    // The three 32 x 32 templates sit side by side at y 162, x 0, 32 and 64. Columns and rows 0-10
    // and 21-31 are corner zones; 11-20 get kFar.
    for (int state = 0; state < 3; ++state)
        for (int ty = 0; ty < 32; ++ty)
            for (int tx = 0; tx < 32; ++tx) {
                const Spot s{tx <= 10 ? tx + 0.5 : kFar, tx >= 21 ? 31 - tx + 0.5 : kFar, ty <= 10 ? ty + 0.5 : kFar,
                             ty >= 21 ? 31 - ty + 0.5 : kFar, Row::Button};
                // Example: state 2, tx 0, ty 0 lands on sheet pixel (64, 162).
                c.At(32 * state + tx, 162 + ty) = p.button(state, s);
            }
    // The glyph stands at the top right of the menu, so it is drawn over the title
    // bar it will cover and blends in whatever the bar looks like there.
    for (int state = 0; state < 3; ++state)
        for (int gy = 0; gy < 9; ++gy)
            for (int gx = 0; gx < 17; ++gx)
                c.At(96 + gx, 162 + 9 * state + gy) =
                    withGlyph ? PaintGlyph(p.glyph, state, gx, gy, c.At(114 + gx, 5 + gy)) : Grey(255);
    // The canvas holds unrounded colours; ToPicture rounds them.
    return c;
}

// Clamps to [0, 255] and rounds to nearest, so -3 gives 0, 127.5 gives 128 and 300 gives 255.
uint8_t Channel(double v) { return uint8_t(std::floor(std::max(0.0, std::min(255.0, v)) + 0.5)); }

// Packs each pixel as 0xRRGGBB in the same row order as the canvas.
Picture ToPicture(const Canvas& c) {
    Picture p;
    p.width = c.width;
    p.height = c.height;
    p.pixels.reserve(c.px.size());
    for (const Col& v : c.px)
        p.pixels.push_back(uint32_t(Channel(v.r)) << 16 | uint32_t(Channel(v.g)) << 8 | Channel(v.b));
    return p;
}

// --- The styles -----------------------------------------------------------------
//
// Layout the drawings share (distances as in Spot): the text panel holds the
// accessory text, which the engine places 24 pixels from the menu's left, 109 from
// its top, and ends 9 pixels left of the text column's right end and 26 above the
// menu's bottom. The buttons cover the button column from 19 pixels after its left
// end to 20 before its right end, over exactly the button rows.

constexpr double kTextPanelL = 12, kTextPanelR = 12, kTextPanelT = 22, kTextPanelB = 12;

// The panel is inset 12 pixels from the left and right and bottom ends of the text column and 22
// from its top; a positive grow widens it on every side.
Spot TextPanel(const Spot& s, double grow = 0) {
    return Inset(s, kTextPanelL - grow, kTextPanelR - grow, kTextPanelT - grow, kTextPanelB - grow);
}

// ---- 0 Professional: a clean gradient bar, light body, white text panel.
Painter Professional() {
    // rimCol is the outermost pixel of the frame; the pixel inside it is white.
    const Col body = Grey(242), rimCol = Key(70, 0.75);
    const auto frame = [=](double outerL, double outerR, const Spot& s) {
        // The frame follows the outer ends passed in and the bottom edge, so the text column gets
        // a left rim and the button column a right one.
        const double e = std::min(std::min(outerL, outerR), s.b);
        if (e < 1) return rimCol;
        if (e < 2) return Grey(255);
        return body;
    };
    Painter p;
    p.title = [=](const Spot& s) {
        // Rows 0-56 are the coloured bar, 57 a light line, 58 a dark line, and below that a shadow
        // fading out over six rows on the body.
        const double y = s.t, barEnd = 57;
        Col c;
        if (y < barEnd) {
            const double u = y / barEnd;
            // The bar deepens from Key(184, 0.66) at the top to about Key(104, 0.74) at its foot.
            c = Key(184 - 80 * u, 0.66 + 0.08 * u);
            if (y < 26) c = Lighten(c, 0.12 * (1 - y / 26));
            if (y < 1) c = Key(215, 0.45);
            if (s.l < kFar) {
                // A glow whose strength falls with distance from a point above and left of the
                // bar, reaching zero 95 pixels away; only the left end has it.
                const double d = CircleSdf(s.l, y, -18, -40, 0);
                c = Lighten(c, 0.2 * Clamp01(1 - d / 95));
            }
            if (s.r < kFar) {
                // Three thin rings around a point 40 pixels off the right end and 100 rows down.
                // Cover(|d| - 0.6) gives lines about a pixel wide where each radius crosses the
                // bar.
                for (double radius : {70.0, 78.0, 86.0}) {
                    const double d = std::fabs(CircleSdf(s.r, y, -40, 100, radius));
                    c = Lighten(c, 0.16 * Cover(d - 0.6));
                }
            }
        } else if (y < barEnd + 1) {
            c = Key(225, 0.3);
        } else if (y < barEnd + 2) {
            c = Key(60, 0.8);
        } else {
            c = Darken(body, 0.14 * Clamp01(1 - (y - barEnd - 2) / 6));
        }
        const double e = std::min(s.l, s.r);
        // The outermost column is dark beside the bar and rimCol below it; the next column is
        // white below the bar, where it continues the frame's white line.
        if (e < 1) c = y < barEnd ? Key(60, 0.8) : rimCol;
        else if (e < 2 && y >= barEnd + 2) c = Grey(255);
        return c;
    };
    p.text = [=](const Spot& s) {
        Col c = frame(s.l, kFar, s);
        // The shadow box is the panel shifted one pixel right and one down, since Inset subtracts
        // 1 from l and adds 1 to r (and the same for t and b).
        c = DropShadow(c, Inset(TextPanel(s), 1, -1, 1, -1), 6, 4, 0.10);
        return Panel(c, TextPanel(s), 6, Grey(255), Grey(190), 1, 0.08);
    };
    p.buttons = [=](const Spot& s) {
        Col c = frame(kFar, s.r, s);
        // a fine double rule between the text and the buttons
        if (s.l < 1 && s.t > 8 && s.b > 8) c = Grey(218);
        else if (s.l < 2 && s.t > 8 && s.b > 8) c = Grey(255);
        return c;
    };
    const Col behind = body;
    p.button = [=](int state, const Spot& s) {
        ButtonLook k;
        k.radius = 5;
        k.behind = behind;
        k.border = Key(60, 0.8);
        // The level sets each state's shade: 160 normal, 190 highlighted and 120 pressed. The top,
        // centre and bottom fills are offset from it.
        const double v = state == 1 ? 190 : (state == 2 ? 120 : 160);
        k.top = Key(v + 30, 0.55);
        k.mid = Key(v, 0.68);
        k.bottom = Key(v - 40, 0.76);
        k.gloss = state == 2 ? 0 : 0.12;
        k.bevel = 0.35;
        k.sunken = state == 2;
        // Pressed buttons lose their gloss and get a darker top, so the fill ramps from dark at
        // the top instead of light.
        if (state == 2) k.top = Key(v - 25, 0.76);
        return PaintButton(k, s);
    };
    // The order is face, light edge, dark edge, mark.
    p.glyph = {Key(130, 0.7), Key(200, 0.45), Key(60, 0.8), Grey(255)};
    return p;
}

// ---- 1 Classic Gamer: dark, chamfered plates with glowing edges.
Painter ClassicGamer() {
    // glowCol tints the halo and inner edge of each plate; neon is the bright line.
    const Col dark{15, 17, 24}, plate{24, 27, 37}, neon = Key(250, 0.72), glowCol = Key(200, 0.8);
    // A chamfered plate with a neon line and a glow around it.
    const auto plateOver = [=](Col under, const Spot& q, double cut, Col fill, double glow) {
        const double sd = ChamferSdf(q, cut);
        Col c = under;
        // A halo outside the plate fading to nothing six pixels out.
        if (sd > 0) c = Mix(c, glowCol, glow * (1.0 - Step(0, 6, sd)));
        const double line = std::fabs(sd + 1.0);
        Col in = fill;
        // Inside, a tint darker than the glow runs from two pixels deep and fades by about seven.
        if (sd < 0) in = Mix(fill, Darken(glowCol, 0.5), 0.25 * (1.0 - Step(0, 5, -sd - 2)));
        c = Mix(c, in, Cover(sd));
        // The neon band is centred a pixel inside the edge: full where |sd + 1| < 0.5 and fading
        // over the next pixel on either side.
        return Mix(c, neon, Cover(line - 1.0));
    };
    const auto rimmed = [=](double outerL, double outerR, const Spot& s) {
        const double e = std::min(std::min(outerL, outerR), s.b);
        Col c = dark;
        // A three-pixel ramp from a lighter edge into the dark body.
        if (e < 3) c = Mix(Col{40, 44, 58}, dark, e / 3);
        return c;
    };
    Painter p;
    p.title = [=](const Spot& s) {
        Col c = rimmed(s.l, s.r, s);
        // scan lines run along the bar, so they survive its stretching
        if (int(s.t) % 3 == 0) c = Add(c, 4);
        Spot q = Inset(s, 5, 5, 6, 12);
        c = plateOver(c, q, 14, plate, 0.45);
        // Every other row is lifted a little more, more than three pixels inside the plate.
        if (BoxSdf(q, 0) < -3 && int(s.t) % 2 == 0) c = Add(c, 3);
        // lit bars under both ends and arrow marks at the right
        for (const Spot& e : {s, Mirror(s)}) {
            if (e.l >= kFar) continue;
            const double x = e.l, y = e.t;
            // Bars over rows 68-70 and columns 16-55 from each end.
            if (y > 68 && y < 71 && x > 16 && x < 56) c = Mix(c, neon, 0.85);
        }
        if (s.r < kFar) {
            for (int i = 0; i < 3; ++i) {
                // Three V marks whose points lie 14, 22 and 30 pixels from the right end, at row
                // 48. Their arms open towards that end over five pixels, each mark brighter than
                // the one before.
                const double x = s.r - (14 + 8 * i), y = s.t - 48;
                const double d = std::fabs(std::fabs(y) - (-x) * 0.9);
                if (x < 0 && x > -5 && d < 1.1) c = Mix(c, neon, 0.6 + 0.15 * i);
            }
        }
        return c;
    };
    p.text = [=](const Spot& s) {
        Col c = rimmed(s.l, kFar, s);
        return plateOver(c, TextPanel(s), 10, plate, 0.35);
    };
    p.buttons = [=](const Spot& s) {
        Col c = rimmed(kFar, s.r, s);
        // a lit rail beside each button slot
        if (s.row == Row::Button && s.l > 10 && s.l < 13) c = Mix(c, neon, 0.55);
        if (s.row == Row::Button && s.l >= 13 && s.l < 16) c = Mix(c, glowCol, 0.12);
        return c;
    };
    const Col behind = dark;
    p.button = [=](int state, const Spot& s) {
        const Col fill = state == 0 ? Col{28, 32, 44} : (state == 1 ? Key(70, 0.75) : Key(110, 0.8));
        const double sd = ChamferSdf(s, 7);
        Col c = fill;
        // Five states of ramp within the corner zones: a lighter top and a darker bottom, linear
        // in the distance.
        if (s.t < 11) c = Mix(Add(fill, 14), fill, s.t / 11);
        if (s.b < 11) c = Mix(Darken(fill, 0.3), fill, s.b / 11);
        // The edge line is centred 1.5 pixels inside the chamfer; the highlighted state adds a
        // brighter core on the same line.
        const double line = std::fabs(sd + 1.5);
        const Col edge = state == 0 ? Key(205, 0.72) : neon;
        c = Mix(c, edge, Cover(line - 1.2));
        if (state == 1) c = Mix(c, Key(255, 0.4), Cover(std::fabs(sd + 1.5) - 0.3) * 0.6);
        return Mix(behind, c, Cover(sd));
    };
    // The glyph's mark and light edge share the neon colour.
    p.glyph = {Col{30, 34, 46}, neon, Col{8, 9, 12}, neon};
    return p;
}

// ---- 2 Neo-Tribal: parchment with dark curved thorns sweeping from both ends.
Painter NeoTribal() {
    const Col paper{246, 241, 226}, light{252, 250, 243}, ink = Key(58, 0.85);
    // Horns sprouting from the rule under the title and curling towards it.
    const auto tribal = [](double x, double y) {
        // Each horn is given by its two tip points and the sag of its outer and inner arcs in (x,
        // y) space, where x is the distance from the end. The negative sags bend the last one the
        // other way.
        double d = Horn(x, y, 2, 64, 54, 6, 20, 5);
        d = std::min(d, Horn(x, y, 16, 62, 60, 30, 12, 4));
        d = std::min(d, Horn(x, y, 34, 62, 63, 48, 5, 1.5));
        d = std::min(d, Horn(x, y, 14, 44, 2, 16, -6, -2));  // a spur turning back
        return d;
    };
    Painter p;
    p.title = [=](const Spot& s) {
        Col c = paper;
        const double y = s.t;
        // The paper gets six levels lighter at the top, fading down to plain paper at row 75.
        c = Mix(Add(paper, 6), paper, y / 75);
        // A solid ink rule over rows 60-64 and a 60% ink line on row 67.
        if (y > 60 && y < 65) c = ink;
        if (y > 67 && y < 68) c = Mix(paper, ink, 0.6);
        for (const Spot& e : {s, Mirror(s)}) {
            if (e.l >= kFar) continue;
            const double x = e.l;
            const double d = tribal(x, y);
            // The horns are drawn from both ends via Mirror. The stretched middle has kFar for l,
            // so it is skipped.
            c = Mix(c, ink, Cover(d));
        }
        const double e = std::min(s.l, s.r);
        if (e < 2) c = ink;
        if (y < 2) c = ink;
        return c;
    };
    const auto frame = [=](double outerL, double outerR, const Spot& s) {
        const double e = std::min(std::min(outerL, outerR), s.b);
        if (e < 2) return ink;
        if (e < 4) return Key(150, 0.4);
        return paper;
    };
    p.text = [=](const Spot& s) {
        Col c = frame(s.l, kFar, s);
        const Spot q = TextPanel(s);
        // Two nested panels without rim shading: an outer one grown 3 pixels with radius 13 and a
        // 1-pixel ink line, then the panel itself with radius 10 and a 2-pixel ink border.
        c = Panel(c, TextPanel(s, 3), 13, paper, ink, 1, 0);
        return Panel(c, q, 10, light, ink, 2, 0);
    };
    p.buttons = [=](const Spot& s) {
        Col c = frame(kFar, s.r, s);
        if (s.row == Row::Button && s.l > 12 && s.l < 16) {
            // A vertical ink line centred 14 pixels in, full within 0.6 of the centre and gone at
            // 1.6. It is drawn only in Button rows.
            const double u = std::fabs(s.l - 14);
            c = Mix(c, ink, 0.9 * Clamp01(1.6 - u));
        }
        return c;
    };
    const Col behind = paper;
    p.button = [=](int state, const Spot& s) {
        ButtonLook k;
        k.radius = 10;
        k.borderWidth = 2;
        k.border = ink;
        k.behind = behind;
        const Col fill = state == 0 ? light : (state == 1 ? Key(232, 0.22) : Key(200, 0.3));
        // All three fills are set to the state's colour first; only the bottom is then darkened
        // slightly.
        k.top = k.mid = k.bottom = fill;
        k.bottom = Darken(fill, 0.06);
        k.bevel = 0.25;
        k.sunken = state == 2;
        return PaintButton(k, s);
    };
    p.glyph = {light, Grey(255), Key(120, 0.5), ink};
    return p;
}

// ---- 3 Underground: gritty concrete, warning stripes, bolted steel.
Painter Underground() {
    const Col stripe = Key(200, 0.9), steel{58, 58, 60};
    const auto grit = [=](const Spot& s, double base) {
        // Two layers: fine grain from the distances scaled by different primes, and a coarser
        // layer from sums over three. The base is spread by up to 7 and 5 levels.
        const double n = Noise(s.l * 3 + s.r * 5, s.t * 7 + s.b * 11, 3);
        const double n2 = Noise((s.l + s.r) / 3, (s.t + s.b) / 3, 4);
        return Grey(base + 7 * n + 5 * n2);
    };
    Painter p;
    p.title = [=](const Spot& s) {
        Col c = grit(s, 44);
        const double y = s.t;
        // the steel girder under the title
        if (y > 56 && y < 70) {
            // The girder spans rows 57-69: a gradient from light to dark with a light top row and
            // a dark bottom row, plus a faint grain that depends only on the row.
            c = Mix(Grey(72), Grey(34), (y - 56) / 14);
            if (y < 58) c = Grey(110);
            if (y > 68) c = Grey(22);
            c = Add(c, 3 * Noise(0, y, 9));
        }
        for (const Spot& e : {s, Mirror(s)}) {
            if (e.l >= kFar) continue;
            const double x = e.l;
            // A striped box covering distances 4-16 across and 4-54 down at both ends. Its
            // outermost ring of pixels is forced dark to frame it.
            if (x > 4 && x < 16 && y > 4 && y < 54) {
                c = Hazard(x, y, 7, stripe, Grey(20));
                c = Add(c, 10 * Noise(x, y, 5));
                if (x < 5 || x > 15 || y < 5 || y > 53) c = Grey(20);
            }
            if (y > 56 && y < 70) {
                // Two screws on the girder, 26 and 46 pixels from each end, at row 63.
                c = Screw(c, x, y, 26, 63, 3, Grey(150));
                c = Screw(c, x, y, 46, 63, 3, Grey(150));
            }
        }
        const double e = std::min(s.l, s.r);
        if (e < 2 || y < 2) c = Grey(18);
        return c;
    };
    const auto frame = [=](double outerL, double outerR, const Spot& s) {
        const double e = std::min(std::min(outerL, outerR), s.b);
        Col c = grit(s, 44);
        // From the outside in: two dark pixels, a three-pixel stripe colour ramp, one dark pixel,
        // then grit.
        if (e < 2) c = Grey(18);
        else if (e < 5) c = Mix(stripe, Darken(stripe, 0.4), (e - 2) / 3);
        else if (e < 6) c = Grey(20);
        return c;
    };
    const auto plate = [=](Col under, const Spot& q, Col fill) {
        const double sd = ChamferSdf(q, 6);
        Col in = fill;
        const double depth = -sd;
        // The outer two pixels of the plate are stripe colour. The next two are dark where Lit is
        // positive (top and left) and lighter elsewhere, a recessed look.
        if (depth < 2) in = stripe;
        else if (depth < 4) in = Lit(q, 0) > 0 ? Grey(14) : Grey(40);
        Col c = Mix(under, in, Cover(sd));
        return c;
    };
    p.text = [=](const Spot& s) {
        Col c = frame(s.l, kFar, s);
        c = plate(c, TextPanel(s), Grey(27));
        const Spot q = TextPanel(s);
        // Each call measures the screw centre 9 pixels in from a different pair of panel edges,
        // which puts one screw near each corner.
        c = Screw(c, q.l, q.t, 9, 9, 2.5, Grey(140));
        c = Screw(c, q.l, q.b, 9, 9, 2.5, Grey(140));
        c = Screw(c, q.r, q.t, 9, 9, 2.5, Grey(140));
        c = Screw(c, q.r, q.b, 9, 9, 2.5, Grey(140));
        return c;
    };
    p.buttons = [=](const Spot& s) {
        // the buttons sit on a bolted plate like the text, so no grain has to
        // survive being stretched between them
        Col c = frame(kFar, s.r, s);
        // A plate inset 8 pixels from each side, 6 from the top and 10 from the bottom. Its screws
        // sit 5.5 pixels in from each corner.
        const Spot q = Inset(s, 8, 8, 6, 10);
        c = plate(c, q, Grey(30));
        c = Screw(c, q.l, q.t, 5.5, 5.5, 2.2, Grey(140));
        c = Screw(c, q.r, q.t, 5.5, 5.5, 2.2, Grey(140));
        c = Screw(c, q.l, q.b, 5.5, 5.5, 2.2, Grey(140));
        c = Screw(c, q.r, q.b, 5.5, 5.5, 2.2, Grey(140));
        return c;
    };
    p.button = [=](int state, const Spot& s) {
        const double sd = ChamferSdf(s, 5);
        const Col fill = state == 0 ? steel : (state == 1 ? Key(80, 0.6) : Key(120, 0.85));
        Col c = fill;
        // The ramps span 8 pixels, but only rows within 11 of the edge get them, so at the corner
        // zone's inner end the factor passes 1 and is clamped.
        if (s.t < 11) c = Mix(Add(fill, 18), fill, s.t / 8);
        if (s.b < 11) c = Mix(Darken(fill, 0.35), fill, s.b / 8);
        // A different seed per state keeps the grain of the three templates from matching.
        c = Add(c, 6 * Noise(s.l * 3 + s.r * 5, s.t * 7 + s.b * 11, 12 + state));
        const double depth = -sd;
        // The outer two pixels are stripe colour, or dark when pressed. The next pixel is lit on
        // the top and left, reversed for the pressed state.
        if (depth < 2) c = state == 2 ? Grey(20) : stripe;
        else if (depth < 3) c = (Lit(s, 0) > 0) != (state == 2) ? Lighten(fill, 0.3) : Darken(fill, 0.5);
        return Mix(Grey(30), c, Cover(sd));
    };
    p.glyph = {steel, Grey(110), Grey(20), stripe};
    return p;
}

// ---- 4 Panel Tablet: a brushed metal tablet with bevels and screws.
Painter PanelTablet() {
    const Col metal = Key(150, 0.3), deep = Key(78, 0.6);
    const auto brushed = [=](const Spot& s, Col base) {
        // The first term depends only on the horizontal distances and the second only on the
        // vertical ones, so the grain runs as streaks down columns and along rows.
        return Add(base, 4 * Noise(s.l + s.r * 3, s.t * 0 + s.b * 0, 21) + 3 * Noise(s.t, s.b, 22));
    };
    const auto outerBevel = [=](Col c, double outerL, double outerR, double top, double bottom) {
        const double e = std::min(std::min(outerL, outerR), std::min(top, bottom));
        if (e < 4) {
            // The bevel is light when the nearest edge is the left or top one and dark otherwise,
            // over four pixels; the outermost pixel is always dark.
            const bool lit = outerL <= e || top <= e;
            c = lit ? Lighten(c, 0.45 * (1 - e / 4)) : Darken(c, 0.45 * (1 - e / 4));
        }
        if (e < 1) c = Darken(metal, 0.7);
        return c;
    };
    Painter p;
    p.title = [=](const Spot& s) {
        Col c = brushed(s, metal);
        c = outerBevel(c, s.l, s.r, s.t, kFar);
        // the raised name plate
        const Spot q = Inset(s, 8, 8, 8, 10);
        // A raised plate inset 8 pixels from the sides and top and 10 from the bottom, with radius
        // 5 and a three-pixel lit bevel.
        const double sd = BoxSdf(q, 5);
        if (sd < 0.5) {
            Col in = Mix(Key(175, 0.28), Key(140, 0.34), s.t / 60);
            const double depth = -sd;
            if (depth < 3) in = Lit(q, 5) > 0 ? Lighten(in, 0.35) : Darken(in, 0.35);
            c = Mix(c, in, Cover(sd));
        } else {
            // Outside the plate a three-pixel shadow, stronger in the lower 20 rows than above.
            c = Darken(c, 0.25 * (1.0 - Step(0, 3, sd - 0.5)) * (s.b < 20 ? 1 : 0.6));
        }
        for (const Spot& e : {s, Mirror(s)}) {
            if (e.l >= kFar) continue;
            // Two screws at each end, 16 pixels in, at rows 16 and 57.
            c = Screw(c, e.l, e.t, 16, 16, 3.2, metal);
            c = Screw(c, e.l, e.t, 16, 57, 3.2, metal);
        }
        return c;
    };
    const auto body = [=](double outerL, double outerR, const Spot& s) {
        Col c = brushed(s, metal);
        return outerBevel(c, outerL, outerR, kFar, s.b);
    };
    p.text = [=](const Spot& s) {
        Col c = body(s.l, kFar, s);
        const Spot q = TextPanel(s);
        // A raised rim 2 pixels wider than the panel, then the sunken dark panel inside it.
        c = Panel(c, TextPanel(s, 2), 7, Darken(metal, 0.08), Grey(0), 0, 0.3, false);
        c = Panel(c, q, 5, deep, Darken(deep, 0.5), 1, 0.5, true);
        // A screw six pixels in from the text column's bottom left corner; the button column puts
        // its screws at the right.
        c = Screw(c, s.l, s.b, 6, 6, 2.6, metal);
        return c;
    };
    p.buttons = [=](const Spot& s) {
        Col c = body(kFar, s.r, s);
        // a recessed channel the buttons sit in
        const Spot q = Inset(s, 9, 9, 8, 11);
        // A recessed channel inset 9 pixels from each side, 8 from the top and 11 from the bottom.
        c = Panel(c, q, 4, Darken(metal, 0.12), Grey(0), 0, 0.4, true);
        c = Screw(c, s.r, s.b, 6, 6, 2.6, metal);
        c = Screw(c, s.r, s.t, 4.5, 4.5, 2.2, metal);
        return c;
    };
    const Col behind = Darken(metal, 0.12);
    p.button = [=](int state, const Spot& s) {
        ButtonLook k;
        k.radius = 4;
        k.behind = behind;
        k.border = Darken(metal, 0.65);
        // The level sets each state's shade: 118 normal, 150 highlighted and 95 pressed.
        const double v = state == 1 ? 150 : (state == 2 ? 95 : 118);
        k.top = Key(v + 25, 0.45);
        k.mid = Key(v, 0.5);
        k.bottom = Key(v - 20, 0.55);
        k.bevel = 0.55;
        k.borderWidth = 1;
        k.sunken = state == 2;
        return PaintButton(k, s);
    };
    p.glyph = {Key(130, 0.35), Key(200, 0.25), Key(70, 0.5), Grey(245)};
    return p;
}

// ---- 5 XP Style: a glossy rounded bar with a glass orb, soft panes, bright buttons.
Painter XpStyle() {
    const Col beige{236, 233, 216};
    const auto barAt = [](double y) {
        // bright edge, gloss band, deep middle, a lighter fall towards the bottom
        if (y < 1) return Key(240, 0.35);
        if (y < 7) return Mix(Key(236, 0.45), Key(190, 0.72), (y - 1) / 6);
        if (y < 44) return Mix(Key(176, 0.8), Key(150, 0.86), (y - 7) / 37);
        if (y < 56) return Mix(Key(150, 0.86), Key(172, 0.8), (y - 44) / 12);
        return Key(110, 0.88);
    };
    Painter p;
    p.title = [=](const Spot& s) {
        const double y = s.t;
        Col c = beige;
        if (y < 57) {
            c = barAt(y);
            // rounded top corners of the window, with the desktop-dark outside
            const Spot q{s.l, s.r, s.t, kFar, Row::Title};
            const double sd = BoxSdf(q, 8);
            c = Mix(Grey(255), c, Cover(sd));
            if (sd > -1.5 && sd < 0.5) c = Mix(c, Key(90, 0.85), 0.6);
        } else if (y < 60) {
            // Rows 57-59 darken the beige by up to 10%, fading out towards row 60.
            c = Darken(beige, 0.10 * (60 - y) / 3);
        }
        if (s.l < kFar) {
            const double x = s.l;
            // An orb of radius 21 centred 36 pixels from the left end and 32 rows down, only at
            // the left end.
            const double sd = CircleSdf(x, y, 36, 32, 21);
            // shadow, glass ball, inner ring and the sheen at the top
            c = Darken(c, 0.35 * Cover(CircleSdf(x, y, 37.5, 34, 22) - 1.5));
            const double dx = (x - 36) / 21, dy = (y - 32) / 21;
            Col ball = Mix(Key(250, 0.12), Key(150, 0.78), Clamp01(0.45 + 0.5 * dy + 0.2 * dx));
            // A highlight from a circle grown 4 pixels around (33, 22), fading out from row 14 to
            // row 28.
            ball = Lighten(ball, 0.6 * Cover(CircleSdf(x, y, 33, 22, 13) + 4) * Clamp01(1 - (y - 14) / 14));
            const double ring = std::fabs(sd + 1);
            ball = Mix(ball, Key(80, 0.85), Cover(ring - 0.8));
            // a four-pane window mark inside the ball
            const double mx = x - 36, my = y - 33;
            // Four white squares up to 9 pixels from (36, 33), split by a cross about two pixels
            // wide along the two axes.
            if (std::fabs(mx) < 9 && std::fabs(my) < 9 && std::fabs(mx) > 1 && std::fabs(my) > 1)
                ball = Mix(ball, Grey(255), 0.85);
            c = Mix(c, ball, Cover(sd));
        }
        const double e = std::min(s.l, s.r);
        // Below the bar the outermost column is the dark outline colour.
        if (y >= 57 && e < 1) c = Key(90, 0.85);
        return c;
    };
    const auto frame = [=](double outerL, double outerR, const Spot& s) {
        const double e = std::min(std::min(outerL, outerR), s.b);
        // From the outside in: one dark pixel, two mid blue pixels, one light pixel, then beige.
        if (e < 1) return Key(90, 0.85);
        if (e < 3) return Key(150, 0.8);
        if (e < 4) return Key(200, 0.5);
        return beige;
    };
    p.text = [=](const Spot& s) {
        Col c = frame(s.l, kFar, s);
        c = DropShadow(c, Inset(TextPanel(s), 2, -2, 2, -2), 4, 3, 0.12);
        const Spot q = TextPanel(s);
        c = Panel(c, q, 5, Grey(255), Key(165, 0.5), 1, 0);
        // the pane's caption strip
        if (q.t > 1 && q.t < 5 && q.l > 1 && q.r > 1) c = Mix(Key(235, 0.25), Key(205, 0.4), (q.t - 1) / 4);
        return c;
    };
    p.buttons = [=](const Spot& s) {
        Col c = frame(kFar, s.r, s);
        const Spot q = Inset(s, 8, 7, 6, 10);
        // A light pane with a white 1-pixel border, inset 8 from the left, 7 from the right, 6
        // from the top and 10 from the bottom.
        c = Panel(c, q, 6, Key(226, 0.2), Grey(255), 1, 0);
        return c;
    };
    const Col behind = Key(226, 0.2);
    p.button = [=](int state, const Spot& s) {
        ButtonLook k;
        k.radius = 4;
        k.behind = behind;
        k.border = Key(70, 0.85);
        k.top = Grey(255);
        k.mid = Col{246, 245, 240};
        k.bottom = Col{222, 219, 206};
        k.bevel = 0.25;
        // The pressed state reverses the ramp, darkest at the top, and sinks the bevel.
        if (state == 2) {
            k.top = Col{214, 211, 198};
            k.mid = Col{228, 226, 216};
            k.bottom = Col{240, 239, 232};
            k.sunken = true;
        }
        Col c = PaintButton(k, s);
        if (state == 1) {
            // the warm hot-tracking glow just inside the border, kept untinted
            const double depth = -BoxSdf(s, 4);
            // The highlight is a ring from 1 to 3.2 pixels inside the border. In the top and
            // bottom 4.5 rows it is yellow above and orange below, with a 60% orange along the
            // sides.
            if (depth > 1 && depth < 3.2 && (s.t < 4.5 || s.b < 4.5))
                c = Mix(c, s.t < s.b ? Col{255, 214, 120} : Col{236, 150, 20}, 0.9);
            else if (depth > 1 && depth < 3.2)
                c = Mix(c, Col{250, 190, 80}, 0.6);
        }
        return c;
    };
    p.glyph = {Key(176, 0.8), Key(240, 0.35), Key(90, 0.88), Grey(255)};
    return p;
}

// ---- 6 Blue Ribbon: a satin ribbon with a forked tail sweeping across the title.
Painter BlueRibbon() {
    const Col page{250, 250, 250};
    // The ribbon's cross-section: light along its upper third, deep at its lower edge.
    const auto satin = [](double v) {  // v 0 at the top edge, 1 at the bottom
        // hi peaks at v = 0.3 and falls to zero at v = 0 and v = 0.6, so the sheen sits in the
        // ribbon's upper part.
        const double hi = 1.0 - Clamp01(std::fabs(v - 0.3) / 0.3);
        return Lighten(Mix(Key(165, 0.7), Key(95, 0.85), v), 0.35 * hi * hi);
    };
    // The main ribbon starts at row 12 and is 40 rows deep, so v = (y - 12) / 40.
    const double top = 12, height = 40;
    Painter p;
    p.title = [=](const Spot& s) {
        const double y = s.t;
        Col c = Mix(Grey(255), page, y / 75);
        // a thin second ribbon below the first
        double cy = top, h = height, y2 = 60;
        double tailCut = -1;
        if (s.r < kFar) {
            // the end of the ribbon bends down towards the bottom right corner
            const double u = Clamp01((64 - s.r) / 64);
            cy = top + 22 * u * u;
            y2 = 60 - 8 * u * u;
        }
        // A V notch at the left end: at the ribbon's middle, row 32, it reaches 10 pixels in, and
        // at rows 12 and 52 it closes to 0.
        if (s.l < kFar) tailCut = 10 - std::fabs(y - (top + height / 2)) * 0.5;  // forked tail
        const double v = (y - cy) / h;
        const double v2 = (y - y2) / 5;
        // The thin ribbon is five rows deep and blended at 55%.
        if (v2 >= 0 && v2 < 1) c = Mix(c, satin(v2), 0.55);
        // soft shadow under the ribbon
        if (v >= 1 && v < 1.12) c = Darken(c, 0.18 * (1.12 - v) / 0.12);
        if (v >= 0 && v < 1) {
            Col r = satin(v);
            if (s.l < kFar) {
                if (s.l < tailCut) r = c;  // notch of the tail
                else if (s.l < 14) r = Darken(r, 0.18 * (14 - s.l) / 14);
                // the fold where the tail meets the band
                if (std::fabs(s.l - 14) < 0.8) r = Darken(r, 0.25);
            }
            // A one-pixel blend at the notch edge antialiases the fork.
            if (s.l < tailCut + 1 && s.l >= tailCut) r = Mix(c, r, s.l - tailCut);
            c = r;
        }
        const double e = std::min(s.l, s.r);
        // The outermost column and the top row are a grey outline.
        if (e < 1) c = Grey(200);
        if (y < 1) c = Grey(200);
        return c;
    };
    const auto frame = [=](double outerL, double outerR, const Spot& s) {
        const double e = std::min(std::min(outerL, outerR), s.b);
        if (e < 1) return Grey(200);
        return page;
    };
    p.text = [=](const Spot& s) {
        Col c = frame(s.l, kFar, s);
        const Spot q = TextPanel(s);
        c = DropShadow(c, Inset(q, 1, -1, 1, -1), 3, 3, 0.08);
        c = Panel(c, q, 3, Grey(255), Grey(214), 1, 0);
        // a ribbon band down the panel's left side
        if (q.l > 0 && q.l < 5 && q.t > 0 && q.b > 0) c = satin(0.15 + q.l / 8);
        return c;
    };
    p.buttons = [=](const Spot& s) {
        Col c = frame(kFar, s.r, s);
        if (s.row == Row::Button && s.l > 12 && s.l < 17) c = Mix(c, satin(0.5), 0.25);
        return c;
    };
    const Col behind = page;
    p.button = [=](int state, const Spot& s) {
        ButtonLook k;
        k.radius = 3;
        k.behind = behind;
        k.border = state == 1 ? Key(110, 0.8) : Grey(176);
        k.top = state == 1 ? Key(252, 0.08) : Grey(255);
        k.mid = state == 1 ? Key(240, 0.12) : Grey(244);
        k.bottom = state == 1 ? Key(222, 0.18) : Grey(224);
        // The pressed state ramps the other way, darker at the top, and is sunken.
        if (state == 2) k.top = Key(205, 0.2), k.mid = Key(225, 0.15), k.bottom = Key(238, 0.1);
        k.sunken = state == 2;
        Col c = PaintButton(k, s);
        // the ribbon tab on the left end of every button
        if (BoxSdf(s, 3) < -1 && s.l < 7) c = satin(0.2 + 0.08 * (state == 2 ? 3 : 0) + (s.l - 1) / 12);
        return c;
    };
    p.glyph = {Grey(236), Grey(255), Grey(170), Key(110, 0.8)};
    return p;
}

// ---- 7 Headlines: a masthead band over a heavy and a fine rule, on newsprint.
Painter Headlines() {
    const Col paper{247, 245, 238}, ink{28, 28, 28};
    Painter p;
    p.title = [=](const Spot& s) {
        const double y = s.t;
        Col c = paper;
        // The masthead covers rows 4-51, with a lighter top row.
        if (y >= 4 && y < 52) {
            c = Mix(Key(140, 0.75), Key(100, 0.82), (y - 4) / 48);
            if (y < 5) c = Key(190, 0.55);
        }
        // The heavy rule covers rows 55-58 and the fine rule row 61.
        if (y >= 55 && y < 59) c = ink;   // the heavy rule
        if (y >= 61 && y < 62) c = ink;   // the fine rule under it
        // an index box at the right end: a small framed block of text lines
        if (s.r < kFar) {
            const double x = s.r;
            // A box 8-44 pixels from the right end and rows 18-46. It has a light frame about a
            // pixel wide and short light lines on rows where int(y) % 5 == 2, each ending 0, 4 or
            // 8 pixels shorter depending on int(y) % 3.
            if (x > 8 && x < 44 && y > 18 && y < 46) {
                const bool border = x < 9.5 || x > 42.5 || y < 19.5 || y > 44.5;
                c = border ? Key(220, 0.3) : c;
                if (!border && int(y) % 5 == 2 && x > 12 && x < 40 - (int(y) % 3) * 4) c = Key(190, 0.45);
            }
        }
        const double e = std::min(s.l, s.r);
        // Within 4 pixels of either end the masthead gives way to paper, so the band stops short
        // of the edges.
        if (e < 4 && y >= 4 && y < 52) c = paper;
        return c;
    };
    // a rule across the foot of the page
    const auto frame = [=](double, double, const Spot& s) { return s.b < 5 && s.b >= 4 ? ink : paper; };
    p.text = [=](const Spot& s) {
        Col c = frame(s.l, kFar, s);
        const Spot q = TextPanel(s);
        // a headline rule over the story and a column rule beside it
        if (q.t > -2 && q.t < 0 && q.l > -4 && q.r > -4) c = ink;
        if (q.t > 1 && q.t < 2 && q.l > -4 && q.r > -4) c = Mix(paper, ink, 0.7);
        // A column rule on the text column's third pixel from its right end. It runs only where t
        // exceeds 20 and b exceeds 10, which in the Middle rows, with both kFar, always holds.
        if (s.r > 2 && s.r < 3 && s.t > 20 && s.b > 10) c = Mix(paper, ink, 0.55);
        return c;
    };
    p.buttons = [=](const Spot& s) {
        Col c = frame(kFar, s.r, s);
        // A two-row rule at header rows 82 and 83, inset 8 pixels from both ends.
        if (s.t > 6 && s.t < 8 && s.l > 8 && s.r > 8) c = ink;
        return c;
    };
    p.button = [=](int state, const Spot& s) {
        Col fill = state == 0 ? Col{236, 234, 226} : (state == 1 ? Grey(255) : Col{218, 216, 208});
        if (s.b < 11 && state != 2) fill = Mix(Darken(fill, 0.05), fill, s.b / 11);
        Col c = fill;
        // a coloured marker block at the start and a rule underneath
        if (s.l < 5 && s.t > 2 && s.b > 2) c = state == 0 ? Key(140, 0.75) : Key(110, 0.85);
        // The bottom rule is about 1.5 pixels deep. The highlighted state colours it; the pressed
        // state also gets a grey top row.
        if (s.b < 1.5) c = state == 1 ? Key(110, 0.85) : ink;
        if (s.t < 1 && state == 2) c = Grey(150);
        return c;
    };
    p.glyph = {Key(120, 0.78), Key(170, 0.6), Key(80, 0.85), Grey(255)};
    return p;
}

// ---- 8 Forum: a banner header with tabs, boxed panels with table headings.
Painter Forum() {
    const Col back{234, 236, 240}, line{178, 184, 196};
    const auto thead = [](double t) { return Mix(Key(150, 0.7), Key(110, 0.8), t); };
    Painter p;
    p.title = [=](const Spot& s) {
        const double y = s.t;
        Col c;
        // The banner fills rows 0-47, lighter in its upper 20 rows. A light navigation strip with
        // a dark top row runs to row 65, then the background with a line on row 66.
        if (y < 48) {
            c = Mix(Key(120, 0.8), Key(70, 0.88), y / 48);
            if (y < 20) c = Lighten(c, 0.08);
            if (y < 1) c = Key(180, 0.5);
        } else if (y < 66) {
            c = Mix(Key(236, 0.16), Key(214, 0.22), (y - 48) / 18);
            if (y < 49) c = Key(60, 0.88);
        } else {
            c = back;
            if (y < 67) c = line;
        }
        // tabs rising from the navigation strip at the right
        if (s.r < kFar) {
            for (int i = 0; i < 2; ++i) {
                // q.l places tab i's near edge 8 + 26i pixels from the right end and q.t counts
                // rows from row 36; q's r and b fields are not read.
                const Spot q{s.r - (8 + 26 * i), 26 * (i + 1) + 8 - s.r - 22 + 22, y - 36, 48 - y, Row::Title};
                // Each tab is 22 pixels wide with b at kFar, so only its top corners are rounded.
                // It rises from row 36 and is cut off at row 48, the strip's top.
                const Spot tab{q.l, 22 - q.l, q.t, kFar, Row::Title};
                const double sd = BoxSdf(tab, 4);
                if (y < 49 && sd < 0.5) {
                    Col in = i == 0 ? Key(232, 0.18) : Key(170, 0.5);
                    // A one-pixel dark outline. The first tab, nearer the end, is light and the
                    // second is mid blue.
                    if (-sd < 1) in = Key(60, 0.88);
                    c = Mix(c, in, Cover(sd));
                }
            }
        }
        const double e = std::min(s.l, s.r);
        if (e < 1) c = Key(60, 0.88);
        return c;
    };
    const auto frame = [=](double outerL, double outerR, const Spot& s) {
        const double e = std::min(std::min(outerL, outerR), s.b);
        if (e < 1) return Key(60, 0.88);
        return back;
    };
    const auto box = [=](Col c, const Spot& q, double headRows) {
        // A box with radius 2 and a one-pixel line border. Its top headRows rows are a blue
        // heading gradient, with a dark line right under the heading.
        const double sd = BoxSdf(q, 2);
        Col in = Grey(255);
        if (q.t < headRows) in = thead(q.t / headRows);
        if (q.t >= headRows && q.t < headRows + 1) in = Key(60, 0.85);
        if (-sd < 1) in = line;
        return Mix(c, in, Cover(sd));
    };
    p.text = [=](const Spot& s) {
        Col c = frame(s.l, kFar, s);
        // This panel's top inset is 12, not the 22 of TextPanel, leaving room for its 12-row
        // heading.
        const Spot q = Inset(s, kTextPanelL, kTextPanelR, 12, kTextPanelB);
        c = DropShadow(c, Inset(q, 1, -1, 1, -1), 2, 2, 0.1);
        return box(c, q, 12);
    };
    p.buttons = [=](const Spot& s) {
        Col c = frame(kFar, s.r, s);
        // Inset 8 from the sides, 4 from the top and 10 from the bottom, with a 7-row heading.
        const Spot q = Inset(s, 8, 8, 4, 10);
        c = DropShadow(c, Inset(q, 1, -1, 1, -1), 2, 2, 0.1);
        return box(c, q, 7);
    };
    const Col behind = Grey(255);
    p.button = [=](int state, const Spot& s) {
        ButtonLook k;
        k.radius = 3;
        k.behind = behind;
        k.border = Key(50, 0.9);
        // The level sets each state's shade: 130 normal, 165 highlighted and 95 pressed.
        const double v = state == 1 ? 165 : (state == 2 ? 95 : 130);
        k.top = Key(v + 35, 0.6);
        k.mid = Key(v, 0.75);
        k.bottom = Key(v - 25, 0.82);
        k.gloss = state == 2 ? 0 : 0.08;
        k.bevel = 0.3;
        k.sunken = state == 2;
        return PaintButton(k, s);
    };
    p.glyph = {Key(100, 0.82), Key(160, 0.6), Key(50, 0.9), Grey(255)};
    return p;
}

// ---- Photo styles: each a skin and a mask drawn by one function, so the two
// always agree on where things are.

struct PhotoStyle {
    // DrawSkin uses the skin painter and DrawMask the mask painter.
    Painter skin, mask;
};

// Mask painters return a grey whose level is the mask value; DrawMask keeps only the blue byte.
Col M(double v) { return Grey(v); }

// 9 Smooth: soft fades everywhere, a misty panel for the text.
PhotoStyle PhotoSmooth() {
    PhotoStyle ps;
    Painter& p = ps.skin;
    Painter& m = ps.mask;
    p.title = [](const Spot& s) { return Mix(Key(120, 0.7), Key(70, 0.8), s.t / 75); };
    m.title = [](const Spot& s) {
        // The title mask fades from 235 to 0 between distances 20 and 75 from the top. The outer
        // 10 pixels at either end are raised to at least 160, fading inward.
        double v = 235 * (1.0 - Step(20, 75, s.t));
        const double e = std::min(s.l, s.r);
        v = std::max(v, 160 * (1.0 - Step(0, 10, e)));
        return M(v);
    };
    // The same ten-pixel edge fade along the outer side and the bottom.
    const auto sides = [](double outer, const Spot& s) { return 160 * (1.0 - Step(0, 10, std::min(outer, s.b))); };
    p.text = [](const Spot& s) {
        const double sd = BoxSdf(TextPanel(s), 10);
        return sd < 0 ? Grey(255) : Key(90, 0.75);
    };
    m.text = [=](const Spot& s) {
        const double sd = BoxSdf(TextPanel(s), 10);
        // 175 well inside the text panel, fading to 0 across the band from four pixels inside its
        // edge to four outside.
        double v = 175 * (1.0 - Step(-4, 4, sd));
        return M(std::max(v, sides(s.l, s)));
    };
    p.buttons = [](const Spot&) { return Key(90, 0.75); };
    m.buttons = [=](const Spot& s) { return M(sides(s.r, s)); };
    p.button = [](int state, const Spot& s) {
        const double v = state == 1 ? 240 : (state == 2 ? 200 : 255);
        Col c = state == 0 ? Grey(v) : Key(v, state == 1 ? 0.12 : 0.22);
        if (s.b < 11) c = Darken(c, 0.06 * (1 - s.b / 11));
        if (state == 2 && s.t < 11) c = Darken(c, 0.1 * (1 - s.t / 11));
        return c;
    };
    m.button = [](int state, const Spot& s) {
        const double sd = BoxSdf(s, 9);
        // The button's mask falls from its state level to 0 between 5 pixels inside its radius-9
        // outline and half a pixel outside.
        return M((state == 0 ? 185 : 225) * (1.0 - Step(-5, 0.5, sd)));
    };
    p.glyph = {Key(120, 0.7), Key(180, 0.5), Key(60, 0.8), Grey(255)};
    return ps;
}

// 10 Sharp: crisp opaque strips with hard edges and fine coloured lines.
PhotoStyle PhotoSharp() {
    PhotoStyle ps;
    Painter& p = ps.skin;
    Painter& m = ps.mask;
    const Col lineCol = Key(110, 0.85);
    p.title = [=](const Spot& s) {
        // A two-row line at rows 60 and 61, and three-pixel columns at both ends.
        if (s.t >= 60 && s.t < 62) return lineCol;
        if (std::min(s.l, s.r) < 3) return lineCol;
        return Mix(Grey(255), Key(238, 0.1), s.t / 60);
    };
    // Everything above row 62 and the end columns are 255; the rest of the title is 0.
    m.title = [](const Spot& s) { return M(s.t < 62 || std::min(s.l, s.r) < 3 ? 255 : 0); };
    const auto edge = [](double outer, const Spot& s) { return std::min(outer, s.b) < 3; };
    p.text = [=](const Spot& s) {
        if (edge(s.l, s)) return lineCol;
        const double sd = BoxSdf(TextPanel(s), 0);
        // The panel outline is a band from one pixel inside to half a pixel outside its edge.
        return sd > -1 && sd < 0.5 ? lineCol : Grey(255);
    };
    m.text = [=](const Spot& s) {
        if (edge(s.l, s)) return M(255);
        const double sd = BoxSdf(TextPanel(s), 0);
        if (sd > -1 && sd < 0.5) return M(255);
        // Inside the panel the mask is 205, outside it 0.
        return M(sd < 0 ? 205 : 0);
    };
    p.buttons = [=](const Spot& s) { return edge(s.r, s) ? lineCol : Grey(255); };
    m.buttons = [=](const Spot& s) { return M(edge(s.r, s) ? 255 : 0); };
    p.button = [=](int state, const Spot& s) {
        const double d = std::min(std::min(s.l, s.r), std::min(s.t, s.b));
        // The outer pixel ring is white when normal and coloured for the other states.
        if (d < 1) return state == 0 ? Grey(255) : lineCol;
        if (state == 1) return Key(240, 0.14);
        if (state == 2) return Key(215, 0.22);
        return Grey(255);
    };
    m.button = [](int state, const Spot& s) {
        const double d = std::min(std::min(s.l, s.r), std::min(s.t, s.b));
        // The ring is 255; the face is 215 when normal and 240 for the other states.
        return M(d < 1 ? 255 : (state == 0 ? 215 : 240));
    };
    p.glyph = {Grey(250), Grey(255), Grey(190), lineCol};
    return ps;
}

// 11 Bevelled: a raised coloured frame around the photo and bevelled buttons.
PhotoStyle PhotoBevelled() {
    PhotoStyle ps;
    Painter& p = ps.skin;
    Painter& m = ps.mask;
    const Col frameCol = Key(120, 0.7);
    const auto bevel = [=](double outerL, double outerR, double top, double bottom, double width) {
        const double e = std::min(std::min(outerL, outerR), std::min(top, bottom));
        // The bevel counts as lit when the nearest edge is the left or top one.
        const bool lit = outerL <= e || top <= e;
        Col c = frameCol;
        // The outer three pixels are light where lit and dark elsewhere; the inner three before
        // width are reversed, which reads as a raised frame.
        if (e < 3) c = lit ? Lighten(c, 0.4) : Darken(c, 0.45);
        else if (e > width - 3) c = lit ? Darken(c, 0.45) : Lighten(c, 0.3);
        return c;
    };
    p.title = [=](const Spot& s) {
        Col c = Mix(Key(110, 0.72), Key(70, 0.8), s.t / 54);
        const double e = std::min(std::min(s.l, s.r), s.t);
        // Above row 54 the outer three pixels of the ends and top are lightened and rows 52-53
        // darkened. From row 54 on, only the frame bevel is drawn.
        if (s.t < 54 && e < 3) c = Lighten(c, 0.4);
        if (s.t < 54 && s.t > 51) c = Darken(c, 0.4);
        if (s.t >= 54) c = bevel(s.l, s.r, kFar, kFar, 10);
        return c;
    };
    m.title = [](const Spot& s) {
        if (s.t < 54) return M(238);
        // Above row 54 the mask is 238. Below, it is 255 in the 10-pixel frame at both ends and 0
        // between.
        return M(std::min(s.l, s.r) < 10 ? 255 : 0);
    };
    const auto inFrame = [](double outer, const Spot& s) { return std::min(outer, s.b) < 10; };
    p.text = [=](const Spot& s) {
        // The frame runs 10 pixels along the left side and bottom of the text column.
        if (inFrame(s.l, s)) return bevel(s.l, kFar, kFar, s.b, 10);
        const Spot q = TextPanel(s);
        const double sd = BoxSdf(q, 4);
        // A band from two pixels inside the panel edge to half a pixel outside, dark on its lit
        // side and light on the other, a sunken outline.
        if (sd > -2 && sd < 0.5) return Lit(q, 4) > 0 ? Darken(frameCol, 0.5) : Lighten(frameCol, 0.3);
        return Key(24, 0.8);
    };
    m.text = [=](const Spot& s) {
        if (inFrame(s.l, s)) return M(255);
        const double sd = BoxSdf(TextPanel(s), 4);
        // The outline's mask follows its coverage, so it fades out along the outside edge.
        if (sd > -2 && sd < 0.5) return M(220 * Cover(sd));
        return M(sd < 0 ? 120 : 0);
    };
    p.buttons = [=](const Spot& s) { return inFrame(s.r, s) ? bevel(kFar, s.r, kFar, s.b, 10) : frameCol; };
    m.buttons = [=](const Spot& s) { return M(inFrame(s.r, s) ? 255 : 0); };
    p.button = [=](int state, const Spot& s) {
        const double d = std::min(std::min(s.l, s.r), std::min(s.t, s.b));
        // The lit side is top and left, swapped for the pressed state.
        const bool lit = (std::min(s.l, s.t) <= d) != (state == 2);
        Col face = state == 1 ? Key(250, 0.12) : (state == 2 ? Key(220, 0.2) : Grey(240));
        if (d < 3) return lit ? Lighten(face, 0.8) : Darken(face, 0.45);
        return face;
    };
    m.button = [](int, const Spot& s) {
        const double d = std::min(std::min(s.l, s.r), std::min(s.t, s.b));
        return M(d < 3 ? 255 : 228);
    };
    p.glyph = {frameCol, Lighten(frameCol, 0.4), Darken(frameCol, 0.45), Grey(255)};
    return ps;
}

// 12 Light: the photo washed bright behind everything.
PhotoStyle PhotoLight() {
    PhotoStyle ps;
    Painter& p = ps.skin;
    Painter& m = ps.mask;
    p.title = [](const Spot& s) { return s.t > 70 && s.t < 72 ? Key(160, 0.5) : Grey(255); };
    // The mask falls from 175 at the top to 150 by row 70; rows 70 and 71 are a line at 200.
    m.title = [](const Spot& s) { return M(s.t > 70 && s.t < 72 ? 200 : 175 - 25 * Step(0, 70, s.t)); };
    p.text = [](const Spot&) { return Grey(255); };
    m.text = [](const Spot& s) {
        const double sd = BoxSdf(TextPanel(s, 4), 12);
        // 165 well inside the panel grown by 4, falling to 95 between six pixels inside and two
        // outside its radius-12 outline.
        return M(95 + 70 * (1.0 - Step(-6, 2, sd)));
    };
    p.buttons = [](const Spot&) { return Grey(255); };
    m.buttons = [](const Spot& s) {
        // 130 in the Button rows more than 14 pixels from both ends, the same level m.button uses
        // outside its outline, and 95 elsewhere.
        const double v = s.row == Row::Button && s.l > 14 && s.r > 14 ? 130 : 95;
        return M(v);
    };
    p.button = [](int state, const Spot& s) {
        const double sd = BoxSdf(s, 6);
        // A 1.2-pixel outline band inside the edge, pale when normal and deeper for the other
        // states.
        if (sd > -1.2) return state == 0 ? Key(200, 0.35) : Key(150, 0.6);
        return state == 1 ? Key(248, 0.1) : (state == 2 ? Key(228, 0.15) : Grey(255));
    };
    m.button = [](int state, const Spot& s) {
        const double sd = BoxSdf(s, 6);
        const double in = state == 0 ? 175 : 215;
        // Inside, the mask blends from the state level to 240 at the outline. Outside, it falls to
        // 130 by coverage, matching the button column's mask there.
        return M(Mix(Grey(in), Grey(240), Cover(sd + 1.2)).r * Cover(sd) + (1 - Cover(sd)) * 130);
    };
    p.glyph = {Grey(240), Grey(255), Grey(190), Key(150, 0.6)};
    return ps;
}

// 13 Fashion: a white band and hairlines, a translucent stripe down the left.
PhotoStyle PhotoFashion() {
    PhotoStyle ps;
    Painter& p = ps.skin;
    Painter& m = ps.mask;
    const Col hair{30, 30, 30}, accent = Key(120, 0.75);
    p.title = [=](const Spot& s) {
        // A hairline on row 64, an accent band on rows 68-71, and an accent stripe in columns 4-7
        // from the left end.
        if (s.t > 64 && s.t < 65) return hair;
        if (s.t > 68 && s.t < 72) return accent;
        if (s.l < kFar && s.l > 4 && s.l < 8) return accent;
        return Grey(255);
    };
    m.title = [](const Spot& s) {
        if (s.t > 64 && s.t < 65) return M(255);
        if (s.t > 68 && s.t < 72) return M(255);
        if (s.l < kFar && s.l > 4 && s.l < 8) return M(255);
        // Rows above 64 are 215; rows below are 40 except the hairline, band and stripe.
        return M(s.t < 64 ? 215 : 40);
    };
    p.text = [=](const Spot& s) {
        // The accent stripe continues down the text column at the same columns.
        if (s.l > 4 && s.l < 8) return accent;
        const Spot q = TextPanel(s);
        // A hairline about 5.5 rows above the panel, from 2 pixels past its left edge to 8 short
        // of its right.
        if (q.t > -6 && q.t < -5 && q.l > -2 && q.r > 8) return hair;
        return Grey(255);
    };
    m.text = [](const Spot& s) {
        if (s.l > 4 && s.l < 8) return M(255);
        const Spot q = TextPanel(s);
        if (q.t > -6 && q.t < -5 && q.l > -2 && q.r > 8) return M(255);
        const double sd = BoxSdf(q, 0);
        double v = sd < 0 ? 170 : 30;
        // Inside the panel the mask is 170, outside 30. The first four columns are 200, left of
        // the stripe.
        if (s.l < 4) v = 200;
        return M(v);
    };
    p.buttons = [](const Spot&) { return Grey(255); };
    m.buttons = [](const Spot& s) { return M(s.b < 3 ? 200 : 30); };
    p.button = [=](int state, const Spot& s) {
        // A two-row rule at the bottom, dark when normal and accent otherwise. Highlighted and
        // pressed buttons also get an accent strip at the left end.
        if (s.b < 2) return state == 0 ? hair : accent;
        if (s.l < 3 && state != 0) return accent;
        return state == 2 ? Key(230, 0.15) : Grey(255);
    };
    m.button = [](int state, const Spot& s) {
        if (s.b < 2) return M(255);
        if (s.l < 3 && state != 0) return M(255);
        return M(state == 0 ? 175 : 215);
    };
    p.glyph = {Grey(255), Grey(255), Grey(200), hair};
    return ps;
}

// 14 Frames: picture frames everywhere, a small framed window in the title.
PhotoStyle PhotoFrames() {
    PhotoStyle ps;
    Painter& p = ps.skin;
    Painter& m = ps.mask;
    const Col wood = Key(110, 0.55);
    // A frame moulding: light outer lip, a groove, dark inner lip.
    const auto moulding = [=](double depth, double width, double lit) {
        // The band is chosen by the share of depth through the moulding, from the outer edge in.
        // Example with width 8: depth 1 is the lip, 3 the groove, 5 the light face and 7 the dark
        // inner lip.
        const double u = depth / width;
        Col c = wood;
        if (u < 0.25) c = Lighten(wood, 0.35 * lit + 0.1);
        else if (u < 0.5) c = Darken(wood, 0.1);
        else if (u < 0.8) c = Lighten(wood, 0.15);
        else c = Darken(wood, 0.45);
        return c;
    };
    const double fw = 8;
    p.title = [=](const Spot& s) {
        Col c = Mix(Grey(250), Grey(236), s.t / 75);
        const double e = std::min(std::min(s.l, s.r), s.t);
        // An 8-pixel frame along both ends and the top. The outer lip is lit when the nearest edge
        // is the left or top one.
        if (e < fw) c = moulding(e, fw, s.l <= e || s.t <= e ? 1 : -1);
        if (s.l < kFar) {
            // A small window frame 14-60 pixels from the left end and rows 12-64, with a 5-pixel
            // moulding.
            const Spot q{s.l - 14, 60 - s.l, s.t - 12, 64 - s.t, Row::Title};
            const double sd = BoxSdf(q, 0);
            if (sd < 0 && -sd < 5) c = moulding(-sd, 5, Lit(q, 0));
        }
        return c;
    };
    m.title = [=](const Spot& s) {
        const double e = std::min(std::min(s.l, s.r), s.t);
        if (e < fw) return M(255);
        if (s.l < kFar) {
            const double sd = BoxSdf({s.l - 14, 60 - s.l, s.t - 12, 64 - s.t, Row::Title}, 0);
            // The window's opening is mask 0 and its moulding 255; the rest of the title is 245.
            if (sd < 0 && -sd >= 5) return M(0);
        }
        return M(245);
    };
    p.text = [=](const Spot& s) {
        const double e = std::min(s.l, s.b);
        if (e < fw) return moulding(e, fw, s.l <= e ? 1 : -1);
        const Spot q = TextPanel(s, 2);
        const double sd = BoxSdf(q, 0);
        // The panel frame is drawn with -Lit, so its lit side is bottom and right, reading as set
        // into the page.
        if (sd < 0 && -sd < 4) return moulding(-sd, 4, -Lit(q, 0));
        return Grey(250);
    };
    m.text = [=](const Spot& s) {
        if (std::min(s.l, s.b) < fw) return M(255);
        const double sd = BoxSdf(TextPanel(s, 2), 0);
        if (sd < 0 && -sd < 4) return M(255);
        // Inside the panel frame the mask is 150; outside it, 235.
        return M(sd < 0 ? 150 : 235);
    };
    p.buttons = [=](const Spot& s) {
        const double e = std::min(s.r, s.b);
        if (e < fw) return moulding(e, fw, -1);
        const Spot q = Inset(s, 6, 6, 8, 10);
        const double sd = BoxSdf(q, 0);
        // An inset channel with the same recessed moulding; its opening is mask 0.
        if (sd < 0 && -sd < 4) return moulding(-sd, 4, -Lit(q, 0));
        return Grey(250);
    };
    m.buttons = [=](const Spot& s) {
        if (std::min(s.r, s.b) < fw) return M(255);
        const double sd = BoxSdf(Inset(s, 6, 6, 8, 10), 0);
        if (sd < 0 && -sd < 4) return M(255);
        return M(sd < 0 ? 0 : 235);
    };
    p.button = [=](int state, const Spot& s) {
        const double d = std::min(std::min(s.l, s.r), std::min(s.t, s.b));
        // A three-pixel moulding around each button, lit top and left and reversed for the pressed
        // state.
        if (d < 3) return moulding(d, 3, (std::min(s.l, s.t) <= d) != (state == 2) ? 1 : -1);
        return state == 1 ? Key(245, 0.1) : (state == 2 ? Key(220, 0.18) : Grey(252));
    };
    m.button = [](int state, const Spot& s) {
        const double d = std::min(std::min(s.l, s.r), std::min(s.t, s.b));
        return M(d < 3 ? 255 : (state == 0 ? 190 : 225));
    };
    p.glyph = {wood, Lighten(wood, 0.4), Darken(wood, 0.45), Grey(255)};
    return ps;
}

// 15 My Background: the photo is the whole menu; a fine edge and veiled buttons.
PhotoStyle PhotoBackground() {
    PhotoStyle ps;
    Painter& p = ps.skin;
    Painter& m = ps.mask;
    const Col edgeCol = Key(90, 0.7);
    // Only the outermost pixel of the ends and top is drawn, and only that pixel is mask 255.
    p.title = [=](const Spot& s) { return std::min(std::min(s.l, s.r), s.t) < 1 ? edgeCol : Grey(255); };
    m.title = [](const Spot& s) { return M(std::min(std::min(s.l, s.r), s.t) < 1 ? 255 : 0); };
    p.text = [=](const Spot& s) { return std::min(s.l, s.b) < 1 ? edgeCol : Grey(255); };
    m.text = [](const Spot& s) {
        if (std::min(s.l, s.b) < 1) return M(255);
        // a faint veil behind the text keeps it readable on busy photos
        return M(70 * (1.0 - Step(-8, 2, BoxSdf(TextPanel(s), 10))));
    };
    p.buttons = [=](const Spot& s) { return std::min(s.r, s.b) < 1 ? edgeCol : Grey(255); };
    m.buttons = [](const Spot& s) { return M(std::min(s.r, s.b) < 1 ? 255 : 0); };
    p.button = [=](int state, const Spot& s) {
        const double sd = BoxSdf(s, 5);
        // A 1.2-pixel outline band inside the edge, coloured except for the normal state.
        if (sd > -1.2) return state == 0 ? Grey(255) : edgeCol;
        return state == 1 ? Key(250, 0.1) : (state == 2 ? Key(225, 0.18) : Grey(255));
    };
    m.button = [](int state, const Spot& s) {
        const double sd = BoxSdf(s, 5);
        const double in = sd > -1.2 ? 255 : (state == 0 ? 160 : 210);
        // The outline is 255 and the face 160 when normal or 210 otherwise, all scaled by coverage
        // so the mask falls to 0 outside.
        return M(in * Cover(sd));
    };
    p.glyph = {Grey(240), Grey(255), Grey(180), edgeCol};
    return ps;
}

// Any style outside 9-14 gets the My Background style, including style 15 itself.
PhotoStyle PhotoStyleAt(int style) {
    switch (style) {
        case 9: return PhotoSmooth();
        case 10: return PhotoSharp();
        case 11: return PhotoBevelled();
        case 12: return PhotoLight();
        case 13: return PhotoFashion();
        case 14: return PhotoFrames();
        default: return PhotoBackground();
    }
}

// Styles 0-8 are drawn painters. Every other value goes to PhotoStyleAt, which also gives the
// mask.
Painter SkinPainter(int style) {
    switch (style) {
        case 0: return Professional();
        case 1: return ClassicGamer();
        case 2: return NeoTribal();
        case 3: return Underground();
        case 4: return PanelTablet();
        case 5: return XpStyle();
        case 6: return BlueRibbon();
        case 7: return Headlines();
        case 8: return Forum();
        default: return PhotoStyleAt(style).skin;
    }
}

// Little-endian: low byte first, as BMP headers are written.
void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

}  // namespace

Picture DrawSkin(int style) {
    // Skin sheets include the glyph; mask sheets do not.
    Picture pic = ToPicture(Assemble(SkinPainter(style), true));
    // Settings last, so no drawing can overwrite them.
    for (const SkinPixelValue& v : StyleParamPixels(BuiltInStyles()[size_t(style)].params))
        pic.pixels[size_t(v.at.y) * pic.width + v.at.x] = v.rgb;
    return pic;
}

Picture DrawMask(int style) {
    Picture pic = ToPicture(Assemble(PhotoStyleAt(style).mask, false));
    // A mask holds one grey level per pixel; the blue byte is the one read.
    for (uint32_t& px : pic.pixels) px = (px & 0xFF) * 0x010101u;
    return pic;
}

std::vector<uint8_t> Bmp24(const Picture& picture) {
    // Each row takes three bytes per pixel, rounded up to a multiple of four. Example: width 5
    // takes 15 bytes, padded to 16.
    const uint32_t stride = (uint32_t(picture.width) * 3 + 3) & ~3u;
    const uint32_t dataSize = stride * uint32_t(picture.height);
    std::vector<uint8_t> out;
    out.reserve(54 + dataSize);
    out.push_back('B');
    out.push_back('M');
    // The file size is the 14-byte file header plus the 40-byte info header (54) plus the pixel
    // data; 54 is also the offset of the pixels.
    PutU32(out, 54 + dataSize);
    PutU32(out, 0);
    PutU32(out, 54);
    PutU32(out, 40);
    PutU32(out, uint32_t(picture.width));
    // A positive height marks the rows as stored bottom up, which the loop below follows.
    PutU32(out, uint32_t(picture.height));
    PutU16(out, 1);
    // One plane, 24 bits per pixel.
    PutU16(out, 24);
    PutU32(out, 0);  // uncompressed
    PutU32(out, dataSize);
    PutU32(out, 2835);  // 72 dots per inch
    PutU32(out, 2835);
    // No palette colours in use or marked important.
    PutU32(out, 0);
    PutU32(out, 0);
    // Rows are written from the last picture row to the first, each pixel as blue, green, red
    // bytes.
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t px = picture.At(x, y);
            out.push_back(uint8_t(px));
            out.push_back(uint8_t(px >> 8));
            out.push_back(uint8_t(px >> 16));
        }
        // Zero bytes pad each row up to the stride.
        for (uint32_t pad = uint32_t(picture.width) * 3; pad < stride; ++pad) out.push_back(0);
    }
    return out;
}

std::vector<artgen::NamedFile> SkinFiles() {
    std::vector<artgen::NamedFile> files;
    char name[32];
    // A skin for every built-in style, named with a two-digit index, for example skin03.bmp.
    for (int style = 0; style < kBuiltInStyleCount; ++style) {
        std::snprintf(name, sizeof name, "skin%02d.bmp", style);
        files.push_back({name, Bmp24(DrawSkin(style))});
    }
    // A mask only for the photo styles, from kFirstPhotoStyle on, named mask09.bmp and so on.
    for (int style = kFirstPhotoStyle; style < kBuiltInStyleCount; ++style) {
        std::snprintf(name, sizeof name, "mask%02d.bmp", style);
        files.push_back({name, Bmp24(DrawMask(style))});
    }
    return files;
}

}  // namespace skingen
