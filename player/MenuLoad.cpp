/*
 * Reads one packaged menu from the open stream in a fixed order. The order is the header, then
 * every menu field, then the button records, then the pictures. Each menu field is read by its
 * declared type, so the stream stays aligned even for fields the player ignores. Button records
 * follow the header's count, and pictures follow only when that count is sane. A field or picture
 * error sets FileError rather than stopping early, except where noted.
 */
#include "MenuLoad.h"

#include <algorithm>

#include "MenuBehavior.h"
#include "MenuDocument.h"

using menu_behavior::ClampPlace;

bool ReadMenuIntoRecords(ShownMenu& menu, LoadedMenu& loaded) {
    if (!ReadMenuHeader(loaded.Header)) return false;
    menu.ButtonCount = std::min<int>(loaded.Header.buttonCount, kMaxButtons);
    MenuTextFormat& t = loaded.Text;
    int32_t photo = 0;
    // All fields are read, not only the used ones, because skipping one would shift every later
    // read.
    for (int n = 1; n <= kMenuFieldCount; ++n) {
        const uint8_t type = MenuFieldType(n);
        std::string text;
        int32_t value = 0;
        if (type == ftText) text = ReadTextField();
        else if (type == ftColor) value = ReadColorField();
        else value = ReadIntField();
        switch (n) {
        case 1: menu.Title = text; break;
        case 2: menu.AnimateTitle = value != 0; break;
        case 3: menu.MenuText = text; break;
        case 4: menu.Position = value; break;
        case 8: menu.ButtonAnimation = value; break;
        case 18: t.FontName = text; break;
        case 19: t.FontSize = value; break;
        case 20: t.Bold = IsFlagSet(value); break;
        case 21: t.Italic = IsFlagSet(value); break;
        case 22: t.Underline = IsFlagSet(value); break;
        case 23: t.Alignment = value; break;
        case 24: t.Color = value; break;
        case 39: menu.MenuTextShadow = value; break;
        case 40: t.ShadowColor = value; break;
        case 47: t.Left = ClampPlace(value); break;
        case 48: t.Top = ClampPlace(value); break;
        case 49: t.Width = ClampPlace(value); break;
        case 50: t.Height = ClampPlace(value); break;
        case 51: photo = value; break;
        default: break;
        }
    }
    loaded.PhotoStyle = photo != 0;

    // Loops over the header's count, not the clamped ButtonCount, so every record is consumed.
    for (int i = 1; i <= loaded.Header.buttonCount; ++i) {
        // A damaged count above 20 still has its fields read past, into a scratch record.
        ShownButton scratch;
        ShownButton& b = i <= kMaxButtons ? menu.Buttons[i] : scratch;
        b.Caption = ReadTextField();
        b.Command = ReadTextField();
        b.Argument = ReadTextField();
        b.Description = ReadTextField();
        b.MinimizeMenu = ReadIntField();
        b.ExitMenu = ReadIntField();
        b.Shortcut = ReadTextField();
        b.MaximizeWindow = ReadIntField();
        // Places far beyond any menu would overflow the window's arithmetic and
        // make the entry animation endless.
        b.Left = ClampPlace(ReadIntField());
        b.Top = ClampPlace(ReadIntField());
    }
    // Example: a count of 25 fills records 1 to 20, reads five into scratch, sets FileError and
    // returns without reading pictures, so earlier bitmaps stay.
    if (FileError || loaded.Header.buttonCount > kMaxButtons) {
        FileError = 1;
        return true;
    }
    ReadImage(*menu.Buttons[kBackgroundSlot].Images[0]);
    // Reading stops at the first damaged picture, leaving later buttons' pictures as they were.
    for (int i = 1; i <= menu.ButtonCount && !FileError; ++i)
        for (int s = 0; s < 3; ++s) ReadImage(*menu.Buttons[i].Images[s]);
    // Photo-style menus store no glyph pictures, so reading them would consume data that is not
    // there.
    if (!loaded.PhotoStyle && !FileError)
        for (int s = 0; s < 3; ++s) ReadImage(*menu.Buttons[kGlyphSlot].Images[s]);
    return true;
}
