// The editor's decisions that need no window: the settings file, style files, the
// undo history, document names and the folder services they stand on; and
// mngtool style, which makes style files from the command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "BmpFile.h"
#include "EditorPixels.h"
#include "BuiltInStyles.h"
#include "DocumentNames.h"
#include "EditorSettings.h"
#include "FileSys.h"
#include "MenuStream.h"
#include "StyleCommand.h"
#include "StyleFile.h"
#include "TestUtil.h"
#include "TextRenderer.h"
#include "UndoHistory.h"
#include "MenuFile.h"

using testutil::TempDir;

namespace {

// Reads the whole file back as bytes, so a NUL inside the file stays in the string; the settings
// and copy tests compare exact contents this way.
std::string ReadText(const std::string& path) {
    std::vector<uint8_t> b = testutil::ReadBytes(path);
    return std::string(b.begin(), b.end());
}

// Writes every byte of text, embedded NULs included: the string's length decides the size, not a
// terminator.
void WriteText(const std::string& path, const std::string& text) {
    testutil::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Puts end after every line, the last one included: {"a", "b"} gives "a\r\nb\r\n", so a caller
// that adds one more "\r\n" ends the text with an empty line.
std::string JoinLines(const std::vector<std::string>& lines, const char* end = "\r\n") {
    std::string out;
    for (const std::string& l : lines) out += l + end;
    return out;
}

// Turns a listing into a set, so tests compare the names a folder holds without depending on the
// order the listing returns them in.
std::set<std::string> AsSet(const std::vector<std::string>& v) { return {v.begin(), v.end()}; }

}  // namespace

// ---------------------------------------------------------------------------
// Folder services

TEST(FolderServices, MaskMatchingIgnoresLetterCase) {
    // Each row is a name, a mask and whether they match. '?' takes exactly one character ("D.und"
    // fails because '?' uses up the D). '*' may take none (".mng", "XD.und"). The mask must cover
    // the whole name ("UD001.und.bak" fails). An empty mask matches no non-empty name. In "*X*c" a
    // later X has to be tried before the final c can match.
    struct Case {
        const char* name;
        const char* mask;
        bool match;
    } cases[] = {
        {"UD001.und", "?D*.und", true},   {"RD030.UND", "?D*.und", true}, {"XD.und", "?D*.und", true},
        {"D.und", "?D*.und", false},      {"U001.und", "?D*.und", false}, {"UD001.und.bak", "?D*.und", false},
        {"Menu.MNG", "*.mng", true},      {"menu.mngx", "*.mng", false},  {".mng", "*.mng", true},
        {"a.b.mng", "*.mng", true},       {"", "*", true},                {"x", "", false},
        {"aXbXc", "*X*c", true},          {"aXbXd", "*X*c", false},       {"abc", "a?c", true},
        {"ac", "a?c", false},             {"style.HlvSty", "*.hlvsty", true},
    };
    // The failure message names the row, since one loop checks all of them.
    for (const Case& c : cases) EXPECT_EQ(fs::MatchesMask(c.name, c.mask), c.match) << c.name << " ~ " << c.mask;
}

TEST(FolderServices, ListFilesNamesOnlyPlainFilesThatMatch) {
    TempDir dir;
    // Two names match *.mng in different letter case; "c.txt" and "d.mngx" must be left out, the
    // latter because the mask has to reach the end of the name.
    for (const char* n : {"a.mng", "B.MNG", "c.txt", "d.mngx"}) WriteText(dir.Path(n), "x");
    // A folder whose name matches the mask, to show that only plain files are listed.
    ASSERT_TRUE(fs::MakeFolder(dir.Path("folder.mng")));
    // The result holds bare names, not paths.
    EXPECT_EQ(AsSet(fs::ListFiles(dir.Folder(), "*.mng")), (std::set<std::string>{"a.mng", "B.MNG"}));
    // The folder may be named without its trailing separator.
    std::string bare = dir.Folder();
    // Folder() ends with the separator; dropping it tests the bare form.
    bare.pop_back();
    EXPECT_EQ(fs::ListFiles(bare, "*.mng").size(), 2u);
    // A folder that does not exist gives an empty list rather than a failure.
    EXPECT_TRUE(fs::ListFiles(dir.Path("missing"), "*").empty());
}

TEST(FolderServices, MakeAndRemoveFolders) {
    TempDir dir;
    const char sep = fs::Separator();
    // Three levels below the temporary folder, none of which exists yet.
    const std::string deep = dir.Folder() + "one" + sep + "two" + sep + "three";
    // One call makes every missing level, as FolderExists then confirms.
    EXPECT_TRUE(fs::MakeFolder(deep));
    EXPECT_TRUE(fs::FolderExists(deep));
    EXPECT_TRUE(fs::MakeFolder(deep + sep)) << "an existing folder, named with its separator";

    // Only an empty folder is removed.
    WriteText(deep + sep + "file.txt", "keep");
    EXPECT_FALSE(fs::RemoveFolder(deep));
    EXPECT_TRUE(fs::FolderExists(deep));
    // Once the file is gone the same folder can be removed.
    ASSERT_TRUE(fs::RemoveFile(deep + sep + "file.txt"));
    EXPECT_TRUE(fs::RemoveFolder(deep));
    EXPECT_FALSE(fs::FolderExists(deep));

    // A file is not a folder, and no folder can be made where a file is.
    WriteText(dir.Path("plain"), "x");
    EXPECT_FALSE(fs::FolderExists(dir.Path("plain")));
    // MakeFolder fails where a plain file already has the name, and also below such a file, since
    // that parent cannot be a folder.
    EXPECT_FALSE(fs::MakeFolder(dir.Path("plain")));
    EXPECT_FALSE(fs::MakeFolder(dir.Folder() + "plain" + sep + "below"));
}

TEST(FolderServices, CopyFileOverReplacesAndKeepsTargetOnFailure) {
    // Every check runs once per durability mode, each in a fresh folder, and the trace names the
    // mode when one fails.
    for (const fs::Durability how : {fs::Durability::Flushed, fs::Durability::Scratch}) {
        SCOPED_TRACE(how == fs::Durability::Flushed ? "flushed" : "scratch");
        TempDir dir;
        // The new content is 11 bytes with a NUL in the middle and is shorter than the old target,
        // so the copy must both carry binary bytes and cut the target to the new length.
        WriteText(dir.Path("src"), std::string("new\0content", 11));
        WriteText(dir.Path("dst"), "old content that is longer");
        EXPECT_TRUE(fs::CopyFileOver(dir.Path("src"), dir.Path("dst"), how));
        EXPECT_EQ(ReadText(dir.Path("dst")), std::string("new\0content", 11));

        // Copying from a missing source fails and leaves the target as the first copy made it.
        EXPECT_FALSE(fs::CopyFileOver(dir.Path("missing"), dir.Path("dst"), how));
        EXPECT_EQ(ReadText(dir.Path("dst")), std::string("new\0content", 11));
        // After both calls only src and dst are in the folder, so neither the successful copy nor
        // the failed one leaves a temporary file.
        EXPECT_EQ(AsSet(fs::ListFiles(dir.Folder(), "*")), (std::set<std::string>{"src", "dst"}))
            << "no copy left behind";
    }
}

TEST(FolderServices, FolderIsWritableLeavesNothingBehind) {
    TempDir dir;
    // The probe works whether or not the folder is named with its trailing separator.
    EXPECT_TRUE(fs::FolderIsWritable(dir.Folder()));
    std::string bare = dir.Folder();
    bare.pop_back();
    EXPECT_TRUE(fs::FolderIsWritable(bare));
    // Whatever the probes wrote is gone afterwards: the folder is still empty.
    EXPECT_TRUE(fs::ListFiles(dir.Folder(), "*").empty());
    // A missing folder is not writable.
    EXPECT_FALSE(fs::FolderIsWritable(dir.Path("missing")));
}

// ---------------------------------------------------------------------------
// Settings file

namespace {

// Every value different from its default and from every other value.
EditorSettings DistinctSettings() {
    // Gives each colour its own value: 0x010203 * 1 for the first, up to 0x010203 * 7 = 0x070E15
    // for the last.
    EditorSettings s;
    for (int i = 0; i < kCustomColorCount; ++i) s.CustomColors[i] = 0x010203 * (i + 1);
    s.MenuFolder = "D:\\Menus\\My Disc\\";
    s.OtherFolder = "E:\\other folder\\";
    // Flags 0, 3, 6, ... are set and the rest clear, so a line read into the wrong place shows as
    // a mismatch.
    for (int i = 0; i < kTipFlagCount; ++i) s.TipFlags[i] = i % 3 == 0 ? 1 : 0;
    // Each palette state is the opposite of its default {0, 0, 1, 0, 1}.
    s.PaletteStates = {1, 1, 0, 1, 0};
    s.KeptFlag = false;
    // A negative left edge checks that signs survive the file.
    s.Left = -8;
    s.Top = 12;
    s.Width = 1034;
    s.Height = 777;
    s.PickerSlider = 37;
    s.FastScaling = false;
    s.OnePaletteAtATime = true;
    return s;
}

// Compares field by field, so a failure names the field that differs rather than the whole
// structure.
void ExpectSameSettings(const EditorSettings& a, const EditorSettings& b) {
    EXPECT_EQ(a.CustomColors, b.CustomColors);
    EXPECT_EQ(a.MenuFolder, b.MenuFolder);
    EXPECT_EQ(a.OtherFolder, b.OtherFolder);
    EXPECT_EQ(a.TipFlags, b.TipFlags);
    EXPECT_EQ(a.PaletteStates, b.PaletteStates);
    EXPECT_EQ(a.KeptFlag, b.KeptFlag);
    EXPECT_EQ(a.Left, b.Left);
    EXPECT_EQ(a.Top, b.Top);
    EXPECT_EQ(a.Width, b.Width);
    EXPECT_EQ(a.Height, b.Height);
    EXPECT_EQ(a.PickerSlider, b.PickerSlider);
    EXPECT_EQ(a.FastScaling, b.FastScaling);
    EXPECT_EQ(a.OnePaletteAtATime, b.OnePaletteAtATime);
}

// A sample editor folder; DefaultEditorSettings uses it for both folders.
const char* const kEditorFolder = "C:\\Program Files\\Halvane\\";

}  // namespace

TEST(EditorSettings, DefaultsWhenThereIsNoFile) {
    // A 1024 x 768 screen; the expected left and top below are those of a 640 x 360 window centred
    // on it: (1024 - 640) / 2 = 192 and (768 - 360) / 2 = 204.
    const EditorSettings d = DefaultEditorSettings(kEditorFolder, 1024, 768);
    EXPECT_EQ(d.CustomColors, (std::array<int32_t, 7>{16777215, 13948116, 11184810, 8355711, 5592405, 2763306, 0}));
    EXPECT_EQ(d.MenuFolder, kEditorFolder);
    EXPECT_EQ(d.OtherFolder, kEditorFolder);
    EXPECT_EQ(d.TipFlags, (std::array<int32_t, kTipFlagCount>{}));
    EXPECT_EQ(d.PaletteStates, (std::array<int32_t, 5>{0, 0, 1, 0, 1}));
    EXPECT_TRUE(d.KeptFlag);
    EXPECT_EQ(d.Left, 192);
    EXPECT_EQ(d.Top, 204);
    EXPECT_EQ(d.Width, 640);
    EXPECT_EQ(d.Height, 360);
    EXPECT_EQ(d.PickerSlider, 100);
    EXPECT_TRUE(d.FastScaling);
    EXPECT_FALSE(d.OnePaletteAtATime);

    TempDir dir;
    // s starts as the defaults so the failed read can be seen to change nothing.
    EditorSettings s = d;
    int read = -1;
    // For a missing file the read returns false, reports 0 lines through the optional count and
    // leaves s as it was.
    EXPECT_FALSE(ReadEditorSettingsFile(dir.Path("missing.ini"), s, &read));
    EXPECT_EQ(read, 0);
    ExpectSameSettings(s, d);
    // A folder of the settings file's name is no settings file either.
    ASSERT_TRUE(fs::MakeFolder(dir.Path("folder.ini")));
    // The count is optional; this call leaves it out.
    EXPECT_FALSE(ReadEditorSettingsFile(dir.Path("folder.ini"), s));
}

TEST(EditorSettings, WrittenFileIsTheExactLineLayout) {
    EditorSettings s = DefaultEditorSettings(kEditorFolder, 1024, 768);
    s.SetTipsOff(true);
    s.KeptFlag = true;
    s.OnePaletteAtATime = false;
    // The expected text line by line: 7 colours, the two folders, 21 tip lines (10 to 30), 5
    // palette states, then the kept flag, left, top, width, height, picker slider, fast scaling
    // and one palette at a time.
    std::vector<std::string> lines = {"16777215", "13948116", "11184810", "8355711", "5592405", "2763306", "0",
                                      kEditorFolder, kEditorFolder};
    for (int i = 0; i < 20; ++i) lines.push_back("0");
    lines.push_back("1");  // every tip turned off, where old editors keep the flag of a tip they lack
    for (const char* p : {"0", "0", "1", "0", "1"}) lines.push_back(p);
    // Set flags are written as -1 and clear ones as 0: the kept flag and fast scaling give -1, one
    // palette at a time gives 0.
    for (const char* v : {"-1", "192", "204", "640", "360", "100", "-1", "0"}) lines.push_back(v);
    // 7 + 2 + 21 + 5 + 8 = 43 lines.
    ASSERT_EQ(lines.size(), 43u);
    // The file ends with one more line break after the 43rd line, that is, an empty last line.
    const std::string expected = JoinLines(lines) + "\r\n";
    EXPECT_EQ(FormatEditorSettings(s), expected);

    TempDir dir;
    // The file on disk is exactly the formatted text, CR LF line ends included.
    ASSERT_TRUE(WriteEditorSettingsFile(dir.Path("Halvane Menu Editor.ini"), s));
    EXPECT_EQ(ReadText(dir.Path("Halvane Menu Editor.ini")), expected);
    EXPECT_EQ(fs::ListFiles(dir.Folder(), "*"), std::vector<std::string>{"Halvane Menu Editor.ini"})
        << "no temporary file left";
}

TEST(EditorSettings, EveryLineRoundTrips) {
    TempDir dir;
    const EditorSettings written = DistinctSettings();
    ASSERT_TRUE(WriteEditorSettingsFile(dir.Path("e.ini"), written));
    EditorSettings read = DefaultEditorSettings(kEditorFolder, 800, 600);
    int count = 0;
    // The count reports how many lines gave a value; here every one does.
    ASSERT_TRUE(ReadEditorSettingsFile(dir.Path("e.ini"), read, &count));
    EXPECT_EQ(count, kSettingsLineCount);
    ExpectSameSettings(read, written);

    // The same text with bare LF line ends reads the same.
    std::string lf = FormatEditorSettings(written);
    // Drops every CR, leaving LF-only line ends.
    lf.erase(std::remove(lf.begin(), lf.end(), '\r'), lf.end());
    EditorSettings fromLf = DefaultEditorSettings(kEditorFolder, 800, 600);
    EXPECT_EQ(ParseEditorSettings(lf, fromLf), kSettingsLineCount);
    ExpectSameSettings(fromLf, written);
}

TEST(EditorSettings, ShortFileKeepsDefaultsForTheMissingLines) {
    const EditorSettings full = DistinctSettings();
    std::string text = FormatEditorSettings(full);
    // The first 12 lines: colours, both folders and tips 0 to 2.
    size_t at = 0;
    for (int i = 0; i < 12; ++i) at = text.find("\r\n", at) + 2;
    text.erase(at);

    const EditorSettings d = DefaultEditorSettings(kEditorFolder, 1024, 768);
    EditorSettings s = d;
    // The parser returns the number of lines it took, 12 here; fields whose lines are past the end
    // keep the values s had.
    EXPECT_EQ(ParseEditorSettings(text, s), 12);
    EditorSettings expected = d;
    expected.CustomColors = full.CustomColors;
    expected.MenuFolder = full.MenuFolder;
    expected.OtherFolder = full.OtherFolder;
    for (int i = 0; i < 3; ++i) expected.TipFlags[i] = full.TipFlags[i];
    ExpectSameSettings(s, expected);

    // An empty file changes nothing.
    EditorSettings empty = d;
    EXPECT_EQ(ParseEditorSettings("", empty), 0);
    ExpectSameSettings(empty, d);
}

TEST(EditorSettings, DamagedLinesKeepTheirDefaults) {
    // Each damaged line leaves its own value as it was, and only that one.
    struct Case {
        int line;  // 1-based
        std::string text;
    } cases[] = {
        {1, "white"},
        {2, "12abc"},
        {3, std::string("\x01\xff\x00\x7f", 4)},
        {4, "99999999999999999999"},
        {5, "2147483648"},
        {6, "1.5"},
        {7, "42 "},
        {8, ""},
        {9, ""},
        {10, "-"},
        {33, "on"},
        {36, "yes"},
        {37, "0x"},
        {41, "$"},
        {42, "true"},
        {43, std::string("\0", 1)},
    };
    // The table damages 16 lines, each to be refused on its own: text where a number goes,
    // trailing letters or a trailing blank ("42 "), a number beyond 32 bits ("2147483648" is one
    // above INT32_MAX), a fraction, a lone sign, prefix or "$", raw bytes, and empty folder lines.
    const EditorSettings full = DistinctSettings();
    std::vector<std::string> lines;
    {
        // Splits the formatted file back into its 43 lines; each find relies on every line, the
        // last included, ending in CR LF.
        const std::string text = FormatEditorSettings(full);
        size_t start = 0;
        for (int i = 0; i < kSettingsLineCount; ++i) {
            size_t end = text.find("\r\n", start);
            lines.push_back(text.substr(start, end - start));
            start = end + 2;
        }
    }
    // Lines are 1-based in the table and 0-based in the vector.
    for (const Case& c : cases) lines[static_cast<size_t>(c.line - 1)] = c.text;

    const EditorSettings d = DefaultEditorSettings(kEditorFolder, 1024, 768);
    EditorSettings s = d;
    // 43 lines minus the 16 damaged ones: 27 lines are taken.
    EXPECT_EQ(ParseEditorSettings(JoinLines(lines) + "\r\n", s),
              kSettingsLineCount - static_cast<int>(std::size(cases)));

    // Starts from the written values and puts back the default of each field whose line was
    // damaged.
    EditorSettings expected = full;
    for (int i = 0; i < 7; ++i) expected.CustomColors[i] = d.CustomColors[i];
    expected.MenuFolder = d.MenuFolder;
    expected.OtherFolder = d.OtherFolder;
    expected.TipFlags[0] = d.TipFlags[0];
    expected.PaletteStates[2] = d.PaletteStates[2];
    expected.KeptFlag = d.KeptFlag;
    expected.Left = d.Left;
    expected.PickerSlider = d.PickerSlider;
    expected.FastScaling = d.FastScaling;
    expected.OnePaletteAtATime = d.OnePaletteAtATime;
    ExpectSameSettings(s, expected);
}

TEST(EditorSettings, NumbersAndFlagsInEveryAcceptedForm) {
    // Every line starts as "x", which no number line accepts, so only the lines set below change
    // numeric fields; folder lines take any text, which is why the other folder becomes "x".
    std::vector<std::string> lines(kSettingsLineCount, "x");
    lines[0] = " 42";          // leading blanks
    // Both "$" and "0x" mark hexadecimal: "$FF" reads as 255 and "0x10" as 16.
    lines[1] = "$FF";          // hexadecimal
    lines[2] = "0x10";
    lines[3] = "-2147483648";  // the extremes
    lines[4] = "2147483647";
    // Hexadecimal fills all 32 bits as a signed value, although decimal "2147483648" is refused.
    lines[5] = "$FFFFFFFF";    // all 32 bits: -1
    // Folder lines are taken as they stand: the tab and the trailing blank stay.
    lines[7] = "folder\twith tab ";
    lines[30] = "7";           // palette states only know 0 and 1
    lines[31] = "-1";
    lines[35] = "5";           // any non-zero number is a set flag
    lines[41] = "0";
    lines[42] = "+3";
    EditorSettings s = DefaultEditorSettings(kEditorFolder, 1024, 768);
    // LF line ends only; the count returned is not checked here.
    ParseEditorSettings(JoinLines(lines, "\n"), s);
    EXPECT_EQ(s.CustomColors[0], 42);
    EXPECT_EQ(s.CustomColors[1], 255);
    EXPECT_EQ(s.CustomColors[2], 16);
    EXPECT_EQ(s.CustomColors[3], INT32_MIN);
    EXPECT_EQ(s.CustomColors[4], INT32_MAX);
    EXPECT_EQ(s.CustomColors[5], -1);
    EXPECT_EQ(s.MenuFolder, "folder\twith tab ");
    EXPECT_EQ(s.OtherFolder, "x");
    EXPECT_EQ(s.PaletteStates[0], 1);
    EXPECT_EQ(s.PaletteStates[1], 1);
    EXPECT_TRUE(s.KeptFlag);
    EXPECT_FALSE(s.FastScaling);
    EXPECT_TRUE(s.OnePaletteAtATime);
}

TEST(EditorSettings, EditorsClosingTogetherKeepToTheirOwnTemporaryFiles) {
    TempDir dir;
    const std::string path = dir.Path("Halvane Menu Editor.ini");
    // Another editor is half-way through writing the same file.
    const std::string other = EditorSettingsTempPath(path, fs::ProcessId() + 1);
    ASSERT_NE(other, EditorSettingsTempPath(path, fs::ProcessId()));
    WriteText(other, "half of another editor's settings");

    // This write must succeed while the other editor's temporary file stays as it was.
    ASSERT_TRUE(WriteEditorSettingsFile(path, DistinctSettings()));
    EXPECT_EQ(ReadText(other), "half of another editor's settings");
    EditorSettings read = DefaultEditorSettings(kEditorFolder, 1024, 768);
    ASSERT_TRUE(ReadEditorSettingsFile(path, read));
    // Comparing the formatted texts checks every line at once.
    EXPECT_EQ(FormatEditorSettings(read), FormatEditorSettings(DistinctSettings()));
}

TEST(EditorSettings, FailedWriteKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.Path("Halvane Menu Editor.ini");
    const EditorSettings old = DistinctSettings();
    ASSERT_TRUE(WriteEditorSettingsFile(path, old));
    const std::string oldText = ReadText(path);

    // The new file cannot be made: a folder stands where it would go.
    ASSERT_TRUE(fs::MakeFolder(EditorSettingsTempPath(path, fs::ProcessId())));
    // The write fails and the old file keeps its bytes.
    EXPECT_FALSE(WriteEditorSettingsFile(path, DefaultEditorSettings(kEditorFolder, 1024, 768)));
    EXPECT_EQ(ReadText(path), oldText);
    // The folder goes so the next step can use the same temporary name.
    ASSERT_TRUE(fs::RemoveFolder(EditorSettingsTempPath(path, fs::ProcessId())));

    // A temporary file left by an editor that stopped half-way does not block.
    WriteText(EditorSettingsTempPath(path, fs::ProcessId()), "half");
    EXPECT_TRUE(WriteEditorSettingsFile(path, DefaultEditorSettings(kEditorFolder, 1024, 768)));
    EXPECT_FALSE(fs::FileExists(EditorSettingsTempPath(path, fs::ProcessId())));

    // A folder that does not exist: nothing written, nothing created.
    const char sep = fs::Separator();
    // The parent folder is missing: the write fails and does not make that folder.
    EXPECT_FALSE(WriteEditorSettingsFile(dir.Folder() + "gone" + sep + "e.ini", old));
    EXPECT_FALSE(fs::FolderExists(dir.Path("gone")));
}

// ---------------------------------------------------------------------------
// Style files

namespace {

// Starts from a pattern picture of the skin size and sets the pixel at skinparam::kPhoto to red
// 255 for a photo style or red 127 for a plain one, on either side of the 128/129 line
// MarkerAndPhotoPixel checks.
PixelImage SkinPicture(bool photo, uint32_t seed) {
    PixelImage skin = testutil::Picture(kSkinWidth, kSkinHeight, seed);
    skin.At(skinparam::kPhoto.x, skinparam::kPhoto.y) = photo ? 0xFF0000u : 0x7F0000u;
    return skin;
}

// Values that reach the edges of the format: a message with a bare CR, a button colour with the
// top bit set (negative as int32_t), an empty title face, a negative title x and a title y above
// 65535.
StyleFile SampleStyle(bool photo) {
    StyleFile s;
    s.Name = "Corporate Blue";
    s.Message = "Thank you for installing\rCorporate Blue.";
    s.Animation = 14;
    s.TextFont = {"Arial", 10, true, false, true, 1, 0x00112233};
    s.ButtonFont = {"Trebuchet MS", 9, false, true, false, 2, static_cast<int32_t>(0x80000005u)};
    s.TitleFont = {"", 24, true, true, true, 0, 0x00FFFFFF};
    s.TitleX = -3;
    s.TitleY = 70000;
    s.Skin = SkinPicture(photo, 7);
    // Only a photo style gets a mask, the same size as the skin.
    if (photo) s.Mask = testutil::Picture(kSkinWidth, kSkinHeight, 8);
    return s;
}

// which names the font in the failure message.
void ExpectSameFont(const StyleFileFont& a, const StyleFileFont& b, const char* which) {
    EXPECT_EQ(a.Face, b.Face) << which;
    EXPECT_EQ(a.Size, b.Size) << which;
    EXPECT_EQ(a.Bold, b.Bold) << which;
    EXPECT_EQ(a.Italic, b.Italic) << which;
    EXPECT_EQ(a.Underline, b.Underline) << which;
    EXPECT_EQ(a.Alignment, b.Alignment) << which;
    EXPECT_EQ(a.Color, b.Color) << which;
}

// The size check comes first, so std::equal reads no further into b than its own pixel count;
// size_t keeps Width * Height from overflowing int.
bool SamePixels(const PixelSurface& a, const PixelSurface& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::equal(a.Pixels(), a.Pixels() + size_t(a.Width()) * a.Height(), b.Pixels());
}

// The typed fields of a style file in file order, found by walking its bytes.
struct FieldWalk {
    // types and offsets run in step, one entry per field found.
    std::vector<uint8_t> types;
    std::vector<size_t> offsets;
    bool endsWithClosingByte = false;
};

// Walks the fields by their type bytes alone, without the reader, so tests can check a written
// file's layout and cut or replace single fields.
FieldWalk WalkFields(const std::vector<uint8_t>& d) {
    FieldWalk w;
    // Fields start after the 11-byte header.
    size_t pos = 11;
    // At least two bytes must remain for another field; a single last byte is the closing byte.
    while (pos + 1 < d.size()) {
        const uint8_t t = d[pos];
        w.types.push_back(t);
        w.offsets.push_back(pos);
        // The step per type: a byte field takes 6 bytes, an int or colour 9, a text 5 plus its
        // length read at pos + 1 (a negative length counts as 0), an image 20 plus the length read
        // at pos + 16; a 5-letter text takes 10 bytes. An unknown type byte returns at once.
        if (t == ftByte) pos += 6;
        else if (t == ftInt || t == ftColor) pos += 9;
        else if (t == ftText) pos += 5 + size_t(std::max(0, testutil::Int32At(d, pos + 1)));
        else if (t == ftImage) pos += 20 + size_t(testutil::Int32At(d, pos + 16));
        else return w;
    }
    // True only when exactly one byte follows the last field; the early return for an unknown type
    // leaves it false.
    w.endsWithClosingByte = pos + 1 == d.size();
    return w;
}

// Marker, name and message as texts, the animation as an int, seven fields per font (face, size in
// a colour-typed field, four ints, colour), title x and y, the skin, and a mask for a photo style:
// 4 + 3 * 7 + 2 + 1 = 28 fields, or 29.
std::vector<uint8_t> ExpectedStyleTypes(bool photo) {
    std::vector<uint8_t> t = {ftText, ftText, ftText, ftInt};
    for (int f = 0; f < 3; ++f) t.insert(t.end(), {ftText, ftColor, ftInt, ftInt, ftInt, ftInt, ftColor});
    t.insert(t.end(), {ftInt, ftInt, ftImage});
    if (photo) t.push_back(ftImage);
    return t;
}

// A style file put together field by field, for files the writer refuses to make.
std::vector<uint8_t> CraftStyle(const PixelImage& skin, const PixelImage* mask) {
    // Uses the global menu stream: the memory stream is made first, the bytes are copied out with
    // MemoryData before CloseMenuFile, and the fields follow the order ExpectedStyleTypes lists.
    CreateMenuMemory();
    WriteMenuHeader(0, mask ? 2 : 1);
    WriteField(ftText, 0, StyleFileMarker());
    WriteField(ftText, 0, "Crafted");
    WriteField(ftText, 0, "");
    WriteField(ftInt, 3, "");
    for (int f = 0; f < 3; ++f) {
        WriteField(ftText, 0, "Arial");
        // The font size, 10, goes in the colour-typed field after the face.
        WriteField(ftColor, 10, "");
        for (int i = 0; i < 4; ++i) WriteField(ftInt, 0, "");
        WriteField(ftColor, 0, "");
    }
    // Title x 1 and title y 2.
    WriteField(ftInt, 1, "");
    WriteField(ftInt, 2, "");
    // The skin, then the mask (third argument 1) only when one is given.
    WriteImage(1, 0, 0, "", skin, 0);
    if (mask) WriteImage(1, 0, 1, "", *mask, 0);
    WriteMenuEnd();
    std::vector<uint8_t> bytes = CurrentMenuStream()->MemoryData();
    CloseMenuFile();
    return bytes;
}

}  // namespace

TEST(StyleFiles, MarkerAndPhotoPixel) {
    EXPECT_EQ(StyleFileMarker(), "HLVMENUSTYLEFILE VERSION 8.0");
    // An all-black skin, so only the pixel set below can mark it.
    PixelImage skin(kSkinWidth, kSkinHeight, 0);
    skin.At(115, 176) = 0x810000;  // red 129
    EXPECT_TRUE(SkinMarksPhotoStyle(skin));
    skin.At(115, 176) = 0x80FFFF;  // red 128, the rest does not count
    EXPECT_FALSE(SkinMarksPhotoStyle(skin));
    EXPECT_FALSE(SkinMarksPhotoStyle(PixelImage(20, 20, 0xFF0000))) << "too small to hold the pixel";
}

TEST(StyleFiles, PlainAndPhotoStylesRoundTrip) {
    for (bool photo : {false, true}) {
        SCOPED_TRACE(photo ? "photo style" : "plain style");
        TempDir dir;
        const StyleFile written = SampleStyle(photo);
        ASSERT_TRUE(WriteStyleFile(dir.Path("s.hlvsty"), written));

        const std::vector<uint8_t> bytes = testutil::ReadBytes(dir.Path("s.hlvsty"));
        // A valid file has at least the 11-byte header: "MENU", the file kind and the file
        // version.
        ASSERT_GE(bytes.size(), 11u);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "MENU");
        EXPECT_EQ(bytes[4], kMenuFileKind);
        EXPECT_EQ(bytes[5], kMenuFileVersion);
        // The walk confirms the exact order of field types and that one closing byte ends the
        // file.
        const FieldWalk walk = WalkFields(bytes);
        EXPECT_EQ(walk.types.size(), photo ? 29u : 28u);
        EXPECT_EQ(walk.types, ExpectedStyleTypes(photo));
        EXPECT_TRUE(walk.endsWithClosingByte);

        StyleFile read;
        // FileError starts at 1 so the read is seen to clear it.
        FileError = 1;
        ASSERT_TRUE(ReadStyleFile(dir.Path("s.hlvsty"), read));
        EXPECT_EQ(FileError, 0);
        EXPECT_EQ(read.Marker, StyleFileMarker());
        EXPECT_EQ(read.Name, written.Name);
        EXPECT_EQ(read.Message, written.Message);
        EXPECT_EQ(read.Animation, written.Animation);
        ExpectSameFont(read.TextFont, written.TextFont, "text font");
        ExpectSameFont(read.ButtonFont, written.ButtonFont, "button font");
        ExpectSameFont(read.TitleFont, written.TitleFont, "title font");
        EXPECT_EQ(read.TitleX, written.TitleX);
        EXPECT_EQ(read.TitleY, written.TitleY);
        EXPECT_TRUE(SamePixels(read.Skin, written.Skin));
        if (photo) {
            EXPECT_TRUE(SamePixels(read.Mask, written.Mask));
        } else {
            // A plain style reads back with no mask.
            EXPECT_TRUE(read.Mask.Empty());
        }
    }
}

