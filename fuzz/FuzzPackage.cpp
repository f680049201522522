// Feeds arbitrary bytes to the package reader as the player meets its own
// executable: read the table, then seek to every menu and read its header and
// title in place. Whatever the reader accepts must lie inside the input. The same
// bytes also go through the carrier code, as a program to attach a player to and
// as a carrier to take one from.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "MenuStream.h"
#include "Package.h"
#include "PlayerCarrier.h"
#include "SharedRoutines.h"
#include "MenuFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        SetMessageHook([](const MessageRequest&) { return mrCancel; });
        return true;
    }();
    (void)quiet;
    std::vector<uint8_t> bytes(data, data + size);

    std::string error;
    std::vector<uint8_t> player;
    if (ExtractCarriedPlayer(bytes, player, error) && player.size() + 8 > size) __builtin_trap();
    const int64_t imageEnd = PeImageEnd(bytes);
    if (imageEnd > static_cast<int64_t>(size)) __builtin_trap();
    std::vector<uint8_t> program = bytes;
    const std::vector<uint8_t> standIn = {'M', 'Z', 1, 2, 3};
    if (AttachPlayer(program, standIn, error)) {
        if (!ExtractCarriedPlayer(program, player, error) || player != standIn) __builtin_trap();
        if (PeImageEnd(program) != imageEnd) __builtin_trap();
    }

    if (!ReadPackageMemory(bytes)) return 0;

    const int64_t end = static_cast<int64_t>(size) - 4;
    if (PackageFileCount < 1 || PackageFileCount > kMaxPackageFiles) __builtin_trap();
    for (int i = 0; i < PackageFileCount; ++i) {
        const PackageEntry& e = PackageTable[i];
        if (e.Position < 0 || e.Size < 0 || int64_t(e.Position) + e.Size > end) __builtin_trap();
    }
    if (!PackageTable[PackageFileCount].Name.empty()) __builtin_trap();

    OpenMenuMemory(std::move(bytes));
    for (int i = 0; i < PackageFileCount; ++i) {
        FileError = 0;
        if (!SeekPackageMenu(PackageTable[i].Name)) continue;
        if (CurrentMenuStream()->Position() > PackageTable[i].Position) __builtin_trap();
        MenuHeader h;
        if (ReadMenuHeader(h)) ReadTextField();
    }
    CloseMenuFile();
    return 0;
}
