/*
 * Shows the player's About box as a popup with a modal frame, placed 20 pixels right of and below
 * the owner's top-left corner. ShowAbout builds the box: a link label that opens the maker's page
 * through the shell, and a Close button. The Close button, the window's own close and Escape all
 * end in Close, which only hides the form. PaintExtra draws a soft vertical band, the icon, the
 * name, the maker and the version, and then paints the link label over them.
 */
#include "AboutBox.h"

#include <shellapi.h>

#include "Version.h"

namespace {
const char* const kMakerPage = "https://www.halvane.example/";
}

void AboutBox::ShowAbout(HWND owner, HICON icon) {
    icon_ = icon;
    if (!Create("About", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, owner)) return;
    RECT r{0, 0, 340, 150};
    // Grows the 340 by 150 client rectangle by the caption and frame, so the client area itself
    // keeps that size.
    AdjustWindowRectEx(&r, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, WS_EX_DLGMODALFRAME);
    RECT o;
    GetWindowRect(owner, &o);
    const int w = r.right - r.left, h = r.bottom - r.top;
    SetWindowPos(hwnd(), HWND_TOP, o.left + 20, o.top + 20, w, h, 0);

    linkLabel = Add(std::make_unique<ui::Label>(this));
    linkLabel->SetBounds(84, 86, 240, 16);
    linkLabel->SetText(kMakerPage);
    linkLabel->SetFont({"Tahoma", 8, false, false, true});
    linkLabel->SetColor(RGB(30, 60, 200));
    linkLabel->WordWrap = false;
    // A click hands the page to the shell's "open" verb, which passes it to whatever program is
    // registered for it.
    linkLabel->onMouseUp = [](ui::MouseEvent&) { ShellExecuteA(nullptr, "open", kMakerPage, nullptr, nullptr, SW_SHOWNORMAL); };
    CursorOverride = nullptr;

    closeButton.Create(hwnd(), "&Close", 240, 114, 88, 26, IDCANCEL);
    SendMessageA(closeButton.hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(ui::SharedFont({"Tahoma", 8})), TRUE);
    closeButton.onClick = [this](ui::Button&) { Close(); };
    onClose = [this] { Close(); };
    ShowWindow(hwnd(), SW_SHOW);
    closeButton.SetFocus();
}

void AboutBox::Close() { Show(false); }

LRESULT AboutBox::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_KEYDOWN && wp == VK_ESCAPE) {
        Close();
        return 0;
    }
    return Form::HandleMessage(msg, wp, lp);
}

void AboutBox::PaintExtra(HDC dc) {
    const int w = ClientWidth(), h = ClientHeight();
    // A soft blue-to-white band behind the text, drawn under everything else.
    for (int y = 0; y < h; ++y) {
        // t runs from 0 at the top toward 255 at the bottom, and a zero height divides by 1
        // instead. For example, h = 150 and y = 75 give t = 127, which makes the colour RGB(225,
        // 236, 245).
        const int t = y * 255 / (h ? h : 1);
        ui::GdiObj<HBRUSH> b(CreateSolidBrush(RGB(200 + t / 5, 215 + t / 6, 245)));
        RECT line{0, y, w, y + 1};
        FillRect(dc, &line, b.get());
    }
    if (icon_) DrawIconEx(dc, 20, 20, icon_, 48, 48, 0, nullptr, DI_NORMAL);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(20, 30, 60));
    {
        // The inner block ends the title font's selection before the smaller text font is
        // selected.
        ui::SelectGuard f(dc, ui::CachedFont({"Tahoma", 14, true}));
        TextOutA(dc, 84, 18, "Halvane", 7);
    }
    ui::SelectGuard f(dc, ui::CachedFont({"Tahoma", 8}));
    const char* maker = "Zuvirez Evivevev";
    TextOutA(dc, 84, 46, maker, lstrlenA(maker));
    const char* version = "Version " HALVANE_VER_TEXT;
    TextOutA(dc, 84, 64, version, lstrlenA(version));
    // The link label is a graphic control; draw it on top of the band.
    if (linkLabel) linkLabel->Paint(dc);
}