TEST(StyleFiles, FlagsAndAlignmentAsOtherWritersLeaveThem) {
    // Only -1 sets a font style; alignments other than 0, 1, 2 read as left.
    CreateMenuMemory();
    // Built by hand, since WriteStyleFile never writes these flag values.
    WriteMenuHeader(1, -1);
    WriteField(ftText, 0, StyleFileMarker());
    WriteField(ftText, 0, "n");
    WriteField(ftText, 0, "");
    WriteField(ftInt, 0, "");
    // Rows are the text, button and title fonts. Only -1 reads as true, so text bold 1 and button
    // italic 5 read false; alignment 2 stays 2 while -4 and 7 read as 0.
    const int32_t flags[3][4] = {{1, -1, 0, 2}, {-1, 5, -1, -4}, {0, 0, 1, 7}};  // bold, italic, underline, align
    for (const auto& f : flags) {
        WriteField(ftText, 0, "Arial");
        WriteField(ftColor, 10, "");
        for (int32_t v : f) WriteField(ftInt, v, "");
        WriteField(ftColor, 0, "");
    }
    WriteField(ftInt, 0, "");
    WriteField(ftInt, 0, "");
    WriteImage(1, 0, 0, "", SkinPicture(false, 3), 0);
    WriteMenuEnd();
    std::vector<uint8_t> bytes = CurrentMenuStream()->MemoryData();
    CloseMenuFile();

    // Reads the memory bytes through the stream reader, with no file on disk; CloseMenuFile ends
    // each stream before the next opens.
    OpenMenuMemory(bytes);
    StyleFile s;
    ASSERT_TRUE(ReadStyleFromStream(s));
    CloseMenuFile();
    EXPECT_FALSE(s.TextFont.Bold);
    EXPECT_TRUE(s.TextFont.Italic);
    EXPECT_EQ(s.TextFont.Alignment, 2);
    EXPECT_TRUE(s.ButtonFont.Bold);
    EXPECT_FALSE(s.ButtonFont.Italic);
    EXPECT_TRUE(s.ButtonFont.Underline);
    EXPECT_EQ(s.ButtonFont.Alignment, 0);
    EXPECT_FALSE(s.TitleFont.Underline);
    EXPECT_EQ(s.TitleFont.Alignment, 0);
}

