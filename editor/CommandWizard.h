// The Button Command Wizard: up to three pages that turn "what should this
// button do" into the command text and switches of the selected button.
#pragma once

#include <array>

#include "Form.h"
#include "StdControls.h"
#include "WizardLogic.h"

class EditorWindow;

// A file or folder the user picked that lies outside menuFolder: the user is
// asked (question, with the path and the folder filled in for %1 and %2)
// whether to copy it in, under a free name when the name is taken by another
// file. Returns the path to use: the copy's, or chosen itself (in menuFolder
// already, no menuFolder yet, declined, or the copy failed, which is reported).
std::string OfferCopyIntoMenuFolder(const std::string& chosen, bool folder, const std::string& menuFolder,
                                    const std::string& question);
// The command for a file or folder the user picked (Browse, or dropped on the
// preview): its path from the root of the disc when it lies in menuFolder; from
// elsewhere the user is offered a copy in menuFolder, else it keeps its path
// without the drive.
std::string CommandPathForDisc(const std::string& chosen, bool folder, const std::string& menuFolder);

class CommandWizard : public ui::Form {
public:
    explicit CommandWizard(EditorWindow& main) : main_(main) {}
    // Shows the wizard modally; true when it wrote into the button.
    bool Run();

private:
    // The first page, with the action, texts and switches the button has.
    void StartFromButton();
    void ChooseAction(int n);
    void ChangeStep(bool forward);
    void BrowseForTarget();
    // False when the menu has no folder yet and the user would not save it.
    bool MenuHasFolder();
    // What Browse writes for a file or folder: its path on the disc, offering to
    // copy into the menu folder one that lies elsewhere.
    std::string PathForDisc(const std::string& chosen, bool folder);
    // A sub-menu's Finish waits for the menu's name.
    void EnableFinish();
    void ShowStep();
    void Finish();
    void WriteExitButton();

    EditorWindow& main_;
    int action_ = 0;
    int step_ = 0;
    bool wrote_ = false;
    // Step 1: what the button does.
    ui::GroupBox actionGroup;
    ui::StaticText actionQuestion;
    std::array<ui::RadioButton, 10> actionChoices;
    // Step 2: what the menu does after the click, and the state of the target's window.
    ui::GroupBox menuActionGroup;
    ui::StaticText menuActionQuestion, maximizeQuestion, windowStateNote;
    std::array<ui::RadioButton, 3> afterClickChoices;
    ui::CheckBox maximizeWindow;
    // Step 3 for a file, program, folder or sub-menu: where it is.
    ui::GroupBox targetGroup;
    ui::StaticText targetPrompt;
    ui::Edit targetBox;
    ui::PushButton browseButton;
    // Step 3 for a web site or an e-mail: the address (and the subject).
    ui::GroupBox addressGroup;
    ui::StaticText webAddressPrompt, webAddressExample, emailAddressPrompt, subjectPrompt;
    ui::Edit addressBox, subjectBox;
    // Step 3 for a message: its text.
    ui::GroupBox messageGroup;
    ui::StaticText messagePrompt;
    ui::Edit messageBox;
    ui::PushButton backButton, nextButton, cancelButton;
};
