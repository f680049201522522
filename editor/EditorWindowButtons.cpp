// The menu's buttons in the editor: the Button Properties palette and its change
// handlers, Add Button, selecting the title, the accessory text or a button on
// the preview, the selection frame and the descriptions under the pointer.
#include <cstdio>

#include "EditorArt.h"
#include "EditorIds.h"
#include "EditorWindow.h"
#include "SharedRoutines.h"
#include "CommandWizard.h"

using namespace editor_ids;

namespace {

}  // namespace

// Builds the Button Properties palette in the body of palettes_[4]: the toolbar's buttons and
// every box and check box route to member handlers through lambdas that capture this, so the
// window must outlive these controls.
void EditorWindow::BuildButtonPalette() {
    ui::Form& b = palettes_[4].Body;
    buttonToolBar.Create(b.hwnd(), 4, 9, 207, 26, editor_ids::buttonToolBar, images_.handle());
    buttonToolBar.AddButton(toolPreviousButton, art::Previous, "Previous", [this] { SelectPreviousButton(); });
    buttonToolBar.AddButton(toolNextButton, art::Next, "Next", [this] { SelectNextButton(); });
    buttonToolBar.AddSeparator();
    buttonToolBar.AddButton(toolMoveUp, art::MoveUp, "Move Up", [this] { MoveButtonUp(); });
    buttonToolBar.AddButton(toolMoveDown, art::MoveDown, "Move Down", [this] { MoveButtonDown(); });
    buttonToolBar.AddSeparator();
    buttonToolBar.AddButton(toolAddButton, art::AddButton, "Add New Button (Ctrl+B)", [this] { AddMenuButton(); });
    buttonToolBar.AddButton(toolDeleteButton, art::DeleteButton, "Delete Button (Del)", [this] { DeleteMenuButton(); });

    AddPaletteLabel(b, "Caption", 8, 42, 199, 14);
    captionBox.Create(b.hwnd(), 8, 58, 199, 21, editor_ids::captionBox);
    captionBox.onChange = [this] { CaptionChanged(); };
    // Leaving the box sets typingField_ back to None, so it no longer names this field as the one
    // being typed in; the other boxes below do the same.
    captionBox.onExit = [this] { typingField_ = TypingField::None; };
    b.SetHint(captionBox.hwnd(), "The text shown on your button");
    AddPaletteLabel(b, "Description", 8, 86, 199, 14);
    descriptionBox.Create(b.hwnd(), 8, 102, 199, 60, editor_ids::descriptionBox, true);
    descriptionBox.onChange = [this] { DescriptionChanged(); };
    descriptionBox.onExit = [this] { typingField_ = TypingField::None; };
    b.SetHint(descriptionBox.hwnd(), "Button description to show on menu");
    AddPaletteLabel(b, "Command", 8, 172, 120, 14);
    commandWizardButton.Create(b.hwnd(), "Wizard >", 142, 166, 65, 22, editor_ids::commandWizardButton);
    commandWizardButton.onClick = [this] { OpenCommandWizard(); };
    commandBox.Create(b.hwnd(), 8, 190, 199, 21, editor_ids::commandBox);
    commandBox.onChange = [this] { CommandChanged(); };
    commandBox.onExit = [this] { typingField_ = TypingField::None; };
    // Entering the box shows a tip only when the user moves focus there; focus moved while
    // updating_ is set brings no tip.
    commandBox.onEnter = [this] {
        if (!updating_) ShowTip(12);
    };
    b.SetHint(commandBox.hwnd(), "The action to take when this button is clicked");
    AddPaletteLabel(b, "Commandline Argument", 8, 218, 199, 14);
    argumentBox.Create(b.hwnd(), 8, 234, 199, 21, editor_ids::argumentBox);
    argumentBox.onChange = [this] { ArgumentChanged(); };
    argumentBox.onExit = [this] { typingField_ = TypingField::None; };
    argumentBox.onEnter = [this] {
        if (!updating_) ShowTip(14);
    };
    b.SetHint(argumentBox.hwnd(), "Advanced instructions for applications (advanced users only)");
    minimizeAfterClick.Create(b.hwnd(), "Minimize menu when this button clicked", 8, 264, 199, 28, editor_ids::minimizeAfterClick);
    minimizeAfterClick.onClick = [this] { MinimizeAfterClickChanged(); };
    exitAfterClick.Create(b.hwnd(), "Exit menu when this button clicked", 8, 294, 199, 28, editor_ids::exitAfterClick);
    exitAfterClick.onClick = [this] { ExitAfterClickChanged(); };
    maximizeOpenedWindow.Create(b.hwnd(), "Maximize the opened window", 8, 324, 199, 18, editor_ids::maximizeOpenedWindow);
    maximizeOpenedWindow.onClick = [this] { MaximizeOpenedWindowChanged(); };
}

