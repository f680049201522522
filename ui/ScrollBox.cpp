/*
 * A panel whose children are laid out on a content area that can be larger than its client area.
 * x_ and y_ hold the scroll offset, and a child placed at content point x, y sits at x - x_, y -
 * y_ in the client area. SetContentSize and WM_SIZE feed UpdateBars, which sizes the system scroll
 * bars. Both the bars and ScrollTo move the children by hand and keep the offset inside the
 * content. The file also holds a status bar and the open and save file dialogs.
 */
#include "ScrollBox.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <vector>

namespace ui {

bool ScrollBox::Create(HWND parent, int x, int y, int w, int h, bool vertical, bool horizontal) {
    vertical_ = vertical;
    horizontal_ = horizontal;
    return CreateChild(parent, x, y, w, h, (vertical ? WS_VSCROLL : 0) | (horizontal ? WS_HSCROLL : 0));
}

void ScrollBox::SetContentSize(int w, int h) {
    w = std::max(0, w);
    h = std::max(0, h);
    // Setting a bar redraws it at once, which is slow: the same size again (every
    // render of the editor's preview) leaves the bars as they are; a new client
    // size updates them by itself (WM_SIZE).
    if (barsSet_ && w == contentW_ && h == contentH_) return;
    contentW_ = w;
    contentH_ = h;
    UpdateBars();
}

void ScrollBox::Place(HWND child, int x, int y, int w, int h) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&r), 2);
    // Compares the child's current rectangle, in client coordinates, with the target shifted by
    // the offset; a child already in place is left alone.
    if (r.left == x - x_ && r.top == y - y_ && r.right - r.left == w && r.bottom - r.top == h) return;
    SetWindowPos(child, nullptr, x - x_, y - y_, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

void ScrollBox::Place(HWND child, int x, int y) {
    SetWindowPos(child, nullptr, x - x_, y - y_, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
}

int ScrollBox::Clamp(int bar, int pos) const {
    RECT r{};
    GetClientRect(hwnd_, &r);
    // The offset ranges from 0 to content minus view: 500 pixels of content in a 200-pixel view
    // give 0..300, and content smaller than the view gives only 0.
    const int room = bar == SB_VERT ? contentH_ - r.bottom : contentW_ - r.right;
    return std::max(0, std::min(pos, std::max(0, room)));
}

void ScrollBox::ScrollTo(int x, int y) {
    if (!hwnd_) return;
    const int nx = horizontal_ ? Clamp(SB_HORZ, x) : 0;
    const int ny = vertical_ ? Clamp(SB_VERT, y) : 0;
    if (nx == x_ && ny == y_) return;
    // The children move by hand: the system's scrolling of children does nothing
    // while the window is not on screen yet.
    const int dx = x_ - nx, dy = y_ - ny;
    std::vector<HWND> children;
    for (HWND c = GetWindow(hwnd_, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
    HDWP moves = BeginDeferWindowPos(static_cast<int>(children.size()));
    for (HWND c : children) {
        RECT r{};
        GetWindowRect(c, &r);
        MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&r), 2);
        // DeferWindowPos returns null on failure, after which the remaining children are not
        // moved.
        if (moves)
            moves = DeferWindowPos(moves, c, nullptr, r.left + dx, r.top + dy, 0, 0,
                                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (moves) EndDeferWindowPos(moves);
    InvalidateRect(hwnd_, nullptr, TRUE);
    x_ = nx;
    y_ = ny;
    if (vertical_) SetScrollPos(hwnd_, SB_VERT, y_, TRUE);
    if (horizontal_) SetScrollPos(hwnd_, SB_HORZ, x_, TRUE);
}

void ScrollBox::ScrollRowsInView(int y, int h) {
    RECT r{};
    GetClientRect(hwnd_, &r);
    if (y < y_) ScrollTo(x_, y);
    else if (y + h > y_ + r.bottom) ScrollTo(x_, std::min<int>(y, y + h - r.bottom));
}

bool ScrollBox::VerticalBarShown() const {
    return hwnd_ && (GetWindowLongPtrA(hwnd_, GWL_STYLE) & WS_VSCROLL) != 0;
}

void ScrollBox::UpdateBars() {
    if (!hwnd_ || updating_) return;
    // SetScrollInfo can show or hide a bar, which resizes the client area and sends WM_SIZE back
    // here; updating_ stops that nested call.
    updating_ = true;
    barsSet_ = true;
    const bool hadV = VerticalBarShown();
    // The system shows a bar when its page is smaller than its range and hides
    // it otherwise; one bar taking room can call for the other, so a few rounds
    // settle it.
    RECT r{};
    GetClientRect(hwnd_, &r);
    for (int round = 0; round < 3; ++round) {
        if (vertical_) {
            // A range of 0..content-1 with a page of the client height means the bar shows only
            // when the content is taller than the view.
            SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE, 0, std::max(0, contentH_ - 1),
                          static_cast<UINT>(std::max<LONG>(1, r.bottom)), 0, 0};
            SetScrollInfo(hwnd_, SB_VERT, &si, TRUE);
        }
        if (horizontal_) {
            SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE, 0, std::max(0, contentW_ - 1),
                          static_cast<UINT>(std::max<LONG>(1, r.right)), 0, 0};
            SetScrollInfo(hwnd_, SB_HORZ, &si, TRUE);
        }
        // Another round only when a bar came or went (each one redraws a bar).
        RECT after{};
        GetClientRect(hwnd_, &after);
        if (EqualRect(&after, &r)) break;
        r = after;
    }
    updating_ = false;
    // Content that shrank, or a view that grew, may leave the view past the end.
    const int nx = horizontal_ ? Clamp(SB_HORZ, x_) : 0, ny = vertical_ ? Clamp(SB_VERT, y_) : 0;
    if (nx != x_ || ny != y_) ScrollTo(nx, ny);
    if (vertical_) SetScrollPos(hwnd_, SB_VERT, y_, TRUE);
    if (horizontal_) SetScrollPos(hwnd_, SB_HORZ, x_, TRUE);
    // onBarsChanged fires only when the vertical bar came or went, which changes the width left
    // for the content.
    if (hadV != VerticalBarShown() && onBarsChanged) onBarsChanged();
}

void ScrollBox::Scrolled(int bar, WPARAM wp) {
    RECT r{};
    GetClientRect(hwnd_, &r);
    const int page = bar == SB_VERT ? r.bottom : r.right;
    int pos = bar == SB_VERT ? y_ : x_;
    switch (LOWORD(wp)) {
    case SB_LINEUP: pos -= 16; break;
    case SB_LINEDOWN: pos += 16; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_TOP: pos = 0; break;
    // A huge position, clamped to the end by ScrollTo.
    case SB_BOTTOM: pos = 1 << 30; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        // SIF_TRACKPOS gives where the thumb is while it is being dragged.
        si.fMask = SIF_TRACKPOS;
        GetScrollInfo(hwnd_, bar, &si);
        pos = si.nTrackPos;
        break;
    }
    default: return;
    }
    if (bar == SB_VERT) ScrollTo(x_, pos);
    else ScrollTo(pos, y_);
}

LRESULT ScrollBox::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_VSCROLL:
        // A non-null lp means a scroll bar control among the children sent the message; those go
        // on to Form, and only the box's own bars scroll it.
        if (!lp) {
            Scrolled(SB_VERT, wp);
            return 0;
        }
        break;
    case WM_HSCROLL:
        if (!lp) {
            Scrolled(SB_HORZ, wp);
            return 0;
        }
        break;
    case WM_SIZE: {
        LRESULT r = Form::HandleMessage(msg, wp, lp);
        // The base handling runs first; UpdateBars then refits the bars to the new client size.
        UpdateBars();
        return r;
    }
    default: break;
    }
    return Form::HandleMessage(msg, wp, lp);
}

