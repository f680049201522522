// The search for a missing target, on a made-up Windows disk: the places tried in
// order, the breadth-first tree search, what it skips, the search window and Cancel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "FakeShell.h"
#include "TargetSearch.h"

namespace {

using FakeDisk = testutil::FakeShell;

class FakeSearchUi : public SearchUi {
public:
    void ProcessMessages() override { ++messageRounds; }
    std::string PlayerFolder() const override { return playerFolder; }
    std::string DiscRoot() const override { return discRoot.empty() ? SearchUi::DiscRoot() : discRoot; }
    void ShowSearchWindow() override { events.push_back("window"); }
    void ShowSearchFolder(const std::string& folder) override {
        events.push_back("folder " + folder);
        if (onFolderShown) onFolderShown();
    }
    void FreeSearchWindow() override { events.push_back("free"); }

    std::string playerFolder = "E:\\Menu\\";
    std::string discRoot;  // empty: the player's drive
    std::vector<std::string> events;
    int messageRounds = 0;
    std::function<void()> onFolderShown;
};

// A drive E: with the player in E:\Menu\ and `extra` empty folders at its root.
void FillDrive(FakeDisk& disk, int extra) {
    disk.AddFolder("E:\\Menu\\");
    for (int i = 0; i < extra; ++i) disk.AddFolder("E:\\F" + std::to_string(i) + "\\");
}

}  // namespace

TEST(TargetSearch, TriesLikelyPlacesInOrderThenBothTrees) {
    FakeDisk disk;
    disk.AddFolder("E:\\Menu\\");
    FakeSearchUi ui;
    const std::string missing = "C:\\Work\\CD\\Docs\\guide.pdf";

    EXPECT_EQ(FindTarget(missing, disk, ui), missing);

    const std::vector<std::string> expected = {
        "E:\\Menu\\guide.pdf",
        "E:\\work\\cd\\docs\\guide.pdf", "E:\\cd\\docs\\guide.pdf", "E:\\docs\\guide.pdf", "E:\\guide.pdf",
        "C:\\Work\\CD\\Docs\\guide.pdf", "C:\\Work\\CD\\guide.pdf", "C:\\Work\\guide.pdf", "C:\\guide.pdf",
    };
    EXPECT_EQ(disk.probes, expected);
    // The tree below the player first, then the whole drive (which holds the player's
    // folder again).
    const std::vector<std::string> trees = {"E:\\Menu\\", "E:\\", "E:\\Menu\\"};
    EXPECT_EQ(disk.listed, trees);
    EXPECT_TRUE(ui.events.empty());
}

// The editor's Test Menu plays from the menu folder as if it were the disc: the
// places tried and the trees searched are in that folder, never elsewhere on the
// author's drive, which the disc will not have.
TEST(TargetSearch, AMenuFolderStandingForTheDiscIsItsRoot) {
    FakeDisk disk;
    disk.AddFolder("C:\\Users\\Anna\\MyDisc\\docs\\");
    disk.AddFolder("C:\\docs\\");
    FakeSearchUi ui;
    ui.playerFolder = "C:\\Users\\Anna\\MyDisc\\";
    ui.discRoot = "C:\\Users\\Anna\\MyDisc";
    const std::string missing = "C:\\Work\\Docs\\guide.pdf";
    EXPECT_EQ(FindTarget(missing, disk, ui), missing);
    const std::vector<std::string> expected = {
        "C:\\Users\\Anna\\MyDisc\\guide.pdf", "C:\\Users\\Anna\\MyDisc\\work\\docs\\guide.pdf",
        "C:\\Users\\Anna\\MyDisc\\docs\\guide.pdf", "C:\\Users\\Anna\\MyDisc\\guide.pdf",
        "C:\\Work\\Docs\\guide.pdf", "C:\\Work\\guide.pdf", "C:\\guide.pdf",
    };
    EXPECT_EQ(disk.probes, expected);
    for (const std::string& folder : disk.listed)
        EXPECT_EQ(folder.rfind(ui.playerFolder, 0), 0u) << folder << " is not on the disc";
    EXPECT_FALSE(disk.listed.empty());
}

