// mngtool: looks inside Halvane menu files and autorun executables, and packs
// menus behind a player from the command line.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "AutorunInf.h"
#include "FileSys.h"
#include "MenuDump.h"
#include "MenuStream.h"
#include "Package.h"
#include "RenderCommands.h"
#include "StyleCommand.h"
#include "TesselUtils.h"
#include "mdlfilebin.h"

namespace {

// While set, questions are answered yes (pack --force); otherwise never.
bool g_answerYes = false;
// While set, reports are kept quiet (titles of damaged menus in a listing).
bool g_quiet = false;

int Usage() {
    std::fprintf(stderr,
                 "usage:\n"
                 "  mngtool dump FILE.mng           list the header, fields and pictures\n"
                 "  mngtool extract FILE.mng DIR    write every picture as a 32-bit BMP\n"
                 "  mngtool list AUTORUN.exe        list the menus packed in an autorun executable\n"
                 "  mngtool pack [--player PLAYER.exe] [--force] OUT.exe MENU.mng...\n"
                 "                                  pack menus (the first is the default) behind the\n"
                 "                                  player into OUT.exe; without --player, the player\n"
                 "                                  this mngtool carries; --force overwrites OUT.exe;\n"
                 "                                  writes Autorun.inf naming OUT.exe beside it\n"
                 "  mngtool render [--style N] IN.mng OUT.mng\n"
                 "                                  render the menu's pictures with the built-in styles;\n"
                 "                                  --style N first applies built-in style N (0..15)\n"
                 "  mngtool new OUT.mng             write a new rendered menu (\"My Disc Menu\")\n"
                 "  mngtool style [--from N] [--name NAME] [--message TEXT] [--force]\n"
                 "                SKIN.bmp [MASK.bmp] OUT.hlvsty\n"
                 "                                  write a style file from a 136x194 skin picture (and a\n"
                 "                                  mask for a photo style), with the fonts, title place and\n"
                 "                                  animation of built-in style N (default 0)\n");
    return 2;
}

int Fail(const std::string& what) {
    std::fprintf(stderr, "mngtool: %s\n", what.c_str());
    return 1;
}

std::string WithSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += fs::Separator();
    return folder;
}

// Reports carry carriage returns as line breaks for the message box.
std::string OneLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != '\r') out += c;
        else if (!out.empty() && out.back() != ' ') out += ' ';
    }
    return out;
}

// The title of the menu the current stream stands at, or why there is none.
std::string MenuTitle() {
    FileError = 0;
    TMenuHeader h;
    g_quiet = true;
    const bool isMenu = ReadMenuHeader(h);
    std::string title = isMenu ? ReadTextField() : std::string();
    g_quiet = false;
    if (!isMenu) return "(not a menu file)";
    if (FileError) return "(damaged)";
    return QuoteText(title);
}

int List(const std::string& path) {
    try {
        if (!ReadPackageFile(path)) return Fail(path + ": not a readable autorun package");
        std::printf("%d menu files\n", PackageFileCount);
        OpenMenuFile(path, "", fmRead, false);
        for (int i = 0; i < PackageFileCount; ++i) {
            const TPackageEntry& e = PackageTable[i];
            CurrentMenuStream()->SeekTo(e.Position);
            std::printf("%d position=%d size=%d name=%s title=%s\n", i + 1, e.Position, e.Size,
                        QuoteText(e.Name).c_str(), MenuTitle().c_str());
        }
        CloseMenuFile();
    } catch (const std::exception& e) {
        CloseMenuFile();
        return Fail(e.what());
    }
    return 0;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& data) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

int Pack(int argc, char** argv) {
    std::string playerPath;
    std::vector<std::string> args;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--player" && i + 1 < argc) playerPath = argv[++i];
        else if (a == "--force") g_answerYes = true;
        else if (a.empty() || (a.size() > 1 && a.compare(0, 2, "--") == 0)) return Usage();
        else args.push_back(a);
    }
    if (args.size() < 2) return Usage();
    const std::string out = args[0];
    const std::vector<std::string> menus(args.begin() + 1, args.end());
    if (menus.size() > static_cast<size_t>(kMaxPackageFiles))
        return Fail("a package holds at most " + std::to_string(kMaxPackageFiles) + " menu files");
    const std::string folder = fs::ExtractFolder(out), name = fs::ExtractName(out);
    if (name.empty()) return Fail(out + ": names a folder, not a file");
    if (fs::FileExists(out) && !g_answerYes) return Fail(out + " exists; --force overwrites it");

    std::vector<uint8_t> player;
    if (!playerPath.empty()) {
        if (!ReadFile(playerPath, player) || player.empty()) return Fail("cannot read the player " + playerPath);
    } else if (!LoadCarriedPlayer(fs::ProgramPath(), player)) {
        return Fail("this mngtool carries no player; name one with --player PLAYER.exe");
    }

    ClearPackageFiles();
    for (size_t i = 0; i < menus.size(); ++i) PackageFiles[i] = menus[i];
    FileError = 0;
    bool ok = false;
    try {
        ok = WritePackageWithPlayer(folder, name, player);
    } catch (const std::exception& e) {
        CloseMenuFile();
        return Fail(e.what());
    }
    CloseMenuFile();
    if (!ok) return Fail(out + " not written");
    if (FileError) return Fail("could not write " + out);
    std::printf("%s: %zu menu files packed\n", out.c_str(), menus.size());
    // The disc starts the executable through Autorun.inf, so both belong together.
    if (!WriteAutorunInf(folder, name)) return Fail("could not write Autorun.inf beside " + out);
    std::printf("%sAutorun.inf: open=%s\n", folder.c_str(), name.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    SetAppTitle("mngtool");
    // Unattended: reports go to standard error, and questions are answered no
    // unless the command line said otherwise.
    SetMessageHook([](const MessageRequest& r) {
        if (!g_quiet) std::fprintf(stderr, "mngtool: %s\n", OneLine(r.text).c_str());
        if (r.buttons & mbYes) return g_answerYes ? mrYes : mrCancel;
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
    if (cmd == "list" && argc == 3) return List(argv[2]);
    if (cmd == "pack") return Pack(argc, argv);
    if (cmd == "render") {
        int rc = RenderCommand(argc, argv);
        return rc == 2 ? Usage() : rc;
    }
    if (cmd == "style") {
        // --force also answers the question about a read-only OUT.
        for (int i = 2; i < argc; ++i) g_answerYes = g_answerYes || std::string(argv[i]) == "--force";
        int rc = StyleCommand(argc, argv);
        return rc == 2 ? Usage() : rc;
    }
    if (cmd == "new") {
        int rc = NewCommand(argc, argv);
        return rc == 2 ? Usage() : rc;
    }
    return Usage();
}
