// The command launcher: what a menu button does when it is clicked. The command
// text decides (a document, program, folder, web address, e-mail, message, another
// packaged menu, a sound or nothing); the button's switches then minimise or end
// the player.
#pragma once

#include <string>

#include "ShownMenu.h"
#include "TargetSearch.h"

// A button's command as the launcher reads it, before anything is looked up.
enum class CommandKind {
    NoAction,  // "*": the no-action sound only
    Message,   // "$text": a message box
    SubMenu,   // "name.mng": another packaged menu
    Nothing,   // empty: only the button's minimise and exit switches
    Web,       // http..., www..., ftp...
    Mail,      // mailto:...
    Local,     // a document, program or folder ("...\")
};
struct ResolvedCommand {
    CommandKind Kind = CommandKind::Nothing;
    // Web and mail: the address; local: the path, from the root of the disc where
    // the command starts with "\" or beside the player with "%"; sub-
    // menu: the name in lower case; message: the text with its line breaks.
    std::string Target;
    std::string Argument;    // "%CD%" replaced by the player's drive letter
    bool Quoted = false;     // the command came in quotes
};
// discRoot: the folder that is the root of the disc, without its last backslash;
// empty means the player's drive (or share), as on a disc.
ResolvedCommand ResolveCommand(const std::string& command, const std::string& argument,
                               const std::string& playerFolder, const std::string& discRoot = "");

// What the launcher needs of the menu window and the player around it.
class LauncherUi : public SearchUi {
public:
    // The click sound of button n: its file synchronously or asynchronously, or the
    // built-in sound. Called at most once per command; the launcher keeps the
    // played-once switch and lets messages run afterwards.
    virtual void PlayClickSound(int n, bool synchronous) = 0;
    // The change sound for a menu just loaded (name as given to LoadMenu).
    virtual void PlayChangeSound(const std::string& menuName) = 0;
    // "noaction.wav" from the player folder, synchronously; nothing when absent.
    virtual void PlayNoActionSound() = 0;
    // A message box with OK, captioned with the message caption.
    virtual void ShowMessage(const std::string& text, int dlgType) = 0;
    // The package holds a menu of that name (given in lower case).
    virtual bool PackageHasMenu(const std::string& name) = 0;
    // Shows the packaged menu; false when it could not be read (the menu on
    // screen then stays, and the window has said so).
    virtual bool LoadMenu(const std::string& name) = 0;
    virtual void HideWindow() = 0;
    // PlayExitSoundToItsEnd: the exit sound.
    virtual void FormUnload() = 0;
    // Starts the 200 ms end timer and ends the application.
    virtual void EndPlayer() = 0;
    // Minimises the application.
    virtual void MinimizePlayer() = 0;
    // The application title at start ("Halvane"), also after a menu set another.
    virtual std::string MessageCaption() const = 0;
    // Switch 1..3 of "err.txt" (1: report missing targets, 2: report missing viewers).
    virtual bool ErrorSwitch(int line) const = 0;
    // The menu window's handle, owner of what the shell shows.
    virtual void* OwnerWindow() const = 0;
};

class Launcher {
public:
    Launcher(ShellServices& shell, LauncherUi& ui) : shell_(shell), ui_(ui) {}

    // Carries out button n (its record is read at the start; a sub-menu loaded on
    // the way may replace it). Ignored while another command runs.
    void RunCommand(int n, const ShownButton& button);
    bool Busy() const { return busy_; }

    // The program that opens web pages, found through the program associated with
    // ".htm" files; empty when there is none.
    std::string FindBrowser(const std::string& address);

private:
    // Returns at once when the click was heard already in this command.
    void PlayClick(bool synchronous);
    // The end of every command that ran: the menu's minimise and exit switches.
    void ApplyWindowSwitches(const std::string& command, int32_t exitMenu, int32_t minimizeMenu);
    bool LoadPackagedMenu(const std::string& name);

    ShellServices& shell_;
    LauncherUi& ui_;
    bool busy_ = false;
    bool clickPlayed_ = false;
    int button_ = 0;
};
