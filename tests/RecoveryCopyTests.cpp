// The recovery copy: its names, its file, which copies an editor is offered, when
// the window hands its document over, and the writer that works beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#endif

#include "FileSys.h"
#include "RecoveryFile.h"
#include "TestUtil.h"
#include "MenuFile.h"

using testutil::ReadBytes;
using testutil::SampleMenu;
using testutil::TempDir;
using testutil::WriteBytes;

namespace {

uint64_t NowSince1970Ms() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count());
}

RecoveryInfo Info(const std::string& fileName, const std::string& folder, uint64_t written = 0) {
    RecoveryInfo info;
    info.fileName = fileName;
    info.folder = folder;
    info.written = written;
    return info;
}

std::vector<uint8_t> CopyBytes(const MenuDocument& doc, const RecoveryInfo& info) {
    return RecoveryCopyBytes(MenuFileBytes(doc, info.fileName), info);
}

bool SamePixels(const PixelImage& a, const PixelImage& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::equal(a.Pixels(), a.Pixels() + size_t(a.Width()) * a.Height(), b.Pixels());
}

std::set<std::string> FilesIn(const std::string& folder) {
    const std::vector<std::string> names = fs::ListFiles(folder, "*");
    return std::set<std::string>(names.begin(), names.end());
}

}  // namespace

TEST(RecoveryFile, NamesTellTheirOwner) {
    const RecoveryOwner owner{4242, 133600000000000123ull};
    const std::string name = RecoveryFileName(owner);
    struct Case {
        std::string name;
        bool ours, copy;
    };
    const Case cases[] = {
        {name, true, true},
        {name + ".~4242-7.tmp", true, false},  // what a writer of the copy left half-way
        {"4242-133600000000000123.mngx", false, false},
        {"4242-133600000000000123.MNG", false, false},
        {"4242-.mng", false, false},
        {"-133600000000000123.mng", false, false},
        {"x4242-1.mng", false, false},
        {"4242_1.mng", false, false},
        {"99999999999999999999999-1.mng", false, false},  // no process number
        {"menu.mng", false, false},
    };
    for (const Case& c : cases) {
        RecoveryOwner read;
        bool copy = false;
        EXPECT_EQ(RecoveryOwnerOf(c.name, read, &copy), c.ours) << c.name;
        if (!c.ours) continue;
        EXPECT_EQ(read.processId, owner.processId) << c.name;
        EXPECT_EQ(read.started, owner.started) << c.name;
        EXPECT_EQ(copy, c.copy) << c.name;
    }

    // Where a copy lives, no menu is saved: only a copy's name in the folder
    // itself counts, letter case aside.
    const std::string sep(1, fs::Separator());
    const std::string folder = "C:" + sep + "Users" + sep + "Ann" + sep + "Recovery" + sep;
    struct Place {
        std::string path;
        bool copy;
    };
    const Place places[] = {
        {folder + name, true},
        {"c:" + sep + "users" + sep + "ann" + sep + "recovery" + sep + name, true},
        {folder + "menu.mng", false},
        {folder + name + ".~saved", false},
        {"C:" + sep + "Discs" + sep + name, false},
        {folder + "Old" + sep + name, false},
    };
    for (const Place& p : places) EXPECT_EQ(IsRecoveryCopyPath(p.path, folder), p.copy) << p.path;
}

TEST(RecoveryFile, TheQuestionNamesTheDocument) {
    EXPECT_EQ(RecoveryQuestion(Info("menu.mng", "C:\\Menus\\")),
              "Halvane Menu Editor closed before changes to \"menu.mng\" were saved. Restore them?");
    EXPECT_EQ(RecoveryQuestion(Info("", "")),
              "Halvane Menu Editor closed before changes to \"Untitled\" were saved. Restore them?");
}

