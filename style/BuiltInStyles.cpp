/*
 * Holds the built-in styles and moves a style's parameters in and out of fixed pixels of a skin
 * picture. MakeTable lays out the rows, and BuiltInStyles builds them once and hands out the same
 * table on every call. StyleParamPixels gives the fifteen pixel positions and values that carry a
 * StyleParams, and ReadStyleParams reads them back from a PixelSurface. Colours and presets pass
 * through unchanged. Shadow depths and the photo flag are each kept as one red switch, so a depth
 * read back is a fixed value rather than the one written.
 */
#include "BuiltInStyles.h"

namespace {

// The fifth field is always false here, and alignment defaults to kAlignLeft.
constexpr StyleFont Font(const char* face, int height, bool bold = false, bool italic = false,
                         int alignment = kAlignLeft) {
    return StyleFont{face, height, bold, italic, false, alignment};
}

// These name the positional bold and italic arguments of Font at the table's call sites.
constexpr bool kBold = true;
constexpr bool kItalic = true;

// Each array runs title, text, button, in that order. The depths set here are later kept by
// StyleParamPixels only as on or off.
StyleParams Params(std::array<uint32_t, 3> text, std::array<uint32_t, 3> shadow, std::array<int, 3> depth,
                   bool photo, std::array<uint32_t, 5> presets) {
    StyleParams p;
    p.titleColor = text[0];
    p.textColor = text[1];
    p.buttonColor = text[2];
    p.titleShadowColor = shadow[0];
    p.textShadowColor = shadow[1];
    p.buttonShadowColor = shadow[2];
    p.titleShadowDepth = depth[0];
    p.textShadowDepth = depth[1];
    p.buttonShadowDepth = depth[2];
    p.photo = photo;
    p.presets = presets;
    return p;
}

// Every photo style offers the same five colours.
constexpr std::array<uint32_t, 5> kPhotoPresets{0x0099FF, 0xCC9933, 0x8555BF, 0x65CE65, 0xCE6565};

// Each row gives a name, fonts and three numbers ahead of its Params. The plain styles have
// presets of their own, and every photo style shares kPhotoPresets. Professional spells out the
// same five colours by hand.
std::array<BuiltInStyle, kBuiltInStyleCount> MakeTable() {
    // These name the photo argument of each Params call.
    const bool photo = true, plain = false;
    // Every shadow depth in these rows is either 0 or the value ReadStyleParams returns for a set
    // switch: 2 for a title, 1 for text or a button.
    return {{
        {"Professional", Font("Arial", 29, false, kItalic), Font("Arial", 13), Font("Arial", 13), 18, 23, 3,
         Params({0xFFFFFF, 0x008000, 0xFFFFFF}, {0x59BF00, 0xFFFFFF, 0x59BF00}, {2, 0, 0}, plain,
                {0x0099FF, 0xCC9933, 0x8555BF, 0x65CE65, 0xCE6565})},
        {"Classic Gamer", Font("Verdana", 24), Font("Arial", 13, kBold), Font("Arial", 13, kBold), 22, 22, 2,
         Params({0xA8FF50, 0xD4FFA8, 0xA8FF50}, {0xE8FF90, 0x1A3004, 0x101010}, {0, 0, 0}, plain,
                {0xFFA850, 0xC7C769, 0xBCB586, 0x94B5AE, 0x7CB5C6})},
        {"Neo-Tribal", Font("Times New Roman", 27, kBold, false, kAlignCentre), Font("Times New Roman", 16),
         Font("Times New Roman", 15, kBold), 46, 26, 2,
         Params({0x00C000, 0x008C00, 0x00A400}, {0xFAFCF1, 0x7DC479, 0x7CD076}, {0, 0, 0}, plain,
                {0xA8942B, 0x84A53E, 0x3592A8, 0x838361, 0x95775B})},
        {"Underground", Font("Arial Black", 24, false, kItalic), Font("Arial", 13, kBold),
         Font("Arial", 13, false, false, kAlignCentre), 18, 21, 2,
         Params({0x98CC00, 0xCBFF33, 0xBEFF00}, {0xD8FF40, 0x000400, 0x3E5400}, {0, 0, 0}, plain,
                {0xFFCB3A, 0xD2BE3A, 0x65D0FF, 0xC6FF45, 0xB40CFF})},
        {"Panel Tablet", Font("Arial", 32), Font("Arial", 13), Font("Arial", 13, false, false, kAlignCentre), 18, 18,
         0,
         Params({0xE0E0E0, 0xFFFFFF, 0xFFFFFF}, {0x1F681F, 0x095209, 0x095209}, {2, 0, 1}, plain,
                {0x924949, 0x553996, 0x547B55, 0x75753A, 0x0075AF})},
        {"XP Style", Font("Verdana", 32), Font("Verdana", 13), Font("Verdana", 13, false, false, kAlignCentre), 70,
         16, 0,
         Params({0xFFFFFF, 0x000000, 0x000000}, {0x07A000, 0xFFFFFF, 0xFFFFFF}, {2, 0, 0}, plain,
                {0x0054AD, 0x447A43, 0x966B00, 0x4C3C79, 0x833F3F})},
        {"Blue Ribbon", Font("Verdana", 32), Font("Verdana", 13), Font("Verdana", 13, kBold), 18, 16, 3,
         Params({0xFFFFFF, 0x008000, 0x004000}, {0x71A31F, 0xA2BF74, 0xFFFFFF}, {0, 0, 0}, plain,
                {0x52A4D6, 0x4BB39A, 0x4C3C79, 0xE8893A, 0x874359})},
        {"Headlines", Font("Arial", 32), Font("Arial", 13), Font("Arial", 13, kBold), 32, 10, 0,
         Params({0xFFFFFF, 0x008000, 0x00C000}, {0xC5E390, 0xE5E7E5, 0xCECECE}, {2, 1, 1}, plain,
                {0x90C5E3, 0x6666CC, 0x6DCA7E, 0x6B6F3E, 0x833F3F})},
        {"Forum", Font("Arial", 32), Font("Arial", 13), Font("Arial", 12, kBold), 32, 10, 6,
         Params({0xFFFFFF, 0x003000, 0xFFFFFF}, {0x106000, 0xFFFFFF, 0x106000}, {2, 1, 1}, plain,
                {0xFF794B, 0x833F3F, 0x207DC0, 0x43CABC, 0x009900})},
        {"My Photo Smooth", Font("Arial", 29), Font("Arial", 13, kBold),
         Font("Arial", 13, kBold, false, kAlignCentre), 30, 23, 0,
         Params({0xF0FFF0, 0x005500, 0x002000}, {0x005500, 0x9FBA9F, 0xDFFADF}, {2, 0, 0}, photo, kPhotoPresets)},
        {"My Photo Sharp", Font("Arial", 29), Font("Arial", 13, kBold), Font("Arial", 13, kBold, false, kAlignCentre),
         26, 23, 0,
         Params({0x002E00, 0x002000, 0x002000}, {0xF0FFF0, 0xF0FFF0, 0xF0FFF0}, {2, 0, 0}, photo, kPhotoPresets)},
        {"My Photo Bevelled", Font("Arial", 29), Font("Arial", 13, kBold), Font("Arial", 13, kBold), 26, 15, 0,
         Params({0xF0FFF0, 0xF5FFF5, 0x002000}, {0x324632, 0x001000, 0xF0FFF0}, {2, 1, 0}, photo, kPhotoPresets)},
        {"My Photo Light", Font("Verdana", 27), Font("Arial", 13, kBold), Font("Arial", 13, kBold, false, kAlignCentre),
         26, 23, 0,
         Params({0x002E00, 0x002000, 0x002000}, {0xF0FFF0, 0xF0FFF0, 0xF0FFF0}, {0, 0, 0}, photo, kPhotoPresets)},
        {"My Photo Fashion", Font("Arial", 29), Font("Arial", 13, kBold), Font("Arial", 13, kBold), 26, 23, 0,
         Params({0x002E00, 0x002000, 0x002000}, {0x707F70, 0xF0FFF0, 0xF0FFF0}, {0, 0, 0}, photo, kPhotoPresets)},
        {"My Photo Frames", Font("Trebuchet MS", 29), Font("Trebuchet MS", 13, kBold),
         Font("Trebuchet MS", 13, kBold), 72, 21, 0,
         Params({0x00A050, 0x005028, 0x005028}, {0x001000, 0xDCFFDC, 0x9CBF9C}, {2, 0, 0}, photo, kPhotoPresets)},
        {"My Background", Font("Arial", 29), Font("Arial", 13, kBold), Font("Arial", 13, kBold, false, kAlignCentre),
         26, 23, 0,
         Params({0x002E00, 0x002000, 0x002000}, {0x404040, 0x404040, 0x404040}, {0, 0, 0}, photo, kPhotoPresets)},
    }};
}

// Depths and the photo switch are one bit each; pure red and black keep them far
// from the 128 threshold, so a skin saved through a lossy editor still reads right.
uint32_t Switch(bool on) { return on ? 0xFF0000u : 0x000000u; }
// Switch writes red as 255 or 0, and a read-back red of 129 or more counts as on. So 0xF00000
// reads as on and 0x800000 (red 128) reads as off.
bool RedAbove128(uint32_t rgb) { return ((rgb >> 16) & 0xFFu) > 128; }

}  // namespace

