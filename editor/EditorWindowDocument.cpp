// The document commands: New, Open, Save, Save As, the saved-menus list of the
// File menu, the save-changes question and the window caption, with the save and
// open operations they share with the undo history. Saving gathers the values
// from the window's controls and opening spreads them back, both through the menu
// file's one field table (MenuDocument).
#include <windows.h>
#include <shlobj.h>

#include <algorithm>

#include "DocumentNames.h"
#include "StyleFile.h"
#include "EditorIds.h"
#include "FileSys.h"
#include "EditorWindow.h"
#include "MenuStream.h"
#include "Package.h"
#include "DropPlan.h"
#include "CommandWizard.h"
#include "MenuRender.h"
#include "ShownMenu.h"
#include "SharedRoutines.h"
#include "MenuFile.h"
#include "ColorPicker.h"
#include "AutorunWizard.h"
#include "SavingWindow.h"

using namespace editor_ids;

namespace {

const char* const kNewMenuText = "Welcome to my menu, here you can access the contents of my disc.";
constexpr int kNoStyle = -1;

int32_t Flag(bool on) { return on ? -1 : 0; }
int32_t Switch(bool on) { return on ? 1 : 0; }

// Font style bits are set only by -1; alignments outside 0..2 leave the text left.
FontFields Normalised(FontFields f) {
    f.Bold = Flag(IsFlagSet(f.Bold));
    f.Italic = Flag(IsFlagSet(f.Italic));
    f.Underline = Flag(IsFlagSet(f.Underline));
    if (f.Alignment < 0 || f.Alignment > 2) f.Alignment = 0;
    return f;
}

}  // namespace

MenuDocument EditorWindow::GatherDocument(bool withPictures) const {
    MenuDocument d;
    d.Title = titleBeforeTyping_ ? *titleBeforeTyping_ : titleBox.Text();
    d.AnimateTitle = Switch(animateTitle.Checked());
    d.MenuText = menuTextBeforeTyping_ ? *menuTextBeforeTyping_ : menuTextBox.Text();
    d.Position = position_;
    d.StyleNumber = styleList.ItemIndex();
    d.MenuColor = static_cast<int32_t>(MenuColor());
    d.AutoAdjust = Switch(autoAdjust.Checked());
    d.ButtonAnimation = std::max(0, animationList.ItemIndex());
    d.PhotoPath = photoPath_;
    d.AutoSizeMenu = Switch(autoSizeMenu.Checked());
    d.MenuWidth = menuWidth.Position();
    d.MenuHeight = menuHeight.Position();
    d.UsePhotoAspect = Switch(usePhotoAspectRatio.Checked());
    d.AutoSizeButtons = Switch(autoSizeButtons.Checked());
    d.ButtonWidth = buttonWidth.Position();
    d.ButtonHeight = buttonHeight.Position();
    d.ButtonGap = buttonGap.Position();
    d.TextFont = textFont_;
    d.ButtonFont = buttonFont_;
    d.TitleFont = titleFont_;
    d.TextShadowDepth = textShadowDepth_;
    d.TextShadowColor = textShadowColor_;
    d.TitleShadowDepth = titleShadowDepth_;
    d.TitleShadowColor = titleShadowColor_;
    d.ButtonShadowDepth = buttonShadowDepth_;
    d.ButtonShadowColor = buttonShadowColor_;
    d.FirstButtonLeft = slots_[1].Left;
    d.FirstButtonTop = slots_[1].Top;
    d.TextLeft = menuTextLabel->Left();
    d.TextTop = menuTextLabel->Top();
    d.TextWidth = menuTextLabel->Width();
    d.TextHeight = menuTextLabel->Height();
    d.PhotoStyle = photoStyle_ ? -1 : 0;
    for (int k = 1; k <= buttonCount_; ++k) {
        const ButtonSlot& s = slots_[static_cast<size_t>(k)];
        MenuButtonData b;
        b.Caption = s.Caption;
        b.Command = s.Command;
        b.Argument = s.Argument;
        b.Description = s.Description;
        b.MinimizeMenu = s.MinimizeMenu;
        b.ExitMenu = s.ExitMenu;
        b.Shortcut = s.Shortcut;
        b.MaximizeWindow = s.MaximizeWindow;
        b.Left = s.Left;
        b.Top = s.Top;
        if (withPictures)
            for (int i = 0; i < 3; ++i) b.Images[static_cast<size_t>(i)].CopyFrom(s.Images[static_cast<size_t>(i)]);
        d.Buttons.push_back(std::move(b));
    }
    if (withPictures) {
        d.Background.CopyFrom(menuPicture_);
        for (int i = 0; i < 3; ++i) d.Glyph[static_cast<size_t>(i)].CopyFrom(slots_[kGlyphSlot].Images[static_cast<size_t>(i)]);
    }
    return d;
}