// Creates one hidden picture per slot, parked at (-400,-400) until a render places it, and wires
// its mouse events to the handlers by slot index. Each lambda captures its own slot, so the
// handlers know which button was pressed without searching.
void EditorWindow::CreateButtonImages() {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        ButtonSlot& s = slots_[static_cast<size_t>(slot)];
        ui::Image* img = menuPanel.Add(std::make_unique<ui::Image>(&menuPanel));
        img->SetVisible(false);
        img->SetPos(-400, -400);
        img->onMouseDown = [this, slot](ui::MouseEvent&) { ButtonPictureMouseDown(slot); };
        img->onClick = [this, slot] { ButtonPictureClicked(slot); };
        // The wizard opens once the second press is released, so that the release
        // reaches the picture and not the wizard.
        img->onDoubleClick = [this] { wizardOnRelease_ = true; };
        img->onMouseMove = [this, slot](ui::MouseEvent&) { ButtonPictureMouseMove(slot); };
        // A right-click gives client coordinates of menuPanel; they are turned into screen
        // coordinates because the popup menu is placed on the screen.
        img->onContextMenu = [this](int x, int y) {
            POINT p{x, y};
            ClientToScreen(menuPanel.hwnd(), &p);
            buttonMenu.Popup(hwnd_, p.x, p.y);
        };
        s.Control = img;
    }
    // Each image of the glyph slot is sized to 21 by 9 pixels and filled with 0.
    for (ui::Bitmap32& g : slots_[kGlyphSlot].Images) {
        g.SetSize(21, 9);
        g.Fill(0);
    }
}

// Copies the selected button's fields into the boxes, or empties them when no button is selected
// (selected_ 0 or -1). updating_ is restored to its previous value rather than cleared, so a
// caller that set it keeps it set after this returns.
void EditorWindow::ShowButtonProperties() {
    // Filling the boxes is not an edit.
    const bool wasUpdating = updating_;
    updating_ = true;
    const int k = SelectedButton();
    if (!k) {
        captionBox.SetText("");
        commandBox.SetText("");
        argumentBox.SetText("");
        descriptionBox.SetText("");
        minimizeAfterClick.SetCheckedSilently(false);
        exitAfterClick.SetCheckedSilently(false);
    } else {
        const ButtonSlot& s = slots_[static_cast<size_t>(k)];
        captionBox.SetText(s.Caption);
        commandBox.SetText(s.Command);
        argumentBox.SetText(s.Argument);
        descriptionBox.SetText(s.Description);
        minimizeAfterClick.SetCheckedSilently(s.MinimizeMenu != 0);
        exitAfterClick.SetCheckedSilently(s.ExitMenu != 0);
        maximizeOpenedWindow.SetCheckedSilently(s.MaximizeWindow != 0);
        PlaceSelectionFrame();
        ShowFormatsOf(FormatTarget::Buttons);
    }
    updating_ = wasUpdating;
}