// Compares these eleven parameters, presets included. Fonts lie outside StyleParams and play no
// part.
bool StyleParams::operator==(const StyleParams& o) const {
    return titleColor == o.titleColor && textColor == o.textColor && buttonColor == o.buttonColor &&
           titleShadowColor == o.titleShadowColor && textShadowColor == o.textShadowColor &&
           buttonShadowColor == o.buttonShadowColor && titleShadowDepth == o.titleShadowDepth &&
           textShadowDepth == o.textShadowDepth && buttonShadowDepth == o.buttonShadowDepth && photo == o.photo &&
           presets == o.presets;
}

// The table is built on the first call as a function-local static, which C++ initialises once even
// with several threads. The reference stays valid until the program ends.
const std::array<BuiltInStyle, kBuiltInStyleCount>& BuiltInStyles() {
    static const std::array<BuiltInStyle, kBuiltInStyleCount> table = MakeTable();
    return table;
}

// Six colours, three depth switches, the photo switch and five presets make up the fifteen pixels.
// Colours go through as they are. A depth of 3 and a depth of 1 both become 0xFF0000, so the size
// of a depth is never stored.
std::array<SkinPixelValue, 15> StyleParamPixels(const StyleParams& p) {
    using namespace skinparam;
    return {{
        {kTitleColor, p.titleColor},
        {kTextColor, p.textColor},
        {kButtonColor, p.buttonColor},
        {kTitleShadowColor, p.titleShadowColor},
        {kTextShadowColor, p.textShadowColor},
        {kButtonShadowColor, p.buttonShadowColor},
        {kTitleShadowDepth, Switch(p.titleShadowDepth > 0)},
        {kTextShadowDepth, Switch(p.textShadowDepth > 0)},
        {kButtonShadowDepth, Switch(p.buttonShadowDepth > 0)},
        {kPhoto, Switch(p.photo)},
        {kPresets[0], p.presets[0]},
        {kPresets[1], p.presets[1]},
        {kPresets[2], p.presets[2]},
        {kPresets[3], p.presets[3]},
        {kPresets[4], p.presets[4]},
    }};
}

