// The player as a user meets it: an autorun executable made from the real player
// and menus, started as its own process, driven with real mouse input under the
// window system, and watched from outside.
#include <windows.h>

#include <gtest/gtest.h>

#include "FileSys.h"
#include "MenuType.h"
#include "PlayerDriver.h"
#include "TestUtil.h"
#include "menulogic.h"

namespace {

using namespace player_driver;

class PlayerDisc : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new testutil::TempDir;
        const std::string disc = dir_->Folder();
        CopyFileA(ProbeExe().c_str(), (disc + "probe.exe").c_str(), FALSE);
        CreateDirectoryA((disc + "deep").c_str(), nullptr);
        CopyFileA(ProbeExe().c_str(), (disc + "deep\\probe2.exe").c_str(), FALSE);

        TMenuDocument main = MakeMenu("E2E Main", 320, 240, 0, 1);
        main.Buttons.push_back(MakeButton("&Probe", "%probe.exe", 40));
        main.Buttons.back().Argument = "hello world";
        main.Buttons.push_back(MakeButton("&Find", "\\nowhere\\probe2.exe", 80));
        main.Buttons.push_back(MakeButton("&Sub", "Sub.MNG", 120));
        main.Buttons.push_back(MakeButton("E&xit", "", 160));
        main.Buttons.back().ExitMenu = 1;
        main.Buttons.back().Description.clear();
        TMenuDocument sub = MakeMenu("E2E Sub", 200, 150, 1, 0);
        sub.Buttons.push_back(MakeButton("&Back", "main.mng", 40));
        ASSERT_TRUE(BuildDisc(disc, {{"main.mng", main}, {"sub.mng", sub}}));
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }

    void SetUp() override {
        DeleteFileA((Disc() + "probe-out.txt").c_str());
        DeleteFileA((Disc() + "deep\\probe-out.txt").c_str());
        ASSERT_TRUE(player_.Start(Disc() + "Autorun.exe", Disc()));
    }

    static std::string Disc() { return dir_->Folder(); }

    PlayerWindow WaitForWindow(const std::string& title, int ms = 15000) { return player_.WaitForWindow(title, ms); }

    // The buttons glide in from the top one after the other, each passing over the
    // places of the ones before; the last one in place means all are.
    bool WaitForButtonsInPlace(const PlayerWindow& w, int lastTop) {
        return WaitForPixel(w.rect.left + 70, w.rect.top + lastTop + 15, kNormal);
    }

    static testutil::TempDir* dir_;
    PlayerProcess player_;
};

testutil::TempDir* PlayerDisc::dir_ = nullptr;

TEST_F(PlayerDisc, ShowsTheMenuInPlaceAndHighlightsUnderTheMouse) {
    PlayerWindow w = WaitForWindow("E2E Main");
    ASSERT_TRUE(w.hwnd) << "the player showed no menu";
    const menulogic::Point p =
        menulogic::PlaceWindow(0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 320, 240);
    EXPECT_EQ(w.rect.left, p.x);
    EXPECT_EQ(w.rect.top, p.y);
    EXPECT_EQ(w.rect.right - w.rect.left, 320);
    EXPECT_EQ(w.rect.bottom - w.rect.top, 240);

    const int bx = w.rect.left + 70, by = w.rect.top + 55;  // the middle of button 1
    ASSERT_TRUE(WaitForButtonsInPlace(w, 160)) << "the buttons did not arrive";
    SaveScreen("e2e-main-menu.bmp");
    EXPECT_EQ(ScreenPixel(w.rect.left + 5, w.rect.top + 30), 0x00203060u);  // background
    MoveMouse(bx, by);
    const bool lit = WaitForPixel(bx, by, kHighlight);
    if (!lit) SaveScreen("e2e-no-highlight.bmp");
    EXPECT_TRUE(lit) << "no highlight under the mouse";
    // Off the button, over the background: the button goes back to normal.
    MoveMouse(w.rect.left + 5, w.rect.top + 200);
    EXPECT_TRUE(WaitForPixel(bx, by, kNormal));
}

