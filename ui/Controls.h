// Graphic controls: pictures and labels that have no window of their own. The
// form paints them in order over one back buffer, so labels are truly transparent
// over the pictures beneath them, and routes the mouse to the topmost one.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "Bitmap32.h"
#include "Gdi.h"

namespace ui {

class Form;

struct MouseEvent {
    int button = 0;  // 0 none, 1 left, 2 right, 3 middle
    int x = 0, y = 0;  // relative to the control
    bool handled = false;
};
using MouseHandler = std::function<void(MouseEvent&)>;

class GraphicControl {
public:
    explicit GraphicControl(Form* parent) : parent_(parent) {}
    virtual ~GraphicControl() = default;
    GraphicControl(const GraphicControl&) = delete;
    GraphicControl& operator=(const GraphicControl&) = delete;

    // A number of the owner's choosing, as the button number of a menu's controls.
    int Number() const { return number_; }
    void SetNumber(int number) { number_ = number; }

    int Left() const { return x_; }
    int Top() const { return y_; }
    int Width() const { return w_; }
    int Height() const { return h_; }
    void SetBounds(int x, int y, int w, int h);
    void SetPos(int x, int y) { SetBounds(x, y, w_, h_); }
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    bool Contains(int x, int y) const { return visible_ && x >= x_ && y >= y_ && x < x_ + w_ && y < y_ + h_; }
    void Invalidate();

    MouseHandler onMouseDown, onMouseMove, onMouseUp;
    // The left button went down and up on the control.
    std::function<void()> onClick;
    // The right button was released on it; x, y in the form's client pixels.
    std::function<void(int x, int y)> onContextMenu;
    // The left button was pressed twice in quick succession (after onMouseDown).
    std::function<void()> onDoubleClick;
    bool WantsMouse() const {
        return onMouseDown || onMouseMove || onMouseUp || onClick || onContextMenu || onDoubleClick;
    }
    virtual void Paint(HDC dc) = 0;

protected:
    Form* parent_;
    int number_ = 0;
    int x_ = 0, y_ = 0, w_ = 0, h_ = 0;
    bool visible_ = true;
};

class Image : public GraphicControl {
public:
    using GraphicControl::GraphicControl;
    // The picture is borrowed; with AutoSize the control takes its size.
    void SetPicture(const Bitmap32* picture);
    const Bitmap32* Picture() const { return picture_; }
    bool AutoSize = true;
    // Pixels of this colour (0x00BBGGRR) are not drawn; -1: every pixel is.
    long TransparentColor = -1;
    void Paint(HDC dc) override;

private:
    const Bitmap32* picture_ = nullptr;
};

// A frame of a dotted line drawn with an inverting pen, so that it shows on any
// picture (the selection mark of the editor's preview).
class SelectionFrame : public GraphicControl {
public:
    using GraphicControl::GraphicControl;
    void Paint(HDC dc) override;
};

// A rectangle filled with one colour and an optional sunken edge (colour swatches).
class ColorBox : public GraphicControl {
public:
    using GraphicControl::GraphicControl;
    void SetColor(COLORREF c) { color_ = c; Invalidate(); }
    COLORREF Color() const { return color_; }
    bool Sunken = true;
    void Paint(HDC dc) override;

private:
    COLORREF color_ = RGB(255, 255, 255);
};

enum class Align { Left = 0, Right = 1, Center = 2 };

class Label : public GraphicControl {
public:
    using GraphicControl::GraphicControl;
    void SetText(const std::string& t);
    const std::string& Text() const { return text_; }
    // Each setter repaints only when the value changes: a render sets them all.
    void SetFont(const FontSpec& f) {
        if (!(f < font_) && !(font_ < f)) return;
        font_ = f;
        Invalidate();
    }
    const FontSpec& Font() const { return font_; }
    void SetColor(COLORREF c) {
        if (c == color_) return;
        color_ = c;
        Invalidate();
    }
    COLORREF Color() const { return color_; }
    void SetAlignment(Align a) {
        if (a == align_) return;
        align_ = a;
        Invalidate();
    }
    Align Alignment() const { return align_; }
    bool WordWrap = true;
    void Paint(HDC dc) override;

private:
    std::string text_;
    FontSpec font_;
    COLORREF color_ = RGB(0, 0, 0);
    Align align_ = Align::Left;
};

}  // namespace ui
