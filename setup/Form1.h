// The setup window: a wizard of one window whose pages are panels shown one at a
// time. Without an argument it installs the product; with one it removes it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Bitmap32.h"
#include "DirectoryList.h"
#include "Form.h"
#include "ListControls.h"
#include "SetupLog.h"
#include "StatusGlyph.h"
#include "StdControls.h"

// One shortcut of the Start menu group, and whether it goes on the desktop.
struct ShortcutRow {
    const char* Caption;
    const char* Target;     // in the installation folder
    const char* Arguments;
    bool Desktop;           // ticked at first
    bool Offered;           // its desktop box is shown
};

class TForm1Cls : public ui::Form {
public:
    // mode: the first argument (empty: install). installedFolder: for a copy of
    // the uninstaller running from the temporary folder, the installation folder
    // it works on (empty otherwise).
    bool Form_Load(const std::string& mode, const std::string& installedFolder);
    bool Uninstalling() const { return uninstall_; }
    // A copy of the uninstaller in the temporary folder, to be deleted at the end.
    bool Relocated() const { return relocated_; }

private:
    void BuildPages();
    void BuildWelcome();
    void BuildBanner();
    ui::Form& Panel(int stage) { return *panels_[static_cast<size_t>(stage)]; }
    ui::Label* AddLabel(ui::Form& f, const std::string& text, int x, int y, int w, int h, bool bold = false);
    void FillDefaults();
    void ShowStage(int stage);

    void Command2_Click(bool forward);
    void Command1_Click();
    void Command3_Click();
    void DirectoryListBox1Change();
    void List1_Click();
    bool ValidateStage();

    // Install.cpp
    void RunInstall();
    void InstallSteps();
    // Uninstall.cpp
    void RunUninstall();
    void RemoveFile(const std::string& path, bool& failed);
    void AddUnremoved(const std::string& line);
    void SetGlyph(StatusGlyph& glyph, bool failed);
    std::vector<std::string> UninstallRoots() const;

    std::string setupFolder_;     // the folder setup runs from, with a trailing "\"
    std::string installFolder_;   // with a trailing "\"
    std::string samplePath_;
    bool uninstall_ = false;
    bool relocated_ = false;      // an uninstaller copy in the temporary folder
    bool busy_ = false;           // installing or removing
    int stage_ = 0;
    SetupLog log_;

    std::array<std::unique_ptr<ui::Form>, 8> panels_;
    ui::Form pnlBanner;
    HWND bannerLine_ = nullptr;
    ui::Label* Label1 = nullptr;
    ui::Label* lblWelcome = nullptr;
    std::array<std::string, 8> titles_;
    ui::Bitmap32 sideBar_, welcomeBack_, banner_;

    ui::PushButton Command2000, Command2001, Command1, Command3;
    ui::Edit Text1, Text2;
    DirectoryList DirectoryListBox1;
    DriveBox DriveComboBox1;
    ui::ListBox List1;
    ui::Label* labGen003 = nullptr;
    std::array<ui::CheckBox, 5> Check100x;
    ui::CheckBox Check2;
    ui::ProgressBar ProgressBar1;
    std::array<StatusGlyph, 3> lblStat;
    ui::StaticText unremovedNote, unremovedHeading;
    ui::Edit unremovedItems;
};

// The shortcuts, in the order they are made.
const std::array<ShortcutRow, 5>& ShortcutRows();
// The files installed, in the order they are copied.
const std::array<const char*, 5>& InstalledFiles();
