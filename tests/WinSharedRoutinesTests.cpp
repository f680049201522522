// The shared routines that talk to Windows: the real message box, the version
// resource and the folder browser, driven the way a user would drive them.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "FileSys.h"
#include "TestUtil.h"

namespace {

// A visible top-level window of this process with this class and caption (any
// caption when empty).
HWND OwnWindow(const char* windowClass, const std::string& caption) {
    struct Search {
        const char* cls;
        const std::string& caption;
        HWND found;
    } search{windowClass, caption, nullptr};
    EnumWindows(
        [](HWND h, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            DWORD pid = 0;
            GetWindowThreadProcessId(h, &pid);
            char cls[64] = {}, text[256] = {};
            GetClassNameA(h, cls, sizeof cls);
            GetWindowTextA(h, text, sizeof text);
            if (pid != GetCurrentProcessId() || !IsWindowVisible(h) || lstrcmpiA(cls, s->cls) != 0 ||
                (!s->caption.empty() && s->caption != text))
                return TRUE;
            s->found = h;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Waits for a top-level window of the given class and caption of this process
// that is ready (ready(window) holds) and hands it to act on another thread, as
// a user at the keyboard would.
class DialogDriver {
public:
    DialogDriver(const char* windowClass, std::string caption, std::function<bool(HWND)> ready,
                 std::function<void(HWND)> act)
        : cls_(windowClass), caption_(std::move(caption)), ready_(std::move(ready)), act_(std::move(act)) {
        thread_ = std::thread([this] { Run(); });
    }
    ~DialogDriver() { thread_.join(); }
    bool found() const { return found_; }

private:
    void Run() {
        HWND w = nullptr;
        if (!testutil::WaitFor([&] { return (w = OwnWindow(cls_, caption_)) != nullptr && ready_(w); }, 30000)) return;
        found_ = true;
        act_(w);
    }
    const char* cls_;
    std::string caption_;
    std::function<bool(HWND)> ready_;
    std::function<void(HWND)> act_;
    std::thread thread_;
    std::atomic<bool> found_{false};
};

std::string ButtonText(HWND b) {
    char text[64] = {};
    GetWindowTextA(b, text, sizeof text);
    return text;
}

// The push button marked as the default one.
HWND DefaultButton(HWND dlg) {
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char cls[32] = {};
        GetClassNameA(c, cls, sizeof cls);
        if (lstrcmpiA(cls, "Button") == 0 && (GetWindowLongA(c, GWL_STYLE) & 0xF) == BS_DEFPUSHBUTTON)
            return c;
    }
    return nullptr;
}

}  // namespace

TEST(MessageDialog, DefaultButtonIndexAndCaption) {
    struct Case {
        int buttons;
        int defaultIndex;
        const char* expectedDefault;
        int enterResult;
    } cases[] = {
        {mbYesNoCancel, 1, "No", mrNo},
        {mbYesNoCancel, 2, "Cancel", mrCancel},
        {mbYesNoCancel, -1, "Yes", mrYes},
        {mbOKOnly, -1, "OK", mrOk},
    };
    for (const Case& c : cases) {
        std::string seenDefault;
        DialogDriver driver(
            "#32770", "Halvane Test Caption", [](HWND dlg) { return DefaultButton(dlg) != nullptr; },
            [&](HWND dlg) {
                HWND def = DefaultButton(dlg);
                if (!def) {
                    PostMessageA(dlg, WM_CLOSE, 0, 0);
                    return;
                }
                seenDefault = ButtonText(def);
                PostMessageA(def, BM_CLICK, 0, 0);
            });
        int result = ShowMessageDialog("Save changes?", mtConfirmation, c.buttons, 0, c.defaultIndex,
                                       "Halvane Test Caption");
        EXPECT_TRUE(driver.found());
        std::string clean = seenDefault;
        clean.erase(std::remove(clean.begin(), clean.end(), '&'), clean.end());
        EXPECT_EQ(clean, c.expectedDefault) << "buttons " << c.buttons << " index " << c.defaultIndex;
        EXPECT_EQ(result, c.enterResult);
    }
}

TEST(VersionText, OwnResourceAndFileWithout) {
    const std::string self = fs::ProgramPath();
    EXPECT_EQ(GetVersionText(self, 1), "8.0.1.0");
    EXPECT_EQ(GetVersionText(self, 2), "8");
    EXPECT_EQ(GetVersionText(self, 3), "8.0");
    EXPECT_EQ(GetVersionText(self, 4), "");
    EXPECT_EQ(VersionMajor, 8);
    EXPECT_EQ(VersionRelease, 1);

    testutil::TempDir dir;
    testutil::WriteBytes(dir.Path("plain.exe"), {'M', 'Z', 0, 0});
    VersionMajor = 5;
    VersionMinor = 6;
    EXPECT_EQ(GetVersionText(dir.Path("plain.exe"), 1), "");
    EXPECT_EQ(VersionMajor, 5) << "the numbers stay as they were";
    EXPECT_EQ(VersionMinor, 6);
    GetVersionText(self, 1);
}

namespace {

// The folder browser's tree and the text of its selected item ("" when none).
HWND FolderTree(HWND dialog) { return FindWindowExA(dialog, nullptr, "SysTreeView32", nullptr); }

std::string SelectedFolderName(HWND dialog) {
    HWND tree = FolderTree(dialog);
    if (!tree) return "";
    const HTREEITEM item = TreeView_GetSelection(tree);
    if (!item) return "";
    char text[MAX_PATH] = {};
    TVITEMA it{};
    it.mask = TVIF_TEXT;
    it.hItem = item;
    it.pszText = text;
    it.cchTextMax = sizeof text;
    if (!SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it))) return "";
    return text;
}

// The browser is ready once it shows the folder it was given (C:\windows) selected.
bool ShowsWindowsFolder(HWND dialog) { return lstrcmpiA(SelectedFolderName(dialog).c_str(), "windows") == 0; }

}  // namespace

