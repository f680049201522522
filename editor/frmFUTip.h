// The first-use tip window: explains a feature the first time the user meets it,
// with a box to keep it from coming again.
#pragma once

#include <string>

#include "Bitmap32.h"
#include "Form.h"
#include "StdControls.h"

class TfrmFUTipCls : public ui::Form {
public:
    // The number of tips with a text (0..16).
    static constexpr int kTipCount = 17;
    // The text of tip n as the window shows it (paragraphs parted by an empty line).
    static std::string TipText(int n);
    // Whether tip n's box starts ticked.
    static bool TipTickedAtStart(int n);

    // Shows tip n modally over owner. True when it was closed with OK while
    // "Do not show this message again." was ticked.
    bool ShowTip(HWND owner, int n, const std::string& helpFile);

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    void PaintBackground(HDC dc, const RECT& clip) override;

private:
    void Command1Click();
    void FormCreate();

    ui::Bitmap32 Image3;  // the panel's gradient
    ui::Bitmap32 Image1;  // the tip icon, blended into the gradient
    ui::StaticText Label1;
    ui::CheckBox Check1;
    ui::PushButton Command1;
    std::string helpFile_;
    int tip_ = 0;
};
