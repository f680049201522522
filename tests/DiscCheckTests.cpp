// The disc check against disc folders made in the test: a clean disc, and one of
// each mistake that makes a disc fail on another machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "AutorunInf.h"
#include "DiscCheck.h"
#include "MenuDocument.h"
#include "Package.h"
#include "TestUtil.h"
#include "MenuFile.h"

using testutil::TempDir;

namespace {

namespace stdfs = std::filesystem;
using Kind = DiscFindingKind;

// Builds a button from its caption, command and ExitMenu value; every other field keeps its
// default. The clean disc sets ExitMenu to 1 only on buttons whose command is empty.
MenuButtonData Button(const std::string& caption, const std::string& command, int exitMenu = 0) {
    MenuButtonData b;
    b.Caption = caption;
    b.Command = command;
    b.ExitMenu = exitMenu;
    return b;
}

// What a disc holds before it is written: menus (the first is the default), files
// by their path from the root, and whether Autorun.inf is written.
struct DiscSpec {
    // Each entry pairs a menu's file name with its buttons. WriteDisc packs them in this order
    // into PackageFiles slots 0, 1, ..., and only the entry at index 0 gets the photo.
    std::vector<std::pair<std::string, std::vector<MenuButtonData>>> menus;
    // Paths here use '/' and are joined under the test folder by std::filesystem, while the menu
    // commands name the same files with '\'.
    std::map<std::string, std::string> files;
    // Links are made with create_symlink, so a relative target resolves from the link's own
    // folder: ".." at docs/again leads back to the disc's root.
    std::map<std::string, std::string> links;  // path from the root -> where the link leads
    bool autorunInf = true;
    std::string photo;  // the first menu's photo path
};

// main.mng has 11 buttons and more.mng has 2. The cases below pick buttons by position: [0] is
// "Read Me", [1] is "Docs", [9] is "More", and popping the back of more.mng removes its only exit.
// Reordering these buttons changes what each case alters.
DiscSpec CleanDisc() {
    DiscSpec d;
    d.menus = {
        {"main.mng",
         {Button("&Read Me", "\\readme.txt"), Button("&Docs", "\\docs\\"), Button("&Guide", "%docs\\guide.htm"),
          Button("Case", "\\README.TXT"), Button("Beside", "readme.txt"), Button("&Web", "www.example.com"),
          Button("&Mail", "mailto:someone@example.com"), Button("Say", "$Hello"), Button("Quiet", "*"),
          Button("&More", "more.mng"), Button("E&xit", "", 1)}},
        {"more.mng", {Button("&Back", "Main.mng"), Button("E&xit", "", 1)}},
    };
    // These two files are all the disc holds, and the clean test expects no problem from any
    // button. The web, mail, "$Hello" and "*" commands need no file, "Case" and "Beside" name
    // readme.txt, and the docs folder exists because guide.htm lies in it.
    d.files = {{"readme.txt", "Read me"}, {"docs/guide.htm", "<html></html>"}};
    return d;
}

// Creates the missing parent folders first, so a nested path such as docs/guide.htm can be written
// into an empty test folder.
void WriteFile(const stdfs::path& p, const std::string& text) {
    stdfs::create_directories(p.parent_path());
    testutil::WriteBytes(p.string(), std::vector<uint8_t>(text.begin(), text.end()));
}

// Writes the disc into dir: the files, each menu as a file (removed again, as a
// disc holds only the executable), Autorun.exe with the menus packed behind a
// stand-in player, and Autorun.inf.
void WriteDisc(const TempDir& dir, const DiscSpec& d) {
    for (const auto& [path, text] : d.files) WriteFile(stdfs::path(dir.Folder()) / path, text);
    for (const auto& [path, to] : d.links) {
        const stdfs::path at = stdfs::path(dir.Folder()) / path;
        stdfs::create_directories(at.parent_path());
        stdfs::create_symlink(to, at);
    }
    // The menus are saved in a working folder and removed after packing, so the checked disc holds
    // them only inside Autorun.exe.
    const std::string work = dir.Path("menus-in-the-making") + "/";
    stdfs::create_directories(work);
    // Clears the package list before slots are filled from 0, so no menu from an earlier disc is
    // packed along.
    ClearPackageFiles();
    int i = 0;
    for (const auto& [name, buttons] : d.menus) {
        MenuDocument doc = testutil::SampleMenu(0);
        doc.Title = name;
        doc.Buttons = buttons;
        if (i == 0) doc.PhotoPath = d.photo;
        // A failed ASSERT here returns only from WriteDisc; the calling test goes on with whatever
        // was written.
        ASSERT_TRUE(SaveMenuDocument(doc, name, work, false, true));
        PackageFiles[static_cast<size_t>(i++)] = work + name;
    }
    // A 4096-byte player whose first two bytes are 'M' and 'Z'.
    std::vector<uint8_t> player(4096, 0x90);
    player[0] = 'M', player[1] = 'Z';
    FileError = 0;
    ASSERT_TRUE(WritePackageWithPlayer(dir.Folder(), "Autorun.exe", player));
    CloseMenuFile();
    stdfs::remove_all(work);
    // Any Autorun.inf is removed first, so the disc has one only when autorunInf is set.
    stdfs::remove(dir.Path("Autorun.inf"));
    if (d.autorunInf) ASSERT_TRUE(WriteAutorunInf(dir.Folder(), "Autorun.exe"));
}

// Keeps only the findings marked as problems, so a note such as a Size finding is dropped. Sorting
// lets the tests compare against the expected kinds without caring about the order the check
// reports them in. Two findings of the same kind stay as two entries.
std::vector<Kind> Problems(const DiscCheckResult& r) {
    std::vector<Kind> kinds;
    for (const DiscFinding& f : r.Findings)
        if (f.Problem) kinds.push_back(f.Kind);
    std::sort(kinds.begin(), kinds.end());
    return kinds;
}

// Joins the line of every finding, problems and notes alike, one per line; the tests search this
// text and print it when an expectation fails.
std::string Lines(const DiscCheckResult& r) {
    std::string all;
    for (const DiscFinding& f : r.Findings) all += DiscFindingLine(f) + "\n";
    return all;
}

}  // namespace

