// ShownMenu and ShownButton: one menu and its buttons as the player holds them while
// the menu is on screen. Pictures are owned by the records; the controls belong to
// the menu window and are only referred to here.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "PixelSurface.h"

namespace ui {
class Image;
class Button;
}  // namespace ui

struct ShownButton {
    // State pictures 0 normal, 1 highlighted, 2 pressed; the fourth slot is reserved.
    std::array<std::unique_ptr<PixelSurface>, 4> Images;
    ui::Image* PictureControl = nullptr;  // owned by the menu window
    ui::Button* KeyControl = nullptr;     // owned by the menu window
    std::string Caption;
    std::string Command;
    std::string Argument;
    std::string Shortcut;
    int32_t MinimizeMenu = 0;
    std::string Description;
    int32_t MaximizeWindow = 0;
    int32_t ExitMenu = 0;
    int32_t Left = 0;
    int32_t Top = 0;
};

constexpr int kBackgroundSlot = 0;
constexpr int kGlyphSlot = 21;

struct ShownMenu {
    // Slot 0: picture 0 is the menu background. Slots 1..20: the buttons. Slot 21:
    // pictures 0..2 of the minimise/exit glyph.
    std::array<ShownButton, 22> Buttons;
    int32_t ButtonCount = 0;
    bool AnimateTitle = false;
    std::string MenuText;
    int32_t Position = 0;
    std::string Title;
    int32_t MenuTextShadow = 0;
    int32_t ButtonAnimation = 0;
};

// The character after the first "&" of a caption, or empty when there is none
// ("E&xit" gives "x", "A&&B" gives "&").
std::string ShortcutOf(const std::string& caption);

// The window state asked of a started program: 0 normal, 1 or -1 maximised,
// anything else hidden.
enum class ShowState { Normal, Maximized, Hidden };
ShowState ShowStateOf(int32_t maximizeWindow);
