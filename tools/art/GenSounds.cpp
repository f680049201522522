// Writes the player's built-in sounds into a folder (default resources/sounds).
#include <cstdio>

#include "ArtGen.h"

int main(int argc, char** argv) {
    const char* folder = argc > 1 ? argv[1] : "resources/sounds";
    std::string error;
    if (!artgen::WriteFiles(folder, artgen::Sounds(), &error)) {
        std::fprintf(stderr, "gensounds: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
