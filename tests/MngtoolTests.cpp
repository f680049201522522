// mngtool as a command-line program: its usage, exit statuses and answers to a
// wrong command line, and menu texts (Windows-1252) shown in the console's
// character set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include "BuiltInStyles.h"
#endif

#include "AnsiText.h"
#include "BmpFile.h"
#include "FileSys.h"
#include "MenuDocument.h"
#include "TestUtil.h"
#include "Version.h"

using testutil::ReadBytes;
using testutil::TempDir;

namespace {

std::string Mngtool() { return testutil::MngtoolPath(); }

struct Outcome {
    int status = -1;
    std::string out, err;
};

std::string ReadText(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Runs mngtool with args (none holding a double quote), its standard output and
// error caught in files of dir.
Outcome RunMngtool(const std::vector<std::string>& args, const TempDir& dir) {
    // Files of their own for each run: under Wine the last run's files can still
    // be held open for a moment after it ended.
    static int runs = 0;
    const std::string n = std::to_string(++runs);
    const std::string outPath = dir.Path("stdout" + n + ".txt"), errPath = dir.Path("stderr" + n + ".txt");
    const std::string program = Mngtool();
    Outcome r;
#ifdef _WIN32
    std::string line = "\"" + program + "\"";
    for (const std::string& a : args) line += " \"" + a + "\"";
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE out = CreateFileA(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS, 0, nullptr);
    HANDLE err = CreateFileA(errPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS, 0, nullptr);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = out;
    si.hStdError = err;
    PROCESS_INFORMATION pi{};
    if (CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
        WaitForSingleObject(pi.hProcess, testutil::Deadline(60000));
        DWORD code = 0;
        GetExitCodeProcess(pi.hProcess, &code);
        r.status = static_cast<int>(code);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    CloseHandle(out);
    CloseHandle(err);
#else
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    r.status = testutil::RunProgram(all, outPath, errPath);
#endif
    r.out = ReadText(outPath);
    r.err = ReadText(errPath);
    return r;
}

std::string Joined(const std::vector<std::string>& args) {
    std::string line = "mngtool";
    for (const std::string& a : args) line += " " + a;
    return line;
}

bool Has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

}  // namespace

TEST(Windows1252ToUtf8, EveryRangeOfTheCodePage) {
    const struct {
        std::string ansi;
        std::string utf8;
    } cases[] = {
        {"", ""},
        {std::string("Menu 1\t\r\n~\x7F\0end", 15), std::string("Menu 1\t\r\n~\x7F\0end", 15)},
        // 0x80-0x9F: the code page's own characters, not Latin-1's C1 controls.
        {"\x80", "\xE2\x82\xAC"},                                      // euro sign
        {"\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},          // double quotes
        {"\x91\x92", "\xE2\x80\x98\xE2\x80\x99"},                      // single quotes
        {"\x83\x85\x8A\x8C\x99", "\xC6\x92\xE2\x80\xA6\xC5\xA0\xC5\x92\xE2\x84\xA2"},
        {"\x96\x97\x9F", "\xE2\x80\x93\xE2\x80\x94\xC5\xB8"},
        // The five undefined bytes become U+FFFD, each on its own.
        {"a\x81" "b\x8D" "c\x8F" "d\x90" "e\x9D", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c\xEF\xBF\xBD" "d\xEF\xBF\xBD"
                                                  "e\xEF\xBF\xBD"},
        // 0xA0-0xFF: Latin-1, U+00A0-U+00FF.
        {"\xA0", "\xC2\xA0"},
        {"One\xB6two", "One\xC2\xB6two"},  // the menu text's line break
        {"Caf\xE9 Men\xFC", "Caf\xC3\xA9 Men\xC3\xBC"},
        {"\xBF\xC0\xFF", "\xC2\xBF\xC3\x80\xC3\xBF"},
    };
    for (const auto& c : cases) EXPECT_EQ(Windows1252ToUtf8(c.ansi), c.utf8) << c.ansi;
    // Every byte of 0xA0-0xFF, as a char that is negative where char is signed.
    for (int b = 0xA0; b <= 0xFF; ++b) {
        const std::string want = {static_cast<char>(0xC0 | b >> 6), static_cast<char>(0x80 | (b & 0x3F))};
        EXPECT_EQ(Windows1252ToUtf8(std::string(1, static_cast<char>(b))), want) << b;
    }
}

TEST(MngtoolCommandLine, StatusOutputAndUsage) {
    TempDir dir;
    MenuDocument d = testutil::SampleMenu(1);
    ASSERT_TRUE(SaveMenuDocument(d, "menu.mng", dir.Folder(), false, true));
    std::vector<uint8_t> bytes = ReadBytes(dir.Path("menu.mng"));
    bytes.resize(bytes.size() - 40);
    testutil::WriteBytes(dir.Path("short.mng"), bytes);
    testutil::WriteBytes(dir.Path("player.exe"), {'M', 'Z', ' ', 'p', 'l', 'a', 'y', 'e', 'r'});
    const std::string menu = dir.Path("menu.mng"), shortMenu = dir.Path("short.mng");
    const std::string missing = dir.Path("missing.mng"), packed = dir.Path("Packed.exe");

    // Status 0 puts the fragment on standard output and nothing on standard error;
    // any other status puts it on standard error, and 2 (a wrong command line)
    // also the usage, with nothing on standard output.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string shown;
        std::string notShown;
    } cases[] = {
        // Help and version.
        {{"--help"}, 0, "mngtool style [--from N]", ""},
        {{"-h"}, 0, "mngtool pack [--player PLAYER.exe]", ""},
        {{"pack", "--help"}, 0, "mngtool pack [--player PLAYER.exe]", "mngtool dump"},
        {{"dump", menu, "-h"}, 0, "mngtool dump FILE.mng", "header kind="},
        {{"style", "--name", "x", "--help"}, 0, "mngtool style [--from N]", "mngtool pack"},
        {{"--help", "extract"}, 0, "mngtool extract FILE.mng DIR", "mngtool dump"},
        {{"--version"}, 0, "mngtool " HALVANE_VER_TEXT, "usage"},
        // A wrong command line.
        {{}, 2, "no command given", ""},
        {{"frobnicate", menu}, 2, "unknown command frobnicate", ""},
        {{"--frobnicate"}, 2, "unknown option --frobnicate", ""},
        {{"--version", "dump"}, 2, "unexpected argument dump", ""},
        {{"--help", "frobnicate"}, 2, "unknown command frobnicate", ""},
        {{"dump"}, 2, "mngtool dump FILE.mng", "mngtool pack"},
        {{"dump", menu, "extra"}, 2, "unexpected argument extra", "mngtool pack"},
        {{"dump", ""}, 2, "mngtool dump FILE.mng", ""},
        {{"list", "-x", packed}, 2, "unknown option -x", ""},
        {{"extract", menu}, 2, "mngtool extract FILE.mng DIR", "mngtool dump"},
        {{"pack", packed}, 2, "mngtool pack [--player", ""},
        {{"pack", packed, menu, "--player"}, 2, "--player needs a value", ""},
        {{"pack", "--force=yes", packed, menu}, 2, "--force takes no value", ""},
        {{"render", "--style", "3", menu}, 2, "mngtool render [--style N]", "mngtool new"},
        {{"new"}, 2, "mngtool new OUT.mng", ""},
        {{"style", "--colour", "red", menu, menu}, 2, "unknown option --colour", "mngtool dump"},
        // Failures keep status 1 and their reasons.
        {{"dump", missing}, 1, "missing.mng", "usage"},
        {{"dump", shortMenu}, 1, "short.mng: ", "usage"},
        {{"extract", shortMenu, dir.Path("pictures")}, 1, "short.mng: ", "usage"},
        {{"list", menu}, 1, "menu.mng", "usage"},
        {{"render", "--style", "16", menu, dir.Path("out.mng")}, 1, "--style takes a built-in style number", ""},
        // "--" ends the options: "-h" is a file here.
        {{"dump", "--", "-h"}, 1, "-h", "usage"},
        // And commands that work.
        {{"dump", menu}, 0, "header kind=3 version=8", ""},
        {{"pack", "--player=" + dir.Path("player.exe"), packed, menu}, 0, "1 menu files packed", ""},
        {{"list", packed}, 0, "name=\"menu.mng\"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        const Outcome r = RunMngtool(c.args, dir);
        EXPECT_EQ(r.status, c.status) << r.err;
        const std::string& shown = c.status == 0 ? r.out : r.err;
        EXPECT_TRUE(Has(shown, c.shown)) << shown;
        if (!c.notShown.empty()) {
            EXPECT_FALSE(Has(r.out + r.err, c.notShown)) << r.out << r.err;
        }
        if (c.status == 0) {
            EXPECT_EQ(r.err, "");
        }
        if (c.status == 2) {
            EXPECT_EQ(r.out, "");
            EXPECT_TRUE(Has(r.err, "usage:")) << r.err;
        }
    }
}

TEST(MngtoolCommandLine, MenuTextsInTheConsolesCharacterSet) {
    // Every text field of the menu and of its button holds the same Windows-1252
    // characters after a number of its own.
    const std::string ansi = " \x93" "Caf\xE9\x94 \x80\xB6";
#ifdef _WIN32
    const std::string shown = ansi;
#else
    const std::string shown = " \xE2\x80\x9C" "Caf\xC3\xA9\xE2\x80\x9D \xE2\x82\xAC\xC2\xB6";
#endif
    TempDir dir;
    MenuDocument d = testutil::SampleMenu(1);
    std::vector<std::string> expected;
    for (int n = 1; n <= kMenuFieldCount; ++n) {
        FieldRef f = MenuField(d, n);
        if (!f.text) continue;
        *f.text = std::to_string(n) + ansi;
        expected.push_back("menu." + std::to_string(n) + " = \"" + std::to_string(n) + shown + "\"");
    }
    for (int n = 1; n <= kButtonFieldCount; ++n) {
        FieldRef f = ButtonField(d.Buttons[0], n);
        if (!f.text) continue;
        *f.text = std::to_string(n) + ansi;
        expected.push_back("button.1." + std::to_string(n) + " = \"" + std::to_string(n) + shown + "\"");
    }
    // The menu's title, text, photo and three font names; the button's caption,
    // command, argument, description and shortcut.
    ASSERT_EQ(expected.size(), 11u);
    ASSERT_TRUE(SaveMenuDocument(d, "menu.mng", dir.Folder(), false, true));

    Outcome r = RunMngtool({"dump", dir.Path("menu.mng")}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const std::string& line : expected) EXPECT_TRUE(Has(r.out, line + "\n") || Has(r.out, line + "\r\n")) << line;

    testutil::WriteBytes(dir.Path("player.exe"), {'M', 'Z'});
    r = RunMngtool({"pack", "--player", dir.Path("player.exe"), dir.Path("Disc.exe"), dir.Path("menu.mng")}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    r = RunMngtool({"list", dir.Path("Disc.exe")}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "title=\"1" + shown + "\"")) << r.out;
}

// mngtool check: a line for each problem and exit status 1, then 0 once the disc
// holds what its buttons need.
TEST(MngtoolCheck, ProblemsAndExitStatus) {
    TempDir dir;
    MenuDocument d = testutil::SampleMenu(0);
    d.Title = "Check";
    MenuButtonData open, quit;
    open.Caption = "&Read Me";
    open.Command = "\\readme.txt";
    quit.Caption = "E&xit";
    quit.ExitMenu = 1;
    d.Buttons = {open, quit};
    const std::string disc = dir.Path("disc");
    std::filesystem::create_directories(disc);
    ASSERT_TRUE(SaveMenuDocument(d, "main.mng", dir.Folder(), false, true));
    testutil::WriteBytes(dir.Path("player.exe"), {'M', 'Z'});
    Outcome r = RunMngtool({"pack", "--player", dir.Path("player.exe"), dir.Path("disc") + fs::Separator() + "Autorun.exe",
                            dir.Path("main.mng")},
                           dir);
    ASSERT_EQ(r.status, 0) << r.err;

    r = RunMngtool({"check", disc}, dir);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_TRUE(Has(r.out, "main.mng, button 1 \"Read Me\": \\readme.txt is not on the disc, nor found anywhere on it"))
        << r.out;
    EXPECT_TRUE(Has(r.out, "1 menus, 2 buttons: 1 problem")) << r.out;

    testutil::WriteBytes(disc + fs::Separator() + "readme.txt", {'h', 'i'});
    r = RunMngtool({"check", "--all", disc}, dir);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(Has(r.out, "main.mng, button 1 \"Read Me\": opens \\readme.txt")) << r.out;
    EXPECT_TRUE(Has(r.out, "no problems")) << r.out;

    EXPECT_EQ(RunMngtool({"check"}, dir).status, 2);
}

namespace {

bool SamePixels(const PixelImage& a, const PixelImage& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.At(x, y) != b.At(x, y)) return false;
    return true;
}

}  // namespace

// mngtool extract: every picture of the menu as a 32-bit BMP named after its
// place, each reading back to the pixels the menu holds, and nothing else.
TEST(MngtoolExtract, EveryPictureAsABmpOfTheMenusPixels) {
    TempDir dir;
    const MenuDocument d = testutil::SampleMenu(3);
    ASSERT_TRUE(SaveMenuDocument(d, "menu.mng", dir.Folder(), false, true));
    const std::string folder = dir.Path("pictures");
    const Outcome r = RunMngtool({"extract", dir.Path("menu.mng"), folder}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "13 pictures written")) << r.out;

    std::vector<std::pair<std::string, const PixelImage*>> expected = {{"background.bmp", &d.Background}};
    const char* const buttonStates[] = {"normal", "highlight", "pressed"};
    const char* const glyphStates[] = {"normal", "minimise", "exit"};
    for (size_t k = 0; k < d.Buttons.size(); ++k)
        for (int s = 0; s < 3; ++s)
            expected.push_back({"button0" + std::to_string(k + 1) + "-" + buttonStates[s] + ".bmp", &d.Buttons[k].Images[s]});
    for (int s = 0; s < 3; ++s) expected.push_back({std::string("glyph-") + glyphStates[s] + ".bmp", &d.Glyph[s]});
    std::vector<std::string> want, got;
    for (const auto& e : expected) want.push_back(e.first);
    for (const auto& f : std::filesystem::directory_iterator(folder)) got.push_back(f.path().filename().string());
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);
    for (const auto& e : expected) {
        SCOPED_TRACE(e.first);
        const std::string path = folder + fs::Separator() + e.first;
        const std::vector<uint8_t> bytes = ReadBytes(path);
        ASSERT_GE(bytes.size(), 30u);
        EXPECT_EQ(bytes[28] | bytes[29] << 8, 32) << "bits per pixel";
        PixelImage back;
        ASSERT_TRUE(LoadBmpFile(path, back));
        EXPECT_TRUE(SamePixels(back, *e.second)) << back.Width() << "x" << back.Height();
    }
}

