// A top-level window that hosts graphic controls (painted over one back buffer)
// and real child controls, and reflects child notifications back to them.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Controls.h"
#include "Wnd.h"

namespace ui {

class Form : public Wnd {
public:
    Form() = default;
    ~Form() override;

    // Creates the window. A borderless popup by default.
    bool Create(const std::string& caption, DWORD style = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX,
                DWORD exStyle = WS_EX_APPWINDOW, HWND owner = nullptr, HICON icon = nullptr);
    // Graphic controls are owned by the form and painted in the order added.
    template <typename T>
    T* Add(std::unique_ptr<T> c) {
        T* p = c.get();
        graphics_.push_back(std::move(c));
        p->Invalidate();
        return p;
    }
    void BringToFront(GraphicControl* c);
    void InvalidateArea(const RECT& r);
    void Repaint();  // paints now
    int ClientWidth() const;
    int ClientHeight() const;
    COLORREF BackColor = RGB(0, 0, 0);
    // Shown over the whole client area while set (the move cursor while dragging).
    HCURSOR CursorOverride = nullptr;

    std::function<void(int delta, bool& handled)> onMouseWheel;
    std::function<void()> onClose;

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    virtual void PaintExtra(HDC) {}

private:
    GraphicControl* HitTest(int x, int y) const;
    void MouseMessage(UINT msg, WPARAM wp, LPARAM lp);
    void Paint();

    std::vector<std::unique_ptr<GraphicControl>> graphics_;
    GraphicControl* captured_ = nullptr;
    std::unique_ptr<Bitmap32> back_;
};

}  // namespace ui
