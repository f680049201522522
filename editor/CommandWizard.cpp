/*
 * A modal wizard that writes the main window's button command and after-click choices. Run creates
 * every page's controls at once in one window, and StartFromButton reads the current command back
 * into them through WizardStartFor. ShowStep then shows only the controls of step_: 0 for the
 * action, 1 for the menu action, and 2 for the target, address or message page. ChangeStep moves
 * on through WizardStep, and a step of 3 or more runs Finish, which builds the command with
 * WizardCommand. Browse and the free functions below offer to copy a chosen file or folder into
 * the menu's folder, since that folder becomes the disc.
 */
#include "CommandWizard.h"

#include <shellapi.h>

#include <algorithm>
#include <cstdio>

#include "DropCopyWindow.h"
#include "DropPlan.h"
#include "EditorConfig.h"
#include "EditorWindow.h"
#include "FileSys.h"
#include "SharedRoutines.h"

namespace {

// The entries are in radio button order, so an index here is the action number that action_ holds
// and the k action constants are compared against.
const char* const kActions[10] = {
    "Open a document (or file).",
    "Start an application.",
    "Open a folder in Windows Explorer.",
    "Go to an Internet site.",
    "Go to another Halvane menu (a sub-menu).",
    "Show a message to the user.",
    "No action, but play the 'noaction.wav' sound.",
    "No action (except for any specified menu action)",
    "Send an email.",
    "Exit button (no action, except for exiting menu).",
};

// ChooseAction reads this by action number only for kOpenDocument, kStartApplication, kOpenFolder
// and kSubMenu, so the order must follow those numbers.
const char* const kTargetPrompts[5] = {
    "Locate the file you would like Halvane to open below:",
    "Locate the application you would like Halvane to start below:",
    "Locate the directory you would like Halvane to open below:",
    "",
    "Locate the menu you would like Halvane to open below:",
};

// All the step group boxes share this rectangle, and ShowStep shows one at a time.
constexpr int kGroupX = 8, kGroupY = 6, kGroupW = 321, kGroupH = 276;
// The ids other programs find the controls by.
constexpr int kFirstActionId = 3100, kFirstAfterClickId = 3200, kMaximizeId = 3210, kTargetBoxId = 3220,
              kBrowseId = 3221, kAddressBoxId = 3230, kSubjectBoxId = 3231, kMessageBoxId = 3240, kBackId = 3250,
              kNextId = 3251;

// Only spaces and tabs count as blank; an empty text is blank too.
bool Blank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

bool CommandWizard::Run() {
    // If the window cannot be created, the wizard returns false and nothing in the main window
    // changes.
    if (!Create("Button Command Wizard", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, main_.hwnd()))
        return false;
    SetBackColor(GetSysColor(COLOR_BTNFACE));
    SetClientSize(337, 324);
    CenterOn(main_.hwnd());
    const HWND h = hwnd_;
    auto group = [h](ui::GroupBox& box, const std::string& caption) {
        box.Create(h, caption, kGroupX, kGroupY, kGroupW, kGroupH);
    };

    group(actionGroup, "Step 1 - Button Action");
    actionQuestion.Create(h, "What would you like your button to do?", 20, 26, 300, 16, 0);
    for (int i = 0; i < 10; ++i) {
        ui::RadioButton& r = actionChoices[static_cast<size_t>(i)];
        // The action buttons get the ids 3100..3109, in the order of kActions.
        r.Create(h, kActions[i], 24, 48 + 22 * i, 296, 20, kFirstActionId + i);
        r.onClick = [this, i] { ChooseAction(i); };
    }

    group(menuActionGroup, "Step 2 - Menu Action");
    menuActionQuestion.Create(h, "When the user clicks this button, I would like Halvane to:", 20, 26, 300, 30, 0);
    static const char* const kMenuActions[3] = {"Remain on screen", "Minimize into the TaskBar", "Close (exit)"};
    for (int i = 0; i < 3; ++i) {
        ui::RadioButton& r = afterClickChoices[static_cast<size_t>(i)];
        r.Create(h, kMenuActions[i], 24, 60 + 22 * i, 280, 20, kFirstAfterClickId + i);
        // The three after-click choices are kept exclusive by hand: each click checks one and
        // clears the others without firing their handlers.
        r.onClick = [this, i] {
            for (int k = 0; k < 3; ++k) afterClickChoices[static_cast<size_t>(k)].SetCheckedSilently(k == i);
        };
    }
    // Remain on screen is checked until StartFromButton reads the button's own choice.
    afterClickChoices[0].SetCheckedSilently(true);
    maximizeQuestion.Create(h, "When Halvane launches your target, would you like the new window to be maximized?", 20,
                            136, 300, 30, 0);
    maximizeWindow.Create(h, "Maximize window", 24, 170, 200, 20, kMaximizeId);
    windowStateNote.Create(h,
                           "Note: Some applications will refuse to have their window state set by another application.",
                           20, 200, 300, 30, 0);
    windowStateNote.TextColor = static_cast<long>(GetSysColor(COLOR_ACTIVECAPTION));

    group(targetGroup, "Step 3 - Button Target");
    targetPrompt.Create(h, "", 20, 30, 300, 30, 0);
    targetBox.Create(h, 20, 66, 220, 21, kTargetBoxId);
    // Typing in the target box checks again whether Finish may be pressed.
    targetBox.onChange = [this] { EnableFinish(); };
    browseButton.Create(h, "Browse...", 246, 65, 74, 23, kBrowseId);
    browseButton.onClick = [this] { BrowseForTarget(); };

    group(addressGroup, "Step 3 - Internet Address");
    webAddressPrompt.Create(
        h, "Enter the Internet address you would like the user to be taken to when they click this button:", 20, 30,
        300, 30, 0);
    webAddressExample.Create(h, "", 20, 100, 300, 44, 0);
    emailAddressPrompt.Create(h, "Enter the email address you want the email sent to:", 20, 30, 300, 30, 0);
    addressBox.Create(h, 20, 66, 300, 21, kAddressBoxId);
    subjectPrompt.Create(h,
                         "If you would like the subject line already filled out for the user, enter the subject below:",
                         20, 140, 300, 30, 0);
    subjectBox.Create(h, 20, 176, 300, 21, kSubjectBoxId);

    group(messageGroup, "Step 3 - Message Content");
    messagePrompt.Create(h, "Enter the message that you wish to pass to the user:", 20, 30, 300, 16, 0);
    messageBox.Create(h, 20, 52, 300, 200, kMessageBoxId, true);

    backButton.Create(h, "<< &Back", 87, 291, 78, 25, kBackId);
    backButton.onClick = [this] { ChangeStep(false); };
    nextButton.Create(h, "&Next >>", 169, 291, 78, 25, kNextId, true);
    nextButton.onClick = [this] { ChangeStep(true); };
    cancelButton.Create(h, "&Cancel", 251, 291, 78, 25, IDCANCEL);
    // Cancel ends with 2 and leaves wrote_ false, so Run returns false and the main window is
    // unchanged.
    cancelButton.onClick = [this] { EndModal(2); };

    StartFromButton();
    ShowModal();
    // True only after Finish or WriteExitButton has written into the main window.
    return wrote_;
}

void CommandWizard::StartFromButton() {
    // The current command and the three check boxes are parsed back into an action, texts and
    // choices, so a second run starts from what the button already does.
    const WizardStart start = WizardStartFor(main_.commandBox.Text(), main_.minimizeAfterClick.Checked(),
                                             main_.exitAfterClick.Checked(), main_.maximizeOpenedWindow.Checked());
    step_ = 0;
    targetBox.SetText(start.Texts.Target);
    addressBox.SetText(start.Texts.Address);
    subjectBox.SetText(start.Texts.Subject);
    messageBox.SetText(start.Texts.Message);
    for (int k = 0; k < 3; ++k) afterClickChoices[static_cast<size_t>(k)].SetCheckedSilently(k == start.AfterClick);
    maximizeWindow.SetChecked(start.Maximize);
    // With step_ at 0, ChooseAction already calls ShowStep; it is called again below, after Back
    // is disabled.
    ChooseAction(start.Action);
    backButton.SetEnabled(false);
    ShowStep();
}

void CommandWizard::ChooseAction(int n) {
    action_ = n;
    for (int i = 0; i < 10; ++i) actionChoices[static_cast<size_t>(i)].SetCheckedSilently(i == n);
    // The exit action needs no further step, so Next becomes Finish straight away.
    nextButton.SetText(n == kExitButton ? "&Finish" : "&Next >>");
    // The shared address page is reset to its web form here and switched for email below; ShowStep
    // decides what is actually visible.
    webAddressPrompt.Show(true);
    webAddressExample.Show(true);
    messagePrompt.Show(true);
    emailAddressPrompt.Show(false);
    subjectPrompt.Show(false);
    subjectBox.Show(false);
    switch (n) {
    case kOpenDocument:
    case kStartApplication:
    case kOpenFolder:
    case kSubMenu: targetPrompt.SetText(kTargetPrompts[n]); break;
    case kInternetSite:
        webAddressExample.SetText(std::string("Include the full path to the page you wish to be opened,\r\ne.g. ") +
                                  editor_config::kExamplePage);
        webAddressExample.Show(true);
        addressGroup.SetText("Step 3 - Internet Address");
        break;
    case kSendEmail:
        webAddressPrompt.Show(false);
        webAddressExample.Show(false);
        emailAddressPrompt.Show(true);
        subjectPrompt.Show(true);
        subjectBox.Show(true);
        addressGroup.SetText("Step 3 - Email Details");
        break;
    default: break;
    }
    // The page of step 3 shows only while it is the page on screen.
    if (step_ != 2) ShowStep();
}

// With the exit action, either button writes the button at once.
void CommandWizard::ChangeStep(bool forward) {
    if (action_ == kExitButton) {
        WriteExitButton();
        return;
    }
    // The button is disabled then; Enter on the page does not finish either.
    if (forward && step_ == 2 && action_ == kSubMenu && Blank(targetBox.Text())) return;
    // WizardStep gives the next step for this action and direction; a result of 3 or more means
    // the last page has been passed.
    step_ = WizardStep(action_, step_, forward);
    backButton.SetEnabled(step_ != 0);
    nextButton.SetText(step_ == 2 ? "&Finish" : "&Next >>");
    if (step_ >= 3) {
        Finish();
        return;
    }
    ShowStep();
}

void CommandWizard::ShowStep() {
    const bool onLastStep = step_ == 2;
    // The target page serves the actions numbered up to kOpenFolder, and sub-menus. On step 2,
    // actions that match none of the three pages show no page.
    const bool onTargetPage = onLastStep && (action_ <= kOpenFolder || action_ == kSubMenu);
    const bool onAddressPage = onLastStep && (action_ == kInternetSite || action_ == kSendEmail);
    const bool onMessagePage = onLastStep && action_ == kShowMessage;
    actionGroup.Show(step_ == 0);
    actionQuestion.Show(step_ == 0);
    for (ui::RadioButton& r : actionChoices) r.Show(step_ == 0);
    for (ui::Wnd* w : std::initializer_list<ui::Wnd*>{&menuActionGroup, &menuActionQuestion, &maximizeQuestion,
                                                      &windowStateNote, &maximizeWindow})
        w->Show(step_ == 1);
    for (ui::RadioButton& r : afterClickChoices) r.Show(step_ == 1);
    for (ui::Wnd* w : std::initializer_list<ui::Wnd*>{&targetGroup, &targetPrompt, &targetBox, &browseButton})
        w->Show(onTargetPage);
    addressGroup.Show(onAddressPage);
    addressBox.Show(onAddressPage);
    const bool email = action_ == kSendEmail;
    webAddressPrompt.Show(onAddressPage && !email);
    webAddressExample.Show(onAddressPage && !email);
    emailAddressPrompt.Show(onAddressPage && email);
    subjectPrompt.Show(onAddressPage && email);
    subjectBox.Show(onAddressPage && email);
    messageGroup.Show(onMessagePage);
    messagePrompt.Show(onMessagePage);
    messageBox.Show(onMessagePage);
    EnableFinish();
}

void CommandWizard::EnableFinish() {
    // Only a sub-menu needs a target before finishing; every other action may finish with empty
    // boxes.
    nextButton.SetEnabled(!(step_ == 2 && action_ == kSubMenu && Blank(targetBox.Text())));
}

void CommandWizard::WriteExitButton() {
    // An exit button has no command or argument and exits after the click; the maximize box is
    // left as it was.
    main_.commandBox.SetText("");
    main_.argumentBox.SetText("");
    main_.minimizeAfterClick.SetChecked(false);
    main_.exitAfterClick.SetChecked(true);
    wrote_ = true;
    EndModal(1);
}

void CommandWizard::Finish() {
    // The boxes go in the order target, address, message, subject.
    const WizardTexts texts{targetBox.Text(), addressBox.Text(), messageBox.Text(), subjectBox.Text()};
    main_.commandBox.SetText(WizardCommand(action_, texts));
    main_.minimizeAfterClick.SetChecked(afterClickChoices[1].Checked());
    main_.exitAfterClick.SetChecked(afterClickChoices[2].Checked());
    main_.maximizeOpenedWindow.SetChecked(maximizeWindow.Checked());
    wrote_ = true;
    const int action = action_;
    EndModal(1);
    // The reminder appears only for the actions numbered up to kOpenFolder, whose commands hold
    // paths.
    if (action <= kOpenFolder)
        ShowAppMessage("The Command Wizard has now filled out the command parameters for you.\r\rIf you plan to move the "
                       "files when you write the CD, you should adjust any\rpaths in the command now.",
                       mtInformation, mbOKOnly);
}

// The menu's folder is the disc: until the menu has one, there is nothing to
// name a file from, so it is saved first (Save As, in the folder the disc is
// made from).
bool CommandWizard::MenuHasFolder() {
    if (main_.hasFile_ && !main_.folder_.empty()) return true;
    if (ShowAppMessage("The folder this menu is saved in becomes the disc, and the files its buttons open belong in "
                       "that folder.\r\rSave the menu now, in the folder you will make the disc from?",
                       mtConfirmation, mbYes | mbNo) != mrYes)
        return false;
    // False when the user says No, when Save As fails or is cancelled, or when the save leaves no
    // folder.
    return main_.SaveMenuAs() && !main_.folder_.empty();
}

void CommandWizard::BrowseForTarget() {
    if (!MenuHasFolder()) return;
    std::string path;
    switch (action_) {
    case kOpenFolder:
        // Every choice but a sub-menu goes through PathForDisc, which may offer to copy it into
        // the menu's folder; a sub-menu keeps only its file name.
        if (SelectFolder(hwnd(), "Open Target Folder", path)) targetBox.SetText(PathForDisc(path, true));
        break;
    case kSubMenu:
        if (ui::RunOpenDialog(hwnd_, "Halvane Menu (*.mng)|*.MNG", "Open Target Menu", path, true))
            targetBox.SetText(FileNamePart(path));
        break;
    case kStartApplication:
        if (ui::RunOpenDialog(hwnd_, "Applications (*.exe)|*.EXE", "Open Target Application", path, true))
            targetBox.SetText(PathForDisc(path, false));
        break;
    default:
        if (ui::RunOpenDialog(hwnd_, "All Files (*.*)|*.*", "Open Target File", path, true))
            targetBox.SetText(PathForDisc(path, false));
        break;
    }
}

namespace {

// A whole folder tree, as Explorer copies it, without its questions.
bool CopyFolder(const std::string& from, const std::string& to) {
    std::string src = from, dst = to;
    while (!src.empty() && src.back() == '\\') src.pop_back();
    // SHFileOperation reads pFrom and pTo as lists ended by two nulls: the null pushed here and
    // the string's own terminator make them.
    src.push_back('\0');
    dst.push_back('\0');
    SHFILEOPSTRUCTA op{};
    op.wFunc = FO_COPY;
    op.pFrom = src.c_str();
    op.pTo = dst.c_str();
    op.fFlags = FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_NOERRORUI | FOF_SILENT;
    // Success needs a zero result, no aborted operation, and the destination folder existing
    // afterwards.
    return SHFileOperationA(&op) == 0 && !op.fAnyOperationsAborted && fs::FolderExists(to);
}

}  // namespace

std::string CommandWizard::PathForDisc(const std::string& chosen, bool folder) {
    // The disc is made from the menu's folder, which Browse has asked for first.
    return CommandPathForDisc(chosen, folder, main_.folder_);
}

std::string OfferCopyIntoMenuFolder(const std::string& chosen, bool folder, const std::string& menuFolder,
                                    const std::string& question) {
    // Nothing is asked when there is no menu folder or the choice already lies inside it, and the
    // choice comes back unchanged.
    if (menuFolder.empty() || PathOnDisc(chosen, menuFolder).OnDisc) return chosen;
    std::string name = chosen;
    while (name.size() > 3 && name.back() == '\\') name.pop_back();
    name = FileNamePart(name);
    // Fills in the question: the first %1 becomes the chosen path, and the first %2 the menu
    // folder as FolderForText writes it.
    auto filled = [&](std::string text) {
        for (const auto& [mark, value] : {std::pair<std::string, std::string>{"%1", chosen}, {"%2", FolderForText(menuFolder)}})
            if (const size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
        return text;
    };
    // If there is no name to copy under, or the answer is No, the chosen path is returned as it
    // is.
    if (name.empty() || ShowAppMessage(filled(question), mtConfirmation, mbYes | mbNo) != mrYes) return chosen;
    // A file of that name already there is used when it is the same file, and
    // never replaced when it is another: the copy takes a free name.
    const std::string root = WithBackslash(menuFolder);
    // Only files are compared; a folder whose name is already taken always gets a new name.
    if (!folder && fs::FileExists(root + name) && SameFileContents(chosen, root + name)) return root + name;
    // The test given to FreeName is true when a file or a folder of that name exists in the menu
    // folder.
    name = FreeName(name, [&](const std::string& n) { return fs::FileExists(root + n) || fs::FolderExists(root + n); });
    // A folder is copied as a whole tree; a file is copied over any existing target with flushed
    // durability.
    const bool copied = folder ? CopyFolder(chosen, root + name)
                               : fs::CopyFileOver(chosen, root + name, fs::Durability::Flushed);
    // On failure the user is told, and the original path is kept, so the command still points
    // outside the folder.
    if (!copied) {
        ShowAppMessage("\"" + chosen + "\" could not be copied into " + FolderForText(menuFolder) + ".", mtError, mbOKOnly);
        return chosen;
    }
    return root + name;
}

std::string CommandPathForDisc(const std::string& chosen, bool folder, const std::string& menuFolder) {
    // %1 and %2 in the question become the chosen path and the menu folder.
    const std::string used = OfferCopyIntoMenuFolder(
        chosen, folder, menuFolder, "\"%1\" is not in the menu's folder, so it will not be on the disc.\r\rCopy it into %2?");
    // The path, copied or not, goes through PathOnDisc against the menu folder, and its Path is
    // what the command gets.
    return PathOnDisc(used, menuFolder).Path;
}
