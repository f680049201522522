/*
 * Runs the render and new commands on Windows: a menu is loaded or created, its pictures are
 * rendered with GDI text, the skins carried in the program's resources and a photo scaler, and the
 * result is saved. Both commands end in RenderAndSave, which prints one summary line on success;
 * each failure is reported through Fail and returns 1.
 */
#include <cstdio>
#include <string>

#include "AnsiText.h"
#include "FileSys.h"
#include "GdiTextRenderer.h"
#include "MenuRender.h"
#include "RenderCommands.h"
#include "SkinResources.h"
#include "MenuFile.h"

namespace {

// The reason is put on one line with its control bytes escaped before it reaches standard error.
int Fail(const std::string& what) {
    std::fprintf(stderr, "mngtool: %s\n", EscapeControls(OneLine(what)).c_str());
    return 1;
}

int RenderAndSave(MenuDocument& doc, const std::string& in, const std::string& out) {
    GdiTextRenderer text;
    PhotoScaler scaler;
    std::string error;
    RenderOptions options;
    // The render is given the input menu's folder.
    options.MenuFolder = fs::ExtractFolder(in);
    if (!RenderMenuDocument(doc, text, SkinsFromResources(), scaler, options, error)) return Fail(error);
    // The output path is split into name and folder, which is how SaveMenuDocument takes it.
    if (!SaveMenuDocument(doc, fs::ExtractName(out), fs::ExtractFolder(out), false, true))
        return Fail("could not write " + out);
    std::printf("%s: %zu buttons, %dx%d\n", out.c_str(), doc.Buttons.size(), doc.Background.Width(),
                doc.Background.Height());
    return 0;
}

}  // namespace

int RenderCommand(const std::string& in, const std::string& out, int style) {
    MenuDocument doc;
    // Only the fields count, as when the editor opens a menu; the pictures are made anew.
    if (!LoadMenuDocument(doc, fs::ExtractName(in), fs::ExtractFolder(in), false))
        return Fail("cannot read the menu " + in);
    // A style of -1 leaves the loaded menu's style as it is.
    if (style >= 0) {
        // As choosing the style in the editor: its colour, fonts, shadows and animation.
        std::string error;
        if (!ApplyStyle(doc, style, SkinsFromResources(), error)) return Fail(error);
    }
    return RenderAndSave(doc, in, out);
}

int NewCommand(const std::string& out) {
    MenuDocument doc;
    std::string error;
    if (!NewMenuDocument(doc, SkinsFromResources(), error)) return Fail(error);
    // The output path also stands as the input, so the render is given the output's folder.
    return RenderAndSave(doc, out, out);
}
