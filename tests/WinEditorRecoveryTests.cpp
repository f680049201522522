// The work that outlives the editor: the recovery copy after a crash, and the end
// of the Windows session, on the running editor.
#include <gtest/gtest.h>

#include <future>

#include "EditorDriver.h"
#include "FileSys.h"
#include "RecoveryFile.h"
#include "TestUtil.h"

using namespace editor_driver;
using namespace editor_ids;
namespace pd = player_driver;

namespace {

const char* const kQuestionAboutMenu =
    "Halvane Menu Editor closed before changes to \"menu.mng\" were saved. Restore them?";
const char* const kQuestionAboutUntitled =
    "Halvane Menu Editor closed before changes to \"Untitled\" were saved. Restore them?";

// The first button's caption in the editor's recovery copy, once it is there.
bool WaitForCopyWith(const EditorProcess& e, const std::string& caption) {
    return pd::WaitUntil(
        [&] {
            RecoveryInfo info;
            MenuDocument fields;
            return ReadRecoveryCopy(e.RecoveryCopy(), info, &fields) && fields.Buttons[0].Caption == caption;
        },
        20000);
}

// The first button's caption in a menu file; empty when it cannot be read.
std::string FirstCaption(const std::string& path) {
    const MenuDocument menu = ReadMenu(path);
    return menu.Buttons.empty() ? std::string() : menu.Buttons[0].Caption;
}

// An edit that counts as a change: the first button's caption.
void EditCaption(EditorProcess& e, const std::string& caption) {
    e.SetText(captionBox, caption);
    e.Sync();
}

// Sends a message on a thread of its own, since the editor may ask a question
// before it answers.
std::future<LRESULT> SendAside(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
    return std::async(std::launch::async, [=] {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(window, msg, wp, lp, SMTO_NORMAL, static_cast<UINT>(testutil::Deadline(60000)), &result);
        return static_cast<LRESULT>(result);
    });
}

LRESULT Result(std::future<LRESULT>& f) {
    EXPECT_EQ(f.wait_for(std::chrono::milliseconds(testutil::Deadline(30000))), std::future_status::ready);
    return f.get();
}

}  // namespace

// A crash after an edit: the next editor asks about the menu by its name; Yes
// brings the edit back as an unsaved change of the menu, and Save writes it where
// the menu came from.
TEST(EditorRecovery, AfterACrashTheNextEditorRestoresTheChanges) {
    QuietEditor ed;
    const std::string path = ed.dir.Path("menu.mng");
    ed.Saved("menu.mng");
    EditCaption(ed.e, "&Restored Caption");
    ASSERT_TRUE(WaitForCopyWith(ed.e, "&Restored Caption"));
    const std::string copy = ed.e.RecoveryCopy();
    ed.e.Crash();

    EditorProcess next;
    ASSERT_TRUE(next.Start(ed.dir.Folder()));
    EXPECT_EQ(next.Answer(IDYES, 30000), kQuestionAboutMenu);
    ASSERT_TRUE(next.WaitReady());
    EXPECT_EQ(next.Caption(), "menu.mng* (My Disc Menu) - Halvane Menu Editor") << "restored, not saved";
    EXPECT_FALSE(fs::FileExists(copy)) << "the new editor took the copy as its own";
    EXPECT_TRUE(fs::FileExists(next.RecoveryCopy()));
    EXPECT_EQ(FirstCaption(path), "&Close Menu") << "the file is as it was saved";

    PostMessageA(next.Main(), WM_CLOSE, 0, 0);
    EXPECT_EQ(next.Answer(IDCANCEL), "Do you want to save the changes you made to menu.mng");
    next.Command(cmdSave);
    EXPECT_TRUE(pd::WaitUntil([&] { return FirstCaption(path) == "&Restored Caption"; }, 20000));
    EXPECT_TRUE(pd::WaitUntil([&] { return !fs::FileExists(next.RecoveryCopy()); }, 10000))
        << "a saved document needs no copy";
}

// A copy belongs to its editor while that runs: another editor starts without a
// question and leaves it alone.
TEST(EditorRecovery, ARunningEditorKeepsItsCopy) {
    QuietEditor first;
    EditCaption(first.e, "&Still Working");
    ASSERT_TRUE(WaitForCopyWith(first.e, "&Still Working"));
    QuietEditor second;  // ready only once no question waits
    EXPECT_TRUE(second.e.Main());
    EXPECT_TRUE(first.e.Running());
    EXPECT_TRUE(WaitForCopyWith(first.e, "&Still Working"));
}

