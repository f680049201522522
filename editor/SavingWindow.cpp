#include "SavingWindow.h"

#include "EditorArt.h"
#include "EditorIds.h"

SavingWindow::~SavingWindow() { delayedHide.SetEnabled(false); }

void SavingWindow::Open(HWND owner) {
    // Not above every window: a question that comes while it shows lies over it.
    if (!Create("Saving", WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW, owner)) return;
    SetBackColor(GetSysColor(COLOR_BTNFACE));
    SetClientSize(153, 49);
    CenterOn(nullptr);
    LoadEditorArt("SAVING", icon_);
    ui::Image* img = Add(std::make_unique<ui::Image>(this));
    img->TransparentColor = RGB(255, 0, 255);
    img->SetPos(10, 8);
    img->SetPicture(&icon_);
    messageLabel.Create(hwnd_, "Saving...", 50, 17, 98, 16, editor_ids::savingText);
    // Left alone, the notice goes after a while.
    delayedHide.SetInterval(3000);
    delayedHide.onTimer = [this] { CloseAfter(0); };
    delayedHide.SetEnabled(true);
    ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd_);
}

void SavingWindow::SetMessage(const std::string& text) {
    messageLabel.SetText(text);
    if (hwnd_) UpdateWindow(hwnd_);
}

void SavingWindow::CloseAfter(unsigned ms) {
    if (ms == 0) {
        delayedHide.SetEnabled(false);
        // Going away must not take the activation from whatever window has it (a
        // colour picker would close).
        if (hwnd_)
            SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
        return;
    }
    delayedHide.SetEnabled(false);
    delayedHide.SetInterval(ms);
    delayedHide.SetEnabled(true);
}

void SavingWindow::PaintExtra(HDC dc) {
    RECT r{0, 0, ClientWidth(), ClientHeight()};
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
}
