/*
 * Wraps the standard Windows controls. A parent form reflects each control's notifications back to
 * it as WM_APP plus the original message, and Control::HandleMessage turns those into Notified,
 * Scrolled or colour handling. Each Create makes the window through CreateControl and then calls
 * Finish to apply DefaultFont. Setters called by the program (Edit::SetText, CheckBox::SetChecked,
 * ScrollBar::SetPosition) run the change handler only when the value really differs.
 * SetCheckedSilently and ComboBox::SetItemIndex change the value without raising any event.
 */
#include "StdControls.h"

#include <commctrl.h>

#include <algorithm>

namespace ui {

// Every wrapper's Finish applies this font, so all controls share the same face and size.
HFONT DefaultFont() { return SharedFont(FontSpec{"Tahoma", 8}); }

void Control::SetEnabled(bool on) {
    if (hwnd_) EnableWindow(hwnd_, on ? TRUE : FALSE);
}

void Control::SetFont(HFONT f) {
    if (hwnd_) SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(f), TRUE);
}

void Control::Finish() { SetFont(DefaultFont()); }

// Reflected messages arrive offset by WM_APP, so they never collide with the control's own
// messages. Subtracting WM_APP gives Notified and Scrolled the original code, such as WM_COMMAND.
// The 1 or 0 result tells the parent whether the notification was handled.
LRESULT Control::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_APP + WM_COMMAND:
    case WM_APP + WM_NOTIFY:
        return Notified(msg - WM_APP, wp, lp) ? 1 : 0;
    case WM_APP + WM_HSCROLL:
    case WM_APP + WM_VSCROLL:
        Scrolled(msg - WM_APP, wp);
        return 1;
    case WM_APP + WM_CTLCOLORSTATIC:
    case WM_APP + WM_CTLCOLORBTN:
    case WM_APP + WM_CTLCOLOREDIT:
    case WM_APP + WM_CTLCOLORLISTBOX:
        // With neither colour set, 0 comes back and the device context is left as it was.
        if (TextColor < 0 && BackgroundColor < 0) return 0;
        if (TextColor >= 0) SetTextColor(reinterpret_cast<HDC>(wp), static_cast<COLORREF>(TextColor));
        if (BackgroundColor >= 0) {
            // The brush is made on the first colour message that needs it and is then reused;
            // brush_ owns it.
            if (!brush_) brush_.reset(CreateSolidBrush(static_cast<COLORREF>(BackgroundColor)));
            SetBkColor(reinterpret_cast<HDC>(wp), static_cast<COLORREF>(BackgroundColor));
            return reinterpret_cast<LRESULT>(brush_.get());
        }
        return 0;
    case WM_SETFOCUS: {
        // Default handling runs first, so the control already has the focus when onEnter runs;
        // likewise onExit runs only after the focus is gone.
        LRESULT r = DefaultHandling(msg, wp, lp);
        if (onEnter) onEnter();
        return r;
    }
    case WM_KILLFOCUS: {
        LRESULT r = DefaultHandling(msg, wp, lp);
        if (onExit) onExit();
        return r;
    }
    default: break;
    }
    return DefaultHandling(msg, wp, lp);
}

bool Edit::Create(HWND parent, int x, int y, int w, int h, int id, bool multiLine) {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    if (multiLine) style |= ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL;
    else style |= ES_AUTOHSCROLL;
    if (!CreateControl("EDIT", WS_EX_CLIENTEDGE, style, "", x, y, w, h, parent, id)) return false;
    Finish();
    return true;
}

void Edit::SetText(const std::string& text) {
    // Returning early on equal text keeps onChange to real changes: calling SetText("a") twice
    // runs it once. settingText_ blocks the EN_CHANGE path in Notified while the text is written,
    // and onChange is then called exactly once by hand.
    if (!hwnd_ || Text() == text) return;
    settingText_ = true;
    Wnd::SetText(text);
    settingText_ = false;
    if (onChange) onChange();
}

void Edit::SelectAll() {
    // A start of 0 and an end of -1 select the whole text.
    if (hwnd_) SendMessageA(hwnd_, EM_SETSEL, 0, -1);
}

void Edit::SetCaretToEnd() {
    if (!hwnd_) return;
    const int n = GetWindowTextLengthA(hwnd_);
    // Equal start and end give an empty selection, which puts the caret after the last character.
    SendMessageA(hwnd_, EM_SETSEL, n, n);
}

bool Edit::Notified(UINT msg, WPARAM wp, LPARAM) {
    if (msg == WM_COMMAND && HIWORD(wp) == EN_CHANGE) {
        // Without the settingText_ check, a SetText call could run onChange twice: once from
        // EN_CHANGE and once explicitly.
        if (onChange && !settingText_) onChange();
        return true;
    }
    return false;
}

