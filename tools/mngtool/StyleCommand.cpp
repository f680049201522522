/*
 * Builds a style file from a skin BMP, an optional mask BMP and one of the built-in styles, and
 * runs the style command. StyleCommand turns the command line into a StyleRequest; MakeStyleFile
 * checks the output path, BuildStyle checks the pictures and fills a StyleFile, and WriteStyleFile
 * writes it. Font colours are read from the skin through ReadStyleParams, while faces, sizes,
 * title place and animation come from the built-in style.
 */
#include "StyleCommand.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BmpFile.h"
#include "BuiltInStyles.h"
#include "FileSys.h"
#include "TextRenderer.h"

namespace {

// Copies one built-in font's settings, taking its colour from rgb, which comes from the skin,
// through PixelToColor.
StyleFileFont FontOf(const StyleFont& f, uint32_t rgb) {
    StyleFileFont out;
    out.Face = f.face;
    // The tables give character heights in pixels; a style file holds points.
    out.Size = PixelsToPoints(f.height);
    out.Bold = f.bold;
    out.Italic = f.italic;
    out.Underline = f.underline;
    out.Alignment = f.alignment;
    out.Color = static_cast<int32_t>(PixelToColor(rgb));
    return out;
}

// Only the last extension goes, so "menus/blue.hlvsty" gives "blue", "a.b.c" gives "a.b" and a
// name without a dot stays whole.
std::string NameWithoutExtension(const std::string& path) {
    std::string name = fs::ExtractName(path);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

// Skin and mask alike must load as BMPs of exactly kSkinWidth × kSkinHeight; what names the
// picture in the message.
bool LoadSkinSized(const std::string& path, const char* what, PixelImage& out, std::string& error) {
    if (!LoadBmpFile(path, out)) {
        error = path + ": cannot read the " + what + " picture (an uncompressed BMP)";
        return false;
    }
    if (out.Width() != kSkinWidth || out.Height() != kSkinHeight) {
        error = path + ": the " + what + " picture is " + std::to_string(out.Width()) + "x" +
                std::to_string(out.Height()) + ", a style needs " + std::to_string(kSkinWidth) + "x" +
                std::to_string(kSkinHeight);
        return false;
    }
    return true;
}

}  // namespace

// strtol must use every character, so "3x" fails; negative numbers and numbers from
// kBuiltInStyleCount up fail, an overflowing number fails because strtol then returns LONG_MAX,
// and leading spaces or a plus sign are accepted.
bool ParseBuiltInStyleNumber(const std::string& text, int& n) {
    if (text.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || v < 0 || v >= kBuiltInStyleCount) return false;
    n = static_cast<int>(v);
    return true;
}

// The style is built in a local StyleFile and moved into style only at the end, so style is
// untouched on any failure.
bool BuildStyle(const StyleRequest& request, StyleFile& style, std::string& error) {
    if (request.from < 0 || request.from >= kBuiltInStyleCount) {
        error = "style " + std::to_string(request.from) + " is not a built-in style (0.." +
                std::to_string(kBuiltInStyleCount - 1) + ")";
        return false;
    }
    StyleFile s;
    if (!LoadSkinSized(request.skinPath, "skin", s.Skin, error)) return false;
    // Whether a mask is required or refused is decided by the skin alone, through
    // SkinMarksPhotoStyle.
    const bool photo = SkinMarksPhotoStyle(s.Skin);
    if (photo && request.maskPath.empty()) {
        error = request.skinPath + ": the skin marks a photo style, which needs a mask picture";
        return false;
    }
    if (!photo && !request.maskPath.empty()) {
        // A plain style's file carries no mask; dropping the one given would hide
        // a skin whose photo pixel was meant to be set.
        error = request.skinPath + ": the skin does not mark a photo style, so it takes no mask picture";
        return false;
    }
    // The mask is read only for a photo style; a plain style leaves s.Mask empty.
    if (photo && !LoadSkinSized(request.maskPath, "mask", s.Mask, error)) return false;

    StyleParams params;
    ReadStyleParams(s.Skin, &params);
    const BuiltInStyle& from = BuiltInStyles()[static_cast<size_t>(request.from)];
    s.Marker = StyleFileMarker();
    // An empty name falls back to the output file's name without its extension.
    s.Name = request.name.empty() ? NameWithoutExtension(request.outPath) : request.name;
    s.Message = request.message;
    s.Animation = from.animation;
    s.TextFont = FontOf(from.textFont, params.textColor);
    s.ButtonFont = FontOf(from.buttonFont, params.buttonColor);
    s.TitleFont = FontOf(from.titleFont, params.titleColor);
    s.TitleX = from.titleX;
    s.TitleY = from.titleY;
    style = std::move(s);
    return true;
}

// The output path is checked before any picture is read, so an existing OUT without --force is
// refused without touching the inputs.
bool MakeStyleFile(const StyleRequest& request, std::string& error) {
    if (fs::ExtractName(request.outPath).empty()) {
        error = request.outPath + ": names a folder, not a file";
        return false;
    }
    if (fs::FileExists(request.outPath) && !request.force) {
        error = request.outPath + " exists; --force overwrites it";
        return false;
    }
    StyleFile style;
    if (!BuildStyle(request, style, error)) return false;
    if (!WriteStyleFile(request.outPath, style)) {
        error = "could not write " + request.outPath;
        return false;
    }
    return true;
}

// Built once on first use; options marked true take a value, and two to three files are allowed.
const CommandSyntax& StyleSyntax() {
    static const CommandSyntax syntax{
        "  mngtool style [--from N] [--name NAME] [--message TEXT] [--force]\n"
        "                SKIN.bmp [MASK.bmp] OUT.hlvsty\n"
        "                                  write a style file from a 136x194 skin picture (and a\n"
        "                                  mask for a photo style), with the fonts, title place and\n"
        "                                  animation of built-in style N (default 0); --force\n"
        "                                  overwrites OUT.hlvsty\n",
        {{"--from", true}, {"--name", true}, {"--message", true}, {"--force", false}},
        2,
        3};
    return syntax;
}

// The first file is the skin and the last the output, so with three files the middle one is the
// mask; without --from the style is built from built-in style 0.
int StyleCommand(const CommandArgs& args) {
    const std::vector<std::string>& files = args.files;
    if (files.size() < 2 || files.size() > 3)
        return UsageError("style takes two or three files", StyleSyntax().usage);
    StyleRequest r;
    if (args.Has("--from") && !ParseBuiltInStyleNumber(args.Value("--from"), r.from)) {
        std::fprintf(stderr, "mngtool: --from takes a built-in style number 0..%d\n", kBuiltInStyleCount - 1);
        return kExitFailed;
    }
    r.name = args.Value("--name");
    r.message = args.Value("--message");
    r.force = args.Has("--force");
    r.skinPath = files.front();
    r.outPath = files.back();
    if (files.size() == 3) r.maskPath = files[1];
    std::string error;
    if (!MakeStyleFile(r, error)) {
        std::fprintf(stderr, "mngtool: %s\n", error.c_str());
        return kExitFailed;
    }
    // Prints the name the style received, the same fallback BuildStyle used.
    std::printf("%s: style \"%s\" written\n", r.outPath.c_str(),
                (r.name.empty() ? NameWithoutExtension(r.outPath) : r.name).c_str());
    return kExitDone;
}

// ReadCommandArgs returns an exit code itself for help or a wrong command line; only kRunCommand
// goes on to run the command.
int StyleCommand(int argc, char** argv) {
    CommandArgs args;
    const int rc = ReadCommandArgs(argc, argv, StyleSyntax(), args);
    return rc == kRunCommand ? StyleCommand(args) : rc;
}
