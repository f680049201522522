// "Custom Button Style": copies the buttons of another style onto "My
// Background", so that a background of the user's own can carry them until the
// editor closes.
#pragma once

#include "Form.h"
#include "StdControls.h"

class TForm1;

class TfrmCopyCustom : public ui::Form {
public:
    explicit TfrmCopyCustom(TForm1& main) : main_(main) {}
    // Shows the dialog modally over the main window; true when OK copied a style.
    bool Run();

private:
    void Button1Click();  // OK

    TForm1& main_;
    ui::ComboBox ComboBox1;
    ui::PushButton Button1, Button2;
    bool copied_ = false;
};