TEST(StyleFiles, WrongTypeFieldReadsEmptyAndTheStyleIsStillTaken) {
    // A field whose type byte is unexpected costs the reader that one byte, so a
    // lone stray byte in a field's place leaves every later field in step.
    struct Case {
        int field;     // 1-based place in the file
        uint8_t stray;
    } cases[] = {{2, ftInt}, {4, ftText}, {6, ftInt}, {27, 9}};
    TempDir dir;
    ASSERT_TRUE(WriteStyleFile(dir.Path("good.hlvsty"), SampleStyle(false)));
    const std::vector<uint8_t> good = testutil::ReadBytes(dir.Path("good.hlvsty"));
    // Offsets of the 28 fields of a plain style; field k spans offsets[k - 1] to offsets[k], which
    // exists for every case because field 28 is the skin.
    const FieldWalk walk = WalkFields(good);
    ASSERT_EQ(walk.offsets.size(), 28u);
    for (const Case& c : cases) {
        SCOPED_TRACE("field " + std::to_string(c.field));
        std::vector<uint8_t> bytes = good;
        // Each case replaces one whole field by a single stray byte: field 2 is the name, 4 the
        // animation, 6 the text font's size, 27 title y; stray 9 is no known type.
        const size_t from = walk.offsets[size_t(c.field - 1)], to = walk.offsets[size_t(c.field)];
        bytes.erase(bytes.begin() + long(from), bytes.begin() + long(to));
        bytes.insert(bytes.begin() + long(from), c.stray);
        testutil::WriteBytes(dir.Path("bad.hlvsty"), bytes);

        StyleFile s;
        // FileError starts clear and must be 1 afterwards, though the read still succeeds.
        FileError = 0;
        ASSERT_TRUE(ReadStyleFile(dir.Path("bad.hlvsty"), s));
        EXPECT_EQ(FileError, 1);
        const StyleFile expected = SampleStyle(false);
        // Only the replaced field reads empty (an empty text or 0); title x just before title y,
        // and the skin after it, are intact.
        EXPECT_EQ(s.Name, c.field == 2 ? "" : expected.Name);
        EXPECT_EQ(s.Animation, c.field == 4 ? 0 : expected.Animation);
        EXPECT_EQ(s.TextFont.Size, c.field == 6 ? 0 : expected.TextFont.Size);
        EXPECT_EQ(s.TitleY, c.field == 27 ? 0 : expected.TitleY);
        EXPECT_EQ(s.TitleX, expected.TitleX);
        EXPECT_TRUE(SamePixels(s.Skin, expected.Skin));
    }
}

