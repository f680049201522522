// How common a font is: the formatting tool bar shows, beside the font chosen for
// the menu's live text, the share of computers that have it, so a designer sees
// when a disc's text may fall back to another font on the user's machine. The
// share is drawn as a gauge glyph that fills from the bottom and turns from red
// to green as the font gets more common.
#pragma once

#include <cstdint>
#include <string>

#include "PixelSurface.h"

constexpr int kFontPopularityRows = 631;

// kFontPopularityRows texts "Name|NN", most common first: the family name, '|'
// and the share in percent as two digits. The editor fills its hidden font list
// with them as they are.
const char* const* FontPopularityTable();

// The share of the first row named exactly `name`, letter case included; 0 for a
// font not in the table.
int FontPopularity(const std::string& name);

// How many of the gauge's 16 pixel rows are coloured for `share`; even an
// unknown font colours one, so the gauge never looks absent.
int GaugeRows(int share);

// One pixel of the coloured gauge. The template's blue channel (0x00RRGGBB) is
// its brightness; its black outline stays black.
uint32_t GaugePixel(uint32_t templatePixel, int share);

// Colours the gauge template in place: columns 3 to 12 of the lowest
// GaugeRows(share) rows. The frame around them and the rows above stay.
void PaintGauge(PixelSurface& glyph, int share);
