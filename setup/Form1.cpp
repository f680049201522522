/*
 * Builds and drives the setup wizard's single window. Form_Load works out the setup folder and the
 * mode, creates the window and builds eight page panels, a banner and the shared Back, Next and
 * Cancel buttons. It fills the install defaults unless it is removing. ShowStage shows one panel
 * at a time and sets the banner title and button states. Next checks pages 1 and 2 before moving
 * on, and reaching page 5 starts the install. In remove mode, Next on page 0 asks for confirmation
 * and then starts the removal.
 */
#include "Form1.h"

#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>

#include "Application.h"
#include "SetupArt.h"
#include "SetupIds.h"
#include "SetupRules.h"
#include "SetupServices.h"
#include "SharedRoutines.h"

using namespace setup_ids;

namespace {

// Client size, banner height, height of the page area above the button strip, and width of the
// welcome page's side picture.
constexpr int kWidth = 497, kHeight = 353, kBannerH = 60, kPageH = 312, kSideW = 164;
constexpr COLORREF kFace = RGB(240, 240, 240);

}  // namespace

// Page 3 builds its desktop check boxes from these rows in order, so Check100x[i] belongs to
// rows[i].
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

const std::array<const char*, 5>& InstalledFiles() {
    static const std::array<const char*, 5> files = {
        "Halvane Help.chm", "Halvane Menu Editor.exe", "Halvane Online.url", "Sample Menu.exe",
        "Halvane Software Setup.exe"};
    return files;
}

// f takes ownership of the new label through Add; callers keep only the returned pointer.
ui::Label* TForm1Cls::AddLabel(ui::Form& f, const std::string& text, int x, int y, int w, int h, bool bold) {
    ui::Label* l = f.Add(std::make_unique<ui::Label>(&f));
    l->SetBounds(x, y, w, h);
    l->SetText(text);
    l->SetFont(ui::FontSpec{"Tahoma", 8, bold});
    return l;
}

