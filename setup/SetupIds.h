// Control ids of the setup window, for its keyboard order and for tests that
// drive it from outside.
#pragma once

namespace setup_ids {
enum : int {
    nextButton = 4001,
    backButton,
    cancelButton,        // "&Cancel", then "&Close"
    launchSampleButton,
    installFolderBox = 4010,
    folderList,
    driveBox,
    groupNameBox,        // the Start menu group
    existingGroups,
    desktopShortcutBox = 4020,  // one per shortcut, in the order of ShortcutRows()
    fileTypeBox = 4030,  // associates the .mng files with the editor
    installProgress = 4040,
    filesRemovedGlyph = 4050,   // the uninstaller's status of each group
    foldersRemovedGlyph,
    fileTypeRemovedGlyph,
    unremovedItems = 4060,      // items the uninstaller could not remove
    stagePanel = 4100,   // one per stage, in the order of SetupWizard::Stage
};
}  // namespace setup_ids
