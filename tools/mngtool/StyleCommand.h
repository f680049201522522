// mngtool style: makes a style file from a skin picture (and a mask picture for a
// photo style), with the fonts, title place and animation of a built-in style.
#pragma once

#include <string>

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
bool BuildStyle(const StyleRequest& request, TStyleFile& style, std::string& error);
// Builds the style and writes it to request.outPath.
bool MakeStyleFile(const StyleRequest& request, std::string& error);

// mngtool style [--from N] [--name NAME] [--message TEXT] [--force] SKIN.bmp [MASK.bmp] OUT.hlvsty
// 0 written, 1 refused (reason on standard error), 2 the arguments make no sense.
int StyleCommand(int argc, char** argv);