bool TForm1Cls::Form_Load(const std::string& mode, const std::string& installedFolder) {
    ui::Application& app = ui::Application::Get();
    char own[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, own, MAX_PATH);
    setupFolder_ = own;
    // The substring keeps the last backslash: "C:\Setup\setup.exe" gives "C:\Setup\".
    setupFolder_ = setupFolder_.substr(0, setupFolder_.find_last_of('\\') + 1);
    // Any non-empty first argument selects removal; its lower-cased form below only feeds the
    // trace.
    uninstall_ = !mode.empty();
    if (!installedFolder.empty()) {
        relocated_ = true;
        setupFolder_ = InstallFolderOf(installedFolder);
    }
    std::string lowered = mode;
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
    // Places the window a third of the free screen space from the top and left rather than
    // centred, leaving its size and z-order alone.
    SetWindowPos(hwnd_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 3, (GetSystemMetrics(SM_CYSCREEN) - h) / 3, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
    // Closing the window goes through the Cancel handler, so it is refused while busy_ is set.
    onClose = [this] { Command1_Click(); };
    BuildPages();
    // In remove mode no defaults are filled; only the welcome text changes, and Next on page 0
    // starts the removal.
    if (uninstall_) {
        lblWelcome->SetText("This wizard will uninstall Halvane from your system");
    } else {
        FillDefaults();
    }
    ShowStage(0);
    Show(true);
    Command2000.SetFocus();
    return true;
}

void TForm1Cls::BuildPages() {
    for (int i = 0; i < 8; ++i) {
        auto p = std::make_unique<ui::Form>();
        // Panel 0 takes the full page height; panels 1 to 7 start one pixel below the banner and
        // are shorter by the same amount.
        const int top = i == 0 ? 0 : kBannerH + 1;
        p->CreateChild(hwnd_, 0, top, kWidth, (i == 0 ? kPageH : kPageH - kBannerH - 1));
        // Panel 7, the removal page, is white to match the white backgrounds given to its glyphs
        // and notes.
        p->SetBackColor(i == 7 ? RGB(255, 255, 255) : kFace);
        p->SetId(pnlStage000 + i);
        p->Show(false);
        panels_[static_cast<size_t>(i)] = std::move(p);
    }
    BuildWelcome();
    BuildBanner();
    // titles_[i] is the banner title of page i; page 0 has none because ShowStage hides the banner
    // there.
    titles_ = {"",
               "Where would you like Halvane installed?",
               "Where would you like Halvane to appear on the Start Menu?",
               "Would you like Setup to place shortcuts on your desktop?",
               "Would you like Setup to associate files with Halvane?",
               "Setup is installing Halvane... please wait.",
               "Setup is complete!",
               "Uninstalling Software"};

    ui::Form& p1 = Panel(1);
    AddLabel(p1, "Enter or select the destination directory", 24, 14, 440, 14);
    Text1.Create(p1.hwnd(), 24, 32, 449, 21, setup_ids::Text1);
    AddLabel(p1, "Directory", 24, 64, 200, 14);
    DirectoryListBox1.Create(p1.hwnd(), 24, 80, 290, 160, setup_ids::DirectoryListBox1);
    DirectoryListBox1.onChange = [this] { DirectoryListBox1Change(); };
    AddLabel(p1, "Drive", 330, 64, 140, 14);
    DriveComboBox1.Create(p1.hwnd(), 330, 80, 143, 200, setup_ids::DriveComboBox1, DirectoryListBox1);

    ui::Form& p2 = Panel(2);
    labGen003 = AddLabel(p2, "Setup will add shortcuts in the group shown in the Start Menu Group box.", 24, 12, 449, 28);
    AddLabel(p2, "Start Menu Group", 24, 46, 200, 14);
    Text2.Create(p2.hwnd(), 24, 62, 449, 21, setup_ids::Text2);
    AddLabel(p2, "Existing Groups", 24, 92, 200, 14);
    List1.Create(p2.hwnd(), 24, 108, 449, 136, setup_ids::List1);
    List1.onClick = [this] { List1_Click(); };

    ui::Form& p3 = Panel(3);
    AddLabel(p3, "Tick the shortcuts you would like Setup to create on your desktop.", 24, 14, 449, 14);
    int y = 40;
    // A row that is not Offered still gets a check box, hidden, so indices stay aligned; it does
    // not advance y, so the visible boxes stay 24 pixels apart with no gaps.
    for (size_t i = 0; i < 5; ++i) {
        const ShortcutRow& row = ShortcutRows()[i];
        ui::CheckBox& c = Check100x[i];
        c.Create(p3.hwnd(), row.Caption, 40, y, 300, 20, Check1001 + static_cast<int>(i));
        c.SetCheckedSilently(row.Desktop);
        if (!row.Offered) c.Show(false);
        else y += 24;
    }

    ui::Form& p4 = Panel(4);
    AddLabel(p4,
             "Setup will create file associations for the files marked below. This will allow you to double-click "
             "these files in Windows to view and edit them.",
             24, 14, 449, 28);
    Check2.Create(p4.hwnd(), "Halvane menus (.MNG)", 40, 52, 300, 20, setup_ids::Check2);
    Check2.SetCheckedSilently(true);
    AddLabel(p4, "Click Next to begin installation.", 24, 210, 449, 14);

    ui::Form& p5 = Panel(5);
    AddLabel(p5, "Setup is performing the requested tasks...", 24, 20, 449, 14);
    AddLabel(p5, "Progress", 24, 60, 200, 14);
    ProgressBar1.Create(p5.hwnd(), 24, 78, 449, 18, setup_ids::ProgressBar1);

    ui::Form& p6 = Panel(6);
    AddLabel(p6, "Congratulations, Halvane is now set up on your computer.", 24, 16, 449, 14, true);
    AddLabel(p6, "You may need to restart your system for some changes to take affect.", 24, 40, 449, 14);
    AddLabel(p6, "Would you like to launch the sample menu now?", 24, 80, 449, 14);
    AddLabel(p6,
             "The sample menu not only demonstrates Halvane, it also provides you with easy buttons to start the "
             "Menu Editor, Help and Website.",
             24, 100, 449, 28);
    Command3.Create(p6.hwnd(), "&Launch Sample", 24, 140, 110, 25, setup_ids::Command3);
    Command3.onClick = [this] { Command3_Click(); };

    ui::Form& p7 = Panel(7);
    AddLabel(p7, "Setup is performing the requested tasks...", 24, 12, 449, 14);
    const char* items[3] = {"Remove Application Files", "Remove Application Folders", "Remove Application Associations"};
    for (int i = 0; i < 3; ++i) {
        StatusGlyph& glyph = lblStat[static_cast<size_t>(i)];
        // Each removal step gets a glyph at x 40 with its caption at x 72, rows 26 pixels apart.
        glyph.Create(p7.hwnd(), "", 40, 36 + 26 * i, 26, 24, lblStat000 + i);
        glyph.SetFont(ui::SharedFont(ui::FontSpec{"Wingdings", 0, false, false, false, 21}));
        glyph.TextColor = RGB(0, 0, 255);
        glyph.BackgroundColor = RGB(255, 255, 255);
        ui::Label* item = AddLabel(p7, items[i], 72, 42 + 26 * i, 300, 14);
    }
    unremovedNote.Create(p7.hwnd(), "Some items could not be removed, these items may be removed manually.", 24, 120, 449, 14,
                  0);
    unremovedNote.SetFont(ui::SharedFont(ui::FontSpec{"Tahoma", 8, true}));
    unremovedNote.BackgroundColor = RGB(255, 255, 255);
    unremovedHeading.Create(p7.hwnd(), "Unremoved items", 24, 140, 449, 14, 0);
    unremovedHeading.BackgroundColor = RGB(255, 255, 255);
    unremovedItems.Create(p7.hwnd(), 24, 158, 449, 84, setup_ids::unremovedItems, true);
    SendMessageA(unremovedItems.hwnd(), EM_SETREADONLY, TRUE, 0);
    // The unremoved-items note, heading and read-only list all start hidden.
    for (ui::Wnd* w : std::initializer_list<ui::Wnd*>{&unremovedNote, &unremovedHeading, &unremovedItems}) w->Show(false);

    // A line above the buttons, as dialogs have.
    HWND line = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ, 0, kPageH, kWidth, 2, hwnd_,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
    (void)line;
    Command2001.Create(hwnd_, "< &Back", 244, 322, 75, 23, setup_ids::Command2001);
    Command2001.onClick = [this] { Command2_Click(false); };
    Command2000.Create(hwnd_, "&Next >", 320, 322, 75, 23, setup_ids::Command2000, true);
    Command2000.onClick = [this] { Command2_Click(true); };
    Command1.Create(hwnd_, "&Cancel", 410, 322, 75, 23, setup_ids::Command1);
    Command1.onClick = [this] { Command1_Click(); };
    // Back starts disabled, and ShowStage(0) keeps it that way.
    Command2001.SetEnabled(false);
}

void TForm1Cls::BuildWelcome() {
    ui::Form& p0 = Panel(0);
    sideBar_.SetSize(kSideW, kPageH);
    PaintGradient(sideBar_, 0x0066CC, 0x003399);
    // The large logo is centred in the 164-pixel side bar ((164-112)/2 = 26); a small one sits 44
    // pixels in from its bottom-right corner.
    DrawLogo(sideBar_, (kSideW - 112) / 2, 28, 112);
    DrawLogo(sideBar_, kSideW - 44, kPageH - 44, 32);
    welcomeBack_.SetSize(kWidth - kSideW, kPageH);
    PaintGradient(welcomeBack_, 0xFCFCFE, 0xF4F3EE);
    auto side = p0.Add(std::make_unique<ui::Image>(&p0));
    side->SetPicture(&sideBar_);
    auto back = p0.Add(std::make_unique<ui::Image>(&p0));
    back->SetPicture(&welcomeBack_);
    back->SetPos(kSideW, 0);
    ui::Label* title = AddLabel(p0, "Welcome to the Halvane Software Setup Wizard", kSideW + 16, 20, 300, 50);
    title->SetFont(ui::FontSpec{"Verdana", 0, true, false, false, 16});
    lblWelcome = AddLabel(p0,
                          "This wizard will help you to install Halvane on your system, including creating a "
                          "directory, extracting the software, creating shortcuts and associating files.",
                          kSideW + 16, 84, 300, 60);
    AddLabel(p0, "To continue, click Next.", kSideW + 16, kPageH - 36, 300, 14);
}

void TForm1Cls::BuildBanner() {
    pnlBanner.CreateChild(hwnd_, 0, 0, kWidth, kBannerH);
    pnlBanner.SetBackColor(RGB(255, 255, 255));
    banner_.SetSize(kWidth, kBannerH);
    PaintGradient(banner_, 0xFCFCFE, 0xF4F3EE);
    DrawLogo(banner_, kWidth - 52, 8, 44);
    auto back = pnlBanner.Add(std::make_unique<ui::Image>(&pnlBanner));
    back->SetPicture(&banner_);
    Label1 = AddLabel(pnlBanner, "", 20, 22, 400, 18, true);
    // A line under the banner, shown with it.
    bannerLine_ = CreateWindowExA(0, "STATIC", "", WS_CHILD | SS_ETCHEDHORZ, 0, kBannerH, kWidth, 2, hwnd_, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    pnlBanner.Show(false);
}

// Sets the page 1 and 2 defaults: the program-files drive and folder in the picker, and a default
// install path from that folder and the major version read from this executable. VersionMajor is
// used when that text is not a number. The Start menu groups are listed from the Programs folder.
void TForm1Cls::FillDefaults() {
    const std::string programFiles = SpecialFolder(CSIDL_PROGRAM_FILES);
    if (!programFiles.empty()) {
        // The drive is chosen before SetDirectory, whose onChange copies the folder into Text1;
        // Text1 is then overwritten by the default path below.
        DriveComboBox1.SelectDriveOf(programFiles);
        DirectoryListBox1.SetDirectory(programFiles);
    }
    char own[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, own, MAX_PATH);
    int major = 0;
    if (!ParseIntegerText(GetVersionText(own, 2), major)) major = VersionMajor;
    Text1.SetText(DefaultInstallFolder(programFiles, major));
    labGen003->SetText(labGen003->Text() +
                       " You can enter a new group name or select one from the Existing Groups list.");
    const std::string programs = SpecialFolder(CSIDL_PROGRAMS);
    WIN32_FIND_DATAA d{};
    HANDLE h = programs.empty() ? INVALID_HANDLE_VALUE : FindFirstFileA((programs + "\\*").c_str(), &d);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = d.cFileName;
            if ((d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != "." && name != "..") List1.AddItem(name);
        } while (FindNextFileA(h, &d));
        FindClose(h);
    }
    Text2.SetText("Halvane");
}

void TForm1Cls::ShowStage(int stage) {
    for (int i = 0; i < 8; ++i) Panel(i).Show(i == stage);
    stage_ = stage;
    pnlBanner.Show(stage != 0);
    ShowWindow(bannerLine_, stage != 0 ? SW_SHOWNA : SW_HIDE);
    Label1->SetText(titles_[static_cast<size_t>(stage)]);
    // Back works on pages 1 to 4 and Next on pages 0 to 4; from page 5 on, both are disabled.
    Command2001.SetEnabled(stage != 0 && stage < 5);
    Command2000.SetEnabled(stage < 5);
}

// Only pages 1 and 2 are checked. A non-empty message text blocks the move and is shown as an
// error or a warning, as m.error says. The group check is also given the length of the Windows
// folder path.
bool TForm1Cls::ValidateStage() {
    if (stage_ == 1) {
        const SetupMessage m = CheckInstallPath(Text1.Text());
        if (!m.text.empty()) {
            ShowAppMessage(m.text, m.error ? mtError : mtWarning, mbOKOnly);
            return false;
        }
    }
    if (stage_ == 2) {
        char windows[MAX_PATH] = {};
        GetWindowsDirectoryA(windows, MAX_PATH);
        const SetupMessage m = CheckGroupName(Text2.Text(), std::string(windows).size());
        if (!m.text.empty()) {
            ShowAppMessage(m.text, m.error ? mtError : mtWarning, mbOKOnly);
            return false;
        }
    }
    return true;
}

void TForm1Cls::Command2_Click(bool forward) {
    if (uninstall_) {
        // In remove mode only Next on page 0 acts, and any answer but Yes leaves the wizard on
        // page 0.
        if (!forward || stage_ != 0) return;
        if (ShowAppMessage("Are you sure you wish to remove Halvane from your system?", mtConfirmation,
                           mbYesNoCancel) != mrYes)
            return;
        Command2000.SetEnabled(false);
        RunUninstall();
        return;
    }
    // Validation runs for Back as well, so an invalid entry on page 1 or 2 also blocks going back.
    if (!ValidateStage()) return;
    // Clamped to 0..6, so these buttons never reach page 7 and Back on page 0 stays put. Example:
    // Next on page 4 gives 5, which shows the progress page and starts RunInstall.
    const int next = std::clamp(stage_ + (forward ? 1 : -1), 0, 6);
    ShowStage(next);
    if (next == 5) RunInstall();
}

void TForm1Cls::Command1_Click() {
    // A running installation or removal finishes its pass first.
    if (busy_) return;
    // Hides and destroys the window, then ends the application's loop.
    Show(false);
    DestroyWindow(hwnd_);
    ui::Application::Get().Terminate();
}

void TForm1Cls::Command3_Click() {
    // Queued messages get 21 processing rounds before the sample is opened with the shell's "open"
    // verb.
    for (int i = 0; i < 21; ++i) ui::Application::Get().ProcessMessages();
    DebugTrace("SamplePath: " + samplePath_, 0);
    ShellExecuteA(hwnd_, "open", samplePath_.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// Keeps the install path box in step with the picker after every change, including drive choices
// and double clicks.
void TForm1Cls::DirectoryListBox1Change() { Text1.SetText(DirectoryListBox1.Directory()); }

void TForm1Cls::List1_Click() {
    const int i = List1.ItemIndex();
    // A click that leaves no selection (index -1) changes nothing.
    if (i >= 0) Text2.SetText(List1.Item(i));
}
