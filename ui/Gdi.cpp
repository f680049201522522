#include "Gdi.h"

#include <map>
#include <tuple>

namespace ui {

bool FontSpec::operator<(const FontSpec& o) const {
    return std::tie(face, points, bold, italic, underline, pixels) <
           std::tie(o.face, o.points, o.bold, o.italic, o.underline, o.pixels);
}

HFONT CachedFont(const FontSpec& wanted) {
    static std::map<FontSpec, GdiObj<HFONT>> cache;
    auto it = cache.find(wanted);
    if (it != cache.end()) return it->second.get();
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
    HFONT f = CreateFontIndirectA(&lf);
    cache.emplace(wanted, GdiObj<HFONT>(f));
    return f;
}

}  // namespace ui