#ifndef _WIN32
// A folder made by someone else may hold a link under a picture's name, leading
// to one of the user's files: extract stops there and writes nothing through it.
TEST(MngtoolExtract, ALinkPlantedInTheFolderIsNotWrittenThrough) {
    TempDir dir;
    ASSERT_TRUE(SaveMenuDocument(testutil::SampleMenu(1), "menu.mng", dir.Folder(), false, true));
    const std::string folder = dir.Path("pictures");
    std::filesystem::create_directories(folder);
    testutil::WriteBytes(dir.Path("precious.txt"), {'m', 'i', 'n', 'e'});
    std::filesystem::create_symlink(dir.Path("precious.txt"), folder + "/button01-normal.bmp");
    const Outcome r = RunMngtool({"extract", dir.Path("menu.mng"), folder}, dir);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(Has(r.err, "button01-normal.bmp\" is a link; no picture is written through it")) << r.err;
    EXPECT_EQ(ReadText(dir.Path("precious.txt")), "mine");
    EXPECT_TRUE(std::filesystem::is_symlink(folder + "/button01-normal.bmp"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/background.bmp")) << "the pictures before it are written";
}
#endif

TEST(ConsoleText, ControlBytesAreEscaped) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"plain", "plain"},
        {"\x1B]0;title\x07", "\\x1B]0;title\\x07"},
        {"a\rb\bc\nd\te", "a\\x0Db\\x08c\\x0Ad\\x09e"},
        {"\x7F\x1F ", "\\x7F\\x1F "},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(EscapeControls(c.text), c.shown) << c.shown;
}

