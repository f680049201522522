// The player's menu window: the background picture the editor rendered, the button
// pictures and the menu text over it, mouse, keyboard and wheel handling, window
// placement, entry animations, title scrolling and the minimise/exit glyph.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "Application.h"
#include "Bitmap32.h"
#include "Button.h"
#include "Form.h"
#include "ShownMenu.h"
#include "MenuLoad.h"
#include "ErrorSwitches.h"
#include "MenuBehavior.h"
#include "Sounds.h"

// The window's menu loader keeps its name; the Win32 resource function of the same
// name is not used here.
#undef LoadMenu

class AboutBox;

class MenuWindow : public ui::Form {
public:
    MenuWindow();
    ~MenuWindow() override;

    // Creates the window and runs the start sequence.
    bool Start();
    bool LoadMenu(const std::string& name);
    void PlayExitSoundToItsEnd();
    void PlaceWindow(int code);
    void AnimateButtons();
    void ShowDescription(int n);
    void HighlightButton(int n);
    void ShowButtonState(int n, int state, bool withDescription);

    // Sounds of the player's sound scheme.
    void PlayEventSound(sounds::Event e, int n, bool synchronous);

    // What the command launcher needs of the window.
    ShownMenu Menu;
    // The disc's folder the player plays from (its sounds, icon, error switches and
    // the commands' "%" paths), ending with a backslash: the player's own folder,
    // or the menu folder the editor names with "/disc FOLDER" when it plays a menu
    // that is not on a disc yet.
    std::string PlayerFolder;
    // The root of the disc that commands' "\..." paths start from, without its last
    // backslash: the player's drive, or that menu folder.
    std::string DiscRoot;
    // Where the executable with the menus is, ending with a backslash.
    std::string ProgramFolder;
    std::string ExeName;
    std::string MessageCaption;
    std::string CurrentMenuName;
    bool Ready = false;
    int HighlightedButton = 0;
    int SelectedButton = 0;
    ErrorSwitches Switches;
    ui::Timer endTimer;  // ends the application after an exit
    ui::Timer titleScrollTimer;
    // Runs the command of button n (set by the launcher at start).
    std::function<void(int n)> RunCommand;

    ui::Image* background = nullptr;
    ui::Label* menuTextShadow = nullptr;
    ui::Label* menuText = nullptr;
    ui::Image* minimizeExitGlyph = nullptr;
    ui::Image* PictureControl(int slot) { return pictures_[slot]; }
    ui::Button& KeyControl(int slot) { return *keys_[slot]; }

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void CreateButtonControls();
    void CreateKeyControls(int count);
    void LoadBuiltInSounds();
    void RunSelected();
    void FocusKeyControl(int n);

    // Display scaling. The menu's pictures, places and text box are in pixels at
    // 96 dpi, as the editor drew them; at another scaling of the window's monitor
    // the pictures are smoothly scaled once, and places, box and font follow, so
    // the text fits its box as it did in the editor.
    int WindowDpi() const;
    int Scaled(int length) const;
    // The picture a slot shows in a state at the current scaling.
    ui::Bitmap32& Shown(int slot, int state);
    // Scales the loaded menu's pictures, text and glyph for dpi_; with placeButtons
    // the buttons go to their places too (a loading menu flies them in instead).
    void ApplyScaling(bool placeButtons);

    void ButtonPictureMouseDown(ui::GraphicControl& c, ui::MouseEvent& e);
    void ButtonPictureMouseMove(ui::GraphicControl& c, ui::MouseEvent& e);
    void ButtonPictureMouseUp(ui::GraphicControl& c, ui::MouseEvent& e);
    void KeyControlFocused(ui::Button& b);
    void KeyControlClicked(ui::Button& b);
    void KeyControlKeyDown(ui::Button& b, ui::KeyEvent& e);
    void KeyControlKeyPress(ui::Button& b, ui::KeyEvent& e);
    void BackgroundMouseDown(ui::MouseEvent& e);
    void BackgroundMouseMove(ui::MouseEvent& e);
    void BackgroundMouseUp(ui::MouseEvent& e);
    void MenuTextMouseMove(ui::GraphicControl& c, ui::MouseEvent& e);
    void GlyphMouseDown(ui::MouseEvent& e);
    void GlyphMouseUp(ui::MouseEvent& e);
    void MouseWheel(int delta, bool& handled);
    void ScrollTitle();
    void EndAfterExit();
    void ShowAbout();

    std::array<ui::Image*, 22> pictures_{};
    // The state each picture shows (0 normal, 1 highlighted, 2 pressed; -1 none
    // yet), so that a picture is set only when it changes.
    std::array<int, 22> pictureStates_{};
    std::array<std::unique_ptr<ui::Button>, 22> keys_;
    std::array<const void*, 5> builtIn_{};
    menu_behavior::TitleScroll scroll_;
    bool highlightGuard_ = false;
    int wantedHighlight_ = 0;  // the last highlight asked for while one was being shown
    int menuLoads_ = 0;  // menus loaded so far, this one included
    int pressedButton_ = 0;
    bool restoringFocus_ = false;
    bool moveGuard_ = false;
    bool dragging_ = false;
    int downX_ = 0, downY_ = 0, lastX_ = -100000, lastY_ = -100000;
    int dragLeft_ = 0, dragTop_ = 0;  // the window where the drag began
    bool minimiseRemembered_ = false, exitRemembered_ = false;
    bool photoStyle_ = false;
    MenuTextFormat text_;
    int dpi_ = 96;
    std::array<std::array<ui::Bitmap32, 3>, 22> scaled_;
    std::unique_ptr<AboutBox> about_;
};
