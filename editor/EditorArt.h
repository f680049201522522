// The editor's own pictures, carried as resources (resources/Editor.rc) and
// drawn by tools/art.
#pragma once

#include "Bitmap32.h"

// Loads the picture of resource `name` into out; false (and out 0 x 0) when the
// program carries no such picture.
bool LoadEditorArt(const char* name, ui::Bitmap32& out);

// Where the tool bar strip keeps each picture.
namespace art {
enum ToolImage : int {
    New = 0, Open, Save, Autorun, Cut, Copy, Paste, Undo, Redo, Help, Previous, Next, MoveUp, MoveDown,
    AddButton, DeleteButton, Animate, FontColor, Bold, Italic, Underline, AlignLeft, Center, AlignRight,
    ShadowColor, ShadowDepth, Gauge, FontRare, FontSafe, DownArrow, Wizard, TestMenu,
};
}
