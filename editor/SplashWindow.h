// The splash window, shaped like its picture (lime is see-through), shown while
// the editor starts; the same window is the About box.
#pragma once

#include <functional>

#include "Application.h"
#include "Bitmap32.h"
#include "Form.h"

class SplashWindow : public ui::Form {
public:
    ~SplashWindow() override;
    // Shows the splash over owner without taking the focus from it.
    void ShowSplash(HWND owner);
    // Closes the splash ms milliseconds from now.
    void CloseAfter(unsigned ms);
    // Runs once the splash has closed.
    std::function<void()> onClosed;
    // The About box: modal, with the full copyright and "[Close]".
    void ShowAbout(HWND owner);

protected:
    void PaintExtra(HDC dc) override;
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    bool Build(HWND owner, bool about);
    void CloseSplash();

    ui::Bitmap32 picture_;
    ui::Timer delayedClose;
    ui::Label* shortCopyrightLabel = nullptr;
    ui::Label* fullCopyrightLabel = nullptr;
    ui::Label* closeLabel = nullptr;
    bool about_ = false;
};
