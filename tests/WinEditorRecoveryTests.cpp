// The work that outlives the editor: the recovery copy after a crash, and the end
// of the Windows session, on the running editor.
#include <gtest/gtest.h>

#include <future>

#include "EditorDriver.h"
#include "FileSys.h"
#include "RecoveryCopy.h"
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

// A visible top-level window of a process, before the driver knows the main
// window: the splash (a tool window without a caption), the main window (the one
// with the menu bar) or a message box.
enum class Shown { Splash, Main, MessageBox };
HWND WaitForWindowOf(DWORD process, Shown which, int ms = 30000) {
    struct Search {
        DWORD process;
        Shown which;
        HWND found;
    } search{process, which, nullptr};
    pd::WaitUntil(
        [&] {
            EnumWindows(
                [](HWND h, LPARAM p) -> BOOL {
                    auto* s = reinterpret_cast<Search*>(p);
                    DWORD owner = 0;
                    GetWindowThreadProcessId(h, &owner);
                    if (owner != s->process || !IsWindowVisible(h)) return TRUE;
                    char cls[64] = {};
                    GetClassNameA(h, cls, sizeof cls);
                    const bool match =
                        s->which == Shown::Splash   ? (GetWindowLongPtrA(h, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0
                        : s->which == Shown::Main   ? GetMenu(h) != nullptr
                                                    : std::string(cls) == "#32770";
                    if (!match) return TRUE;
                    s->found = h;
                    return FALSE;
                },
                reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        ms);
    return search.found;
}

// Removes files at the end of a test, however it ended.
struct RemovedAtEnd {
    std::vector<std::string> paths;
    ~RemovedAtEnd() {
        for (const std::string& p : paths) fs::RemoveFile(p);
    }
};

// The editor's list of recent menus beside its settings.
std::string RecentMenusText(const std::string& folder) {
    std::string list = SettingsPath(folder);
    list.replace(list.size() - 4, 4, " Recent Menus.txt");
    return pd::ReadText(list);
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
    EXPECT_EQ(RecentMenusText(ed.dir.Folder()).find(next.RecoveryCopy()), std::string::npos)
        << "the copy's own path among the recent menus";
    EXPECT_EQ(FirstCaption(path), "&Close Menu") << "the file is as it was saved";

    PostMessageA(next.Main(), WM_CLOSE, 0, 0);
    EXPECT_EQ(next.Answer(IDCANCEL), "Do you want to save the changes you made to menu.mng");
    next.Command(cmdSave);
    EXPECT_TRUE(pd::WaitUntil([&] { return FirstCaption(path) == "&Restored Caption"; }, 20000));
    EXPECT_TRUE(pd::WaitUntil([&] { return !fs::FileExists(next.RecoveryCopy()); }, 10000))
        << "a saved document needs no copy";
}

// A left-over copy goes only on the user's own answer. A window closed while the
// splash shows asks nothing and leaves it; a session that ends while the question
// waits gives it back for the next editor, which asks again.
TEST(EditorRecovery, ACopyStaysUntilTheUserAnswers) {
    QuietEditor ed;
    ed.Saved("menu.mng");
    EditCaption(ed.e, "&Left Over");
    ASSERT_TRUE(WaitForCopyWith(ed.e, "&Left Over"));
    const std::string copy = ed.e.RecoveryCopy();
    RemovedAtEnd removed{{copy}};
    ed.e.Crash();

    EditorProcess next;
    ASSERT_TRUE(next.Start(ed.dir.Folder()));
    ASSERT_TRUE(WaitForWindowOf(next.Id(), Shown::Splash));
    PostMessageA(WaitForWindowOf(next.Id(), Shown::Main), WM_CLOSE, 0, 0);
    EXPECT_TRUE(next.WaitForExit(15000));
    EXPECT_TRUE(fs::FileExists(copy)) << "closed during the splash, the editor removed the copy";

    ASSERT_TRUE(next.Start(ed.dir.Folder()));
    HWND question = WaitForWindowOf(next.Id(), Shown::MessageBox);
    ASSERT_TRUE(question);
    EXPECT_EQ(EditorProcess::DialogText(question), kQuestionAboutMenu);
    HWND main = WaitForWindowOf(next.Id(), Shown::Main);
    std::future<LRESULT> asked = SendAside(main, WM_QUERYENDSESSION, 0, 0);
    EXPECT_EQ(Result(asked), TRUE) << "nothing of the user's to ask about";
    std::future<LRESULT> ended = SendAside(main, WM_ENDSESSION, TRUE, 0);
    Result(ended);
    next.Crash();  // as Windows ends it
    EXPECT_TRUE(fs::FileExists(copy)) << "the session's end removed the copy the question was about";

    ASSERT_TRUE(next.Start(ed.dir.Folder()));
    EXPECT_EQ(next.Answer(IDYES, 30000), kQuestionAboutMenu);
    ASSERT_TRUE(next.WaitReady());
    EXPECT_EQ(next.Caption(), "menu.mng* (My Disc Menu) - Halvane Menu Editor") << "restored";
}

// A left-over copy this editor cannot read (a newer editor's) is kept, set aside
// under a name no editor touches, and the user is told where, once.
TEST(EditorRecovery, ACopyThisEditorCannotReadIsKeptAndNamed) {
    const std::string folder = RecoveryFolder();
    ASSERT_TRUE(fs::MakeFolder(folder));
    const std::string path = folder + RecoveryFileName(RecoveryOwner{4242, 1});  // an editor that has ended
    const std::string keptAs = folder + "4242-1 (unreadable).mng";
    RemovedAtEnd removed{{path, keptAs}};
    const std::vector<uint8_t> bytes = {'M', 'E', 'N', 'U', 99, 99, 1, 2, 3};
    testutil::WriteBytes(path, bytes);

    QuietEditor ed("", false);
    const std::string told = ed.e.Answer(IDNO, 30000);
    EXPECT_NE(told.find("cannot read"), std::string::npos) << told;
    EXPECT_NE(told.find(keptAs), std::string::npos) << told;
    ASSERT_TRUE(ed.e.WaitReady());
    EXPECT_EQ(testutil::ReadBytes(keptAs), bytes);
    EXPECT_FALSE(fs::FileExists(path));
    ASSERT_TRUE(ed.e.Close());

    ASSERT_TRUE(ed.e.Start(ed.dir.Folder()));
    ASSERT_TRUE(ed.e.WaitReady()) << "told again";
    EXPECT_TRUE(fs::FileExists(keptAs));
}

// The copy itself is no place for a menu: opened from there (an old entry of a
// recent list), it joins no recent list, and Save asks for a name.
TEST(EditorRecovery, TheCopyItselfIsNoPlaceForAMenu) {
    // The copy of a running editor (this test), which no editor offers.
    const std::string path = RecoveryFolder() + RecoveryFileName(ProcessOwner(GetCurrentProcess()));
    ASSERT_TRUE(fs::MakeFolder(RecoveryFolder()));
    RemovedAtEnd removed{{path}};
    WriteMenu(path, "Copy Menu", 2);
    const std::vector<uint8_t> bytes = testutil::ReadBytes(path);

    QuietEditor q("\"" + path + "\"");
    ASSERT_TRUE(q.e.WaitIdle());
    EXPECT_EQ(q.e.Text(titleBox), "Copy Menu");
    EditCaption(q.e, "&Changed");
    q.e.Command(cmdSave);
    EXPECT_TRUE(q.e.CancelFileDialog("Save Menu As...")) << "Save wrote over the copy";
    EXPECT_TRUE(q.e.Sync());
    EXPECT_EQ(testutil::ReadBytes(path), bytes);
    EXPECT_EQ(RecentMenusText(q.dir.Folder()).find(path), std::string::npos);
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