// The copy is the menu as a save writes it, pictures and all, which any menu
// reader opens, and its trailer gives the document's own name and folder back.
TEST(RecoveryFile, CopyIsAMenuFileWithTheDocumentsName) {
    TempDir dir;
    const char sep = fs::Separator();
    for (const RecoveryInfo& info : {Info("menu.mng", dir.Folder() + "My Disc" + sep), Info("", "")}) {
        SCOPED_TRACE(info.fileName);
        const MenuDocument doc = SampleMenu(3, true);
        RecoveryWriter writer(dir.Path("1-2.mng"));
        const uint64_t before = NowSince1970Ms();
        ASSERT_TRUE(writer.KeepNow(doc, info));

        RecoveryInfo read;
        MenuDocument fields;
        ASSERT_TRUE(ReadRecoveryCopy(writer.Path(), read, &fields));
        EXPECT_EQ(read.fileName, info.fileName);
        EXPECT_EQ(read.folder, info.folder);
        EXPECT_GE(read.written, before);
        EXPECT_LE(read.written, NowSince1970Ms());
        EXPECT_TRUE(SameFields(fields, doc));

        MenuDocument opened;
        ASSERT_TRUE(LoadMenuDocument(opened, "1-2.mng", dir.Folder(), true));
        EXPECT_TRUE(SameFields(opened, doc));
        ASSERT_EQ(opened.Buttons.size(), 3u);
        EXPECT_TRUE(SamePixels(opened.Background, doc.Background));
        EXPECT_TRUE(SamePixels(opened.Buttons[2].Images[1], doc.Buttons[2].Images[1]));
        EXPECT_TRUE(SamePixels(opened.Glyph[2], doc.Glyph[2]));
        EXPECT_EQ(FilesIn(dir.Folder()), std::set<std::string>{"1-2.mng"}) << "nothing left beside it";
        writer.Remove();
    }
}

// A copy that cannot be read whole is never offered.
TEST(RecoveryFile, DamagedCopiesAreNotRead) {
    TempDir dir;
    FileError = 0;
    const std::vector<uint8_t> menu = MenuFileBytes(SampleMenu(2), "menu.mng");
    const std::string text = "menu.mng\r\nC:\\\r\n5\r\n";
    auto withTrailer = [](std::vector<uint8_t> bytes, const std::string& trailer) {
        bytes.insert(bytes.end(), trailer.begin(), trailer.end());
        const uint32_t n = static_cast<uint32_t>(trailer.size());
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(n >> (8 * i)));
        for (char c : std::string("HLVR")) bytes.push_back(static_cast<uint8_t>(c));
        return bytes;
    };
    const std::vector<uint8_t> good = withTrailer(menu, text);
    std::vector<uint8_t> otherKind = good;
    otherKind[4] = kMenuFileKind + 1;
    std::vector<uint8_t> longTrailer = good;
    longTrailer[good.size() - 7] = 0x7F;
    MenuDocument none = SampleMenu(1);
    none.Buttons.clear();
    MenuDocument style = SampleMenu(1);
    style.Title = std::string(kStyleFileMarker) + " VERSION 8.0";
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"without its trailer", menu},
        {"cut short", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"cut in its fields", withTrailer(std::vector<uint8_t>(menu.begin(), menu.begin() + 60), text)},
        {"trailer longer than the file", longTrailer},
        {"two lines of trailer", withTrailer(menu, "menu.mng\r\nC:\\\r\n")},
        {"time not a number", withTrailer(menu, "menu.mng\r\nC:\\\r\nlater\r\n")},
        {"a name with a folder", withTrailer(menu, "..\\menu.mng\r\nC:\\\r\n5\r\n")},
        {"another kind of file", otherKind},
        {"no button", withTrailer(MenuFileBytes(none, "menu.mng"), text)},
        {"a style file", withTrailer(MenuFileBytes(style, "menu.mng"), text)},
    };
    RecoveryInfo info;
    WriteBytes(dir.Path("good.mng"), good);
    ASSERT_TRUE(ReadRecoveryCopy(dir.Path("good.mng"), info)) << "the cases below are damaged forms of this";
    for (const Case& c : cases) {
        WriteBytes(dir.Path("copy.mng"), c.bytes);
        info = Info("kept", "kept");
        EXPECT_FALSE(ReadRecoveryCopy(dir.Path("copy.mng"), info)) << c.what;
        EXPECT_EQ(info.fileName, "kept") << c.what;
    }
    EXPECT_FALSE(ReadRecoveryCopy(dir.Path("missing.mng"), info));
    EXPECT_EQ(FileError, 0) << "reading copies leaves the menu routines' flag as it was";
}

