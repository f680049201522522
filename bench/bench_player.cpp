// The player as a disc drive delivers it: the size of the bare player against a
// budget of 1 MB (every autorun disc carries it, and the drive reads all of it
// before the menu appears).
#include <cstdio>
#include <string>
#include <vector>

#include "FileSys.h"

namespace {

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (FILE* f = fs::OpenRead(path)) {
        for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
        std::fclose(f);
    }
    return bytes;
}

}  // namespace

int main() {
    const std::string playerPath = fs::ProgramFolder() + "..\\player\\Halvane.exe";
    const std::vector<uint8_t> player = ReadAll(playerPath);
    if (player.empty()) {
        std::printf("bench_player: no player at %s\n", playerPath.c_str());
        return 1;
    }
    const double mb = 1024.0 * 1024.0;
    std::printf("bare player: %zu bytes (%.2f MB), budget 1 MB: ratio %.2f %s\n", player.size(), player.size() / mb,
                player.size() / mb, player.size() <= 1024 * 1024 ? "MET" : "NOT MET");
    return 0;
}
