// The search for a button's target that is not where its command says: likely
// places first, then the folders below the player, then the whole drive. Also the
// operating-system services that the search and the command launcher share, so
// that both can run against a made-up file system.
#pragma once

#include <string>
#include <vector>

// One entry of a folder listing.
struct DirEntry {
    std::string Name;  // as the file system spells it
    bool IsFolder = false;
    bool Hidden = false;
    bool System = false;
    bool Link = false;  // a junction or symbolic link
};

// Show commands for Execute.
enum : int { kShowHidden = 0, kShowNormal = 1, kShowMaximized = 3 };
// Failures of Execute that the launcher tells apart; any other non-zero code is
// some other failure.
enum : int { kExecFileNotFound = 2, kExecNoAssociation = 31 };

// The operating system as the launcher and the search see it. Paths are 8-bit
// Windows paths with backslashes; folders passed in end with a backslash.
class ShellServices {
public:
    virtual ~ShellServices() = default;
    // A file of that name exists; hidden and system files count, folders do not.
    virtual bool FileExists(const std::string& path) = 0;
    // A file of that name exists and is neither hidden nor system; folders do not count.
    virtual bool NormalFileExists(const std::string& path) = 0;
    // The entries of folder matching pattern ("*.*", "*.htm"), "." and ".." included
    // where the system reports them, hidden ones with their flags. False when the
    // folder cannot be listed; a folder without matches lists as empty.
    virtual bool ListFolder(const std::string& folder, const std::string& pattern,
                            std::vector<DirEntry>& entries) = 0;
    // The Windows folder, or empty when the system reports none.
    virtual std::string WindowsFolder() = 0;
    // The user's temporary folder, or empty.
    virtual std::string TempFolder() = 0;
    // Creates a new file holding text; false when it exists already or cannot be made.
    virtual bool CreateSmallFile(const std::string& path, const std::string& text) = 0;
    virtual bool RemoveFile(const std::string& path) = 0;
    // The program the system associates with file (folder: default folder, may be
    // empty). False when there is none.
    virtual bool FindAssociatedProgram(const std::string& file, const std::string& folder, std::string& program) = 0;
    // Starts file through the shell without waiting for it. owner is the window
    // handle. 0 on success, kExecFileNotFound, kExecNoAssociation or another code.
    virtual int Execute(void* owner, const std::string& verb, const std::string& file,
                        const std::string& parameters, const std::string& folder, int showCommand) = 0;
};

// The root a command's "\..." path is taken from: "E:" for a player in E:\Menu\,
// "\\server\share" for a player on a network share.
std::string DriveOf(const std::string& playerFolder);

// What the search needs of the player's windows.
class SearchUi {
public:
    virtual ~SearchUi() = default;
    // Lets pending window messages run (this is how Cancel gets clicked).
    virtual void ProcessMessages() = 0;
    // The folder of the running player, ending with a backslash.
    virtual std::string PlayerFolder() const = 0;
    // The root of the disc, without its last backslash: the player's drive, or the
    // menu folder when the editor plays a menu that is not on a disc yet.
    virtual std::string DiscRoot() const { return DriveOf(PlayerFolder()); }
    // Creates and shows the search window (not modal).
    virtual void ShowSearchWindow() = 0;
    // The search window's folderLabel shows the folder being searched.
    virtual void ShowSearchFolder(const std::string& folder) = 0;
    // Frees the search window.
    virtual void FreeSearchWindow() = 0;
};

// The search window's Cancel button calls this; the running tree search ends at
// the next folder. Every tree search clears it when it starts.
void RequestSearchCancel();
bool SearchCancelRequested();

// Breadth-first search below start (ending with a backslash) for a file whose
// lower-case name equals name (given in lower case). Result: the path as the disk
// spells it, name alone when cancelled, or "-1" when the tree has no such file.
// With showWindow the search window appears from the 21st folder on.
std::string SearchTree(const std::string& name, bool showWindow, const std::string& start, ShellServices& shell,
                       SearchUi& ui);

// Where a missing target may be: the file found, the bare file name when the user
// cancelled the drive search, or path unchanged when nothing was found.
std::string FindTarget(const std::string& path, ShellServices& shell, SearchUi& ui);

// The places FindTarget tries before it searches folder trees, in order, with
// the candidates that hold two backslashes in a row already left out.
// discRoot as SearchUi::DiscRoot gives it; empty: the player's drive.
std::vector<std::string> TargetCandidates(const std::string& path, const std::string& playerFolder,
                                          const std::string& discRoot = "");
