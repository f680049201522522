/*
 * Connects the window-independent launcher to the menu window by implementing each LauncherUi and
 * SearchUi call with the window's own members. The constructor wires the window's RunCommand hook
 * to the launcher, so clicks and keys reach Launcher::RunCommand through this object. The launcher
 * receives the shell_ member by reference; the header declares shell_ before launcher_, so shell_
 * is built first. Sounds, messages, menu loading and ending are each forwarded to the window. The
 * search window is owned here between ShowSearchWindow and FreeSearchWindow.
 */
#include "LauncherHost.h"

#include "Package.h"
#include "SharedRoutines.h"

PlayerLauncher::PlayerLauncher(MenuWindow& form) : form_(form), launcher_(shell_, *this) {
    form_.RunCommand = [this](int n) {
        // Only slots 1 to 20 hold buttons; any other number the window passes is ignored.
        if (n >= 1 && n <= 20) launcher_.RunCommand(n, form_.Menu.Buttons[n]);
    };
}

void PlayerLauncher::PlayClickSound(int n, bool synchronous) {
    form_.PlayEventSound(sounds::Event::Click, n, synchronous);
}

void PlayerLauncher::PlayChangeSound(const std::string& menuName) {
    // The window picks the change sound from its own current menu name, which LoadMenu has just
    // set.
    form_.PlayEventSound(sounds::Event::Change, 0, true);
    (void)menuName;  // the window's current menu is the one just loaded
}

void PlayerLauncher::PlayNoActionSound() { form_.PlayEventSound(sounds::Event::NoAction, 0, true); }

void PlayerLauncher::ShowMessage(const std::string& text, int dlgType) {
    ShowMessageDialog(text, dlgType, mbOKOnly, 0, -1, form_.MessageCaption);
}

bool PlayerLauncher::PackageHasMenu(const std::string& name) {
    std::string n = name;
    return ::PackageHasMenu(n);
}

bool PlayerLauncher::LoadMenu(const std::string& name) { return form_.LoadMenu(name); }

void PlayerLauncher::HideWindow() { form_.Show(false); }

void PlayerLauncher::FormUnload() { form_.PlayExitSoundToItsEnd(); }

// Only starts the timer; the window's EndAfterExit terminates the application when it fires.
void PlayerLauncher::EndPlayer() { form_.endTimer.SetEnabled(true); }

void PlayerLauncher::MinimizePlayer() { ui::Application::Get().Minimize(); }

std::string PlayerLauncher::MessageCaption() const { return form_.MessageCaption; }

bool PlayerLauncher::ErrorSwitch(int line) const {
    switch (line) {
    case 1: return form_.Switches.ReportMissingTargets;
    case 2: return form_.Switches.ReportMissingViewers;
    // Any line other than 1 or 2 reads the third switch.
    default: return form_.Switches.Third;
    }
}

void* PlayerLauncher::OwnerWindow() const { return form_.hwnd(); }

void PlayerLauncher::ProcessMessages() { ui::Application::Get().ProcessMessages(); }

std::string PlayerLauncher::PlayerFolder() const { return form_.PlayerFolder; }
std::string PlayerLauncher::DiscRoot() const { return form_.DiscRoot; }

void PlayerLauncher::ShowSearchWindow() {
    // A second call replaces the window and destroys the earlier one.
    search_ = std::make_unique<SearchWindow>();
    search_->Open(form_.hwnd());
}

void PlayerLauncher::ShowSearchFolder(const std::string& folder) {
    // Does nothing before ShowSearchWindow or after FreeSearchWindow.
    if (search_) search_->ShowFolder(folder);
}

void PlayerLauncher::FreeSearchWindow() { search_.reset(); }