TEST(StyleFiles, UnusableFilesAreRefusedAndTheOldStyleKept) {
    TempDir dir;
    ASSERT_TRUE(WriteStyleFile(dir.Path("plain.hlvsty"), SampleStyle(false)));
    ASSERT_TRUE(WriteStyleFile(dir.Path("photo.hlvsty"), SampleStyle(true)));
    const std::vector<uint8_t> plain = testutil::ReadBytes(dir.Path("plain.hlvsty"));
    const std::vector<uint8_t> photo = testutil::ReadBytes(dir.Path("photo.hlvsty"));
    const FieldWalk photoWalk = WalkFields(photo);
    ASSERT_EQ(photoWalk.offsets.size(), 29u);

    // The first n bytes of a file.
    auto cut = [](const std::vector<uint8_t>& b, size_t n) {
        return std::vector<uint8_t>(b.begin(), b.begin() + long(n));
    };
    std::vector<uint8_t> otherVersion = plain;
    // Byte 5 is the file version and byte 4 the file kind.
    otherVersion[5] = 7;
    std::vector<uint8_t> otherKind = plain;
    otherKind[4] = 2;
    // A text file with no menu header at all.
    const std::string text = "[autorun]\r\nopen=Autorun.exe\r\n";
    const PixelImage smallSkin = testutil::Picture(100, 50, 1);
    PixelImage photoSkin = SkinPicture(true, 2);
    // One row short of the skin height.
    const PixelImage wrongMask = testutil::Picture(kSkinWidth, kSkinHeight - 1, 3);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool versionMessage;
    } cases[] = {
        {"empty file", {}, true},
        {"half a header", cut(plain, 6), false},
        {"header only", cut(plain, 11), false},
        {"cut among the fields", cut(plain, 60), false},
        {"cut inside the skin", cut(plain, plain.size() - 40), false},
        {"cut before the closing byte of the skin record", cut(plain, plain.size() - 2), false},
        {"photo style without its mask", cut(photo, photoWalk.offsets[28]), false},
        {"photo style with half a mask", cut(photo, photo.size() - 30), false},
        {"text file", std::vector<uint8_t>(text.begin(), text.end()), true},
        {"another file version", otherVersion, true},
        {"another file kind", otherKind, true},
        {"skin of the wrong size", CraftStyle(smallSkin, nullptr), false},
        {"mask of the wrong size", CraftStyle(photoSkin, &wrongMask), false},
    };
    // Each case is written to the same file and read into a style that already holds a name and no
    // skin.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testutil::WriteBytes(dir.Path("bad.hlvsty"), c.bytes);
        // Records the messages the reader would show, so they can be counted.
        testutil::MessageRecorder messages;
        StyleFile s;
        s.Name = "kept";
        EXPECT_FALSE(ReadStyleFile(dir.Path("bad.hlvsty"), s));
        // A refused file changes nothing in the target: the name stays and no skin appears.
        EXPECT_EQ(s.Name, "kept");
        EXPECT_TRUE(s.Skin.Empty());
        // Only a refused header has something to tell the user.
        EXPECT_EQ(messages.requests.size(), c.versionMessage ? 1u : 0u);
        if (!messages.requests.empty()) {
            // In the table the empty file, the text file and the other version and kind give this
            // message; half a header and every later cut give none.
            EXPECT_EQ(messages.requests[0].text, kNotVersion8Message);
        }
    }

    StyleFile s;
    // A missing file and a folder path are refused too.
    EXPECT_FALSE(ReadStyleFile(dir.Path("missing.hlvsty"), s));
    EXPECT_FALSE(ReadStyleFile(dir.Folder(), s));
}

