// The decisions of the editor's two wizards that need no window: the command
// text the Button Command Wizard writes and the order of its pages, and the
// names, menu lists and package order of the Create Autorun Application wizard.
#pragma once

#include <functional>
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

// --- Paths on the disc ---

// The menu folder is the root of the disc. A file or folder in it or below it is
// named from there ("\docs\manual.txt"; the menu folder itself is "\"); anything
// else is not on the disc and keeps its path from the root of its own drive,
// where the user may still put it by hand.
struct DiscPath {
    bool OnDisc = false;
    std::string Path;
};
// menuFolder ends with a backslash; empty when no menu folder is known.
DiscPath PathOnDisc(const std::string& chosen, const std::string& menuFolder);
// name, or the first of "name (2).ext", "name (3).ext", ... that taken refuses.
std::string FreeName(const std::string& name, const std::function<bool(const std::string&)>& taken);

// The wizard's controls as a button's command and switches fill them in when
// it is opened on that button: its action, the texts of its pages and the menu
// action (0 stay, 1 minimise, 2 close).
struct WizardStart {
    int Action = kOpenDocument;
    WizardTexts Texts;
    int AfterClick = 0;
    bool Maximize = false;
};
WizardStart WizardStartFor(const std::string& command, bool minimize, bool exitMenu, bool maximize);

// --- The menus of one disc ---

// A saved menu and the commands of its buttons.
struct MenuLinks {
    std::string File;  // "main.mng"
    std::vector<std::string> Commands;
};
// The sub-menu a command goes to, in lower case; empty for any other command.
std::string SubMenuOf(const std::string& command);
// The menus start reaches through its buttons' sub-menu commands, start first,
// then in the order they are reached; names as the folder spells them. A sub-menu
// the folder does not hold is left out.
std::vector<std::string> ReachableMenus(const std::vector<MenuLinks>& menus, const std::string& start);
// The menu a disc most likely starts with. The candidates are the menus no menu
// outside their own circle names: a menu no other menu names, or a main menu
// whose sub-menus name it back. Of these, those that reach the most menus (a
// menu left over in the folder reaches only itself); then, of menus no other
// menu names, the open one when it is among them, else the first by name; of
// menus named back, the one that names the most menus, then the first by name
// (there the open menu says nothing: a sub-menu is opened as often as the main
// menu).
std::string ProposedDefaultMenu(const std::vector<MenuLinks>& menus, const std::string& openMenu);

// The last choices of the autorun wizard for one menu folder.
struct AutorunChoices {
    std::string Folder;               // ends with a backslash
    std::string Default;              // "main.mng"
    std::vector<std::string> Menus;   // the ticked menus, "main.mng", ...
};
constexpr size_t kRememberedDiscFolders = 20;
// One folder a line: folder, default and the ticked menus, parted by "|", which
// no Windows path holds. Lines that do not fit are left out.
std::vector<AutorunChoices> ParseAutorunChoices(const std::string& text);
std::string FormatAutorunChoices(const std::vector<AutorunChoices>& all);
// Puts c first, in place of an earlier entry for its folder (the letter case of
// folders does not count), and keeps the kRememberedDiscFolders most recent.
void RememberAutorunChoices(std::vector<AutorunChoices>& all, const AutorunChoices& c);
const AutorunChoices* FindAutorunChoices(const std::vector<AutorunChoices>& all, const std::string& folder);
