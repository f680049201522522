// Undo and redo on the running editor: the limits of the history, what a
// restore leaves, and snapshots that stay with their own window.
#include <gtest/gtest.h>

#include "EditorDriver.h"
#include "FileSys.h"
#include "TestUtil.h"

using namespace editor_driver;
using namespace editor_ids;
namespace pd = player_driver;

namespace {

using Editor = QuietEditor;

int Position(const EditorProcess& e) {
    for (int i = 0; i <= 10; ++i)
        if (e.Checked(positionChoices + i)) return i;
    return -1;
}

// Each display position chosen is one edit.
void ChoosePosition(const EditorProcess& e, int p) { e.Click(positionChoices + p); }

std::vector<std::string> SnapshotFiles(const std::string& folder) {
    std::vector<std::string> files = fs::ListFiles(folder, "?D*.und");
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

// 31 edits keep 30 states: 30 undos reach the state before the second edit and
// one more does nothing; 30 redos come back and one more does nothing.
TEST(EditorUndo, ThirtyStates) {
    Editor ed;
    EditorProcess& e = ed.e;
    EXPECT_EQ(Position(e), 0);
    for (int k = 1; k <= 31; ++k) ChoosePosition(e, k % 11);
    EXPECT_EQ(Position(e), 31 % 11);
    EXPECT_EQ(SnapshotFiles(e.UndoFolder()).size(), 30u);
    for (int k = 0; k < 30; ++k) e.CommandAndWait(cmdUndo);
    EXPECT_EQ(Position(e), 1) << "the state before the second edit";
    e.CommandAndWait(cmdUndo);
    EXPECT_EQ(Position(e), 1) << "the oldest state was dropped";
    for (int k = 0; k < 30; ++k) e.CommandAndWait(cmdRedo);
    EXPECT_EQ(Position(e), 31 % 11);
    e.CommandAndWait(cmdRedo);
    EXPECT_EQ(Position(e), 31 % 11);
}

// An edit after an undo drops what could have been redone; an empty history
// does nothing and says nothing.
TEST(EditorUndo, EditAfterUndoAndEmptyHistory) {
    Editor ed;
    EditorProcess& e = ed.e;
    e.CommandAndWait(cmdUndo);
    e.CommandAndWait(cmdRedo);
    EXPECT_FALSE(e.WaitForDialog("", 500));
    EXPECT_EQ(Position(e), 0);
    ChoosePosition(e, 4);
    ChoosePosition(e, 6);
    e.CommandAndWait(cmdUndo);
    EXPECT_EQ(Position(e), 4);
    ChoosePosition(e, 9);
    e.CommandAndWait(cmdRedo);
    EXPECT_EQ(Position(e), 9) << "nothing to redo after an edit";
}

// Undo back to the menu as it was made counts as unchanged, and the title is the
// selected element (the button boxes are empty).
TEST(EditorUndo, RestoreLeavesDocumentUnchanged) {
    Editor ed;
    EditorProcess& e = ed.e;
    EXPECT_EQ(e.Text(captionBox), "&Close Menu");
    ChoosePosition(e, 2);
    e.CommandAndWait(cmdUndo);
    EXPECT_EQ(Position(e), 0);
    EXPECT_EQ(e.Text(captionBox), "");
    EXPECT_EQ(e.Caption(), "Halvane Menu Editor");
    ASSERT_TRUE(e.Close()) << "no question after an undo";
}

// Two editors at once keep their snapshots apart; closing leaves none behind
// (the second one's undo stops short of its start, so it asks first).
TEST(EditorUndo, TwoEditorsKeepTheirOwnHistory) {
    Editor a, b;
    ASSERT_NE(a.e.UndoFolder(), b.e.UndoFolder());
    ChoosePosition(a.e, 3);
    ChoosePosition(b.e, 7);
    ChoosePosition(b.e, 8);
    EXPECT_EQ(SnapshotFiles(a.e.UndoFolder()), (std::vector<std::string>{"UD001.und"}));
    EXPECT_EQ(SnapshotFiles(b.e.UndoFolder()), (std::vector<std::string>{"UD001.und", "UD002.und"}));
    a.e.CommandAndWait(cmdUndo);
    EXPECT_EQ(Position(a.e), 0);
    EXPECT_EQ(Position(b.e), 8);
    b.e.CommandAndWait(cmdUndo);
    EXPECT_EQ(Position(b.e), 7);
    const std::string folderA = a.e.UndoFolder(), folderB = b.e.UndoFolder();
    ASSERT_TRUE(a.e.Close());
    b.e.Command(cmdExit);
    EXPECT_EQ(b.e.Answer(IDNO), "Do you want to save the changes you made to New Menu");
    ASSERT_TRUE(b.e.WaitForExit(15000));
    for (const std::string& f : {folderA, folderB}) {
        EXPECT_TRUE(SnapshotFiles(f).empty()) << f;
        EXPECT_FALSE(fs::FolderExists(f)) << f;
    }
    EXPECT_TRUE(fs::ListFiles(a.dir.Folder(), "*.und").empty());
}

namespace {

// The document as saved, in one line: title, menu text and each button's
// fields in menu order.
std::string Described(const MenuDocument& d) {
    std::string s = d.Title + " / " + d.MenuText;
    for (const MenuButtonData& b : d.Buttons)
        s += " | " + b.Caption + " [" + b.Command + "] {" + b.Description + "}" + (b.ExitMenu ? " exit" : "");
    return s;
}

// Whether the document counts as changed: Open first asks about the changes
// (answered Cancel), or else shows its file dialog at once (cancelled).
bool CountsAsChanged(const EditorProcess& e) {
    e.Command(cmdOpen);
    HWND d = e.WaitForDialog("", 10000);
    if (!d) {
        ADD_FAILURE() << "Open showed nothing";
        return false;
    }
    const bool asked = pd::WindowText(d) != "Open Menu...";
    if (asked) EXPECT_EQ(EditorProcess::DialogText(d).rfind("Do you want to save the changes", 0), 0u);
    EditorProcess::Press(d, IDCANCEL);
    pd::WaitUntil([&] { return !IsWindow(d) || !IsWindowVisible(d); }, 5000);
    e.Sync();
    return asked;
}

}  // namespace

// Each button-list edit (add, paste, move up and down, delete) is one step, and
// so is the typing into each box: undo goes back through every state, with
// what was typed until then, and redo comes forward through them again.
TEST(EditorUndo, ButtonListEditsAndTypedFieldsComeBackAtEachStep) {
    Editor ed;
    EditorProcess& e = ed.e;
    ASSERT_EQ(e.Text(captionBox), "&Close Menu") << "the new menu's button is selected";
    const std::string text = e.Text(menuTextBox);
    const auto typeInto = [&](int box, const std::string& typed) {
        EditorProcess::TypeInto(e.Control(box), typed);
        e.Sync();
    };
    const auto line = [&](const std::string& buttons) { return "Trip Photos / " + text + buttons; };
    const std::string close = " | &Close Menu [] {Leaves the menu} exit", readMe = " | &Read Me [readme.txt] {The notes}",
                      copy = " | &Copy [readme.txt] {The notes}";
    // The state after each step is kept; some are checked against what they must be.
    std::vector<std::string> states;
    const auto shown = [&] { return Described(ed.Saved("menu.mng")); };
    const auto step = [&] {
        states.push_back(shown());
        return states.back();
    };

    typeInto(titleBox, "Trip Photos");
    step();
    typeInto(descriptionBox, "Leaves the menu");
    EXPECT_EQ(step(), line(close));
    e.CommandAndWait(cmdAddButton);
    step();
    typeInto(captionBox, "&Read Me");
    step();
    typeInto(commandBox, "readme.txt");
    step();
    typeInto(descriptionBox, "The notes");
    EXPECT_EQ(step(), line(close + readMe));
    e.CommandAndWait(cmdCopy);
    e.CommandAndWait(cmdPaste);
    EXPECT_EQ(step(), line(close + readMe + readMe));
    typeInto(captionBox, "&Copy");
    EXPECT_EQ(step(), line(close + readMe + copy));
    e.ToolClick(buttonToolBar, toolMoveUp);  // the copy becomes the second
    EXPECT_EQ(step(), line(close + copy + readMe));
    e.ToolClick(buttonToolBar, toolPreviousButton);  // the first button
    e.ToolClick(buttonToolBar, toolMoveDown);
    EXPECT_EQ(step(), line(copy + close + readMe));
    e.CommandAndWait(cmdDeleteButton);  // the moved button, now the second
    EXPECT_EQ(step(), line(copy + readMe));

    for (size_t k = states.size() - 1; k-- > 0;) {
        e.CommandAndWait(cmdUndo);
        EXPECT_EQ(shown(), states[k]) << "undo to state " << k;
    }
    for (size_t k = 1; k < states.size(); ++k) {
        e.CommandAndWait(cmdRedo);
        EXPECT_EQ(shown(), states[k]) << "redo to state " << k;
    }
}

// The document is unchanged exactly when it is what was last saved: undo and
// redo back to that state count as unchanged, to any other state as changed,
// and a closing window asks about them.
TEST(EditorUndo, UnchangedExactlyAtTheSavedState) {
    Editor ed;
    EditorProcess& e = ed.e;
    ChoosePosition(e, 3);
    ed.Saved("menu.mng");
    ChoosePosition(e, 5);
    ChoosePosition(e, 7);
    struct Step {
        int command;
        int position;
        bool changed;
    };
    const Step steps[] = {
        {cmdUndo, 5, true}, {cmdUndo, 3, false}, {cmdUndo, 0, true},
        {cmdRedo, 3, false}, {cmdRedo, 5, true},
    };
    for (const Step& s : steps) {
        e.CommandAndWait(s.command);
        EXPECT_EQ(Position(e), s.position);
        EXPECT_EQ(CountsAsChanged(e), s.changed) << "at position " << s.position;
    }
    // Typing after the save, without a step of its own, is a change the saved
    // state does not hold.
    e.CommandAndWait(cmdUndo);
    ASSERT_EQ(Position(e), 3);
    e.SetText(titleBox, "Typed After Saving");
    e.CommandAndWait(cmdUndo);
    e.CommandAndWait(cmdRedo);
    EXPECT_TRUE(CountsAsChanged(e)) << "the typing is still there to lose";

    PostMessageA(e.Main(), WM_CLOSE, 0, 0);
    EXPECT_EQ(e.Answer(IDCANCEL), "Do you want to save the changes you made to menu.mng");
    e.Sync();
    ASSERT_TRUE(e.Running()) << "Cancel keeps the window";
}