bool CheckBox::Create(HWND parent, const std::string& caption, int x, int y, int w, int h, int id) {
    if (!CreateControl("BUTTON", 0, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX | BS_MULTILINE, caption, x,
                       y, w, h, parent, id))
        return false;
    Finish();
    return true;
}

// With no window this always reads as unchecked.
bool CheckBox::Checked() const { return hwnd_ && SendMessageA(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void CheckBox::SetChecked(bool on) {
    // onClick runs only when the state actually flips, just as a user's click would run it.
    if (!hwnd_ || Checked() == on) return;
    SendMessageA(hwnd_, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    if (onClick) onClick();
}

void CheckBox::SetCheckedSilently(bool on) {
    // Unlike SetChecked, this neither compares with the current state nor runs onClick.
    if (hwnd_) SendMessageA(hwnd_, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool CheckBox::Notified(UINT msg, WPARAM wp, LPARAM) {
    if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
        if (onClick) onClick();
        return true;
    }
    return false;
}

bool RadioButton::Create(HWND parent, const std::string& caption, int x, int y, int w, int h, int id) {
    // BS_RADIOBUTTON, unlike BS_AUTORADIOBUTTON, does not check itself. The check comes from
    // Notified through SetChecked, which also runs onClick.
    if (!CreateControl("BUTTON", 0, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_RADIOBUTTON, caption, x, y, w, h, parent,
                       id))
        return false;
    Finish();
    return true;
}

bool RadioButton::Notified(UINT msg, WPARAM wp, LPARAM) {
    if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
        // A click on the checked button changes nothing; any other one checks it,
        // and the handler unchecks the rest of its group.
        if (!Checked()) SetChecked(true);
        return true;
    }
    return false;
}

bool PushButton::Create(HWND parent, const std::string& caption, int x, int y, int w, int h, int id, bool isDefault) {
    if (!CreateControl("BUTTON", 0,
                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), caption,
                       x, y, w, h, parent, id))
        return false;
    Finish();
    return true;
}

PushButton::~PushButton() {
    // The button owns the last icon passed to SetIcon and frees it here.
    if (icon_) DestroyIcon(icon_);
}

void PushButton::SetIcon(HICON icon) {
    if (!hwnd_ || !icon) return;
    // BS_ICON makes the button draw the image instead of its caption. The old icon is destroyed
    // only after the new one is set, so the button never holds a destroyed handle.
    SetWindowLongPtrA(hwnd_, GWL_STYLE, GetWindowLongPtrA(hwnd_, GWL_STYLE) | BS_ICON);
    SendMessageA(hwnd_, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
    if (icon_) DestroyIcon(icon_);
    icon_ = icon;
}

bool PushButton::Notified(UINT msg, WPARAM wp, LPARAM) {
    if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
        if (onClick) onClick();
        return true;
    }
    return false;
}

bool ComboBox::Create(HWND parent, int x, int y, int w, int h, int id, bool editable, int visibleRows) {
    const DWORD style =
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | (editable ? CBS_DROPDOWN | CBS_AUTOHSCROLL : CBS_DROPDOWNLIST);
    if (!CreateControl("COMBOBOX", 0, style, "", x, y, w, h, parent, id)) return false;
    Finish();
    // CB_SETMINVISIBLE sets how many rows the dropped list shows before it scrolls.
    SendMessageA(hwnd_, CB_SETMINVISIBLE, static_cast<WPARAM>(visibleRows), 0);
    return true;
}

void ComboBox::Clear() {
    if (hwnd_) SendMessageA(hwnd_, CB_RESETCONTENT, 0, 0);
    // The list is now empty, so no item is shown any more.
    shownIndex_ = -1;
}

void ComboBox::AddItem(const std::string& text) {
    if (hwnd_) SendMessageA(hwnd_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void ComboBox::InsertItem(int index, const std::string& text) {
    if (hwnd_) SendMessageA(hwnd_, CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
}

int ComboBox::Count() const { return hwnd_ ? static_cast<int>(SendMessageA(hwnd_, CB_GETCOUNT, 0, 0)) : 0; }

std::string ComboBox::Item(int index) const {
    if (!hwnd_) return {};
    // An index out of range gives CB_ERR and an empty string. Otherwise the buffer gets one extra
    // byte for the terminating null, which resize then drops.
    const LRESULT n = SendMessageA(hwnd_, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (n == CB_ERR) return {};
    std::string s(static_cast<size_t>(n) + 1, '\0');
    SendMessageA(hwnd_, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&s[0]));
    s.resize(static_cast<size_t>(n));
    return s;
}

int ComboBox::FindExact(const std::string& text) const {
    // CB_FINDSTRINGEXACT ignores letter case; the name must match as written.
    for (int i = 0, n = Count(); i < n; ++i)
        if (Item(i) == text) return i;
    return -1;
}

int ComboBox::ItemIndex() const { return hwnd_ ? static_cast<int>(SendMessageA(hwnd_, CB_GETCURSEL, 0, 0)) : -1; }

void ComboBox::SetItemIndex(int index) {
    if (hwnd_) SendMessageA(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // The index is read back from the control, so shownIndex_ holds what it really shows; for
    // example -1 after an index that selects nothing.
    shownIndex_ = ItemIndex();
}

bool ComboBox::Notified(UINT msg, WPARAM wp, LPARAM) {
    if (msg != WM_COMMAND) return false;
    switch (HIWORD(wp)) {
    case CBN_SELCHANGE:
        // shownIndex_ still holds the choice before this one, which PreviousIndex reports.
        // changedText_ is taken from the item, because the box's own text is still the old one at
        // this point. onSelect runs before onChange.
        previousIndex_ = shownIndex_;
        shownIndex_ = ItemIndex();
        changedText_ = Item(ItemIndex());
        if (onSelect) onSelect();
        if (onChange) onChange();
        return true;
    case CBN_EDITCHANGE:
        // In an editable box the window text already holds what was typed.
        changedText_ = Text();
        if (onChange) onChange();
        return true;
    default: return false;
    }
}

bool ScrollBar::Create(HWND parent, int x, int y, int w, int h, int id, int min, int max, int largeChange) {
    // SBS_HORZ makes every ScrollBar horizontal.
    if (!CreateControl("SCROLLBAR", 0, WS_CHILD | WS_VISIBLE | WS_TABSTOP | SBS_HORZ, "", x, y, w, h, parent, id))
        return false;
    min_ = min;
    max_ = max;
    large_ = largeChange;
    pos_ = min;
    // The fields are size, mask, min, max, page, position and track position. A page of 0 lets the
    // thumb reach max, and the bar starts at min.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_POS | SIF_PAGE, min, max, 0, min, 0};
    SetScrollInfo(hwnd_, SB_CTL, &si, TRUE);
    return true;
}

void ScrollBar::SetPosition(int pos) {
    // Clamping keeps pos_ within the range: with a range of 0 to 100, SetPosition(150) stores 100,
    // and a second call does nothing.
    pos = std::max(min_, std::min(max_, pos));
    if (pos == pos_) return;
    // pos_ is updated before onChange, so the handler reads the new Position().
    pos_ = pos;
    if (hwnd_) SetScrollPos(hwnd_, SB_CTL, pos, TRUE);
    if (onChange) onChange();
}

LRESULT ScrollBar::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // A click takes the focus first, so whatever the focus starts (an undo step)
    // happens before the value moves.
    if (msg == WM_LBUTTONDOWN && GetFocus() != hwnd_ && IsWindowEnabled(hwnd_)) ::SetFocus(hwnd_);
    return Control::HandleMessage(msg, wp, lp);
}

void ScrollBar::Scrolled(UINT, WPARAM wp) {
    // Arrows move by 1 and page clicks by large_. The thumb uses the 32-bit nTrackPos instead of
    // the 16-bit position in wp. Other codes, such as SB_ENDSCROLL, return without any change.
    int pos = pos_;
    switch (LOWORD(wp)) {
    case SB_LINELEFT: pos -= 1; break;
    case SB_LINERIGHT: pos += 1; break;
    case SB_PAGELEFT: pos -= large_; break;
    case SB_PAGERIGHT: pos += large_; break;
    case SB_LEFT: pos = min_; break;
    case SB_RIGHT: pos = max_; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_TRACKPOS;
        GetScrollInfo(hwnd_, SB_CTL, &si);
        pos = si.nTrackPos;
        break;
    }
    default: return;
    }
    // beforeUserChange runs only if the clamped target differs. With pos_ at a max of 100,
    // SB_LINERIGHT aims at 101, which clamps to 100, so neither handler runs.
    if (std::max(min_, std::min(max_, pos)) != pos_ && beforeUserChange) beforeUserChange();
    SetPosition(pos);
}

bool GroupBox::Create(HWND parent, const std::string& caption, int x, int y, int w, int h, int id) {
    if (!CreateControl("BUTTON", 0, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, caption, x, y, w, h, parent, id)) return false;
    Finish();
    return true;
}

bool StaticText::Create(HWND parent, const std::string& text, int x, int y, int w, int h, int id, DWORD style) {
    if (!CreateControl("STATIC", 0, WS_CHILD | WS_VISIBLE | SS_NOPREFIX | style, text, x, y, w, h, parent, id))
        return false;
    Finish();
    return true;
}

LRESULT StaticText::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // A transparent text leaves its background unpainted through TRANSPARENT mode and a
    // NULL_BRUSH, so the parent shows through. BackgroundColor is ignored in that case.
    if (msg == WM_APP + WM_CTLCOLORSTATIC && Transparent) {
        HDC dc = reinterpret_cast<HDC>(wp);
        SetBkMode(dc, TRANSPARENT);
        if (TextColor >= 0) SetTextColor(dc, static_cast<COLORREF>(TextColor));
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
    return Control::HandleMessage(msg, wp, lp);
}

}  // namespace ui