TEST(SelectFolder, CancelLeavesThePathAlone) {
    std::string folder = "C:\\windows";
    DialogDriver canceller("#32770", "", ShowsWindowsFolder, [](HWND w) { PostMessageA(w, WM_COMMAND, IDCANCEL, 0); });
    const bool chosen = SelectFolder(nullptr, "Choose the output folder", folder);
    EXPECT_TRUE(canceller.found());
    EXPECT_FALSE(chosen);
    EXPECT_EQ(folder, "C:\\windows");
}

// Another folder than the one given, chosen in the tree (the given one's parent,
// the drive), is what comes back.
TEST(SelectFolder, OkReturnsTheFolderChosenInTheTree) {
    std::string folder = "C:\\windows";
    std::string shown;
    DialogDriver chooser("#32770", "", ShowsWindowsFolder, [&](HWND w) {
        HWND tree = FolderTree(w);
        const HTREEITEM parent = TreeView_GetParent(tree, TreeView_GetSelection(tree));
        if (parent) TreeView_SelectItem(tree, parent);
        testutil::WaitFor([&] { return !ShowsWindowsFolder(w); }, 5000);
        shown = SelectedFolderName(w);
        PostMessageA(w, WM_COMMAND, IDOK, 0);
    });
    const bool chosen = SelectFolder(nullptr, "Choose the output folder", folder);
    EXPECT_TRUE(chooser.found());
    EXPECT_TRUE(chosen);
    EXPECT_NE(shown.find("C:"), std::string::npos) << "the tree selects the drive: " << shown;
    EXPECT_EQ(lstrcmpiA(folder.c_str(), "C:\\"), 0) << folder;
}

namespace {

void WriteText(const std::string& path, const std::string& text) {
    testutil::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::string ReadText(const std::string& path) {
    const std::vector<uint8_t> bytes = testutil::ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

// A save puts its new file in place of the old one while another program has the
// old one open for a moment (our own reader, or one that does not share it for
// deleting): the move waits for it to let go. One that holds on leaves both files
// as they were.
TEST(MoveOver, WaitsForAProgramThatHasTheOldFileOpen) {
    enum class Holder { OurReader, OtherProgram };
    struct Case {
        const char* what;
        Holder holder;
        bool letsGo;
    };
    const Case cases[] = {
        {"our own reader, for 300 ms", Holder::OurReader, true},
        {"another program, for 300 ms", Holder::OtherProgram, true},
        {"another program, throughout", Holder::OtherProgram, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::TempDir dir;
        const std::string oldFile = dir.Path("menu.mng"), newFile = dir.Path("menu.tmp");
        WriteText(oldFile, "old");
        WriteText(newFile, "new");
        std::FILE* reader = nullptr;
        HANDLE other = INVALID_HANDLE_VALUE;
        if (c.holder == Holder::OurReader) {
            reader = fs::OpenRead(oldFile);
            ASSERT_TRUE(reader);
        } else {
            other = CreateFileA(oldFile.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(other, INVALID_HANDLE_VALUE);
        }
        const auto letGo = [&] {
            if (reader) std::fclose(reader);
            if (other != INVALID_HANDLE_VALUE) CloseHandle(other);
        };
        std::thread later;
        if (c.letsGo)
            later = std::thread([&] {
                Sleep(300);
                letGo();
            });
        EXPECT_EQ(fs::MoveOver(newFile, oldFile), c.letsGo);
        if (later.joinable()) later.join();
        else letGo();
        EXPECT_EQ(ReadText(oldFile), c.letsGo ? "new" : "old");
        EXPECT_EQ(fs::FileExists(newFile), !c.letsGo) << "a failed move keeps the new file for another try";
    }
}
