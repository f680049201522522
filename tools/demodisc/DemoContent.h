// The demo disc as data: the fields, buttons and layout of its menus and the
// other files it carries. The pictures are left empty; the demodisc program paints
// them with GDI, and demoseed fills them with flat colour where no GDI exists.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "MenuDocument.h"

namespace demo {

constexpr int kMenuWidth = 480;
constexpr int kMenuHeight = 320;
constexpr int kTitleBarHeight = 44;
constexpr int kButtonWidth = 180;
constexpr int kButtonHeight = 30;
constexpr int kButtonGap = 8;
constexpr int kGlyphWidth = 17;
constexpr int kGlyphHeight = 9;

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    int Right() const { return left + width; }
    int Bottom() const { return top + height; }
};

struct DemoMenu {
    std::string fileName;  // as packed, e.g. "main.mng"
    MenuDocument doc;     // every field set; pictures empty
    Rect panel;            // the framed area behind the menu text
    std::string footer;    // small print at the bottom of the background
    // Base colours of the art, 0x00RRGGBB pixel values.
    uint32_t accent = 0;   // title bar and buttons
    uint32_t backdrop = 0; // the background below the title bar
};

// The menus in packing order: the default menu first.
std::vector<DemoMenu> DemoMenus();

// Where the player draws the glyph: its left edge for a background this wide.
inline int GlyphLeft(int backgroundWidth) { return backgroundWidth - 22; }
constexpr int kGlyphTop = 5;

// The plain files of the disc, as paths relative to its root (with "\" between
// folders) and their bytes.
struct DiscFile {
    std::string path;
    std::string bytes;
};
std::vector<DiscFile> DemoFiles();

// Writes the whole disc into folder (ending with a separator): the plain files and
// every menu after paint has filled its pictures. False, with a reason in error,
// when something could not be written.
bool WriteDemoDisc(const std::string& folder, const std::function<void(DemoMenu&)>& paint, std::string& error);

}  // namespace demo