TEST(DiscCheck, ACleanDiscHasNoProblemsAndEveryButtonSaysWhatItDoes) {
    TempDir dir;
    WriteDisc(dir, CleanDisc());
    const DiscCheckResult r = CheckDisc(dir.Folder());
    EXPECT_TRUE(r.Clean()) << Lines(r);
    EXPECT_EQ(r.Menus, 2);
    std::map<std::string, std::string> actions;
    // Keys are the menu's name, then "/", then the caption with its '&' gone: "&Read Me" is looked
    // up as "Read Me". The "%docs\\guide.htm" command is reported from the root as
    // "\\docs\\guide.htm".
    for (const DiscButton& b : r.Buttons) actions[b.Menu + "/" + b.Caption] = b.Action;
    EXPECT_EQ(actions["main.mng/Read Me"], "opens \\readme.txt");
    EXPECT_EQ(actions["main.mng/Guide"], "opens \\docs\\guide.htm");
    EXPECT_EQ(actions["main.mng/Docs"], "opens \\docs\\");
    EXPECT_EQ(actions["main.mng/More"], "shows menu more.mng");
    EXPECT_EQ(actions["more.mng/Back"], "shows menu main.mng");
    EXPECT_EQ(actions["main.mng/Exit"], "ends the menu");
}

