// The disc check: what the player would do with every button of every packaged
// menu on another machine, where the disc has a drive letter of its own and the
// author's own drives are not there; names a CD or DVD cannot hold; and whether
// the disc fits the usual media. Nothing is run or changed: the disc folder is
// only read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class DiscFindingKind {
    NoPlayer,          // no autorun executable, or no menus packed behind it
    NoAutorunInf,      // Windows would not start the menu by itself
    UnreadableMenu,    // a packaged menu that cannot be read
    MissingTarget,     // the command's file or folder is not on the disc
    FoundElsewhere,    // not where the command says, but the player's search finds it on the disc
    OtherDrive,        // a path on a drive letter: the disc's own letter differs from machine to machine
    NetworkPath,       // a path on a network share (a command's target or a menu's photo)
    DevicePath,        // a device or a raw system path ("\\.\COM1", "CON"), which nothing opens
    MissingSubMenu,    // a sub-menu that is not in the package
    NoExitButton,      // a menu the user can leave only through the window's glyph, if at all
    NameTooLong,       // a file or folder name longer than a Joliet disc holds
    NameCharacters,    // characters a Joliet disc refuses
    Unreadable,        // a file or folder that cannot be read, so no copy of the disc can hold it
    Link,              // a junction or link, which a disc cannot hold
    TooBig,            // larger than a 4.7 GB DVD
    Size,              // the disc's size against the media (a note, not a problem)
};

struct DiscFinding {
    DiscFindingKind Kind = DiscFindingKind::Size;
    bool Problem = true;   // false for notes
    std::string Menu;      // packaged name of the menu, if the finding belongs to one
    int Button = 0;        // 1-based button number, 0 for the menu or the disc
    std::string Caption;   // the button's caption, its "&" taken out
    std::string Text;      // what is wrong, in a sentence
};

// What a button does on another machine.
struct DiscButton {
    std::string Menu;
    int Button = 0;
    std::string Caption;
    std::string Command;
    std::string Action;  // "opens \docs\manual.pdf", "shows menu more.mng", ...
};

// Disc sizes in bytes, whole 2048-byte sectors.
constexpr uint64_t kCd650Bytes = 333000ull * 2048;   // 74-minute CD
constexpr uint64_t kCd700Bytes = 360000ull * 2048;   // 80-minute CD
constexpr uint64_t kDvdBytes = 2295104ull * 2048;    // single-layer DVD (4.7 GB)
// Longest file or folder name a Joliet disc holds, in characters.
constexpr size_t kJolietNameLength = 64;

struct DiscCheckResult {
    std::vector<DiscFinding> Findings;
    std::vector<DiscButton> Buttons;
    uint64_t Bytes = 0;  // the files in whole sectors, as a disc stores them
    int Menus = 0;
    bool Clean() const {
        for (const DiscFinding& f : Findings)
            if (f.Problem) return false;
        return true;
    }
};

// Checks the disc folder (with or without its separator). exeName is the autorun
// executable's name; empty: the one Autorun.inf starts, else "Autorun.exe".
DiscCheckResult CheckDisc(const std::string& folder, const std::string& exeName = "");

// One line for a finding: "main.mng, button 2 "Read Me": ...".
std::string DiscFindingLine(const DiscFinding& f);
