/*
 * Wraps the standard list box and progress bar controls through their window messages; every call
 * but Create does nothing, or returns 0, -1 or an empty string, while the control has no window.
 */
#include "ListControls.h"

#include <commctrl.h>

namespace ui {

bool ListBox::Create(HWND parent, int x, int y, int w, int h, int id) {
    // LBS_NOINTEGRALHEIGHT keeps the exact height asked for instead of rounding it to whole rows;
    // LBS_NOTIFY makes the box send the selection and double-click notifications that Notified
    // turns into events.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    if (!CreateControl("LISTBOX", WS_EX_CLIENTEDGE, style, "", x, y, w, h, parent, id)) return false;
    Finish();
    return true;
}

void ListBox::Clear() {
    if (!hwnd_) return;
    SendMessageA(hwnd_, LB_RESETCONTENT, 0, 0);
    // AddItem only ever widens the horizontal extent, so emptying the list sets it back to zero to
    // drop the sideways scroll bar.
    SendMessageA(hwnd_, LB_SETHORIZONTALEXTENT, 0, 0);
}

void ListBox::AddItem(const std::string& text) {
    if (!hwnd_) return;
    SendMessageA(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // A line wider than the box scrolls sideways instead of being cut off.
    HDC dc = GetDC(hwnd_);
    // Measures with the font the list box draws with, not the default font of a fresh DC.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(hwnd_, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    const LRESULT extent = SendMessageA(hwnd_, LB_GETHORIZONTALEXTENT, 0, 0);
    // The extent only grows, to the widest line plus 8 pixels of margin: a line of 120 pixels sets
    // it to 128 unless it is already wider.
    if (size.cx + 8 > extent) SendMessageA(hwnd_, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(size.cx + 8), 0);
}

int ListBox::Count() const { return hwnd_ ? static_cast<int>(SendMessageA(hwnd_, LB_GETCOUNT, 0, 0)) : 0; }

std::string ListBox::Item(int index) const {
    if (!hwnd_ || index < 0 || index >= Count()) return {};
    const LRESULT n = SendMessageA(hwnd_, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (n <= 0) return {};
    // One extra char for the terminator LB_GETTEXT writes; the resize cuts it off again.
    std::string s(static_cast<size_t>(n) + 1, '\0');
    SendMessageA(hwnd_, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<size_t>(n));
    return s;
}

int ListBox::ItemIndex() const { return hwnd_ ? static_cast<int>(SendMessageA(hwnd_, LB_GETCURSEL, 0, 0)) : -1; }

void ListBox::SetItemIndex(int index) {
    if (hwnd_) SendMessageA(hwnd_, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

LRESULT ListBox::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_GETDLGCODE && lp) {
        // Enter opens the selected item instead of pressing the default button.
        const MSG* m = reinterpret_cast<const MSG*>(lp);
        // DLGC_WANTMESSAGE makes the dialog manager pass this Enter to the list box, where the
        // WM_KEYDOWN branch below takes it.
        if (m->message == WM_KEYDOWN && m->wParam == VK_RETURN) return DLGC_WANTMESSAGE;
    }
    if (msg == WM_KEYDOWN && wp == VK_RETURN) {
        if (onDblClick && ItemIndex() >= 0) onDblClick();
        return 0;
    }
    return Control::HandleMessage(msg, wp, lp);
}

bool ListBox::Notified(UINT msg, WPARAM wp, LPARAM) {
    if (msg != WM_COMMAND) return false;
    if (HIWORD(wp) == LBN_SELCHANGE && onClick) onClick();
    if (HIWORD(wp) == LBN_DBLCLK && onDblClick) onDblClick();
    // Every WM_COMMAND counts as handled, including those with no handler set.
    return true;
}

bool ProgressBar::Create(HWND parent, int x, int y, int w, int h, int id) {
    if (!CreateControl(PROGRESS_CLASSA, 0, WS_CHILD | WS_VISIBLE, "", x, y, w, h, parent, id)) return false;
    // The range is set to 0..100 here, so positions are percents.
    SendMessageA(hwnd_, PBM_SETRANGE32, 0, 100);
    return true;
}

void ProgressBar::SetPosition(int percent) {
    if (hwnd_) SendMessageA(hwnd_, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
}

int ProgressBar::Position() const { return hwnd_ ? static_cast<int>(SendMessageA(hwnd_, PBM_GETPOS, 0, 0)) : 0; }

}  // namespace ui
