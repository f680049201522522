// The uninstall page: the removal of InstallationRemoval.h, shown group by group,
// and what it could not remove listed.
#include <windows.h>

#include <stdexcept>

#include "Application.h"
#include "InstallationRemoval.h"
#include "SetupWizard.h"
#include "SharedRoutines.h"

namespace {

constexpr char kTick = static_cast<char>(252), kCross = static_cast<char>(251);

}  // namespace

void SetupWizard::AddUnremoved(const std::string& line) { unremovedItems.SetText(unremovedItems.Text() + line + "\r\n"); }

void SetupWizard::SetGlyph(StatusGlyph& glyph, bool failed) { glyph.SetText(std::string(1, failed ? kCross : kTick)); }

void SetupWizard::RunUninstall() {
    busy_ = true;
    cancelButton.SetEnabled(false);
    ui::Application& app = ui::Application::Get();
    ShowStage(uninstalling);
    // A silent copy's waiting starter (see DeferLauncher) and the folders that
    // hold it are removed after its result is told.
    const bool deferring = static_cast<bool>(tellResult_);
    const std::string launcher = setupFolder_ + launcherName_;
    InstallationRemoval removal;
    try {
        removal = RemoveInstallation(setupFolder_, deferring ? launcher : std::string(), [&](int group, bool failed) {
            SetGlyph(removalGlyphs[static_cast<size_t>(group)], failed);
            app.ProcessMessages();
        });
    } catch (const std::exception& e) {
        busy_ = false;
        cancelButton.SetEnabled(true);
        cancelButton.SetText("&Close");
        Tell(e.what());
        if (deferring) tellResult_(false);
        return;
    }
    succeeded_ = removal.Succeeded();
    if (deferring) {
        tellResult_(succeeded_);
        // The waiting setup program ends once told; its file and the folders
        // that held it go after it.
        removal.RemoveFile(launcher, removal.keptRemoval, kRemovalRetries * 10);
        for (const std::string& path : removal.keptFolders) {
            if (!RemoveDirectoryA(path.c_str())) {
                removal.unremoved.push_back("Error Removing Folder: \"" + path + "\"");
                removal.foldersFailed = true;
            }
        }
    }
    for (const std::string& line : removal.unremoved) AddUnremoved(line);
    if (!removal.unremoved.empty())
        for (ui::Wnd* w : std::initializer_list<ui::Wnd*>{&unremovedNote, &unremovedHeading, &unremovedItems}) w->Show(true);
    DeleteFileA((setupFolder_ + "setup.log").c_str());
    busy_ = false;
    cancelButton.SetEnabled(true);
    cancelButton.SetText("&Close");
    cancelButton.SetFocus();
}