// Fills the controls from a document that was read. The controls run their own
// handlers as they change, as a user's clicks would; the updating, loading and
// busy flags keep those from rendering, recording undo steps or offering tips.
void EditorWindow::SpreadDocument(const MenuDocument& d) {
    titleBox.SetText(d.Title);
    animateTitle.SetChecked(IsSwitchOn(d.AnimateTitle));
    menuTextBox.SetText(d.MenuText);
    // The texts typing starts from, also when a box already held them.
    shownTitle_ = d.Title;
    shownMenuText_ = d.MenuText;
    const int position = d.Position >= 0 && d.Position <= 10 ? d.Position : 0;
    positionChoices[static_cast<size_t>(position)].SetChecked(true);
    // A style this editor does not have (an added style that is gone) falls back
    // to the first one.
    const int style = d.StyleNumber >= 0 && d.StyleNumber < styleList.Count() ? d.StyleNumber : 0;
    styleList.SetItemIndex(style);
    SetMenuColor(static_cast<COLORREF>(d.MenuColor));
    autoAdjust.SetChecked(IsSwitchOn(d.AutoAdjust));
    animationList.SetItemIndex(d.ButtonAnimation >= 0 && d.ButtonAnimation < animationList.Count() ? d.ButtonAnimation : 0);
    photoPath_ = d.PhotoPath;
    autoSizeMenu.SetChecked(IsSwitchOn(d.AutoSizeMenu));
    menuWidth.SetPosition(d.MenuWidth);
    menuHeight.SetPosition(d.MenuHeight);
    usePhotoAspectRatio.SetChecked(IsSwitchOn(d.UsePhotoAspect));
    autoSizeButtons.SetChecked(IsSwitchOn(d.AutoSizeButtons));
    buttonWidth.SetPosition(d.ButtonWidth);
    buttonHeight.SetPosition(d.ButtonHeight);
    buttonGap.SetPosition(d.ButtonGap);
    SetTextFont(Normalised(d.TextFont));
    buttonFont_ = Normalised(d.ButtonFont);
    titleFont_ = Normalised(d.TitleFont);
    textShadowDepth_ = d.TextShadowDepth;
    textShadowColor_ = d.TextShadowColor;
    menuTextShadowLabel->SetColor(static_cast<COLORREF>(PlainColor(d.TextShadowColor)));
    PlaceTextShadowLabel();
    titleShadowDepth_ = d.TitleShadowDepth;
    titleShadowColor_ = d.TitleShadowColor;
    buttonShadowDepth_ = d.ButtonShadowDepth;
    buttonShadowColor_ = d.ButtonShadowColor;
    buttonCount_ = static_cast<int>(d.Buttons.size());
    for (int k = 1; k <= buttonCount_; ++k) {
        const MenuButtonData& b = d.Buttons[static_cast<size_t>(k - 1)];
        ButtonSlot& s = slots_[static_cast<size_t>(k)];
        s.Caption = b.Caption;
        s.Command = b.Command;
        s.Argument = b.Argument;
        s.Description = b.Description;
        s.MinimizeMenu = b.MinimizeMenu;
        s.ExitMenu = b.ExitMenu;
        s.Shortcut = b.Shortcut;
        s.MaximizeWindow = b.MaximizeWindow;
    }
}

