// Writes a small sample menu with pictures drawn here, for the run command and for
// trying the tools: makesample OUT.mng
#include <cmath>
#include <cstdio>
#include <string>

#include "FileSys.h"
#include "MenuDocument.h"
#include "MenuType.h"
#include "TesselUtils.h"
#include "mdlfilebin.h"

namespace {

// Packs the channels as 0x00RRGGBB and clamps each to 0..255 first. A shaded value such as int(230
// * 1.25) + 40 = 327 therefore saturates at 255 instead of spilling into the next channel.
uint32_t Rgb(int r, int g, int b) {
    auto c = [](int v) { return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); };
    return c(r) << 16 | c(g) << 8 | c(b);
}

// A rounded, vertically shaded bar with a light top edge.
void DrawBar(PixelImage& img, int w, int h, int r, int g, int b) {
    // SetSize keeps old pixels, but the loops below write every pixel, so nothing earlier
    // survives.
    img.SetSize(w, h);
    const double radius = h / 2.0;
    for (int y = 0; y < h; ++y) {
        // t goes from 0 on the top row to 1 on the bottom row.
        const double t = double(y) / (h - 1);
        // shade falls from 1.25 at the top to 0.75 at the bottom; with h = 28, row 0 is scaled by
        // 1.25 and row 27 by 0.75.
        const double shade = 1.25 - 0.5 * t;
        for (int x = 0; x < w; ++x) {
            // dx is how far x lies into an end cap: 0 along the straight middle. For w = 140 and h
            // = 28, the radius is 14, so x = 0 gives 14 and x = 130 gives 130 - 125 = 5.
            double dx = x < radius ? radius - x : (x > w - 1 - radius ? x - (w - 1 - radius) : 0);
            // Measured from the pixel's centre, so the top and bottom halves match.
            double dy = std::fabs(y + 0.5 - radius);
            // Middle columns are always inside; cap pixels are inside within the radius of the
            // cap's centre, which gives half-round ends.
            bool inside = dx == 0 || std::hypot(dx, dy) <= radius;
            if (!inside) {
                img.At(x, y) = Rgb(24, 32, 48);
                continue;
            }
            // Row 1 gets 40 added to every channel for the light edge, and Rgb clamps the sum.
            int hl = y == 1 ? 40 : 0;
            img.At(x, y) = Rgb(int(r * shade) + hl, int(g * shade) + hl, int(b * shade) + hl);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    SetAppTitle("makesample");
    // Exits with 2 for wrong usage, 1 when the file cannot be written, and 0 on success.
    if (argc != 2) {
        std::fprintf(stderr, "usage: makesample OUT.mng\n");
        return 2;
    }
    TMenuDocument d;
    d.Title = "Halvane Sample Menu";
    d.AnimateTitle = 1;
    d.MenuText = "Welcome to the sample disc.\xB6" "Choose a button on the left.";
    d.Position = 4;
    d.MenuColor = 0x00A05020;
    d.AutoAdjust = 1;
    d.ButtonAnimation = 3;
    d.AutoSizeMenu = 1;
    d.MenuWidth = 360;
    d.MenuHeight = 220;
    d.AutoSizeButtons = 1;
    d.ButtonWidth = 140;
    d.ButtonHeight = 28;
    d.ButtonGap = 8;
    d.TextFont = {"Verdana", 10, 0, 0, 0, 0, 0x00FFFFFF};
    d.ButtonFont = {"Tahoma", 10, -1, 0, 0, 2, 0x00FFFFFF};
    d.TitleFont = {"Arial Black", 14, -1, 0, 0, 0, 0x00FFFFFF};
    d.TextShadowDepth = 1;
    d.TextShadowColor = 0;
    d.TitleShadowDepth = 2;
    d.ButtonShadowDepth = 1;
    d.FirstButtonLeft = 16;
    d.FirstButtonTop = 56;
    d.TextLeft = 176;
    d.TextTop = 56;
    d.TextWidth = 168;
    d.TextHeight = 140;

    // The background has the same size as MenuWidth and MenuHeight. The top 40 rows shade across
    // x, and the rest shade down y; at x = 359 the top is Rgb(99, 114, 140).
    d.Background.SetSize(360, 220);
    for (int y = 0; y < 220; ++y)
        for (int x = 0; x < 360; ++x)
            d.Background.At(x, y) = y < 40 ? Rgb(40 + x / 6, 70 + x / 8, 140) : Rgb(24, 32 + y / 8, 48 + y / 6);

    // captions and commands are parallel: entry i of each makes button i.
    const char* captions[] = {"&Read Me", "&Web Site", "E&xit"};
    const char* commands[] = {"\\readme.txt", "http://www.example.com/", ""};
    for (int i = 0; i < 3; ++i) {
        TMenuButtonData b;
        b.Caption = captions[i];
        b.Command = commands[i];
        b.Description = std::string("Button ") + std::to_string(i + 1) + ": " + captions[i];
        // Only the third button, the one with an empty command, closes the menu.
        b.ExitMenu = i == 2 ? 1 : 0;
        b.Shortcut = ShortcutOf(b.Caption);
        b.Left = 16;
        // Buttons are stacked 36 pixels apart, a 28-pixel bar plus the 8-pixel ButtonGap, from
        // FirstButtonTop: 56, 92, 128.
        b.Top = 56 + i * 36;
        // The three pictures of a button have the same shape and differ only in base colour.
        DrawBar(b.Images[0], 140, 28, 40, 90, 170);
        DrawBar(b.Images[1], 140, 28, 60, 140, 230);
        DrawBar(b.Images[2], 140, 28, 30, 60, 120);
        d.Buttons.push_back(b);
    }
    // Three 32 by 14 glyphs: s = 0 has no half marked, s = 1 marks the left 16 columns, and s = 2
    // marks the right 16.
    for (int s = 0; s < 3; ++s) {
        d.Glyph[s].SetSize(32, 14);
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 32; ++x) {
                bool pressed = (s == 1 && x < 16) || (s == 2 && x >= 16);
                d.Glyph[s].At(x, y) = pressed ? Rgb(200, 60, 40) : Rgb(90, 110, 150);
            }
    }
    std::string path = argv[1];
    // The output path is split into a file name and a folder for SaveMenuDocument.
    if (!SaveMenuDocument(d, fs::ExtractName(path), fs::ExtractFolder(path), false, true)) {
        std::fprintf(stderr, "makesample: could not write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
