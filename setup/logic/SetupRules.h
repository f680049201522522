// What the setup wizard decides without a window: the checks of the folder and
// group a user types, the default folder, the folders an installation creates,
// the colours of its gradient pictures, and which logged paths the uninstaller
// may touch.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SetupMessage {
    std::string text;  // empty: nothing wrong
    bool error = true;  // an error, else a warning
};

// What setup is asked to do by its command line.
//   (nothing)         the installation wizard
//   /S [/D=FOLDER]    installs without a window or a question, with the
//                     defaults, into FOLDER if given; /D= takes the rest of the
//                     command line, blanks and all, so it comes last
//   /D=FOLDER         the wizard, with FOLDER as the installation folder
//   any other first argument ("/U", as the uninstall shortcut passes): the
//                     uninstaller; /S anywhere makes it silent ("/U /S")
// The uninstaller's copy in its own folder gets the mode, "/F=" with the handle
// it reads the installation folder from and, when silent, "/S" and "/R=" with
// the handle its result goes to. The folder never comes from the command line:
// whoever can start setup could name any folder for the uninstaller to empty
// with administrator rights. Only the program that started the copy holds the
// other end of an inherited pipe.
struct SetupCommand {
    std::string mode;       // the argument that asked for the uninstaller (empty: install)
    bool silent = false;
    std::string folder;     // /D=
    unsigned long folderHandle = 0;  // /F=: where the copy reads its installation folder
    std::string installed;  // the copy's installation folder, as read from there (not parsed)
    unsigned long resultHandle = 0;  // /R=: where the copy tells its result
    bool Uninstall() const { return !mode.empty(); }
};
SetupCommand ParseSetupCommand(const std::vector<std::string>& args);

// The installation folder as typed in the wizard's first page.
SetupMessage CheckInstallPath(const std::string& path);
// The Start menu group; windowsFolderLength is the length of the Windows
// folder's path (a group of 254 minus that many characters still fits).
SetupMessage CheckGroupName(const std::string& name, size_t windowsFolderLength);

// programFiles + "\Halvane " + major; "C:\Program Files" stands in for a system
// that reports no program files folder.
std::string DefaultInstallFolder(std::string programFiles, int major);
// The folder typed in the wizard, with one trailing "/" taken away and a "\"
// ensured at its end.
std::string InstallFolderOf(std::string typed);
// A full path in the one form an installation logs and its uninstall compares,
// with a "\" at its end: backslashes only, no doubled ones (but the two of a
// share), no "." steps, ".." steps taken back (never above the drive or the
// share), no dots and blanks at the end of a step (Windows drops them when it
// makes a folder), an upper-case drive letter. Where a drive's folders exist,
// longName (the long form of an existing path, empty for one that does not
// exist) spells them as the disk does, so that a short "8.3" name gives the
// folder's own name. A path that is neither on a drive nor on a share only loses
// its doubled backslashes and dot steps.
std::string CanonicalFolder(const std::string& full, const std::function<std::string(const std::string&)>& longName);
// A folder beginning with a drive letter and a colon ("C:\...").
bool HasDriveLetter(const std::string& folder);
// The text before each backslash of folder, outermost first, without the
// drive itself ("C:\A\B\" gives "C:\A", "C:\A\B").
std::vector<std::string> FoldersOnTheWay(const std::string& folder);

// One row of a vertical gradient: the colour (0x00RRGGBB) at row of height
// rows, from top to bottom; red is rounded, green and blue are truncated.
uint32_t GradientColor(uint32_t top, uint32_t bottom, int row, int height);

// A path as paths are compared: backslashes only, none at the end, lower case
// (Windows finds names without regard to letter case).
std::string ComparablePath(std::string path);
// The uninstaller's guard: path lies inside one of the folders (any letter
// case, "/" taken as "\"), and names no "." or ".." step that could lead out.
// A folder itself counts as inside when allowSelf is set.
bool InsideAnyOf(const std::string& path, const std::vector<std::string>& folders, bool allowSelf);
// folder is the installation folder or one of the folders that hold it (an
// installation may have created them; only empty folders are removed).
bool HoldsOrIs(const std::string& folder, const std::string& installFolder);
