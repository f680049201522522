// What the editor does with files dropped on its window: a menu or a style file
// is opened; pictures set the photo background; anything else becomes buttons
// (or, dropped on a button, that button's command).
#pragma once

#include <string>
#include <vector>

enum class DropAction {
    Nothing,
    OpenFile,     // a menu (.mng) or a style file, as File > Open does
    SetPhoto,     // as Set Background Image does
    SetCommand,   // the button under the pointer opens the first file
    AddButtons,   // a new button for each file
};

struct DropPlan {
    DropAction Action = DropAction::Nothing;
    // OpenFile, SetPhoto: the one file; SetCommand, AddButtons: the files in order.
    std::vector<std::string> Files;
};

// files as dropped (full paths; a folder may end with a backslash or not);
// onButton: the pointer is over a button of the preview. A menu or style file
// among the files wins (the first of them); pictures alone (JPEG, PNG, BMP) set
// the first as the photo; otherwise the files become commands.
DropPlan PlanDrop(const std::vector<std::string>& files, bool onButton);

// The caption of a button made for a dropped file: its name without the folder
// and the extension ("Read Me.txt" gives "Read Me"; a folder gives its name).
std::string CaptionForDroppedFile(const std::string& path);
