// Writes the menu editor's own pictures into a folder (default resources/editor).
#include <cstdio>

#include "EditorArtGen.h"

int main(int argc, char** argv) {
    const char* folder = argc > 1 ? argv[1] : "resources/editor";
    std::string error;
    if (!artgen::WriteFiles(folder, editorart::EditorFiles(), &error)) {
        std::fprintf(stderr, "geneditorart: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