TEST(TargetSearch, CandidateEdgeCases) {
    struct Case {
        const char* what;
        const char* path;
        const char* player;
        std::vector<std::string> expected;
    } cases[] = {
        {"two backslashes in a row are skipped", "C:\\Work\\\\Docs\\guide.pdf", "E:\\",
         {"E:\\guide.pdf", "E:\\docs\\guide.pdf", "E:\\guide.pdf", "C:\\Work\\guide.pdf", "C:\\guide.pdf"}},
        {"a backslash among the last two characters is not a folder of its own", "C:\\a\\b", "E:\\",
         {"E:\\b", "E:\\a\\b", "E:\\b", "C:\\b"}},
        {"a bare name", "readme.txt", "E:\\", {"E:\\readme.txt", "E:\\readme.txt"}},
        {"the name is lowered, the path's own folders keep their case", "D:\\CD\\Read Me.TXT", "E:\\Menu\\",
         {"E:\\Menu\\read me.txt", "E:\\cd\\read me.txt", "E:\\read me.txt", "D:\\CD\\read me.txt",
          "D:\\read me.txt"}},
        {"player on a network share", "C:\\Docs\\a.pdf", "\\\\srv\\cd\\menu\\",
         {"\\\\srv\\cd\\menu\\a.pdf", "\\\\srv\\cd\\docs\\a.pdf", "\\\\srv\\cd\\a.pdf", "C:\\Docs\\a.pdf",
          "C:\\a.pdf"}},
    };
    for (const Case& c : cases) EXPECT_EQ(TargetCandidates(c.path, c.player), c.expected) << c.what;
}

TEST(TargetSearch, FirstNormalFileAmongCandidatesWins) {
    struct Case {
        std::vector<std::string> files;
        std::vector<std::string> hidden;
        const char* expected;
    } cases[] = {
        {{"E:\\Menu\\guide.pdf", "E:\\docs\\guide.pdf"}, {}, "E:\\Menu\\guide.pdf"},
        {{"E:\\docs\\guide.pdf", "C:\\Work\\guide.pdf"}, {}, "E:\\docs\\guide.pdf"},
        {{"C:\\Work\\guide.pdf"}, {}, "C:\\Work\\guide.pdf"},
        // Hidden and system files are not what the button meant.
        {{"E:\\docs\\guide.pdf"}, {"E:\\Menu\\guide.pdf"}, "E:\\docs\\guide.pdf"},
        // The disk spells it GUIDE.PDF; the candidate's own spelling is returned.
        {{"E:\\DOCS\\GUIDE.PDF"}, {}, "E:\\docs\\guide.pdf"},
    };
    for (const Case& c : cases) {
        FakeDisk disk;
        disk.AddFolder("E:\\Menu\\");
        for (const std::string& f : c.files) disk.AddFile(f);
        for (const std::string& f : c.hidden) disk.AddFile(f, true);
        FakeSearchUi ui;
        EXPECT_EQ(FindTarget("C:\\Work\\CD\\Docs\\guide.pdf", disk, ui), c.expected);
        EXPECT_TRUE(disk.listed.empty()) << "no tree search when a candidate exists";
    }
}

TEST(TargetSearch, TreeSearchKeepsTheDiskSpellingAndGoesBreadthFirst) {
    FakeDisk disk;
    disk.AddFolder("E:\\Menu\\");
    disk.AddFile("E:\\A\\B\\C\\guide.pdf");
    disk.AddFile("E:\\Z\\Manuals\\Guide.PDF");
    disk.AddFile("E:\\Y\\other.pdf");
    FakeSearchUi ui;

    EXPECT_EQ(FindTarget("C:\\Work\\guide.pdf", disk, ui), "E:\\Z\\Manuals\\Guide.PDF");
    // Stage 4 lists only the player's tree; stage 5 lists level by level.
    const std::vector<std::string> expected = {"E:\\Menu\\", "E:\\", "E:\\Menu\\", "E:\\A\\", "E:\\Z\\",
                                               "E:\\Y\\", "E:\\A\\B\\", "E:\\Z\\Manuals\\"};
    EXPECT_EQ(disk.listed, expected);
}

