/*
 * Builds the small search progress window, then updates its folder line while the search runs.
 * Open centres the window on the screen and shows it without taking the focus. Cancel disables
 * itself, shows "Wait..." and sets the process-wide cancel flag, which the search reads before
 * each folder.
 */
#include "SearchWindow.h"

#include "TargetSearch.h"

bool SearchWindow::Open(HWND owner) {
    const DWORD style = WS_POPUP | WS_CAPTION;
    const DWORD ex = WS_EX_TOOLWINDOW;
    if (!Create(" Target not found... searching:", style, ex, owner)) return false;
    SetBackColor(GetSysColor(COLOR_BTNFACE));
    // The client area is 466 by 58 pixels, and AdjustWindowRectEx adds the caption and borders to
    // give the outer size that is centred below.
    RECT r{0, 0, 466, 58};
    AdjustWindowRectEx(&r, style, FALSE, ex);
    const int w = r.right - r.left, h = r.bottom - r.top;
    SetWindowPos(hwnd(), HWND_TOP, (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w,
                 h, SWP_NOACTIVATE);
    const ui::FontSpec tahoma{"Tahoma", 8};
    folderLabel = Add(std::make_unique<ui::Label>(this));
    folderLabel->SetBounds(8, 8, 450, 13);
    folderLabel->SetFont(tahoma);
    folderLabel->WordWrap = false;
    emptyLabel = Add(std::make_unique<ui::Label>(this));
    emptyLabel->SetBounds(8, 80, 100, 13);
    cancelButton.Create(hwnd(), "&Cancel", 357, 27, 101, 26, IDCANCEL);
    SendMessageA(cancelButton.hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(ui::SharedFont(tahoma)), TRUE);
    cancelButton.onClick = [this](ui::Button&) { CancelSearch(); };
    ShowWindow(hwnd(), SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd());
    return true;
}

void SearchWindow::ShowFolder(const std::string& folder) {
    if (!folderLabel) return;
    folderLabel->SetText(folder);
    Repaint();
}

void SearchWindow::CancelSearch() {
    // Disabled first so that a second click is ignored. The search only sees the flag at its next
    // folder, which is why the button says "Wait...".
    EnableWindow(cancelButton.hwnd(), FALSE);
    cancelButton.SetText("Wait...");
    RequestSearchCancel();
}
