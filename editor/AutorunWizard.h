// The Create Autorun Application wizard: the target file, the menus to pack, the
// default menu, and the result: the player with the menus packed onto its end
// and "Autorun.inf" beside it, for the root folder of a disc.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Form.h"
#include "ListControls.h"
#include "ScrollBox.h"
#include "StdControls.h"

class EditorWindow;

class AutorunWizard : public ui::Form {
public:
    explicit AutorunWizard(EditorWindow& main) : main_(main) {}
    // Shows the wizard modally over the main window.
    void Run();

    // The build of step 4 from the wizard's choices; false after a failure,
    // which has been reported.
    bool BuildAutorun();

private:
    void Form_Load();
    void Command3_Click(bool forward);
    bool ValidateTarget();
    void BuildCheckBoxes();
    void BuildRadioButtons();
    void Command11_Click();  // Browse
    void Button1Click();     // Select All
    void ShowStep();
    // The disc check of the folder the application was built in, in the last step.
    void ShowDiscCheck();
    // Writes the disc folder as a disc image or, for a USB stick, a zip archive.
    void btnImage_Click(bool iso);

    EditorWindow& main_;
    int step_ = 1;
    std::string menuFolder_;
    std::vector<std::string> File3;  // the *.mng files of the menu folder, by name
    std::array<ui::Form, 4> panels_;  // pnlEXE01..pnlEXE04
    ui::Edit Text11;
    ui::PushButton Button3, Button1;
    ui::ScrollBox paletteColumn, previewArea;
    std::vector<std::unique_ptr<ui::CheckBox>> checks_;    // "ChkOptn1" ...
    std::vector<std::unique_ptr<ui::RadioButton>> radios_;  // "RadOptn1" ...
    std::vector<std::string> radioCaptions_;
    ui::Label* applicationNameLabel = nullptr;
    ui::ListBox lstCheck;
    ui::PushButton btnIso, btnZip;
    ui::Label* lblImage = nullptr;
    std::string defaultMenu_;  // the default menu's file name, once built
    ui::PushButton Command3000, Command3001, Command1;
};