TEST(DiscCheck, EachMistakeIsReportedOnItsButton) {
    // Each case changes one clean disc in one way. The expected kinds may be listed in any order,
    // since both sides are sorted; an empty line skips the text search.
    struct Case {
        const char* what;
        std::function<void(DiscSpec&)> change;
        std::vector<Kind> expected;
        const char* line;  // a line the report must hold
    } cases[] = {
        {"a file that is not on the disc",
         [](DiscSpec& d) { d.menus[0].second[0].Command = "\\gone.txt"; }, {Kind::MissingTarget},
         "main.mng, button 1 \"Read Me\": \\gone.txt is not on the disc, nor found anywhere on it"},
        {"a file in another folder than the command says",
         [](DiscSpec& d) {
             // The command names the root, but the file lies in docs under another case; the
             // expected line has the player's search find it there.
             d.menus[0].second[0].Command = "\\manual.pdf";
             d.files["docs/Manual.pdf"] = "%PDF";
         },
         {Kind::FoundElsewhere}, "the player's search finds \\docs\\Manual.pdf instead"},
        {"the author's own drive, the file on the disc",
         [](DiscSpec& d) { d.menus[0].second[0].Command = "C:\\Work\\CD\\readme.txt"; },
         {Kind::FoundElsewhere, Kind::OtherDrive}, "names drive C:"},
        {"the author's own drive, the file nowhere",
         [](DiscSpec& d) { d.menus[0].second[0].Command = "D:\\setup\\install.exe"; },
         {Kind::MissingTarget, Kind::OtherDrive}, "D:\\setup\\install.exe is not on the disc"},
        {"a network share", [](DiscSpec& d) { d.menus[0].second[0].Command = "\\\\server\\share\\a.doc"; },
         {Kind::NetworkPath}, "is on a network share"},
        {"a device", [](DiscSpec& d) { d.menus[0].second[0].Command = "\\\\.\\COM1"; }, {Kind::DevicePath},
         "\\\\.\\COM1 names a device or a raw system path, which is never opened; the player refuses it"},
        {"a device's name with an extension", [](DiscSpec& d) { d.menus[0].second[0].Command = "\\docs\\CON.txt"; },
         {Kind::DevicePath}, "names a device (CON.txt)"},
        {"a photo on another computer", [](DiscSpec& d) { d.photo = "\\\\evil.example\\s\\x.jpg"; },
         {Kind::NetworkPath}, "main.mng: the photo \\\\evil.example\\s\\x.jpg is on another computer (evil.example)"},
        {"a photo that is a device", [](DiscSpec& d) { d.photo = "C:\\Photos\\COM1.jpg"; }, {Kind::DevicePath},
         "main.mng: the photo C:\\Photos\\COM1.jpg names a device"},
        {"a photo on the author's drive is no problem", [](DiscSpec& d) { d.photo = "C:\\Photos\\x.jpg"; }, {}, ""},
        {"a folder that is not on the disc", [](DiscSpec& d) { d.menus[0].second[1].Command = "\\extras\\"; },
         {Kind::MissingTarget}, "the folder \\extras\\ is not on the disc"},
        {"a sub-menu that is not packed", [](DiscSpec& d) { d.menus[0].second[9].Command = "extra.mng"; },
         {Kind::MissingSubMenu}, "main.mng, button 10 \"More\": the sub-menu extra.mng is not packed"},
        {"a menu nobody can leave", [](DiscSpec& d) { d.menus[1].second.pop_back(); }, {Kind::NoExitButton},
         "more.mng: no button ends the menu"},
        {"no Autorun.inf", [](DiscSpec& d) { d.autorunInf = false; }, {Kind::NoAutorunInf},
         "Windows will not start the menu by itself"},
        {"a name of 65 characters", [](DiscSpec& d) { d.files[std::string(61, 'n') + ".txt"] = "x"; },
         {Kind::NameTooLong}, "characters long; a CD or DVD holds at most 64"},
        {"a name of 64 characters", [](DiscSpec& d) { d.files["docs/" + std::string(60, 'n') + ".txt"] = "x"; }, {},
         ""},
        {"a question mark in a name", [](DiscSpec& d) { d.files["docs/why?.txt"] = "x"; }, {Kind::NameCharacters},
         "\\docs\\why?.txt: a CD or DVD cannot hold"},
        // Links: a copy of the disc leaves them out, so what is behind one is
        // not on the disc.
        {"a folder link back up the tree", [](DiscSpec& d) { d.links["docs/again"] = ".."; }, {Kind::Link},
         "\\docs\\again: a link, which a disc cannot hold"},
        {"a file link", [](DiscSpec& d) { d.links["notes.txt"] = "readme.txt"; }, {Kind::Link},
         "\\notes.txt: a link, which a disc cannot hold"},
        {"a button whose file is behind a link",
         [](DiscSpec& d) {
             // The "linked" link points at docs, so \\linked\\guide.htm exists only through the
             // link. Both the link itself and the copy found in docs are expected.
             d.links["linked"] = "docs";
             d.menus[0].second[0].Command = "\\linked\\guide.htm";
         },
         {Kind::FoundElsewhere, Kind::Link}, "the player's search finds \\docs\\guide.htm instead"},
    };
    // A new TempDir for each case keeps the files, links and Autorun.inf of one case out of the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        DiscSpec d = CleanDisc();
        c.change(d);
        WriteDisc(dir, d);
        const DiscCheckResult r = CheckDisc(dir.Folder());
        std::vector<Kind> expected = c.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Problems(r), expected) << Lines(r);
        // *c.line is '\0' for "", so a case with an empty line checks only the kinds.
        if (*c.line) EXPECT_NE(Lines(r).find(c.line), std::string::npos) << Lines(r);
    }
}