TEST(StyleFiles, WriterRefusesStylesItCouldNotReadBack) {
    TempDir dir;
    const std::string path = dir.Path("s.hlvsty");
    ASSERT_TRUE(WriteStyleFile(path, SampleStyle(false)));
    const std::vector<uint8_t> old = testutil::ReadBytes(path);

    StyleFile noSkin = SampleStyle(false);
    noSkin.Skin = PixelImage();
    StyleFile smallSkin = SampleStyle(false);
    smallSkin.Skin = testutil::Picture(kSkinWidth - 1, kSkinHeight, 1);
    StyleFile photoWithoutMask = SampleStyle(true);
    photoWithoutMask.Mask = PixelImage();
    // The reader would refuse each of these: no skin, a skin one pixel too narrow, and a skin
    // marked photo with no mask; each write fails and leaves the old file byte for byte.
    for (const StyleFile* bad : {&noSkin, &smallSkin, &photoWithoutMask}) {
        EXPECT_FALSE(WriteStyleFile(path, *bad));
        EXPECT_EQ(testutil::ReadBytes(path), old);
    }
    // A plain style's mask is not part of its file.
    StyleFile plainWithMask = SampleStyle(false);
    plainWithMask.Mask = testutil::Picture(5, 5, 1);
    // Accepted, and the walk counts 28 fields, so the 5 x 5 mask was left out.
    ASSERT_TRUE(WriteStyleFile(path, plainWithMask));
    EXPECT_EQ(WalkFields(testutil::ReadBytes(path)).types.size(), 28u);

    const char sep = fs::Separator();
    // A missing folder fails, and the temporary folder still holds only s.hlvsty, so nothing else
    // was made.
    EXPECT_FALSE(WriteStyleFile(dir.Folder() + "gone" + sep + "s.hlvsty", SampleStyle(false)));
    EXPECT_EQ(AsSet(fs::ListFiles(dir.Folder(), "*")), std::set<std::string>{"s.hlvsty"});
}

// ---------------------------------------------------------------------------
// Undo history

namespace {

// A window whose document is a line of text, saved and opened as snapshot files.
class FakeWindow : public UndoHost {
public:
    // The whole document is one string; a snapshot file holds it as text.
    std::string document = "state 0";
    bool loading = false;
    // Counts of each host call, so tests can check what Make, Undo and Redo asked of the window.
    int dirtyMarks = 0, titleSelections = 0, saves = 0, opens = 0;
    // Set by UndoFixture; OpenSnapshot uses it to call Make in the middle of a restore.
    UndoHistory* history = nullptr;
    bool editDuringRestore = false;  // the controls' change handlers firing
    bool failOpen = false;
    bool failSave = false;  // a full disk, a folder taken away

    // Counts every attempt, failed ones too, and writes the document to folder + fileName, so
    // folder must end with its separator.
    bool SaveSnapshot(const std::string& folder, const std::string& fileName) override {
        ++saves;
        if (failSave) return false;
        WriteText(folder + fileName, document);
        return true;
    }
    void OpenSnapshot(const std::string& folder, const std::string& fileName) override {
        ++opens;
        // Throws before the document changes, so a failed restore leaves the old state.
        if (failOpen) throw std::runtime_error("open failed");
        // Calls Make as the controls' change handlers would while a restore fills them; the
        // history has to ignore it.
        if (editDuringRestore && history) history->Make();
        document = ReadText(folder + fileName);
    }
    bool Loading() const override { return loading; }
    void MarkDirty() override { ++dirtyMarks; }
    void SelectTitle() override { ++titleSelections; }
};

// Members are built in order: the folder and the window exist before history, which takes the
// window as its host.
struct UndoFixture {
    TempDir dir;
    FakeWindow window;
    UndoHistory history{window};

    // Snapshots go into the temporary folder, and the window gets the history for its mid-restore
    // edits.
    UndoFixture() {
        history.SetFolder(dir.Folder());
        window.history = &history;
    }
    // An edit as the editor makes one: snapshot first, then change.
    void Edit(const std::string& to) {
        // Make saves the current state before the change, so each undo step returns to the state
        // an edit replaced.
        history.Make();
        window.document = to;
    }
};

}  // namespace

TEST(UndoHistory, DeepestHistoryDropsTheOldestState) {
    UndoFixture f;
    // 31 edits after "state 0"; only kUndoDepth steps stay, so the snapshot of "state 0" is
    // dropped.
    for (int i = 1; i <= 31; ++i) f.Edit("state " + std::to_string(i));
    EXPECT_EQ(f.history.UndoCount(), kUndoDepth);
    // Each edit marks the document changed once.
    EXPECT_EQ(f.window.dirtyMarks, 31);
    for (int i = 30; i >= 1; --i) {
        // Each undo saves the current state for redo, then opens the previous step.
        f.history.Undo();
        EXPECT_EQ(f.window.document, "state " + std::to_string(i));
    }
    EXPECT_EQ(f.window.document, "state 1") << "the state before the second edit";
    EXPECT_EQ(f.history.UndoCount(), 0);
    EXPECT_EQ(f.history.RedoCount(), 30);

    const int saves = f.window.saves;
    // At the bottom of the history Undo does nothing, not even a save.
    f.history.Undo();
    EXPECT_EQ(f.window.document, "state 1");
    EXPECT_EQ(f.window.saves, saves);

    for (int i = 2; i <= 31; ++i) {
        f.history.Redo();
        EXPECT_EQ(f.window.document, "state " + std::to_string(i));
    }
    EXPECT_EQ(f.history.RedoCount(), 0);
    // With nothing to redo, Redo leaves the document and the counts alone.
    f.history.Redo();
    EXPECT_EQ(f.window.document, "state 31");
    EXPECT_EQ(f.history.UndoCount(), 30);
}

// A snapshot that cannot be written is no step: neither Undo nor Redo ever opens
// a file an earlier history left under that step's name.
TEST(UndoHistory, AFailedSnapshotIsNoStep) {
    UndoFixture f;
    f.Edit("a");
    f.Edit("b");
    f.history.Undo();
    f.history.Undo();  // "state 0"; the snapshot of "a" is left as step 2
    // Make writes "state 0" as step 1 and drops the redo history; the file of step 2, holding "a",
    // is still on disk.
    f.Edit("x");
    f.window.failSave = true;
    // Saving "x" as step 2 fails, so that step is not counted and only step 1 can be undone.
    f.Edit("y");
    EXPECT_EQ(f.history.UndoCount(), 1);
    EXPECT_EQ(f.window.dirtyMarks, 4) << "the edit still counts as a change";
    f.window.failSave = false;
    // Undo opens step 1; the old file of step 2 is never read.
    f.history.Undo();
    EXPECT_EQ(f.window.document, "state 0") << "not \"a\", from a history undone";

    // Undo whose redo snapshot fails: the undo is made, no redo is offered.
    f.Edit("p");
    f.Edit("q");
    f.window.failSave = true;
    // Saving "q" for redo fails; the undo still opens "p", but nothing is offered to redo.
    f.history.Undo();
    EXPECT_EQ(f.window.document, "p");
    EXPECT_EQ(f.history.RedoCount(), 0);
    f.window.failSave = false;
    // Does nothing, as there is no redo step.
    f.history.Redo();
    EXPECT_EQ(f.window.document, "p");
    // Redo whose undo snapshot fails: the redo is made, the step it would undo to is not offered.
    f.history.Undo();  // "state 0", with "p" to redo
    ASSERT_EQ(f.history.RedoCount(), 1);
    f.window.failSave = true;
    // The redo opens "p", but saving "state 0" for undo fails, so no undo step is left.
    f.history.Redo();
    EXPECT_EQ(f.window.document, "p");
    EXPECT_EQ(f.history.UndoCount(), 0);
}

