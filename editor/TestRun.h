// Test Menu: the real player, as the editor carries it, plays the open document
// now, unsaved changes included, with the menu folder standing for the disc. The
// document and the player packed with it go to a private folder in the user's
// temporary folder, never over the user's files, and that folder goes when the
// player ends (or when the editor does, which then closes the player first). What
// a crash or the end of the session left there goes when the next editor starts.
#pragma once

#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "MenuDocument.h"

class TestRun {
public:
    TestRun() = default;
    // Ends the run, and waits for the runs being ended (the window has gone by then).
    ~TestRun();
    TestRun(const TestRun&) = delete;
    TestRun& operator=(const TestRun&) = delete;

    // Plays doc, saved as fileName, with the menus of menuFolder (ending with a
    // backslash) beside it: its sub-menus come from there, the document standing
    // in for its own file. The player runs as if menuFolder were the disc. False
    // after the reason was shown to the user.
    bool Start(const MenuDocument& doc, const std::string& fileName, const std::string& menuFolder);
    // Whether the player still runs; once it has ended, removes what the run
    // wrote (as soon as the system lets go of the player's file).
    bool Running();
    // Whether files of a finished run are still waiting to be removed.
    bool Pending() const { return !folder_.empty(); }
    // Brings the player's menu to the front (restored if minimised).
    void BringToFront() const;
    // Ends the run without waiting for the player: it is asked to close, and a
    // thread of its own ends it if it has not closed within a few seconds, then
    // removes what the run wrote. atSessionEnd: the player is ended at once and
    // its files removed before returning, as Windows leaves no time for more.
    void End(bool atSessionEnd = false);
    // Removes the folders in the temporary folder of runs whose editors no longer
    // run (a crash, the end of the session), unless their player still plays.
    // For the start of an editor, before its own first run.
    static void RemoveLeftOverFolders();

private:
    bool RemoveFiles();

    PROCESS_INFORMATION process_{};
    std::string folder_;  // the run's own folder, ending with a backslash
    std::vector<std::thread> enders_;  // runs being ended
};
