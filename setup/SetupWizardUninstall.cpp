// The removal: what setup.log names, the editor's settings, the folders the
// installation made and the file type. Only paths inside the installation
// folder, the Start menu's programs and the desktop are touched, whatever the
// log says: an edited log must not make it delete anything else.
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

namespace {

constexpr int kRetries = 100;
constexpr char kTick = static_cast<char>(252), kCross = static_cast<char>(251);
// Files that the program makes beside itself after the installation.
const char* const kFurtherFiles[] = {"Halvane Menu Editor.ini"};

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

std::vector<std::string> SetupWizard::UninstallRoots() const {
    return {setupFolder_, SpecialFolder(CSIDL_PROGRAMS), SpecialFolder(CSIDL_DESKTOPDIRECTORY)};
}

void SetupWizard::AddUnremoved(const std::string& line) { unremovedItems.SetText(unremovedItems.Text() + line + "\r\n"); }

void SetupWizard::SetGlyph(StatusGlyph& glyph, bool failed) { glyph.SetText(std::string(1, failed ? kCross : kTick)); }

void SetupWizard::RemoveFile(const std::string& path, bool& failed) {
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    for (int attempt = 0; !DeleteFileA(path.c_str()); ++attempt) {
        if (attempt == kRetries) {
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
    const std::vector<std::string> roots = UninstallRoots();
    const std::vector<std::string> shellRoots(roots.begin() + 1, roots.end());
    bool filesFailed = false, foldersFailed = false, typeFailed = false;
    try {
        for (int n = 1;; ++n) {
            const std::string path = ReadLogValue(logPath, "created file (" + std::to_string(n) + "):");
            if (path.empty()) break;
            if (!InsideAnyOf(path, roots, false)) {
                AddUnremoved("Skipped, not part of the installation: " + Quoted(path));
                filesFailed = true;
                continue;
            }
            if (Exists(path)) RemoveFile(path, filesFailed);
        }
        const std::string folder = InstallFolderOf(ReadLogValue(logPath, "Installation Path:"));
        for (const char* name : kFurtherFiles) {
            const std::string path = folder + name;
            if (!Exists(path)) continue;
            if (!InsideAnyOf(path, roots, false)) {
                AddUnremoved("Skipped, not part of the installation: " + Quoted(path));
                filesFailed = true;
                continue;
            }
            RemoveFile(path, filesFailed);
        }
        SetGlyph(removalGlyphs[0], filesFailed);
        app.ProcessMessages();

        std::vector<std::string> folders;
        for (int n = 1;; ++n) {
            const std::string path = ReadLogValue(logPath, "created folder (" + std::to_string(n) + "):");
            if (path.empty()) break;
            folders.push_back(path);
        }
        // The log goes before the folders, so that the installation folder is
        // empty; innermost folders go first, so that a folder the installation
        // made around it goes too.
        DeleteFileA(logPath.c_str());
        for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
            const std::string& path = *it;
            if (!InsideAnyOf(path, shellRoots, false) && !HoldsOrIs(path, setupFolder_)) {
                AddUnremoved("Skipped, not part of the installation: " + Quoted(path));
                foldersFailed = true;
                continue;
            }
            if (!RemoveDirectoryA(path.c_str())) {
                AddUnremoved("Error Removing Folder: " + Quoted(path));
                foldersFailed = true;
            }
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
        ShowAppMessage(e.what(), mtError, mbOKOnly);
        return;
    }
    if (filesFailed || foldersFailed || typeFailed)
        for (ui::Wnd* w : std::initializer_list<ui::Wnd*>{&unremovedNote, &unremovedHeading, &unremovedItems}) w->Show(true);
    DeleteFileA(logPath.c_str());
    busy_ = false;
    cancelButton.SetEnabled(true);
    cancelButton.SetText("&Close");
    cancelButton.SetFocus();
}
