// The switches of "err.txt" in the player folder: which failures of a button's
// command the player reports to the user.
#pragma once

#include <string>

struct ErrorSwitches {
    bool ReportMissingTargets = true;  // line 1: " cannot find the specified file:"
    bool ReportMissingViewers = true;  // line 2: "You do not appear to have a suitable viewer..."
    bool Third = true;                 // line 3: kept for the file's sake, nothing reads it
};

// A Boolean text as the player's files write them: "True" or "False" in any letter
// case, or a decimal number, where 0 is false and every other number true. Spaces
// around it do not matter. Returns false (value untouched) for any other text.
bool ParseBooleanText(const std::string& text, bool& value);

// The switches from the file's contents. Lines end with CR LF, LF or CR. A line
// that is missing or holds no Boolean text leaves its switch on, as if the file
// said nothing about it, and the lines after it are still read.
ErrorSwitches ParseErrorSwitches(const std::string& contents);

// Reads folder + "err.txt"; all switches on when the file is absent or unreadable.
ErrorSwitches ReadErrorSwitches(const std::string& playerFolder);