TEST_F(PlayerDisc, ClickStartsTheProgramWithItsArgumentAndFolder) {
    PlayerWindow w = WaitForWindow("E2E Main");
    ASSERT_TRUE(w.hwnd);
    const int bx = w.rect.left + 70, by = w.rect.top + 55;
    ASSERT_TRUE(WaitForButtonsInPlace(w, 160));
    Click(bx, by);
    ASSERT_TRUE(WaitForFile(Disc() + "probe-out.txt")) << "the button's program did not run";
    std::string out = ReadText(Disc() + "probe-out.txt");
    EXPECT_NE(out.find("args=\"hello world\""), std::string::npos) << out;
    std::string folder = Disc();
    folder.pop_back();
    EXPECT_NE(out.find("cwd=" + folder), std::string::npos) << out;
}

TEST_F(PlayerDisc, MissingTargetIsFoundOnTheDisc) {
    PlayerWindow w = WaitForWindow("E2E Main");
    ASSERT_TRUE(w.hwnd);
    const int bx = w.rect.left + 70, by = w.rect.top + 95;
    ASSERT_TRUE(WaitForButtonsInPlace(w, 160));
    Click(bx, by);
    const bool found = WaitForFile(Disc() + "deep\\probe-out.txt");
    if (!found) SaveScreen("e2e-missing-target.bmp");
    ASSERT_TRUE(found) << "the search did not find deep\\probe2.exe";
    EXPECT_NE(ReadText(Disc() + "deep\\probe-out.txt").find("cwd=" + Disc() + "deep"), std::string::npos);
}

TEST_F(PlayerDisc, SubMenuLoadsAndExitEndsThePlayer) {
    PlayerWindow w = WaitForWindow("E2E Main");
    ASSERT_TRUE(w.hwnd);
    ASSERT_TRUE(WaitForButtonsInPlace(w, 160));
    Click(w.rect.left + 70, w.rect.top + 135);
    PlayerWindow sub = WaitForWindow("E2E Sub");
    ASSERT_TRUE(sub.hwnd) << "the sub-menu did not load";
    EXPECT_EQ(sub.rect.left, 0);
    EXPECT_EQ(sub.rect.top, 0);
    EXPECT_EQ(sub.rect.right, 200);
    ASSERT_TRUE(WaitForPixel(70, 55, kNormal));
    Click(70, 55);
    w = WaitForWindow("E2E Main");
    ASSERT_TRUE(w.hwnd) << "Back did not return to the main menu";
    ASSERT_TRUE(WaitForButtonsInPlace(w, 160));
    Click(w.rect.left + 70, w.rect.top + 175);
    EXPECT_EQ(WaitForSingleObject(player_.Process(), testutil::Deadline(10000)), WAIT_OBJECT_0)
        << "the exit button did not end the player";
}

}  // namespace

// The player with nothing packed behind it (as built, before packing) says so
// and ends; it must end with its last section, not with a table of symbols a
// reader would take for a package address.
TEST(PlayerBare, ReportsThatNothingIsPacked) {
    testutil::TempDir dir;
    const std::string bare = dir.Path("Halvane.exe");
    ASSERT_TRUE(CopyFileA((fs::ProgramFolder() + "..\\player\\Halvane.exe").c_str(), bare.c_str(), FALSE));
    PlayerProcess player;
    ASSERT_TRUE(player.Start(bare, dir.Folder()));
    std::vector<std::string> said;
    for (HWND box; (box = player.WaitForOtherWindow("#32770", "", said.empty() ? 10000 : 2000)) != nullptr;) {
        said.push_back(PlayerProcess::MessageBoxText(box));
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        WaitUntil([&] { return !IsWindow(box); }, 5000);
    }
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.front(), "Could not retrieve packed files");
    EXPECT_TRUE(player.WaitForExit(10000)) << "the player ends";
}