void EditorWindow::SetTextFont(const FontFields& f) {
    textFont_ = f;
    // The text is drawn over pictures in pixels, so its size is fixed in pixels too
    // (points at 96 dpi, as the style engine measures it and the player draws it at
    // 100%): a display scaling must not make it wrap differently in its box.
    const int points = kFontPointsRange.Clamp(f.Size);
    ui::FontSpec font{f.Name, points, IsFlagSet(f.Bold), IsFlagSet(f.Italic), IsFlagSet(f.Underline), PointsToPixels(points)};
    const ui::Align align = f.Alignment == 1 ? ui::Align::Right : f.Alignment == 2 ? ui::Align::Center : ui::Align::Left;
    for (ui::Label* l : {menuTextLabel, menuTextShadowLabel}) {
        l->SetFont(font);
        l->SetAlignment(align);
    }
    menuTextLabel->SetColor(static_cast<COLORREF>(PlainColor(f.Color)));
}

void EditorWindow::PlaceTextShadowLabel() {
    const int a = textShadowDepth_;
    menuTextShadowLabel->SetBounds(menuTextLabel->Left() + a, menuTextLabel->Top() + a, menuTextLabel->Width(),
                             menuTextLabel->Height());
    menuTextShadowLabel->SetVisible(a >= 1);
}

void EditorWindow::HideButtonImages() {
    for (int k = 1; k <= 20; ++k) {
        ui::Image* c = slots_[static_cast<size_t>(k)].Control;
        c->SetVisible(false);
        c->SetPos(-400, -400);
    }
}

void EditorWindow::NewMenu() {
    // Everything New replaces can be had back with one Undo; the new menu has no
    // saved state.
    if (started_) RecordUndoStep();
    ForgetUnchangedState();
    updating_ = true;
    menuPanel.Show(false);
    menuShadowPanel.Show(false);
    busy_ = true;
    HideButtonImages();
    hasFile_ = false;
    menuTextBox.SetText(kNewMenuText);
    titleBox.SetText("My Disc Menu");
    shownTitle_ = titleBox.Text();
    shownMenuText_ = menuTextBox.Text();
    fileName_ = "New Menu";
    folder_.clear();
    photoPath_.clear();
    savedBackground_ = {};
    position_ = 0;
    ButtonSlot& b = slots_[1];
    b.Caption = "&Close Menu";
    b.Command.clear();
    b.Argument.clear();
    b.Shortcut.clear();
    b.Description.clear();
    b.MinimizeMenu = 0;
    b.MaximizeWindow = 0;
    b.ExitMenu = 1;
    buttonCount_ = 1;
    styleList.SetItemIndex(5);
    autoSizeMenu.SetChecked(true);
    autoSizeButtons.SetChecked(true);
    usePhotoAspectRatio.SetChecked(true);
    positionChoices[0].SetChecked(true);
    buttonGap.SetPosition(8);
    updating_ = false;
    StyleChosen();
    SetMenuColor(presets_[0]->Color());
    selected_ = 1;
    ShowButtonProperties();
    updating_ = false;
    rerender_ = -1;
    busy_ = false;
    loading_ = false;
    TintAndRender(true);
    menuPanel.Show(true);
    menuShadowPanel.Show(true);
    rerender_ = -1;
    // The new menu belongs to no file yet, and nothing in it is the user's work:
    // the steps above that record undo states do not make it a change.
    dirty_ = false;
    SetDocumentCaption("", "");
    MarkUnchanged();
}

