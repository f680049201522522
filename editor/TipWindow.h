// The first-use tip window: explains a feature the first time the user meets it,
// with a box to keep it from coming again. It never takes the keyboard: it shows
// without being activated and its buttons answer the mouse alone, so the box the
// user is typing into keeps every key.
#pragma once

#include <functional>
#include <string>

#include "Bitmap32.h"
#include "Form.h"
#include "StdControls.h"

// A button pressed by the mouse without taking the focus (which would activate
// its window and take the keys from where the user types).
template <typename Base>
class FocuslessButton : public Base {
protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        const HWND h = this->hwnd_;
        switch (msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            SetCapture(h);
            SendMessageA(h, BM_SETSTATE, TRUE, 0);
            return 0;
        case WM_MOUSEMOVE:
            if (GetCapture() != h) break;
            SendMessageA(h, BM_SETSTATE, Under(lp), 0);
            return 0;
        case WM_LBUTTONUP:
            if (GetCapture() != h) break;
            ReleaseCapture();
            if (Under(lp)) Press();
            return 0;
        case WM_CAPTURECHANGED:
            SendMessageA(h, BM_SETSTATE, FALSE, 0);
            return 0;
        default: break;
        }
        return Base::HandleMessage(msg, wp, lp);
    }

private:
    BOOL Under(LPARAM lp) const {
        RECT r{};
        GetClientRect(this->hwnd_, &r);
        const POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        return PtInRect(&r, p);
    }
    void Press() {
        const HWND h = this->hwnd_;
        if ((GetWindowLongPtrA(h, GWL_STYLE) & BS_TYPEMASK) == BS_AUTOCHECKBOX)
            SendMessageA(h, BM_SETCHECK, SendMessageA(h, BM_GETCHECK, 0, 0) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED,
                         0);
        SendMessageA(GetParent(h), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), BN_CLICKED), reinterpret_cast<LPARAM>(h));
    }
};

class TipWindow : public ui::Form {
public:
    // The number of tips with a text (0..16).
    static constexpr int kTipCount = 17;
    // The text of tip n as the window shows it (paragraphs parted by an empty line).
    static std::string TipText(int n);
    // Whether tip n's box starts ticked.
    static bool TipTickedAtStart(int n);

    // Shows tip n over owner, leaving the focus where it is. The tip stays until
    // OK or its close box ends it (onClosed).
    bool Show(HWND owner, int n, const std::string& helpFile);
    int Tip() const { return tip_; }
    // The tip has gone: with OK, dontShowAgain tells whether "Do not show this
    // message again." was ticked; the close box leaves it false.
    std::function<void(bool dontShowAgain)> onClosed;

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    void PaintBackground(HDC dc, const RECT& clip) override;

private:
    void Dismiss();
    void Close(bool dontShowAgain);
    void DrawPanelPictures();

    ui::Bitmap32 panelGradient_;
    ui::Bitmap32 tipIcon_;
    ui::StaticText tipLabel;
    FocuslessButton<ui::CheckBox> dontShowAgainCheck;
    FocuslessButton<ui::PushButton> okButton;
    std::string helpFile_;
    int tip_ = 0;
    bool closed_ = false;
};
