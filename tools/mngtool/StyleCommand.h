// mngtool style: makes a style file from a skin picture (and a mask picture for a
// photo style), with the fonts, title place and animation of a built-in style.
#pragma once

#include <string>

#include "CommandLine.h"
#include "StyleFile.h"

struct StyleRequest {
    std::string skinPath;
    std::string maskPath;  // empty: no mask
    std::string outPath;
    int from = 0;          // built-in style giving fonts, title place and animation
    std::string name;      // empty: OUT's name without extension
    std::string message;
    bool force = false;    // replace an existing OUT
};

// Builds the style the request describes. False with a reason in error when the
// pictures cannot be read or do not fit a style.
bool BuildStyle(const StyleRequest& request, StyleFile& style, std::string& error);
// Builds the style and writes it to request.outPath.
bool MakeStyleFile(const StyleRequest& request, std::string& error);

// The number of a built-in style, 0..kBuiltInStyleCount-1; false for any other text.
bool ParseBuiltInStyleNumber(const std::string& text, int& n);

// mngtool style [--from N] [--name NAME] [--message TEXT] [--force] SKIN.bmp [MASK.bmp] OUT.hlvsty
const CommandSyntax& StyleSyntax();
// Runs the command read with StyleSyntax: 0 written, 1 refused (reason on
// standard error), 2 when args do not hold two or three files.
int StyleCommand(const CommandArgs& args);
// Reads the command line argv[2..argc) and runs it: as above, and 0 after -h or
// --help, 2 when the command line is wrong (reason and usage on standard error).
int StyleCommand(int argc, char** argv);