void EditorWindow::ShowSavingWindow(const std::string& text) {
    saving_ = std::make_unique<SavingWindow>();
    saving_->Open(hwnd_);
    saving_->SetMessage(text);
    // Painted now: the work it tells of lets no message run until it is done.
    if (saving_->hwnd()) UpdateWindow(saving_->hwnd());
}

void EditorWindow::FinishSavingWindow(const std::string& text) {
    if (!saving_ || !saving_->hwnd()) return;
    saving_->SetMessage(text);
    saving_->CloseAfter(600);
}

void EditorWindow::HideSavingWindow() {
    if (saving_) saving_->CloseAfter(0);
}

bool EditorWindow::WriteMenuFile(const std::string& folder, const std::string& fileName, bool quiet, bool withoutImages) {
    if (quiet) withoutImages = true;
    // Snapshots, which may be taken while a failed save's report is pending, leave
    // its reason alone.
    if (!quiet) {
        saveProblem_ = SaveProblem::None;
        saveFailure_.clear();
    }
    const std::string path = folder + fileName;
    // The question comes before the saving window, which would lie over it.
    if (!quiet && fs::IsReadOnly(path)) {
        const int answer = ShowAppMessage("The menu file is marked as Read Only, would you like to save to it anyway?",
                                          mtConfirmation, mbYesNoCancel);
        if (answer != mrYes) {
            saveProblem_ = answer == mrNo ? SaveProblem::ReadOnlyRefused : SaveProblem::Cancelled;
            if (saveProblem_ == SaveProblem::Cancelled) {
                ShowSavingWindow("Save cancelled...");
                saving_->CloseAfter(600);
            }
            return false;
        }
        // On a disc or a share that refuses writes this fails, and so would the save.
        if (!fs::ClearAttributes(path)) {
            saveProblem_ = SaveProblem::Failed;
            saveFailure_ = "The file \"" + path + "\" cannot be made writable. " + fs::LastErrorText();
            return false;
        }
    }
    // What is saved is a whole render of the fields as they are now.
    if (!quiet) BringPicturesUpToDate();
    if (!quiet) ShowSavingWindow("Saving...");
    // The shortcut letters follow the captions.
    for (int k = 1; k <= buttonCount_; ++k) {
        ButtonSlot& s = slots_[static_cast<size_t>(k)];
        s.Shortcut = ShortcutOf(s.Caption);
    }
    const MenuDocument doc = GatherDocument(!withoutImages);
    bool exitButton = false;
    for (const MenuButtonData& b : doc.Buttons)
        if (b.Command.empty() && IsSwitchOn(b.ExitMenu)) exitButton = true;

    FileError = 0;
    std::string systemError;
    try {
        // The old file is replaced only once the new one is complete; a quiet
        // save is an undo snapshot, which need not wait for the disk.
        if (OpenMenuFile(fileName, folder, quiet ? fmWriteScratch : fmWrite, false))
            WriteMenuDocumentToStream(doc, fileName, !withoutImages);
    } catch (const std::exception& e) {
        systemError = e.what();
        FileError = 1;
    }
    CloseMenuFile();
    if (FileError) {
        if (quiet) return false;
        // The saving window goes before the report that follows (SaveElsewhere).
        HideSavingWindow();
        saveProblem_ = SaveProblem::Failed;
        saveFailure_ = !systemError.empty() ? systemError : MenuFileFailure();
        if (saveFailure_.empty()) saveFailure_ = "The file \"" + path + "\" could not be written.";
        return false;
    }
    if (quiet) return true;
    // Written: what is on screen is what the file holds, and the next key
    // starts an undo step of its own.
    dirty_ = false;
    typingField_ = TypingField::None;
    SetDocumentCaption(fileName, doc.Title);
    hasFile_ = true;
    AddToRecentMenus(path);
    if (!exitButton) {
        HideSavingWindow();
        ShowAppMessage(ExitButtonWarning(), mtInformation, mbOKOnly);
    } else {
        FinishSavingWindow("Saved!");
    }
    MarkUnchanged();
    recovery_.Forget();
    return true;
}

