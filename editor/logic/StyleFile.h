// Style files: a style that is not built into the editor, kept as ".hlvsty" in the
// editor's "styles" folder or opened like a menu. The container is the menu file's:
// a menu header and typed fields, in this order:
//   1 text   "HLVMENUSTYLEFILE VERSION " + the editor's major.minor version
//   2 text   style name      3 text  message shown after installing (may be empty)
//   4 int    entry animation code 0..14
//   5-11     accessory text font: face (text), size in points (colour field),
//            bold, italic, underline (int, -1 yes), alignment (int: 0 left,
//            1 right, 2 centre, others left), colour (colour field)
//   12-18    button font, as 5-11      19-25   title font, as 5-11
//   26, 27   title position x, y (int)
//   28 image skin picture, 136 x 194
//   29 image mask picture, only when the skin marks a photo style
#pragma once

#include <cstdint>
#include <string>

#include "PixelSurface.h"

struct StyleFileFont {
    std::string Face;
    int32_t Size = 0;  // points
    bool Bold = false, Italic = false, Underline = false;
    int32_t Alignment = 0;  // 0 left, 1 right, 2 centre
    int32_t Color = 0;      // 0x00BBGGRR
};

struct StyleFile {
    std::string Marker;   // field 1; written as StyleFileMarker() when empty
    std::string Name;
    std::string Message;
    int32_t Animation = 0;
    StyleFileFont TextFont, ButtonFont, TitleFont;
    int32_t TitleX = 0, TitleY = 0;
    PixelImage Skin;
    PixelImage Mask;  // empty unless the skin marks a photo style
};

// "HLVMENUSTYLEFILE VERSION 8.0": the marker this editor writes and accepts.
std::string StyleFileMarker();
// True when the skin's photo pixel (115, 176) has red above 128.
bool SkinMarksPhotoStyle(const PixelSurface& skin);

// Reads a style file. False when the header is refused (the header check has then
// shown its own message), when the file cannot be opened, or when the pictures the
// style needs are not there or not 136 x 194: a style that cannot be drawn is never
// taken. A field of the wrong type reads as empty or 0 and leaves FileError set,
// and the style is taken all the same. The marker is returned as read; comparing
// it is the caller's business.
bool ReadStyleFile(const std::string& path, StyleFile& style);
// The same from the current menu stream, positioned at the header.
bool ReadStyleFromStream(StyleFile& style);
// Writes a style file (29 fields for a photo style, 28 otherwise); the old file
// stays untouched when writing fails.
bool WriteStyleFile(const std::string& path, const StyleFile& style);
