/*
 * A popup for picking the shadow depth of the element selected in the main editor window. ShowAt
 * builds six labels, marks the depth that Depth reads, and shows the popup. Pressing a label marks
 * it; releasing it passes the depth to the main window through Choose and hides the popup.
 * PaintExtra draws the samples and the mark, then paints the labels again over them. Losing
 * activation hides the popup with no change.
 */
#include "ShadowDepthPicker.h"

#include "EditorWindow.h"

void ShadowDepthPicker::ShowAt(int x, int y) {
    if (!Create("Shadow Depth", WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW, main_.hwnd())) return;
    SetBackColor(GetSysColor(COLOR_BTNFACE));
    SetClientSize(148, 69);
    SetWindowPos(hwnd_, HWND_TOP, x, y, 0, 0, SWP_NOSIZE);
    auto add = [this](int k, const char* text, int left, int top, int w, int h, bool bold) {
        ui::Label* l = Add(std::make_unique<ui::Label>(this));
        l->SetBounds(left, top, w, h);
        l->SetText(text);
        l->SetFont(ui::FontSpec{"Tahoma", 8, bold});
        l->SetAlignment(ui::Align::Center);
        l->WordWrap = false;
        l->onMouseDown = [this, k](ui::MouseEvent&) { Mark(k); };
        l->onMouseUp = [this, k](ui::MouseEvent&) { Choose(k); };
        labels_[k] = l;
    };
    add(6, "None", 6, 6, 136, 13, false);
    static const char* const kDigits[5] = {"1", "2", "3", "4", "5"};
    // Each digit sits 28 pixels right of the one before: 1 at x 6 and 5 at x 118, whose 19-pixel
    // label ends at 137, inside the 148-wide client.
    for (int k = 1; k <= 5; ++k) add(k, kDigits[k - 1], 6 + (k - 1) * 28, 36, 19, 16, true);
    onActivate = [this](bool active) {
        // Clicking anywhere else closes the picker without a change.
        if (!active) Show(false);
    };
    const int d = Depth();
    // A depth outside 0 to 5 leaves nothing marked.
    if (d == 0) Mark(6);
    else if (d >= 1 && d <= 5) Mark(d);
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
}

int ShadowDepthPicker::Depth() const {
    if (main_.selected_ == -1) return main_.titleShadowDepth_;
    if (main_.SelectedButton()) return main_.buttonShadowDepth_;
    return main_.textShadowDepth_;
}

void ShadowDepthPicker::Mark(int k) {
    const ui::Label* l = labels_[k];
    if (!l) return;
    // The mark starts 3 pixels left of and above the label and reaches p+2 past its size. A digit
    // gets more room so that its shadow, up to 5 pixels off, lies inside the mark. For label 1 at
    // 6, 36, 19 by 16, the mark is {3, 33, 33, 60}.
    const int p = k == 6 ? 5 : 9;
    mark_ = RECT{l->Left() - 3, l->Top() - 3, l->Left() - 3 + l->Width() + p + 2, l->Top() - 3 + l->Height() + p + 2};
    marked_ = true;
    // The whole client is repainted so that PaintExtra draws the new mark.
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void ShadowDepthPicker::Choose(int k) {
    // Label 6, "None", stands for depth 0.
    main_.SetShadowDepth(k == 6 ? 0 : k);
    Show(false);
}

void ShadowDepthPicker::PaintExtra(HDC dc) {
    // A separator under "None", and behind each digit a white square with a dark
    // square offset by its depth.
    RECT line{4, 26, 144, 28};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    for (int k = 1; k <= 5; ++k) {
        const ui::Label* l = labels_[k];
        if (!l) continue;
        // The dark square is the label's rectangle moved k pixels right and down, so each sample
        // shows the depth it picks.
        RECT shadow{l->Left() + k, l->Top() + k, l->Left() + l->Width() + k, l->Top() + l->Height() + k};
        ui::GdiObj<HBRUSH> dark(CreateSolidBrush(GetSysColor(COLOR_3DDKSHADOW)));
        FillRect(dc, &shadow, dark.get());
        RECT face{l->Left(), l->Top(), l->Left() + l->Width(), l->Top() + l->Height()};
        FillRect(dc, &face, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        FrameRect(dc, &face, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    }
    if (marked_) {
        // The mark: a light square inside a lowered bevel.
        RECT shape{mark_.left + 1, mark_.top + 1, mark_.right - 1, mark_.bottom - 1};
        ui::GdiObj<HBRUSH> light(CreateSolidBrush(GetSysColor(COLOR_3DLIGHT)));
        FrameRect(dc, &shape, light.get());
        DrawEdge(dc, &mark_, BDR_SUNKENOUTER, BF_RECT);
    }
    // The labels paint before this; draw them again above the squares.
    for (ui::Label* l : labels_)
        if (l) l->Paint(dc);
}