bool EditorWindow::ReadMenuFile(const std::string& fileName, const std::string& folder, bool fromUndo) {
    if (loading_) return false;
    // While a menu is being opened the window does not count as ready for
    // programs that drive it from outside.
    struct ReadyAgain {
        EditorWindow& f;
        explicit ReadyAgain(EditorWindow& form) : f(form) { f.MarkReady(false); }
        ~ReadyAgain() { f.MarkReady(f.started_); }
    } readyAgain(*this);
    loading_ = updating_ = busy_ = true;
    // However the open ends (a report, or an error that the window procedure
    // catches), the window takes commands again afterwards.
    struct LoadingEnds {
        EditorWindow& f;
        ~LoadingEnds() {
            if (f.loading_) f.loading_ = f.updating_ = f.busy_ = false;
        }
    } loadingEnds{*this};
    FileError = 0;
    auto stop = [this] {
        loading_ = updating_ = busy_ = false;
        return false;
    };
    const std::string path = folder + fileName;
    if (!fs::FileExists(path)) {
        ShowAppMessage("Menu not found.", mtInformation, mbOKOnly);
        return stop();
    }
    std::string firstText;
    try {
        OpenMenuFile(fileName, folder, fmRead, false);
    } catch (const std::exception& e) {
        CloseMenuFile();
        ShowAppMessage(e.what(), mtError, mbOKOnly);
        return stop();
    }
    MenuHeader header;
    if (!ReadMenuHeader(header)) {
        CloseMenuFile();
        ShowAppMessage("Menu file could not be read.", mtError, mbOKOnly);
        return stop();
    }
    firstText = ReadTextField();
    DebugTrace("strTemp: " + firstText, 0);
    DebugTrace(std::string("software: ") + StyleFileMarker(), 0);
    if (IsStyleFileTitle(firstText)) {
        CloseMenuFile();
        OpenStyleFileDocument(fileName, folder, firstText);
        return true;
    }
    // The whole document is read before anything changes: a damaged file leaves
    // the one on screen as it was.
    MenuDocument doc;
    doc.Title = firstText;
    const bool read = !FileError && ReadMenuDocumentRest(doc, header, 2, false);
    CloseMenuFile();
    if (!read || doc.Buttons.empty() || doc.Buttons.size() > static_cast<size_t>(kMaxButtons)) {
        ShowAppMessage("Menu file could not be read.", mtError, mbOKOnly);
        return stop();
    }

    menuPanel.Show(false);
    menuShadowPanel.Show(false);
    if (!fromUndo) {
        hasFile_ = true;
        folder_ = folder;
        fileName_ = fileName;
        AddToRecentMenus(path);
    }
    HideButtonImages();
    couplingGuard_ = true;
    SpreadDocument(doc);
    couplingGuard_ = false;

    // The photo of a photo style. One that is missing leaves the menu its style
    // and the background its file holds; the user is told, and may point to the
    // photo later (Set Background Image). One that cannot be read has been
    // reported by the load.
    if (!fromUndo) {
        // Opened anew: the photo is read again, as the file is now.
        savedBackground_ = {};
        photoSource_.clear();
    }
    {
        const int s = std::max(0, styleList.ItemIndex());
        const StyleParams params = StyleParamsOf(s);
        photoStyle_ = params.photo;
        for (int i = 0; i < 5; ++i) presets_[static_cast<size_t>(i)]->SetColor(static_cast<COLORREF>(PixelToColor(params.presets[static_cast<size_t>(i)])));
        selected_ = 0;
        if (photoStyle_) usePhotoAspectRatio.SetEnabled(true);
        const std::string photo = PhotoFile();
        // A menu from elsewhere may name a photo on another computer or a device:
        // not even looked for without the user's yes.
        const bool allowed = photoStyle_ && !PhotoReady() && (photo.empty() || PhotoMayBeOpened(photo));
        const bool found = allowed && fs::FileExists(photo);
        if (photoStyle_ && !PhotoReady() && !(found && LoadPhoto(photo))) {
            if (!fromUndo) KeepSavedBackground(fileName, folder);
            const bool kept = StandInSavedBackground();
            if (allowed && !found && !fromUndo)
                ShowAppMessage("The photo of this menu could not be found:\r\r" + photo + "\r\r" +
                                   (kept ? "The menu keeps the background it was saved with. "
                                         : "The menu shows its style without the photo. ") +
                                   "To show where the photo is now, or to choose another, click Set Background Image "
                                   "in Custom Properties.",
                               mtInformation, mbOKOnly);
        }
    }
    if (!photoStyle_) usePhotoAspectRatio.SetEnabled(false);

    if (!fromUndo) SetDocumentCaption(fileName_, titleBox.Text());
    ShowButtonProperties();
    ShowFormatsOf(FormatTarget::Text);
    updating_ = false;
    rerender_ = -1;
    busy_ = false;
    TintAndRender(false);
    // A restore's caller compares the document with the one last saved.
    if (!fromUndo) {
        dirty_ = false;
        undo_.Reset();
        ShowUndoState();
        MarkUnchanged();
    }
    loading_ = false;
    menuPanel.Show(true);
    menuShadowPanel.Show(true);
    return true;
}

