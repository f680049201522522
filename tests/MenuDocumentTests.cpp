// Whole menu files: what the writer produces, reading it back, saving safely and
// surviving damaged files.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "BmpFile.h"
#include "FileSys.h"
#include "MenuDump.h"
#include "TestUtil.h"
#include "MenuFile.h"

using testutil::MessageRecorder;
using testutil::ReadBytes;
using testutil::SampleMenu;
using testutil::TempDir;

namespace {

// Compares every numbered menu field and, per button, every button field of two documents;
// pictures are left out. A FieldRef holds either a text or a number pointer, and the kind is taken
// from the first document, so both sides must have the same field layout. The ASSERT on the button
// counts ends only this helper, so the loop never indexes past the shorter list.
void ExpectSameFields(MenuDocument& a, MenuDocument& b) {
    for (int n = 1; n <= kMenuFieldCount; ++n) {
        FieldRef x = MenuField(a, n), y = MenuField(b, n);
        if (x.text) EXPECT_EQ(*x.text, *y.text) << "menu field " << n;
        else EXPECT_EQ(*x.number, *y.number) << "menu field " << n;
    }
    ASSERT_EQ(a.Buttons.size(), b.Buttons.size());
    for (size_t i = 0; i < a.Buttons.size(); ++i)
        for (int n = 1; n <= kButtonFieldCount; ++n) {
            FieldRef x = ButtonField(a.Buttons[i], n), y = ButtonField(b.Buttons[i], n);
            if (x.text) EXPECT_EQ(*x.text, *y.text) << "button " << i + 1 << " field " << n;
            else EXPECT_EQ(*x.number, *y.number) << "button " << i + 1 << " field " << n;
        }
}

// Equal sizes first, then a compare of Width x Height 32-bit pixels. The count is computed in
// size_t, so int cannot overflow, and two empty pictures compare equal with nothing read.
bool SamePixels(const PixelImage& a, const PixelImage& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::equal(a.Pixels(), a.Pixels() + size_t(a.Width()) * a.Height(), b.Pixels());
}

// Walks picture records from the end of the typed fields. Each record has type byte 5 and a
// 20-byte fixed part whose int32 at offset 16 counts the bytes after it, so a record with 30 there
// moves the walk on by 50. The walk stops at the closing byte or at fewer than 20 bytes left.
size_t CountImageRecords(const std::vector<uint8_t>& file, size_t fieldsEnd) {
    size_t n = 0, at = fieldsEnd;
    while (at + 20 <= file.size() && file[at] == 5) {
        at += 20 + static_cast<size_t>(testutil::Int32At(file, at + 16));
        ++n;
    }
    return n;
}

// Where the typed fields end, found by walking them.
size_t FieldsEnd(const std::vector<uint8_t>& file, int buttons) {
    // The header is 11 bytes: four magic bytes, kind, version, minor, release, button count and a
    // 16-bit picture count. Each field is a type byte plus a 4-byte size word, then 1 byte for
    // type 1, size-word bytes for text (type 4) and 4 bytes otherwise. The width comes from the
    // type and not the size word, as the readers do, so an integer field with size word 2 still
    // spans 9 bytes.
    size_t at = 11;
    for (int i = 0; i < kMenuFieldCount + kButtonFieldCount * buttons; ++i) {
        uint8_t t = file[at];
        at += 5 + (t == 1 ? 1 : t == 4 ? static_cast<size_t>(testutil::Int32At(file, at + 1)) : 4);
    }
    return at;
}

}  // namespace

