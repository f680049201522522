// mngtool: looks inside Halvane menu files and autorun executables, and packs
// menus behind a player from the command line.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "AnsiText.h"
#include "AutorunInf.h"
#include "BuiltInStyles.h"
#include "CommandLine.h"
#include "DiscCommands.h"
#include "FileSys.h"
#include "MenuDump.h"
#include "MenuStream.h"
#include "Package.h"
#include "RenderCommands.h"
#include "StyleCommand.h"
#include "SharedRoutines.h"
#include "Version.h"
#include "MenuFile.h"
#ifdef _WIN32
#include "SystemLibraries_win32.h"
#endif

namespace {

// While set, questions are answered yes (pack --force); otherwise never.
bool g_answerYes = false;
// While set, reports are kept quiet (titles of damaged menus in a listing).
bool g_quiet = false;

// Reasons may quote a menu's texts (a photo's path, a name), which may hold
// control bytes a terminal would obey.
int Fail(const std::string& what) {
    // Returns kExitFailed, so each command can return its result straight away.
    std::fprintf(stderr, "mngtool: %s\n", EscapeControls(OneLine(what)).c_str());
    return kExitFailed;
}

// Adds a separator unless the folder is empty or already ends in '/' or '\\'; an empty folder
// stays empty, so names appended to it name files in the current folder.
std::string WithSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += fs::Separator();
    return folder;
}

// The title of the menu the current stream stands at, or why there is none.
std::string MenuTitle() {
    // FileError is reset so only errors from this read count, and g_quiet silences the message
    // hook while the header and the first text field are read; a damaged read still returns a
    // title, but "(damaged)" is shown instead.
    FileError = 0;
    MenuHeader h;
    g_quiet = true;
    const bool isMenu = ReadMenuHeader(h);
    std::string title = isMenu ? ReadTextField() : std::string();
    g_quiet = false;
    if (!isMenu) return "(not a menu file)";
    if (FileError) return "(damaged)";
    return QuoteText(title);
}

// Takes exactly one file and no options.
const CommandSyntax kDumpSyntax{
    "  mngtool dump FILE.mng           list the header, fields and pictures\n", {}, 1, 1};

int Dump(int argc, char** argv) {
    CommandArgs a;
    if (int rc = ReadCommandArgs(argc, argv, kDumpSyntax, a); rc != kRunCommand) return rc;
    std::string error;
    if (DumpMenuFile(a.files[0], std::cout, error)) return kExitDone;
    return Fail(a.files[0] + ": " + error);
}

const CommandSyntax kExtractSyntax{
    "  mngtool extract FILE.mng DIR    write every picture as a 32-bit BMP\n", {}, 2, 2};

int Extract(int argc, char** argv) {
    CommandArgs a;
    if (int rc = ReadCommandArgs(argc, argv, kExtractSyntax, a); rc != kRunCommand) return rc;
    std::error_code ec;
    // A folder that cannot be made is not reported here; it shows up as a failed write of the
    // first picture.
    std::filesystem::create_directories(a.files[1], ec);
    std::string error;
    // ExtractMenuPictures appends each picture's name to the folder, hence the separator.
    const int n = ExtractMenuPictures(a.files[0], WithSeparator(a.files[1]), error);
    if (n < 0) return Fail(a.files[0] + ": " + error);
    std::printf("%d pictures written\n", n);
    return kExitDone;
}

const CommandSyntax kListSyntax{
    "  mngtool list AUTORUN.exe        list the menus packed in an autorun executable\n", {}, 1, 1};

