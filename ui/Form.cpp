#include "Form.h"

#include <windowsx.h>

#include <algorithm>

namespace ui {

Form::~Form() = default;

bool Form::Create(const std::string& caption, DWORD style, DWORD exStyle, HWND owner, HICON icon) {
    return CreateOwn("HalvaneForm", exStyle, style, caption, CW_USEDEFAULT, CW_USEDEFAULT, 100, 100, owner, icon);
}

void Form::BringToFront(GraphicControl* c) {
    auto it = std::find_if(graphics_.begin(), graphics_.end(), [c](auto& p) { return p.get() == c; });
    if (it == graphics_.end()) return;
    std::unique_ptr<GraphicControl> keep = std::move(*it);
    graphics_.erase(it);
    graphics_.push_back(std::move(keep));
    c->Invalidate();
}

void Form::InvalidateArea(const RECT& r) {
    if (hwnd_) InvalidateRect(hwnd_, &r, FALSE);
}

void Form::Repaint() {
    if (hwnd_) UpdateWindow(hwnd_);
}

int Form::ClientWidth() const {
    RECT r{};
    GetClientRect(hwnd_, &r);
    return r.right;
}

int Form::ClientHeight() const {
    RECT r{};
    GetClientRect(hwnd_, &r);
    return r.bottom;
}

GraphicControl* Form::HitTest(int x, int y) const {
    for (auto it = graphics_.rbegin(); it != graphics_.rend(); ++it)
        if ((*it)->Contains(x, y) && (*it)->WantsMouse()) return it->get();
    return nullptr;
}

void Form::MouseMessage(UINT msg, WPARAM wp, LPARAM lp) {
    const int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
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
    if (!target) return;
    switch (msg) {
    case WM_MOUSEMOVE:
        if (target->onMouseMove) target->onMouseMove(e);
        break;
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK:
        captured_ = target;
        SetCapture(hwnd_);
        if (target->onMouseDown) target->onMouseDown(e);
        break;
    default:  // button up
        captured_ = nullptr;
        if (GetCapture() == hwnd_) ReleaseCapture();
        if (target->onMouseUp) target->onMouseUp(e);
        break;
    }
}

void Form::Paint() {
    PaintDC pdc(hwnd_);
    const int w = ClientWidth(), h = ClientHeight();
    if (w <= 0 || h <= 0) return;
    if (!back_ || back_->Width() != w || back_->Height() != h) back_ = std::make_unique<Bitmap32>(w, h);
    MemDC mem(pdc.dc());
    SelectGuard sel(mem.dc(), back_->handle());
    const RECT& clip = pdc.rect();
    GdiObj<HBRUSH> brush(CreateSolidBrush(BackColor));
    FillRect(mem.dc(), &clip, brush.get());
    for (auto& g : graphics_) {
        if (!g->Visible()) continue;
        RECT gr{g->Left(), g->Top(), g->Left() + g->Width(), g->Top() + g->Height()}, dummy;
        if (IntersectRect(&dummy, &gr, &clip)) g->Paint(mem.dc());
    }
    PaintExtra(mem.dc());
    BitBlt(pdc.dc(), clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, mem.dc(), clip.left,
           clip.top, SRCCOPY);
}

LRESULT Form::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT: Paint(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETCURSOR:
        if (CursorOverride && LOWORD(lp) == HTCLIENT) {
            SetCursor(CursorOverride);
            return TRUE;
        }
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP:
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK:
        MouseMessage(msg, wp, lp);
        return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lp) != hwnd_) captured_ = nullptr;
        return 0;
    case WM_MOUSEWHEEL: {
        bool handled = false;
        if (onMouseWheel) onMouseWheel(GET_WHEEL_DELTA_WPARAM(wp), handled);
        if (handled) return 0;
        break;
    }
    case WM_COMMAND:
    case WM_NOTIFY: {
        // Reflect the notification to the child's wrapper.
        HWND child = msg == WM_COMMAND ? reinterpret_cast<HWND>(lp) : reinterpret_cast<NMHDR*>(lp)->hwndFrom;
        if (child) {
            LRESULT r = SendMessageA(child, WM_APP + msg, wp, lp);
            if (r) return 0;
        }
        break;
    }
    case WM_CLOSE:
        if (onClose) {
            onClose();
            return 0;
        }
        break;
    default: break;
    }
    return DefaultHandling(msg, wp, lp);
}

}  // namespace ui
