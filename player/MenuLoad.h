// Reading one packaged menu into the player's records: the fields the player uses,
// the format of the menu text, and the pictures, read straight into the records'
// bitmaps. The window applies the result; this part needs no window.
#pragma once

#include <cstdint>
#include <string>

#include "ShownMenu.h"
#include "MenuFile.h"

struct MenuTextFormat {
    std::string FontName;
    int32_t FontSize = 8;
    bool Bold = false, Italic = false, Underline = false;
    int32_t Alignment = -1;  // 0 left, 1 right, 2 centred; other values change nothing
    int32_t Color = 0;
    int32_t ShadowColor = 0;
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
};

struct LoadedMenu {
    MenuHeader Header;
    MenuTextFormat Text;
    bool PhotoStyle = false;
};

// Reads the menu at the current stream position (its header first) into menu and
// loaded. False when the header is refused (reported already); a damaged field or
// picture sets FileError and the rest is read as far as it goes. Buttons beyond 20
// in a damaged header are not read into the records.
bool ReadMenuIntoRecords(ShownMenu& menu, LoadedMenu& loaded);
