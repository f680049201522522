// A whole menu document rendered with the built-in styles: what the editor's
// render does between opening and saving, usable without the editor's window.
#pragma once

#include <functional>
#include <string>

#include "BuiltInStyles.h"
#include "Engine.h"
#include "MenuDocument.h"
#include "PhotoScale.h"

// Supplies the untinted skin picture (and for photo styles the mask) of a style.
using SkinLoader = std::function<bool(int style, PixelImage& skin, PixelImage& mask)>;
// Skins from a folder holding skinNN.bmp and maskNN.bmp.
SkinLoader SkinsFromFolder(const std::string& folder);

// The new menu: "My Disc Menu", one "&Close Menu" exit button, "XP Style" with its
// first preset colour and its fonts, shadows and animation; not yet rendered.
bool NewMenuDocument(MenuDocument& doc, const SkinLoader& skins, std::string& error);

// Applies built-in style s to the document as choosing it in the editor does
// (presets, fonts, shadow depths, animation, gap, text and shadow colours).
bool ApplyStyle(MenuDocument& doc, int s, const SkinLoader& skins, std::string& error);

// What the engine reads of a document: texts, fonts (sizes in points become pixel
// heights), colours, switches and sizes. Sizes, font sizes and shadow depths are
// held to what the editor's controls allow, so a hand-edited file cannot ask the
// engine for pictures of any size.
RenderDocument RenderDocumentOf(const MenuDocument& doc);
FontDesc FontDescOf(const FontFields& f);
// A built-in style's font as a document holds it (size in points), with colour.
FontFields FontFieldsOf(const StyleFont& f, int32_t color);
// Colours with the top bit set name system colours, which only a running Windows
// can resolve; the render uses their low bytes.
uint32_t PlainColor(int32_t c);

struct RenderOptions {
    bool FastScaling = true;
    // The menu file's folder: a photo path stored from it is found there.
    std::string MenuFolder;
    // The user said yes to a photo on another computer (PhotoPathVerdict); without
    // it such a photo is not opened and the render fails with the reason.
    bool NetworkPhotoAllowed = false;
};

// Renders doc's pictures and layout fields from its settings and writes them into
// doc (background, button pictures, glyph, places, text box, photo-style flag,
// shortcuts). The text and shadow colours stay as the document has them.
bool RenderMenuDocument(MenuDocument& doc, TextRenderer& text, const SkinLoader& skins, PhotoScaler& scaler,
                        const RenderOptions& options, std::string& error);