TEST(MenuDocument, RoundTripWithPictures) {
    TempDir dir;
    // 20 buttons is the most a save accepts; 21 is refused further down.
    for (int buttons : {1, 20}) {
        for (bool photo : {false, true}) {
            MenuDocument d = SampleMenu(buttons, photo);
            ASSERT_TRUE(SaveMenuDocument(d, "menu.mng", dir.Folder(), false, true));
            std::vector<uint8_t> file = ReadBytes(dir.Path("menu.mng"));
            EXPECT_EQ(file[8], buttons);
            // Bytes 9 and 10 hold the picture count; Int32At also picks up the first field's
            // bytes, hence the mask. The header counts the background and three per button, e.g. 7
            // for two buttons, but not the three glyph records that follow.
            EXPECT_EQ(testutil::Int32At(file, 9) & 0xFFFF, 3 * buttons + 1);
            // Background, three per button and the three glyph pictures, also for
            // photo styles; then one closing byte.
            const size_t end = FieldsEnd(file, buttons);
            EXPECT_EQ(CountImageRecords(file, end), size_t(1 + 3 * buttons + 3));

            MenuDocument back;
            ASSERT_TRUE(LoadMenuDocument(back, "menu.mng", dir.Folder(), true));
            ExpectSameFields(d, back);
            // A photo-style menu reads back as -1, not as the true the sample was built with.
            EXPECT_EQ(back.PhotoStyle, photo ? -1 : 0);
            EXPECT_TRUE(SamePixels(d.Background, back.Background));
            for (int i = 0; i < buttons; ++i)
                for (int s = 0; s < 3; ++s)
                    EXPECT_TRUE(SamePixels(d.Buttons[i].Images[s], back.Buttons[i].Images[s]));
            for (int s = 0; s < 3; ++s) EXPECT_TRUE(SamePixels(d.Glyph[s], back.Glyph[s]));
        }
    }
}

namespace {

// The same menu with every picture's stream packed again by zlib at a level of
// its own: the menus saved before, and their recovery copies, were made that way.
std::vector<uint8_t> RepackedWithZlib(const std::vector<uint8_t>& file, size_t fieldsEnd, int level) {
    // The typed fields are copied unchanged; only the picture records are rebuilt.
    std::vector<uint8_t> out(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(fieldsEnd));
    size_t at = fieldsEnd;
    // Needs 24 bytes, not 20, because the unpacked length U sits at offset 20 and is read before
    // the stream.
    while (at + 24 <= file.size() && file[at] == 5) {
        const size_t n = static_cast<size_t>(testutil::Int32At(file, at + 16));
        // A marker of -1 names an outside picture instead of holding a stream, so there is nothing
        // to unpack or pack again.
        EXPECT_NE(testutil::Int32At(file, at + 4), -1) << "a picture named, not packed";
        const uLong u = static_cast<uLong>(testutil::Int32At(file, at + 20));
        // One spare byte keeps the buffer non-empty when a picture has no pixels.
        std::vector<Bytef> raw(u + 1);
        uLongf rawLen = u;
        // N counts U's 4 bytes as well, so the stream alone is N - 4 bytes long.
        EXPECT_EQ(uncompress(raw.data(), &rawLen, &file[at + 24], static_cast<uLong>(n - 4)), Z_OK);
        std::vector<Bytef> packed(compressBound(u));
        uLongf packedLen = static_cast<uLongf>(packed.size());
        EXPECT_EQ(compress2(packed.data(), &packedLen, raw.data(), u, level), Z_OK);
        // Type, marker, width and height, the first 16 bytes, stay as they were; N is rewritten
        // little-endian for the new stream length, and U is kept.
        out.insert(out.end(), file.begin() + static_cast<std::ptrdiff_t>(at),
                   file.begin() + static_cast<std::ptrdiff_t>(at + 16));
        const uint32_t newN = static_cast<uint32_t>(4 + packedLen);
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(newN >> (8 * i)));
        out.insert(out.end(), file.begin() + static_cast<std::ptrdiff_t>(at + 20),
                   file.begin() + static_cast<std::ptrdiff_t>(at + 24));
        out.insert(out.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packedLen));
        // Moves on by the old N, since the walk runs over the input file.
        at += 20 + n;
    }
    // Whatever follows the last record, such as the closing byte, is copied as is.
    out.insert(out.end(), file.begin() + static_cast<std::ptrdiff_t>(at), file.end());
    return out;
}

}  // namespace