// dump, list and check show a menu's texts with every control byte escaped: a
// title that would clear the screen and retitle the terminal is shown as text.
TEST(MngtoolCommandLine, ControlBytesFromMenusAreEscaped) {
    const std::string hostile = "T\x1B[2J\x1B]0;pwned\x07\r\x08\x7F";
    const std::string shown = "T\\x1B[2J\\x1B]0;pwned\\x07\\x0D\\x08\\x7F";
    TempDir dir;
    MenuDocument d = testutil::SampleMenu(0);
    d.Title = hostile;
    MenuButtonData quit;
    quit.Caption = hostile;
    quit.ExitMenu = 1;
    d.Buttons = {quit};
    ASSERT_TRUE(SaveMenuDocument(d, "main.mng", dir.Folder(), false, true));
    const std::string disc = dir.Path("disc");
    std::filesystem::create_directories(disc);
    testutil::WriteBytes(dir.Path("player.exe"), {'M', 'Z'});
    ASSERT_EQ(RunMngtool({"pack", "--player", dir.Path("player.exe"), disc + fs::Separator() + "Autorun.exe",
                          dir.Path("main.mng")},
                         dir)
                  .status,
              0);
    const struct {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"dump", dir.Path("main.mng")}, "menu.1 = \"" + shown + "\""},
        {{"list", disc + fs::Separator() + "Autorun.exe"}, "title=\"" + shown + "\""},
        {{"check", "--all", disc}, "button 1 \"" + shown + "\": ends the menu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        const Outcome r = RunMngtool(c.args, dir);
        EXPECT_TRUE(Has(r.out, c.line)) << r.out;
        for (size_t i = 0; i < r.out.size(); ++i) {
            const unsigned char b = static_cast<unsigned char>(r.out[i]);
            const bool lineEnd = b == '\n' || (b == '\r' && i + 1 < r.out.size() && r.out[i + 1] == '\n');
            EXPECT_TRUE((b >= 0x20 && b != 0x7F) || lineEnd) << "byte " << int(b) << " at " << i;
        }
    }
}

