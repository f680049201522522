/*
 * Lists the built-in styles, with the one copied last already chosen, and on OK copies that
 * style's button templates onto the My Background style's pictures. The skin's template rectangle
 * is copied as is. The mask's rectangle is either copied too or filled, depending on whether the
 * chosen style uses a photo. Cancel ends the dialog with 2 and OK with 1, and Run reports true
 * only when a copy was actually made.
 */
#include "CustomButtonStyleDialog.h"

#include "BuiltInStyles.h"
#include "EditorWindow.h"

namespace {

// The rectangle of the three button templates in a skin picture: columns 0 to
// 95, rows 162 to 192 (row 193 keeps what it had).
constexpr int kLeft = 0, kTop = 162, kRight = 96, kBottom = 193;

// Copies pixel by pixel; when either picture is smaller than the rectangle, nothing at all is
// copied and the target keeps its pixels.
void CopyTemplates(const PixelImage& from, PixelImage& to) {
    if (from.Width() < kRight || from.Height() < kBottom || to.Width() < kRight || to.Height() < kBottom) return;
    for (int y = kTop; y < kBottom; ++y)
        for (int x = kLeft; x < kRight; ++x) to.At(x, y) = from.At(x, y);
}

// Fills the mask's rectangle with 0x00FFFFFF, with the same size check as CopyTemplates.
void WhiteTemplates(PixelImage& mask) {
    if (mask.Width() < kRight || mask.Height() < kBottom) return;
    for (int y = kTop; y < kBottom; ++y)
        for (int x = kLeft; x < kRight; ++x) mask.At(x, y) = 0x00FFFFFFu;
}

}  // namespace

bool CustomButtonStyleDialog::Run() {
    if (!Create("Custom Button Style", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT,
                main_.hwnd()))
        return false;
    SetBackColor(GetSysColor(COLOR_BTNFACE));
    SetClientSize(337, 221);
    CenterOn(main_.hwnd());
    AddPaletteLabel(*this,
                    "This function allows you to copy the buttons from any menu style to the My Background style for "
                    "use on your own background menus. The new button style will then be used until you restart the "
                    "Menu Editor application.",
                    12, 12, 313, 58);
    AddPaletteLabel(*this, "Which button style would you like to use with your custom background?", 12, 80, 313, 30);
    AddPaletteLabel(*this, "Menu Style", 12, 118, 200, 14);
    copiedStyle.Create(hwnd_, 12, 134, 313, 400, 0, false, 28);
    // The combo's item index equals the style's index, which CopyStyle uses to pick from styles_.
    for (int s = 0; s < 15; ++s) copiedStyle.AddItem(BuiltInStyles()[static_cast<size_t>(s)].name);
    copiedStyle.SetItemIndex(main_.lastCopiedStyle_);
    okButton.Create(hwnd_, "&OK", 154, 182, 82, 27, IDOK, true);
    okButton.onClick = [this] { CopyStyle(); };
    cancelButton.Create(hwnd_, "&Cancel", 243, 182, 82, 27, IDCANCEL);
    cancelButton.onClick = [this] { EndModal(2); };
    copiedStyle.SetFocus();
    ShowModal();
    return copied_;
}

void CustomButtonStyleDialog::CopyStyle() {
    // The main window is switched to My Background before its pictures are written; when it shows
    // that style already, StyleChosen is not called again.
    if (main_.styleList.ItemIndex() != kMyBackgroundStyle) {
        main_.styleList.SetItemIndex(kMyBackgroundStyle);
        main_.StyleChosen();
    }
    const int c = copiedStyle.ItemIndex();
    // With nothing chosen the index is negative: nothing is copied and copied_ stays false, but
    // the dialog still closes.
    if (c >= 0 && c < static_cast<int>(main_.styles_.size())) {
        const StyleEntry& chosen = main_.styles_[static_cast<size_t>(c)];
        StyleEntry& background = main_.styles_[kMyBackgroundStyle];
        CopyTemplates(chosen.Skin, background.Skin);
        // Buttons of a style without photo cover the photo completely.
        if (main_.IsPhotoStyle(c)) CopyTemplates(chosen.Mask, background.Mask);
        else WhiteTemplates(background.Mask);
        // Remembered so that the next Run preselects the same style.
        main_.lastCopiedStyle_ = c;
        copied_ = true;
    }
    EndModal(1);
}
