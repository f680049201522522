/*
 * Form is a top-level or child window that paints its graphic controls itself. WM_PAINT fills a
 * back buffer with the background colour and paints the visible controls in list order, first one
 * at the back, clipped to the update rectangle. It then copies just that rectangle to the screen.
 * Mouse messages go to the topmost control that wants the mouse, and that control holds the
 * capture from button down to button up. Notifications from child windows are sent back to the
 * child as WM_APP plus the message, and ShowModal runs nested HandleMessage calls until EndModal
 * sets a result.
 */
#include "Form.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "Application.h"

namespace ui {

Form::~Form() {
    // Destroying a form while its modal loop runs ends that loop with result 2.
    if (modal_) EndModal(2);
}

bool Form::Create(const std::string& caption, DWORD style, DWORD exStyle, HWND owner, HICON icon) {
    // Starts at 100 by 100 in the default position; callers then size it with SetClientSize and
    // place it with CenterOn.
    return CreateOwn("HalvaneForm", exStyle, style, caption, CW_USEDEFAULT, CW_USEDEFAULT, 100, 100, owner, icon);
}

bool Form::CreateChild(HWND parent, int x, int y, int w, int h, DWORD style, DWORD exStyle) {
    // WS_EX_CONTROLPARENT lets the dialog manager Tab into the panel's child controls.
    return CreateOwn("HalvanePanel", exStyle | WS_EX_CONTROLPARENT,
                     style | WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, "", x, y, w, h, parent);
}

void Form::SetClientSize(int w, int h) {
    if (!hwnd_) return;
    RECT r{0, 0, w, h};
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrA(hwnd_, GWL_STYLE));
    const DWORD ex = static_cast<DWORD>(GetWindowLongPtrA(hwnd_, GWL_EXSTYLE));
    // The menu bar is counted only for a top-level window that has one.
    AdjustWindowRectEx(&r, style, !(style & WS_CHILD) && GetMenu(hwnd_) != nullptr, ex);
    SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::CenterOn(HWND other) {
    if (!hwnd_) return;
    RECT area{};
    if (other) GetWindowRect(other, &area);
    else SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    RECT me{};
    GetWindowRect(hwnd_, &me);
    const int w = me.right - me.left, h = me.bottom - me.top;
    // Centres the window on the other window, or on the work area when none is given. For example,
    // a 1920-wide area and a 400-wide window give left = 0 + (1920 - 400) / 2 = 760.
    SetWindowPos(hwnd_, nullptr, area.left + (area.right - area.left - w) / 2, area.top + (area.bottom - area.top - h) / 2,
                 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::BringToFront(GraphicControl* c) {
    auto it = std::find_if(graphics_.begin(), graphics_.end(), [c](auto& p) { return p.get() == c; });
    if (it == graphics_.end()) return;
    // The pointer is moved out before erase so the control is not destroyed. The end of the list
    // is painted last and hit-tested first.
    std::unique_ptr<GraphicControl> keep = std::move(*it);
    graphics_.erase(it);
    graphics_.push_back(std::move(keep));
    c->Invalidate();
}

void Form::SendToBack(GraphicControl* c) {
    auto it = std::find_if(graphics_.begin(), graphics_.end(), [c](auto& p) { return p.get() == c; });
    if (it == graphics_.end()) return;
    std::unique_ptr<GraphicControl> keep = std::move(*it);
    graphics_.erase(it);
    // The front of the list is painted first, under every other control.
    graphics_.insert(graphics_.begin(), std::move(keep));
    c->Invalidate();
}

void Form::InvalidateArea(const RECT& r) {
    // FALSE skips erasing, because Paint covers the whole update rectangle itself.
    if (hwnd_) InvalidateRect(hwnd_, &r, FALSE);
}

void Form::Repaint() {
    if (hwnd_) UpdateWindow(hwnd_);
}

int Form::ClientWidth() const {
    RECT r{};
    GetClientRect(hwnd_, &r);
    // The client rectangle's left and top are 0, so right is the width.
    return r.right;
}

int Form::ClientHeight() const {
    RECT r{};
    GetClientRect(hwnd_, &r);
    return r.bottom;
}

void Form::SetBackColor(COLORREF c) {
    back_color_ = c;
    // The cached brush is dropped so that WM_ERASEBKGND and WM_CTLCOLOR create it again in the new
    // colour.
    back_brush_.reset();
    if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

void Form::SetHint(HWND control, const std::string& text) {
    if (!hwnd_ || !control) return;
    // Each form creates its one tooltip window the first time a hint is set.
    if (!tooltip_) {
        tooltip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
        SendMessageA(tooltip_, TTM_SETMAXTIPWIDTH, 0, 300);
    }
    TOOLINFOA ti{};
    ti.cbSize = sizeof ti;
    // TTF_IDISHWND makes uId the control's handle, and TTF_SUBCLASS lets the tooltip watch that
    // control's mouse messages itself.
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = hwnd_;
    ti.uId = reinterpret_cast<UINT_PTR>(control);
    // The old hint is always removed first, so a new call replaces it and empty text just clears
    // it.
    SendMessageA(tooltip_, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    if (text.empty()) return;
    ti.lpszText = const_cast<char*>(text.c_str());
    SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
}

int Form::ShowModal() {
    if (!hwnd_ || modal_) return 0;
    HWND owner = GetWindow(hwnd_, GW_OWNER);
    const bool ownerEnabled = owner && IsWindowEnabled(owner);
    // The owner is disabled only if it was enabled, so only what was disabled here is enabled
    // again afterwards.
    if (ownerEnabled) EnableWindow(owner, FALSE);
    modal_ = true;
    modal_result_ = 0;
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
    Application& app = Application::Get();
    // Stops on a result, on the window being destroyed (hwnd_ null), on Terminate, or on a quit
    // message.
    while (modal_ && modal_result_ == 0 && hwnd_ && !app.Terminated()) {
        if (!app.HandleMessage()) break;
    }
    modal_ = false;
    // The owner comes back before this window hides, so the activation goes to it
    // and not to some other program.
    if (ownerEnabled) EnableWindow(owner, TRUE);
    if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
    if (owner && ownerEnabled) SetActiveWindow(owner);
    // Ending without a result, for example when the window is gone or a quit arrives, returns 2,
    // as a cancel does.
    return modal_result_ ? modal_result_ : 2;
}

void Form::EndModal(int result) {
    // A result of 0 would not stop the modal loop, so it is stored as 2.
    modal_result_ = result ? result : 2;
    // Wakes the modal loop if it waits for a message.
    if (hwnd_) PostMessageA(hwnd_, WM_NULL, 0, 0);
}

GraphicControl* Form::HitTest(int x, int y) const {
    // Searches from the top down. Controls with no mouse handlers let clicks pass to those beneath
    // them.
    for (auto it = graphics_.rbegin(); it != graphics_.rend(); ++it)
        if ((*it)->Contains(x, y) && (*it)->WantsMouse()) return it->get();
    return nullptr;
}

void Form::MouseMessage(UINT msg, WPARAM wp, LPARAM lp) {
    const int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
    // While a button is held, the captured control gets every message, even outside itself, so e.x
    // and e.y can be negative or larger than the control.
    GraphicControl* target = captured_ ? captured_ : HitTest(x, y);
    MouseEvent e;
    e.x = target ? x - target->Left() : x;
    e.y = target ? y - target->Top() : y;
    switch (msg) {
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: e.button = 1; break;
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: e.button = 2; break;
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: e.button = 3; break;
    case WM_LBUTTONUP: e.button = 1; break;
    case WM_RBUTTONUP: e.button = 2; break;
    case WM_MBUTTONUP: e.button = 3; break;
    default: break;
    }
    // Over no control, a right release goes to the form's context handler and a left press goes to
    // the background handler.
    if (!target) {
        if (msg == WM_RBUTTONUP && onContextMenu) onContextMenu(x, y);
        if (msg == WM_LBUTTONDOWN && onBackgroundMouseDown) onBackgroundMouseDown();
        return;
    }
    switch (msg) {
    case WM_MOUSEMOVE:
        if (target->onMouseMove) target->onMouseMove(e);
        break;
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK:
        // Any button press captures the control, but only the left one sets pressed_, which the
        // click test uses.
        captured_ = target;
        if (e.button == 1) pressed_ = target;
        SetCapture(hwnd_);
        if (target->onMouseDown) target->onMouseDown(e);
        // A double-click message also counts as a press, so onMouseDown always runs before
        // onDoubleClick.
        if (msg == WM_LBUTTONDBLCLK && target->onDoubleClick) target->onDoubleClick();
        break;
    default: {  // button up
        captured_ = nullptr;
        if (GetCapture() == hwnd_) ReleaseCapture();
        // The handlers below may change the controls; look the click up first.
        const bool click = e.button == 1 && pressed_ == target && target->Contains(x, y);
        if (e.button == 1) pressed_ = nullptr;
        if (target->onMouseUp) target->onMouseUp(e);
        if (click && target->onClick) target->onClick();
        if (e.button == 2) {
            // The control's own context handler comes first; the form's handler runs only when the
            // control has none.
            if (target->onContextMenu) target->onContextMenu(x, y);
            else if (onContextMenu) onContextMenu(x, y);
        }
        break;
    }
    }
}

void Form::PaintBackground(HDC dc, const RECT& clip) {
    GdiObj<HBRUSH> brush(CreateSolidBrush(back_color_));
    FillRect(dc, &clip, brush.get());
}

void Form::Paint() {
    PaintDC pdc(hwnd_);
    const int w = ClientWidth(), h = ClientHeight();
    if (w <= 0 || h <= 0) return;
    // The back buffer is made again only when the client size changes, and is otherwise reused
    // between paints.
    if (!back_ || back_->Width() != w || back_->Height() != h) back_ = std::make_unique<Bitmap32>(w, h);
    MemDC mem(pdc.dc());
    SelectGuard sel(mem.dc(), back_->handle());
    const RECT& clip = pdc.rect();
    // Only the part to be painted is drawn: a large picture under a small change
    // (a key in the editor's preview) is not copied whole.
    IntersectClipRect(mem.dc(), clip.left, clip.top, clip.right, clip.bottom);
    PaintBackground(mem.dc(), clip);
    for (auto& g : graphics_) {
        if (!g->Visible()) continue;
        RECT gr{g->Left(), g->Top(), g->Left() + g->Width(), g->Top() + g->Height()}, dummy;
        // Controls entirely outside the update rectangle are skipped.
        if (IntersectRect(&dummy, &gr, &clip)) g->Paint(mem.dc());
    }
    // PaintExtra draws last, over all the controls.
    PaintExtra(mem.dc());
    BitBlt(pdc.dc(), clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, mem.dc(), clip.left,
           clip.top, SRCCOPY);
}

LRESULT Form::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT: Paint(); return 0;
    case WM_ERASEBKGND: {
        // Our own client area is painted whole in WM_PAINT; transparent children
        // (flat tool bars) ask for the background under them this way.
        HDC dc = reinterpret_cast<HDC>(wp);
        // Erasing the form's own DC is skipped, and returning 1 reports the background as erased,
        // so nothing flickers before WM_PAINT.
        if (WindowFromDC(dc) != hwnd_) {
            if (!back_brush_) back_brush_.reset(CreateSolidBrush(back_color_));
            RECT r{};
            GetClipBox(dc, &r);
            FillRect(dc, &r, back_brush_.get());
        }
        return 1;
    }
    case WM_SETCURSOR:
        // The override applies only over the client area, so the borders keep their sizing
        // cursors.
        if (CursorOverride && LOWORD(lp) == HTCLIENT) {
            SetCursor(CursorOverride);
            return TRUE;
        }
        break;
    case WM_MOUSELEAVE:
        tracking_leave_ = false;
        if (onMouseLeave) onMouseLeave();
        return 0;
    case WM_MOUSEMOVE:
        // Leave tracking is armed once on entry; WM_MOUSELEAVE clears the flag so the next move
        // arms it again.
        if (onMouseLeave && !tracking_leave_) {
            TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, hwnd_, 0};
            tracking_leave_ = TrackMouseEvent(&t) != FALSE;
        }
        [[fallthrough]];
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP:
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK:
        MouseMessage(msg, wp, lp);
        return 0;
    case WM_CAPTURECHANGED:
        // When another window takes the capture, captured_ is cleared so that later messages are
        // hit-tested again.
        if (reinterpret_cast<HWND>(lp) != hwnd_) captured_ = nullptr;
        return 0;
    case WM_MOUSEWHEEL: {
        bool handled = false;
        if (onMouseWheel) onMouseWheel(GET_WHEEL_DELTA_WPARAM(wp), handled);
        if (handled) return 0;
        break;
    }
    case WM_SIZE:
        if (onResize) onResize();
        break;
    case WM_ACTIVATE:
        if (onActivate) onActivate(LOWORD(wp) != WA_INACTIVE);
        break;
    case WM_KEYDOWN:
        if (onKeyDown) {
            bool handled = false;
            onKeyDown(wp, handled);
            if (handled) return 0;
        }
        break;
    case WM_COMMAND:
    case WM_NOTIFY: {
        // Reflect the notification to the child's wrapper.
        HWND child = msg == WM_COMMAND ? reinterpret_cast<HWND>(lp) : reinterpret_cast<NMHDR*>(lp)->hwndFrom;
        if (child) {
            // The child's wrapper returns nonzero when it handled the message. For WM_NOTIFY, 1
            // stands for handled with result 0, and any other value is passed on as the result.
            LRESULT r = SendMessageA(child, WM_APP + msg, wp, lp);
            if (r) return msg == WM_NOTIFY ? (r == 1 ? 0 : r) : 0;
        } else if (msg == WM_COMMAND && onCommand) {
            // A menu item (HIWORD 0) or an accelerator (HIWORD 1).
            onCommand(LOWORD(wp));
            return 0;
        } else if (msg == WM_COMMAND && modal_ && LOWORD(wp) == IDCANCEL) {
            // Escape in a modal form without a Cancel button.
            EndModal(2);
            return 0;
        }
        break;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (lp) {
            // Only scroll bar controls, which have a non-null lp, are reflected; the window's own
            // scroll bars go to the default handling.
            SendMessageA(reinterpret_cast<HWND>(lp), WM_APP + msg, wp, lp);
            return 0;
        }
        break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR: {
        // A control may pick its own colours; otherwise labels, check boxes and
        // radio buttons take the form's background.
        LRESULT r = SendMessageA(reinterpret_cast<HWND>(lp), WM_APP + msg, wp, lp);
        // A nonzero brush from the control wins over the form's background.
        if (r) return r;
        if (msg == WM_CTLCOLORSTATIC || msg == WM_CTLCOLORBTN) {
            if (!back_brush_) back_brush_.reset(CreateSolidBrush(back_color_));
            // The text background colour is set too, so text drawn in opaque mode matches the
            // form.
            SetBkColor(reinterpret_cast<HDC>(wp), back_color_);
            return reinterpret_cast<LRESULT>(back_brush_.get());
        }
        break;
    }
    case WM_CLOSE:
        // onClose replaces the default close entirely, so the window stays open unless the handler
        // closes or hides it.
        if (onClose) {
            onClose();
            return 0;
        }
        if (modal_) {
            EndModal(2);
            return 0;
        }
        break;
    default: break;
    }
    return DefaultHandling(msg, wp, lp);
}

}  // namespace ui