bool StatusBar::Create(HWND parent, int id) {
    // Position and size 0 are fine here, since a status bar places itself along the bottom of its
    // parent.
    return CreateControl(STATUSCLASSNAMEA, 0, WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, "", 0, 0, 0, 0, parent, id);
}

int StatusBar::Height() const {
    RECT r{};
    if (hwnd_) GetWindowRect(hwnd_, &r);
    return r.bottom - r.top;
}

void StatusBar::Fit() {
    // A status bar that gets WM_SIZE fits itself to its parent again; call this after the parent
    // is resized.
    if (hwnd_) SendMessageA(hwnd_, WM_SIZE, 0, 0);
}

namespace {

bool RunFileDialog(bool save, HWND owner, const std::string& filter, const std::string& title, std::string& fileName,
                   bool fileMustExist, const std::string& initialFolder = "") {
    // The filter uses | between descriptions and patterns, as in "Text|*.txt|All|*.*"; each |
    // becomes a NUL, and two more NULs end the list.
    std::vector<char> f(filter.begin(), filter.end());
    for (char& c : f)
        if (c == '|') c = '\0';
    f.push_back('\0');
    f.push_back('\0');
    // The buffer is zero-filled and the copy leaves at least one zero, so the starting name stays
    // terminated even when cut to fit.
    std::vector<char> name(MAX_PATH * 4, '\0');
    fileName.copy(name.data(), std::min<size_t>(fileName.size(), name.size() - 1));
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = f.data();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = name.data();
    ofn.nMaxFile = static_cast<DWORD>(name.size());
    ofn.lpstrTitle = title.c_str();
    if (!initialFolder.empty()) ofn.lpstrInitialDir = initialFolder.c_str();
    // OFN_NOCHANGEDIR restores the process's current folder after the dialog.
    ofn.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST |
                (fileMustExist ? OFN_FILEMUSTEXIST : 0);
    // A file that is only read may well be read-only (on a CD, a read-only
    // share); one that is to be written may not.
    if (save) ofn.Flags |= OFN_NOREADONLYRETURN | OFN_OVERWRITEPROMPT;
    const BOOL ok = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
    if (!ok) return false;
    // fileName is replaced only on success; a cancelled dialog leaves it as it was.
    fileName = name.data();
    return true;
}

}  // namespace

bool RunOpenDialog(HWND owner, const std::string& filter, const std::string& title, std::string& fileName,
                   bool fileMustExist) {
    return RunFileDialog(false, owner, filter, title, fileName, fileMustExist);
}

bool RunSaveDialog(HWND owner, const std::string& filter, const std::string& title, std::string& fileName,
                   const std::string& initialFolder) {
    return RunFileDialog(true, owner, filter, title, fileName, false, initialFolder);
}

}  // namespace ui
