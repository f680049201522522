// The autorun package byte for byte, the reader's refusal of damaged packages,
// lookups by name, reading a menu in place, the player carried behind "ApEX", and
// both found before the certificate table of a signed executable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>

#include "FileSys.h"
#include "MenuDocument.h"
#include "MenuStream.h"
#include "Package.h"
#include "PeCertificate.h"
#include "PlayerCarrier.h"
#include "TestUtil.h"
#include "MenuFile.h"

using testutil::Int32At;
using testutil::MessageRecorder;
using testutil::ReadBytes;
using testutil::SampleMenu;
using testutil::TempDir;
using testutil::WriteBytes;

namespace {

using Bytes = std::vector<uint8_t>;

// An odd length and no zero bytes, so that an offset one off shows.
Bytes Player(size_t length = 1001, uint8_t seed = 7) {
    Bytes p(length);
    // Each byte is 1 + (i * 31 + seed) % 250, which lies in 1..250 and so is never zero. For
    // example, seed 7 at i = 1 gives 1 + 38 = 39.
    for (size_t i = 0; i < length; ++i) p[i] = static_cast<uint8_t>(1 + (i * 31 + seed) % 250);
    // The first two bytes are overwritten with "MZ", so the player starts like a DOS/PE program.
    p[0] = 'M', p[1] = 'Z';
    return p;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

void PutI32(Bytes& d, size_t at, int64_t v) {
    // Writes v as four little-endian bytes. A negative value wraps through the uint32_t cast, so
    // -1000 is written as 0xFFFFFC18.
    for (int i = 0; i < 4; ++i) d[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

void SetFiles(const std::vector<std::string>& paths) {
    // Clearing first means paths from an earlier, longer list cannot stay behind the new one. One
    // case below fills 100 entries.
    ClearPackageFiles();
    for (size_t i = 0; i < paths.size(); ++i) PackageFiles[i] = paths[i];
}

// Packs the files behind player into dir/name as the autorun wizard does; true
// when the package was written and is in place.
bool Pack(const TempDir& dir, const std::string& name, const std::vector<std::string>& paths,
          const Bytes& player = Player()) {
    SetFiles(paths);
    // FileError is zeroed so that a flag left by an earlier test or case cannot fail this one.
    FileError = 0;
    bool ok = WritePackageWithPlayer(dir.Folder(), name, player);
    // Closing the stream is what completes the package.
    // TheOldFileStaysUntilThePackageIsClosedComplete shows the new file only replaces an old one
    // at this close.
    CloseMenuFile();
    return ok && !FileError;
}

// A package in memory with these files, for the reader's tests.
Bytes PackedBytes(const std::vector<std::pair<std::string, Bytes>>& files, const Bytes& player = Player()) {
    TempDir dir;
    std::vector<std::string> paths;
    for (size_t i = 0; i < files.size(); ++i) {
        // Each file gets its own numbered subfolder. Names that are equal, or differ only in case,
        // therefore do not overwrite each other on disk.
        std::filesystem::create_directories(dir.Path(std::to_string(i)));
        paths.push_back(dir.Path(std::to_string(i) + fs::Separator() + files[i].first));
        WriteBytes(paths.back(), files[i].second);
    }
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void, and this one returns the bytes.
    EXPECT_TRUE(Pack(dir, "out.exe", paths, player));
    return ReadBytes(dir.Path("out.exe"));
}

bool TableIsEmpty() {
    // Every slot of the table is checked, not only the first PackageFileCount. A name left behind
    // past the count therefore still fails the check.
    return PackageFileCount == 0 && std::all_of(PackageTable.begin(), PackageTable.end(), [](const PackageEntry& e) {
               return e.Name.empty() && e.Position == 0 && e.Size == 0;
           });
}

void ExpectOneMessage(const MessageRecorder& rec, const std::string& text, int type, const std::string& what) {
    // ASSERT returns from the helper on a wrong count, so requests[0] is never read from an empty
    // list.
    ASSERT_EQ(rec.requests.size(), 1u) << what;
    EXPECT_EQ(rec.requests[0].text, text) << what;
    EXPECT_EQ(rec.requests[0].dlgType, type) << what;
    // A confirmation must offer Yes/No/Cancel. Any other message type must offer only OK.
    EXPECT_EQ(rec.requests[0].buttons, type == mtConfirmation ? mbYesNoCancel : mbOKOnly) << what;
    EXPECT_EQ(rec.requests[0].caption, AppTitle()) << what;
}

bool NoOtherFiles(const TempDir& dir, size_t expected) {
    size_t n = 0;
    // Only regular files directly in the folder are counted; subfolders are not. A temporary file
    // left beside the output would raise the count.
    for (auto& e : std::filesystem::directory_iterator(dir.Folder())) n += e.is_regular_file();
    return n == expected;
}

// A 64-bit PE program: headers up to 0x200, sections at the given raw places,
// and optionally a symbol table with its string table behind them.
struct Section {
    // The file offset and length of one section's raw data, as written into its section header.
    uint32_t rawAt, rawSize;
};
Bytes MakePe(const std::vector<Section>& sections, size_t fileSize, uint32_t symbolsAt = 0,
             uint32_t symbolCount = 0, uint32_t stringsSize = 4) {
    Bytes d(fileSize);
    // The filler is 0x80 + i % 61, in 0x80..0xBC, so it is never zero. Any run of zeros past the
    // headers comes only from what a test writes itself.
    for (size_t i = 0; i < fileSize; ++i) d[i] = static_cast<uint8_t>(0x80 + i % 61);
    // The headers up to 0x200 are zeroed, or the whole file if it is shorter.
    std::fill(d.begin(), d.begin() + std::min<size_t>(0x200, fileSize), 0);
    d[0] = 'M', d[1] = 'Z';
    // e_lfanew at 0x3C puts the PE signature at 0x80.
    PutI32(d, 0x3C, 0x80);
    std::memcpy(&d[0x80], "PE\0\0", 4);
    // Machine 0x8664 (x64), little-endian, right after the signature.
    d[0x84] = 0x64, d[0x85] = 0x86;
    // Only the low byte of NumberOfSections is written; the high byte at 0x87 stays zero.
    d[0x86] = static_cast<uint8_t>(sections.size());
    // PointerToSymbolTable and, on the next line, NumberOfSymbols. Both stay 0 unless a test asks
    // for symbols.
    PutI32(d, 0x8C, symbolsAt);
    PutI32(d, 0x90, symbolCount);
    d[0x94] = 240;  // optional header size
    // The optional header follows the 4-byte signature and the 20-byte file header: 0x80 + 24 =
    // 0x98.
    const size_t opt = 0x98;
    // Magic 0x20B marks a PE32+ optional header.
    d[opt] = 0x0B, d[opt + 1] = 0x02;
    // SizeOfHeaders is 0x200; PeImageEnd returns it when there are no sections.
    PutI32(d, opt + 60, 0x200);
    // NumberOfRvaAndSizes is 16, so the security entry (index 4) is present.
    PutI32(d, opt + 108, 16);
    for (size_t i = 0; i < sections.size(); ++i) {
        // Section headers follow the 240-byte optional header at 0x188, 40 bytes each.
        // SizeOfRawData is at +16 and PointerToRawData at +20.
        const size_t s = opt + 240 + i * 40;
        std::memcpy(&d[s], ".sect", 5);
        PutI32(d, s + 16, sections[i].rawSize);
        PutI32(d, s + 20, sections[i].rawAt);
    }
    // The string table starts right after the 18-byte symbols, and its first four bytes hold its
    // size. With symbols at 0x400 and 3 symbols, the size goes at 0x436.
    if (symbolsAt) PutI32(d, symbolsAt + symbolCount * 18, stringsSize);
    return d;
}

// The same headers as a 32-bit program: another optional header, another place
// for the data directory. Only the headers are meant to be read.
Bytes MakePe32(size_t fileSize) {
    Bytes d = MakePe({}, fileSize);
    const size_t opt = 0x98;
    // Magic 0x10B marks PE32, whose optional header is 224 bytes and has its data directory count
    // at offset 92.
    d[opt] = 0x0B, d[opt + 1] = 0x01;
    d[0x94] = 224;
    // Offset 108 lies inside the PE32 data directory, so the PE32+ count written there by MakePe
    // is cleared.
    PutI32(d, opt + 108, 0);
    PutI32(d, opt + 92, 16);
    return d;
}

// Where the security entry of a fixture's data directory lies.
size_t SecurityEntry(const Bytes& pe) {
    // The optional header follows e_lfanew by the 4-byte signature and the 20-byte file header.
    const size_t opt = size_t(Int32At(pe, 0x3C)) + 24;
    // The data directory starts at 96 in PE32 and at 112 in PE32+. The security entry is the
    // fifth, at +32. For MakePe this is 0x98 + 112 + 32 = 0x128.
    return opt + (pe[opt + 1] == 0x01 ? 96 : 112) + 32;
}

// Signs as the signing tools do: zeros up to a multiple of eight, then the
// certificate table, whose file offset and size go into the security entry.
Bytes Signed(Bytes pe, size_t tableSize = 0x5A8) {
    // Rounds up to a multiple of eight with zeros. For example, a 0x3FD-byte program grows to
    // 0x400.
    pe.resize((pe.size() + 7) / 8 * 8, 0);
    const size_t at = pe.size();
    // The table bytes run 0x30..0xF7 and are never zero, so none of them can pass for padding.
    for (size_t i = 0; i < tableSize; ++i) pe.push_back(static_cast<uint8_t>(0x30 + i % 200));
    // The entry holds the table's file offset and, in the next four bytes, its size.
    PutI32(pe, SecurityEntry(pe), int64_t(at));
    PutI32(pe, SecurityEntry(pe) + 4, int64_t(tableSize));
    return pe;
}

int64_t PayloadEndOf(const Bytes& d) { return PayloadEnd(d.data(), d.size()); }

std::vector<int64_t> PayloadEndsOf(const Bytes& d) {
    return PayloadEnds(
        [&d](int64_t pos, void* dst, size_t n) {
            // Refuses any read not wholly inside the bytes. Writing the test as n > size - pos
            // avoids overflowing pos + n.
            if (pos < 0 || size_t(pos) > d.size() || n > d.size() - size_t(pos)) return false;
            std::memcpy(dst, d.data() + pos, n);
            return true;
        },
        int64_t(d.size()));
}

size_t Count(const Bytes& hay, const char* needle) {
    size_t n = 0;
    // Advancing one byte past each match counts overlapping hits. The needle is always taken as
    // exactly four bytes.
    for (auto it = hay.begin(); (it = std::search(it, hay.end(), needle, needle + 4)) != hay.end(); ++it) ++n;
    return n;
}

}  // namespace

TEST(PackageLayout, OneFileAtItsExactOffsets) {
    TempDir dir;
    const Bytes player = Player();
    const Bytes menu = Text("MENU\x03\x08 any content; the package does not look inside");
    WriteBytes(dir.Path("Main Menu.MNG"), menu);
    ASSERT_TRUE(Pack(dir, "Autorun.exe", {dir.Path("Main Menu.MNG")}, player));

    const Bytes out = ReadBytes(dir.Path("Autorun.exe"));
    const size_t L = player.size();
    // 279 is the 19-byte header plus one 260-byte entry (a 256-byte name and a 4-byte position).
    // The last 4 bytes are the trailer.
    ASSERT_EQ(out.size(), L + 279 + menu.size() + 4);
    EXPECT_TRUE(std::equal(player.begin(), player.end(), out.begin()));
    const Bytes header(out.begin() + L, out.begin() + L + 19);
    // The damage cases below show the file count at offset 18, a field type at 12 and a length at
    // 8.
    EXPECT_EQ(header, (Bytes{'F', 'P', 'A', 'K', 2, 0, 0, 4, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1}));
    std::string name(out.begin() + L + 19, out.begin() + L + 19 + 256);
    // Names are padded to 256 with spaces, not zeros.
    EXPECT_EQ(name, "Main Menu.MNG" + std::string(256 - 13, ' '));
    // Stored positions are one more than the file offset. The data sits at L + 279, so L + 280 is
    // written.
    EXPECT_EQ(Int32At(out, L + 275), int32_t(L + 280));  // position of the file plus 1
    EXPECT_TRUE(std::equal(menu.begin(), menu.end(), out.begin() + L + 279));
    // The trailer holds the offset of "FPAK" plus one, i.e. L + 1.
    EXPECT_EQ(Int32At(out, out.size() - 4), int32_t(L + 1));

    ASSERT_TRUE(ReadPackageFile(dir.Path("Autorun.exe")));
    EXPECT_EQ(PackageFileCount, 1);
    // The reader lowers the name and drops the padding.
    EXPECT_EQ(PackageTable[0].Name, "main menu.mng");
    // Read back, the position is the real offset, with the one removed.
    EXPECT_EQ(PackageTable[0].Position, int32_t(L + 279));
    EXPECT_EQ(PackageTable[0].Size, int32_t(menu.size()));
    // The slot after the last file stays empty.
    EXPECT_TRUE(PackageTable[1].Name.empty());
    EXPECT_EQ(CurrentMenuStream(), nullptr);  // the reader closed the file
}

TEST(PackageLayout, ManyFilesInTableOrder) {
    // Sizes include an empty file last, whose position is the trailer's own.
    const std::vector<std::pair<std::string, Bytes>> files = {
        {"first.mng", Text("one")}, {"Second.MNG", Bytes(5000, 0xAB)}, {"  padded  .mng", Text("x")}, {"empty.mng", {}}};
    const Bytes out = PackedBytes(files);
    ASSERT_TRUE(ReadPackageMemory(out));
    ASSERT_EQ(PackageFileCount, 4);
    // Leading spaces are dropped along with the trailing padding, inner spaces are kept, and case
    // is lowered.
    const char* names[] = {"first.mng", "second.mng", "padded  .mng", "empty.mng"};
    // The first data byte follows the header and four entries. With the default 1001-byte player
    // that is 1001 + 19 + 1040 = 2060.
    int64_t at = int64_t(Player().size()) + 19 + 260 * 4;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(PackageTable[i].Name, names[i]);
        EXPECT_EQ(PackageTable[i].Position, at);
        EXPECT_EQ(PackageTable[i].Size, int32_t(files[i].second.size()));
        EXPECT_TRUE(std::equal(files[i].second.begin(), files[i].second.end(), out.begin() + at));
        // Files follow each other with no gap, so each size is the distance to the next position.
        at += files[i].second.size();
    }
    // The empty last file ends exactly where the trailer starts.
    EXPECT_EQ(at, int64_t(out.size()) - 4);
}

TEST(PackageLayout, NinetyNineFilesFitAndEndTheTable) {
    TempDir dir;
    std::vector<std::string> paths;
    // File i holds i bytes, so every size differs and a swapped entry would show.
    for (int i = 1; i <= 99; ++i) {
        paths.push_back(dir.Path("m" + std::to_string(i) + ".mng"));
        WriteBytes(paths.back(), Bytes(size_t(i), uint8_t(i)));
    }
    ASSERT_TRUE(Pack(dir, "out.exe", paths));
    ASSERT_TRUE(ReadPackageFile(dir.Path("out.exe")));
    EXPECT_EQ(PackageFileCount, 99);
    EXPECT_EQ(PackageTable[98].Name, "m99.mng");
    EXPECT_EQ(PackageTable[98].Size, 99);
    // Slot 99 exists and stays empty, so the table has room for at least 100 entries.
    EXPECT_TRUE(PackageTable[99].Name.empty());
}

TEST(PackageLookup, NamesMatchWithoutCaseOrPadding) {
    ASSERT_TRUE(ReadPackageMemory(PackedBytes({{"Main Menu.MNG", Text("a")}, {"Other.mng", Text("b")}})));
    struct Case {
        std::string name;
        bool found;
    } cases[] = {
        {"main menu.mng", true}, {"MAIN MENU.mng", true}, {"Main Menu.MNG", true}, {"oTHER.MNG", true},
        {"main menu.mng ", false}, {"main menu", false}, {"", false}, {"third.mng", false},
    };
    for (Case c : cases) {
        std::string text = c.name;
        // PackageHasMenu takes the text by reference and lowers it in place, whether or not the
        // name is found. A trailing space in the query is not trimmed, so "main menu.mng " misses.
        EXPECT_EQ(PackageHasMenu(text), c.found) << '"' << c.name << '"';
        EXPECT_EQ(text, LowerName(c.name)) << "the caller's text is lowered";
    }
}

TEST(PackageLookup, DuplicateNamesArePackedAndTheFirstIsFound) {
    const Bytes out = PackedBytes({{"menu.mng", Text("first copy")}, {"MENU.mng", Text("second copy")}});
    ASSERT_TRUE(ReadPackageMemory(out));
    ASSERT_EQ(PackageFileCount, 2);
    // Both names are stored lowered, as "menu.mng".
    EXPECT_EQ(PackageTable[0].Name, PackageTable[1].Name);
    EXPECT_NE(PackageTable[0].Position, PackageTable[1].Position);

    FileError = 0;
    // SeekPackageMenu moves the open stream, so the package bytes must be opened as the menu
    // stream first.
    OpenMenuMemory(out);
    // The lookup takes the first of the two equal names, so the 10 bytes read are the first
    // file's.
    ASSERT_TRUE(SeekPackageMenu("Menu.MNG"));
    std::string got(10, '\0');
    CurrentMenuStream()->Read(&got[0], got.size());
    EXPECT_EQ(got, "first copy");
    CloseMenuFile();
}

TEST(PackageLookup, SeekThenReadTheMenuInPlace) {
    TempDir dir;
    MenuDocument first = SampleMenu(2), second = SampleMenu(3);
    first.Title = "First menu";
    second.Title = "Second menu";
    ASSERT_TRUE(SaveMenuDocument(first, "First.mng", dir.Folder(), false, true));
    ASSERT_TRUE(SaveMenuDocument(second, "Second.mng", dir.Folder(), false, true));
    ASSERT_TRUE(Pack(dir, "Autorun.exe", {dir.Path("First.mng"), dir.Path("Second.mng")}));
    ASSERT_TRUE(ReadPackageFile(dir.Path("Autorun.exe")));

    FileError = 0;
    // The package itself is opened as the menu file, so the seek positions inside it.
    OpenMenuFile("Autorun.exe", dir.Folder(), fmRead, false);
    ASSERT_TRUE(SeekPackageMenu("SECOND.MNG"));
    MenuHeader h;
    // After the seek, the header, the title and AnimateTitle read in that order from the second
    // menu's data.
    ASSERT_TRUE(ReadMenuHeader(h));
    EXPECT_EQ(h.buttonCount, 3);
    EXPECT_EQ(ReadTextField(), "Second menu");
    EXPECT_EQ(ReadIntField(), second.AnimateTitle);

    // Back to the default menu and read it whole, pictures included.
    ASSERT_TRUE(SeekPackageMenu("first.mng"));
    MenuDocument back;
    // Seeking back to an earlier menu after reading further works too. The whole document, glyphs
    // included, reads from there.
    ASSERT_TRUE(ReadMenuDocumentFromStream(back, true));
    EXPECT_EQ(FileError, 0);
    EXPECT_EQ(back.Title, "First menu");
    ASSERT_EQ(back.Buttons.size(), 2u);
    EXPECT_EQ(back.Buttons[1].Caption, first.Buttons[1].Caption);
    ASSERT_EQ(back.Glyph[2].Width(), first.Glyph[2].Width());
    EXPECT_TRUE(std::equal(first.Glyph[2].Pixels(), first.Glyph[2].Pixels() + 30 * 14, back.Glyph[2].Pixels()));

    // The position is taken before a failing seek, to show that the seek leaves it alone.
    const int64_t before = CurrentMenuStream()->Position();
    MessageRecorder rec;
    EXPECT_FALSE(SeekPackageMenu("Missing.MNG"));
    EXPECT_EQ(FileError, 1);
    // The warning names the lowered query, after two carriage returns.
    ExpectOneMessage(rec, "Could not locate specified package:\r\rmissing.mng", mtWarning, "unknown menu");
    EXPECT_EQ(CurrentMenuStream()->Position(), before);
    CloseMenuFile();
}

TEST(PackageLookup, ReadPackageOpensTheNameInTheProgramFolder) {
    const Bytes out = PackedBytes({{"menu.mng", Text("m")}});
    // The process id keeps names of concurrent runs apart. ReadPackage looks for the name in the
    // program folder.
    const std::string name = "package-test-" + std::to_string(fs::ProcessId()) + ".exe";
    WriteBytes(fs::ProgramFolder() + name, out);
    const bool ok = ReadPackage(name);
    // The file is removed before the checks, so a failing expectation does not leave it behind.
    fs::RemoveFile(fs::ProgramFolder() + name);
    EXPECT_TRUE(ok);
    EXPECT_EQ(PackageTable[0].Name, "menu.mng");
}

TEST(PackageReader, DamagedPackagesAreRefused) {
    const Bytes player = Player();
    const size_t L = player.size();
    const Bytes good = PackedBytes({{"a.mng", Text("aaaa")}, {"b.mng", Text("bbbbbb")}}, player);
    const size_t S = good.size();
    // entry0 is the position field of the first entry, after the header and its 256-byte name;
    // entry1 is 260 bytes later.
    const size_t entry0 = L + 19 + 256, entry1 = entry0 + 260;
    // Trailers pointing at offset 0, into the trailer or past the end give the address message.
    // Every other refusal gives the packed-files one.
    const std::string address = "Invalid menu address.", packed = "Could not retrieve packed files";

    // Worked offsets: trailer S - 2 means offset S - 3, inside the trailer. S - 7 means S - 8,
    // where "FPAK" is written but no header fits. Position S - 4 + 2 means S - 3, one past where
    // the data ends. Position 0 means -1. L + 20 means L + 19, the first table byte. The
    // out-of-order case gives entry1 a smaller value than entry0.
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        std::string message;
    } cases[] = {
        {"the bare player, ending in zeros", [&](Bytes& d) { d.assign(player.begin(), player.end()); d.insert(d.end(), 4, 0); }, packed},
        {"a file too short for a trailer", [](Bytes& d) { d.assign({1, 0, 0}); }, packed},
        {"trailer points at the first byte", [&](Bytes& d) { PutI32(d, S - 4, 1); }, address},
        {"trailer points into itself", [&](Bytes& d) { PutI32(d, S - 4, int64_t(S) - 2); }, address},
        {"trailer points past the end", [&](Bytes& d) { PutI32(d, S - 4, 0x7FFFFFFF); }, address},
        {"negative trailer", [&](Bytes& d) { PutI32(d, S - 4, -1000); }, packed},
        {"trailer not at FPAK", [&](Bytes& d) { PutI32(d, S - 4, L + 2); }, packed},
        {"FPAK right before the trailer", [&](Bytes& d) { std::memcpy(&d[S - 8], "FPAK", 4); PutI32(d, S - 4, S - 7); }, packed},
        {"no files", [&](Bytes& d) { d[L + 18] = 0; }, packed},
        {"more than 99 files", [&](Bytes& d) { d[L + 18] = 100; }, packed},
        {"table runs past the end", [&](Bytes& d) { d[L + 18] = 3; }, packed},
        {"text field longer than the file", [&](Bytes& d) { PutI32(d, L + 8, 0x7FFFFFF0); }, packed},
        {"wrong field type", [&](Bytes& d) { d[L + 12] = 4; }, packed},
        {"position past the end", [&](Bytes& d) { PutI32(d, entry1, 0x7FFFFFFF); }, packed},
        {"position one past the data", [&](Bytes& d) { PutI32(d, entry1, int64_t(S) - 4 + 2); }, packed},
        {"negative position", [&](Bytes& d) { PutI32(d, entry0, -5); }, packed},
        {"position of zero", [&](Bytes& d) { PutI32(d, entry0, 0); }, packed},
        {"position inside the table", [&](Bytes& d) { PutI32(d, entry0, L + 20); }, packed},
        {"positions out of order", [&](Bytes& d) { PutI32(d, entry1, Int32At(d, entry0) - 1); }, packed},
    };
    // The title set here is the caption ExpectOneMessage checks.
    SetAppTitle("Halvane");
    // A table read before must not survive a refusal.
    ASSERT_TRUE(ReadPackageMemory(good));
    for (const Case& c : cases) {
        // Each case damages its own copy of the good package.
        Bytes bytes = good;
        c.damage(bytes);
        MessageRecorder rec;
        FileError = 0;
        EXPECT_FALSE(ReadPackageMemory(bytes)) << c.what;
        EXPECT_EQ(FileError, 1) << c.what;
        ExpectOneMessage(rec, c.message, mtError, c.what);
        // After any refusal the table is empty, the stream is closed and no lookup finds a name.
        EXPECT_TRUE(TableIsEmpty()) << c.what;
        EXPECT_EQ(CurrentMenuStream(), nullptr) << c.what;
        std::string name = "a.mng";
        EXPECT_FALSE(PackageHasMenu(name)) << c.what;
    }
}

TEST(PackageReader, ReadsAtTheEdgesOfTheFileAreAccepted) {
    // The last file may end right at the trailer and a file may be empty.
    Bytes out = PackedBytes({{"a.mng", {}}, {"b.mng", {}}});
    ASSERT_TRUE(ReadPackageMemory(out));
    // An empty file may sit exactly at the trailer's start, size - 4, and two empty files may
    // share that position.
    EXPECT_EQ(PackageTable[0].Position, int32_t(out.size() - 4));
    EXPECT_EQ(PackageTable[1].Position, int32_t(out.size() - 4));
    // A smaller package read after a larger one leaves no names of the first.
    ASSERT_TRUE(ReadPackageMemory(PackedBytes({{"a.mng", Text("1")}, {"b.mng", Text("2")}, {"c.mng", Text("3")}})));
    ASSERT_TRUE(ReadPackageMemory(PackedBytes({{"z.mng", Text("9")}})));
    std::string c = "c.mng";
    // The three-file table was fully replaced, so "c.mng" from it is not found.
    EXPECT_FALSE(PackageHasMenu(c));
    EXPECT_EQ(PackageFileCount, 1);
}

TEST(PackageWriter, RefusalsReportAndWriteNothing) {
    TempDir dir;
    WriteBytes(dir.Path("menu.mng"), Text("menu"));
    const std::string menu = dir.Path("menu.mng");
    // The 257-character name is never written to disk, yet the length message is expected. Length
    // therefore decides that case, and the message shows only the file name. The 100-entry case
    // repeats one path.
    struct Case {
        const char* what;
        std::vector<std::string> files;
        std::string message;
    } cases[] = {
        {"a missing file", {menu, dir.Path("gone.mng")}, "Could not find all files."},
        {"a folder instead of a file", {menu, dir.Folder()}, "Could not find all files."},
        {"no files", {}, "There are no menu files to pack."},
        {"all 100 entries filled", std::vector<std::string>(100, menu), "A package can hold at most 99 menu files."},
        {"a name longer than the table holds", {menu, dir.Path(std::string(257, 'n'))},
         "The name of a menu file is too long to be packed (more than 256 characters):\r\r" + std::string(257, 'n')},
    };
    for (const Case& c : cases) {
        MessageRecorder rec;
        EXPECT_FALSE(Pack(dir, "out.exe", c.files)) << c.what;
        EXPECT_EQ(FileError, 1) << c.what;
        ExpectOneMessage(rec, c.message, mtError, c.what);
        // A refusal creates neither the output nor a temporary file; only menu.mng remains.
        EXPECT_FALSE(fs::FileExists(dir.Path("out.exe"))) << c.what;
        EXPECT_TRUE(NoOtherFiles(dir, 1)) << c.what;
    }
}

TEST(PackageWriter, CarriedPlayerIsCheckedBeforeUse) {
    TempDir dir;
    WriteBytes(dir.Path("menu.mng"), Text("menu"));
    const Bytes player = Player();
    // A 0x300-byte program whose only section ends at 0x300, the image end.
    Bytes carrier = MakePe({{0x200, 0x100}}, 0x300);
    std::string error;
    // AttachPlayer appends "ApEX", the player, and a trailer holding the offset of "ApEX" itself
    // (with no +1, unlike the package trailer).
    ASSERT_TRUE(AttachPlayer(carrier, player, error)) << error;
    const int64_t S = int64_t(carrier.size());
    const std::string noPlayer = "Could not retrieve menu executable";
    // "Offset leaving no player" puts "ApEX" at S - 8 and points at it, leaving zero bytes before
    // the trailer. "Offset inside the trailer" points at S - 6.
    struct Case {
        const char* what;
        std::function<void(Bytes&)> change;
        std::string message;
    } cases[] = {
        {"a program that carries nothing", [](Bytes& d) { d = MakePe({{0x200, 0x100}}, 0x300); }, noPlayer},
        {"a file shorter than a trailer", [](Bytes& d) { d.assign({'A', 'p', 'E'}); }, noPlayer},
        {"offset not at ApEX", [](Bytes& d) { PutI32(d, d.size() - 4, 0x100); }, noPlayer},
        {"negative offset", [](Bytes& d) { PutI32(d, d.size() - 4, -4); }, noPlayer},
        {"offset past the end", [](Bytes& d) { PutI32(d, d.size() - 4, 0x7FFFFFF0); }, noPlayer},
        {"offset leaving no player", [&](Bytes& d) { std::memcpy(&d[S - 8], "ApEX", 4); PutI32(d, S - 4, S - 8); }, noPlayer},
        {"offset inside the trailer", [&](Bytes& d) { PutI32(d, S - 4, S - 6); }, noPlayer},
    };
    for (const Case& c : cases) {
        Bytes bytes = carrier;
        c.change(bytes);
        WriteBytes(dir.Path("carrier.exe"), bytes);
        MessageRecorder rec;
        ClearPackageFiles();
        // The file list is reset for each case, since WritePackage reads PackageFiles.
        PackageFiles[0] = dir.Path("menu.mng");
        FileError = 0;
        // With a third argument, WritePackage takes the player carried by that program.
        EXPECT_FALSE(WritePackage(dir.Folder(), "out.exe", dir.Path("carrier.exe"))) << c.what;
        // The stream is closed even after a refusal, so nothing stays open into the next case.
        CloseMenuFile();
        EXPECT_EQ(FileError, 1) << c.what;
        ExpectOneMessage(rec, c.message, mtError, c.what);
        EXPECT_FALSE(fs::FileExists(dir.Path("out.exe"))) << c.what;
    }

    // A sound carrier gives its player byte for byte.
    WriteBytes(dir.Path("carrier.exe"), carrier);
    FileError = 0;
    ASSERT_TRUE(WritePackage(dir.Folder(), "out.exe", dir.Path("carrier.exe")));
    CloseMenuFile();
    ASSERT_EQ(FileError, 0);
    const Bytes out = ReadBytes(dir.Path("out.exe"));
    EXPECT_TRUE(std::equal(player.begin(), player.end(), out.begin()));
    // The package follows the player directly, so the trailer is the player length plus one.
    EXPECT_EQ(Int32At(out, out.size() - 4), int32_t(player.size() + 1));
}

TEST(PackageWriter, WithoutTheEditorBesideItNothingIsWritten) {
    TempDir dir;
    WriteBytes(dir.Path("menu.mng"), Text("menu"));
    // The test needs the editor to be absent from the default carrier path.
    ASSERT_FALSE(fs::FileExists(DefaultCarrierPath()));
    EXPECT_EQ(fs::ExtractName(DefaultCarrierPath()), "Halvane Menu Editor.exe");
    MessageRecorder rec;
    ClearPackageFiles();
    PackageFiles[0] = dir.Path("menu.mng");
    FileError = 0;
    // Without a carrier argument, WritePackage uses DefaultCarrierPath.
    EXPECT_FALSE(WritePackage(dir.Folder(), "out.exe"));
    CloseMenuFile();
    EXPECT_EQ(FileError, 1);
    ExpectOneMessage(rec,
                     "The wizard cannot locate the Menu Editor (Halvane Menu Editor.exe) which is required to "
                     "create the autorun application.",
                     mtError, "no editor");
    EXPECT_FALSE(fs::FileExists(dir.Path("out.exe")));
}

TEST(PackageWriter, OnlyYesOverwritesAnExistingFile) {
    TempDir dir;
    WriteBytes(dir.Path("menu.mng"), Text("menu"));
    const Bytes old = Text("the autorun application from yesterday");
    // Only mrYes counts as agreement; mrOk is refused like No and Cancel.
    for (int answer : {mrNo, mrCancel, mrOk, mrYes}) {
        WriteBytes(dir.Path("Autorun.exe"), old);
        // The recorder is constructed with the answer to give the overwrite question.
        MessageRecorder rec(answer);
        const bool ok = Pack(dir, "Autorun.exe", {dir.Path("menu.mng")});
        ExpectOneMessage(rec, "File exists, do you wish to overwrite it?", mtConfirmation, "answer " + std::to_string(answer));
        // Menu plus Autorun.exe, whatever the answer, so no temporary file is left.
        EXPECT_TRUE(NoOtherFiles(dir, 2));
        if (answer != mrYes) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(FileError, 1);
            // A refused overwrite leaves the old bytes as they were.
            EXPECT_EQ(ReadBytes(dir.Path("Autorun.exe")), old) << "answer " << answer;
            continue;
        }
        EXPECT_TRUE(ok);
        EXPECT_TRUE(ReadPackageFile(dir.Path("Autorun.exe")));
        EXPECT_EQ(PackageTable[0].Name, "menu.mng");
    }
}