void EditorWindow::ListSavedMenus() {
    const std::vector<std::string> files = SavedMenuFiles(menuFolder_);
    menuPaths_.fill(std::string());
    for (int i = 0; i < kSavedMenuItems; ++i) {
        const int id = cmdSavedMenuFirst + i;
        if (files.empty()) {
            mainMenu.SetCaption(id, "No menus found");
            mainMenu.SetVisible(id, i == 0);
            mainMenu.SetEnabled(id, false);
            continue;
        }
        const bool shown = i < static_cast<int>(files.size());
        mainMenu.SetEnabled(id, true);
        if (shown) {
            mainMenu.SetCaption(id, files[static_cast<size_t>(i)]);
            menuPaths_[static_cast<size_t>(i)] = menuFolder_ + files[static_cast<size_t>(i)];
        }
        mainMenu.SetVisible(id, shown);
    }
}

std::string EditorWindow::BesideSettings(const std::string& suffix) const {
    if (settingsPath_.empty()) return {};
    std::string name = fs::ExtractName(settingsPath_);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name.erase(dot);
    return fs::ExtractFolder(settingsPath_) + name + suffix;
}

std::string EditorWindow::RecentMenusPath() const { return BesideSettings(" Recent Menus.txt"); }

void EditorWindow::ListRecentMenus() {
    const std::string listPath = RecentMenusPath();
    recentMenus_ = listPath.empty() ? std::vector<std::string>() : ParseRecentMenus(fs::ReadSmallFile(listPath));
    for (int i = 0; i < kRecentMenuItems; ++i) {
        const int id = cmdRecentMenuFirst + i;
        const bool shown = i < static_cast<int>(recentMenus_.size());
        if (recentMenus_.empty()) {
            mainMenu.SetCaption(id, "No recent menus");
            mainMenu.SetEnabled(id, false);
            mainMenu.SetVisible(id, i == 0);
            continue;
        }
        if (shown) mainMenu.SetCaption(id, RecentMenuCaption(i, recentMenus_[static_cast<size_t>(i)]));
        mainMenu.SetEnabled(id, true);
        mainMenu.SetVisible(id, shown);
    }
}