// ReadPackageFile fills PackageTable and PackageFileCount; the same file is then opened as a menu
// stream and the stream moved to each entry's position so its title can be read.
int List(int argc, char** argv) {
    CommandArgs a;
    if (int rc = ReadCommandArgs(argc, argv, kListSyntax, a); rc != kRunCommand) return rc;
    const std::string& path = a.files[0];
    try {
        if (!ReadPackageFile(path)) return Fail(path + ": not a readable autorun package");
        std::printf("%d menu files\n", PackageFileCount);
        OpenMenuFile(path, "", fmRead, false);
        for (int i = 0; i < PackageFileCount; ++i) {
            const PackageEntry& e = PackageTable[i];
            CurrentMenuStream()->SeekTo(e.Position);
            std::printf("%d position=%d size=%d name=%s title=%s\n", i + 1, e.Position, e.Size,
                        QuoteText(e.Name).c_str(), MenuTitle().c_str());
        }
        // The menu stream is closed on both the normal path and the exception path.
        CloseMenuFile();
    } catch (const std::exception& e) {
        CloseMenuFile();
        return Fail(e.what());
    }
    return kExitDone;
}

// An empty file reads as success with no bytes, which is why the caller checks the player for
// emptiness as well.
bool ReadFile(const std::string& path, std::vector<uint8_t>& data) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// SIZE_MAX sets no upper limit on the files; the package limit is checked in Pack.
const CommandSyntax kPackSyntax{
    "  mngtool pack [--player PLAYER.exe] [--force] OUT.exe MENU.mng...\n"
    "                                  pack menus (the first is the default) behind the\n"
    "                                  player into OUT.exe; without --player, the player\n"
    "                                  this mngtool carries; --force overwrites OUT.exe;\n"
    "                                  writes Autorun.inf naming OUT.exe beside it\n",
    {{"--player", true}, {"--force", false}},
    2,
    SIZE_MAX};

// The menu count, the output name and the existing output are checked before the player is read;
// --force also answers yes to the questions asked while writing.
int Pack(int argc, char** argv) {
    CommandArgs a;
    if (int rc = ReadCommandArgs(argc, argv, kPackSyntax, a); rc != kRunCommand) return rc;
    g_answerYes = a.Has("--force");
    const std::string playerPath = a.Value("--player");
    const std::vector<std::string>& args = a.files;
    const std::string out = args[0];
    const std::vector<std::string> menus(args.begin() + 1, args.end());
    // Checked before the menus are copied into PackageFiles, whose slots run from 0 to
    // kMaxPackageFiles - 1.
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

    // Emptied first so no name from an earlier package stays in a slot past the new menus.
    ClearPackageFiles();
    for (size_t i = 0; i < menus.size(); ++i) PackageFiles[i] = menus[i];
    // Reset so that a write error during packing can be told apart from earlier ones.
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
    // A write error raised through FileError fails the command even when WritePackageWithPlayer
    // returned true.
    if (FileError) return Fail("could not write " + out);
    std::printf("%s: %zu menu files packed\n", out.c_str(), menus.size());
    // The disc starts the executable through Autorun.inf, so both belong together.
    if (!WriteAutorunInf(folder, name)) return Fail("could not write Autorun.inf beside " + out);
    std::printf("%sAutorun.inf: open=%s\n", folder.c_str(), name.c_str());
    return kExitDone;
}

const CommandSyntax kRenderSyntax{
    "  mngtool render [--style N] IN.mng OUT.mng\n"
    "                                  render the menu's pictures with the built-in styles;\n"
    "                                  --style N first applies built-in style N (0..15)\n",
    {{"--style", true}},
    2,
    2};

// style stays -1 without --style, which RenderCommand takes as keeping the menu's own style.
int Render(int argc, char** argv) {
    CommandArgs a;
    if (int rc = ReadCommandArgs(argc, argv, kRenderSyntax, a); rc != kRunCommand) return rc;
    int style = -1;
    if (a.Has("--style") && !ParseBuiltInStyleNumber(a.Value("--style"), style))
        return Fail("--style takes a built-in style number 0.." + std::to_string(kBuiltInStyleCount - 1));
    return RenderCommand(a.files[0], a.files[1], style);
}

const CommandSyntax kNewSyntax{
    "  mngtool new OUT.mng             write a new rendered menu (\"My Disc Menu\")\n", {}, 1, 1};

