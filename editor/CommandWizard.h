// The Button Command Wizard: up to three pages that turn "what should this
// button do" into the command text and switches of the selected button.
#pragma once

#include <array>

#include "Form.h"
#include "StdControls.h"
#include "WizardLogic.h"

class EditorWindow;

class CommandWizard : public ui::Form {
public:
    explicit CommandWizard(EditorWindow& main) : main_(main) {}
    // Shows the wizard modally; true when it wrote into the button.
    bool Run();

private:
    void Form_Load();
    void Option1_Click(int n);
    void Command2_Click(bool forward);
    void Button1Click();
    void ShowStep();
    void Finish();
    void WriteExitButton();

    EditorWindow& main_;
    int action_ = 0;
    int step_ = 0;
    bool wrote_ = false;
    // Frame1: the actions.
    ui::GroupBox Frame1;
    ui::StaticText Label1;
    std::array<ui::RadioButton, 10> positionChoices;
    // Frame3: the menu action.
    ui::GroupBox Frame3;
    ui::StaticText Label2, Label4006, Label4005;
    std::array<ui::RadioButton, 3> afterClickChoices;
    ui::CheckBox Check1;
    // Frame2: a file, program, folder or sub-menu.
    ui::GroupBox Frame2;
    ui::StaticText Label3;
    ui::Edit Text1;
    ui::PushButton Button1;
    // Frame4: a web or e-mail address.
    ui::GroupBox Frame4;
    ui::StaticText Label4000, Label4001, Label4003, Label4004;
    ui::Edit Text2, Text4;
    // Frame5: a message.
    ui::GroupBox Frame5;
    ui::StaticText Label4002;
    ui::Edit Text3;
    ui::PushButton Command2000, Command2001, Command1;
};
