// Writes the skin pictures and masks of the built-in styles into a folder
// (default resources/skins).
#include <cstdio>

#include "SkinGen.h"

int main(int argc, char** argv) {
    const char* folder = argc > 1 ? argv[1] : "resources/skins";
    std::string error;
    if (!artgen::WriteFiles(folder, skingen::SkinFiles(), &error)) {
        std::fprintf(stderr, "genskins: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
