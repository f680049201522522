// The decisions of the editor's two wizards that need no window: the command
// text the Button Command Wizard writes and the order of its pages, and the
// names, menu lists and package order of the Create Autorun Application wizard.
#pragma once

#include <string>
#include <vector>

// --- Button Command Wizard ---

enum WizardAction : int {
    kOpenDocument = 0, kStartApplication, kOpenFolder, kInternetSite, kSubMenu,
    kShowMessage, kNoActionSound, kNoAction, kSendEmail, kExitButton,
};

struct WizardTexts {
    std::string Target;   // the file, program, folder or sub-menu (Text1)
    std::string Address;  // the web or e-mail address (Text2)
    std::string Message;  // the message to show (Text3)
    std::string Subject;  // the e-mail's subject (Text4)
};

// The command text the wizard writes for an action.
std::string WizardCommand(int action, const WizardTexts& texts);
// The step shown after moving from step (0 actions, 1 menu action, 2 target,
// 3 finished) forward or back: actions without a target page skip it, a
// sub-menu skips the menu action page; never below 0.
int WizardStep(int action, int step, bool forward);
// A path chosen in a file or folder dialog, made relative to the root of the
// drive the menu runs from: its first two characters (drive and colon) go.
std::string WithoutDrive(const std::string& path);

// --- Create Autorun Application wizard ---

// ".exe" appended unless the text ends in ".exe" in any letter case.
std::string WithExeExtension(const std::string& text);
// What Browse leaves in the box: ".exe" appended as above, then every ".mng"
// (exact case) taken out.
std::string AfterBrowse(const std::string& text);
// The part after the last backslash or colon.
std::string FileNamePart(const std::string& path);
// The folder part, ending in exactly one backslash (empty for a bare name).
std::string FolderPart(const std::string& path);
std::string WithBackslash(const std::string& folder);
// More than eight characters before ".exe" (the name longer than 12).
bool NameLongerThanEightThree(const std::string& fileName);

// The menus offered in step 2, without ".mng", in the order shown: the
// document's menu (or, for a menu never saved, the folder's first) at the top and
// ticked, the first file in its place, the others in folder order.
std::vector<std::string> MenuChoices(const std::vector<std::string>& folderFiles, const std::string& documentFileName);
// The package's menu files (with ".mng") from the ticked captions in their order,
// the default exchanged into the first place.
std::vector<std::string> PackageOrder(const std::vector<std::string>& ticked, const std::string& defaultCaption);