// An editor is offered only what editors that are no longer running left,
// newest first. What of theirs cannot be read is kept and named, set aside once
// under a name no editor touches; what a writer left half-way goes, and so does a
// copy its writer let go (the document was saved) but could not remove, unless a
// newer copy was written after; nothing else is touched.
TEST(RecoveryFile, LeftOverCopiesOfEditorsNoLongerRunning) {
    TempDir dir;
    const RecoveryOwner older{10, 1}, newer{11, 1}, running{12, 1}, damaged{13, 1}, reused{12, 2}, saved{14, 1},
        savedThenEdited{15, 1};
    auto copyOf = [&](const RecoveryOwner& o, const std::string& name, uint64_t written) {
        WriteBytes(dir.Path(RecoveryFileName(o)), CopyBytes(SampleMenu(1), Info(name, dir.Folder(), written)));
    };
    auto letGo = [&](const RecoveryOwner& o, const std::string& written) {
        const std::string text = written;
        WriteBytes(dir.Path(RecoveryFileName(o) + ".~saved"), std::vector<uint8_t>(text.begin(), text.end()));
    };
    copyOf(older, "old.mng", 1000);
    copyOf(newer, "", 2000);
    copyOf(running, "busy.mng", 3000);
    copyOf(reused, "gone.mng", 500);  // the number of a running editor, started at another time
    copyOf(saved, "saved.mng", 700);
    letGo(saved, "700");
    copyOf(savedThenEdited, "edited.mng", 900);
    letGo(savedThenEdited, "800");
    letGo(running, "3000");
    WriteBytes(dir.Path(RecoveryFileName(damaged)), {1, 2, 3});
    WriteBytes(dir.Path(RecoveryFileName(older) + ".~10-3.tmp"), {4});
    WriteBytes(dir.Path(RecoveryFileName(running) + ".~12-0.tmp"), {5});
    WriteBytes(dir.Path(RecoveryFileName(newer) + ".~saved"), {'1'});  // its copy's is newer
    WriteBytes(dir.Path("notes.txt"), {6});
    WriteBytes(dir.Path("menu.mng"), {7});

    const auto isRunning = [&](const RecoveryOwner& o) {
        return o.processId == running.processId && o.started == running.started;
    };
    const LeftOverCopies found = LeftOverRecoveryCopies(dir.Folder(), isRunning);
    const std::vector<LeftOverCopy>& copies = found.copies;
    ASSERT_EQ(copies.size(), 4u);
    EXPECT_EQ(copies[0].path, dir.Path(RecoveryFileName(newer)));
    EXPECT_EQ(copies[0].info.fileName, "");
    EXPECT_EQ(copies[1].path, dir.Path(RecoveryFileName(older)));
    EXPECT_EQ(copies[1].info.fileName, "old.mng");
    EXPECT_EQ(copies[1].info.folder, dir.Folder());
    EXPECT_EQ(copies[2].info.fileName, "edited.mng");
    EXPECT_EQ(copies[3].info.fileName, "gone.mng");
    EXPECT_EQ(found.unreadable, std::vector<std::string>{dir.Path(RecoveryFileName(damaged))});
    const std::set<std::string> ofRunning = {RecoveryFileName(running), RecoveryFileName(running) + ".~12-0.tmp",
                                            RecoveryFileName(running) + ".~saved"};
    std::set<std::string> expected = {RecoveryFileName(older),           RecoveryFileName(newer),
                                      RecoveryFileName(reused),          RecoveryFileName(savedThenEdited),
                                      RecoveryFileName(damaged),         "notes.txt",
                                      "menu.mng"};
    expected.insert(ofRunning.begin(), ofRunning.end());
    EXPECT_EQ(FilesIn(dir.Folder()), expected);

    // Reported once: set aside, it is neither offered nor named again.
    std::string keptAs;
    ASSERT_TRUE(SetAsideUnreadableCopy(found.unreadable[0], keptAs));
    EXPECT_EQ(keptAs, dir.Path("13-1 (unreadable).mng"));
    EXPECT_EQ(ReadBytes(keptAs), (std::vector<uint8_t>{1, 2, 3}));
    std::string second;
    EXPECT_FALSE(SetAsideUnreadableCopy(found.unreadable[0], second)) << "another editor set it aside first";
    const LeftOverCopies again = LeftOverRecoveryCopies(dir.Folder(), isRunning);
    EXPECT_EQ(again.copies.size(), 4u);
    EXPECT_TRUE(again.unreadable.empty());
    EXPECT_TRUE(fs::FileExists(keptAs));
    EXPECT_TRUE(LeftOverRecoveryCopies(dir.Path("missing"), isRunning).copies.empty());
}