TEST(MenuDocument, MenusPackedByZlibStillOpen) {
    TempDir dir;
    const struct {
        const char* what;
        int level;
        bool photo;
    } cases[] = {
        {"saved at zlib's level 9", 9, false},
        {"a photo menu saved at zlib's level 9", 9, true},
        {"a recovery copy at zlib's level 1", 1, false},
        {"stored, not packed", 0, false},
    };
    for (const auto& c : cases) {
        MenuDocument d = SampleMenu(3, c.photo);
        ASSERT_TRUE(SaveMenuDocument(d, "menu.mng", dir.Folder(), false, true));
        const std::vector<uint8_t> file = ReadBytes(dir.Path("menu.mng"));
        const std::vector<uint8_t> old = RepackedWithZlib(file, FieldsEnd(file, 3), c.level);
        // Without a change the loader would only read the writer's own streams again, and the case
        // would test nothing new.
        ASSERT_NE(old, file) << c.what;
        {
            // The stream is closed at the end of this block, so every byte is on disk before the
            // load.
            std::ofstream f(dir.Path("old.mng"), std::ios::binary);
            f.write(reinterpret_cast<const char*>(old.data()), static_cast<std::streamsize>(old.size()));
        }
        MenuDocument back;
        ASSERT_TRUE(LoadMenuDocument(back, "old.mng", dir.Folder(), true)) << c.what;
        ExpectSameFields(d, back);
        EXPECT_TRUE(SamePixels(d.Background, back.Background)) << c.what;
        for (int i = 0; i < 3; ++i)
            for (int s = 0; s < 3; ++s)
                EXPECT_TRUE(SamePixels(d.Buttons[i].Images[s], back.Buttons[i].Images[s])) << c.what;
        for (int s = 0; s < 3; ++s) EXPECT_TRUE(SamePixels(d.Glyph[s], back.Glyph[s])) << c.what;
    }
}

// Every field counts, pictures do not.
TEST(MenuDocument, SameFieldsComparesEveryFieldAndNoPicture) {
    const MenuDocument sample = SampleMenu(2);
    MenuDocument copy = sample;
    // Both changes are to pictures only, so SameFields must still report a match.
    copy.Background = testutil::Picture(5, 5, 99);
    copy.Buttons[1].Images[2] = testutil::Picture(3, 3, 98);
    EXPECT_TRUE(SameFields(sample, copy));
    // Appending to a text or adding one to a number is enough to change any single field; each
    // loop below changes exactly one field on a fresh copy.
    auto change = [](const FieldRef& f) {
        if (f.text) *f.text += "x";
        else ++*f.number;
    };
    for (int n = 1; n <= kMenuFieldCount; ++n) {
        MenuDocument d = sample;
        change(MenuField(d, n));
        EXPECT_FALSE(SameFields(sample, d)) << "menu field " << n;
    }
    for (int n = 1; n <= kButtonFieldCount; ++n) {
        MenuDocument d = sample;
        // The second button is changed, so a comparison of only the first button would fail here.
        change(ButtonField(d.Buttons[1], n));
        EXPECT_FALSE(SameFields(sample, d)) << "button field " << n;
    }
    MenuDocument fewer = sample;
    fewer.Buttons.pop_back();
    // Both orders are checked, so a loop sized by either document alone is caught.
    EXPECT_FALSE(SameFields(sample, fewer));
    EXPECT_FALSE(SameFields(fewer, sample));
}

TEST(MenuDocument, WithoutPictures) {
    TempDir dir;
    MenuDocument d = SampleMenu(3);
    // The last argument false leaves the pictures out.
    ASSERT_TRUE(SaveMenuDocument(d, "snap.und", dir.Folder(), false, false));
    std::vector<uint8_t> file = ReadBytes(dir.Path("snap.und"));
    // The picture count is 0xFFFF, the 16-bit form of the -1 that WriteMenuHeader takes when there
    // are no pictures.
    EXPECT_EQ(file[9], 0xFF);
    EXPECT_EQ(file[10], 0xFF);
    // The closing byte comes right after the last button field.
    EXPECT_EQ(FieldsEnd(file, 3) + 1, file.size());
    MenuDocument back;
    ASSERT_TRUE(LoadMenuDocument(back, "snap.und", dir.Folder(), true));
    ExpectSameFields(d, back);
    EXPECT_TRUE(back.Background.Empty());
}

TEST(MenuDocument, TruncatedFilesNeverCrashAndAreReported) {
    TempDir dir;
    MenuDocument d = SampleMenu(2);
    ASSERT_TRUE(SaveMenuDocument(d, "menu.mng", dir.Folder(), false, true));
    const std::vector<uint8_t> whole = ReadBytes(dir.Path("menu.mng"));
    MessageRecorder quiet;
    // Every length short of the closing byte loses something a reader needs.
    for (size_t len = 0; len + 1 < whole.size(); ++len) {
        OpenMenuMemory(std::vector<uint8_t>(whole.begin(), whole.begin() + len));
        FileError = 0;
        MenuDocument back;
        EXPECT_FALSE(ReadMenuDocumentFromStream(back, true)) << "cut at " << len;
        CloseMenuFile();
    }
}