// NoPlayer is the only problem in each of three cases: a folder that does not exist, a folder with
// only Autorun.inf, and an Autorun.exe that holds no package.
TEST(DiscCheck, NoDiscToCheck) {
    TempDir dir;
    EXPECT_EQ(Problems(CheckDisc(dir.Path("nothing-here"))), std::vector<Kind>{Kind::NoPlayer});
    // A folder with an Autorun.inf but no executable, and one whose executable has
    // nothing packed.
    ASSERT_TRUE(WriteAutorunInf(dir.Folder(), "Autorun.exe"));
    DiscCheckResult r = CheckDisc(dir.Folder());
    EXPECT_EQ(Problems(r), std::vector<Kind>{Kind::NoPlayer}) << Lines(r);
    EXPECT_NE(Lines(r).find("Autorun.exe is not on the disc"), std::string::npos) << Lines(r);
    // The file begins with "MZ" but has no menus packed behind it.
    WriteFile(dir.Path("Autorun.exe"), "MZ not a package");
    r = CheckDisc(dir.Folder());
    EXPECT_EQ(Problems(r), std::vector<Kind>{Kind::NoPlayer}) << Lines(r);
}

// Worked sizes: 600 << 20 is 600 MiB, under 650 MB. 660 << 20 is 692,060,160 bytes, over 650 MB
// but under 700 MB. 1 << 30 is 1 GiB, beyond any CD.
TEST(DiscCheck, SizeAgainstTheMedia) {
    struct Case {
        uint64_t bytes;
        Kind kind;
        bool problem;
        const char* says;
    } cases[] = {
        {600ull << 20, Kind::Size, false, "fits a 650 MB CD"},
        {660ull << 20, Kind::Size, false, "too big for a 650 MB CD; fits a 700 MB CD"},
        {1ull << 30, Kind::Size, false, "too big for a CD; fits a 4.7 GB DVD"},
        {kDvdBytes, Kind::TooBig, true, "too big for a 4.7 GB DVD"},  // the menu's own files come on top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        TempDir dir;
        WriteDisc(dir, CleanDisc());
        // A sparse file: the check reads sizes, not contents.
        WriteFile(dir.Path("video.bin"), "");
        // resize_file grows the empty file to c.bytes. For example, 660 << 20 grows it to
        // 692,060,160 bytes.
        stdfs::resize_file(dir.Path("video.bin"), c.bytes);
        const DiscCheckResult r = CheckDisc(dir.Folder());
        // Takes the first finding of either kind. Below the DVD's capacity a Size note is expected
        // with Problem false; at kDvdBytes, TooBig is expected as a problem.
        auto it = std::find_if(r.Findings.begin(), r.Findings.end(),
                               [](const DiscFinding& f) { return f.Kind == Kind::Size || f.Kind == Kind::TooBig; });
        ASSERT_NE(it, r.Findings.end()) << Lines(r);
        EXPECT_EQ(it->Kind, c.kind);
        EXPECT_EQ(it->Problem, c.problem);
        EXPECT_NE(it->Text.find(c.says), std::string::npos) << it->Text;
        // GE rather than EQ, because r.Bytes also counts the disc's other files, Autorun.exe and
        // readme.txt among them.
        EXPECT_GE(r.Bytes, c.bytes);
    }
}
