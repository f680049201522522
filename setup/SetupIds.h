// Control ids of the setup window, for its keyboard order and for tests that
// drive it from outside.
#pragma once

namespace setup_ids {
enum : int {
    Command2000 = 4001,  // "&Next >"
    Command2001,         // "< &Back"
    Command1,            // "&Cancel" / "&Close"
    Command3,            // "&Launch Sample"
    Text1 = 4010,        // installation folder
    DirectoryListBox1,
    DriveComboBox1,
    Text2,               // Start menu group
    List1,               // existing groups
    Check1001 = 4020,    // desktop shortcuts 1001 to 1005
    Check2 = 4030,       // the .mng file type
    ProgressBar1 = 4040,
    lblStat000 = 4050,   // the uninstaller's three status glyphs
    lblStat001,
    lblStat002,
    unremovedItems = 4060,        // items the uninstaller could not remove
    pnlStage000 = 4100,  // stage panels 4100 to 4107
};
}  // namespace setup_ids