TEST(MenuDocument, StyleFileMarker) {
    // A title counts when it starts with the full 16-character upper-case marker; anything after
    // it is allowed, and a shorter or lower-case form is rejected.
    EXPECT_TRUE(IsStyleFileTitle("HLVMENUSTYLEFILE VERSION 8.0"));
    EXPECT_TRUE(IsStyleFileTitle("HLVMENUSTYLEFILE"));
    EXPECT_FALSE(IsStyleFileTitle("HLVMENUSTYLEFIL"));
    EXPECT_FALSE(IsStyleFileTitle("hlvmenustylefile version 8.0"));
    EXPECT_FALSE(IsStyleFileTitle("My Disc Menu"));
}

class SaveSafety : public ::testing::Test {
protected:
    // The old file on disk has one button and the menu to save has two, with different titles, so
    // an overwrite is visible both in the bytes and in the title that is read back.
    void SetUp() override {
        SetAppTitle("Halvane Menu Editor");
        old = SampleMenu(1);
        old.Title = "the old menu";
        ASSERT_TRUE(SaveMenuDocument(old, "menu.mng", dir.Folder(), false, true));
        oldBytes = ReadBytes(dir.Path("menu.mng"));
        fresh = SampleMenu(2);
        fresh.Title = "the new menu";
    }
    // ask is passed as the fourth argument, the switch that raises the overwrite question.
    bool Save(bool ask) { return SaveMenuDocument(fresh, "menu.mng", dir.Folder(), ask, true); }
    TempDir dir;
    MenuDocument old, fresh;
    std::vector<uint8_t> oldBytes;
};

TEST_F(SaveSafety, OverwriteQuestion) {
    // No and Cancel both decline: the save fails, FileError is 1 and the file keeps its old bytes.
    for (int answer : {mrNo, mrCancel}) {
        MessageRecorder rec(answer);
        EXPECT_FALSE(Save(true));
        EXPECT_EQ(FileError, 1);
        ASSERT_EQ(rec.requests.size(), 1u);
        EXPECT_EQ(rec.requests[0].text, "File exists, do you wish to overwrite it?");
        EXPECT_EQ(rec.requests[0].dlgType, mtConfirmation);
        EXPECT_EQ(rec.requests[0].buttons, mbYesNoCancel);
        EXPECT_EQ(rec.requests[0].defaultIndex, -1);
        // The dialog caption is the application title set in SetUp.
        EXPECT_EQ(rec.requests[0].caption, "Halvane Menu Editor");
        EXPECT_EQ(ReadBytes(dir.Path("menu.mng")), oldBytes) << "declined overwrite must keep the old file";
    }
    MessageRecorder yes(mrYes);
    EXPECT_TRUE(Save(true));
    MenuDocument back;
    ASSERT_TRUE(LoadMenuDocument(back, "menu.mng", dir.Folder(), false));
    EXPECT_EQ(back.Title, "the new menu");
    // Without the switch no question is asked.
    MessageRecorder none(mrNo);
    EXPECT_TRUE(Save(false));
    EXPECT_TRUE(none.requests.empty());
}

#ifndef _WIN32
#include <sys/stat.h>
#endif

TEST_F(SaveSafety, ReadOnlyQuestion) {
    const std::string path = dir.Path("menu.mng");
#ifdef _WIN32
    // Marks the menu file read-only, 0444 on either platform.
    ASSERT_EQ(_chmod(path.c_str(), 0444), 0);
#else
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
#endif
    ASSERT_TRUE(fs::IsReadOnly(path));
    {
        MessageRecorder rec(mrNo);
        // The read-only question comes even with the overwrite question switched off.
        EXPECT_FALSE(Save(false));
        ASSERT_EQ(rec.requests.size(), 1u);
        EXPECT_EQ(rec.requests[0].text,
                  "The menu file is marked as Read Only, would you like to save to it anyway?");
        EXPECT_EQ(rec.requests[0].buttons, mbYesNoCancel);
        EXPECT_EQ(ReadBytes(path), oldBytes);
    }
    MessageRecorder yes(mrYes);
    EXPECT_TRUE(Save(false));
    // Agreeing clears the read-only mark and writes the new menu.
    EXPECT_FALSE(fs::IsReadOnly(path));
    EXPECT_NE(ReadBytes(path), oldBytes);
}