// Draws the frame 2 pixels outside the selected item on each side: selected_ -1 is the title, a
// button number is that button's picture, and anything else is the menu text. For a picture at
// (10,20) sized 100 by 30 the frame is (8,18) sized 104 by 34.
void EditorWindow::PlaceSelectionFrame() {
    int x = 0, y = 0, w = 0, h = 0;
    if (selected_ == -1) {
        x = titleHotspot->Left() - 2;
        y = titleHotspot->Top() - 2;
        w = titleHotspot->Width() + 4;
        h = titleHotspot->Height() + 4;
    } else if (const int k = SelectedButton()) {
        const ui::Image* c = slots_[static_cast<size_t>(k)].Control;
        x = c->Left() - 2;
        y = c->Top() - 2;
        w = c->Width() + 4;
        h = c->Height() + 4;
    } else {
        x = menuTextLabel->Left() - 2;
        y = menuTextLabel->Top() - 2;
        w = menuTextLabel->Width() + 4;
        h = menuTextLabel->Height() + 4;
    }
    selectionFrame->SetBounds(x, y, w, h);
    selectionFrame->SetVisible(true);
}

EditorWindow::CommandScope::CommandScope(EditorWindow& form, EditorCommand command)
    : CommandScope(form, [&form, command] { (form.*command)(); }) {}

// Only one command runs at a time. If none runs, this scope becomes the running command until it
// is destroyed. Otherwise it queues again to run later, up to kMaxWaitingCommands entries, and
// beeps when the queue is full. An empty again queues nothing.
EditorWindow::CommandScope::CommandScope(EditorWindow& form, std::function<void()> again)
    : form_(form), runs_(!form.CommandRuns()) {
    if (runs_) {
        form_.commandRunning_ = true;
    } else if (!again) {
        // Nothing to run later: the caller gives up.
    } else if (form_.waitingCommands_.size() < kMaxWaitingCommands) {
        form_.waitingCommands_.push_back(std::move(again));
    } else {
        MessageBeep(MB_OK);
    }
}

// Only the scope that ran the command clears the flag and posts for the next waiting command, so a
// scope that only queued leaves the running command undisturbed.
EditorWindow::CommandScope::~CommandScope() {
    if (!runs_) return;
    form_.commandRunning_ = false;
    form_.PostRunWaitingCommand();
    // A render asked for while the command waited for the user comes now.
    if (form_.rerender_ >= 0 && form_.rerender_ <= 1) form_.RenderSoon();
}

// The retry re-enters RunCommand, so a command taken from the queue gets a fresh scope and may
// wait again if another command is running by then.
void EditorWindow::RunCommand(EditorCommand command) {
    const CommandScope scope(*this, [this, command] { RunCommand(command); });
    if (scope.Runs()) (this->*command)();
}

void EditorWindow::RunCommand(const std::function<void()>& command) {
    const CommandScope scope(*this, [this, command] { RunCommand(command); });
    if (scope.Runs()) command();
}

// Waiting commands run one per posted message, not in a loop here, so each runs after the current
// command's scope has fully ended.
void EditorWindow::PostRunWaitingCommand() {
    if ((!waitingCommands_.empty() || closeWaiting_) && hwnd_) PostMessageA(hwnd_, kRunWaitingCommandMessage, 0, 0);
}

void EditorWindow::RunWaitingCommand() {
    // An open that refused commands posts nothing when it ends: the preview's
    // timer comes here too.
    // Nor does a command run behind a question the user has still to answer.
    if (CommandRuns() || !IsWindowEnabled(hwnd_)) return;
    // One command runs per message; its own scope posts the next message when it ends, so the
    // queue drains in order.
    if (!waitingCommands_.empty()) {
        const std::function<void()> command = std::move(waitingCommands_.front());
        waitingCommands_.pop_front();
        command();
        return;
    }
    // The close waits for every command that came before it.
    if (closeWaiting_) {
        closeWaiting_ = false;
        CloseAfterAsking();
    }
}

// Adds a button in the next free slot, up to 20 buttons. Buttons occupy slots 1 to buttonCount_,
// so with 3 buttons the new one goes into slot 4 with the caption "Button 4" and becomes selected.
void EditorWindow::AddMenuButton() {
    const CommandScope command(*this, &EditorWindow::AddMenuButton);
    if (!command.Runs()) return;
    if (buttonCount_ >= 20) {
        MessageBeep(MB_OK);
        return;
    }
    RecordUndoStep();
    ++buttonCount_;
    ButtonSlot& s = slots_[static_cast<size_t>(buttonCount_)];
    s.Caption = "Button " + std::to_string(buttonCount_);
    // A new button starts empty, whatever its slot held before.
    s.Command.clear();
    s.Argument.clear();
    s.Description.clear();
    s.Shortcut.clear();
    s.MinimizeMenu = s.MaximizeWindow = s.ExitMenu = 0;
    selected_ = buttonCount_;
    ExpandPalette(5);
    ShowButtonProperties();
    RenderPreview();
    ShowTip(13);
}

