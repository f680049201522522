/*
 * Implements the windowless controls. Each change of bounds, visibility, picture or text only
 * invalidates the control's rectangle on its parent Form. The Form's WM_PAINT later calls Paint
 * with its back-buffer DC, and each control draws at its own form coordinates.
 */
#include "Controls.h"

#include <cstdlib>

#include "Form.h"

namespace ui {

void GraphicControl::SetBounds(int x, int y, int w, int h) {
    if (x == x_ && y == y_ && w == w_ && h == h_) return;
    // The old rectangle is invalidated before the move and the new one after it, so both the area
    // left and the area covered get repainted.
    Invalidate();
    x_ = x;
    y_ = y;
    w_ = w;
    h_ = h;
    Invalidate();
}

void GraphicControl::SetVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    // Unlike Invalidate, this also marks the area when hiding, so whatever lies beneath the
    // control is painted again.
    RECT r{x_, y_, x_ + w_, y_ + h_};
    parent_->InvalidateArea(r);
}

void GraphicControl::Invalidate() {
    if (!visible_) return;
    RECT r{x_, y_, x_ + w_, y_ + h_};
    parent_->InvalidateArea(r);
}

void Image::SetPicture(const Bitmap32* picture) {
    picture_ = picture;
    // A null picture keeps the current bounds and paints nothing.
    if (AutoSize && picture) SetBounds(x_, y_, picture->Width(), picture->Height());
    // A new picture of the same size must be painted too.
    Invalidate();
}

void Image::Paint(HDC dc) {
    if (!picture_) return;
    // A control smaller than its picture shows the picture's top left part.
    HRGN clip = CreateRectRgn(x_, y_, x_ + w_, y_ + h_);
    SaveDC(dc);
    ExtSelectClipRgn(dc, clip, RGN_AND);
    // A negative TransparentColor means a plain copy; any other value is used as the colour key.
    if (TransparentColor >= 0) picture_->DrawTransparent(dc, x_, y_, static_cast<COLORREF>(TransparentColor));
    else picture_->Draw(dc, x_, y_);
    // RestoreDC brings back the clip from before this control. The region can be deleted
    // afterwards because selecting it into the DC copies it.
    RestoreDC(dc, -1);
    DeleteObject(clip);
}

void SelectionFrame::Paint(HDC dc) {
    if (w_ <= 0 || h_ <= 0) return;
    LOGBRUSH lb{BS_SOLID, RGB(0, 0, 0), 0};
    GdiObj<HPEN> pen(ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &lb, 0, nullptr));
    SelectGuard p(dc, pen.get());
    SelectGuard b(dc, GetStockObject(NULL_BRUSH));
    // R2_NOT inverts whatever lies under each dot, and PS_ALTERNATE sets every other pixel, so the
    // frame shows on light and dark pictures alike.
    const int old = SetROP2(dc, R2_NOT);
    Rectangle(dc, x_, y_, x_ + w_, y_ + h_);
    SetROP2(dc, old);
}

void ColorBox::Paint(HDC dc) {
    RECT r{x_, y_, x_ + w_, y_ + h_};
    GdiObj<HBRUSH> brush(CreateSolidBrush(color_));
    FillRect(dc, &r, brush.get());
    if (Sunken) DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
}

void Label::SetText(const std::string& t) {
    if (t == text_) return;
    text_ = t;
    Invalidate();
}

void Label::Paint(HDC dc) {
    if (text_.empty()) return;
    // Menu texts mark line breaks with the pilcrow (character 182).
    std::string shown;
    shown.reserve(text_.size());
    for (char c : text_) {
        // Each pilcrow byte becomes the two bytes CR LF, which DrawText breaks on when WordWrap is
        // on. With DT_SINGLELINE they do not break the line.
        if (static_cast<unsigned char>(c) == 182) shown += "\r\n";
        else shown += c;
    }
    SelectGuard font(dc, CachedFont(font_));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color_);
    RECT r{x_, y_, x_ + w_, y_ + h_};
    // DT_NOPREFIX draws '&' as itself instead of underlining the next letter.
    UINT fmt = DT_NOPREFIX | (WordWrap ? DT_WORDBREAK : DT_SINGLELINE);
    if (align_ == Align::Right) fmt |= DT_RIGHT;
    else if (align_ == Align::Center) fmt |= DT_CENTER;
    DrawTextA(dc, shown.c_str(), static_cast<int>(shown.size()), &r, fmt);
}

}  // namespace ui
