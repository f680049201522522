/*
 * Finds the program an Autorun.inf text starts, builds that text for an executable, and writes it
 * beside the target by filling a temporary file and moving it over the old one. If that move fails
 * while a target exists, the target's attributes are cleared and the move is tried once more.
 */
#include "AutorunInf.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "FileSys.h"

std::string AutorunInfOpen(const std::string& text) {
    const size_t size = std::min(text.size(), kMaxAutorunInfBytes);
    for (size_t from = 0; from < size;) {
        size_t end = text.find('\n', from);
        // A line running past the cap is cut at it, so at most the first kMaxAutorunInfBytes are
        // read.
        if (end == std::string::npos || end > size) end = size;
        size_t last = end;
        while (last > from && (text[last - 1] == '\r' || text[last - 1] == ' ')) --last;
        // The key must start the line, without leading blanks; lowercasing lets "OPEN=" match.
        if (last - from >= 5) {
            std::string key = text.substr(from, 5);
            for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (key == "open=") return text.substr(from + 5, last - from - 5);
        }
        // Stepping past the newline; at the cap this ends the loop.
        from = end + 1;
    }
    return {};
}

std::string AutorunInfText(const std::string& exeName) {
    return "[autorun]\r\nopen=" + exeName + "\r\nicon=" + exeName + "\r\n";
}

bool WriteAutorunInf(const std::string& folder, const std::string& exeName) {
    std::string dir = folder;
    if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += fs::Separator();
    const std::string target = dir + "Autorun.inf";
    const std::string text = AutorunInfText(exeName);

    std::string temp;
    std::FILE* f = fs::CreateTempBeside(target, temp);
    if (!f) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size() && fs::FlushToDisk(f);
    const bool closed = std::fclose(f) == 0;
    // On any write or close failure the temporary file is removed and the target is left as it
    // was.
    if (!written || !closed) {
        fs::RemoveFile(temp);
        return false;
    }
    // Discs often carry the file read-only or hidden; Windows refuses to move a
    // file over such a one, so the old file's attributes are cleared and the move
    // tried once more.
    bool moved = fs::MoveOver(temp, target);
    if (!moved && fs::FileExists(target) && fs::ClearAttributes(target)) moved = fs::MoveOver(temp, target);
    if (!moved) fs::RemoveFile(temp);
    return moved;
}