TEST(UndoHistory, UndoAndRedoSelectTheTitleAndSnapshotsAreNumbered) {
    UndoFixture f;
    f.Edit("a");
    f.Edit("b");
    // Undo snapshots are named UD plus a three-digit number from 001, one per edit.
    EXPECT_TRUE(fs::FileExists(f.dir.Path("UD001.und")));
    EXPECT_TRUE(fs::FileExists(f.dir.Path("UD002.und")));
    f.history.Undo();
    EXPECT_EQ(f.window.document, "a");
    // Undo saves the state it leaves as RD001 before opening UD002.
    EXPECT_EQ(ReadText(f.dir.Path("RD001.und")), "b");
    // Each Undo and each Redo here calls SelectTitle twice: 2 after one undo, 4 after the redo.
    EXPECT_EQ(f.window.titleSelections, 2);
    f.history.Redo();
    EXPECT_EQ(f.window.document, "b");
    EXPECT_EQ(f.window.titleSelections, 4);
    // The redo brings back both undo steps.
    EXPECT_EQ(f.history.UndoCount(), 2);
    EXPECT_EQ(f.window.dirtyMarks, 2) << "restores are opens, not edits";
}

TEST(UndoHistory, AnEditAfterUndoDropsTheRedoHistory) {
    UndoFixture f;
    f.Edit("a");
    f.Edit("b");
    f.history.Undo();
    // The edit after the undo clears the redo step of "b", so Redo does nothing and Undo goes back
    // to "a".
    f.Edit("c");
    EXPECT_EQ(f.history.RedoCount(), 0);
    f.history.Redo();
    EXPECT_EQ(f.window.document, "c");
    f.history.Undo();
    EXPECT_EQ(f.window.document, "a");
}

TEST(UndoHistory, EmptyHistoryDoesNothing) {
    UndoFixture f;
    f.history.Undo();
    f.history.Redo();
    EXPECT_EQ(f.window.document, "state 0");
    // No save, open or title selection, and no file is made in the folder either.
    EXPECT_EQ(f.window.saves + f.window.opens + f.window.titleSelections, 0);
    EXPECT_TRUE(fs::ListFiles(f.dir.Folder(), "*").empty());
}

TEST(UndoHistory, NothingIsRecordedWhileLoadingOrRestoring) {
    UndoFixture f;
    // Make records nothing while the host reports Loading, and does not mark the document changed.
    f.window.loading = true;
    f.Edit("loaded");
    EXPECT_EQ(f.history.UndoCount(), 0);
    EXPECT_EQ(f.window.dirtyMarks, 0);
    f.window.loading = false;

    f.Edit("a");
    f.Edit("b");
    f.window.loading = true;
    // Undo is refused while Loading too.
    f.history.Undo();
    EXPECT_EQ(f.window.document, "b") << "no undo while an open runs";
    f.window.loading = false;

    // The controls fire their change handlers while a restore fills them.
    f.window.editDuringRestore = true;
    // The Make that OpenSnapshot calls during this restore is ignored: one undo and one redo
    // remain, as without it.
    f.history.Undo();
    EXPECT_EQ(f.window.document, "a");
    EXPECT_EQ(f.history.UndoCount(), 1);
    EXPECT_EQ(f.history.RedoCount(), 1);
    f.history.Redo();
    EXPECT_EQ(f.window.document, "b");
    EXPECT_EQ(f.history.UndoCount(), 2);
    EXPECT_EQ(f.history.RedoCount(), 0);
    // Only the edits "a" and "b" marked the document changed.
    EXPECT_EQ(f.window.dirtyMarks, 2);
    // Restoring is false once the restore is over.
    EXPECT_FALSE(f.history.Restoring());
}

TEST(UndoHistory, FailedRestoreStillEndsTheRestore) {
    UndoFixture f;
    f.Edit("a");
    f.window.failOpen = true;
    // The exception from OpenSnapshot comes out of Undo, and Restoring is false afterwards, so
    // later edits are recorded again.
    EXPECT_THROW(f.history.Undo(), std::runtime_error);
    EXPECT_FALSE(f.history.Restoring());
    f.window.failOpen = false;
    const int before = f.window.saves;
    f.Edit("b");
    EXPECT_EQ(f.window.saves, before + 1) << "recording works again";
}

TEST(UndoHistory, KillDeletesOnlySnapshotFiles) {
    UndoFixture f;
    f.Edit("a");
    f.Edit("b");
    f.history.Undo();
    // Two more files of the snapshot form, one in capitals, that the history did not make.
    for (const char* n : {"XD.und", "UD099.UND"}) WriteText(f.dir.Path(n), "snapshot-like");
    // None of these names has the form ?D*.und; the deleted names are exactly those of that form,
    // in any letter case.
    const std::vector<std::string> kept = {"notes.txt", "UD001.und.bak", "U001.und", "D.und", "UDX.tmp"};
    for (const std::string& n : kept) WriteText(f.dir.Path(n), "keep");
    // A folder with a snapshot name, which Kill must leave.
    ASSERT_TRUE(fs::MakeFolder(f.dir.Path("AD.und")));

    // Kill empties both histories and deletes every file of that form, whoever made it.
    f.history.Kill();
    EXPECT_EQ(f.history.UndoCount(), 0);
    EXPECT_EQ(f.history.RedoCount(), 0);
    EXPECT_EQ(AsSet(fs::ListFiles(f.dir.Folder(), "*")), AsSet(kept));
    EXPECT_TRUE(fs::FolderExists(f.dir.Path("AD.und")));
    EXPECT_TRUE(fs::FolderExists(f.dir.Folder())) << "the window removes the folder itself";
}

TEST(UndoHistory, FolderOfOneWindow) {
    // The base folder plus "Undo-" and the id, ending with the base's own separator; an empty base
    // gives a relative folder ending with fs::Separator().
    EXPECT_EQ(UndoFolderFor("C:\\Users\\ann\\AppData\\Halvane\\", 4242),
              "C:\\Users\\ann\\AppData\\Halvane\\Undo-4242\\");
    EXPECT_EQ(UndoFolderFor("/home/ann/.halvane/", 7), "/home/ann/.halvane/Undo-7/");
    EXPECT_EQ(UndoFolderFor("", 1), std::string("Undo-1") + fs::Separator());
}

// ---------------------------------------------------------------------------
// Document names

TEST(DocumentNames, SaveAndSaveAsNames) {
    // Each row: a document name, whether Save must ask for a file name, and the name Save As
    // proposes.
    struct Case {
        const char* name;
        bool needsSaveAs;
        const char* saveAsName;
    } cases[] = {
        {"New Menu", true, "New Menu.mng"},      {"menu.mng", false, "menu.mng"},
        {"MENU.MNG", false, "MENU.MNG.mng"},     {"menu.txt", true, "menu.txt.mng"},
        {"a.Mng", false, "a.Mng.mng"},           {"mng", true, "mng.mng"},
        {"", true, ".mng"},
    };
    // The ".mng" check for Save ignores letter case, so "MENU.MNG" and "a.Mng" save directly; Save
    // As keeps a name whole only when it ends in exactly ".mng" and otherwise appends ".mng";
    // "mng" without its dot is no menu file name.
    for (const Case& c : cases) {
        EXPECT_EQ(SaveNeedsSaveAs(c.name), c.needsSaveAs) << c.name;
        EXPECT_EQ(SaveAsFileName(c.name), c.saveAsName) << c.name;
    }
}

TEST(DocumentNames, FileNameFromTheTitle) {
    // Rows: a title and the file name made from it.
    const struct {
        std::string title, name;
    } cases[] = {
        {"My Disc Menu", "My Disc Menu.mng"},
        {"Holiday: 2024 / \"Best\" <of> the *year*?|", "Holiday 2024  Best of the year.mng"},
        {"C:\\Discs\\Demo", "CDiscsDemo.mng"},
        {"  Trailing dots...  ", "Trailing dots.mng"},
        {"Tab\there\r\n", "Tabhere.mng"},
        {"\xC3\x89t\xC3\xA9 \xE2\x80\x94 Caf\xC3\xA9", "\xC3\x89t\xC3\xA9 \xE2\x80\x94 Caf\xC3\xA9.mng"},
        {"", "New Menu.mng"},
        {"???", "New Menu.mng"},
        {" . ", "New Menu.mng"},
        {"CON", "_CON.mng"},
        {"com1.backup", "_com1.backup.mng"},
        {"Console", "Console.mng"},
        {std::string(130, 'a'), std::string(120, 'a') + ".mng"},
        // Cut to 120 bytes, never inside a character: the "\xC3\xA9" at 119 goes whole.
        {std::string(119, 'a') + "\xC3\xA9" + "b", std::string(119, 'a') + ".mng"},
    };
    for (const auto& c : cases) EXPECT_EQ(MenuFileNameFromTitle(c.title), c.name) << c.title;
}