// Removes the selected button by shifting the ones after it down a slot. With 3 buttons and button
// 2 deleted, slot 3 is copied into slot 2, slot 3's picture is hidden and parked, and the count
// drops to 2. SelectPreviousButton then selects button 1; deleting button 1 wraps the selection to
// the last button.
void EditorWindow::DeleteMenuButton() {
    const CommandScope command(*this, &EditorWindow::DeleteMenuButton);
    if (!command.Runs()) return;
    const int k = SelectedButton();
    if (!k) {
        ShowAppMessage("You must first select a button to delete.", mtInformation, mbOKOnly);
        return;
    }
    if (buttonCount_ <= 1) {
        ShowAppMessage("You must have at least one button on your menu.", mtInformation, mbOKOnly);
        return;
    }
    RecordUndoStep();
    for (int s = k; s < buttonCount_; ++s) CopySlot(slots_[static_cast<size_t>(s + 1)], slots_[static_cast<size_t>(s)]);
    ButtonSlot& last = slots_[static_cast<size_t>(buttonCount_)];
    last.Control->SetVisible(false);
    last.Control->SetPos(-400, -400);
    --buttonCount_;
    SelectPreviousButton();
    RenderPreview();
    // The pointer may have rested on the button that went.
    ShowMenuText(restingText_);
}

// Swaps the selected button with its neighbour through the scratch slot, so neither is overwritten
// before it has been copied. Moving button 1 up, or the last button down, leaves other outside 1
// to buttonCount_ and only beeps.
void EditorWindow::MoveButton(int direction) {
    const CommandScope command(*this, direction < 0 ? &EditorWindow::MoveButtonUp : &EditorWindow::MoveButtonDown);
    if (!command.Runs()) return;
    const int k = SelectedButton();
    if (!k) {
        ShowAppMessage("You must first select a button to move.", mtInformation, mbOKOnly);
        return;
    }
    const int other = k + direction;
    if (other < 1 || other > buttonCount_) {
        MessageBeep(MB_OK);
        return;
    }
    RecordUndoStep();
    ButtonSlot& a = slots_[static_cast<size_t>(k)];
    ButtonSlot& b = slots_[static_cast<size_t>(other)];
    ButtonSlot& scratch = slots_[kScratchSlot];
    CopySlot(a, scratch);
    CopySlot(b, a);
    CopySlot(scratch, b);
    // The selection follows the moved button.
    if (direction < 0) SelectPreviousButton();
    else SelectNextButton();
    PlaceSelectionFrame();
    RenderPreview();
}

void EditorWindow::MoveButtonUp() { MoveButton(-1); }

void EditorWindow::MoveButtonDown() { MoveButton(+1); }

// Steps back through the buttons and wraps: from 1, from the title (-1) or from nothing (0) it
// goes to the last button. updating_ is cleared at the end, not restored.
void EditorWindow::SelectPreviousButton() {
    updating_ = true;
    int k = selected_ - 1;
    if (selected_ < 1 || k <= 0) k = buttonCount_;
    selected_ = k;
    ShowButtonProperties();
    updating_ = false;
}

// Steps forward and wraps: from the last button, from the title or from nothing it goes to button
// 1.
void EditorWindow::SelectNextButton() {
    updating_ = true;
    int k = selected_ + 1;
    if (selected_ < 1 || k > buttonCount_) k = 1;
    selected_ = k;
    ShowButtonProperties();
    updating_ = false;
}

