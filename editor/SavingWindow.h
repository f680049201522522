// The small notice that shows the progress of a save or an open and closes
// itself shortly after its last message.
#pragma once

#include "Application.h"
#include "Bitmap32.h"
#include "Form.h"
#include "StdControls.h"

class SavingWindow : public ui::Form {
public:
    ~SavingWindow() override;
    // Creates the window, centred on the desktop, and shows it without taking
    // the focus.
    void Open(HWND owner);
    void SetMessage(const std::string& text);
    // Hides the window ms milliseconds from now (0: at once).
    void CloseAfter(unsigned ms);

protected:
    void PaintExtra(HDC dc) override;

private:
    ui::Bitmap32 icon_;
    ui::StaticText messageLabel;
    ui::Timer delayedHide;
};
