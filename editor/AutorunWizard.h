// The Create Autorun Application wizard: the target file, the menus to pack, the
// default menu, and the result: the player with the menus packed onto its end
// and "Autorun.inf" beside it, for the root folder of a disc.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Application.h"
#include "DiscImage.h"
#include "Form.h"
#include "ListControls.h"
#include "ScrollBox.h"
#include "StdControls.h"
#include "WizardLogic.h"

class EditorWindow;

class AutorunWizard : public ui::Form {
public:
    explicit AutorunWizard(EditorWindow& main) : main_(main) {}
    // A disc image or zip still being written is cancelled and waited for.
    ~AutorunWizard() override;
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
    // The menus a disc most likely needs: the one it starts with and every menu
    // that one reaches through its buttons, or the choices of the last build from
    // this folder.
    void ProposeMenus();
    // The file that keeps the last choices per menu folder, beside the settings.
    std::string ChoicesPath() const;
    void RememberChoices(const std::vector<std::string>& packageFiles);
    // Problems of the disc check come first on the last step, before the
    // congratulations.
    void PlaceResult(bool problemsFirst);
    // The disc check of the folder the application was built in, in the last step.
    void ShowDiscCheck();
    // Writes the disc folder as a disc image or, for a USB stick, a zip archive,
    // on a thread of its own: the window stays alive, a progress bar follows the
    // writing and Cancel stops it.
    void WriteDiscCopy(bool iso);
    // The timer's look at the writing: the progress bar, and the outcome once
    // it has ended.
    void FollowDiscCopy();
    void CancelDiscCopy();
    // Close, the window's close box and Escape: a copy being written is cancelled
    // first, and the wizard closes once it has stopped.
    void Close();

    // A disc image or zip being written: what the writing thread and the window share.
    struct DiscCopy {
        std::thread thread;
        std::atomic<uint64_t> done{0}, total{0};
        std::atomic<bool> cancel{false}, finished{false};
        bool iso = false;
        std::string path;
        // Set by the thread before finished.
        bool written = false;
        std::string error;
        DiscWriteReport report;
    };

    EditorWindow& main_;
    int step_ = 1;
    std::string menuFolder_;
    std::vector<std::string> menuFiles_;  // the *.mng files of the menu folder, by name
    std::string proposedDefault_;         // "main.mng"
    std::vector<std::string> proposedMenus_;
    std::array<ui::Form, 4> stepPages_;
    ui::Edit targetBox;
    ui::PushButton browseButton, selectAllButton;
    ui::ScrollBox menuChecksBox, defaultChoicesBox;
    std::vector<std::unique_ptr<ui::CheckBox>> menuChecks_;
    std::vector<std::unique_ptr<ui::RadioButton>> defaultChoices_;
    std::vector<std::string> defaultChoiceMenus_;
    ui::Label* applicationNameLabel = nullptr;
    std::vector<ui::Label*> congratulations_;
    ui::Label* discCheckHeading = nullptr;
    ui::ListBox discCheckList;
    ui::PushButton discImageButton, usbCopyButton;
    ui::Label* discCopyLabel = nullptr;
    ui::ProgressBar discCopyProgress;
    ui::PushButton discCopyCancelButton;
    ui::Timer discCopyTimer;
    std::unique_ptr<DiscCopy> copy_;
    bool closeWhenCopied_ = false;
    std::string defaultMenu_;  // the default menu's file name, once built
    ui::PushButton backButton, nextButton, closeButton;
};
