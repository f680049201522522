// The player's sound scheme: which wave files in the player folder replace a
// built-in sound, and in which order they are tried.
#pragma once

#include <string>
#include <vector>

namespace sounds {

// Unscoped so that an event also indexes the table of the five built-in sounds
// (Start to Exit); NoAction has no built-in sound.
enum Event : int {
    Start = 0,  // the player starts
    Select,     // a button becomes highlighted
    Click,      // a button is clicked
    Change,     // a sub-menu has been loaded
    Exit,       // the player closes
    NoAction,   // a "*" command
};
constexpr int kBuiltInCount = 5;

// The name of a packaged menu up to its first full stop ("main.mng" gives "main").
std::string MenuStem(const std::string& menuName);

// File names (without folder) to try in order; the first that exists is played.
// menuName is the current menu for Select and Click and the new menu for Change;
// n is the button number for Select and Click.
std::vector<std::string> Candidates(Event event, const std::string& menuName, int n);

// Name of the built-in wave resource played when no candidate file exists, or
// nullptr for NoAction, which is silent without its file.
const char* BuiltInName(Event event);

}  // namespace sounds