// A photo in the menu folder is stored from there, so the folder moves whole;
// older files store full paths, which still work.
TEST(DocumentNames, PhotoPathsFromTheMenuFolder) {
    // The menu folder ends with its separator, which is why "Summertime" is not taken as inside
    // "Summer".
    const std::string folder = "D:\\Discs\\Summer\\";
    const struct {
        std::string photo, stored;
    } stores[] = {
        {"D:\\Discs\\Summer\\beach.jpg", "beach.jpg"},
        {"d:\\discs\\summer\\Photos\\beach.jpg", "Photos\\beach.jpg"},
        {"D:\\Discs\\Summertime\\beach.jpg", "D:\\Discs\\Summertime\\beach.jpg"},
        {"E:\\beach.jpg", "E:\\beach.jpg"},
    };
    // A photo inside the folder is stored relative to it, the folder prefix matched in any letter
    // case; anything else is stored whole.
    for (const auto& c : stores) {
        EXPECT_EQ(PhotoPathForMenu(c.photo, folder), c.stored) << c.photo;
        // Resolving gives the full path back; both sides are lowercased because a relative path is
        // joined to the folder's spelling, not the photo's.
        std::string back = ResolvePhotoPath(c.stored, folder), photo = c.photo;
        for (std::string* t : {&back, &photo}) std::transform(t->begin(), t->end(), t->begin(), ::tolower);
        EXPECT_EQ(back, photo) << c.stored;
    }
    EXPECT_EQ(PhotoPathForMenu("D:\\Discs\\Summer\\beach.jpg", ""), "D:\\Discs\\Summer\\beach.jpg") << "no folder yet";

    const struct {
        std::string stored, menuFolder, file;
    } resolves[] = {
        {"beach.jpg", "F:\\Moved\\", "F:\\Moved\\beach.jpg"},
        {"Photos\\beach.jpg", "F:\\Moved", "F:\\Moved\\Photos\\beach.jpg"},
        {"\\Photos\\beach.jpg", "F:\\Moved\\", "F:\\Moved\\Photos\\beach.jpg"},
        {"C:\\Old\\beach.jpg", "F:\\Moved\\", "C:\\Old\\beach.jpg"},
        {"\\\\server\\share\\beach.jpg", "F:\\Moved\\", "\\\\server\\share\\beach.jpg"},
        {"", "F:\\Moved\\", ""},
        {"beach.jpg", "", "beach.jpg"},
    };
    // Relative paths are joined to the folder with one separator, whether the folder ends with one
    // or the stored path starts with one; drive and UNC paths stay as they are, an empty stored
    // path stays empty, and with no folder the stored path is returned unchanged.
    for (const auto& c : resolves) EXPECT_EQ(ResolvePhotoPath(c.stored, c.menuFolder), c.file) << c.stored;
}

// The saved background of a menu whose photo is missing stands for the photo:
// every menu size the controls allow comes back whole through the render's
// rounding, whether the render computed its height from its width or the
// other way round (the menu's free size, before the photo's shape, decides).
TEST(DocumentNames, SavedBackgroundKeepsTheMenuShape) {
    // The render's arithmetic, as StyleEngine::ComputeLayout does it.
    const auto shaped = [](int freeW, int freeH, int pw, int ph) {
        // When the free area is wider than the picture, the width fills and the height is derived;
        // otherwise the height fills. The derived side is truncated by static_cast, so a product
        // landing just below a whole number loses a pixel.
        if (double(freeW) / freeH > double(pw) / ph) return std::make_pair(freeW, static_cast<int>(freeW * (double(ph) / pw)));
        return std::make_pair(static_cast<int>(freeH * (double(pw) / ph)), freeH);
    };
    int misses = 0, needed = 0;
    // About two million cases: widths 80 to 1024, heights 60 to 768, each with three free sizes.
    for (int w = 80; w <= 1024; ++w)
        for (int h = 60; h <= 768; ++h)
            for (const auto& [freeW, freeH] : {std::make_pair(w, h - 7), std::make_pair(w - 9, h), std::make_pair(w, h)}) {
                int pw = 0, ph = 0;
                // Gives the picture size pw x ph to save as the background of a w x h menu in this
                // free area.
                StandInAspect(w, h, freeW, freeH, pw, ph);
                if (shaped(freeW, freeH, w, h) != std::make_pair(w, h)) ++needed;
                if (shaped(freeW, freeH, pw, ph) != std::make_pair(w, h) && ++misses < 5)
                    ADD_FAILURE() << w << " x " << h << " from " << freeW << " x " << freeH;
            }
    EXPECT_EQ(misses, 0);
    EXPECT_GT(needed, 0) << "the sides alone always came back: nothing to show";
}

TEST(DocumentNames, TextsShownToTheUser) {
    // File name, an asterisk after it when changed, the title in parentheses, then the program
    // name.
    EXPECT_EQ(DocumentCaption("menu.mng", "My Disc Menu", "Halvane Menu Editor"),
              "menu.mng (My Disc Menu) - Halvane Menu Editor");
    EXPECT_EQ(DocumentCaption("menu.mng", "My Disc Menu", "Halvane Menu Editor", true),
              "menu.mng* (My Disc Menu) - Halvane Menu Editor");
    // An unchanged untitled document shows the program name alone; once changed it is "Untitled*".
    EXPECT_EQ(UntitledCaption("Halvane Menu Editor", false), "Halvane Menu Editor");
    EXPECT_EQ(UntitledCaption("Halvane Menu Editor", true), "Untitled* - Halvane Menu Editor");
    EXPECT_EQ(SaveChangesQuestion("New Menu"), "Do you want to save the changes you made to New Menu");
    // The warning's lines end in bare CR characters.
    EXPECT_EQ(ExitButtonWarning(),
              "An exit button was not found on this menu.\r\r"
              "Remember to add a button with no command and \"Exit the\"\r"
              "menu system when this button is clicked.\" Set To allow\r"
              "your users to close the menu without executing a command.\r");
    // The kept style name drops the folder and the last extension and adds ".hlvsty": a dot in a
    // folder name ("v1.2") or earlier in the name changes nothing, and a name with no extension
    // just gains it.
    EXPECT_EQ(KeptStyleFileName("Corporate Blue.mng"), "Corporate Blue.hlvsty");
    EXPECT_EQ(KeptStyleFileName("disc/v1.2/Corporate.style.hlvsty"), "Corporate.style.hlvsty");
    EXPECT_EQ(KeptStyleFileName("Plain"), "Plain.hlvsty");
}

TEST(DocumentNames, SavedMenusAreTheFirstTwentyByName) {
    TempDir dir;
    // Alternating letter case, so an order that minds case would differ.
    std::vector<std::string> menus;
    // 25 names: odd numbers start "Menu", even ones "menu"; numbers divisible by 3 end ".MNG", the
    // rest ".mng"; 0 gives "menu00.MNG", 1 "Menu01.mng", 3 "Menu03.MNG".
    for (int i = 0; i < 25; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%s%02d.%s", i % 2 ? "Menu" : "menu", i, i % 3 ? "mng" : "MNG");
        menus.push_back(name);
    }
    // Written in reverse order, so a listing in creation order would not come out sorted.
    for (size_t i = menus.size(); i-- > 0;) WriteText(dir.Path(menus[i]), "m");
    // Files that are not menus, and then a folder that would sort first, must all be left out.
    for (const char* other : {"menu.mngx", "readme.txt", "0.hlvsty"}) WriteText(dir.Path(other), "x");
    ASSERT_TRUE(fs::MakeFolder(dir.Path("00 folder.mng")));

    // The first kSavedMenuItems names in case-free name order, which here is numeric order.
    const std::vector<std::string> expected(menus.begin(), menus.begin() + kSavedMenuItems);
    EXPECT_EQ(SavedMenuFiles(dir.Folder()), expected);
}

TEST(DocumentNames, NoSavedMenus) {
    TempDir dir;
    EXPECT_TRUE(SavedMenuFiles(dir.Folder()).empty());
    WriteText(dir.Path("readme.txt"), "x");
    EXPECT_TRUE(SavedMenuFiles(dir.Folder()).empty());
    // A missing folder gives an empty list too.
    EXPECT_TRUE(SavedMenuFiles(dir.Folder() + "missing" + fs::Separator()).empty());
}

TEST(DocumentNames, StyleFilesOfTheStylesFolder) {
    TempDir dir;
    for (const char* n : {"b.hlvsty", "A.HLVSTY", "c.mng", "d.hlvsty.bak"}) WriteText(dir.Path(n), "x");
    // Style files are found in any letter case; ".mng" and ".hlvsty.bak" files are not.
    EXPECT_EQ(AsSet(StyleFilesIn(dir.Folder())), (std::set<std::string>{"b.hlvsty", "A.HLVSTY"}));
    EXPECT_TRUE(StyleFilesIn(dir.Path("missing")).empty());
}

// The File menu's recent menus: newest first, one entry per file whatever the
// letter case, nine at most; a damaged or foreign file gives what it can.
TEST(DocumentNames, RecentMenus) {
    std::vector<std::string> recent;
    // Twelve paths, m0 to m11; only the newest kRecentMenuItems (nine) stay, m11 first down to m3.
    for (int i = 0; i < 12; ++i) RememberRecentMenu(recent, "/discs/m" + std::to_string(i) + ".mng");
    ASSERT_EQ(recent.size(), static_cast<size_t>(kRecentMenuItems));
    EXPECT_EQ(recent.front(), "/discs/m11.mng");
    EXPECT_EQ(recent.back(), "/discs/m3.mng");
    // Remembering a path again moves it to the top in its new spelling and drops the old entry, so
    // the list still has nine entries.
    RememberRecentMenu(recent, "/DISCS/M5.MNG");  // the same file again: to the top, once
    EXPECT_EQ(recent.front(), "/DISCS/M5.MNG");
    EXPECT_EQ(std::count_if(recent.begin(), recent.end(), [](const std::string& p) { return p == "/discs/m5.mng"; }), 0);
    EXPECT_EQ(recent.size(), static_cast<size_t>(kRecentMenuItems));
    // An empty path is not remembered.
    RememberRecentMenu(recent, "");
    EXPECT_EQ(recent.front(), "/DISCS/M5.MNG");

    // Formatting and parsing give the same list back.
    EXPECT_EQ(ParseRecentMenus(FormatRecentMenus(recent)), recent);
    // Parsing skips blank lines, drops a later entry that differs only in letter case ("A.MNG"
    // after "a.mng"), and takes a last line with no line end.
    EXPECT_EQ(ParseRecentMenus("a.mng\n\r\nb.mng\r\nA.MNG\nc.mng"), (std::vector<std::string>{"a.mng", "b.mng", "c.mng"}));
    EXPECT_TRUE(ParseRecentMenus("").empty());
    std::string many;
    for (int i = 0; i < 30; ++i) many += "/m" + std::to_string(i) + ".mng\n";
    // Thirty lines parse to at most nine entries.
    EXPECT_EQ(ParseRecentMenus(many).size(), static_cast<size_t>(kRecentMenuItems));

    // "&" and the 1-based place, the file name, two blanks and the folder in parentheses; the root
    // folder shows as "/".
    EXPECT_EQ(RecentMenuCaption(0, "/discs/Demo/main.mng"), "&1 main.mng  (/discs/Demo)");
    // Each '&' of the path is doubled so the menu shows it as a character rather than as an access
    // key, while the leading "&9" stays single.
    EXPECT_EQ(RecentMenuCaption(8, "/Tom & Jerry/a&b.mng"), "&9 a&&b.mng  (/Tom && Jerry)");
    EXPECT_EQ(RecentMenuCaption(1, "/main.mng"), "&2 main.mng  (/)");
}

