// mngtool iso and zip: a disc folder written as a disc image or a zip archive.
#include <cstdio>
#include <exception>
#include <functional>
#include <string>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "AnsiText.h"
#include "DiscCommands.h"
#include "DiscImage.h"
#include "FileSys.h"
#include "MenuStream.h"
#include "Package.h"
#include "SharedRoutines.h"
#include "MenuFile.h"

namespace {

int Fail(const std::string& what) {
    std::fprintf(stderr, "mngtool: %s\n", EscapeControls(what).c_str());
    return kExitFailed;
}

// The title of the default menu packed in the disc's Autorun.exe; empty when there
// is none or it cannot be read. Read quietly: a disc without menus still has an
// image.
std::string DefaultMenuTitle(const std::string& folder) {
    std::string exe = folder;
    if (!exe.empty() && exe.back() != '/' && exe.back() != '\\') exe += fs::Separator();
    exe += "Autorun.exe";
    if (!fs::FileExists(exe)) return std::string();
    MessageHook previous = SetMessageHook([](const MessageRequest& m) { return (m.buttons & mbYes) ? mrNo : mrOk; });
    std::string title;
    try {
        if (ReadPackageFile(exe) && PackageFileCount > 0) {
            OpenMenuFile(exe, "", fmRead, false);
            FileError = 0;
            MenuHeader header;
            if (CurrentMenuStream()->SeekTo(PackageTable[0].Position) && ReadMenuHeader(header)) {
                title = ReadTextField();
                if (FileError) title.clear();
            }
        }
    } catch (const std::exception&) {
        title.clear();
    }
    CloseMenuFile();
    SetMessageHook(previous);
    return title;
}

// The writing's progress on a terminal, one line kept up to date
// ("disc.iso: 45% of 4700.0 MB"); nothing when the output goes to a file or a
// pipe, where a script reads it.
class TerminalProgress {
public:
    explicit TerminalProgress(const std::string& out) : out_(out) {
#ifdef _WIN32
        shown_ = _isatty(_fileno(stdout)) != 0;
#else
        shown_ = isatty(fileno(stdout)) != 0;
#endif
    }
    ~TerminalProgress() {
        if (percent_ >= 0) std::printf("\n");
    }
    DiscWriteProgress Callback() {
        if (!shown_) return nullptr;
        return [this](uint64_t done, uint64_t total) {
            const int percent = total ? static_cast<int>(done * 100 / total) : 100;
            if (percent != percent_) {
                percent_ = percent;
                std::printf("\r%s: %3d%% of %.1f MB", out_.c_str(), percent, static_cast<double>(total) / (1024.0 * 1024.0));
                std::fflush(stdout);
            }
            return true;
        };
    }

private:
    std::string out_;
    bool shown_ = false;
    int percent_ = -1;
};

// Runs write with the progress shown on a terminal, then names what the copy
// left out, one line each (paths as the file system spells them, as everywhere
// in these commands).
bool WriteCopy(const std::string& out, const std::function<bool(DiscWriteReport&, const DiscWriteProgress&)>& write) {
    DiscWriteReport report;
    bool written = false;
    {
        TerminalProgress progress(out);
        written = write(report, progress.Callback());
    }
    if (!written) return false;
    for (const std::string& line : report.leftOut) std::printf("left out: %s\n", EscapeControls(line).c_str());
    return true;
}

}  // namespace

const CommandSyntax& IsoSyntax() {
    static const CommandSyntax syntax{
        "  mngtool iso [--label NAME] DISCFOLDER OUT.iso\n"
        "                                  write the disc folder as an ISO 9660 image with\n"
        "                                  Joliet names, for burning; the label is the\n"
        "                                  default menu's title unless --label names one\n",
        {{"--label", true}},
        2,
        2};
    return syntax;
}

int IsoCommand(int argc, char** argv) {
    CommandArgs a;
    if (int rc = ReadCommandArgs(argc, argv, IsoSyntax(), a); rc != kRunCommand) return rc;
    const std::string label = DiscVolumeLabel(a.Has("--label") ? a.Value("--label") : DefaultMenuTitle(a.files[0]));
    std::string error;
    if (!WriteCopy(a.files[1], [&](DiscWriteReport& report, const DiscWriteProgress& progress) {
            return WriteDiscImage(a.files[0], a.files[1], label, error, &report, progress);
        }))
        return Fail(error);
    std::printf("%s: disc image labelled %s\n", a.files[1].c_str(), label.c_str());
    return kExitDone;
}

const CommandSyntax& ZipSyntax() {
    static const CommandSyntax syntax{
        "  mngtool zip DISCFOLDER OUT.zip  write the disc folder as a zip archive, for\n"
        "                                  copying the disc to a USB stick\n",
        {},
        2,
        2};
    return syntax;
}

int ZipCommand(int argc, char** argv) {
    CommandArgs a;
    if (int rc = ReadCommandArgs(argc, argv, ZipSyntax(), a); rc != kRunCommand) return rc;
    std::string error;
    if (!WriteCopy(a.files[1], [&](DiscWriteReport& report, const DiscWriteProgress& progress) {
            return WriteDiscZip(a.files[0], a.files[1], error, &report, progress);
        }))
        return Fail(error);
    std::printf("%s: zip archive written\n", a.files[1].c_str());
    return kExitDone;
}
