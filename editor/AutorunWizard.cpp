#include "AutorunWizard.h"

#include <windows.h>

#include "AutorunInf.h"
#include "DiscCheck.h"
#include "DiscImage.h"
#include "MenuDocument.h"
#include "DocumentNames.h"
#include "FileSys.h"
#include "EditorWindow.h"
#include "Package.h"
#include "SharedRoutines.h"
#include "WizardLogic.h"
#include "MenuFile.h"

namespace {

constexpr int kPanelW = 284, kPanelH = 204;
// The last step is larger: it lists what the disc check found.
constexpr int kLastW = 520, kLastH = 350;
constexpr int kCheckListId = 3540, kIsoId = 3541, kZipId = 3542;
constexpr int kChecksId = 3300, kRadiosId = 3400;

ui::Label* AddText(ui::Form& f, const std::string& text, int x, int y, int w, int h, bool bold = false) {
    ui::Label* l = AddPaletteLabel(f, text, x, y, w, h);
    if (bold) l->SetFont(ui::FontSpec{"Tahoma", 8, true});
    return l;
}

// Whether an existing file can be replaced (not running, not read-only, not
// locked by another program).
bool Replaceable(const std::string& path) {
    if (!fs::FileExists(path)) return true;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

}  // namespace

void AutorunWizard::Run() {
    if (!Create("Create Autorun Application", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, main_.hwnd()))
        return;
    SetBackColor(GetSysColor(COLOR_BTNFACE));
    SetClientSize(284, 244);
    CenterOn(main_.hwnd());
    for (int i = 0; i < 4; ++i) {
        ui::Form& p = panels_[static_cast<size_t>(i)];
        p.CreateChild(hwnd_, 0, 0, kPanelW, kPanelH);
        p.SetBackColor(GetSysColor(COLOR_BTNFACE));
        p.SetId(3500 + i + 1);
    }
    ui::Form& p1 = panels_[0];
    AddText(p1, "Would you like to create your Autorun application now?", 12, 12, 260, 30, true);
    AddText(p1, "Autorun Application:", 12, 52, 260, 14);
    Text11.Create(p1.hwnd(), 12, 70, 180, 21, 3510);
    Button3.Create(p1.hwnd(), "&Browse", 198, 69, 74, 23, 3511);
    Button3.onClick = [this] { Command11_Click(); };
    AddText(p1,
            "Save the application in the base (root) folder of your CD, beside the menus it packs, as the CD "
            "starts it from there.",
            12, 104, 260, 44);

    ui::Form& p2 = panels_[1];
    AddText(p2, "Which menus would you like to include?", 12, 12, 260, 16, true);
    paletteColumn.Create(p2.hwnd(), 12, 32, 180, 120, true, false);
    SetWindowLongPtrA(paletteColumn.hwnd(), GWL_EXSTYLE, GetWindowLongPtrA(paletteColumn.hwnd(), GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    paletteColumn.SetBackColor(GetSysColor(COLOR_WINDOW));
    Button1.Create(p2.hwnd(), "Select All", 198, 32, 74, 23, 3520);
    Button1.onClick = [this] { Button1Click(); };
    AddText(p2, "This should include your main menu, plus any sub-menus and viewer installation menus.", 12, 158, 260,
            44);

    ui::Form& p3 = panels_[2];
    AddText(p3, "Which menu would you like to be the default menu?", 12, 8, 260, 30, true);
    previewArea.Create(p3.hwnd(), 12, 40, 180, 112, true, false);
    SetWindowLongPtrA(previewArea.hwnd(), GWL_EXSTYLE, GetWindowLongPtrA(previewArea.hwnd(), GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    previewArea.SetBackColor(GetSysColor(COLOR_WINDOW));
    AddText(p3, "This will be the menu which displays first when the CD autoruns", 12, 158, 260, 30);

    ui::Form& p4 = panels_[3];
    p4.SetBounds(0, 0, kLastW, kLastH);
    AddText(p4, "Congratulations your autorun system has now been created for you! The following files were created:",
            12, 12, 496, 30);
    applicationNameLabel = AddText(p4, "Autorun.exe", 30, 44, 230, 14, true);
    AddText(p4, "autorun.inf", 30, 60, 230, 14, true);
    AddText(p4,
            "Just copy these files to the base (root) directory of your CD. They should not be placed in a "
            "sub-directory or folder.",
            12, 80, 496, 30);
    AddText(p4, "Disc check: what another computer will do with this disc", 12, 114, 496, 14, true);
    lstCheck.Create(p4.hwnd(), 12, 130, 496, 150, kCheckListId);
    btnIso.Create(p4.hwnd(), "Make a disc &image (.iso)", 12, 288, 180, 25, kIsoId);
    btnIso.onClick = [this] { btnImage_Click(true); };
    btnZip.Create(p4.hwnd(), "Copy for a &USB stick (.zip)", 198, 288, 190, 25, kZipId);
    btnZip.onClick = [this] { btnImage_Click(false); };
    lblImage = AddText(p4, "", 12, 318, 496, 28);

    Command3000.Create(hwnd_, "< B&ack", 8, 210, 74, 25, 3530);
    Command3000.onClick = [this] { Command3_Click(false); };
    Command3001.Create(hwnd_, "&Create Autorun >", 86, 210, 116, 25, 3531, true);
    Command3001.onClick = [this] { Command3_Click(true); };
    Command1.Create(hwnd_, "&Close", 206, 210, 70, 25, IDCANCEL);
    Command1.onClick = [this] { EndModal(2); };
    Form_Load();
    ShowModal();
}

void AutorunWizard::Form_Load() {
    CloseMenuFile();
    step_ = 1;
    checks_.clear();
    radios_.clear();
    menuFolder_ = main_.folder_;
    if (!menuFolder_.empty()) {
        Text11.SetText(menuFolder_ + "Autorun.exe");
    } else {
        char cwd[MAX_PATH] = {};
        GetCurrentDirectoryA(MAX_PATH, cwd);
        menuFolder_ = WithBackslash(cwd);
    }
    // All the folder's menus, sorted by name; the saved-menus list keeps only twenty.
    File3 = fs::ListFiles(menuFolder_, "*.mng");
    std::sort(File3.begin(), File3.end(), [](const std::string& a, const std::string& b) {
        return LowerName(a) < LowerName(b);
    });
    ShowStep();
}

void AutorunWizard::ShowStep() {
    const bool last = step_ == 4;
    const int w = last ? kLastW : kPanelW, h = (last ? kLastH : kPanelH) + 40;
    SetClientSize(w, h);
    Command3000.SetBounds(8, h - 34, 74, 25);
    Command3001.SetBounds(86, h - 34, 116, 25);
    Command1.SetBounds(w - 78, h - 34, 70, 25);
    for (int i = 0; i < 4; ++i) panels_[static_cast<size_t>(i)].Show(i + 1 == step_);
    Command3000.Show(step_ != 1);
    Command3001.SetText(step_ == 1 ? "&Create Autorun >" : "N&ext >");
    Command3001.SetEnabled(step_ <= 3);
    // The window may have changed size: everything is drawn again in its place.
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

bool AutorunWizard::ValidateTarget() {
    std::string target = Text11.Text();
    if (target.empty()) {
        ShowAppMessage("You must specify a filename.", mtWarning, mbOKOnly);
        return false;
    }
    if (File3.empty()) {
        ShowAppMessage("No saved menus could be found.\r\rPlease open or save the menu you wish to use to create your "
                       "autorun EXE",
                       mtWarning, mbOKOnly);
        return false;
    }
    const std::string typed = target;
    target = WithExeExtension(target);
    Text11.SetText(target);
    const std::string name = FileNamePart(target);
    if (NameLongerThanEightThree(name) &&
        ShowAppMessage("For compatibility with all Microsoft\xAE Windows\xAE operating systems we recommend\rthe "
                       "application name is no longer than eight characters.\r\rWould you like to continue?",
                       mtConfirmation, mbYesNoCancel) != mrYes)
        return false;
    if (name.find(' ') != std::string::npos &&
        ShowAppMessage("For compatibility with all Microsoft\xAE Windows\xAE operating systems we recommend\rthe "
                       "application name does not contain spaces.\r\rWould you like to continue?",
                       mtConfirmation, mbYesNoCancel) != mrYes)
        return false;
    if (FolderPart(target).empty()) {
        std::string folder;
        // Cancelled: the step stays as the user left it. The folder question
        // belongs to the wizard: it gives back to its owner what it took, and the
        // main window stays shut while the wizard is open.
        if (!SelectFolder(hwnd(), "Create Autorun EXE in...", folder) ||
            folder.empty()) {
            Text11.SetText(typed);
            return false;
        }
        Text11.SetText(WithBackslash(folder) + name);
    }
    applicationNameLabel->SetText(name);
    return true;
}

void AutorunWizard::Command3_Click(bool forward) {
    if (forward && step_ == 1 && !ValidateTarget()) return;
    if (forward && step_ == 2 &&
        std::none_of(checks_.begin(), checks_.end(), [](const auto& c) { return c->Checked(); })) {
        ShowAppMessage("You must select your saved settings file.", mtError, mbOKOnly);
        return;
    }
    step_ = std::max(1, step_ + (forward ? 1 : -1));
    if (step_ == 2) BuildCheckBoxes();
    if (step_ == 3) BuildRadioButtons();
    if (step_ == 4 && !BuildAutorun()) step_ = 3;
    if (step_ == 4) ShowDiscCheck();
    ShowStep();
}

void AutorunWizard::BuildCheckBoxes() {
    checks_.clear();
    const std::vector<std::string> choices = MenuChoices(File3, main_.fileName_);
    for (size_t i = 0; i < choices.size(); ++i) {
        auto c = std::make_unique<ui::CheckBox>();
        c->Create(paletteColumn.hwnd(), choices[i], 8, 0, 150, 18, kChecksId + static_cast<int>(i));
        paletteColumn.Place(c->hwnd(), 8, 20 * static_cast<int>(i) + 10);
        c->SetCheckedSilently(i == 0);
        checks_.push_back(std::move(c));
    }
    paletteColumn.SetContentSize(170, 20 * static_cast<int>(choices.size()) + 16);
}

void AutorunWizard::BuildRadioButtons() {
    radios_.clear();
    radioCaptions_.clear();
    for (const auto& c : checks_)
        if (c->Checked()) radioCaptions_.push_back(c->Text());
    for (size_t j = 0; j < radioCaptions_.size(); ++j) {
        auto r = std::make_unique<ui::RadioButton>();
        r->Create(previewArea.hwnd(), radioCaptions_[j], 8, 0, 150, 18, kRadiosId + static_cast<int>(j));
        previewArea.Place(r->hwnd(), 8, 20 * static_cast<int>(j) + 10);
        ui::RadioButton* self = r.get();
        r->onClick = [this, self] {
            for (const auto& other : radios_) other->SetCheckedSilently(other.get() == self);
        };
        r->SetCheckedSilently(j == 0);
        radios_.push_back(std::move(r));
    }
    previewArea.SetContentSize(170, 20 * static_cast<int>(radioCaptions_.size()) + 16);
}

void AutorunWizard::Button1Click() {
    for (const auto& c : checks_) c->SetCheckedSilently(true);
}

void AutorunWizard::Command11_Click() {
    std::string path = Text11.Text();
    if (ui::RunSaveDialog(hwnd_, "Autorun Application (*.exe)|*.EXE", "Create Autorun Application", path))
        Text11.SetText(path);
    Text11.SetText(AfterBrowse(Text11.Text()));
}

bool AutorunWizard::BuildAutorun() {
    const std::string folder = WithBackslash(menuFolder_);
    FileError = 0;
    std::vector<std::string> ticked;
    for (const auto& c : checks_)
        if (c->Checked()) ticked.push_back(c->Text());
    std::string def;
    for (size_t j = 0; j < radios_.size(); ++j)
        if (radios_[j]->Checked()) def = radioCaptions_[j];
    const std::vector<std::string> files = PackageOrder(ticked, def);
    defaultMenu_ = files.empty() ? std::string() : files[0];
    if (files.size() > static_cast<size_t>(kMaxPackageFiles)) {
        ShowAppMessage("A disc holds at most " + std::to_string(kMaxPackageFiles) + " menus in one autorun application.",
                       mtError, mbOKOnly);
        return false;
    }
    ClearPackageFiles();
    for (size_t i = 0; i < files.size(); ++i) PackageFiles[i] = folder + files[i];
    const std::string target = Text11.Text();
    const std::string targetFolder = FolderPart(target), targetName = FileNamePart(target);
    // The old application stays until the new one is complete (the writer
    // replaces it in one step); one that cannot be replaced is said so first.
    if (!Replaceable(targetFolder + targetName)) {
        ShowAppMessage(ui::Application::Get().Title() +
                           " could not create the destination EXE.\r\rCheck that you do not have the autorun exe "
                           "currently open and\rtry again.",
                       mtError, mbOKOnly);
        return false;
    }
    bool written = false;
    try {
        written = WritePackage(targetFolder, targetName, fs::ProgramPath());
    } catch (const std::exception& e) {
        FileError = 1;
        CloseMenuFile();
        ShowAppMessage(e.what(), mtError, mbOKOnly);
    }
    CloseMenuFile();
    if (FileError || !written) {
        ShowAppMessage("Error, application compile failed", mtError, mbOKOnly);
        return false;
    }
    if (!WriteAutorunInf(targetFolder, targetName)) {
        ShowAppMessage("Autorun.inf could not be written in " + targetFolder, mtError, mbOKOnly);
        return false;
    }
    return true;
}

void AutorunWizard::ShowDiscCheck() {
    // Only a report: whatever it finds, the application is built.
    const HCURSOR before = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    const std::string target = Text11.Text();
    const DiscCheckResult r = CheckDisc(FolderPart(target), FileNamePart(target));
    SetCursor(before);
    lstCheck.Clear();
    int problems = 0;
    for (const DiscFinding& f : r.Findings)
        if (f.Problem) ++problems;
    lstCheck.AddItem(problems == 0 ? "No problems found." : problems == 1 ? "1 problem:" : std::to_string(problems) + " problems:");
    for (const DiscFinding& f : r.Findings)
        if (f.Problem) lstCheck.AddItem("  " + DiscFindingLine(f));
    for (const DiscFinding& f : r.Findings)
        if (!f.Problem) lstCheck.AddItem(DiscFindingLine(f));
    for (const DiscButton& b : r.Buttons)
        lstCheck.AddItem(b.Menu + ", button " + std::to_string(b.Button) + " \"" + b.Caption + "\": " + b.Action);
}

void AutorunWizard::btnImage_Click(bool iso) {
    const std::string disc = FolderPart(Text11.Text());
    // Beside the disc folder, named after it: an image inside the folder would be
    // part of the disc it holds.
    std::string base = disc;
    while (!base.empty() && (base.back() == '\\' || base.back() == '/')) base.pop_back();
    if (base.size() <= 2) base += "\\disc";  // a drive's root
    std::string path = base + (iso ? ".iso" : ".zip");
    if (!ui::RunSaveDialog(hwnd_, iso ? "Disc Image (*.iso)|*.ISO" : "Zip Archive (*.zip)|*.ZIP",
                           iso ? "Make a Disc Image" : "Copy for a USB Stick", path))
        return;
    std::string title;
    if (iso && !defaultMenu_.empty()) {
        MenuDocument doc;
        if (LoadMenuDocument(doc, defaultMenu_, WithBackslash(menuFolder_), false)) title = doc.Title;
        CloseMenuFile();
    }
    const HCURSOR before = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    std::string error;
    const bool written = iso ? WriteDiscImage(disc, path, DiscVolumeLabel(title), error) : WriteDiscZip(disc, path, error);
    SetCursor(before);
    if (!written) {
        ShowAppMessage(error, mtError, mbOKOnly);
        return;
    }
    lblImage->SetText((iso ? "Disc image written: " : "Zip archive written: ") + path +
                      (iso ? "" : " (unpack it onto the stick, then start Autorun.exe there)"));
}
