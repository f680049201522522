#include "Button.h"

#include <windowsx.h>

namespace ui {

bool Button::Create(HWND parent, const std::string& caption, int x, int y, int w, int h, int id) {
    return CreateControl("BUTTON", 0, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, caption, x, y, w, h, parent,
                         id);
}

LRESULT Button::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_APP + WM_COMMAND:
        if (HIWORD(wp) == BN_CLICKED && onClick) {
            onClick(*this);
            return 1;
        }
        return 0;
    case WM_GETDLGCODE: {
        LRESULT code = DefaultHandling(msg, wp, lp);
        const MSG* m = reinterpret_cast<const MSG*>(lp);
        // Arrows select buttons here instead of moving through a group.
        code |= DLGC_WANTARROWS;
        // Outside a real dialog nothing marks the focused button as the default one,
        // so the dialog manager would send Enter to a missing OK button; the button
        // takes Enter itself and is pressed by it.
        if (m && m->message == WM_KEYDOWN && m->wParam == VK_RETURN) code |= DLGC_WANTMESSAGE;
        if (m && m->message == WM_CHAR && wantsChar && wantsChar(m->wParam)) code |= DLGC_WANTCHARS;
        return code;
    }
    case WM_SETFOCUS: {
        LRESULT r = DefaultHandling(msg, wp, lp);
        if (onGotFocus) onGotFocus(*this);
        return r;
    }
    case WM_KEYDOWN:
        if (onKeyDown) {
            KeyEvent e{wp, false};
            onKeyDown(*this, e);
            if (e.handled) return 0;
        }
        if (wp == VK_RETURN && onClick) {
            onClick(*this);
            return 0;
        }
        break;
    case WM_CHAR:
        if (onKeyPress) {
            KeyEvent e{wp, false};
            onKeyPress(*this, e);
            if (e.handled) return 0;
        }
        break;
    case WM_MOUSEWHEEL:
        if (onMouseWheel) {
            bool handled = false;
            onMouseWheel(*this, GET_WHEEL_DELTA_WPARAM(wp), handled);
            if (handled) return 0;
        }
        break;
    default: break;
    }
    return DefaultHandling(msg, wp, lp);
}

}  // namespace ui
