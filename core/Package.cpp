#include "Package.h"

#include <cstdio>
#include <cstring>
#include <limits>

#include "FileSys.h"
#include "MenuStream.h"
#include "PeCertificate.h"
#include "PlayerCarrier.h"
#include "SharedRoutines.h"
#include "MenuFile.h"

const char* const kEditorExeName = "Halvane Menu Editor.exe";
std::array<std::string, kPackageEntries> PackageFiles;
std::array<PackageEntry, kPackageEntries> PackageTable;
int PackageFileCount = 0;

namespace {

constexpr char kPackageMarker[4] = {'F', 'P', 'A', 'K'};
constexpr uint8_t kPackageVersion[3] = {2, 0, 0};
// "FPAK", the version, an empty text field, a byte field and the file count.
constexpr int64_t kPackageHeaderSize = 4 + 3 + 5 + 6 + 1;
constexpr int64_t kTableEntrySize = static_cast<int64_t>(kPackageNameWidth) + 4;
constexpr int32_t kPositionPlaceholder = 99999;
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

const char* const kNoCarriedPlayer = "Could not retrieve menu executable";
const char* const kBadAddress = "Invalid menu address.";
const char* const kNoPackedFiles = "Could not retrieve packed files";

bool Refuse(const std::string& text) {
    ShowAppMessage(text, mtError, mbOKOnly);
    FileError = 1;
    return false;
}

uint32_t LoadU32(const uint8_t* b) {
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

void PutInt(MenuStream& s, int64_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    const uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
    s.Write(b, 4);
}

class FileReader {
public:
    explicit FileReader(const std::string& path) : f_(fs::OpenRead(path)) {}
    ~FileReader() {
        if (f_) std::fclose(f_);
    }
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    bool Open() const { return f_ != nullptr; }
    int64_t Size() {
        if (!f_ || std::fseek(f_, 0, SEEK_END) != 0) return -1;
        return fs::Tell(f_);
    }
    bool ReadAt(int64_t pos, void* dst, size_t n) {
        return f_ && fs::Seek(f_, pos) && std::fread(dst, 1, n, f_) == n;
    }
    ReadBytesAt Reader() {
        return [this](int64_t pos, void* dst, size_t n) { return ReadAt(pos, dst, n); };
    }

private:
    std::FILE* f_;
};

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& data) {
    FileReader in(path);
    const int64_t size = in.Size();
    if (size < 0) return false;
    data.resize(static_cast<size_t>(size));
    return size == 0 || in.ReadAt(0, data.data(), data.size());
}

void ClearTable() {
    PackageTable.fill(PackageEntry{});
    PackageFileCount = 0;
}

std::string TrimSpaces(const std::string& s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

bool FailRead(const char* text) {
    ShowAppMessage(text, mtError, mbOKOnly);
    CloseMenuFile();
    ClearTable();
    FileError = 1;
    return false;
}

ReadBytesAt StreamReader(MenuStream& s) {
    return [&s](int64_t pos, void* dst, size_t n) { return s.SeekTo(pos) && s.Read(dst, n) == n; };
}

// The offset an int32 trailer ending at end holds, less stored; -1 when the
// file is too short. The package stores its offset plus one, the carrier its
// offset as it is.
int64_t TrailerAt(const ReadBytesAt& read, int64_t end, int stored = 1) {
    uint8_t b[4];
    return end >= 4 && read(end - 4, b, 4) ? int64_t(int32_t(LoadU32(b))) - stored : -1;
}

// Where the data behind a program ends: before a certificate table when the
// file was signed after the data was appended. Of the ends signing may have left
// (PayloadEnds), the first whose trailer points at marker; failing that the
// first, so that a file without the data is reported as before.
int64_t TrailerEnd(const ReadBytesAt& read, int64_t size, const char (&marker)[4], int stored) {
    const std::vector<int64_t> ends = PayloadEnds(read, size);
    for (int64_t end : ends) {
        const int64_t at = TrailerAt(read, end, stored);
        uint8_t b[4];
        if (at >= 0 && at <= end - 8 && read(at, b, 4) && std::memcmp(b, marker, 4) == 0) return end;
    }
    return ends.front();
}

// Reads the table from the current menu stream and closes it. Every position is
// checked against the file before it is kept, so that a damaged or hostile
// package can never send a later read outside it.
bool ReadOpenedPackage() {
    MenuStream& s = *CurrentMenuStream();
    const ReadBytesAt read = StreamReader(s);
    // The package ends with its trailer, before a certificate table if the
    // executable was signed.
    const int64_t size = TrailerEnd(read, s.Size(), kPackageMarker, 1);
    uint8_t b[4] = {0, 0, 0, 0};
    // A file too short for a trailer holds no package, like the bare player.
    const int64_t fpak = TrailerAt(read, size);
    if (fpak == 0 || fpak > size - 4) return FailRead(kBadAddress);
    if (fpak < 0 || !s.SeekTo(fpak) || s.Read(b, 4) != 4 || std::memcmp(b, kPackageMarker, 4) != 0)
        return FailRead(kNoPackedFiles);

    uint8_t version[3];
    s.Read(version, sizeof version);
    ReadTextField();
    ReadByteField();
    const int count = s.Read(b, 1) == 1 ? b[0] : 0;
    const int64_t dataEnd = size - 4;
    const int64_t tableEnd = s.Position() + kTableEntrySize * count;
    if (FileError || count == 0 || count > kMaxPackageFiles || tableEnd > dataEnd) return FailRead(kNoPackedFiles);

    char name[kPackageNameWidth];
    int64_t previous = tableEnd;
    for (int i = 0; i < count; ++i) {
        s.Read(name, sizeof name);
        s.Read(b, 4);
        const int64_t position = int64_t(int32_t(LoadU32(b))) - 1;
        // Files lie behind the table in table order and end before the trailer.
        if (position < previous || position > dataEnd) return FailRead(kNoPackedFiles);
        PackageTable[i].Name = LowerName(TrimSpaces(std::string(name, sizeof name)));
        PackageTable[i].Position = static_cast<int32_t>(position);
        if (i > 0) PackageTable[i - 1].Size = static_cast<int32_t>(position - previous);
        previous = position;
    }
    PackageTable[count - 1].Size = static_cast<int32_t>(dataEnd - previous);
    PackageFileCount = count;
    CloseMenuFile();
    return true;
}

}  // namespace

void ClearPackageFiles() { PackageFiles.fill(std::string()); }

std::string LowerName(std::string name) {
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}

std::string DefaultCarrierPath() { return fs::ProgramFolder() + kEditorExeName; }

bool LoadCarriedPlayer(const std::string& carrierPath, std::vector<uint8_t>& player) {
    player.clear();
    if (!fs::FileExists(carrierPath))
        return Refuse("The wizard cannot locate the Menu Editor (" + fs::ExtractName(carrierPath) +
                      ") which is required to create the autorun application.");
    FileReader in(carrierPath);
    const ReadBytesAt read = in.Reader();
    const int64_t fileSize = in.Size();
    // The player ends before the carrier's certificate table once it is signed.
    const int64_t size = fileSize < 0 ? -1 : TrailerEnd(read, fileSize, kCarrierMarker, 0);
    uint8_t b[4];
    if (size < 8 || !in.ReadAt(size - 4, b, 4)) return Refuse(kNoCarriedPlayer);
    const int32_t x = static_cast<int32_t>(LoadU32(b));
    // The offset comes from the file; one that leaves no room for a player would
    // have the copy read before the start of the file or past its end.
    const int64_t length = CarriedPlayerLength(size, x);
    if (length < 0 || !in.ReadAt(x, b, 4) || std::memcmp(b, kCarrierMarker, 4) != 0)
        return Refuse(kNoCarriedPlayer);
    player.resize(static_cast<size_t>(length));
    if (!in.ReadAt(int64_t(x) + 4, player.data(), player.size())) {
        player.clear();
        return Refuse(kNoCarriedPlayer);
    }
    return true;
}

bool WritePackage(const std::string& folder, const std::string& fileName, const std::string& carrierPath) {
    std::vector<uint8_t> player;
    if (!LoadCarriedPlayer(carrierPath.empty() ? DefaultCarrierPath() : carrierPath, player)) return false;
    return WritePackageWithPlayer(folder, fileName, player);
}

bool WritePackageWithPlayer(const std::string& folder, const std::string& fileName,
                            const std::vector<uint8_t>& givenPlayer) {
    // A signed player's certificate table must not end up inside the package: the
    // new executable is unsigned until its publisher signs it, and signing tools
    // would cut everything from an old table onwards.
    std::vector<uint8_t> player = givenPlayer;
    RemoveSignature(player);
    int count = 0;
    while (count < kPackageEntries && !PackageFiles[count].empty()) ++count;
    // The reader's table keeps an empty entry behind the last file, and a count
    // of 0 would be a package the reader must refuse.
    if (count == 0) return Refuse("There are no menu files to pack.");
    if (count > kMaxPackageFiles) return Refuse("A package can hold at most 99 menu files.");

    for (int i = 0; i < count; ++i) {
        const std::string name = fs::ExtractName(PackageFiles[i]);
        // A longer name cannot be padded to the table's width; cut short it would
        // name another file.
        if (name.size() > kPackageNameWidth)
            return Refuse("The name of a menu file is too long to be packed (more than 256 characters):\r\r" + name);
    }
    int64_t total = static_cast<int64_t>(player.size()) + kPackageHeaderSize + kTableEntrySize * count + 4;
    for (int i = 0; i < count; ++i) {
        const int64_t size = fs::FileExists(PackageFiles[i]) ? FileReader(PackageFiles[i]).Size() : -1;
        if (size < 0) return Refuse("Could not find all files.");
        total += size;
    }
    // Positions and the trailer are int32; a larger package would store wrong ones.
    if (total > kInt32Max) return Refuse("The autorun application would be larger than 2 GB, which it cannot be.");

    const std::string target = folder + fileName;
    if (fs::FileExists(target) &&
        ShowAppMessage("File exists, do you wish to overwrite it?", mtConfirmation, mbYesNoCancel) != mrYes) {
        FileError = 1;
        return false;
    }
    // The old file is replaced only when the new one is complete, so an
    // interrupted write costs the user neither file.
    if (!OpenMenuFile(fileName, folder, fmWrite, false)) return false;
    MenuStream& out = *CurrentMenuStream();
    const int64_t playerLength = static_cast<int64_t>(player.size());
    out.Write(player.data(), player.size());
    out.Write(kPackageMarker, 4);
    out.Write(kPackageVersion, 3);
    WriteField(ftText, 0, "");
    WriteField(ftByte, 0, "");
    const uint8_t k = static_cast<uint8_t>(count);
    out.Write(&k, 1);

    std::vector<int64_t> slots(count);
    for (int i = 0; i < count; ++i) {
        std::string name = fs::ExtractName(PackageFiles[i]);
        name.resize(kPackageNameWidth, ' ');
        out.Write(name.data(), name.size());
        slots[i] = out.Position();
        PutInt(out, kPositionPlaceholder);
    }
    std::vector<int64_t> positions(count);
    std::vector<uint8_t> data;
    for (int i = 0; i < count; ++i) {
        positions[i] = out.Position() + 1;
        if (!ReadWholeFile(PackageFiles[i], data)) throw EMenuFileOpen("Cannot read \"" + PackageFiles[i] + "\".");
        // A file that grew since it was measured must not push a position past
        // what the table can hold.
        if (out.Position() + static_cast<int64_t>(data.size()) + 4 > kInt32Max)
            throw EMenuFileWrite("The autorun application would be larger than 2 GB.");
        out.Write(data.data(), data.size());
    }
    for (int i = 0; i < count; ++i) {
        if (!out.SeekTo(slots[i])) throw EMenuFileWrite("Could not write to \"" + target + "\".");
        PutInt(out, positions[i]);
    }
    if (!out.SeekTo(out.Size())) throw EMenuFileWrite("Could not write to \"" + target + "\".");
    PutInt(out, playerLength + 1);
    MarkMenuFileComplete();
    return true;
}

bool ReadPackage(const std::string& exeName) {
    FileError = 0;
    ClearTable();
    OpenMenuFile(exeName, fs::ProgramFolder(), fmRead, false);
    return ReadOpenedPackage();
}

bool ReadPackageFile(const std::string& path) {
    FileError = 0;
    ClearTable();
    OpenMenuFile(path, "", fmRead, false);
    return ReadOpenedPackage();
}

bool ReadPackageMemory(std::vector<uint8_t> bytes) {
    FileError = 0;
    ClearTable();
    OpenMenuMemory(std::move(bytes));
    return ReadOpenedPackage();
}

bool PackageHasMenu(std::string& name) {
    name = LowerName(name);
    // Empty entries end the table; they name no file.
    if (name.empty()) return false;
    for (const PackageEntry& e : PackageTable)
        if (e.Name == name) return true;
    return false;
}

bool SeekPackageMenu(std::string name) {
    name = LowerName(name);
    for (const PackageEntry& e : PackageTable) {
        if (name.empty() || e.Name != name) continue;
        MenuStream* s = CurrentMenuStream();
        if (s && s->SeekTo(e.Position)) return true;
        FileError = 1;
        return false;
    }
    ShowAppMessage("Could not locate specified package:\r\r" + name, mtWarning, mbOKOnly);
    FileError = 1;
    return false;
}