#ifdef _WIN32
// Rendering draws text with the system's fonts: only the Windows build of
// mngtool renders.

namespace {

bool Blank(const PixelImage& p) {
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x)
            if (p.At(x, y) != p.At(0, 0)) return false;
    return true;
}

// Every button has three pictures of one size, placed inside the background.
void ExpectRenderedPictures(const MenuDocument& d) {
    EXPECT_FALSE(d.Background.Empty());
    EXPECT_FALSE(Blank(d.Background)) << "the background is drawn";
    for (size_t k = 0; k < d.Buttons.size(); ++k) {
        SCOPED_TRACE("button " + std::to_string(k + 1));
        const MenuButtonData& b = d.Buttons[k];
        ASSERT_FALSE(b.Images[0].Empty());
        EXPECT_FALSE(Blank(b.Images[0])) << "the caption is drawn";
        for (int s = 1; s < 3; ++s) {
            EXPECT_EQ(b.Images[s].Width(), b.Images[0].Width());
            EXPECT_EQ(b.Images[s].Height(), b.Images[0].Height());
        }
        EXPECT_FALSE(SamePixels(b.Images[0], b.Images[1])) << "normal and highlight differ";
        EXPECT_GE(b.Left, 0);
        EXPECT_GE(b.Top, 0);
        EXPECT_LE(b.Left + b.Images[0].Width(), d.Background.Width());
        EXPECT_LE(b.Top + b.Images[0].Height(), d.Background.Height());
    }
    for (int s = 0; s < 3; ++s) EXPECT_FALSE(d.Glyph[s].Empty()) << "glyph " << s;
}

}  // namespace