TEST_F(SaveSafety, InterruptedSaveKeepsTheOldFile) {
    // A writer that stops half way (an error, a crash of the caller) and closes.
    FileError = 0;
    // The file routines are called directly: a header that promises 2 buttons and 7 pictures, one
    // text field, then close. That is far short of a whole menu, so the close must report failure.
    ASSERT_TRUE(OpenMenuFile("menu.mng", dir.Folder(), fmWrite, false));
    WriteMenuHeader(2, 7);
    WriteField(ftText, 0, "half a menu");
    CloseMenuFile();
    EXPECT_EQ(FileError, 1) << "an unfinished save must not look like success";
    EXPECT_EQ(ReadBytes(dir.Path("menu.mng")), oldBytes);
    // Nothing is left behind beside the menu.
    size_t files = 0;
    // Only the old menu remains in the folder, so an unfinished save leaves no stray file beside
    // it.
    for (auto& e : std::filesystem::directory_iterator(dir.Folder())) files += e.is_regular_file();
    EXPECT_EQ(files, 1u);
}

TEST_F(SaveSafety, TooManyButtonsIsRefusedBeforeWriting) {
    // 21 buttons is one past the 20 that save; the refusal must leave the old bytes untouched.
    MenuDocument big = SampleMenu(21);
    EXPECT_FALSE(SaveMenuDocument(big, "menu.mng", dir.Folder(), false, true));
    EXPECT_EQ(ReadBytes(dir.Path("menu.mng")), oldBytes);
}

TEST(ExternalGlyph, PictureNamedBesideTheProgram) {
    // "menu.mng" takes its glyph pictures from the file named on the first line of
    // "menu.txt" in the program's folder.
    const std::string prog = fs::ProgramFolder();
    const std::string stem = "halvane-ext-test";
    const std::string txt = prog + stem + ".txt", bmp = prog + stem + ".bmp";
    {
        // The text file is closed when this block ends. Its first line names the picture inside a
        // folder with backslashes and ends in CR LF; a second line follows.
        std::ofstream(txt) << "..\\elsewhere\\" << stem << ".bmp\r\nsecond line\r\n";
    }
    PixelImage glyph = testutil::Picture(9, 4, 5);
    ASSERT_TRUE(SaveBmpFile(bmp, glyph));
    TempDir dir;
    MenuDocument d = SampleMenu(1);
    ASSERT_TRUE(SaveMenuDocument(d, stem + ".mng", dir.Folder(), false, true));
    // The text file is removed after the save, so the load relies only on what the save wrote.
    fs::RemoveFile(txt);

    ExternalPictureMissing = false;
    MenuDocument back;
    ASSERT_TRUE(LoadMenuDocument(back, stem + ".mng", dir.Folder(), true));
    EXPECT_FALSE(ExternalPictureMissing);
    // A marker of -1 means the record names a picture instead of holding one.
    EXPECT_EQ(LastImageRecord.marker, -1);
    EXPECT_EQ(LastImageRecord.externalName, stem + ".bmp");  // folders are dropped
    // Glyph state 2 is taken from the picture file, found by its bare name, while the background
    // still comes from the menu itself.
    EXPECT_TRUE(SamePixels(back.Glyph[2], glyph));
    EXPECT_TRUE(SamePixels(back.Background, d.Background));

    fs::RemoveFile(bmp);
    // The load still succeeds with the picture file gone; only the missing flag reports it.
    ASSERT_TRUE(LoadMenuDocument(back, stem + ".mng", dir.Folder(), true));
    EXPECT_TRUE(ExternalPictureMissing);
}

