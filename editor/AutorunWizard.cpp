/*
 * Runs the modal four-step wizard that turns one folder's menus into an autorun application. Step
 * 1 takes the target .exe, step 2 the menus to pack and step 3 the default menu; moving on to step
 * 4 writes the package and autorun.inf, then shows what the disc check found. The four pages share
 * the window's origin, and ShowStep shows only the page matching step_, resizing the window for
 * the larger last page. Proposals come from the menus' button commands and from choices remembered
 * per folder. From the last page, a disc image or zip is written on a worker thread held in copy_
 * and followed by a 100 ms timer; closing or destroying the wizard cancels that copy first.
 */
#include "AutorunWizard.h"

#include <windows.h>

#include <cstdio>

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

// Page size of steps 1 to 3; the client area is 40 pixels taller for the button row, giving 284 by
// 244.
constexpr int kPageW = 284, kPageH = 204;
// The last step is larger: it lists what the disc check found, and follows the
// writing of a disc image or zip.
constexpr int kLastW = 520, kLastH = 376;
// The ids other programs find the controls by.
constexpr int kFirstMenuCheckId = 3300, kFirstDefaultChoiceId = 3400;
constexpr int kFirstStepPageId = 3501, kTargetBoxId = 3510, kBrowseId = 3511, kSelectAllId = 3520, kBackId = 3530,
              kNextId = 3531;
constexpr int kDiscCheckListId = 3540, kDiscImageId = 3541, kUsbCopyId = 3542, kDiscCopyProgressId = 3543,
              kDiscCopyCancelId = 3544;

// A palette label, in bold Tahoma 8 when bold is set; callers keep the returned pointer to move or
// relabel it later.
ui::Label* AddText(ui::Form& f, const std::string& text, int x, int y, int w, int h, bool bold = false) {
    ui::Label* l = AddPaletteLabel(f, text, x, y, w, h);
    if (bold) l->SetFont(ui::FontSpec{"Tahoma", 8, true});
    return l;
}

// Whether an existing file can be replaced (not running, not read-only, not
// locked by another program).
bool Replaceable(const std::string& path) {
    if (!fs::FileExists(path)) return true;
    // Opening for writing with no sharing fails while the file is read-only, running or held open
    // elsewhere; a missing file counts as replaceable.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

// What the wizard says of a disc image or zip whose writing stopped on an error
// of the program's own (out of memory).
std::string DiscCopyFailure(bool iso, const std::string& path) noexcept {
    // Building the text can itself throw when memory is short; returning an empty string keeps
    // that exception from leaving the worker's catch block, which would end the program.
    try {
        return std::string(iso ? "The disc image " : "The zip archive ") + path +
               " could not be written: there is not enough memory.";
    } catch (...) {
        return {};
    }
}

}  // namespace