// WM_QUERYENDSESSION asks the window's close question; Cancel, or a save that
// did not happen, keeps the session. WM_ENDSESSION then writes the settings,
// removes the undo folder and ends the editor, keeping the recovery copy only
// where the changes were neither saved nor let go: where Windows left no time
// to ask, the next editor offers them.
TEST(EditorSessionEnd, AsksAsClosingDoesAndKeepsWhatItCouldNotAsk) {
    enum class Saved { Never, AsMenu };
    enum class Then { Runs, EndsWithoutCopy, EndsWithCopy };
    struct Case {
        const char* what;
        Saved saved;
        bool edited;
        LPARAM reason;
        const char* question;  // nullptr: none comes
        int answer;
        bool cancelSaveAs;
        BOOL result;
        Then then;
        const char* fileCaption;  // the first button's caption in menu.mng afterwards
    };
    const char* const aboutMenu = "Do you want to save the changes you made to menu.mng";
    const char* const aboutNew = "Do you want to save the changes you made to New Menu";
    const Case cases[] = {
        {"nothing to ask", Saved::AsMenu, false, 0, nullptr, 0, false, TRUE, Then::EndsWithoutCopy, "&Close Menu"},
        {"Cancel", Saved::AsMenu, true, 0, aboutMenu, IDCANCEL, false, FALSE, Then::Runs, "&Close Menu"},
        {"Yes, then no name for Save As", Saved::Never, true, 0, aboutNew, IDYES, true, FALSE, Then::Runs, nullptr},
        {"No", Saved::AsMenu, true, 0, aboutMenu, IDNO, false, TRUE, Then::EndsWithoutCopy, "&Close Menu"},
        {"Yes", Saved::AsMenu, true, 0, aboutMenu, IDYES, false, TRUE, Then::EndsWithoutCopy, "&Edited"},
        {"no time to ask", Saved::Never, true, ENDSESSION_CRITICAL, nullptr, 0, false, TRUE, Then::EndsWithCopy,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QuietEditor ed;
        EditorProcess& e = ed.e;
        if (c.saved == Saved::AsMenu) ed.Saved("menu.mng");
        if (c.edited) {
            EditCaption(e, "&Edited");
            ASSERT_TRUE(WaitForCopyWith(e, "&Edited"));
        }
        ASSERT_TRUE(fs::FolderExists(e.UndoFolder()));
        const std::string settings = SettingsPath(ed.dir.Folder());
        ASSERT_TRUE(fs::RemoveFile(settings));

        std::future<LRESULT> asked = SendAside(e.Main(), WM_QUERYENDSESSION, 0, c.reason);
        if (c.question) {
            EXPECT_EQ(e.Answer(c.answer), c.question);
        } else {
            EXPECT_FALSE(e.WaitForDialog("", 1000)) << "no question";
        }
        if (c.cancelSaveAs) {
            EXPECT_TRUE(e.CancelFileDialog("Save Menu As..."));
        }
        EXPECT_EQ(Result(asked), c.result);

        if (c.then == Then::Runs) {
            // Another program refused, or this one did: the session goes on.
            std::future<LRESULT> ended = SendAside(e.Main(), WM_ENDSESSION, FALSE, c.reason);
            Result(ended);
            EXPECT_TRUE(e.Sync());
            EXPECT_TRUE(fs::FileExists(e.RecoveryCopy())) << "the changes are still kept";
            EXPECT_TRUE(fs::FolderExists(e.UndoFolder()));
            EXPECT_FALSE(fs::FileExists(settings));
        } else {
            std::future<LRESULT> ended = SendAside(e.Main(), WM_ENDSESSION, TRUE, c.reason);
            Result(ended);
            EXPECT_TRUE(e.WaitForExit(15000));
            EXPECT_TRUE(fs::FileExists(settings)) << "settings written";
            EXPECT_FALSE(fs::FolderExists(e.UndoFolder())) << "undo folder removed";
            EXPECT_EQ(fs::FileExists(e.RecoveryCopy()), c.then == Then::EndsWithCopy);
        }
        if (c.fileCaption) {
            EXPECT_EQ(ReadMenu(ed.dir.Path("menu.mng")).Buttons[0].Caption, c.fileCaption);
        }

        if (c.then == Then::EndsWithCopy) {
            EXPECT_TRUE(WaitForCopyWith(e, "&Edited"));
            EditorProcess next;
            ASSERT_TRUE(next.Start(ed.dir.Folder()));
            EXPECT_EQ(next.Answer(IDNO, 30000), kQuestionAboutUntitled);
            ASSERT_TRUE(next.WaitReady());
            EXPECT_FALSE(fs::FileExists(e.RecoveryCopy())) << "No removes the copy";
            EXPECT_FALSE(fs::FileExists(next.RecoveryCopy()));
            EXPECT_EQ(next.Caption(), "Halvane Menu Editor");
            EXPECT_EQ(next.Text(captionBox), "&Close Menu") << "a new menu, not the copy";
            EXPECT_TRUE(next.Close()) << "and nothing unsaved to ask about";
        }
    }
}
