// A stand-in for a program on the disc: writes the command line it received and
// the folder it was started in beside itself, so the player's launches can be
// checked.
#include <windows.h>

#include <cstdio>
#include <string>

int main() {
    char exe[MAX_PATH], cwd[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    GetCurrentDirectoryA(MAX_PATH, cwd);
    std::string out = exe;
    out = out.substr(0, out.find_last_of('\\') + 1) + "probe-out.txt";
    // Everything after the program's own name, as the shell passed it.
    std::string line = GetCommandLineA();
    size_t at = line[0] == '"' ? line.find('"', 1) + 1 : line.find(' ');
    std::string args = at == std::string::npos || at >= line.size() ? "" : line.substr(at + 1);
    FILE* f = std::fopen(out.c_str(), "wb");
    if (!f) return 1;
    std::fprintf(f, "args=%s\ncwd=%s\n", args.c_str(), cwd);
    std::fclose(f);
    return 0;
}