// Cut takes no scope of its own because DeleteMenuButton is the command; if Cut held one, Delete
// would find a command running and only queue itself. While another command runs, the temporary
// scope queues Cut to be retried whole.
void EditorWindow::CutMenuButton() {
    if (CommandRuns()) {  // Delete below is the command
        const CommandScope waits(*this, &EditorWindow::CutMenuButton);
        return;
    }
    const int k = SelectedButton();
    if (!k) {
        ShowAppMessage("You must first select a button.", mtInformation, mbOKOnly);
        return;
    }
    if (buttonCount_ <= 1) {
        ShowAppMessage("You must have at least one button on your menu.", mtInformation, mbOKOnly);
        return;
    }
    // The button is copied to the clipboard slot before the delete shifts the slots and overwrites
    // it.
    CopySlot(slots_[static_cast<size_t>(k)], slots_[kClipboardSlot]);
    DeleteMenuButton();
}

// Copy changes nothing on the menu, so it needs no scope or undo step.
void EditorWindow::CopyMenuButton() {
    const int k = SelectedButton();
    if (!k) {
        ShowAppMessage("You must first select a button.", mtInformation, mbOKOnly);
        return;
    }
    CopySlot(slots_[static_cast<size_t>(k)], slots_[kClipboardSlot]);
}

// Appends a copy of the clipboard slot as a new last button, under the same 20-button limit as
// Add.
void EditorWindow::PasteMenuButton() {
    const CommandScope command(*this, &EditorWindow::PasteMenuButton);
    if (!command.Runs()) return;
    if (buttonCount_ >= 20) {
        MessageBeep(MB_OK);
        return;
    }
    RecordUndoStep();
    ++buttonCount_;
    CopySlot(slots_[kClipboardSlot], slots_[static_cast<size_t>(buttonCount_)]);
    selected_ = buttonCount_;
    // The boxes show the new button before anything can be typed into them.
    ShowButtonProperties();
    RenderPreview();
}

// A press selects the button at once. Clearing wizardOnRelease_ here means the wizard opens only
// on a release that follows onDoubleClick with no press in between.
void EditorWindow::ButtonPictureMouseDown(int slot) {
    wizardOnRelease_ = false;
    updating_ = true;
    selected_ = slot;
    ShowButtonProperties();
    updating_ = false;
}

// The button is selected and the keys go to the preview (Delete deletes the
// button); its caption is a click away in Button Properties.
void EditorWindow::ButtonPictureClicked(int) {
    // Focus goes to menuPanel, so keys then reach PreviewKeyDown.
    ExpandPalette(5);
    ::SetFocus(menuPanel.hwnd());
    if (wizardOnRelease_) {
        wizardOnRelease_ = false;
        OpenCommandWizard();
    }
}

// Only Delete with a button selected is taken; any other key, or Delete with the title or text
// selected, leaves handled untouched for other handlers.
void EditorWindow::PreviewKeyDown(WPARAM key, bool& handled) {
    if (key == VK_DELETE && SelectedButton()) {
        handled = true;
        DeleteMenuButton();
    }
}

// A button without a description shows the resting text, so the description of the button hovered
// before it does not stay.
void EditorWindow::ButtonPictureMouseMove(int slot) {
    const std::string& d = slots_[static_cast<size_t>(slot)].Description;
    ShowMenuText(d.empty() ? restingText_ : d);
}

// The pointer is on the menu but on no button, or has left it: a description
// shows only while the pointer rests on its button.
void EditorWindow::PreviewMouseMove() { ShowMenuText(restingText_); }

// Mouse moves call this often; returning when the text is unchanged skips setting both labels
// again. The shadow label always gets the same text as the label.
void EditorWindow::ShowMenuText(const std::string& text) {
    if (menuTextLabel->Text() == text) return;
    updating_ = true;
    menuTextLabel->SetText(text);
    menuTextShadowLabel->SetText(text);
    updating_ = false;
}

// Clicking the background selects nothing and hides the frame, unlike MenuTextClicked, which also
// sets selected_ to 0 but frames the menu text.
void EditorWindow::MenuBackgroundClicked() {
    ::SetFocus(menuPanel.hwnd());
    selected_ = 0;
    ShowButtonProperties();
    selectionFrame->SetVisible(false);
}

