/*
 * Builds GDI fonts from a FontSpec and keeps them in two caches. SharedFont keeps every font it
 * makes until the program ends, while CachedFont keeps only the kCachedFonts used last and deletes
 * older ones as new ones come in.
 */
#include "Gdi.h"

#include <list>
#include <map>
#include <tuple>

namespace ui {

bool FontSpec::operator<(const FontSpec& o) const {
    // Compares every field in turn, so two specs count as the same font only when all six match;
    // both the map and Same depend on this.
    return std::tie(face, points, bold, italic, underline, pixels) <
           std::tie(o.face, o.points, o.bold, o.italic, o.underline, o.pixels);
}

namespace {

HFONT MakeFont(const FontSpec& wanted) {
    // A set pixel height is passed negated, which asks for that character height; otherwise points
    // go through the screen's dots per inch: 8 points at 96 dpi gives -MulDiv(8, 96, 72) = -11.
    int height = -wanted.pixels;
    if (wanted.pixels <= 0) {
        HDC screen = GetDC(nullptr);
        height = -MulDiv(wanted.points, GetDeviceCaps(screen, LOGPIXELSY), 72);
        ReleaseDC(nullptr, screen);
    }
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = wanted.bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = wanted.italic;
    lf.lfUnderline = wanted.underline;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = ANTIALIASED_QUALITY;
    lstrcpynA(lf.lfFaceName, wanted.face.c_str(), LF_FACESIZE);
    return CreateFontIndirectA(&lf);
}

bool Same(const FontSpec& a, const FontSpec& b) { return !(a < b) && !(b < a); }

}  // namespace

HFONT SharedFont(const FontSpec& wanted) {
    static std::map<FontSpec, GdiObj<HFONT>> fonts;
    auto it = fonts.find(wanted);
    if (it == fonts.end()) it = fonts.emplace(wanted, GdiObj<HFONT>(MakeFont(wanted))).first;
    return it->second.get();
}

HFONT CachedFont(const FontSpec& wanted) {
    // The most recently used first; a font asked for again moves to the front.
    static std::list<std::pair<FontSpec, GdiObj<HFONT>>> recent;
    for (auto it = recent.begin(); it != recent.end(); ++it) {
        if (!Same(it->first, wanted)) continue;
        // splice moves the node to the front without copying it, so the handle returned is the one
        // already cached.
        recent.splice(recent.begin(), recent, it);
        return recent.front().second.get();
    }
    recent.emplace_front(wanted, GdiObj<HFONT>(MakeFont(wanted)));
    // Dropping the last entry deletes its font through GdiObj's destructor.
    if (recent.size() > kCachedFonts) recent.pop_back();
    return recent.front().second.get();
}

}  // namespace ui