bool ReadStyleParams(const PixelSurface& skin, StyleParams* out) {
    // A smaller picture cannot hold every parameter pixel, so the function returns false and
    // leaves out as it was.
    if (skin.Width() < kSkinWidth || skin.Height() < kSkinHeight) return false;
    using namespace skinparam;
    // The top byte of each pixel is masked off, so only 0xRRGGBB is compared or stored.
    const auto at = [&](SkinPixel p) { return skin.At(p.x, p.y) & 0xFFFFFFu; };
    // The parameters are built in a local, so out changes only as a whole, after every pixel has
    // been read.
    StyleParams p;
    p.titleColor = at(kTitleColor);
    p.textColor = at(kTextColor);
    p.buttonColor = at(kButtonColor);
    p.titleShadowColor = at(kTitleShadowColor);
    p.textShadowColor = at(kTextShadowColor);
    p.buttonShadowColor = at(kButtonShadowColor);
    // A set switch reads back as depth 2 for the title and 1 for text and buttons, whatever depth
    // was written. Forum's {2, 1, 1} comes back unchanged, while a title depth of 3 would come
    // back as 2.
    p.titleShadowDepth = RedAbove128(at(kTitleShadowDepth)) ? 2 : 0;
    p.textShadowDepth = RedAbove128(at(kTextShadowDepth)) ? 1 : 0;
    p.buttonShadowDepth = RedAbove128(at(kButtonShadowDepth)) ? 1 : 0;
    p.photo = RedAbove128(at(kPhoto));
    // Presets are read in the same order that StyleParamPixels writes them.
    for (size_t i = 0; i < kPresets.size(); ++i) p.presets[i] = at(kPresets[i]);
    *out = p;
    return true;
}
