// mngtool as a command-line program: its usage, exit statuses and answers to a
// wrong command line, and menu texts (Windows-1252) shown in the console's
// character set.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "AnsiText.h"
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
    const std::string outPath = dir.Path("stdout.txt"), errPath = dir.Path("stderr.txt");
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
    TMenuDocument d = testutil::SampleMenu(1);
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
    TMenuDocument d = testutil::SampleMenu(1);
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

// A hand-edited file may ask for any size; the render holds every size to what
// the editor allows, so the pictures it writes stay within those ranges.
TEST(MngtoolRender, SizesOfAHandEditedFileStayWithinTheRanges) {
#ifndef _WIN32
    GTEST_SKIP() << "rendering needs the Windows build of mngtool";
#endif
    TempDir dir;
    ASSERT_EQ(RunMngtool({"new", dir.Path("menu.mng")}, dir).status, 0);
    TMenuDocument doc;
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
    TMenuDocument out;
    ASSERT_TRUE(LoadMenuDocument(out, "out.mng", dir.Folder(), true));
    EXPECT_EQ(out.Background.Width(), 1024);
    EXPECT_EQ(out.Background.Height(), 60);
    ASSERT_FALSE(out.Buttons.empty());
    for (const auto& b : out.Buttons) {
        EXPECT_EQ(b.Images[0].Width(), 240);
        EXPECT_EQ(b.Images[0].Height(), 10);
    }
}

// mngtool check: a line for each problem and exit status 1, then 0 once the disc
// holds what its buttons need.
TEST(MngtoolCheck, ProblemsAndExitStatus) {
    TempDir dir;
    TMenuDocument d = testutil::SampleMenu(0);
    d.Title = "Check";
    TMenuButtonData open, quit;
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
