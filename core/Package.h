// The autorun package: the player executable followed by "FPAK", a table of menu
// file names with their positions, the menu files themselves and a trailer that
// points back at "FPAK". The editor writes it from the player it carries behind
// "ApEX" (PlayerCarrier.h); the player reads the table of its own executable and
// reads menus in place.
//
// Like the menu file routines these report through FileError and the message
// dialog; they raise only where the system fails under a stream being written.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kPackageEntries = 100;
// One entry always stays empty to end the list.
constexpr int kMaxPackageFiles = kPackageEntries - 1;
constexpr size_t kPackageNameWidth = 256;
extern const char* const kEditorExeName;  // "Halvane Menu Editor.exe"

// Full paths of the files to pack, default menu first, ended by the first empty
// entry. Filled by the caller of WritePackage.
extern std::array<std::string, kPackageEntries> PackageFiles;
void ClearPackageFiles();

// Writes folder + fileName (folder ends with a separator): the player carried by
// carrierPath, then the package of PackageFiles. An empty carrierPath means the
// editor's executable in the program's own folder. The output goes through the
// current menu stream, which the caller closes with CloseMenuFile, also after a
// failure; the target is replaced only when the whole package was written.
// False, with FileError set, after a refusal (reported to the user, except a
// declined overwrite).
bool WritePackage(const std::string& folder, const std::string& fileName, const std::string& carrierPath = "");
// The same with the player given directly, for tools that hold a bare player.
// A signed player is packed without its signature (RemoveSignature): the
// autorun executable is signed afterwards, as a whole.
bool WritePackageWithPlayer(const std::string& folder, const std::string& fileName,
                            const std::vector<uint8_t>& player);
// The player behind "ApEX" in carrierPath, with the writer's reports on failure.
// FileError is set on failure.
bool LoadCarriedPlayer(const std::string& carrierPath, std::vector<uint8_t>& player);
std::string DefaultCarrierPath();

// The player-side table: trimmed, lower-case names and the position of each
// file's first byte; Size is the distance to the next file (to the trailer for
// the last). Entries after the last file are empty.
struct PackageEntry {
    std::string Name;
    int32_t Position = 0;
    int32_t Size = 0;
};
extern std::array<PackageEntry, kPackageEntries> PackageTable;
extern int PackageFileCount;

// An executable signed after packing keeps its package before the certificate
// table (PayloadEnds); the readers look there, and the carried player is found
// the same way.
//
// Reads the table of exeName in the program's own folder. Clears FileError first
// and sets it on failure, after reporting; the table is then empty. The file is
// closed afterwards. A file the system cannot open raises EMenuFileOpen, as
// OpenMenuFile does.
bool ReadPackage(const std::string& exeName);
// The same for a full path.
bool ReadPackageFile(const std::string& path);
// The same for a package held in memory.
bool ReadPackageMemory(std::vector<uint8_t> bytes);

// Lowers name (the caller's text changes) and tells whether a file of that name
// is in the table.
bool PackageHasMenu(std::string& name);
// With the package opened as the current menu stream, moves it to the first file
// of that name (compared in lower case). Not found: reports, sets FileError and
// returns false.
bool SeekPackageMenu(std::string name);

// Lower case of the letters A to Z only, as package names are compared.
std::string LowerName(std::string name);
