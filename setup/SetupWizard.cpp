/*
 * Builds the setup window and moves the user through its stages. Open reads the command, works out
 * the folder setup runs from, creates the window and one panel per stage, and fills in defaults
 * unless it is uninstalling. Step validates the current page and shows the next one; reaching the
 * installing stage runs the installation synchronously. FillDefaults stores the installation found
 * at start in earlier_, and AcceptFolder stores the user's answer about removing it in
 * removalConfirmed_. The installation code reads both later. CloseWizard refuses to close while
 * busy_ is set, because the progress callback pumps messages in the middle of an installation.
 */
#include "SetupWizard.h"

#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>

#include "Application.h"
#include "InstallationFinder.h"
#include "SetupArt.h"
#include "SetupIds.h"
#include "SetupRules.h"
#include "SetupServices.h"
#include "SharedRoutines.h"

using namespace setup_ids;

namespace {

// Layout in client pixels. The buttons sit below kPageH (312). Every panel except the welcome
// starts one pixel under the banner, at 61, and is 312 - 60 - 1 = 251 high, so every panel ends at
// 312. The welcome panel covers 0 to 312, with a sidebar 164 wide and a background image 497 - 164
// = 333 wide.
constexpr int kWidth = 497, kHeight = 353, kBannerH = 60, kPageH = 312, kSideW = 164;
constexpr COLORREF kFace = RGB(240, 240, 240);

}  // namespace

// Built once, on first call. Index i of a row matches desktopShortcutBoxes[i], both on the desktop
// page and when shortcuts are made. The uninstall row points at the setup program with "/U", is
// not ticked and is never offered for the desktop.
const std::array<ShortcutRow, 5>& ShortcutRows() {
    static const std::array<ShortcutRow, 5> rows = {{
        {"Halvane Menu Editor", "Halvane Menu Editor.exe", "", true, true},
        {"Halvane Help", "Halvane Help.chm", "", true, true},
        {"Sample Menu", "Sample Menu.exe", "", false, true},
        {"Halvane Software Uninstall", "Halvane Software Setup.exe", "/U", false, false},
        {"Halvane Online", "Halvane Online.url", "", false, true},
    }};
    return rows;
}

// Each name is copied from setupFolder_ into the installation folder, in this order. A file that
// cannot be copied stops the installation.
const std::array<const char*, 5>& InstalledFiles() {
    static const std::array<const char*, 5> files = {
        "Halvane Help.chm", "Halvane Menu Editor.exe", "Halvane Online.url", "Sample Menu.exe",
        "Halvane Software Setup.exe"};
    return files;
}

// Hands the new label to f's Add and returns the pointer Add gives back. Callers keep that
// pointer, as with welcomeText and groupIntro, to change the text later.
ui::Label* SetupWizard::AddLabel(ui::Form& f, const std::string& text, int x, int y, int w, int h, bool bold) {
    ui::Label* l = f.Add(std::make_unique<ui::Label>(&f));
    l->SetBounds(x, y, w, h);
    l->SetText(text);
    l->SetFont(ui::FontSpec{"Tahoma", 8, bold});
    return l;
}

