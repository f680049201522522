// "Custom Button Style": copies the buttons of another style onto "My
// Background", so that a background of the user's own can carry them until the
// editor closes.
#pragma once

#include "Form.h"
#include "StdControls.h"

class EditorWindow;

class CustomButtonStyleDialog : public ui::Form {
public:
    explicit CustomButtonStyleDialog(EditorWindow& main) : main_(main) {}
    // Shows the dialog modally over the main window; true when OK copied a style.
    bool Run();

private:
    void CopyStyle();

    EditorWindow& main_;
    ui::ComboBox copiedStyle;
    ui::PushButton okButton, cancelButton;
    bool copied_ = false;
};
