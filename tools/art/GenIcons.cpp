// Writes the icons of the player, the editor and setup into a folder (default
// resources/icons).
#include <cstdio>

#include "ArtGen.h"

int main(int argc, char** argv) {
    const char* folder = argc > 1 ? argv[1] : "resources/icons";
    std::string error;
    if (!artgen::WriteFiles(folder, artgen::Icons(), &error)) {
        std::fprintf(stderr, "genicons: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