// When the window hands its document over: ticks of (time, unsaved changes,
// changed since the last tick) and what each brings: '.' nothing, 'W' write,
// 'R' remove.
TEST(RecoverySchedule, WritesAfterAPauseAtMostEveryFewSeconds) {
    struct Tick {
        uint64_t t;
        bool dirty, changed;
    };
    constexpr uint64_t gap = RecoverySchedule::kMinimumGap, longest = RecoverySchedule::kLongestWait;
    struct Case {
        const char* what;
        std::vector<Tick> ticks;
        std::string actions;
    };
    const Case cases[] = {
        {"a document without changes has no copy", {{0, false, false}, {500, false, true}}, ".."},
        {"the first pause after a change writes",
         {{0, true, true}, {500, true, true}, {1000, true, false}, {1500, true, false}},
         "..W."},
        {"changes that were there before the first look",
         {{0, true, false}},
         "W"},
        {"the next write waits for the gap",
         {{0, true, false}, {500, true, true}, {1000, true, false}, {gap - 1, true, false}, {gap, true, false}},
         "W...W"},
        {"changes without a pause are written after the longest wait",
         {{0, true, true}, {longest - 1, true, true}, {longest, true, true}, {longest + 500, true, true}},
         "..W."},
        {"no changes left: the copy goes once",
         {{0, true, false}, {500, false, false}, {1000, false, true}},
         "WR."},
        {"changes again after the copy went",
         {{0, true, false}, {500, false, false}, {gap, true, true}, {gap + 500, true, false}},
         "WR.W"},
    };
    for (const Case& c : cases) {
        RecoverySchedule s;
        std::string actions;
        for (const Tick& t : c.ticks) {
            const RecoverySchedule::Action a = s.Tick(t.t, t.dirty, t.changed);
            actions += a == RecoverySchedule::Action::Write ? 'W' : a == RecoverySchedule::Action::Remove ? 'R' : '.';
        }
        EXPECT_EQ(actions, c.actions) << c.what;
    }

    // A copy removed by other means (changes let go) while changes remain is
    // written again; a restored copy is not written again until a change.
    RecoverySchedule s;
    EXPECT_EQ(s.Tick(0, true, false), RecoverySchedule::Action::Write);
    s.Removed();
    EXPECT_EQ(s.Tick(gap, true, false), RecoverySchedule::Action::Write);
    // A write that did not reach the disk is tried again after the gap.
    RecoverySchedule failed;
    EXPECT_EQ(failed.Tick(0, true, false), RecoverySchedule::Action::Write);
    failed.WriteFailed(200);
    EXPECT_EQ(failed.Tick(500, true, false), RecoverySchedule::Action::None);
    EXPECT_EQ(failed.Tick(gap, true, false), RecoverySchedule::Action::Write);
    EXPECT_EQ(failed.Tick(gap + 500, true, false), RecoverySchedule::Action::None);
    RecoverySchedule restored;
    restored.Written(0);
    EXPECT_EQ(restored.Tick(gap, true, false), RecoverySchedule::Action::None);
    EXPECT_EQ(restored.Tick(gap + 500, false, false), RecoverySchedule::Action::Remove);
}

