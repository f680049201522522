// The shared routines that talk to Windows: the real message box, the version
// resource and the folder browser, driven the way a user would drive them.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "FileSys.h"
#include "TestUtil.h"

namespace {

// Waits for a top-level window of the given class and caption of this process
// and hands it to act on another thread, as a user at the keyboard would.
class DialogDriver {
public:
    // The polling thread starts at once, so the dialog under test can be opened on the calling
    // thread right after construction; the destructor joins it, so act has finished or the poll
    // has given up before the driver goes away.
    DialogDriver(const char* windowClass, std::string caption, std::function<void(HWND)> act)
        : cls_(windowClass), caption_(std::move(caption)), act_(std::move(act)) {
        thread_ = std::thread([this] { Run(); });
    }
    ~DialogDriver() { thread_.join(); }
    bool found() const { return found_; }

private:
    void Run() {
        // 1500 polls of 20 ms give the dialog about 30 seconds to appear.
        for (int i = 0; i < 1500; ++i) {
            HWND w = FindWindowA(cls_, caption_.c_str());
            if (w && IsWindowVisible(w)) {
                // A short pause before acting lets the dialog finish setting up its buttons.
                Sleep(100);
                found_ = true;
                act_(w);
                return;
            }
            Sleep(20);
        }
    }
    const char* cls_;
    std::string caption_;
    std::function<void(HWND)> act_;
    std::thread thread_;
    // Atomic because the driver thread writes it and the test thread reads it.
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
        // The low four style bits hold the button type; only BS_DEFPUSHBUTTON marks the default
        // button.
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
        DialogDriver driver("#32770", "Halvane Test Caption", [&](HWND dlg) {
            HWND def = DefaultButton(dlg);
            if (!def) {
                // With no default button the dialog is closed, so ShowMessageDialog returns and
                // the test fails on the comparison instead of hanging.
                PostMessageA(dlg, WM_CLOSE, 0, 0);
                return;
            }
            seenDefault = ButtonText(def);
            // Clicking the default button stands in for Enter, so the result must equal that
            // button's result.
            PostMessageA(def, BM_CLICK, 0, 0);
        });
        int result = ShowMessageDialog("Save changes?", mtConfirmation, c.buttons, 0, c.defaultIndex,
                                       "Halvane Test Caption");
        EXPECT_TRUE(driver.found());
        std::string clean = seenDefault;
        // Accelerator ampersands are removed before comparing captions.
        clean.erase(std::remove(clean.begin(), clean.end(), '&'), clean.end());
        EXPECT_EQ(clean, c.expectedDefault) << "buttons " << c.buttons << " index " << c.defaultIndex;
        EXPECT_EQ(result, c.enterResult);
    }
}

TEST(VersionText, OwnResourceAndFileWithout) {
    const std::string self = fs::ProgramPath();
    // The test program's own version resource: kinds 1 to 3 give four, one and two parts, kind 4
    // an empty string.
    EXPECT_EQ(GetVersionText(self, 1), "8.0.1.0");
    EXPECT_EQ(GetVersionText(self, 2), "8");
    EXPECT_EQ(GetVersionText(self, 3), "8.0");
    EXPECT_EQ(GetVersionText(self, 4), "");
    // Reading the version also sets the global version numbers.
    EXPECT_EQ(VersionMajor, 8);
    EXPECT_EQ(VersionRelease, 1);

    testutil::TempDir dir;
    testutil::WriteBytes(dir.Path("plain.exe"), {'M', 'Z', 0, 0});
    VersionMajor = 5;
    VersionMinor = 6;
    // A file holding only an MZ header has no version resource: the text is empty and the globals
    // keep the values set just before.
    EXPECT_EQ(GetVersionText(dir.Path("plain.exe"), 1), "");
    EXPECT_EQ(VersionMajor, 5) << "the numbers stay as they were";
    EXPECT_EQ(VersionMinor, 6);
    // Reads its own version again so that later tests see the real numbers.
    GetVersionText(self, 1);
}

TEST(SelectFolder, CancelLeavesThePathAlone) {
    std::string folder = "C:\\windows";
    bool chosen = true;
    std::thread canceller([&] {
        for (int i = 0; i < 1500; ++i) {
            // The first visible window of the standard dialog class is taken as the folder
            // browser.
            HWND w = FindWindowA("#32770", nullptr);
            if (w && IsWindowVisible(w)) {
                Sleep(200);
                PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
                return;
            }
            Sleep(20);
        }
    });
    // SelectFolder blocks this thread until the helper thread posts the command.
    chosen = SelectFolder(nullptr, "Choose the output folder", folder);
    canceller.join();
    EXPECT_FALSE(chosen);
    EXPECT_EQ(folder, "C:\\windows");
}

TEST(SelectFolder, OkReturnsThePreselectedFolder) {
    std::string folder = "C:\\windows";
    std::thread accepter([&] {
        for (int i = 0; i < 1500; ++i) {
            HWND w = FindWindowA("#32770", nullptr);
            if (w && IsWindowVisible(w)) {
                Sleep(300);
                PostMessageA(w, WM_COMMAND, IDOK, 0);
                return;
            }
            Sleep(20);
        }
    });
    bool chosen = SelectFolder(nullptr, "Choose the output folder", folder);
    accepter.join();
    EXPECT_TRUE(chosen);
    // The browser starts at the given folder, so OK returns it; case is ignored in the comparison.
    EXPECT_EQ(lstrcmpiA(folder.c_str(), "C:\\windows"), 0) << folder;
}
