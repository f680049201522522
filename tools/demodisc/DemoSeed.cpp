// demoseed FOLDER: writes the demo disc with flat placeholder pictures. It needs no
// GDI, so the portable build has the demo's menus too (the fuzzers start from
// them); the pictures compress to almost nothing, which keeps the files small.
#include <cstdio>
#include <string>

#include "DemoContent.h"
#include "FileSys.h"
#include "SharedRoutines.h"

int main(int argc, char** argv) {
    SetAppTitle("demoseed");
    SetMessageHook([](const MessageRequest& r) {
        std::fprintf(stderr, "demoseed: %s\n", r.text.c_str());
        return (r.buttons & mbYes) ? mrYes : mrOk;
    });
    if (argc != 2 || !*argv[1]) {
        std::fprintf(stderr, "usage: demoseed FOLDER\n");
        return 2;
    }
    std::string folder = argv[1];
    if (folder.back() != '/' && folder.back() != '\\') folder += fs::Separator();
    std::string error;
    const bool ok = demo::WriteDemoDisc(folder, [](demo::DemoMenu& m) {
        m.doc.Background = PixelImage(demo::kMenuWidth, demo::kMenuHeight, m.backdrop);
        for (MenuButtonData& b : m.doc.Buttons)
            for (int s = 0; s < 3; ++s) b.Images[s] = PixelImage(demo::kButtonWidth, demo::kButtonHeight, m.accent + s);
        for (int s = 0; s < 3; ++s) m.doc.Glyph[s] = PixelImage(demo::kGlyphWidth, demo::kGlyphHeight, m.accent - s);
    }, error);
    if (!ok) {
        std::fprintf(stderr, "demoseed: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