void EditorWindow::AddToRecentMenus(const std::string& path) {
    if (IsRecoveryCopy(path)) return;
    // The shell puts its link into the Recent folder only when that folder is
    // there already (a new profile may not have it yet).
    char recentFolder[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, CSIDL_RECENT | CSIDL_FLAG_CREATE, nullptr, 0, recentFolder);
    SHAddToRecentDocs(SHARD_PATHA, path.c_str());
    const std::string listPath = RecentMenusPath();
    if (listPath.empty()) return;
    // Read again first: another editor may have added its menus since.
    std::vector<std::string> recent = ParseRecentMenus(fs::ReadSmallFile(listPath));
    RememberRecentMenu(recent, path);
    // Only a convenience: a list that cannot be written costs nothing else.
    fs::ReplaceWithText(listPath, FormatRecentMenus(recent));
    ListRecentMenus();
}

void EditorWindow::OpenRecentMenu(int n) {
    if (n < 0 || n >= static_cast<int>(recentMenus_.size())) return;
    const std::string path = recentMenus_[static_cast<size_t>(n)];
    if (!fs::FileExists(path)) {
        ShowAppMessage("The following menu could no be found:\r\r" + path, mtInformation, mbOKOnly);
        // A menu moved or deleted leaves the list.
        std::vector<std::string> recent = ParseRecentMenus(fs::ReadSmallFile(RecentMenusPath()));
        recent.erase(std::remove_if(recent.begin(), recent.end(), [&](const std::string& p) { return p == path; }),
                     recent.end());
        fs::ReplaceWithText(RecentMenusPath(), FormatRecentMenus(recent));
        ListRecentMenus();
        return;
    }
    if (!AskToSaveChanges()) return;
    menuFolder_ = fs::ExtractFolder(path);
    ReadMenuFile(fs::ExtractName(path), menuFolder_, false);
    ListSavedMenus();
}

bool EditorWindow::AskToSaveChanges() {
    if (!dirty_) return true;
    const int r = ShowAppMessage(::SaveChangesQuestion(fileName_), mtWarning, mbYesNoCancel);
    if (r == mrCancel || r == mrNone) return false;
    // A save that was cancelled or failed stops the command: the work is still
    // only in the window.
    if (r == mrYes) return hasFile_ ? SaveMenu() : SaveMenuAs();
    // No: the changes are let go, and their recovery copy with them.
    recovery_.Forget();
    return true;
}

void EditorWindow::NewMenuAfterAsking() {
    if (AskToSaveChanges()) NewMenu();
}

void EditorWindow::OpenMenuAfterAsking() {
    if (!AskToSaveChanges()) return;
    std::string file;
    if (!ui::RunOpenDialog(hwnd_, "Halvane Menu (*.mng)|*.MNG", "Open Menu...", file)) return;
    ShowSavingWindow("Loading Menu...");
    if (!fs::FileExists(file)) {
        if (saving_) saving_->CloseAfter(0);
        ShowAppMessage("The menu \"" + file + "\" could no be found.", mtInformation, mbOKOnly);
        return;
    }
    menuFolder_ = fs::ExtractFolder(file);
    const bool opened = ReadMenuFile(fs::ExtractName(file), menuFolder_, false);
    ListSavedMenus();
    if (opened) FinishSavingWindow("Menu Loaded.");
    else if (saving_) saving_->CloseAfter(0);
}

void EditorWindow::OpenSavedMenu(int n) {
    const std::string path = menuPaths_[static_cast<size_t>(n)];
    if (path.empty()) return;
    if (!fs::FileExists(path)) {
        ShowAppMessage("The following menu could no be found:\r\r" + path, mtInformation, mbOKOnly);
        return;
    }
    if (!AskToSaveChanges()) return;
    ReadMenuFile(fs::ExtractName(path), fs::ExtractFolder(path), false);
}

bool EditorWindow::SaveMenu() {
    if (SaveNeedsSaveAs(fileName_) || IsRecoveryCopy(folder_ + fileName_)) return SaveMenuAs();
    return WriteMenuFile(folder_, fileName_, false, false) || (SaveElsewhere() && SaveMenuAs());
}