TEST(PackageWriter, TheOldFileStaysUntilThePackageIsClosedComplete) {
    TempDir dir;
    WriteBytes(dir.Path("menu.mng"), Text("menu"));
    const Bytes old = Text("old");
    WriteBytes(dir.Path("Autorun.exe"), old);
    MessageRecorder rec(mrYes);
    SetFiles({dir.Path("menu.mng")});
    FileError = 0;
    // True here means the package is written but its stream is still open.
    ASSERT_TRUE(WritePackageWithPlayer(dir.Folder(), "Autorun.exe", Player()));
    // Until the caller closes the stream, a failure can still drop the new file.
    EXPECT_EQ(ReadBytes(dir.Path("Autorun.exe")), old);
    // Closing the stream is what puts the new file in place of the old one.
    CloseMenuFile();
    EXPECT_EQ(FileError, 0);
    EXPECT_TRUE(ReadPackageFile(dir.Path("Autorun.exe")));
    EXPECT_TRUE(NoOtherFiles(dir, 2));
}

TEST(PlayerCarrier, ImageEndFromTheHeaders) {
    // The image ends at the furthest raw data. 0x600 + 0x200 = 0x800 even when that section is
    // listed first. A section without raw data is ignored. Symbols add 0x400 + 3 * 18 + 20 =
    // 0x442. With no sections the image ends at SizeOfHeaders, 0x200. Section data ending at 0x600
    // in a 0x500-byte file gives -1.
    struct Case {
        const char* what;
        Bytes program;
        int64_t end;
    } cases[] = {
        {"sections in order", MakePe({{0x200, 0x400}, {0x600, 0x200}}, 0x900), 0x800},
        {"the last section is not last in the table", MakePe({{0x600, 0x200}, {0x200, 0x400}}, 0x800), 0x800},
        {"a section without raw data", MakePe({{0x200, 0x200}, {0, 0}}, 0x500), 0x400},
        {"symbol and string tables behind the sections", MakePe({{0x200, 0x200}}, 0x600, 0x400, 3, 20), 0x400 + 54 + 20},
        {"no sections", MakePe({}, 0x300), 0x200},
        {"not a program", Text("\x7F" "ELF and more text than a DOS header needs, surely, to be read at all"), -1},
        {"section beyond the file", MakePe({{0x200, 0x400}}, 0x500), -1},
        {"string table beyond the file", MakePe({{0x200, 0x200}}, 0x500, 0x400, 3, 0x1000), -1},
        {"empty", {}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(PeImageEnd(c.program), c.end) << c.what;

    Bytes bad = MakePe({{0x200, 0x200}}, 0x400);
    // e_lfanew far past the file must give -1 rather than a read outside it.
    PutI32(bad, 0x3C, 0x7FFFFFF0);
    EXPECT_EQ(PeImageEnd(bad), -1) << "PE header outside the file";
    bad = MakePe({{0x200, 0x200}}, 0x400);
    // 0xFFFF sections of 40 bytes each run far past 0x400.
    bad[0x86] = 0xFF, bad[0x87] = 0xFF;
    EXPECT_EQ(PeImageEnd(bad), -1) << "section table outside the file";
}

TEST(PlayerCarrier, AttachExtractAndReplace) {
    TempDir dir;
    // The image ends at 0x500, exactly the file size.
    const Bytes program = MakePe({{0x200, 0x300}}, 0x500);
    Bytes withOverlay = program;
    withOverlay.insert(withOverlay.end(), 100, 0x55);  // data the loader never reads
    const Bytes first = Player(777, 1), second = Player(1234, 2);
    std::string error;

    Bytes carrier = withOverlay;
    // The cut is at the image end, so the 100-byte overlay is dropped.
    ASSERT_TRUE(AttachPlayer(carrier, first, error)) << error;
    // 0x500 + 4 ("ApEX") + 777 + 4 (trailer).
    ASSERT_EQ(carrier.size(), program.size() + 4 + first.size() + 4);
    EXPECT_TRUE(std::equal(program.begin(), program.end(), carrier.begin()));
    EXPECT_EQ(std::string(carrier.begin() + 0x500, carrier.begin() + 0x504), "ApEX");
    // The trailer holds the offset of "ApEX", 0x500.
    EXPECT_EQ(Int32At(carrier, carrier.size() - 4), 0x500);

    Bytes got;
    // The same player comes back from memory here and from the file below.
    ASSERT_TRUE(ExtractCarriedPlayer(carrier, got, error));
    EXPECT_EQ(got, first);
    WriteBytes(dir.Path("carrier.exe"), carrier);
    FileError = 0;
    ASSERT_TRUE(LoadCarriedPlayer(dir.Path("carrier.exe"), got));
    EXPECT_EQ(got, first);

    // Attaching again replaces the copy instead of stacking a second one.
    ASSERT_TRUE(AttachPlayer(carrier, second, error)) << error;
    // The cut is again at the image end 0x500, so the first player, its marker and its trailer go
    // with it.
    EXPECT_EQ(carrier.size(), program.size() + 8 + second.size());
    // Count includes overlapping matches, so exactly one marker is left anywhere in the file.
    EXPECT_EQ(Count(carrier, "ApEX"), 1u);
    ASSERT_TRUE(ExtractCarriedPlayer(carrier, got, error));
    EXPECT_EQ(got, second);

    // The symbol table stays with the program; only what follows it goes.
    Bytes withSymbols = MakePe({{0x200, 0x200}}, 0x600, 0x400, 3, 20);
    // The symbol table ends at 0x400 + 3 * 18 + 20 = 0x442, and the marker goes there.
    const size_t symbolsEnd = 0x400 + 54 + 20;
    ASSERT_TRUE(AttachPlayer(withSymbols, first, error)) << error;
    EXPECT_EQ(Int32At(withSymbols, withSymbols.size() - 4), int32_t(symbolsEnd));
    // PointerToSymbolTable still points at the kept table.
    EXPECT_EQ(Int32At(withSymbols, 0x8C), 0x400);
}

TEST(PlayerCarrier, AttachRefusals) {
    std::string error;
    Bytes notPe = Text("plain text, not a program at all; long enough for the header checks");
    EXPECT_FALSE(AttachPlayer(notPe, Player(), error));
    Bytes signedPe = MakePe({{0x200, 0x200}}, 0x500);
    // Offset 0x128 is the PE32+ security entry. A table at 0x400 of 0x100 bytes makes the program
    // look signed.
    PutI32(signedPe, 0x98 + 112 + 32, 0x400);
    PutI32(signedPe, 0x98 + 112 + 36, 0x100);
    const Bytes before = signedPe;
    // A signed program is refused and left byte for byte unchanged.
    EXPECT_FALSE(AttachPlayer(signedPe, Player(), error));
    EXPECT_EQ(signedPe, before) << "a refused program is left as it was";
    Bytes program = MakePe({{0x200, 0x200}}, 0x400);
    // An empty player is refused.
    EXPECT_FALSE(AttachPlayer(program, {}, error));

    Bytes none;
    // A program with no marker carries nothing.
    EXPECT_FALSE(ExtractCarriedPlayer(MakePe({{0x200, 0x200}}, 0x400), none, error));
    // Four bytes with only the marker have no player and no trailer.
    EXPECT_FALSE(ExtractCarriedPlayer(Text("ApEX"), none, error));
}

// A real program of the Windows build: this one under Wine, the player natively.
TEST(PlayerCarrier, RealProgramRoundTrip) {
#ifdef _WIN32
    const Bytes self = ReadBytes(fs::ProgramPath());
#else
    // HALVANE_WIN_PLAYER is the path of the Windows player, given to the build.
    const Bytes self = ReadBytes(HALVANE_WIN_PLAYER);
    ASSERT_FALSE(self.empty()) << "no Windows player at " HALVANE_WIN_PLAYER " (tools/build.sh builds it first)";
#endif
    const int64_t end = PeImageEnd(self);
    // More than 0x200 means section data lies beyond the headers.
    ASSERT_GT(end, 0x200) << "not a PE program";
    EXPECT_LE(end, int64_t(self.size()));
    Bytes carrier = self;
    std::string error;
    const Bytes player = Player(4096, 3);
    ASSERT_TRUE(AttachPlayer(carrier, player, error)) << error;
    // The first end bytes of the program are kept unchanged.
    EXPECT_TRUE(std::equal(self.begin(), self.begin() + end, carrier.begin()));
    // Appended data does not count toward the image, so the end stays the same.
    EXPECT_EQ(PeImageEnd(carrier), end);
    Bytes got;
    ASSERT_TRUE(ExtractCarriedPlayer(carrier, got, error));
    EXPECT_EQ(got, player);
}

TEST(PeCertificate, PayloadEndFromTheHeaders) {
    const Bytes program = MakePe({{0x200, 0x200}}, 0x400);
    // The program is already a multiple of eight, so the table starts at 0x400 and the file
    // becomes 0x500.
    const Bytes signedProgram = Signed(program, 0x100);  // table at 0x400
    const size_t entry = SecurityEntry(program);
    // Works on a copy, so each case damages its own file.
    const auto with = [](Bytes d, std::function<void(Bytes&)> change) {
        change(d);
        return d;
    };
    // Examples: MakePe32(0x3F9) is padded to 0x400 and still ends at the table. In the wrap case
    // 0xFFFFFF00 + 0x600 is 0x500 in 32 bits, equal to the file size, yet the whole file is kept.
    // A table at 0x100 of 0x400 bytes ends the file but starts in the headers. A 151-byte optional
    // header ends short of the entry's last byte at 152. With four entries, index 4 is absent. At
    // 0x4FC only the signature fits.
    struct Case {
        const char* what;
        Bytes file;
        int64_t end;
    } cases[] = {
        {"unsigned", program, 0x400},
        {"signed", signedProgram, 0x400},
        {"signed 32-bit program", Signed(MakePe32(0x3F9), 0x20), 0x400},
        {"data appended after signing", with(signedProgram, [](Bytes& d) { d.push_back(1); }), 0x501},
        {"table beyond the end", with(signedProgram, [&](Bytes& d) { PutI32(d, entry + 4, 0x101); }), 0x500},
        {"table short of the end", with(signedProgram, [&](Bytes& d) { PutI32(d, entry + 4, 0xFF); }), 0x500},
        {"table of size zero at the end", with(program, [&](Bytes& d) { PutI32(d, entry, 0x400); }), 0x400},
        {"offset and size wrap around 32 bits",
         with(signedProgram, [&](Bytes& d) { PutI32(d, entry, -0x100); PutI32(d, entry + 4, 0x600); }), 0x500},
        {"table over the headers",
         with(signedProgram, [&](Bytes& d) { PutI32(d, entry, 0x100); PutI32(d, entry + 4, 0x400); }), 0x500},
        {"directory of four entries", with(signedProgram, [](Bytes& d) { PutI32(d, 0x98 + 108, 4); }), 0x500},
        {"optional header ending before the entry", with(signedProgram, [](Bytes& d) { d[0x94] = 112 + 39; }), 0x500},
        {"unknown optional header", with(signedProgram, [](Bytes& d) { d[0x99] = 0x03; }), 0x500},
        {"PE header past the end", with(signedProgram, [](Bytes& d) { PutI32(d, 0x3C, 0x7FFFFFF0); }), 0x500},
        {"PE header at the last bytes", with(signedProgram, [](Bytes& d) { PutI32(d, 0x3C, 0x4FC); }), 0x500},
        {"no PE signature", with(signedProgram, [](Bytes& d) { d[0x81] = 'X'; }), 0x500},
        {"no MZ", with(signedProgram, [](Bytes& d) { d[0] = 'X'; }), 0x500},
        {"shorter than a DOS header", Bytes(0x3F, 'M'), 0x3F},
        {"empty", {}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PayloadEndOf(c.file), c.end) << c.what;
        // Both functions give the same first candidate.
        EXPECT_EQ(PayloadEndsOf(c.file).front(), c.end) << c.what;
    }
    // Cut anywhere, the headers may end in the middle of a field: nothing is read
    // outside the bytes (each prefix is its own allocation), and the table no
    // longer ends the file.
    for (size_t n = 0; n < signedProgram.size(); ++n) {
        // Every cut shorter than the signed file returns its own length, 0x400 and below included.
        const Bytes prefix(signedProgram.begin(), signedProgram.begin() + n);
        ASSERT_EQ(PayloadEndOf(prefix), int64_t(n)) << n << " bytes";
    }
}

TEST(PeCertificate, PaddingBeforeTheTableIsZerosToAMultipleOfEight) {
    // The data ends k bytes before the table; its last byte is not zero.
    for (size_t k = 0; k < 8; ++k) {
        // The data ends k bytes short of 0x400, so signing pads exactly k zeros.
        Bytes d = MakePe({{0x200, 0x200}}, 0x400 - k);
        // The last data byte is not zero, so the run of zeros is only the padding.
        d.back() = 0x7E;
        const Bytes s = Signed(d, 0x40);
        std::vector<int64_t> expected;
        // Candidates run from the table back across the padding. For k = 3 they are 0x400, 0x3FF,
        // 0x3FE, 0x3FD.
        for (size_t i = 0; i <= k; ++i) expected.push_back(0x400 - int64_t(i));
        EXPECT_EQ(PayloadEndsOf(s), expected) << k << " bytes of padding";
    }
    // Zeros of the data itself before the table are also candidates; at most seven.
    Bytes zeros = MakePe({{0x200, 0x200}}, 0x400);
    // The last 12 bytes are zero and 0x400 is aligned, so signing adds no padding. The candidates
    // still stop seven steps back, at 0x3F9.
    std::fill(zeros.end() - 12, zeros.end(), 0);
    EXPECT_EQ(PayloadEndsOf(Signed(zeros, 0x40)),
              (std::vector<int64_t>{0x400, 0x3FF, 0x3FE, 0x3FD, 0x3FC, 0x3FB, 0x3FA, 0x3F9}));
    // A table off the alignment was not padded for.
    Bytes odd = Signed(MakePe({{0x200, 0x200}}, 0x400), 0x40);
    // Three zeros are inserted, so the table moves to 0x403.
    odd.insert(odd.begin() + 0x400, {0, 0, 0});
    PutI32(odd, SecurityEntry(odd), 0x403);
    // 0x403 is not a multiple of eight, so the zeros before it are not taken for padding and only
    // the table offset is a candidate.
    EXPECT_EQ(PayloadEndsOf(odd), (std::vector<int64_t>{0x403}));
    // Unsigned: only the end of the file.
    EXPECT_EQ(PayloadEndsOf(zeros), (std::vector<int64_t>{0x400}));
}

TEST(PeCertificate, RemoveSignature) {
    // 0x3FD bytes, so signing adds three zeros up to 0x400.
    const Bytes program = MakePe({{0x200, 0x200}}, 0x3FD);
    const size_t entry = SecurityEntry(program);
    Bytes padded = program;
    padded.resize(0x400, 0);

    Bytes s = Signed(program);
    // The file is cut at 0x400 with the padding kept and the security entry zeroed, which matches
    // padded byte for byte.
    EXPECT_TRUE(RemoveSignature(s));
    EXPECT_EQ(s, padded) << "cut before the table, the entry cleared";

    Bytes appended = Signed(program);
    appended.insert(appended.end(), 10, 0x44);
    Bytes expected = appended;
    // Only the entry is cleared, because the table no longer ends the file.
    PutI32(expected, entry, 0);
    PutI32(expected, entry + 4, 0);
    EXPECT_TRUE(RemoveSignature(appended));
    EXPECT_EQ(appended, expected) << "data behind the table stays";

    for (Bytes same : {program, Text("not a program"), Bytes{}}) {
        const Bytes before = same;
        // Nothing signed, no program, or no bytes: false, and the input is left as it was.
        EXPECT_FALSE(RemoveSignature(same));
        EXPECT_EQ(same, before);
    }
}

// A signed autorun executable keeps its package before the certificate table,
// whatever padding the signing added; a trailer ending in zeros next to the
// padding must not be mistaken for it.
TEST(SignedPackage, MenusAreReadBeforeTheCertificateTable) {
    const std::vector<std::pair<std::string, Bytes>> files = {{"main.mng", Text("first menu")},
                                                              {"sub.mng", Text("second")}};
    TempDir dir;
    for (size_t pad = 0; pad < 8; ++pad) {
        // Player lengths that leave each amount of padding after the package.
        const Bytes player = MakePe({{0x200, 0x200}}, 0x400 + (8 - pad) % 8 + 1);
        const Bytes packed = PackedBytes(files, player);
        ASSERT_EQ((8 - packed.size() % 8) % 8, pad);
        ASSERT_TRUE(ReadPackageMemory(packed));
        // A copy of the unsigned table, for comparing after signing.
        const std::array<PackageEntry, kPackageEntries> unsignedTable = PackageTable;

        // With pad 0 the trailer is 0x402, stored as 02 04 00 00. Its zeros sit next to the
        // padding and the table, and the reader must not take them for padding.
        const Bytes s = Signed(packed);
        WriteBytes(dir.Path("Autorun.exe"), s);
        for (int fromFile = 0; fromFile < 2; ++fromFile) {
            const std::string what = std::to_string(pad) + " bytes of padding, from " + (fromFile ? "file" : "memory");
            ASSERT_TRUE(fromFile ? ReadPackageFile(dir.Path("Autorun.exe")) : ReadPackageMemory(s)) << what;
            ASSERT_EQ(PackageFileCount, 2) << what;
            for (int i = 0; i < 2; ++i) {
                EXPECT_EQ(PackageTable[i].Name, unsignedTable[i].Name) << what;
                EXPECT_EQ(PackageTable[i].Position, unsignedTable[i].Position) << what;
                EXPECT_EQ(PackageTable[i].Size, unsignedTable[i].Size) << what;
            }
        }
        FileError = 0;
        // A seek inside the signed bytes must still land on the second menu's data.
        OpenMenuMemory(s);
        ASSERT_TRUE(SeekPackageMenu("SUB.MNG"));
        std::string got(6, '\0');
        CurrentMenuStream()->Read(&got[0], got.size());
        EXPECT_EQ(got, "second");
        CloseMenuFile();
    }

    // Packed after signing, the old way: the package is at the end of the file.
    const Bytes signedPlayer = Signed(MakePe({{0x200, 0x200}}, 0x400));
    // Packing the signed player itself would strip its signature (see the last test). So a plain
    // player of the same length is packed, and its bytes are then replaced. The table then ends
    // where the package begins, not at the end of the file.
    Bytes behind = PackedBytes(files, Player(signedPlayer.size()));
    std::copy(signedPlayer.begin(), signedPlayer.end(), behind.begin());
    ASSERT_TRUE(ReadPackageMemory(behind));
    EXPECT_EQ(PackageTable[1].Size, 6);

    // A package damaged before the table is refused as ever.
    Bytes damaged = Signed(PackedBytes(files, MakePe({{0x200, 0x200}}, 0x400)));
    damaged[0x400] = 'X';  // "FPAK"
    MessageRecorder rec;
    EXPECT_FALSE(ReadPackageMemory(damaged));
    ExpectOneMessage(rec, "Could not retrieve packed files", mtError, "damaged marker");
    EXPECT_TRUE(TableIsEmpty());
}

TEST(SignedPackage, CarriedPlayerIsFoundBeforeTheCarriersTable) {
    TempDir dir;
    WriteBytes(dir.Path("menu.mng"), Text("menu"));
    const Bytes player = Player(1001);
    // The section ends at 0x400 in every case, so any bytes past it are overlay that AttachPlayer
    // cuts.
    for (size_t programSize : {0x400, 0x401, 0x407}) {
        Bytes carrier = MakePe({{0x200, 0x200}}, programSize);
        std::string error;
        ASSERT_TRUE(AttachPlayer(carrier, player, error)) << error;
        // After attaching, the carrier is 0x400 + 8 + 1001 = 2033 bytes. Signed adds seven zeros,
        // next to a trailer of 0x400 stored as 00 04 00 00.
        WriteBytes(dir.Path("carrier.exe"), Signed(carrier));
        Bytes got;
        FileError = 0;
        ASSERT_TRUE(LoadCarriedPlayer(dir.Path("carrier.exe"), got)) << programSize;
        EXPECT_EQ(got, player) << programSize;

        ClearPackageFiles();
        PackageFiles[0] = dir.Path("menu.mng");
        // From the second size on, out.exe already exists, so the overwrite question is answered
        // yes.
        MessageRecorder yes(mrYes);
        ASSERT_TRUE(WritePackage(dir.Folder(), "out.exe", dir.Path("carrier.exe")));
        CloseMenuFile();
        const Bytes out = ReadBytes(dir.Path("out.exe"));
        EXPECT_TRUE(std::equal(player.begin(), player.end(), out.begin())) << programSize;
        // The player comes back without the carrier's padding, since the package starts right
        // after its last byte.
        EXPECT_EQ(Int32At(out, out.size() - 4), int32_t(player.size() + 1)) << programSize;
    }
}

TEST(SignedPackage, PackingASignedPlayerLeavesItsSignatureOut) {
    // 0x3FB bytes, so signing adds five zeros up to 0x400.
    const Bytes program = MakePe({{0x200, 0x200}}, 0x3FB);
    const Bytes signedPlayer = Signed(program);
    const Bytes out = PackedBytes({{"main.mng", Text("menu")}}, signedPlayer);
    Bytes expectedPlayer = signedPlayer;
    // The expected player is the signed one cut at 0x400 with its entry zeroed.
    ASSERT_TRUE(RemoveSignature(expectedPlayer));
    ASSERT_EQ(expectedPlayer.size(), 0x400u);
    EXPECT_TRUE(std::equal(expectedPlayer.begin(), expectedPlayer.end(), out.begin()));
    // The package starts right after the kept padding.
    EXPECT_EQ(std::string(out.begin() + 0x400, out.begin() + 0x404), "FPAK");
    EXPECT_EQ(Int32At(out, SecurityEntry(out)), 0) << "the new executable is not signed";
    EXPECT_EQ(Int32At(out, SecurityEntry(out) + 4), 0);
    // With the entry zeroed, the whole file is payload.
    EXPECT_EQ(PayloadEndOf(out), int64_t(out.size()));
    ASSERT_TRUE(ReadPackageMemory(out));
    EXPECT_EQ(PackageTable[0].Size, 4);
    // Signed again, it reads the same.
    ASSERT_TRUE(ReadPackageMemory(Signed(out)));
    EXPECT_EQ(PackageTable[0].Size, 4);
}
