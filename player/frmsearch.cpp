/*
 * Builds and runs the small, non-activating search window. Open creates a captioned tool popup
 * centred on the screen, with a folder label and a Cancel button. ShowFolder writes the folder
 * being searched into that label. The Cancel click raises the shared cancel flag that the tree
 * search checks. Open has to run first, or ShowFolder has no label to write to.
 */
#include "frmsearch.h"

#include "targetsearch.h"

bool TfrmSearchCls::Open(HWND owner) {
    const DWORD style = WS_POPUP | WS_CAPTION;
    const DWORD ex = WS_EX_TOOLWINDOW;
    if (!Create(" Target not found... searching:", style, ex, owner)) return false;
    SetBackColor(GetSysColor(COLOR_BTNFACE));
    RECT r{0, 0, 466, 58};
    // The 466×58 rectangle is the wanted client area; AdjustWindowRectEx grows it by the caption
    // and borders, so the outer size handed to SetWindowPos keeps that client size.
    AdjustWindowRectEx(&r, style, FALSE, ex);
    const int w = r.right - r.left, h = r.bottom - r.top;
    SetWindowPos(hwnd(), HWND_TOP, (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w,
                 h, SWP_NOACTIVATE);
    const ui::FontSpec tahoma{"Tahoma", 8};
    lblDir = Add(std::make_unique<ui::Label>(this));
    lblDir->SetName("lblDir");
    lblDir->SetBounds(8, 8, 450, 13);
    lblDir->SetFont(tahoma);
    lblDir->WordWrap = false;
    Label1 = Add(std::make_unique<ui::Label>(this));
    Label1->SetName("Label1");
    Label1->SetBounds(8, 80, 100, 13);
    Command1.Create(hwnd(), "&Cancel", 357, 27, 101, 26, IDCANCEL);
    Command1.SetName("Command1");
    SendMessageA(Command1.hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(ui::SharedFont(tahoma)), TRUE);
    Command1.onClick = [this](ui::Button&) { Command1_Click(); };
    ShowWindow(hwnd(), SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd());
    return true;
}

void TfrmSearchCls::ShowFolder(const std::string& folder) {
    if (!lblDir) return;
    lblDir->SetText(folder);
    Repaint();
}

void TfrmSearchCls::Command1_Click() {
    // The search sees the flag only at its next folder, so the button is disabled and relabelled
    // meanwhile, and further clicks are ignored.
    EnableWindow(Command1.hwnd(), FALSE);
    Command1.SetText("Wait...");
    RequestSearchCancel();
}