void AutorunWizard::Run() {
    if (!Create("Create Autorun Application", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, main_.hwnd()))
        return;
    SetBackColor(GetSysColor(COLOR_BTNFACE));
    SetClientSize(284, 244);
    CenterOn(main_.hwnd());
    // The four step pages lie on top of each other at the window's origin, with ids 3501 to 3504.
    for (int i = 0; i < 4; ++i) {
        ui::Form& page = stepPages_[static_cast<size_t>(i)];
        page.CreateChild(hwnd_, 0, 0, kPageW, kPageH);
        page.SetBackColor(GetSysColor(COLOR_BTNFACE));
        page.SetId(kFirstStepPageId + i);
    }
    ui::Form& targetPage = stepPages_[0];
    AddText(targetPage, "Would you like to create your Autorun application now?", 12, 12, 260, 30, true);
    AddText(targetPage, "Autorun Application:", 12, 52, 260, 14);
    targetBox.Create(targetPage.hwnd(), 12, 70, 180, 21, kTargetBoxId);
    browseButton.Create(targetPage.hwnd(), "&Browse", 198, 69, 74, 23, kBrowseId);
    browseButton.onClick = [this] { BrowseForTarget(); };
    AddText(targetPage,
            "Save the application in the base (root) folder of your CD, beside the menus it packs, as the CD "
            "starts it from there.",
            12, 104, 260, 44);

    ui::Form& includePage = stepPages_[1];
    AddText(includePage, "Which menus would you like to include?", 12, 12, 260, 16, true);
    menuChecksBox.Create(includePage.hwnd(), 12, 32, 180, 120, true, false);
    SetWindowLongPtrA(menuChecksBox.hwnd(), GWL_EXSTYLE,
                      GetWindowLongPtrA(menuChecksBox.hwnd(), GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    menuChecksBox.SetBackColor(GetSysColor(COLOR_WINDOW));
    selectAllButton.Create(includePage.hwnd(), "Select All", 198, 32, 74, 23, kSelectAllId);
    selectAllButton.onClick = [this] { SelectAllMenus(); };
    AddText(includePage, "This should include your main menu, plus any sub-menus and viewer installation menus.", 12,
            158, 260, 44);

    ui::Form& defaultPage = stepPages_[2];
    AddText(defaultPage, "Which menu would you like to be the default menu?", 12, 8, 260, 30, true);
    defaultChoicesBox.Create(defaultPage.hwnd(), 12, 40, 180, 112, true, false);
    SetWindowLongPtrA(defaultChoicesBox.hwnd(), GWL_EXSTYLE,
                      GetWindowLongPtrA(defaultChoicesBox.hwnd(), GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    defaultChoicesBox.SetBackColor(GetSysColor(COLOR_WINDOW));
    AddText(defaultPage, "This will be the menu which displays first when the CD autoruns", 12, 158, 260, 30);

    ui::Form& donePage = stepPages_[3];
    donePage.SetBounds(0, 0, kLastW, kLastH);
    // PlaceResult's position tables index these labels in this order; the second label is also
    // applicationNameLabel, which ValidateTarget renames.
    congratulations_ = {
        AddText(donePage,
                "Congratulations your autorun system has now been created for you! The following files were created:",
                12, 12, 496, 30),
        applicationNameLabel = AddText(donePage, "Autorun.exe", 30, 44, 230, 14, true),
        AddText(donePage, "autorun.inf", 30, 60, 230, 14, true),
        AddText(donePage,
                "Just copy these files to the base (root) directory of your CD. They should not be placed in a "
                "sub-directory or folder.",
                12, 80, 496, 30)};
    discCheckHeading = AddText(donePage, "Disc check: what another computer will do with this disc", 12, 114, 496, 14, true);
    discCheckList.Create(donePage.hwnd(), 12, 130, 496, 150, kDiscCheckListId);
    discImageButton.Create(donePage.hwnd(), "Make a disc &image (.iso)", 12, 288, 180, 25, kDiscImageId);
    discImageButton.onClick = [this] { WriteDiscCopy(true); };
    usbCopyButton.Create(donePage.hwnd(), "Copy for a &USB stick (.zip)", 198, 288, 190, 25, kUsbCopyId);
    usbCopyButton.onClick = [this] { WriteDiscCopy(false); };
    discCopyLabel = AddText(donePage, "", 12, 318, 496, 28);
    discCopyProgress.Create(donePage.hwnd(), 12, 349, 400, 18, kDiscCopyProgressId);
    // The progress bar and Cancel stay hidden until WriteDiscCopy starts a copy.
    discCopyProgress.Show(false);
    discCopyCancelButton.Create(donePage.hwnd(), "Cancel", 418, 346, 90, 24, kDiscCopyCancelId);
    discCopyCancelButton.onClick = [this] { CancelDiscCopy(); };
    discCopyCancelButton.Show(false);
    // The timer is enabled only while a copy runs and polls the worker's progress every 100 ms.
    discCopyTimer.SetInterval(100);
    discCopyTimer.onTimer = [this] { FollowDiscCopy(); };

    backButton.Create(hwnd_, "< B&ack", 8, 210, 74, 25, kBackId);
    backButton.onClick = [this] { ChangeStep(false); };
    nextButton.Create(hwnd_, "&Create Autorun >", 86, 210, 116, 25, kNextId, true);
    nextButton.onClick = [this] { ChangeStep(true); };
    closeButton.Create(hwnd_, "&Close", 206, 210, 70, 25, IDCANCEL);
    closeButton.onClick = [this] { Close(); };
    // The caption's close box also goes through Close, so a running copy is cancelled before the
    // window ends.
    onClose = [this] { Close(); };
    // The reset and the proposals happen before the window shows; ShowModal returns once EndModal
    // is called.
    StartAtFirstStep();
    ShowModal();
}

// Closes any open menu file and drops the check boxes and radio buttons of an earlier run, so each
// start begins at step 1 from fresh proposals.
void AutorunWizard::StartAtFirstStep() {
    CloseMenuFile();
    step_ = 1;
    menuChecks_.clear();
    defaultChoices_.clear();
    menuFolder_ = main_.folder_;
    if (!menuFolder_.empty()) {
        targetBox.SetText(menuFolder_ + "Autorun.exe");
    } else {
        // With no folder from the main window, the target box keeps its text and menus are looked
        // for in the process's current directory.
        char cwd[MAX_PATH] = {};
        GetCurrentDirectoryA(MAX_PATH, cwd);
        menuFolder_ = WithBackslash(cwd);
    }
    // All the folder's menus, sorted by name; the saved-menus list keeps only twenty.
    menuFiles_ = fs::ListFiles(menuFolder_, "*.mng");
    std::sort(menuFiles_.begin(), menuFiles_.end(), [](const std::string& a, const std::string& b) {
        return LowerName(a) < LowerName(b);
    });
    ProposeMenus();
    ShowStep();
}

namespace {

// Menu names compare without regard to case.
bool SameName(const std::string& a, const std::string& b) { return LowerName(a) == LowerName(b); }

}  // namespace

std::string AutorunWizard::ChoicesPath() const { return main_.BesideSettings(" Discs.ini"); }

// Each folder menu is loaded only to gather its button commands and is closed again at once; a
// menu that fails to load still counts, with no commands. FileError is then cleared of anything
// these loads set.
void AutorunWizard::ProposeMenus() {
    std::vector<MenuLinks> links;
    for (const std::string& file : menuFiles_) {
        MenuDocument doc;
        MenuLinks l{file, {}};
        if (LoadMenuDocument(doc, file, WithBackslash(menuFolder_), false))
            for (const MenuButtonData& b : doc.Buttons) l.Commands.push_back(b.Command);
        CloseMenuFile();
        links.push_back(std::move(l));
    }
    FileError = 0;
    auto inFolder = [this](const std::string& name) {
        return std::any_of(menuFiles_.begin(), menuFiles_.end(), [&](const std::string& f) { return SameName(f, name); });
    };
    const std::vector<AutorunChoices> remembered = ParseAutorunChoices(fs::ReadSmallFile(ChoicesPath()));
    const AutorunChoices* last = FindAutorunChoices(remembered, menuFolder_);
    // A remembered default is used only while its file is still in the folder; otherwise a default
    // is proposed from the links and the open document's name.
    proposedDefault_ = last && inFolder(last->Default) ? last->Default : ProposedDefaultMenu(links, main_.fileName_);
    // What the default reaches must be on the disc, or its buttons go nowhere;
    // menus ticked last time beside those stay ticked.
    proposedMenus_ = ReachableMenus(links, proposedDefault_);
    // A name may appear twice in the list, which is harmless because the list is only searched
    // with any_of.
    if (last)
        for (const std::string& m : last->Menus)
            if (inFolder(m)) proposedMenus_.push_back(m);
}

void AutorunWizard::RememberChoices(const std::vector<std::string>& packageFiles) {
    // Nothing is remembered without package files or without a settings path to place the choices
    // file beside.
    if (packageFiles.empty() || main_.settingsPath_.empty()) return;
    std::vector<AutorunChoices> all = ParseAutorunChoices(fs::ReadSmallFile(ChoicesPath()));
    // The first package file is stored as the default, the same entry BuildAutorun keeps as
    // defaultMenu_.
    RememberAutorunChoices(all, {WithBackslash(menuFolder_), packageFiles.front(), packageFiles});
    // Only a memory: a folder that cannot be written costs the next build its proposal.
    fs::ReplaceWithText(ChoicesPath(), FormatAutorunChoices(all));
}

void AutorunWizard::ShowStep() {
    const bool last = step_ == 4;
    // For step 4 this gives a 520 by 416 client area, which puts Close at x 442 and all three
    // buttons 34 pixels above the bottom.
    const int w = last ? kLastW : kPageW, h = (last ? kLastH : kPageH) + 40;
    SetClientSize(w, h);
    backButton.SetBounds(8, h - 34, 74, 25);
    nextButton.SetBounds(86, h - 34, 116, 25);
    closeButton.SetBounds(w - 78, h - 34, 70, 25);
    for (int i = 0; i < 4; ++i) stepPages_[static_cast<size_t>(i)].Show(i + 1 == step_);
    backButton.Show(step_ != 1);
    nextButton.SetText(step_ == 1 ? "&Create Autorun >" : "N&ext >");
    // Next is disabled on the last step, where nothing follows.
    nextButton.SetEnabled(step_ <= 3);
    // The window may have changed size: everything is drawn again in its place.
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// The checks run in order and the first refusal stops the step: an empty name, no menus in the
// folder, then the eight-character and space warnings, where any answer but Yes stops.
bool AutorunWizard::ValidateTarget() {
    std::string target = targetBox.Text();
    if (target.empty()) {
        ShowAppMessage("You must specify a filename.", mtWarning, mbOKOnly);
        return false;
    }
    if (menuFiles_.empty()) {
        ShowAppMessage("No saved menus could be found.\r\rPlease open or save the menu you wish to use to create your "
                       "autorun EXE",
                       mtWarning, mbOKOnly);
        return false;
    }
    const std::string typed = target;
    // The box shows the name with .exe added even when a later check refuses.
    target = WithExeExtension(target);
    targetBox.SetText(target);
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
    // A bare name such as Autorun.exe has no folder, so the user is asked for one and the name is
    // placed in it.
    if (FolderPart(target).empty()) {
        std::string folder;
        // Cancelled: the step stays as the user left it. The folder question
        // belongs to the wizard: it gives back to its owner what it took, and the
        // main window stays shut while the wizard is open.
        if (!SelectFolder(hwnd(), "Create Autorun EXE in...", folder) ||
            folder.empty()) {
            targetBox.SetText(typed);
            return false;
        }
        targetBox.SetText(WithBackslash(folder) + name);
    }
    applicationNameLabel->SetText(name);
    return true;
}

void AutorunWizard::ChangeStep(bool forward) {
    // Going back never validates; only moving forward from steps 1 and 2 is checked.
    if (forward && step_ == 1 && !ValidateTarget()) return;
    if (forward && step_ == 2 &&
        std::none_of(menuChecks_.begin(), menuChecks_.end(), [](const auto& c) { return c->Checked(); })) {
        ShowAppMessage("You must select your saved settings file.", mtError, mbOKOnly);
        return;
    }
    // Steps 2 and 3 rebuild their lists on every entry, so returning to step 2 restores the
    // proposed ticks; a failed build leaves the wizard on step 3.
    step_ = std::max(1, step_ + (forward ? 1 : -1));
    if (step_ == 2) ListMenusToInclude();
    if (step_ == 3) ListDefaultMenuChoices();
    if (step_ == 4 && !BuildAutorun()) step_ = 3;
    if (step_ == 4) ShowDiscCheck();
    ShowStep();
}

// The choices are names without an extension, since .mng is added before comparing with the
// proposal; the first row, the proposed default, is always ticked. Rows sit 20 pixels apart from y
// 10, so five menus give a content height of 116.
void AutorunWizard::ListMenusToInclude() {
    menuChecks_.clear();
    // The proposed default at the top, where the open menu stood.
    const std::vector<std::string> choices = MenuChoices(menuFiles_, proposedDefault_);
    for (size_t i = 0; i < choices.size(); ++i) {
        auto c = std::make_unique<ui::CheckBox>();
        c->Create(menuChecksBox.hwnd(), choices[i], 8, 0, 150, 18, kFirstMenuCheckId + static_cast<int>(i));
        menuChecksBox.Place(c->hwnd(), 8, 20 * static_cast<int>(i) + 10);
        const std::string file = choices[i] + ".mng";
        c->SetCheckedSilently(i == 0 || std::any_of(proposedMenus_.begin(), proposedMenus_.end(),
                                                    [&](const std::string& m) { return SameName(m, file); }));
        menuChecks_.push_back(std::move(c));
    }
    menuChecksBox.SetContentSize(170, 20 * static_cast<int>(choices.size()) + 16);
}

// Builds one radio button per ticked menu, in tick order; defaultChoiceMenus_ runs parallel to
// defaultChoices_, and the first entry is selected.
void AutorunWizard::ListDefaultMenuChoices() {
    defaultChoices_.clear();
    defaultChoiceMenus_.clear();
    for (const auto& c : menuChecks_)
        if (c->Checked()) defaultChoiceMenus_.push_back(c->Text());
    for (size_t j = 0; j < defaultChoiceMenus_.size(); ++j) {
        auto r = std::make_unique<ui::RadioButton>();
        r->Create(defaultChoicesBox.hwnd(), defaultChoiceMenus_[j], 8, 0, 150, 18,
                  kFirstDefaultChoiceId + static_cast<int>(j));
        defaultChoicesBox.Place(r->hwnd(), 8, 20 * static_cast<int>(j) + 10);
        ui::RadioButton* self = r.get();
        // A click leaves only the clicked button checked.
        r->onClick = [this, self] {
            for (const auto& other : defaultChoices_) other->SetCheckedSilently(other.get() == self);
        };
        r->SetCheckedSilently(j == 0);
        defaultChoices_.push_back(std::move(r));
    }
    defaultChoicesBox.SetContentSize(170, 20 * static_cast<int>(defaultChoiceMenus_.size()) + 16);
}

void AutorunWizard::SelectAllMenus() {
    for (const auto& c : menuChecks_) c->SetCheckedSilently(true);
}

// AfterBrowse is applied to the box's text whether or not the save dialog was accepted.
void AutorunWizard::BrowseForTarget() {
    std::string path = targetBox.Text();
    if (ui::RunSaveDialog(hwnd_, "Autorun Application (*.exe)|*.EXE", "Create Autorun Application", path))
        targetBox.SetText(path);
    targetBox.SetText(AfterBrowse(targetBox.Text()));
}

// Writes the application and autorun.inf from the ticked menus and the selected default; any
// refusal is reported here, and the false result keeps ChangeStep on step 3.
bool AutorunWizard::BuildAutorun() {
    const std::string folder = WithBackslash(menuFolder_);
    FileError = 0;
    std::vector<std::string> ticked;
    for (const auto& c : menuChecks_)
        if (c->Checked()) ticked.push_back(c->Text());
    std::string def;
    for (size_t j = 0; j < defaultChoices_.size(); ++j)
        if (defaultChoices_[j]->Checked()) def = defaultChoiceMenus_[j];
    const std::vector<std::string> files = PackageOrder(ticked, def);
    defaultMenu_ = files.empty() ? std::string() : files[0];
    // The limit is checked before PackageFiles is filled, since its indexes reach files.size() -
    // 1.
    if (files.size() > static_cast<size_t>(kMaxPackageFiles)) {
        ShowAppMessage("A disc holds at most " + std::to_string(kMaxPackageFiles) + " menus in one autorun application.",
                       mtError, mbOKOnly);
        return false;
    }
    ClearPackageFiles();
    for (size_t i = 0; i < files.size(); ++i) PackageFiles[i] = folder + files[i];
    const std::string target = targetBox.Text();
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
        // If WritePackage throws, its message is shown and FileError is set, and the general
        // failure message below then follows too.
        written = WritePackage(targetFolder, targetName, fs::ProgramPath());
    } catch (const std::exception& e) {
        FileError = 1;
        CloseMenuFile();
        ShowAppMessage(e.what(), mtError, mbOKOnly);
    }
    // Closed on every path, whatever the writer left open.
    CloseMenuFile();
    if (FileError || !written) {
        ShowAppMessage("Error, application compile failed", mtError, mbOKOnly);
        return false;
    }
    if (!WriteAutorunInf(targetFolder, targetName)) {
        ShowAppMessage("Autorun.inf could not be written in " + targetFolder, mtError, mbOKOnly);
        return false;
    }
    // Choices are remembered only after both files were written.
    RememberChoices(files);
    return true;
}

// Runs the check synchronously under a wait cursor, then lists a summary line, the problems
// indented, the other findings and what each button does; two problems head the list with "2
// problems:".
void AutorunWizard::ShowDiscCheck() {
    // Only a report: whatever it finds, the application is built.
    const HCURSOR before = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    const std::string target = targetBox.Text();
    const DiscCheckResult r = CheckDisc(FolderPart(target), FileNamePart(target));
    SetCursor(before);
    discCheckList.Clear();
    int problems = 0;
    for (const DiscFinding& f : r.Findings)
        if (f.Problem) ++problems;
    discCheckList.AddItem(problems == 0   ? "No problems found."
                          : problems == 1 ? "1 problem:"
                                          : std::to_string(problems) + " problems:");
    for (const DiscFinding& f : r.Findings)
        if (f.Problem) discCheckList.AddItem("  " + DiscFindingLine(f));
    for (const DiscFinding& f : r.Findings)
        if (!f.Problem) discCheckList.AddItem(DiscFindingLine(f));
    for (const DiscButton& b : r.Buttons)
        discCheckList.AddItem(b.Menu + ", button " + std::to_string(b.Button) + " \"" + b.Caption + "\": " + b.Action);
    // With any problem, the check is moved above the congratulations.
    PlaceResult(problems > 0);
}

// With problems, the check spans 12 to 178 and the congratulations start at 180; without, the
// congratulations fill 12 to 110 and the check starts at 114. The tables follow the order of
// congratulations_.
void AutorunWizard::PlaceResult(bool problemsFirst) {
    // The congratulations take 98 pixels, the check 166, from the top of the step.
    const int congratulationsTop = problemsFirst ? 180 : 12, checkTop = problemsFirst ? 12 : 114;
    const int offsets[4] = {0, 32, 48, 68}, heights[4] = {30, 14, 14, 30}, lefts[4] = {12, 30, 30, 12},
              widths[4] = {496, 230, 230, 496};
    for (size_t i = 0; i < congratulations_.size(); ++i)
        congratulations_[i]->SetBounds(lefts[i], congratulationsTop + offsets[i], widths[i], heights[i]);
    discCheckHeading->SetBounds(12, checkTop, 496, 14);
    discCheckList.SetBounds(12, checkTop + 16, 496, 150);
}

// Asks for a file beside the disc folder, then starts a worker to write it while the copy buttons
// and Back are disabled.
void AutorunWizard::WriteDiscCopy(bool iso) {
    if (copy_) return;  // one at a time
    const std::string disc = FolderPart(targetBox.Text());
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
    // Only an image takes a label, from the default menu's title; for a zip, or with no default,
    // the title stays empty.
    if (iso && !defaultMenu_.empty()) {
        MenuDocument doc;
        if (LoadMenuDocument(doc, defaultMenu_, WithBackslash(menuFolder_), false)) title = doc.Title;
        CloseMenuFile();
    }
    auto copy = std::make_unique<DiscCopy>();
    copy->iso = iso;
    copy->path = path;
    discImageButton.SetEnabled(false);
    usbCopyButton.SetEnabled(false);
    // Going back would build the application again while it is being copied.
    backButton.SetEnabled(false);
    discCopyProgress.SetPosition(0);
    discCopyProgress.Show(true);
    discCopyCancelButton.SetEnabled(true);
    discCopyCancelButton.Show(true);
    discCopyLabel->SetText(iso ? "Writing the disc image..." : "Writing the zip archive...");
    // The worker holds a plain pointer; the DiscCopy stays alive in copy_ until the thread is
    // joined in FollowDiscCopy or in the destructor.
    DiscCopy* c = copy.get();
    const std::string label = DiscVolumeLabel(title);
    copy->thread = std::thread([c, disc, label] {
        try {
            // The writer reports progress through this callback and stops when it returns false,
            // which happens once cancel is set.
            const DiscWriteProgress progress = [c](uint64_t done, uint64_t total) {
                c->total = total;
                c->done = done;
                return !c->cancel;
            };
            c->written = c->iso ? WriteDiscImage(disc, c->path, label, c->error, &c->report, progress)
                                : WriteDiscZip(disc, c->path, c->error, &c->report, progress);
        } catch (...) {
            // The wizard reports it as any failed writing.
            c->written = false;
            c->report.cancelled = false;
            c->error = DiscCopyFailure(c->iso, c->path);
        }
        // Set last, after all the results, because the timer reads those results only once it sees
        // this flag.
        c->finished = true;
    });
    copy_ = std::move(copy);
    discCopyTimer.SetEnabled(true);
}

void AutorunWizard::FollowDiscCopy() {
    if (!copy_) return;
    DiscCopy& c = *copy_;
    if (!c.finished) {
        const uint64_t total = c.total, done = c.done;
        // Percent done: 30 MB of 120 MB gives 25; before the total is known, the bar shows 0.
        discCopyProgress.SetPosition(total ? static_cast<int>(done * 100 / total) : 0);
        // After Cancel, the label keeps its Cancelling... text instead of the figures.
        if (!c.cancel && total) {
            char text[96];
            std::snprintf(text, sizeof text, "%s: %.1f MB of %.1f MB", c.iso ? "Writing the disc image" : "Writing the zip archive",
                          static_cast<double>(done) / (1024.0 * 1024.0), static_cast<double>(total) / (1024.0 * 1024.0));
            discCopyLabel->SetText(text);
        }
        return;
    }
    discCopyTimer.SetEnabled(false);
    // The worker has finished, so join only waits for the thread to return; moving copy_ out lets
    // a new copy start or the wizard close.
    c.thread.join();
    const std::unique_ptr<DiscCopy> ended = std::move(copy_);
    discCopyProgress.Show(false);
    discCopyCancelButton.Show(false);
    discImageButton.SetEnabled(true);
    usbCopyButton.SetEnabled(true);
    backButton.SetEnabled(true);
    // A close requested during the copy ends the wizard now, with no report.
    if (closeWhenCopied_) {
        EndModal(2);
        return;
    }
    if (ended->report.cancelled) {
        // The writer leaves no part of the file, and an older one as it was.
        discCopyLabel->SetText(ended->error);
        return;
    }
    if (!ended->written) {
        discCopyLabel->SetText("");
        ShowAppMessage(ended->error, mtError, mbOKOnly);
        return;
    }
    std::string text = (ended->iso ? "Disc image written: " : "Zip archive written: ") + ended->path +
                       (ended->iso ? "" : " (unpack it onto the stick, then start Autorun.exe there)");
    // Links the writer left out are counted in the message, for example "; 2 links left out, which
    // a disc cannot hold".
    const size_t links = ended->report.leftOut.size();
    if (links)
        text += "; " + std::to_string(links) + (links == 1 ? " link" : " links") +
                " left out, which a disc cannot hold";
    discCopyLabel->SetText(text);
}

// Only sets the flag the progress callback reads; the copy ends, and the controls come back, when
// FollowDiscCopy sees it finished.
void AutorunWizard::CancelDiscCopy() {
    if (!copy_) return;
    copy_->cancel = true;
    discCopyCancelButton.SetEnabled(false);
    discCopyLabel->SetText("Cancelling...");
}

// While a copy runs, closing is deferred: the copy is cancelled, and FollowDiscCopy ends the
// wizard once the worker finishes.
void AutorunWizard::Close() {
    if (!copy_) {
        EndModal(2);
        return;
    }
    closeWhenCopied_ = true;
    CancelDiscCopy();
}

// The worker points into copy_, so it is stopped and joined before the DiscCopy is freed;
// destroying a joinable std::thread would end the program.
AutorunWizard::~AutorunWizard() {
    if (!copy_) return;
    copy_->cancel = true;
    if (copy_->thread.joinable()) copy_->thread.join();
}