// The last document handed over is the one on the disk; a removal wins over
// whatever was handed over before it, even while it is being written.
TEST(RecoveryWriter, LastHandOverWinsAndRemovalWinsOverAll) {
    TempDir dir;
    RecoveryWriter writer(dir.Path("Recovery") + fs::Separator() + "7-8.mng");
    for (int k = 1; k <= 5; ++k) {
        MenuDocument doc = SampleMenu(k);
        writer.Keep(doc, Info("menu" + std::to_string(k) + ".mng", dir.Folder()));
    }
    writer.Wait();
    RecoveryInfo info;
    MenuDocument fields;
    ASSERT_TRUE(ReadRecoveryCopy(writer.Path(), info, &fields)) << "the folder is made on the way";
    EXPECT_EQ(info.fileName, "menu5.mng");
    EXPECT_EQ(fields.Buttons.size(), 5u);
    EXPECT_GT(writer.LastWriteMs(), 0.0);

    // A large menu takes a while to encode: the removal comes while it is written.
    MenuDocument large = SampleMenu(20, true);
    large.Background = testutil::Picture(1600, 1200, 3);
    for (int round = 0; round < 3; ++round) {
        writer.Keep(large, Info("large.mng", dir.Folder()));
        writer.Remove();
        writer.Wait();
        EXPECT_FALSE(fs::FileExists(writer.Path())) << "round " << round;
    }
    EXPECT_TRUE(fs::ListFiles(fs::ExtractFolder(writer.Path()), "*").empty()) << "no half-written file left";

    // A copy that cannot be written leaves none, and says so.
    WriteBytes(dir.Path("plain"), {1});
    RecoveryWriter blocked(dir.Path("plain") + fs::Separator() + "1-1.mng");
    EXPECT_FALSE(blocked.KeepNow(SampleMenu(1), Info("", "")));
    EXPECT_TRUE(blocked.TakeFailure()) << "the keeper hands it over again";
    EXPECT_FALSE(blocked.TakeFailure());
    EXPECT_FALSE(writer.TakeFailure());
}

// Claiming moves a left-over copy into this editor's own place, once; released
// (the question got no answer) it goes back for the next editor.
TEST(RecoveryWriter, ClaimTakesACopyOnce) {
    TempDir dir;
    const std::vector<uint8_t> bytes = CopyBytes(SampleMenu(2), Info("menu.mng", dir.Folder(), 9));
    WriteBytes(dir.Path("3-4.mng"), bytes);
    RecoveryWriter first(dir.Path("5-6.mng")), second(dir.Path("7-8.mng"));
    EXPECT_TRUE(first.Claim(dir.Path("3-4.mng")));
    EXPECT_FALSE(second.Claim(dir.Path("3-4.mng")));
    EXPECT_EQ(ReadBytes(first.Path()), bytes);
    EXPECT_FALSE(fs::FileExists(second.Path()));
    EXPECT_TRUE(first.Release(dir.Path("3-4.mng")));
    EXPECT_EQ(FilesIn(dir.Folder()), std::set<std::string>{"3-4.mng"});
    EXPECT_TRUE(second.Claim(dir.Path("3-4.mng")));
    second.Remove();
    EXPECT_TRUE(fs::ListFiles(dir.Folder(), "*").empty());
}

// Only Windows keeps an open file from being replaced or removed.
#ifdef _WIN32
// Another program holding the copy open (a virus scanner) keeps it from being
// replaced or removed for a while: the window's calls return at once all the
// same while the writer tries again, and a copy that could not be removed once
// its document was saved is not offered as unsaved work.
TEST(RecoveryWriter, ACopyHeldByAnotherProgram) {
    TempDir dir;
    RecoveryWriter writer(dir.Path("21-22.mng"));
    ASSERT_TRUE(writer.KeepNow(SampleMenu(1), Info("menu.mng", dir.Folder())));
    HANDLE held =
        CreateFileA(writer.Path().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    writer.Keep(SampleMenu(2), Info("menu.mng", dir.Folder()));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the writer is trying to replace it
    const auto start = std::chrono::steady_clock::now();
    writer.Remove();  // the document was saved
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(ms, 300.0) << "the window waited for the writer's retries";
    writer.Wait();
    CloseHandle(held);
    EXPECT_TRUE(fs::FileExists(writer.Path())) << "held, it could not be removed";

    const LeftOverCopies found = LeftOverRecoveryCopies(dir.Folder(), [](const RecoveryOwner&) { return false; });
    EXPECT_TRUE(found.copies.empty()) << "the saved document's copy was offered";
    EXPECT_TRUE(found.unreadable.empty());
    EXPECT_TRUE(fs::ListFiles(dir.Folder(), "*").empty()) << "it goes once it can";
}
#endif
