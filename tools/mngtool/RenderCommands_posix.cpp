#include <cstdio>

#include "RenderCommands.h"

// Menu text is drawn with the system's fonts, which only the Windows build has.
static int NotHere() {
    std::fprintf(stderr, "mngtool: rendering menus needs the Windows build of mngtool (mngtool.exe)\n");
    return 1;
}

int RenderCommand(const std::string&, const std::string&, int) { return NotHere(); }
int NewCommand(const std::string&) { return NotHere(); }