// mngtool new: the editor's new menu, rendered: "My Disc Menu" in "XP Style"
// with one exit button.
TEST(MngtoolNew, WritesTheNewMenuRendered) {
    TempDir dir;
    const Outcome r = RunMngtool({"new", dir.Path("new.mng")}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    MenuDocument d;
    ASSERT_TRUE(LoadMenuDocument(d, "new.mng", dir.Folder(), true));
    EXPECT_EQ(d.Title, "My Disc Menu");
    EXPECT_EQ(d.MenuText, "Welcome to my menu, here you can access the contents of my disc.");
    EXPECT_EQ(d.StyleNumber, 5);
    EXPECT_STREQ(BuiltInStyles()[5].name, "XP Style");
    EXPECT_EQ(d.TitleFont.Name, BuiltInStyles()[5].titleFont.face);
    EXPECT_EQ(d.ButtonAnimation, BuiltInStyles()[5].animation);
    EXPECT_EQ(d.PhotoStyle, 0);
    ASSERT_EQ(d.Buttons.size(), 1u);
    const MenuButtonData& b = d.Buttons[0];
    EXPECT_EQ(b.Caption, "&Close Menu");
    EXPECT_EQ(b.Shortcut, "C");
    EXPECT_EQ(b.Command, "");
    EXPECT_EQ(b.ExitMenu, 1);
    EXPECT_EQ(b.MinimizeMenu, 0);
    ExpectRenderedPictures(d);
    EXPECT_TRUE(Has(r.out, dir.Path("new.mng") + ": 1 buttons, " + std::to_string(d.Background.Width()) + "x" +
                               std::to_string(d.Background.Height())))
        << r.out;
}

// mngtool render --style N: the fields style N sets (number, fonts, entry
// animation, gap) replace the menu's, its texts and buttons stay as they were,
// and the pictures are drawn anew in that style. A photo style without its
// photo writes nothing.
TEST(MngtoolRender, StyleNAppliesItsFieldsAndDrawsThePictures) {
    TempDir dir;
    MenuDocument in = testutil::SampleMenu(2);
    in.StyleNumber = 3;
    in.ButtonGap = 30;
    in.AutoSizeMenu = 1;
    in.AutoSizeButtons = 1;
    in.MenuWidth = 400;
    in.MenuHeight = 300;
    in.ButtonWidth = 120;
    in.ButtonHeight = 28;
    in.TitleFont = {"Courier New", 20, 0, 0, 0, 0, 0};
    in.ButtonFont = {"Courier New", 10, 0, 0, 0, 0, 0};
    in.TextFont = {"Courier New", 10, 0, 0, 0, 0, 0};
    in.PhotoPath.clear();
    in.PhotoStyle = 0;
    ASSERT_TRUE(SaveMenuDocument(in, "in.mng", dir.Folder(), false, true));
    std::vector<PixelImage> backgrounds;
    for (int style : {0, 5, 8}) {
        SCOPED_TRACE("style " + std::to_string(style));
        const std::string name = "style" + std::to_string(style) + ".mng";
        const Outcome r = RunMngtool({"render", "--style", std::to_string(style), dir.Path("in.mng"), dir.Path(name)}, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        MenuDocument d;
        ASSERT_TRUE(LoadMenuDocument(d, name, dir.Folder(), true));
        const BuiltInStyle& s = BuiltInStyles()[static_cast<size_t>(style)];
        EXPECT_EQ(d.StyleNumber, style);
        EXPECT_EQ(d.TitleFont.Name, s.titleFont.face);
        EXPECT_EQ(d.TextFont.Name, s.textFont.face);
        EXPECT_EQ(d.ButtonFont.Name, s.buttonFont.face);
        EXPECT_EQ(d.ButtonAnimation, s.animation);
        EXPECT_EQ(d.ButtonGap, 8);
        EXPECT_EQ(d.Title, in.Title);
        EXPECT_EQ(d.MenuText, in.MenuText);
        ASSERT_EQ(d.Buttons.size(), in.Buttons.size());
        for (size_t k = 0; k < d.Buttons.size(); ++k) {
            EXPECT_EQ(d.Buttons[k].Caption, in.Buttons[k].Caption);
            EXPECT_EQ(d.Buttons[k].Command, in.Buttons[k].Command);
            EXPECT_EQ(d.Buttons[k].Argument, in.Buttons[k].Argument);
            EXPECT_EQ(d.Buttons[k].Description, in.Buttons[k].Description);
            EXPECT_EQ(d.Buttons[k].ExitMenu, in.Buttons[k].ExitMenu);
            EXPECT_FALSE(SamePixels(d.Buttons[k].Images[0], in.Buttons[k].Images[0])) << "drawn anew";
        }
        ExpectRenderedPictures(d);
        for (const PixelImage& other : backgrounds) EXPECT_FALSE(SamePixels(d.Background, other)) << "each style its own";
        backgrounds.push_back(d.Background);
    }

    const Outcome photo = RunMngtool({"render", "--style", "10", dir.Path("in.mng"), dir.Path("photo.mng")}, dir);
    EXPECT_EQ(photo.status, 1);
    EXPECT_TRUE(Has(photo.err, "Could not locate original source background")) << photo.err;
    EXPECT_FALSE(std::filesystem::exists(dir.Path("photo.mng")));
}

// A menu sent by mail may name its photo on another computer (opening it would
// send the user's Windows sign-in there) or a device (which blocks the reader):
// render opens neither and says why.
TEST(MngtoolRender, PhotosFromOthersAreNotOpened) {
    TempDir dir;
    const struct {
        const char* photo;
        const char* reason;
    } cases[] = {
        {"\\\\evil.example\\share\\x.jpg", "is not opened: it is on another computer (evil.example)"},
        {"//evil.example/share/x.jpg", "is not opened: it is on another computer (evil.example)"},
        {"\\\\.\\COM1", "cannot be loaded: it names a device or a raw system path"},
        {"\\\\?\\C:\\x.jpg", "cannot be loaded: it names a device or a raw system path"},
        {"C:\\Photos\\NUL.jpg", "cannot be loaded: it names a device (NUL.jpg)"},
        {"CON", "cannot be loaded: it names a device (CON)"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.photo);
        MenuDocument in = testutil::SampleMenu(1);
        in.PhotoPath = c.photo;
        const std::string name = "in" + std::to_string(++n) + ".mng";
        ASSERT_TRUE(SaveMenuDocument(in, name, dir.Folder(), false, true));
        const Outcome r = RunMngtool({"render", "--style", "10", dir.Path(name), dir.Path("out.mng")}, dir);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(Has(r.err, c.reason)) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir.Path("out.mng")));
    }
}