TEST(MenuDump, ListsWhatTheWriterWrote) {
    TempDir dir;
    MenuDocument d = SampleMenu(2);
    ASSERT_TRUE(SaveMenuDocument(d, "menu.mng", dir.Folder(), false, true));
    std::ostringstream out;
    std::string error;
    ASSERT_TRUE(DumpMenuFile(dir.Path("menu.mng"), out, error)) << error;

    // A two-button menu gives 7 pictures in the header: the background and three per button.
    std::vector<std::string> expected = {"header kind=3 version=8 minor=0 release=1 buttons=2 pictures=7"};
    for (int n = 1; n <= kMenuFieldCount; ++n) {
        FieldRef f = MenuField(d, n);
        // Text fields are quoted by QuoteText and numbers are printed in decimal.
        expected.push_back("menu." + std::to_string(n) + " = " +
                           (f.text ? QuoteText(*f.text) : std::to_string(*f.number)));
    }
    for (int b = 0; b < 2; ++b)
        for (int n = 1; n <= kButtonFieldCount; ++n) {
            FieldRef f = ButtonField(d.Buttons[b], n);
            expected.push_back("button." + std::to_string(b + 1) + "." + std::to_string(n) + " = " +
                               (f.text ? QuoteText(*f.text) : std::to_string(*f.number)));
        }
    std::istringstream lines(out.str());
    std::string line;
    for (const std::string& want : expected) {
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_EQ(line, want);
    }
    // QuoteText puts double quotes around the text and escapes both the double quote and the
    // backslash with a backslash.
    EXPECT_EQ(QuoteText("a\"b\\c"), "\"a\\\"b\\\\c\"");
    // Then the pictures in file order, each with the CRC-32 of its pixel bytes.
    auto pictureLine = [](const char* id, const PixelImage& img) {
        // CRC-32 over Width x Height x 4 bytes, the pixels as they sit in memory.
        uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(img.Pixels()),
                          static_cast<uInt>(img.Width() * img.Height() * 4));
        char buf[80];
        std::snprintf(buf, sizeof buf, "picture %s %dx%d crc32=%08X", id, img.Width(), img.Height(),
                      static_cast<unsigned>(crc));
        return std::string(buf);
    };
    // Picture ids are "0.0" for the background, "button.state" for buttons and "21.state" for the
    // glyphs.
    std::vector<std::string> pictures = {pictureLine("0.0", d.Background)};
    for (int b = 0; b < 2; ++b)
        for (int s = 0; s < 3; ++s)
            pictures.push_back(pictureLine((std::to_string(b + 1) + "." + std::to_string(s)).c_str(),
                                           d.Buttons[b].Images[s]));
    for (int s = 0; s < 3; ++s) pictures.push_back(pictureLine(("21." + std::to_string(s)).c_str(), d.Glyph[s]));
    for (const std::string& want : pictures) {
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_EQ(line, want);
    }
    // Nothing may follow the last picture line.
    EXPECT_FALSE(std::getline(lines, line));
}

TEST(MenuDump, DamagedFileIsReportedAfterWhatCouldBeRead) {
    TempDir dir;
    MenuDocument d = SampleMenu(1);
    ASSERT_TRUE(SaveMenuDocument(d, "menu.mng", dir.Folder(), false, true));
    std::vector<uint8_t> bytes = ReadBytes(dir.Path("menu.mng"));
    // Put a bad type byte at field 3 (after the 11-byte header and field 1 and 2).
    const size_t field3 = 11 + 5 + d.Title.size() + 9;
    // 9 is no field type that this file's tests write.
    bytes[field3] = 9;
    testutil::WriteBytes(dir.Path("bad.mng"), bytes);
    std::ostringstream out;
    std::string error;
    EXPECT_FALSE(DumpMenuFile(dir.Path("bad.mng"), out, error));
    // Every line read before the damage is still printed, and the error names the field where
    // reading stopped.
    EXPECT_NE(out.str().find("menu.2 = "), std::string::npos);
    EXPECT_EQ(out.str().find("menu.3 = "), std::string::npos);
    EXPECT_NE(error.find("menu.3"), std::string::npos) << error;

    bytes = ReadBytes(dir.Path("menu.mng"));
    // Cutting 40 bytes damages the glyph records at the end, but every record up to button 1's
    // last state is still whole and listed.
    bytes.resize(bytes.size() - 40);
    testutil::WriteBytes(dir.Path("short.mng"), bytes);
    out.str("");
    EXPECT_FALSE(DumpMenuFile(dir.Path("short.mng"), out, error));
    EXPECT_NE(out.str().find("picture 1.2"), std::string::npos);
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
}
