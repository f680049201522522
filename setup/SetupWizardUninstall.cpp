// The removal: what setup.log names, the editor's settings, the folders the
// installation made and the file type. Only what lies in the installation
// folder, and setup's own links on the desktop and in its Start menu group, is
// touched, and no link on the way is followed, whatever the log says: an edited
// log must not make it delete anything else (see UninstallGuard.h).
#include <windows.h>
#include <shlobj.h>

#include <stdexcept>

#include "Application.h"
#include "SetupWizard.h"
#include "SetupIds.h"
#include "SetupLog.h"
#include "SetupRules.h"
#include "SetupServices.h"
#include "SharedRoutines.h"
#include "UninstallGuard.h"

namespace {

constexpr int kRetries = 100;
constexpr char kTick = static_cast<char>(252), kCross = static_cast<char>(251);
// Files that the program makes beside itself after the installation.
const char* const kFurtherFiles[] = {"Halvane Menu Editor.ini"};

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// The disk as it is, links not followed: GetFileAttributes reports a link's own
// attributes.
class DiskProbe : public PathProbe {
public:
    PathKind KindOf(const std::string& path) override {
        const DWORD a = GetFileAttributesA(path.c_str());
        if (a == INVALID_FILE_ATTRIBUTES) return PathKind::missing;
        const bool folder = (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (a & FILE_ATTRIBUTE_REPARSE_POINT) return folder ? PathKind::folderLink : PathKind::fileLink;
        return folder ? PathKind::folder : PathKind::file;
    }
};

}  // namespace

UninstallScope SetupWizard::Scope(const std::vector<std::string>& loggedFolders) const {
    UninstallScope scope;
    scope.installFolder = setupFolder_;
    scope.programs = SpecialFolder(CSIDL_PROGRAMS);
    scope.desktop = SpecialFolder(CSIDL_DESKTOPDIRECTORY);
    for (const ShortcutRow& row : ShortcutRows()) scope.linkNames.push_back(std::string(row.Caption) + ".lnk");
    scope.groups = loggedFolders;
    return scope;
}

void SetupWizard::AddUnremoved(const std::string& line) { unremovedItems.SetText(unremovedItems.Text() + line + "\r\n"); }

void SetupWizard::SetGlyph(StatusGlyph& glyph, bool failed) { glyph.SetText(std::string(1, failed ? kCross : kTick)); }

void SetupWizard::RemoveFile(const std::string& path, Removal how, bool& failed, int retries) {
    if (how == Removal::missing) return;
    if (how == Removal::refused) {
        AddUnremoved("Skipped, not part of the installation: " + Quoted(path));
        failed = true;
        return;
    }
    // A link to a folder goes as a folder does: the link alone.
    auto remove = [&] {
        return how == Removal::removeFolder ? RemoveDirectoryA(path.c_str()) : DeleteFileA(path.c_str());
    };
    if (how == Removal::deleteFile) SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    for (int attempt = 0; !remove(); ++attempt) {
        if (attempt == retries) {
            AddUnremoved("Error Deleting File: " + Quoted(path));
            failed = true;
            return;
        }
        ui::Application::Get().ProcessMessages();
        Sleep(20);
    }
}

void SetupWizard::RunUninstall() {
    busy_ = true;
    cancelButton.SetEnabled(false);
    ui::Application& app = ui::Application::Get();
    ShowStage(uninstalling);
    const std::string logPath = setupFolder_ + "setup.log";
    DiskProbe disk;
    bool filesFailed = false, foldersFailed = false, typeFailed = false, registered = false;
    // A silent copy's waiting starter (see DeferLauncher) and the folders that
    // hold it are removed after its result is told.
    const bool deferring = static_cast<bool>(tellResult_);
    const std::string launcher = setupFolder_ + launcherName_;
    Removal launcherRemoval = Removal::missing;
    std::vector<std::string> laterFolders;
    try {
        // The folders first: the groups among them say where setup's links are.
        std::vector<std::string> folders;
        for (int n = 1;; ++n) {
            const std::string path = ReadLogValue(logPath, "created folder (" + std::to_string(n) + "):");
            if (path.empty()) break;
            folders.push_back(path);
        }
        const UninstallScope scope = Scope(folders);
        // The setup program that waits for a silent copy's result stays until the
        // result is told.
        auto waiting = [&](const std::string& path) {
            return deferring && lstrcmpiA(path.c_str(), launcher.c_str()) == 0;
        };
        for (int n = 1;; ++n) {
            const std::string path = ReadLogValue(logPath, "created file (" + std::to_string(n) + "):");
            if (path.empty()) break;
            if (waiting(path)) {
                launcherRemoval = FileRemoval(scope, path, disk);
                continue;
            }
            RemoveFile(path, FileRemoval(scope, path, disk), filesFailed, kRetries);
        }
        const std::string folder = InstallFolderOf(ReadLogValue(logPath, "Installation Path:"));
        for (const char* name : kFurtherFiles) {
            const std::string path = folder + name;
            if (Exists(path)) RemoveFile(path, FileRemoval(scope, path, disk), filesFailed, kRetries);
        }
        registered = !ReadLogValue(logPath, "Created association:").empty();
        SetGlyph(removalGlyphs[0], filesFailed);
        app.ProcessMessages();

        // The log goes before the folders, so that the installation folder is
        // empty; innermost folders go first, so that a folder the installation
        // made around it goes too.
        DeleteFileA(logPath.c_str());
        for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
            const std::string& path = *it;
            if (FolderRemoval(scope, path, disk) == Removal::refused) {
                AddUnremoved("Skipped, not part of the installation: " + Quoted(path));
                foldersFailed = true;
                continue;
            }
            if (RemoveDirectoryA(path.c_str())) continue;
            if (deferring && HoldsOrIs(path, setupFolder_)) {
                laterFolders.push_back(path);  // it holds the waiting setup program
                continue;
            }
            AddUnremoved("Error Removing Folder: " + Quoted(path));
            foldersFailed = true;
        }
        SetGlyph(removalGlyphs[1], foldersFailed);
        app.ProcessMessages();

        if (DeleteClassesKey(".mng")) {
            AddUnremoved("Error removing file association");
            typeFailed = true;
        }
        SetGlyph(removalGlyphs[2], typeFailed);
        app.ProcessMessages();
    } catch (const std::exception& e) {
        busy_ = false;
        cancelButton.SetEnabled(true);
        cancelButton.SetText("&Close");
        Tell(e.what());
        if (deferring) tellResult_(false);
        return;
    }
    // A file type the installation did not register is no failure of the removal.
    succeeded_ = !filesFailed && !foldersFailed && (!typeFailed || !registered);
    if (deferring) {
        tellResult_(succeeded_);
        // The waiting setup program ends once told; its file and the folders
        // that held it go after it.
        RemoveFile(launcher, launcherRemoval, filesFailed, kRetries * 10);
        for (const std::string& path : laterFolders) {
            if (!RemoveDirectoryA(path.c_str())) {
                AddUnremoved("Error Removing Folder: " + Quoted(path));
                foldersFailed = true;
            }
        }
    }
    if (filesFailed || foldersFailed || typeFailed)
        for (ui::Wnd* w : std::initializer_list<ui::Wnd*>{&unremovedNote, &unremovedHeading, &unremovedItems}) w->Show(true);
    DeleteFileA(logPath.c_str());
    busy_ = false;
    cancelButton.SetEnabled(true);
    cancelButton.SetText("&Close");
    cancelButton.SetFocus();
}