// A hand-edited file may ask for any size; the render holds every size to what
// the editor allows, so the pictures it writes stay within those ranges.
TEST(MngtoolRender, SizesOfAHandEditedFileStayWithinTheRanges) {
    TempDir dir;
    ASSERT_EQ(RunMngtool({"new", dir.Path("menu.mng")}, dir).status, 0);
    MenuDocument doc;
    ASSERT_TRUE(LoadMenuDocument(doc, "menu.mng", dir.Folder(), false));
    doc.AutoSizeMenu = 0;
    doc.AutoSizeButtons = 0;
    doc.MenuWidth = 2147483647;
    doc.MenuHeight = -5;
    doc.ButtonWidth = 100000;
    doc.ButtonHeight = 0;
    doc.ButtonGap = 1000;
    doc.TitleFont.Size = 2147483647;
    doc.ButtonFont.Size = -2147483647 - 1;
    doc.TitleShadowDepth = 99;
    ASSERT_TRUE(SaveMenuDocument(doc, "edited.mng", dir.Folder(), false, false));

    const Outcome r = RunMngtool({"render", dir.Path("edited.mng"), dir.Path("out.mng")}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    MenuDocument out;
    ASSERT_TRUE(LoadMenuDocument(out, "out.mng", dir.Folder(), true));
    EXPECT_EQ(out.Background.Width(), 1024);
    EXPECT_EQ(out.Background.Height(), 60);
    ASSERT_FALSE(out.Buttons.empty());
    for (const auto& b : out.Buttons) {
        EXPECT_EQ(b.Images[0].Width(), 240);
        EXPECT_EQ(b.Images[0].Height(), 10);
    }
}


namespace {

// A folder on the Unix side, under /tmp, reached as Z:\tmp\... so that the Unix
// programs that read the results back find it by its Unix path.
struct UnixFolder {
    std::string unix, windows;
    UnixFolder() {
        unix = "/tmp/halvane-accents-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount());
        windows = "Z:" + unix + "/";
        std::replace(windows.begin(), windows.end(), '/', '\\');
        CreateDirectoryA(windows.c_str(), nullptr);
    }
    ~UnixFolder() {
        std::error_code ec;
        std::filesystem::remove_all(windows, ec);
    }
};

std::vector<uint8_t> WideFileBytes(const std::filesystem::path& p) {
    std::vector<uint8_t> bytes;
    if (FILE* f = _wfopen(p.c_str(), L"rb")) {
        uint8_t buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
        std::fclose(f);
    }
    return bytes;
}

// Every file and folder below root by its relative (wide) name; folders map to
// "/", files to their bytes.
std::map<std::wstring, std::string> WideTree(const std::wstring& root) {
    std::map<std::wstring, std::string> tree;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::wstring rel = it->path().lexically_relative(root).wstring();
        if (it->is_directory()) {
            tree[rel] = "/";
        } else {
            const std::vector<uint8_t> b = WideFileBytes(it->path());
            tree[rel] = std::string(b.begin(), b.end());
        }
    }
    return tree;
}

std::string Narrow(const std::wstring& w) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n > 0 ? n - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, &s[0], n, nullptr, nullptr);
    return s;
}

