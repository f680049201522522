#include <cstdio>

#include "RenderCommands.h"

// Menu text is drawn with the system's fonts, which only the Windows build has.
static int NotHere() {
    std::fprintf(stderr, "mngtool: rendering menus needs the Windows build of mngtool (mngtool.exe)\n");
    return 1;
}

int RenderCommand(int argc, char**) { return argc == 4 || argc == 6 ? NotHere() : 2; }
int NewCommand(int argc, char**) { return argc == 3 ? NotHere() : 2; }