TEST(TargetSearch, TreeSearchBelowThePlayerComesFirst) {
    FakeDisk disk;
    disk.AddFile("E:\\guide.pdf", true);  // hidden: not a candidate
    disk.AddFile("E:\\Menu\\Docs\\Guide.pdf");
    FakeSearchUi ui;
    EXPECT_EQ(FindTarget("C:\\Work\\guide.pdf", disk, ui), "E:\\Menu\\Docs\\Guide.pdf");
    EXPECT_EQ(disk.listed.front(), "E:\\Menu\\");
    EXPECT_EQ(std::count(disk.listed.begin(), disk.listed.end(), "E:\\"), 0);
}

TEST(TargetSearch, TreeSearchSkipsWhatItMayNotEnter) {
    FakeDisk disk;
    disk.AddFile("E:\\guide.pdf", true);              // hidden file
    disk.AddFile("E:\\Sys\\guide.pdf", false, true);  // system file
    disk.AddFolder("E:\\Secret\\", true);             // hidden folder
    disk.AddFile("E:\\Secret\\guide.pdf");
    disk.AddFile("E:\\.git\\guide.pdf");              // name beginning with a full stop
    disk.AddFolder("E:\\Loop\\", false, true);        // a link
    disk.AddFile("E:\\Loop\\guide.pdf");
    disk.AddFile("E:\\Locked\\guide.pdf");            // cannot be listed
    disk.unlistable.push_back("E:\\Locked\\");
    disk.AddFile("E:\\Docs\\guide.pdf");
    FakeSearchUi ui;

    EXPECT_EQ(SearchTree("guide.pdf", false, "E:\\", disk, ui), "E:\\Docs\\guide.pdf");
    const std::vector<std::string> expected = {"E:\\", "E:\\Sys\\", "E:\\Locked\\", "E:\\Docs\\"};
    EXPECT_EQ(disk.listed, expected);

    disk.nodes.pop_back();
    EXPECT_EQ(SearchTree("guide.pdf", false, "E:\\", disk, ui), "-1");
}

TEST(TargetSearch, WindowOnlyAfterTwentyFolders) {
    struct Case {
        int rootFolders;  // besides E:\Menu\; the root itself is searched too
        bool showWindow;
        bool expectWindow;
    } cases[] = {
        {18, true, false},  // 20 folders in all
        {19, true, true},   // 21
        {40, false, false},
    };
    for (const Case& c : cases) {
        FakeDisk disk;
        FillDrive(disk, c.rootFolders);
        FakeSearchUi ui;
        EXPECT_EQ(SearchTree("guide.pdf", c.showWindow, "E:\\", disk, ui), "-1");
        EXPECT_EQ(ui.messageRounds, c.rootFolders + 2) << "messages run once per folder";
        if (!c.expectWindow) {
            EXPECT_TRUE(ui.events.empty()) << c.rootFolders;
            continue;
        }
        // The 21st folder is the first one shown; the window goes when the search ends.
        const std::vector<std::string> expected = {"window", "folder E:\\F18\\", "free"};
        EXPECT_EQ(ui.events, expected);
    }
}

TEST(TargetSearch, CancelEndsTheSearchWithTheBareName) {
    FakeDisk disk;
    FillDrive(disk, 30);
    disk.AddFile("E:\\F29\\Sub\\guide.pdf");
    FakeSearchUi ui;
    ui.onFolderShown = [&] {
        if (ui.events.size() == 3) RequestSearchCancel();  // while the 22nd folder is shown
    };

    EXPECT_EQ(FindTarget("C:\\Work\\CD\\Docs\\Guide.pdf", disk, ui), "guide.pdf");
    EXPECT_EQ(ui.events.back(), "free");
    // The folder in hand is finished, no further one is started.
    EXPECT_EQ(disk.listed.back(), "E:\\F19\\");

    // A cancel left over from an earlier search does not stop the next one.
    ui.onFolderShown = nullptr;
    RequestSearchCancel();
    EXPECT_EQ(SearchTree("guide.pdf", true, "E:\\", disk, ui), "E:\\F29\\Sub\\guide.pdf");
    EXPECT_FALSE(SearchCancelRequested());
}

TEST(TargetSearch, DriveOfPlayerFolder) {
    EXPECT_EQ(DriveOf("E:\\"), "E:");
    EXPECT_EQ(DriveOf("E:\\Menu\\"), "E:");
    EXPECT_EQ(DriveOf("\\\\srv\\cd\\menu\\"), "\\\\srv\\cd");
    EXPECT_EQ(DriveOf("\\\\srv\\cd\\"), "\\\\srv\\cd");
}