// Starts a program of the Unix side (Wine runs native executables named by
// their Z: path).
bool RunUnixProgram(const std::string& program, const std::string& args) {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::string line = program + " " + args;
    if (!CreateProcessA(("Z:" + program).c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}

// Reads the image and the zip of root back on the Unix side: zipfile extracts
// the zip into back-zip, xorriso the image's Joliet names into back-iso.
constexpr const char* kReadBack = R"(import os, subprocess, sys, zipfile
root = sys.argv[1]
try:
    z = zipfile.ZipFile(os.path.join(root, 'disc.zip'))
    for i in z.infolist():
        if not i.flag_bits & 0x800 and any(ord(c) > 127 for c in i.filename):
            raise Exception('a name not marked as UTF-8: ' + i.filename)
    z.extractall(os.path.join(root, 'back-zip'))
    env = dict(os.environ, LC_ALL='C.UTF-8')
    iso = os.path.join(root, 'disc.iso')
    r = subprocess.run(['/usr/bin/xorriso', '-abort_on', 'FAILURE', '-indev', iso, '-osirrox', 'on',
                        '-extract', '/', os.path.join(root, 'back-iso')], env=env, capture_output=True, text=True)
    if r.returncode:
        raise Exception('xorriso: ' + r.stdout + r.stderr)
    info = subprocess.run(['/usr/bin/isoinfo', '-d', '-i', iso], env=env, capture_output=True, text=True).stdout
    if 'Joliet' not in info:
        raise Exception('no Joliet names: ' + info)
    # xorriso gives what it extracts from an image without Unix permissions no
    # write permission; the test's folder is removed afterwards.
    for folder, _, files in os.walk(os.path.join(root, 'back-iso')):
        os.chmod(folder, 0o755)
        for f in files:
            os.chmod(os.path.join(folder, f), 0o644)
    result = 'read'
except BaseException as e:
    result = 'failed: ' + str(e)
with open(os.path.join(root, 'result.txt'), 'w') as f:
    f.write(result)
)";

}  // namespace

// The Windows mngtool writes a disc folder whose names have Windows-1252
// accents as a disc image and a zip; read back on the Unix side by xorriso
// (the image's Joliet names, which Windows shows) and Python's zipfile, every
// folder and file comes back under its own name with its own bytes.
TEST(MngtoolDiscImage, AccentedNamesComeBackFromTheImageAndTheZip) {
    UnixFolder root;
    const std::wstring disc = std::filesystem::path(root.windows + "disc").wstring();
    const struct {
        const wchar_t* name;
        const char* bytes;  // nullptr: a folder
    } items[] = {
        {L"Caf\u00e9 menu.txt", "caf\xe9"},
        {L"\u00dcbersicht", nullptr},
        {L"\u00dcbersicht\\Gr\u00fc\u00dfe aus K\u00f6ln.txt", "gr\xfc\xdf" "e"},
        {L"\u00dcbersicht\\\u00c9t\u00e9 \u00e0 la plage", nullptr},
        {L"\u00dcbersicht\\\u00c9t\u00e9 \u00e0 la plage\\\u20ac Preise \u2013 na\u00efve.txt", "prices"},
        {L"Autorun.inf", "[autorun]\r\n"},
    };
    ASSERT_TRUE(CreateDirectoryW(disc.c_str(), nullptr));
    for (const auto& item : items) {
        const std::wstring path = disc + L"\\" + item.name;
        if (!item.bytes) {
            ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr)) << Narrow(path);
            continue;
        }
        FILE* f = _wfopen(path.c_str(), L"wb");
        ASSERT_TRUE(f) << Narrow(path);
        std::fputs(item.bytes, f);
        std::fclose(f);
    }
    const std::map<std::wstring, std::string> want = WideTree(disc);
    ASSERT_EQ(want.size(), std::size(items));

    TempDir dir;
    for (const char* command : {"iso", "zip"}) {
        const Outcome r = RunMngtool({command, root.windows + "disc", root.windows + "disc." + command}, dir);
        ASSERT_EQ(r.status, 0) << command << ": " << r.err;
    }
    const std::string script = root.windows + "readback.py";
    testutil::WriteBytes(script, std::vector<uint8_t>(kReadBack, kReadBack + std::strlen(kReadBack)));
    ASSERT_TRUE(RunUnixProgram("/usr/bin/python3", root.unix + "/readback.py " + root.unix))
        << "Wine could not start /usr/bin/python3";
    // The process handle Wine gives for a Unix program does not tell when it
    // ends: the script's last act is writing its result.
    std::vector<uint8_t> result;
    testutil::WaitFor(
        [&] {
            result = ReadBytes(root.windows + "result.txt");
            return !result.empty();
        },
        60000);
    ASSERT_EQ(std::string(result.begin(), result.end()), "read");

    for (const char* back : {"back-iso", "back-zip"}) {
        SCOPED_TRACE(back);
        const std::map<std::wstring, std::string> got = WideTree(std::filesystem::path(root.windows + back).wstring());
        for (const auto& [name, bytes] : want) {
            auto it = got.find(name);
            if (it == got.end()) {
                ADD_FAILURE() << Narrow(name) << " is missing";
                continue;
            }
            EXPECT_EQ(it->second, bytes) << Narrow(name);
        }
        for (const auto& entry : got) EXPECT_TRUE(want.count(entry.first)) << Narrow(entry.first) << " was not on the disc";
    }
}

