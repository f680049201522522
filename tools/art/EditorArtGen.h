// The menu editor's own pictures: the tool palettes' title bar, buttons and
// shadow, the monitor on which the menu's place is chosen, the splash window, the
// tip bulb, the saving disk and the toolbar glyphs.
//
// Like the other generators this one uses only basic arithmetic and sqrt, so the
// files come out the same on every build. Several pictures carry a key colour the
// editor treats as see-through, and some carry colours it replaces at run time;
// the constants below say which.
#pragma once

#include <cstdint>
#include <vector>

#include "ArtGen.h"
#include "SkinGen.h"

namespace editorart {

using skingen::Picture;

// See-through in the toolbar strip, the palette button row, the saving icon and
// around the monitor.
constexpr uint32_t kFuchsia = 0xFF00FF;
// See-through around the splash window; the window takes the shape of the rest.
constexpr uint32_t kSplashKey = 0x00FF00;
// The tip bulb's background. Any pixel whose blue is strictly above both its red
// and green is background too, darkened to blue/255 of it (the bulb's shadow and
// the outer half of its outline).
constexpr uint32_t kTipBackground = 0x0000FF;
// The deepest shade of background the bulb uses (outline over shadow).
constexpr uint32_t kTipDarkestShade = 0x00003A;

// --- Palette title bar -----------------------------------------------------------

constexpr int kPaletteBarWidth = 215, kPaletteBarHeight = 19;
// The expand/collapse button on the bar.
constexpr int kPaletteButtonX = 196, kPaletteButtonY = 4;
constexpr int kPaletteButtonWidth = 17, kPaletteButtonHeight = 13;
constexpr int kPaletteShadowHeight = 5;

// --- The monitor ---------------------------------------------------------------

constexpr int kScreenWidth = 211, kScreenHeight = 200;
// The desktop colour under every place button: the editor fills each button's
// background with it.
constexpr uint32_t kScreenDesktopColor = 0x2C6BB3;
// Top left corners of the eleven 13 x 13 place buttons, in the editor's order.
struct Spot {
    int x, y;
};
constexpr int kScreenSpotCount = 11;
constexpr int kScreenSpotSize = 13;
constexpr Spot kScreenSpots[kScreenSpotCount] = {{101, 108}, {22, 54},  {178, 54}, {22, 160},
                                                 {178, 160}, {58, 77},  {140, 77}, {58, 132},
                                                 {140, 132}, {87, 77},  {114, 77}};
// Around every place button this many pixels stay the flat desktop colour.
constexpr int kScreenSpotMargin = 3;
// The glass; everything of the picture outside the monitor is fuchsia.
constexpr int kScreenGlassLeft = 12, kScreenGlassTop = 42, kScreenGlassRight = 200, kScreenGlassBottom = 178;
// Rows under the glass kept dark for the place's name in silver, and the columns
// that are dark over all of those rows (the stand is narrower than the bezel).
constexpr int kScreenCaptionTop = 182, kScreenCaptionBottom = 198;
constexpr int kScreenCaptionLeft = 58, kScreenCaptionRight = 152;

// --- Splash window ---------------------------------------------------------------

constexpr int kSplashWidth = 392, kSplashHeight = 212;
// The calm area the window writes its texts on (product name, version,
// copyright, the close link); only the panel's gradient runs there.
constexpr int kSplashTextLeft = 165, kSplashTextTop = 30, kSplashTextRight = 380, kSplashTextBottom = 200;

// --- Small pictures --------------------------------------------------------------

constexpr int kTipWidth = 36, kTipHeight = 54;
constexpr int kSavingSize = 32;

// The toolbar strip: 16 x 16 glyphs side by side, in this order.
enum ToolbarGlyph {
    kGlyphNew,
    kGlyphOpen,
    kGlyphSave,
    kGlyphMakeAutorun,
    kGlyphCut,
    kGlyphCopy,
    kGlyphPaste,
    kGlyphUndo,
    kGlyphRedo,
    kGlyphHelp,
    kGlyphPrevious,
    kGlyphNext,
    kGlyphMoveUp,
    kGlyphMoveDown,
    kGlyphAddButton,
    kGlyphDeleteButton,
    kGlyphAnimate,
    kGlyphFontColor,
    kGlyphBold,
    kGlyphItalic,
    kGlyphUnderline,
    kGlyphAlignLeft,
    kGlyphCenter,
    kGlyphAlignRight,
    kGlyphShadowColor,
    kGlyphShadowDepth,
    kGlyphFontGauge,
    kGlyphFontRare,
    kGlyphFontSafe,
    kGlyphDropDown,
    kGlyphWizard,
    kGlyphTestMenu,
    kToolbarGlyphCount
};
constexpr int kToolbarGlyphSize = 16;
// Rows of the two colour glyphs left fuchsia for the colour bar painted at run time.
constexpr int kColorBarTop = 12;
// The font gauge: black, except a bar texture in these columns over every row,
// whose lowest rows the editor recolours by how common the font is.
constexpr int kGaugeFirstColumn = 3, kGaugeLastColumn = 12;

Picture DrawPaletteBar();
Picture DrawPaletteButtons();  // collapsed, collapsed pressed, expanded, expanded pressed
Picture DrawPaletteShadow();
Picture DrawScreen();
Picture DrawSplash();
Picture DrawTipIcon();
Picture DrawSaving();
Picture DrawToolbar();

// palbar.bmp, palbtn.bmp, palshadow.bmp, screen.bmp, splash.bmp, tipicon.bmp,
// saving.bmp and toolstrip.bmp.
std::vector<artgen::NamedFile> EditorFiles();

}  // namespace editorart