int New(int argc, char** argv) {
    CommandArgs a;
    if (int rc = ReadCommandArgs(argc, argv, kNewSyntax, a); rc != kRunCommand) return rc;
    return NewCommand(a.files[0]);
}

int Style(int argc, char** argv) {
    CommandArgs a;
    if (int rc = ReadCommandArgs(argc, argv, StyleSyntax(), a); rc != kRunCommand) return rc;
    // --force also answers the question about a read-only OUT.
    g_answerYes = a.Has("--force");
    return StyleCommand(a);
}

// The syntax supplies the usage text for help, and run receives the whole command line, argv[1]
// being the command's name.
struct Command {
    const char* name;
    const CommandSyntax* syntax;
    int (*run)(int argc, char** argv);
};

// The order here is the order of the commands in FullUsage.
const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"dump", &kDumpSyntax, Dump},
        {"extract", &kExtractSyntax, Extract},
        {"list", &kListSyntax, List},
        {"pack", &kPackSyntax, Pack},
        {"render", &kRenderSyntax, Render},
        {"new", &kNewSyntax, New},
        {"style", &StyleSyntax(), Style},
        {"check", &CheckSyntax(), CheckCommand},
        {"iso", &IsoSyntax(), IsoCommand},
        {"zip", &ZipSyntax(), ZipCommand},
    };
    return commands;
}

// Exact, case-sensitive match on the name; nullptr for an unknown command.
const Command* FindCommand(const std::string& name) {
    for (const Command& c : Commands())
        if (name == c.name) return &c;
    return nullptr;
}

// Every command's usage in table order, then the global options and the exit status codes.
std::string FullUsage() {
    std::string usage;
    for (const Command& c : Commands()) usage += c.syntax->usage;
    return usage +
           "  mngtool COMMAND --help          this command's usage\n"
           "  mngtool --help                  this usage\n"
           "  mngtool --version               mngtool's version\n"
           "exit status: 0 done, 1 failed (the reason on standard error), 2 a wrong command line\n";
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // Done before anything else runs, on Windows only.
    LoadLibrariesFromTheSystemFolderOnly();
#endif
    SetAppTitle("mngtool");
    // Unattended: reports go to standard error, and questions are answered no
    // unless the command line said otherwise.
    SetMessageHook([](const MessageRequest& r) {
        // Report text is put on one line with control bytes escaped, and printed unless g_quiet is
        // set.
        if (!g_quiet) std::fprintf(stderr, "mngtool: %s\n", EscapeControls(OneLine(r.text)).c_str());
        // A question offering yes is answered yes only after --force; otherwise cancel, or ok when
        // the request offers no cancel.
        if (r.buttons & mbYes) return g_answerYes ? mrYes : mrCancel;
        return (r.buttons & mbCancel) ? mrCancel : mrOk;
    });
    if (argc < 2) return UsageError("no command given", FullUsage());
    const std::string first = argv[1];
    if (first == "--help" || first == "-h") {
        if (argc == 2) return PrintUsage(FullUsage());
        // mngtool --help COMMAND, as mngtool COMMAND --help.
        const Command* c = FindCommand(argv[2]);
        if (!c) return UsageError("unknown command " + std::string(argv[2]), FullUsage());
        if (argc > 3) return UsageError("unexpected argument " + std::string(argv[3]), c->syntax->usage);
        return PrintUsage(c->syntax->usage);
    }
    if (first == "--version") {
        if (argc > 2) return UsageError("unexpected argument " + std::string(argv[2]), FullUsage());
        std::printf("mngtool %s\n", HALVANE_VER_TEXT);
        return kExitDone;
    }
    // Any other argument starting with '-' is refused here, though a lone "-" goes on to the
    // command lookup and fails there.
    if (first.size() > 1 && first[0] == '-') return UsageError("unknown option " + first, FullUsage());
    const Command* c = FindCommand(first);
    if (!c) return UsageError("unknown command " + first, FullUsage());
    // The command gets the full argv and reads its own arguments from argv[2] on.
    return c->run(argc, argv);
}