// ---------------------------------------------------------------------------
// mngtool style

namespace {

// Every colour differs from the others and from the presets, so a colour taken from the wrong
// place would show.
StyleParams DistinctParams(bool photo) {
    StyleParams p;
    p.titleColor = 0x102030;
    p.textColor = 0x405060;
    p.buttonColor = 0x708090;
    p.photo = photo;
    p.presets = {0x111111, 0x222222, 0x333333, 0x444444, 0x555555};
    return p;
}

// Writes every pixel StyleParamPixels gives for p into a pattern picture, so the style command
// finds these values in the skin.
PixelImage SkinWithParams(const StyleParams& p, uint32_t seed) {
    PixelImage skin = testutil::Picture(kSkinWidth, kSkinHeight, seed);
    for (const SkinPixelValue& v : StyleParamPixels(p)) skin.At(v.at.x, v.at.y) = v.rgb;
    return skin;
}

int RunStyle(std::vector<std::string> args) {
    // The command sees "mngtool" and "style" first, as on a real command line.
    args.insert(args.begin(), {"mngtool", "style"});
    std::vector<char*> argv;
    // argv points into the strings of args, a local copy that lives until StyleCommand returns.
    for (std::string& a : args) argv.push_back(&a[0]);
    return StyleCommand(static_cast<int>(argv.size()), argv.data());
}

}  // namespace

TEST(StyleCommand, MakesStyleFilesFromSkinPictures) {
    TempDir dir;
    const PixelImage plainSkin = SkinWithParams(DistinctParams(false), 1);
    const PixelImage photoSkin = SkinWithParams(DistinctParams(true), 2);
    const PixelImage mask = testutil::Picture(kSkinWidth, kSkinHeight, 3);
    ASSERT_TRUE(SaveBmpFile(dir.Path("plain.bmp"), plainSkin));
    ASSERT_TRUE(SaveBmpFile(dir.Path("photo.bmp"), photoSkin));
    ASSERT_TRUE(SaveBmpFile(dir.Path("mask.bmp"), mask));

    // Font sizes in points of the styles' fonts, whose heights are in pixels at
    // 96 dots per inch: 13 pixels are 10 points (9.75), 29 are 22 (21.75), 32 are 24.
    struct Points {
        // Expected sizes in points of the title, text and button fonts of the chosen built-in
        // style.
        int title, text, button;
    };
    // Each case: the arguments, the built-in style --from picks (0 without it), the expected name
    // and message, whether a mask goes along, and the font points. Without --name the name is the
    // output file's name without ".hlvsty"; "b.x.hlvsty" shows --name wins.
    struct Case {
        std::vector<std::string> args;
        int from;
        const char* name;
        const char* message;
        bool photo;
        Points points;
    } cases[] = {
        {{dir.Path("plain.bmp"), dir.Path("Corporate.hlvsty")}, 0, "Corporate", "", false, {22, 10, 10}},
        {{"--from", "6", "--name", "Blue", "--message", "Installed.", dir.Path("plain.bmp"), dir.Path("b.x.hlvsty")},
         6, "Blue", "Installed.", false, {24, 10, 10}},
        {{"--from", "9", dir.Path("photo.bmp"), dir.Path("mask.bmp"), dir.Path("Frames.hlvsty")}, 9, "Frames", "",
         true, {22, 10, 10}},
    };
    // The trace names the output file of the case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        ASSERT_EQ(RunStyle(c.args), 0);
        StyleFile s;
        ASSERT_TRUE(ReadStyleFile(c.args.back(), s));
        // Animation, title position and every font attribute but colour and size come from this
        // built-in style.
        const BuiltInStyle& from = BuiltInStyles()[size_t(c.from)];
        const StyleParams params = DistinctParams(c.photo);
        EXPECT_EQ(s.Marker, StyleFileMarker());
        EXPECT_EQ(s.Name, c.name);
        EXPECT_EQ(s.Message, c.message);
        EXPECT_EQ(s.Animation, from.animation);
        EXPECT_EQ(s.TitleX, from.titleX);
        EXPECT_EQ(s.TitleY, from.titleY);
        const struct {
            const StyleFileFont& got;
            const StyleFont& want;
            uint32_t rgb;
            int points;
        } fonts[] = {{s.TextFont, from.textFont, params.textColor, c.points.text},
                     {s.ButtonFont, from.buttonFont, params.buttonColor, c.points.button},
                     {s.TitleFont, from.titleFont, params.titleColor, c.points.title}};
        for (const auto& f : fonts) {
            EXPECT_EQ(f.got.Face, f.want.face);
            EXPECT_EQ(f.got.Size, f.points) << f.want.height << " pixels";
            EXPECT_EQ(f.got.Bold, f.want.bold);
            EXPECT_EQ(f.got.Italic, f.want.italic);
            EXPECT_EQ(f.got.Alignment, f.want.alignment);
            // Font colours come from the skin's parameter pixels, turned into stored colours by
            // PixelToColor.
            EXPECT_EQ(f.got.Color, int32_t(PixelToColor(f.rgb)));
        }
        // The skin is stored pixel for pixel as given, and the mask too for a photo style.
        EXPECT_TRUE(SamePixels(s.Skin, c.photo ? photoSkin : plainSkin));
        if (c.photo) {
            EXPECT_TRUE(SamePixels(s.Mask, mask));
        }
    }
}

TEST(StyleCommand, RefusesWhatWouldNotMakeAStyle) {
    TempDir dir;
    ASSERT_TRUE(SaveBmpFile(dir.Path("plain.bmp"), SkinWithParams(DistinctParams(false), 1)));
    ASSERT_TRUE(SaveBmpFile(dir.Path("photo.bmp"), SkinWithParams(DistinctParams(true), 2)));
    ASSERT_TRUE(SaveBmpFile(dir.Path("small.bmp"), testutil::Picture(100, 50, 3)));
    WriteText(dir.Path("exists.hlvsty"), "someone's file");
    WriteText(dir.Path("not a picture.bmp"), "text");
    // No case may make this file.
    const std::string out = dir.Path("out.hlvsty");
    // Exit 1 for arguments naming something unusable, 2 for a command line of the wrong shape: no
    // skin, an unknown option, too many pictures.
    struct Case {
        std::vector<std::string> args;
        int exit;
    } cases[] = {
        {{dir.Path("photo.bmp"), out}, 1},                              // photo style without a mask
        {{dir.Path("plain.bmp"), dir.Path("photo.bmp"), out}, 1},       // a mask for a plain style
        {{dir.Path("photo.bmp"), dir.Path("small.bmp"), out}, 1},       // mask of the wrong size
        {{dir.Path("small.bmp"), out}, 1},                              // skin of the wrong size
        {{dir.Path("missing.bmp"), out}, 1},
        {{dir.Path("not a picture.bmp"), out}, 1},
        {{"--from", "16", dir.Path("plain.bmp"), out}, 1},
        {{"--from", "x", dir.Path("plain.bmp"), out}, 1},
        {{dir.Path("plain.bmp"), dir.Path("exists.hlvsty")}, 1},        // no --force
        {{out}, 2},
        {{"--colour", "red", dir.Path("plain.bmp"), out}, 2},
        {{dir.Path("plain.bmp"), dir.Path("plain.bmp"), dir.Path("plain.bmp"), out}, 2},
    };
    for (const Case& c : cases) {
        std::string line;
        // The failure message shows the arguments of the case.
        for (const std::string& a : c.args) line += a + " ";
        EXPECT_EQ(RunStyle(c.args), c.exit) << line;
    }
    // No refused run made out, and the file already there is untouched.
    EXPECT_FALSE(fs::FileExists(out));
    EXPECT_EQ(ReadText(dir.Path("exists.hlvsty")), "someone's file");

    // With --force the existing file is replaced, its name taken from the output file's name.
    EXPECT_EQ(RunStyle({"--force", dir.Path("plain.bmp"), dir.Path("exists.hlvsty")}), 0);
    StyleFile s;
    EXPECT_TRUE(ReadStyleFile(dir.Path("exists.hlvsty"), s));
    EXPECT_EQ(s.Name, "exists");
}

TEST(StyleCommand, BuiltInSkinPicturesMakeStyles) {
    TempDir dir;
    // The real skin pictures from the source tree; the photo skin of style 9 needs its mask.
    const std::string skins = testutil::SourceFile("resources/skins/");
    ASSERT_EQ(RunStyle({skins + "skin00.bmp", dir.Path("professional.hlvsty")}), 0);
    ASSERT_EQ(RunStyle({"--from", "9", skins + "skin09.bmp", skins + "mask09.bmp", dir.Path("smooth.hlvsty")}), 0);
    StyleFile plain, photo;
    ASSERT_TRUE(ReadStyleFile(dir.Path("professional.hlvsty"), plain));
    ASSERT_TRUE(ReadStyleFile(dir.Path("smooth.hlvsty"), photo));
    EXPECT_TRUE(plain.Mask.Empty());
    EXPECT_FALSE(photo.Mask.Empty());
    // The fonts' colours come from the skin and match what the built-in table
    // says the skin holds.
    EXPECT_EQ(plain.TitleFont.Color, int32_t(PixelToColor(BuiltInStyles()[0].params.titleColor)));
    EXPECT_EQ(photo.TextFont.Color, int32_t(PixelToColor(BuiltInStyles()[9].params.textColor)));
}
