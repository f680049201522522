// Disc images and zip archives of a disc folder, read back by other programs:
// xorriso reads the image's Joliet names (the names Windows shows), isoinfo its
// label, Python's zipfile the archive. Every file must come back byte for byte
// under its own name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "DemoContent.h"
#include "DiscImage.h"
#include "MenuDocument.h"
#include "TestUtil.h"

using testutil::ReadBytes;
using testutil::TempDir;
using testutil::WriteBytes;
namespace stdfs = std::filesystem;

namespace {

std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs a shell command; its standard output and error, and its exit status.
std::string Shell(const std::string& command, int* status = nullptr) {
    std::string out;
    if (std::FILE* p = popen((command + " 2>&1").c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        const int rc = pclose(p);
        if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    return out;
}

const std::string kLongName = "A menu document whose name is longer than sixty characters.txt";
const std::string kAccentName = "Menu \xC3\xA9t\xC3\xA9 caf\xC3\xA9 and spaces.txt";  // UTF-8, as POSIX names are

// A disc folder as an author leaves it: the menu files, a long name, a name with
// spaces and accents, an empty file and folder, nested folders, and a file of
// several MB whose bytes differ with their place, so that a shifted or repeated
// block shows.
void MakeDisc(const std::string& disc) {
    stdfs::create_directories(disc + "docs/deeper");
    stdfs::create_directories(disc + "empty folder");
    stdfs::create_directories(disc + "video");
    WriteBytes(disc + "Autorun.inf", {'[', 'a', 'u', 't', 'o', 'r', 'u', 'n', ']', '\r', '\n'});
    WriteBytes(disc + "readme.txt", {'r', 'e', 'a', 'd', ' ', 'm', 'e'});
    WriteBytes(disc + kLongName, {'l', 'o', 'n', 'g'});
    WriteBytes(disc + "docs/" + kAccentName, {'a', 'c', 'c', 'e', 'n', 't'});
    WriteBytes(disc + "docs/deeper/empty.dat", {});
    std::vector<uint8_t> big(5 * 1024 * 1024 + 1234);
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7 + (i >> 11) + (i >> 19));
    WriteBytes(disc + "video/intro.bin", big);
}

// Every file and folder below root by its relative name; folders map to "/".
std::map<std::string, std::string> Tree(const std::string& root) {
    std::map<std::string, std::string> tree;
    for (const auto& e : stdfs::recursive_directory_iterator(root)) {
        const std::string rel = e.path().lexically_relative(root).generic_string();
        if (e.is_directory()) {
            tree[rel] = "/";
        } else {
            const std::vector<uint8_t> b = ReadBytes(e.path().string());
            tree[rel] = std::string(b.begin(), b.end());
        }
    }
    return tree;
}

void ExpectSameTree(const std::string& disc, const std::string& copy) {
    const std::map<std::string, std::string> want = Tree(disc), got = Tree(copy);
    for (const auto& [name, bytes] : want) {
        auto it = got.find(name);
        if (it == got.end()) {
            ADD_FAILURE() << name << " is missing";
            continue;
        }
        EXPECT_TRUE(it->second == bytes) << name << " differs (" << it->second.size() << " bytes, want "
                                         << bytes.size() << ")";
    }
    for (const auto& entry : got)
        EXPECT_TRUE(want.count(entry.first)) << entry.first << " was not in the disc folder";
}

// The image's files as Windows sees them: its Joliet names (the writer adds no
// Rock Ridge names, which xorriso would read first).
void ExtractIso(const std::string& iso, const std::string& to) {
    int status = -1;
    const std::string out = Shell("LC_ALL=C.UTF-8 xorriso -abort_on FAILURE -indev " + Quoted(iso) +
                                    " -osirrox on -extract / " + Quoted(to),
                                &status);
    ASSERT_EQ(status, 0) << out;
    ASSERT_NE(Shell("isoinfo -d -i " + Quoted(iso)).find("Joliet"), std::string::npos) << "no Joliet names";
}

std::string VolumeId(const std::string& iso) {
    const std::string info = Shell("isoinfo -d -i " + Quoted(iso));
    const size_t at = info.find("Volume id: ");
    if (at == std::string::npos) return "(none)";
    return info.substr(at + 11, info.find('\n', at) - at - 11);
}

bool LeftTempFiles(const std::string& folder) {
    for (const auto& e : stdfs::directory_iterator(folder))
        if (e.path().extension() == ".tmp") return true;
    return false;
}

}  // namespace

TEST(DiscImage, EveryFileComesBackUnderItsJolietName) {
    TempDir dir;
    const std::string disc = dir.Path("disc/");
    MakeDisc(disc);
    std::string error;
    // The folder is named without its separator, as a user types it.
    ASSERT_TRUE(WriteDiscImage(dir.Path("disc"), dir.Path("disc.iso"), "MY_DISC", error)) << error;
    EXPECT_EQ(error, "");
    ExtractIso(dir.Path("disc.iso"), dir.Path("back"));
    ExpectSameTree(disc, dir.Path("back"));
    EXPECT_EQ(VolumeId(dir.Path("disc.iso")), "MY_DISC");
    EXPECT_FALSE(LeftTempFiles(dir.Folder()));
}

TEST(DiscImage, ZipHoldsTheFolderAtItsRoot) {
    TempDir dir;
    const std::string disc = dir.Path("disc/");
    MakeDisc(disc);
    std::string error;
    ASSERT_TRUE(WriteDiscZip(disc, dir.Path("disc.zip"), error)) << error;
    // zipfile takes names as UTF-8 only when the archive flags them so, as
    // Windows does; the big file's pattern deflates to less than half.
    int status = -1;
    const std::string out = Shell("python3 -c " +
                                    Quoted("import sys, zipfile\n"
                                           "z = zipfile.ZipFile(sys.argv[1])\n"
                                           "z.extractall(sys.argv[2])\n"
                                           "i = z.getinfo('video/intro.bin')\n"
                                           "assert i.compress_type == zipfile.ZIP_DEFLATED, i.compress_type\n"
                                           "assert i.compress_size * 2 < i.file_size, i.compress_size\n") +
                                    " " + Quoted(dir.Path("disc.zip")) + " " + Quoted(dir.Path("back")),
                                &status);
    ASSERT_EQ(status, 0) << out;
    ExpectSameTree(disc, dir.Path("back"));
    EXPECT_FALSE(LeftTempFiles(dir.Folder()));
}

TEST(DiscImage, FailuresLeaveTheOldFileAndNoTemporary) {
    TempDir dir;
    const std::string disc = dir.Path("disc/");
    MakeDisc(disc);
    // A name that is not UTF-8 has no Joliet (or flagged UTF-8 zip) form: the disc
    // would show another name than the folder's.
    stdfs::create_directories(dir.Path("badname/"));
    WriteBytes(dir.Path("badname/caf\xE9.txt"), {'x'});
    stdfs::create_directories(dir.Path("out is a folder"));
    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    const struct {
        const char* what;
        std::string folder;
        std::string out;
        std::string error;  // what the message begins with
    } cases[] = {
        {"missing folder", dir.Path("no such disc"), dir.Path("old.iso"), "Cannot read " + dir.Path("no such disc")},
        {"out in a missing folder", disc, dir.Path("nowhere/disc.iso"), "Cannot write " + dir.Path("nowhere/disc.iso")},
        {"out names a folder", disc, dir.Path("out is a folder"), "Cannot write " + dir.Path("out is a folder")},
        {"name with no Unicode form", dir.Path("badname"), dir.Path("old.iso"), "Cannot write " + dir.Path("old.iso")},
    };
    for (const auto& c : cases) {
        for (bool zip : {false, true}) {
            WriteBytes(dir.Path("old.iso"), old);
            std::string error;
            const bool ok = zip ? WriteDiscZip(c.folder, c.out, error) : WriteDiscImage(c.folder, c.out, "X", error);
            EXPECT_FALSE(ok) << c.what << (zip ? " (zip)" : " (iso)");
            EXPECT_EQ(error.compare(0, c.error.size(), c.error), 0) << c.what << ": " << error;
            EXPECT_EQ(ReadBytes(dir.Path("old.iso")), old) << c.what;
            EXPECT_FALSE(LeftTempFiles(dir.Folder())) << c.what;
        }
    }
}

// Links in the disc folder are never followed: one back up the tree would loop,
// one to another folder would bring that folder's files onto the disc. Each is
// left out and named in the report; the rest comes back as it was.
TEST(DiscImage, LinksAreLeftOutAndNamed) {
    TempDir dir;
    const std::string disc = dir.Path("disc/");
    MakeDisc(disc);
    const std::map<std::string, std::string> want = Tree(disc);
    stdfs::create_directories(dir.Path("elsewhere"));
    WriteBytes(dir.Path("elsewhere/private.txt"), {'p'});
    stdfs::create_directory_symlink("..", disc + "docs/again");
    stdfs::create_directory_symlink(dir.Path("elsewhere"), disc + "elsewhere");
    stdfs::create_symlink("readme.txt", disc + "notes.txt");
    const std::vector<std::string> leftOut = {
        disc + "docs/again: a link, which a disc cannot hold",
        disc + "elsewhere: a link, which a disc cannot hold",
        disc + "notes.txt: a link, which a disc cannot hold",
    };
    for (bool zip : {false, true}) {
        SCOPED_TRACE(zip ? "zip" : "iso");
        const std::string out = dir.Path(zip ? "disc.zip" : "disc.iso"), back = dir.Path(zip ? "back-zip" : "back-iso");
        std::string error;
        DiscWriteReport report;
        ASSERT_TRUE(zip ? WriteDiscZip(disc, out, error, &report) : WriteDiscImage(disc, out, "LINKS", error, &report))
            << error;
        EXPECT_EQ(report.leftOut, leftOut);
        if (zip) {
            int status = -1;
            const std::string said = Shell("python3 -c " + Quoted("import sys, zipfile\n"
                                                                  "zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])\n") +
                                               " " + Quoted(out) + " " + Quoted(back),
                                           &status);
            ASSERT_EQ(status, 0) << said;
        } else {
            ExtractIso(out, back);
        }
        const std::map<std::string, std::string> got = Tree(back);
        std::vector<std::string> wantNames, gotNames;
        for (const auto& e : want) wantNames.push_back(e.first);
        for (const auto& e : got) gotNames.push_back(e.first);
        EXPECT_EQ(gotNames, wantNames);
        EXPECT_TRUE(got == want) << "a file came back with other bytes";
    }
}

// A file of the folder swapped for a link while the copy is written (here: at
// its first progress report, after the walk) is not read through: the copy
// fails with the reason, and what the link leads to is in no archive.
TEST(DiscImage, AFileSwappedForALinkDuringTheCopyIsNotFollowed) {
    TempDir dir;
    const std::string disc = dir.Path("disc/");
    stdfs::create_directories(disc);
    WriteBytes(disc + "a.txt", std::vector<uint8_t>(64 * 1024, 'a'));
    WriteBytes(disc + "b.txt", {'b'});
    WriteBytes(dir.Path("private.txt"), {'p', 'r', 'i', 'v', 'a', 't', 'e'});
    for (bool zip : {false, true}) {
        SCOPED_TRACE(zip ? "zip" : "iso");
        stdfs::remove(disc + "b.txt");
        WriteBytes(disc + "b.txt", {'b'});
        bool swapped = false;
        const DiscWriteProgress swap = [&](uint64_t, uint64_t) {
            if (!swapped) {
                swapped = true;
                stdfs::remove(disc + "b.txt");
                stdfs::create_symlink(dir.Path("private.txt"), disc + "b.txt");
            }
            return true;
        };
        const std::string out = dir.Path(zip ? "disc.zip" : "disc.iso");
        std::string error;
        const bool written = zip ? WriteDiscZip(disc, out, error, nullptr, swap)
                                 : WriteDiscImage(disc, out, "SWAP", error, nullptr, swap);
        ASSERT_TRUE(swapped);
        EXPECT_FALSE(written);
        EXPECT_EQ(error, "Cannot read " + disc + "b.txt: it is a link");
        EXPECT_FALSE(stdfs::exists(out));
    }
}

TEST(DiscVolumeLabel, WhatIso9660AndWindowsShow) {
    const struct {
        std::string title;
        std::string label;
    } cases[] = {
        {"", "HALVANE_DISC"},
        {"My Disc Menu", "MY_DISC_MENU"},
        {"MY_DISC", "MY_DISC"},
        {"Caf\xE9 & Bar: the menu!", "CAF_BAR_THE_MENU"},  // runs of others are one '_', none at the ends
        {"  -- 2024 --  ", "2024"},
        {"!!!", "HALVANE_DISC"},
        {"The Complete Annual Report of the Year 2024", "THE_COMPLETE_ANNUAL_REPORT_OF_TH"},  // 32
        {"abcdefghijklmnopqrstuvwxyz01234 tail", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"},  // no '_' left at the cut
    };
    for (const auto& c : cases) EXPECT_EQ(DiscVolumeLabel(c.title), c.label) << c.title;
}

// mngtool iso labels the image with the default menu's title, or with --label, and
// leaves an image written into the disc folder out of itself.
TEST(DiscImageCommand, LabelsFromTheDefaultMenu) {
    TempDir dir;
    const std::string disc = dir.Path("disc/");
    MakeDisc(disc);
    MenuDocument first = testutil::SampleMenu(1), second = testutil::SampleMenu(1);
    first.Title = "Summer Holiday 2024";
    second.Title = "Not the default";
    ASSERT_TRUE(SaveMenuDocument(first, "main.mng", dir.Folder(), false, true));
    ASSERT_TRUE(SaveMenuDocument(second, "more.mng", dir.Folder(), false, true));
    WriteBytes(dir.Path("player.exe"), {'M', 'Z', ' ', 'p', 'l', 'a', 'y', 'e', 'r'});
    const std::string mngtool = Quoted(testutil::MngtoolPath());
    int status = -1;
    std::string out = Shell(mngtool + " pack --force --player " + Quoted(dir.Path("player.exe")) + " " +
                              Quoted(disc + "Autorun.exe") + " " + Quoted(dir.Path("main.mng")) + " " +
                              Quoted(dir.Path("more.mng")),
                          &status);
    ASSERT_EQ(status, 0) << out;

    out = Shell(mngtool + " iso " + Quoted(disc) + " " + Quoted(disc + "disc.iso"), &status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(VolumeId(disc + "disc.iso"), "SUMMER_HOLIDAY_2024");
    const std::string listing = Shell("LC_ALL=C.UTF-8 xorriso -indev " + Quoted(disc + "disc.iso") + " -ls /");
    EXPECT_NE(listing.find("'Autorun.exe'"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("'disc.iso'"), std::string::npos) << listing;

    out = Shell(mngtool + " iso --label 'usb copy' " + Quoted(disc) + " " + Quoted(dir.Path("other.iso")), &status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(VolumeId(dir.Path("other.iso")), "USB_COPY");

    // A failure: status 1 and the reason, the old file kept.
    WriteBytes(dir.Path("old.zip"), {'o', 'l', 'd'});
    out = Shell(mngtool + " zip " + Quoted(dir.Path("missing")) + " " + Quoted(dir.Path("old.zip")), &status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("mngtool: Cannot read " + dir.Path("missing")), std::string::npos) << out;
    EXPECT_EQ(ReadBytes(dir.Path("old.zip")), std::vector<uint8_t>({'o', 'l', 'd'}));
}

// mngtool iso and zip show how far they are on a terminal, the percentage only
// ever growing up to 100; written to a file or a pipe they print only their
// result.
TEST(DiscImageCommand, ProgressOnATerminalOnly) {
    TempDir dir;
    const std::string disc = dir.Path("disc/");
    MakeDisc(disc);
    const std::string mngtool = Quoted(testutil::MngtoolPath());
    for (const char* command : {"iso", "zip"}) {
        SCOPED_TRACE(command);
        const std::string out = dir.Path(std::string("disc.") + command);
        const std::string line = mngtool + " " + command + " " + Quoted(disc) + " " + Quoted(out);
        int status = -1;
        const std::string quiet = Shell(line, &status);
        ASSERT_EQ(status, 0) << quiet;
        EXPECT_EQ(quiet.find('%'), std::string::npos) << quiet;
        // script gives the command a terminal of its own.
        const std::string shown = Shell("script -qec " + Quoted(line) + " /dev/null", &status);
        ASSERT_EQ(status, 0) << shown;
        std::vector<int> percents;
        for (size_t at = shown.find('%'); at != std::string::npos; at = shown.find('%', at + 1)) {
            size_t from = at;
            while (from > 0 && (std::isdigit(static_cast<unsigned char>(shown[from - 1])) || shown[from - 1] == ' ')) --from;
            percents.push_back(std::atoi(shown.substr(from, at - from).c_str()));
        }
        ASSERT_GE(percents.size(), 2u) << shown;
        EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end())) << shown;
        EXPECT_EQ(percents.back(), 100) << shown;
        EXPECT_NE(shown.find(out + ": "), std::string::npos) << shown;
    }
}

// The demo disc, packed behind the real Windows player, checked clean, written as
// an image and read back: every file as it was. The files read back are left in
// the native build folder (iso-disc/), where win_signed_player_tests plays them
// from a drive letter of their own under Wine. Skipped without the Windows player.
TEST(DiscImageCommand, TheDemoDiscComesBackFromItsImageReadyToPlay) {
    if (!stdfs::is_regular_file(HALVANE_WIN_PLAYER)) GTEST_SKIP() << "no Windows player at " HALVANE_WIN_PLAYER;
    TempDir dir;
    const std::string disc = dir.Path("disc/");
    stdfs::create_directories(disc);
    std::string error;
    ASSERT_TRUE(demo::WriteDemoDisc(disc, [](demo::DemoMenu& m) {
        m.doc.Background = testutil::Picture(demo::kMenuWidth, demo::kMenuHeight, m.backdrop);
        for (MenuButtonData& b : m.doc.Buttons)
            for (int s = 0; s < 3; ++s) b.Images[s] = testutil::Picture(demo::kButtonWidth, demo::kButtonHeight, m.accent + s);
        for (int s = 0; s < 3; ++s) m.doc.Glyph[s] = testutil::Picture(demo::kGlyphWidth, demo::kGlyphHeight, 9);
    }, error)) << error;
    const std::string mngtool = Quoted(testutil::MngtoolPath());
    int status = -1;
    std::string out = Shell(mngtool + " pack --force --player " + Quoted(HALVANE_WIN_PLAYER) + " " +
                                Quoted(disc + "Autorun.exe") + " " + Quoted(disc + "main.mng") + " " +
                                Quoted(disc + "more.mng"),
                            &status);
    ASSERT_EQ(status, 0) << out;
    stdfs::remove(disc + "main.mng");
    stdfs::remove(disc + "more.mng");
    out = Shell(mngtool + " check " + Quoted(disc), &status);
    EXPECT_EQ(status, 0) << "the demo disc works on another machine:\n" << out;

    out = Shell(mngtool + " iso " + Quoted(disc) + " " + Quoted(dir.Path("demo.iso")), &status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(VolumeId(dir.Path("demo.iso")), "HALVANE_DEMO_DISC");
    const std::string copy = HALVANE_ISO_DISC;
    stdfs::remove_all(copy);
    ExtractIso(dir.Path("demo.iso"), copy);
    ExpectSameTree(disc, copy + "/");
}