bool SetupWizard::Open(const SetupCommand& command) {
    ui::Application& app = ui::Application::Get();
    char own[MAX_PATH] = {};
    // Keeps the path up to and including the last backslash. For example, "C:\Setup\Halvane
    // Software Setup.exe" becomes "C:\Setup\". Without a backslash, npos + 1 is 0 and the result
    // is empty.
    GetModuleFileNameA(nullptr, own, MAX_PATH);
    setupFolder_ = own;
    setupFolder_ = setupFolder_.substr(0, setupFolder_.find_last_of('\\') + 1);
    const std::string& mode = command.mode;
    uninstall_ = command.Uninstall();
    silent_ = command.silent;
    // A relocated uninstaller copy is told where the installation is. That folder then replaces
    // the folder the copy runs from.
    if (!command.installed.empty()) {
        relocated_ = true;
        setupFolder_ = command.installed;
    }
    // In the form the installation logged its paths, however setup was started
    // (a short name, a doubled backslash).
    setupFolder_ = CanonicalFolderOnDisk(setupFolder_);
    std::string lowered = mode;
    // The lowered mode is used only for the trace.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) { return static_cast<char>(tolower(c)); });
    DebugTrace("State Command: " + lowered, 0);

    if (!Create(app.Title(), WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, WS_EX_APPWINDOW | WS_EX_CONTROLPARENT,
                nullptr, app.Icon()))
        return false;
    SetBackColor(kFace);
    SetClientSize(kWidth, kHeight);
    RECT r{};
    GetWindowRect(hwnd_, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    // Places the window a third of the way into the free screen space rather than centring it. For
    // example, a 1920-wide screen and a 503-wide window give x = (1920 - 503) / 3 = 472.
    SetWindowPos(hwnd_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 3, (GetSystemMetrics(SM_CYSCREEN) - h) / 3, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
    // Closing the window goes through CloseWizard, so the busy check also applies to the close
    // box.
    onClose = [this] { CloseWizard(); };
    BuildPages();
    // Uninstalling changes only the welcome text. FillDefaults is skipped, so no earlier
    // installation is looked up and the folder pages keep no defaults.
    if (uninstall_) {
        welcomeText->SetText("This wizard will uninstall Halvane from your system");
    } else {
        FillDefaults();
        // This runs after FillDefaults, so a folder given on the command overrides both the
        // default and the folder of an earlier installation.
        if (!command.folder.empty()) installFolderBox.SetText(command.folder);
    }
    ShowStage(welcome);
    // A silent run creates the window and its pages but never shows them; RunSilently does the
    // work.
    if (silent_) return true;
    Show(true);
    nextButton.SetFocus();
    return true;
}

// succeeded_ is set only at the end of a complete installation, so any stop on the way gives exit
// status 1. Showing the installing stage first lets the progress bar be updated even though the
// window stays hidden.
int SetupWizard::RunSilently() {
    if (uninstall_) {
        RunUninstall();
    } else {
        ShowStage(installing);
        RunInstall();
    }
    return succeeded_ ? 0 : 1;
}

// Only stores the name and callback for the removal code to use.
void SetupWizard::DeferLauncher(const std::string& launcherName, std::function<void(bool succeeded)> tell) {
    launcherName_ = launcherName;
    tellResult_ = std::move(tell);
}

// In a silent run with no open log, the text is dropped.
void SetupWizard::Tell(const std::string& text) {
    if (!silent_) {
        ShowAppMessage(text, mtError, mbOKOnly);
    } else if (log_.IsOpen()) {
        try {
            log_.Write(text);
        } catch (const std::exception&) {
            // A log that cannot be written has nothing more to say.
        }
    }
}

// Every panel is created hidden and given the id stagePanel + i. ShowStage later shows exactly one
// of them. stageTitles_ holds one entry per stage, in Stage order; the welcome entry is empty
// because the banner is hidden there.
void SetupWizard::BuildPages() {
    for (int i = 0; i < stageCount; ++i) {
        auto p = std::make_unique<ui::Form>();
        const int top = i == welcome ? 0 : kBannerH + 1;
        p->CreateChild(hwnd_, 0, top, kWidth, (i == welcome ? kPageH : kPageH - kBannerH - 1));
        // The removal panel is white to match the white backgrounds given to its glyphs and notes.
        p->SetBackColor(i == uninstalling ? RGB(255, 255, 255) : kFace);
        p->SetId(stagePanel + i);
        p->Show(false);
        stagePanels_[static_cast<size_t>(i)] = std::move(p);
    }
    BuildWelcome();
    BuildBanner();
    stageTitles_ = {"",
                    "Where would you like Halvane installed?",
                    "Where would you like Halvane to appear on the Start Menu?",
                    "Would you like Setup to place shortcuts on your desktop?",
                    "Would you like Setup to associate files with Halvane?",
                    "Setup is installing Halvane... please wait.",
                    "Setup is complete!",
                    "Uninstalling Software"};

    ui::Form& folderPage = StagePanel(folderChoice);
    AddLabel(folderPage, "Enter or select the destination directory", 24, 14, 440, 14);
    installFolderBox.Create(folderPage.hwnd(), 24, 32, 449, 21, setup_ids::installFolderBox);
    AddLabel(folderPage, "Directory", 24, 64, 200, 14);
    folderList.Create(folderPage.hwnd(), 24, 80, 290, 160, setup_ids::folderList);
    folderList.onChange = [this] { TakeFolderFromList(); };
    AddLabel(folderPage, "Drive", 330, 64, 140, 14);
    // The drive box is created with the folder list, which it is tied to.
    driveBox.Create(folderPage.hwnd(), 330, 80, 143, 200, setup_ids::driveBox, folderList);

    ui::Form& groupPage = StagePanel(groupChoice);
    groupIntro =
        AddLabel(groupPage, "Setup will add shortcuts in the group shown in the Start Menu Group box.", 24, 12, 449, 28);
    AddLabel(groupPage, "Start Menu Group", 24, 46, 200, 14);
    groupNameBox.Create(groupPage.hwnd(), 24, 62, 449, 21, setup_ids::groupNameBox);
    AddLabel(groupPage, "Existing Groups", 24, 92, 200, 14);
    existingGroups.Create(groupPage.hwnd(), 24, 108, 449, 136, setup_ids::existingGroups);
    existingGroups.onClick = [this] { TakeGroupFromList(); };

    ui::Form& desktopPage = StagePanel(desktopChoice);
    AddLabel(desktopPage, "Tick the shortcuts you would like Setup to create on your desktop.", 24, 14, 449, 14);
    int y = 40;
    // Boxes that are not offered are still created, with their first ticked state, but hidden. y
    // advances only for shown boxes, so the four shown rows land at 40, 64, 88 and 112, and the
    // hidden uninstall box also sits at 112.
    for (size_t i = 0; i < desktopShortcutBoxes.size(); ++i) {
        const ShortcutRow& row = ShortcutRows()[i];
        ui::CheckBox& c = desktopShortcutBoxes[i];
        c.Create(desktopPage.hwnd(), row.Caption, 40, y, 300, 20, desktopShortcutBox + static_cast<int>(i));
        c.SetCheckedSilently(row.Desktop);
        if (!row.Offered) c.Show(false);
        else y += 24;
    }

    ui::Form& fileTypePage = StagePanel(fileTypeChoice);
    AddLabel(fileTypePage,
             "Setup will create file associations for the files marked below. This will allow you to double-click "
             "these files in Windows to view and edit them.",
             24, 14, 449, 28);
    fileTypeBox.Create(fileTypePage.hwnd(), "Halvane menus (.MNG)", 40, 52, 300, 20, setup_ids::fileTypeBox);
    fileTypeBox.SetCheckedSilently(true);
    AddLabel(fileTypePage, "Click Next to begin installation.", 24, 210, 449, 14);

    ui::Form& progressPage = StagePanel(installing);
    AddLabel(progressPage, "Setup is performing the requested tasks...", 24, 20, 449, 14);
    AddLabel(progressPage, "Progress", 24, 60, 200, 14);
    installProgress.Create(progressPage.hwnd(), 24, 78, 449, 18, setup_ids::installProgress);

    ui::Form& finishPage = StagePanel(finished);
    AddLabel(finishPage, "Congratulations, Halvane is now set up on your computer.", 24, 16, 449, 14, true);
    AddLabel(finishPage, "You may need to restart your system for some changes to take affect.", 24, 40, 449, 14);
    AddLabel(finishPage, "Would you like to launch the sample menu now?", 24, 80, 449, 14);
    AddLabel(finishPage,
             "The sample menu not only demonstrates Halvane, it also provides you with easy buttons to start the "
             "Menu Editor, Help and Website.",
             24, 100, 449, 28);
    launchSampleButton.Create(finishPage.hwnd(), "&Launch Sample", 24, 140, 110, 25, setup_ids::launchSampleButton);
    launchSampleButton.onClick = [this] { LaunchSample(); };

    ui::Form& uninstallPage = StagePanel(uninstalling);
    AddLabel(uninstallPage, "Setup is performing the requested tasks...", 24, 12, 449, 14);
    const char* items[3] = {"Remove Application Files", "Remove Application Folders", "Remove Application Associations"};
    // Three status rows 26 pixels apart, with glyphs at y 36, 62 and 88 and their labels 6 pixels
    // lower. The index order matches removalGlyphs: files, folders, file type.
    for (int i = 0; i < 3; ++i) {
        StatusGlyph& glyph = removalGlyphs[static_cast<size_t>(i)];
        glyph.Create(uninstallPage.hwnd(), "", 40, 36 + 26 * i, 26, 24, filesRemovedGlyph + i);
        glyph.SetFont(ui::SharedFont(ui::FontSpec{"Wingdings", 0, false, false, false, 21}));
        glyph.TextColor = RGB(0, 0, 255);
        glyph.BackgroundColor = RGB(255, 255, 255);
        AddLabel(uninstallPage, items[i], 72, 42 + 26 * i, 300, 14);
    }
    // The note, heading and list of unremoved items are created hidden.
    unremovedNote.Create(uninstallPage.hwnd(), "Some items could not be removed, these items may be removed manually.", 24, 120, 449, 14,
                  0);
    unremovedNote.SetFont(ui::SharedFont(ui::FontSpec{"Tahoma", 8, true}));
    unremovedNote.BackgroundColor = RGB(255, 255, 255);
    unremovedHeading.Create(uninstallPage.hwnd(), "Unremoved items", 24, 140, 449, 14, 0);
    unremovedHeading.BackgroundColor = RGB(255, 255, 255);
    unremovedItems.Create(uninstallPage.hwnd(), 24, 158, 449, 84, setup_ids::unremovedItems, true);
    // The list of unremoved items is read-only: the user can select and copy from it but not edit
    // it.
    SendMessageA(unremovedItems.hwnd(), EM_SETREADONLY, TRUE, 0);
    for (ui::Wnd* w : std::initializer_list<ui::Wnd*>{&unremovedNote, &unremovedHeading, &unremovedItems}) w->Show(false);

    // A line above the buttons, as dialogs have.
    HWND line = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ, 0, kPageH, kWidth, 2, hwnd_,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
    (void)line;
    // The line's handle is not kept; as a child of the window it goes away when the window is
    // destroyed.
    backButton.Create(hwnd_, "< &Back", 244, 322, 75, 23, setup_ids::backButton);
    backButton.onClick = [this] { Step(false); };
    nextButton.Create(hwnd_, "&Next >", 320, 322, 75, 23, setup_ids::nextButton, true);
    nextButton.onClick = [this] { Step(true); };
    cancelButton.Create(hwnd_, "&Cancel", 410, 322, 75, 23, setup_ids::cancelButton);
    cancelButton.onClick = [this] { CloseWizard(); };
    // ShowStage sets Back's state again on each stage; this covers the time before the first
    // ShowStage.
    backButton.SetEnabled(false);
}

void SetupWizard::BuildWelcome() {
    ui::Form& welcomePage = StagePanel(welcome);
    // The images receive the bitmaps by address, so the bitmaps are members that live as long as
    // the wizard. The large logo is centred with (164 - 112) / 2 = 26, and the small one sits 44
    // pixels in from the sidebar's lower right corner.
    sideBar_.SetSize(kSideW, kPageH);
    PaintGradient(sideBar_, 0x0066CC, 0x003399);
    DrawLogo(sideBar_, (kSideW - 112) / 2, 28, 112);
    DrawLogo(sideBar_, kSideW - 44, kPageH - 44, 32);
    welcomeBack_.SetSize(kWidth - kSideW, kPageH);
    PaintGradient(welcomeBack_, 0xFCFCFE, 0xF4F3EE);
    auto side = welcomePage.Add(std::make_unique<ui::Image>(&welcomePage));
    side->SetPicture(&sideBar_);
    auto back = welcomePage.Add(std::make_unique<ui::Image>(&welcomePage));
    back->SetPicture(&welcomeBack_);
    back->SetPos(kSideW, 0);
    ui::Label* title = AddLabel(welcomePage, "Welcome to the Halvane Software Setup Wizard", kSideW + 16, 20, 300, 50);
    title->SetFont(ui::FontSpec{"Verdana", 0, true, false, false, 16});
    welcomeText = AddLabel(welcomePage,
                          "This wizard will help you to install Halvane on your system, including creating a "
                          "directory, extracting the software, creating shortcuts and associating files.",
                          kSideW + 16, 84, 300, 60);
    AddLabel(welcomePage, "To continue, click Next.", kSideW + 16, kPageH - 36, 300, 14);
}

// The banner panel is shared by every stage but the welcome; ShowStage shows it and changes only
// its title.
void SetupWizard::BuildBanner() {
    bannerPanel.CreateChild(hwnd_, 0, 0, kWidth, kBannerH);
    bannerPanel.SetBackColor(RGB(255, 255, 255));
    banner_.SetSize(kWidth, kBannerH);
    PaintGradient(banner_, 0xFCFCFE, 0xF4F3EE);
    DrawLogo(banner_, kWidth - 52, 8, 44);
    auto back = bannerPanel.Add(std::make_unique<ui::Image>(&bannerPanel));
    back->SetPicture(&banner_);
    // The line is created without WS_VISIBLE at y = 60, just above the panels at 61, and ShowStage
    // shows or hides it with the banner.
    stageTitle = AddLabel(bannerPanel, "", 20, 22, 400, 18, true);
    // A line under the banner, shown with it.
    bannerLine_ = CreateWindowExA(0, "STATIC", "", WS_CHILD | SS_ETCHEDHORZ, 0, kBannerH, kWidth, 2, hwnd_, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    bannerPanel.Show(false);
}

// Only an installation calls this. The later steps override the earlier ones: first the Program
// Files default, then the folder of an installation found at start, and afterwards, in Open, a
// folder given on the command.
void SetupWizard::FillDefaults() {
    const std::string programFiles = SpecialFolder(CSIDL_PROGRAM_FILES);
    if (!programFiles.empty()) {
        driveBox.SelectDriveOf(programFiles);
        folderList.SetDirectory(programFiles);
    }
    char own[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, own, MAX_PATH);
    int major = 0;
    // The major version is read from this program's version text; if that does not parse as an
    // integer, VersionMajor is used.
    if (!ParseIntegerText(GetVersionText(own, 2), major)) major = VersionMajor;
    installFolderBox.SetText(DefaultInstallFolder(programFiles, major));
    groupIntro->SetText(groupIntro->Text() +
                       " You can enter a new group name or select one from the Existing Groups list.");
    const std::string programs = SpecialFolder(CSIDL_PROGRAMS);
    WIN32_FIND_DATAA d{};
    // Each subfolder of the Start menu Programs folder becomes an existing group, skipping "." and
    // "..". If the folder is unknown or cannot be listed, the list stays empty.
    HANDLE h = programs.empty() ? INVALID_HANDLE_VALUE : FindFirstFileA((programs + "\\*").c_str(), &d);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = d.cFileName;
            if ((d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != "." && name != "..") existingGroups.AddItem(name);
        } while (FindNextFileA(h, &d));
        FindClose(h);
    }
    groupNameBox.SetText("Halvane");
    // Setup run again proposes an update of the installation there is.
    earlier_ = FindEarlierInstallation();
    if (earlier_.Found()) {
        // earlier_.folder ends in a backslash, which the box shows without.
        installFolderBox.SetText(earlier_.folder.substr(0, earlier_.folder.size() - 1));
        if (!earlier_.group.empty()) groupNameBox.SetText(earlier_.group);
    }
}

// Back is enabled only on the four choice pages (stages 1 to 4), and Next is enabled on the
// welcome and choice pages. From the installing stage on, both stay disabled.
void SetupWizard::ShowStage(int stage) {
    for (int i = 0; i < stageCount; ++i) StagePanel(i).Show(i == stage);
    stage_ = stage;
    bannerPanel.Show(stage != welcome);
    ShowWindow(bannerLine_, stage != welcome ? SW_SHOWNA : SW_HIDE);
    stageTitle->SetText(stageTitles_[static_cast<size_t>(stage)]);
    backButton.SetEnabled(stage != welcome && stage < installing);
    nextButton.SetEnabled(stage < installing);
}

// Only the folder and group pages are checked, and the check runs whichever way Step moves. Any
// message, a warning as well as an error, keeps the page, so Back is also blocked until the entry
// passes.
bool SetupWizard::ValidateStage() {
    if (stage_ == folderChoice) {
        const SetupMessage m = CheckInstallPath(installFolderBox.Text());
        if (!m.text.empty()) {
            ShowAppMessage(m.text, m.error ? mtError : mtWarning, mbOKOnly);
            return false;
        }
    }
    if (stage_ == groupChoice) {
        char windows[MAX_PATH] = {};
        GetWindowsDirectoryA(windows, MAX_PATH);
        // The group rules receive the length of the Windows directory path; for example,
        // "C:\Windows" gives 10.
        const SetupMessage m = CheckGroupName(groupNameBox.Text(), std::string(windows).size());
        if (!m.text.empty()) {
            ShowAppMessage(m.text, m.error ? mtError : mtWarning, mbOKOnly);
            return false;
        }
    }
    return true;
}

bool SetupWizard::AcceptFolder() {
    // Cleared first so that an answer from an earlier visit to this page never carries over to a
    // different folder.
    removalConfirmed_.clear();
    const std::string folder = CanonicalFolderOnDisk(installFolderBox.Text());
    const std::string refusal = RefusalOfExistingFolder(folder);
    if (!refusal.empty()) {
        ShowAppMessage(refusal, mtError, mbOKOnly);
        return false;
    }
    // The folder is shown without its trailing backslash. The empty check keeps size() - 1 from
    // being taken when nothing was found.
    const std::string shown = earlier_.folder.substr(0, earlier_.folder.empty() ? 0 : earlier_.folder.size() - 1);
    switch (WhatToDoWith(earlier_, folder, setupFolder_)) {
        case PlanForEarlier::none:
        case PlanForEarlier::update:
            return true;
        case PlanForEarlier::setupInside:
            ShowAppMessage(SetupInsideText(shown), mtError, mbOKOnly);
            return false;
        case PlanForEarlier::remove:
            break;
    }
    // Only the remove plan reaches this question. Yes records the folder, and the installation
    // later removes the earlier one only when its own folder compares equal to this record.
    if (ShowAppMessage("Halvane is already installed in:\r\n" + shown +
                           "\r\n\r\nRemove that installation before installing into the new folder?\r\n"
                           "Choose No to keep it and change the folder.",
                       mtConfirmation, mbYes | mbNo) != mrYes)
        return false;
    removalConfirmed_ = folder;
    return true;
}

// A folder with no drive letter, or one that does not exist yet, passes here. Otherwise the folder
// is refused when OthersWhoMayChange names anyone, and the message shows the folder without its
// trailing backslash.
std::string SetupWizard::RefusalOfExistingFolder(const std::string& folder) {
    // A share is refused when the installation starts; no waiting for it here.
    if (!HasDriveLetter(folder)) return {};
    const DWORD a = GetFileAttributesA(folder.c_str());
    if (a == INVALID_FILE_ATTRIBUTES) return {};  // setup makes it, for administrators only
    const std::string others = OthersWhoMayChange(folder);
    if (others.empty()) return {};
    return "The folder \"" + folder.substr(0, folder.size() - 1) +
           "\" already exists, and not only administrators may change what is in it: " + others +
           ". Programs installed there could be replaced, and a file put beside them would run with administrator "
           "rights when Halvane is updated or removed. Choose a new folder (Setup lets only administrators change "
           "the folders it makes), or one that only administrators may change.";
}

std::string SetupWizard::SetupInsideText(const std::string& folder) {
    return "Setup runs from the folder of the installation in \"" + folder +
           "\", so it can update that installation but not move it. To install into another folder, start Setup "
           "from another folder.";
}

// In uninstall mode only Next on the welcome page does anything, and only after a Yes; No or
// Cancel leaves the wizard on the welcome page.
void SetupWizard::Step(bool forward) {
    if (uninstall_) {
        if (!forward || stage_ != welcome) return;
        if (ShowAppMessage("Are you sure you wish to remove Halvane from your system?", mtConfirmation,
                           mbYesNoCancel) != mrYes)
            return;
        nextButton.SetEnabled(false);
        RunUninstall();
        return;
    }
    if (!ValidateStage()) return;
    if (forward && stage_ == folderChoice && !AcceptFolder()) return;
    // Moves one stage and keeps the result between welcome and finished, so the uninstalling stage
    // is never reached this way. For example, Next on the file type page (4) gives 5, installing,
    // which starts the installation at once inside this click.
    const int next = std::clamp<int>(stage_ + (forward ? 1 : -1), welcome, finished);
    ShowStage(next);
    if (next == installing) RunInstall();
}

// The progress callback pumps messages during an installation, so a close request can arrive while
// busy_ is set.
void SetupWizard::CloseWizard() {
    // A running installation or removal finishes its pass first.
    if (busy_) return;
    Show(false);
    DestroyWindow(hwnd_);
    ui::Application::Get().Terminate();
}

// samplePath_ is set only when an installation completes, and the button that calls this is only
// on the finished page.
void SetupWizard::LaunchSample() {
    DebugTrace("SamplePath: " + samplePath_, 0);
    // The sample, and whatever its buttons start, must not inherit setup's
    // administrator rights: it starts as the user at the desktop, or not at all.
    if (!RunsElevated()) {
        ShellExecuteA(hwnd_, "open", samplePath_.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    } else if (!StartAsTheDesktopUser(samplePath_)) {
        ShowAppMessage("Setup runs with administrator rights and could not start the sample menu with your own. "
                       "Start it from its shortcut in the Start menu, or from:\r\n\r\n" +
                           samplePath_,
                       mtInformation, mbOKOnly);
    }
}

// Copies the folder list's current directory into the folder box whenever the list changes.
void SetupWizard::TakeFolderFromList() { installFolderBox.SetText(folderList.Directory()); }

// ItemIndex is negative when nothing is selected, and then the box is left as it is.
void SetupWizard::TakeGroupFromList() {
    const int i = existingGroups.ItemIndex();
    if (i >= 0) groupNameBox.SetText(existingGroups.Item(i));
}