bool EditorWindow::SaveMenuAs() {
    for (;;) {
        // In the menu's folder, under its own name or one made from its title.
        std::string chosen = hasFile_ ? fileName_ : MenuFileNameFromTitle(titleBox.Text());
        if (!ui::RunSaveDialog(hwnd_, "Halvane Menus (*.mng)|*.MNG", "Save Menu As...", chosen, SaveAsFolder()))
            return false;
        const std::string path = SaveAsFileName(chosen);
        // The dialog asked about the name as typed; a name we completed may belong
        // to another file, which is not replaced without asking.
        if (path != chosen && fs::FileExists(path) &&
            ShowAppMessage("File exists, do you wish to overwrite it?", mtConfirmation, mbYesNoCancel) != mrYes)
            return false;
        fileName_ = fs::ExtractName(path);
        // The photo is named from the new folder, or by its full path outside it.
        photoPath_ = PhotoPathForMenu(ResolvePhotoPath(photoPath_, folder_), fs::ExtractFolder(path));
        folder_ = fs::ExtractFolder(path);
        menuFolder_ = folder_;
        const bool saved = WriteMenuFile(folder_, fileName_, false, false);
        ListSavedMenus();
        if (saved) return true;
        if (!SaveElsewhere()) return false;
    }
}

std::string EditorWindow::SaveAsFolder() const {
    if (hasFile_ && !folder_.empty()) return folder_;
    // A new menu goes where menus were saved last; never, unasked, beside the
    // program (the settings' first folder), but then among the user's documents.
    if (!menuFolder_.empty() && LowerName(menuFolder_) != LowerName(editorFolder_)) return menuFolder_;
    char documents[MAX_PATH] = {};
    return SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, 0, documents)) ? std::string(documents)
                                                                                        : std::string();
}

// A menu that could not be saved where it was meant to go (a read-only file the
// user would not overwrite, a disc, a folder that refuses writes) can still be
// saved somewhere else: the work is never left with no way out but losing it.
bool EditorWindow::SaveElsewhere() {
    switch (saveProblem_) {
    case SaveProblem::ReadOnlyRefused: return true;
    case SaveProblem::Failed:
        return ShowAppMessage("A problem occured when saving the menu.\r\r" + saveFailure_ +
                                  "\r\rDo you want to save it under another name or in another folder?",
                              mtError, mbYes | mbNo) == mrYes;
    default: return false;
    }
}

void EditorWindow::TestMenu() {
    if (testRun_.Running()) {
        testRun_.BringToFront();
        return;
    }
    if (!started_ || busy_) return;
    BringPicturesUpToDate();
    // The folder the menu is saved in is the disc; a menu never saved yet is
    // tested in the folder its menus are kept in.
    std::string folder = hasFile_ ? folder_ : menuFolder_;
    if (folder.empty()) {
        char cwd[MAX_PATH] = {};
        GetCurrentDirectoryA(MAX_PATH, cwd);
        folder = cwd;
    }
    if (folder.back() != '\\') folder += '\\';
    std::string name = hasFile_ ? fileName_ : "New Menu.mng";
    const std::string lower = LowerName(name);
    if (lower.size() < 4 || lower.compare(lower.size() - 4, 4, ".mng") != 0) name += ".mng";
    if (testRun_.Start(DocumentForRecovery(true), name, folder)) testRunTimer.SetEnabled(true);
}

void EditorWindow::OpenAutorunWizard() {
    try {
        if (dirty_) {
            const int answer = ShowAppMessage(
                "Your autorun application will be created using the last saved\rcopy of your menu, do you want to "
                "save your menu now?",
                mtConfirmation, mbYesNoCancel);
            if (answer == mrCancel || answer == mrNone) return;
            if (answer == mrYes && !SaveMenu()) return;
        }
        AutorunWizard wizard(*this);
        wizard.Run();
    } catch (const std::exception&) {
        ShowAppMessage("Please open a menu you wish to create an application from first.", mtInformation, mbOKOnly);
    }
}
