// The setup window: a wizard of one window whose pages are panels shown one at a
// time. Without an argument it installs the product; with one it removes it.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Bitmap32.h"
#include "DirectoryList.h"
#include "Form.h"
#include "InstallationFinder.h"
#include "ListControls.h"
#include "SetupLog.h"
#include "SetupRules.h"
#include "StatusGlyph.h"
#include "StdControls.h"
#include "UninstallGuard.h"

// One shortcut of the Start menu group, and whether it goes on the desktop.
struct ShortcutRow {
    const char* Caption;
    const char* Target;     // in the installation folder
    const char* Arguments;
    bool Desktop;           // ticked at first
    bool Offered;           // its desktop box is shown
};

class SetupWizard : public ui::Form {
public:
    // The stages, each a panel of its own, in the order an installation walks
    // them; the uninstaller goes from the welcome to the last one.
    enum Stage : int {
        welcome,
        folderChoice,
        groupChoice,
        desktopChoice,
        fileTypeChoice,
        installing,
        finished,
        uninstalling,
        stageCount
    };

    // Makes the window for what command asks; shows it unless command is silent.
    bool Open(const SetupCommand& command);
    // Installs or removes without showing the window or asking anything (after
    // Open of a silent command); what goes wrong is written to the log. The exit
    // status: 0 when everything was done.
    int RunSilently();
    // A silent uninstaller copy whose starter, the setup program of that name in
    // the installation folder, waits for the result: that file is kept until
    // tell has given the result (everything else done), then removed with the
    // folders that held it, once the starter has ended.
    void DeferLauncher(const std::string& launcherName, std::function<void(bool succeeded)> tell);
    bool Uninstalling() const { return uninstall_; }
    // A copy of the uninstaller in the temporary folder, to be deleted at the end.
    bool Relocated() const { return relocated_; }

private:
    // An error the user is shown; a silent run writes it to the log instead.
    void Tell(const std::string& text);
    void BuildPages();
    void BuildWelcome();
    void BuildBanner();
    ui::Form& StagePanel(int stage) { return *stagePanels_[static_cast<size_t>(stage)]; }
    ui::Label* AddLabel(ui::Form& f, const std::string& text, int x, int y, int w, int h, bool bold = false);
    void FillDefaults();
    void ShowStage(int stage);

    void Step(bool forward);
    void CloseWizard();
    void LaunchSample();
    void TakeFolderFromList();
    void TakeGroupFromList();
    bool ValidateStage();
    // Leaving the folder page for another folder than the installation found
    // at start: asks whether that one goes first; false keeps the page.
    bool AcceptFolder();
    // Why an existing folder (with a "\" at its end) cannot take the
    // installation (see OthersWhoMayChange); empty when it can, or when it does
    // not exist yet.
    static std::string RefusalOfExistingFolder(const std::string& folder);
    // Why an installation that setup runs from cannot be moved to another folder.
    static std::string SetupInsideText(const std::string& folder);

    // SetupWizardInstall.cpp
    void RunInstall();
    void InstallSteps();
    // Before installing into folder: removes the installation found at start
    // when it lies elsewhere (the wizard asked first), writing what happened
    // into the log. False when the installation cannot go on.
    bool ReplaceEarlierInstallation(const std::string& folder);
    // SetupWizardUninstall.cpp
    void RunUninstall();
    void AddUnremoved(const std::string& line);
    void SetGlyph(StatusGlyph& glyph, bool failed);

    std::string setupFolder_;     // the folder setup runs from, with a trailing "\"
    std::string installFolder_;   // with a trailing "\"
    std::string samplePath_;
    bool uninstall_ = false;
    bool relocated_ = false;      // an uninstaller copy in the temporary folder
    bool busy_ = false;           // installing or removing
    bool silent_ = false;         // no window, no question
    bool succeeded_ = false;      // the installation or removal did everything
    std::string launcherName_;    // see DeferLauncher
    std::function<void(bool)> tellResult_;
    int stage_ = welcome;
    FoundInstallation earlier_;     // the installation there was when setup started
    std::string removalConfirmed_;  // the folder the user chose in its place
    SetupLog log_;

    std::array<std::unique_ptr<ui::Form>, stageCount> stagePanels_;
    ui::Form bannerPanel;
    HWND bannerLine_ = nullptr;
    ui::Label* stageTitle = nullptr;
    ui::Label* welcomeText = nullptr;
    std::array<std::string, stageCount> stageTitles_;
    ui::Bitmap32 sideBar_, welcomeBack_, banner_;

    ui::PushButton nextButton, backButton, cancelButton, launchSampleButton;
    ui::Edit installFolderBox, groupNameBox;
    DirectoryList folderList;
    DriveBox driveBox;
    ui::ListBox existingGroups;
    ui::Label* groupIntro = nullptr;
    std::array<ui::CheckBox, 5> desktopShortcutBoxes;
    ui::CheckBox fileTypeBox;
    ui::ProgressBar installProgress;
    std::array<StatusGlyph, 3> removalGlyphs;  // files, folders, file type
    ui::StaticText unremovedNote, unremovedHeading;
    ui::Edit unremovedItems;
};

// The shortcuts, in the order they are made.
const std::array<ShortcutRow, 5>& ShortcutRows();
// The files installed, in the order they are copied.
const std::array<const char*, 5>& InstalledFiles();