void EditorWindow::TitleClicked() {
    // While the style list is on kMyBackgroundStyle, clicking the title selects nothing.
    if (styleList.ItemIndex() == kMyBackgroundStyle) return;
    selected_ = -1;
    ShowButtonProperties();
    PlaceSelectionFrame();
    ShowFormatsOf(FormatTarget::Title);
    ExpandPalette(1);
    titleBox.SetFocus();
}

void EditorWindow::MenuTextClicked() {
    selected_ = 0;
    ShowButtonProperties();
    PlaceSelectionFrame();
    ShowFormatsOf(FormatTarget::Text);
    ExpandPalette(1);
    menuTextBox.SetFocus();
    menuTextBox.SetCaretToEnd();
}

// Each change is stored in the slot at once and dirty_ is set; RenderSoon asks for the preview to
// be drawn later instead of after every key.
void EditorWindow::CaptionChanged() {
    const int k = SelectedButton();
    if (updating_ || !k) return;
    // The step before a run of typing is recorded while the button still has
    // the text from before its first key.
    if (!loading_ && !undo_.Restoring() && captionBox.Text() != slots_[static_cast<size_t>(k)].Caption)
        TypedIn(TypingField::Caption);
    slots_[static_cast<size_t>(k)].Caption = captionBox.Text();
    dirty_ = true;
    RenderSoon();
}

void EditorWindow::DescriptionChanged() {
    const int k = SelectedButton();
    if (updating_ || !k) return;
    if (!loading_ && !undo_.Restoring() && descriptionBox.Text() != slots_[static_cast<size_t>(k)].Description)
        TypedIn(TypingField::Description);
    slots_[static_cast<size_t>(k)].Description = descriptionBox.Text();
    dirty_ = true;
    // Descriptions show in the menu text's box, which an auto-sized menu makes
    // large enough for the longest of them.
    RenderSoon();
}

// Only the text and dirty_ change here; the command is not drawn, so no render is asked for.
void EditorWindow::CommandChanged() {
    const int k = SelectedButton();
    if (updating_ || !k) return;
    if (!loading_ && !undo_.Restoring() && commandBox.Text() != slots_[static_cast<size_t>(k)].Command)
        TypedIn(TypingField::Command);
    slots_[static_cast<size_t>(k)].Command = commandBox.Text();
    dirty_ = true;
}

void EditorWindow::ArgumentChanged() {
    const int k = SelectedButton();
    if (updating_ || !k) return;
    if (!loading_ && !undo_.Restoring() && argumentBox.Text() != slots_[static_cast<size_t>(k)].Argument)
        TypedIn(TypingField::Argument);
    slots_[static_cast<size_t>(k)].Argument = argumentBox.Text();
    dirty_ = true;
}

// Each click of a check box records its own undo step before the change, unlike typing, where a
// run of keys is grouped through TypedIn.
void EditorWindow::MinimizeAfterClickChanged() {
    const int k = SelectedButton();
    if (updating_ || !k) return;
    RecordUndoStep();
    slots_[static_cast<size_t>(k)].MinimizeMenu = minimizeAfterClick.Checked() ? 1 : 0;
    dirty_ = true;
}

void EditorWindow::ExitAfterClickChanged() {
    const int k = SelectedButton();
    if (updating_ || !k) return;
    RecordUndoStep();
    slots_[static_cast<size_t>(k)].ExitMenu = exitAfterClick.Checked() ? 1 : 0;
    dirty_ = true;
}

void EditorWindow::MaximizeOpenedWindowChanged() {
    const int k = SelectedButton();
    if (updating_ || !k) return;
    RecordUndoStep();
    slots_[static_cast<size_t>(k)].MaximizeWindow = maximizeOpenedWindow.Checked() ? 1 : 0;
    dirty_ = true;
}

// The wizard works on the selected button, so without one only a message is shown.
void EditorWindow::OpenCommandWizard() {
    if (!SelectedButton()) {
        ShowAppMessage("You must first select a button to add the command for.", mtInformation, mbOKOnly);
        return;
    }
    // The click asked for the wizard: no tip comes in its place.
    RunCommandWizard();
}

// The wizard lives on the stack with a reference to this window, and Run returns before it is
// destroyed.
void EditorWindow::RunCommandWizard() {
    CommandWizard wizard(*this);
    wizard.Run();
}
