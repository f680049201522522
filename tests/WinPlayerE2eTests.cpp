// The player as a user meets it: an autorun executable made from the real player
// and menus, started as its own process, driven with real mouse input under the
// window system, and watched (and heard) from outside.
#include <windows.h>

#include <gtest/gtest.h>

#include "FileSys.h"
#include "ShownMenu.h"
#include "PlayerDriver.h"
#include "SoundRecorder.h"
#include "TestUtil.h"
#include "MenuBehavior.h"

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

        MenuDocument main = MakeMenu("E2E Main", 320, 240, 0, 1);
        main.Buttons.push_back(MakeButton("&Probe", "%probe.exe", 40));
        main.Buttons.back().Argument = "hello world";
        main.Buttons.push_back(MakeButton("&Find", "\\nowhere\\probe2.exe", 80));
        main.Buttons.push_back(MakeButton("&Sub", "Sub.MNG", 120));
        main.Buttons.push_back(MakeButton("E&xit", "", 160));
        main.Buttons.back().ExitMenu = 1;
        main.Buttons.back().Description.clear();
        MenuDocument sub = MakeMenu("E2E Sub", 200, 150, 1, 0);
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
    const menu_behavior::Point p =
        menu_behavior::PlaceWindow(0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 320, 240);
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

// The player's sounds as they are heard: recorded from the tests' sound server
// from before the player starts until after it ended through its exit glyph.
class PlayerSounds : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string missing = sound_test::MissingDevices();
        ASSERT_TRUE(missing.empty()) << missing;
        MenuDocument main = MakeMenu("Sound Main", kMenuW, 200, 0, 0);
        main.Buttons.push_back(MakeButton("&Quiet", "", 40));
        ASSERT_TRUE(BuildDisc(dir_.Folder(), {{"main.mng", main}}));
    }

    std::string Disc() const { return dir_.Folder(); }

    // The wave the player carries under this name, as the built disc holds it.
    std::vector<char> BuiltIn(const char* name) const {
        std::vector<char> bytes;
        HMODULE m = LoadLibraryExA((Disc() + "Autorun.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        HRSRC r = m ? FindResourceA(m, name, "WAVE") : nullptr;
        const char* p = r ? static_cast<const char*>(LockResource(LoadResource(m, r))) : nullptr;
        if (p) bytes.assign(p, p + SizeofResource(m, r));
        if (m) FreeLibrary(m);
        return bytes;
    }

    // Starts the player, lets its start sound end, ends the player through the
    // exit half of its glyph and gives what was heard meanwhile.
    std::vector<int16_t> PlayToExit() {
        ParkMouse();  // no button under the mouse, so no highlight sound
        sound_test::Recorder recorder;
        if (!recorder.Start()) {
            ADD_FAILURE() << recorder.Error();
            return {};
        }
        PlayerProcess player;
        if (!player.Start(Disc() + "Autorun.exe", Disc())) {
            ADD_FAILURE() << "the player did not start";
            return {};
        }
        const PlayerWindow w = player.WaitForWindow("Sound Main");
        if (!w.hwnd) {
            ADD_FAILURE() << "the player showed no menu";
            return {};
        }
        EXPECT_TRUE(recorder.WaitForSounds(1, 20000)) << "the start sound was not heard to its end";
        const int gx = w.rect.left + kMenuW - 22 + 13, gy = w.rect.top + 5 + 4;
        EXPECT_TRUE(WaitForPixel(gx, gy, 0x00808080)) << "no glyph";
        Click(gx, gy);
        EXPECT_TRUE(player.WaitForExit(20000)) << "the glyph's exit half did not end the player";
        EXPECT_TRUE(recorder.WaitForSounds(2, 10000)) << "no exit sound";
        return recorder.Stop();
    }

    // The first sound heard at start and the last before the end are these;
    // tones are told by their pitch too.
    void ExpectStartAndExit(const std::vector<char>& start, const std::vector<char>& exit, bool tones) {
        const std::vector<int16_t> recording = PlayToExit();
        const std::vector<sound_test::Sound> heard = sound_test::FindSounds(recording, sound_test::kRate);
        EXPECT_EQ(heard.size(), 2u) << sound_test::Describe(heard);
        const std::pair<const char*, const std::vector<char>*> played[] = {{"start", &start}, {"exit", &exit}};
        for (size_t i = 0; i < 2 && heard.size() == 2; ++i) {
            SCOPED_TRACE(played[i].first);
            const sound_test::Sound wave = sound_test::WaveSound(*played[i].second);
            ASSERT_GT(wave.seconds, 0.0);
            EXPECT_NEAR(heard[i].seconds, wave.seconds, sound_test::LengthTolerance(wave.seconds))
                << sound_test::Describe(heard);
            if (tones) {
                EXPECT_NEAR(heard[i].frequency, wave.frequency, 0.1 * wave.frequency) << sound_test::Describe(heard);
            }
        }
        if (HasFailure()) {
            const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            sound_test::SaveRecording("heard-" + test + ".wav", recording);
        }
    }

    static constexpr int kMenuW = 320;
    testutil::TempDir dir_;
};

// The exit sound is played to its end before the player ends: ended earlier, it
// would be cut short.
TEST_F(PlayerSounds, BuiltInExitSoundIsHeardToItsEnd) {
    const std::vector<char> start = BuiltIn("start_wav"), exit = BuiltIn("exit_wav");
    ASSERT_FALSE(start.empty());
    ASSERT_FALSE(exit.empty());
    ExpectStartAndExit(start, exit, false);
}

// Wave files beside the player are played instead of the built-in sounds: tones
// of their own pitch and length, the exit one longer than the built-in one and
// also heard to its end.
TEST_F(PlayerSounds, SoundFilesBesideThePlayerReplaceTheBuiltInOnes) {
    const std::vector<char> start = sound_test::ToneWave(440, 0.9), exit = sound_test::ToneWave(330, 1.4);
    for (const auto& [name, wave] : {std::make_pair("start.wav", &start), std::make_pair("exit.wav", &exit)}) {
        const std::vector<uint8_t> bytes(wave->begin(), wave->end());
        testutil::WriteBytes(Disc() + name, bytes);
    }
    const double builtInExit = sound_test::WaveSound(BuiltIn("exit_wav")).seconds;
    ASSERT_GT(sound_test::WaveSound(exit).seconds - builtInExit, 0.5)
        << "the tone must be told from the built-in sound";
    ExpectStartAndExit(start, exit, true);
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

// A button that starts a program with the exit switch, and one with the
// minimise switch: the program runs with its argument, then the player ends, or
// stays running minimised.
TEST(PlayerSwitches, TheCommandRunsThenThePlayerEndsOrMinimises) {
    const struct {
        const char* what;
        bool exit;
    } cases[] = {{"exit", true}, {"minimise", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::TempDir dir;
        const std::string disc = dir.Folder();
        ASSERT_TRUE(CopyFileA(ProbeExe().c_str(), (disc + "probe.exe").c_str(), FALSE));
        MenuDocument menu = MakeMenu("Switches", 320, 240, 0, 0);
        menu.Buttons.push_back(MakeButton("&Run", "%probe.exe", 40));
        menu.Buttons.back().Argument = c.what;
        (c.exit ? menu.Buttons.back().ExitMenu : menu.Buttons.back().MinimizeMenu) = 1;
        menu.Buttons.push_back(MakeButton("&Stay", "", 80));
        ASSERT_TRUE(BuildDisc(disc, {{"main.mng", menu}}));

        PlayerProcess player;
        ASSERT_TRUE(player.Start(disc + "Autorun.exe", disc));
        const PlayerWindow w = player.WaitForWindow("Switches");
        ASSERT_TRUE(w.hwnd);
        const int bx = w.rect.left + 70, by = w.rect.top + 55;
        ASSERT_TRUE(WaitForPixel(bx, by, kNormal)) << "the button did not arrive";
        ASSERT_FALSE(IsIconic(w.hwnd));
        Click(bx, by);
        ASSERT_TRUE(WaitForFile(disc + "probe-out.txt")) << "the button's program did not run";
        const std::string out = ReadText(disc + "probe-out.txt");
        EXPECT_NE(out.find("args=\"" + std::string(c.what) + "\"\n"), std::string::npos) << out;
        if (c.exit) {
            EXPECT_TRUE(player.WaitForExit(10000)) << "the player did not end";
        } else {
            EXPECT_TRUE(WaitUntil([&] { return IsIconic(w.hwnd) != FALSE; }, 5000)) << "the player was not minimised";
            EXPECT_FALSE(player.WaitForExit(1000)) << "the player ended";
            EXPECT_TRUE(IsWindow(w.hwnd));
        }
    }
}