namespace {

// A folder held open for no one else, as Windows holds "System Volume
// Information" on every volume: no other program can list it.
class ClosedFolder {
public:
    explicit ClosedFolder(const std::string& path)
        : h_(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)) {}
    ~ClosedFolder() { Open(); }
    bool Held() const { return h_ != INVALID_HANDLE_VALUE; }
    void Open() {
        if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE h_;
};

}  // namespace

// A USB stick's root with Windows' own folders held closed and a folder of the
// user's that cannot be read: the check names that folder and checks the rest;
// the image and the zip leave Windows' folders out and refuse a disc without the
// user's folder.
TEST(MngtoolDiscCheck, AStickRootWithFoldersThatCannotBeRead) {
    TempDir dir;
    // Named without its backslash on the command line, where one before the
    // closing quote would escape it.
    const std::string stickArg = dir.Path("stick"), stick = stickArg + "\\";
    const std::string longName = std::string(61, 'n') + ".txt";  // 65 characters
    for (const char* folder : {"System Volume Information", "$RECYCLE.BIN", "Private", "zz"})
        ASSERT_TRUE(fs::MakeFolder(stick + folder)) << folder;
    testutil::WriteBytes(stick + "System Volume Information\\IndexerVolumeGuid", {'g'});
    testutil::WriteBytes(stick + "Private\\diary.txt", {'d'});
    testutil::WriteBytes(stick + "readme.txt", {'r'});
    testutil::WriteBytes(stick + "zz\\" + longName, {'z'});
    ClosedFolder system(stick + "System Volume Information"), bin(stick + "$RECYCLE.BIN"),
        privateFolder(stick + "Private");
    ASSERT_TRUE(system.Held() && bin.Held() && privateFolder.Held());
    ASSERT_TRUE(fs::ListFiles(stick + "Private", "*").empty()) << "the folder can still be listed";

    Outcome r = RunMngtool({"check", stickArg}, dir);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_TRUE(Has(r.out, "\\Private: it cannot be read (")) << r.out;
    EXPECT_TRUE(Has(r.out, "\\zz\\" + longName + ": the name is 65 characters long")) << r.out;
    EXPECT_FALSE(Has(r.out, "System Volume Information")) << r.out;
    EXPECT_FALSE(Has(r.out, "RECYCLE")) << r.out;

    for (const char* command : {"iso", "zip"}) {
        SCOPED_TRACE(command);
        const std::string out = dir.Path(std::string("stick.") + command);
        r = RunMngtool({command, stickArg, out}, dir);
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        EXPECT_TRUE(Has(r.err, "mngtool: Cannot read " + stick + "Private: ")) << r.err;
        EXPECT_FALSE(fs::FileExists(out));
    }
    privateFolder.Open();
    for (const char* command : {"iso", "zip"}) {
        SCOPED_TRACE(command);
        const std::string out = dir.Path(std::string("stick.") + command);
        r = RunMngtool({command, stickArg, out}, dir);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_TRUE(fs::FileExists(out));
    }
    // The zip names its entries as they are: Windows' folders are not among them.
    const std::string zip = ReadText(dir.Path("stick.zip"));
    EXPECT_TRUE(Has(zip, "Private/diary.txt"));
    EXPECT_TRUE(Has(zip, "zz/" + longName));
    EXPECT_FALSE(Has(zip, "System Volume Information"));
    EXPECT_FALSE(Has(zip, "RECYCLE"));
}
#endif
