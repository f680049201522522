// A window that hosts graphic controls (painted over one back buffer) and real
// child controls, and reflects child notifications back to them. Top-level forms
// and child panels are both forms; a panel inside a panel works the same way.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Controls.h"
#include "Wnd.h"

namespace ui {

class Form : public Wnd {
public:
    Form() = default;
    ~Form() override;

    // Creates a top-level window. A borderless popup by default.
    bool Create(const std::string& caption, DWORD style = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX,
                DWORD exStyle = WS_EX_APPWINDOW, HWND owner = nullptr, HICON icon = nullptr);
    // Creates a child panel of parent. Tab and arrow keys move through the
    // controls of nested panels as through one dialog.
    bool CreateChild(HWND parent, int x, int y, int w, int h, DWORD style = 0, DWORD exStyle = 0);
    // Sets the size of the client area (a top-level window grows by its frame).
    void SetClientSize(int w, int h);
    // Centres the window on the desktop's work area, or on another window.
    void CenterOn(HWND other = nullptr);

    // Graphic controls are owned by the form and painted in the order added.
    template <typename T>
    T* Add(std::unique_ptr<T> c) {
        T* p = c.get();
        graphics_.push_back(std::move(c));
        p->Invalidate();
        return p;
    }
    void BringToFront(GraphicControl* c);
    void SendToBack(GraphicControl* c);
    void InvalidateArea(const RECT& r);
    void Repaint();  // paints now
    int ClientWidth() const;
    int ClientHeight() const;
    // The colour behind the graphic controls, and behind check boxes, radio
    // buttons and labels of the form.
    void SetBackColor(COLORREF c);
    COLORREF BackColor() const { return back_color_; }
    // Shown over the whole client area while set (the move cursor while dragging).
    HCURSOR CursorOverride = nullptr;

    // A tooltip for a child control of this form (or of one of its panels).
    void SetHint(HWND control, const std::string& text);

    // Shows the form modally over its owner: the owner is disabled until the form
    // ends with EndModal or is closed (which gives mrCancel, 2). Returns the result.
    int ShowModal();
    void EndModal(int result);
    bool IsModal() const { return modal_; }

    std::function<void(int delta, bool& handled)> onMouseWheel;
    // WM_CLOSE; without a handler a modal form ends with 2 and any other form is
    // destroyed.
    std::function<void()> onClose;
    std::function<void()> onResize;
    // Menu items and accelerators.
    std::function<void(int id)> onCommand;
    std::function<void(bool active)> onActivate;
    // The right mouse button was released over the form; x, y in client pixels.
    std::function<void(int x, int y)> onContextMenu;
    // The pointer has left the form's client area.
    std::function<void()> onMouseLeave;
    // The left button went down where no graphic control takes it.
    std::function<void()> onBackgroundMouseDown;
    // A key pressed while the form itself has the keyboard focus (virtual key).
    std::function<void(WPARAM key, bool& handled)> onKeyDown;

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    virtual void PaintExtra(HDC) {}
    // Before the graphic controls: the background of the client area.
    virtual void PaintBackground(HDC dc, const RECT& clip);

private:
    GraphicControl* HitTest(int x, int y) const;
    void MouseMessage(UINT msg, WPARAM wp, LPARAM lp);
    void Paint();

    std::vector<std::unique_ptr<GraphicControl>> graphics_;
    GraphicControl* captured_ = nullptr;
    GraphicControl* pressed_ = nullptr;  // where the left button went down, for clicks
    std::unique_ptr<Bitmap32> back_;
    COLORREF back_color_ = RGB(0, 0, 0);
    GdiObj<HBRUSH> back_brush_;
    HWND tooltip_ = nullptr;
    bool modal_ = false;
    int modal_result_ = 0;
    bool tracking_leave_ = false;
};

}  // namespace ui
