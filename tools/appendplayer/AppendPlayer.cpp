// appendplayer: the build step that puts the player behind a program, so that the
// program can write autorun executables without a separate player file. Runs on
// the build machine, so it uses nothing of the menu core but the carrier format.
//
//   appendplayer PROGRAM.exe PLAYER.exe   attach (or replace) the carried player
//   appendplayer -x PROGRAM.exe OUT.exe   write the carried player to OUT.exe
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PlayerCarrier.h"

namespace {

bool ReadFile(const std::string& path, std::vector<uint8_t>& data) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Written beside the target and moved over it, so a failed step never leaves a
// half-written program that a later incremental build would take as up to date.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& data) {
    const std::string temp = path + ".appendplayer.tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        out.close();
        if (!out) {
            std::remove(temp.c_str());
            return false;
        }
    }
    // Keep the program's permissions (a program built on a POSIX system stays executable).
    std::error_code ec;
    const auto perms = std::filesystem::status(path, ec).permissions();
    if (!ec) std::filesystem::permissions(temp, perms, ec);
    std::remove(path.c_str());
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

int Fail(const std::string& what) {
    std::fprintf(stderr, "appendplayer: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "-x") {
        std::vector<uint8_t> carrier, player;
        std::string error;
        if (!ReadFile(argv[2], carrier)) return Fail(std::string("cannot read ") + argv[2]);
        if (!ExtractCarriedPlayer(carrier, player, error)) return Fail(std::string(argv[2]) + ": " + error);
        if (!WriteFile(argv[3], player)) return Fail(std::string("cannot write ") + argv[3]);
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage:\n"
                     "  appendplayer PROGRAM.exe PLAYER.exe   attach the player behind the program\n"
                     "  appendplayer -x PROGRAM.exe OUT.exe   extract the carried player\n");
        return 2;
    }
    std::vector<uint8_t> program, player;
    std::string error;
    if (!ReadFile(argv[1], program)) return Fail(std::string("cannot read ") + argv[1]);
    if (!ReadFile(argv[2], player)) return Fail(std::string("cannot read ") + argv[2]);
    if (!AttachPlayer(program, player, error)) return Fail(std::string(argv[1]) + ": " + error);
    if (!WriteFile(argv[1], program)) return Fail(std::string("cannot write ") + argv[1]);
    return 0;
}
