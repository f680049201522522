// Joins the command launcher to the menu window: the window's sounds, messages,
// menu loading and ending, and the search window.
#pragma once

#include <memory>

#include "MenuWindow.h"
#include "SearchWindow.h"
// Keep the launcher's method names apart from the Win32 macros of the same names.
#undef FindExecutable
#include "Launch.h"
#include "Shell_win32.h"

class PlayerLauncher : public LauncherUi {
public:
    explicit PlayerLauncher(MenuWindow& form);

    void PlayClickSound(int n, bool synchronous) override;
    void PlayChangeSound(const std::string& menuName) override;
    void PlayNoActionSound() override;
    void ShowMessage(const std::string& text, int dlgType) override;
    bool PackageHasMenu(const std::string& name) override;
    bool LoadMenu(const std::string& name) override;
    void HideWindow() override;
    void FormUnload() override;
    void EndPlayer() override;
    void MinimizePlayer() override;
    std::string MessageCaption() const override;
    bool ErrorSwitch(int line) const override;
    void* OwnerWindow() const override;

    void ProcessMessages() override;
    std::string PlayerFolder() const override;
    std::string DiscRoot() const override;
    void ShowSearchWindow() override;
    void ShowSearchFolder(const std::string& folder) override;
    void FreeSearchWindow() override;

private:
    MenuWindow& form_;
    Win32Shell shell_;
    Launcher launcher_;
    std::unique_ptr<SearchWindow> search_;
};
