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
    void StartAtFirstStep();
    void ChangeStep(bool forward);
    bool ValidateTarget();
    void ListMenusToInclude();
    void ListDefaultMenuChoices();
    void BrowseForTarget();
    void SelectAllMenus();
    void ShowStep();
    // The disc check of the folder the application was built in, in the last step.
    void ShowDiscCheck();
    // Writes the disc folder as a disc image or, for a USB stick, a zip archive.
    void WriteDiscCopy(bool iso);

    EditorWindow& main_;
    int step_ = 1;
    std::string menuFolder_;
    std::vector<std::string> menuFiles_;  // the *.mng files of the menu folder, by name
    std::array<ui::Form, 4> stepPages_;
    ui::Edit targetBox;
    ui::PushButton browseButton, selectAllButton;
    ui::ScrollBox menuChecksBox, defaultChoicesBox;
    std::vector<std::unique_ptr<ui::CheckBox>> menuChecks_;
    std::vector<std::unique_ptr<ui::RadioButton>> defaultChoices_;
    std::vector<std::string> defaultChoiceMenus_;
    ui::Label* applicationNameLabel = nullptr;
    ui::ListBox discCheckList;
    ui::PushButton discImageButton, usbCopyButton;
    ui::Label* discCopyLabel = nullptr;
    std::string defaultMenu_;  // the default menu's file name, once built
    ui::PushButton backButton, nextButton, closeButton;
};
