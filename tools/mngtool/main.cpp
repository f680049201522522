// mngtool: looks inside Halvane menu files from the command line.
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <iostream>
#include <string>

#include "FileSys.h"
#include "MenuDump.h"
#include "TesselUtils.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage:\n"
                 "  mngtool dump FILE.mng           list the header, fields and pictures\n"
                 "  mngtool extract FILE.mng DIR    write every picture as a 32-bit BMP\n");
    return 2;
}

std::string WithSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += fs::Separator();
    return folder;
}

}  // namespace

int main(int argc, char** argv) {
    SetAppTitle("mngtool");
    // Unattended: reports go to standard error, and no question is ever answered yes.
    SetMessageHook([](const MessageRequest& r) {
        std::fprintf(stderr, "mngtool: %s\n", r.text.c_str());
        return (r.buttons & mbCancel) ? mrCancel : mrOk;
    });
    if (argc < 2) return Usage();
    const std::string cmd = argv[1];
    std::string error;
    if (cmd == "dump" && argc == 3) {
        if (DumpMenuFile(argv[2], std::cout, error)) return 0;
        std::fprintf(stderr, "mngtool: %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    if (cmd == "extract" && argc == 4) {
        std::error_code ec;
        std::filesystem::create_directories(argv[3], ec);
        int n = ExtractMenuPictures(argv[2], WithSeparator(argv[3]), error);
        if (n >= 0) {
            std::printf("%d pictures written\n", n);
            return 0;
        }
        std::fprintf(stderr, "mngtool: %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    return Usage();
}
