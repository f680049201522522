#include "AutorunInf.h"

#include <atomic>
#include <cstdio>

#include "FileSys.h"

std::string AutorunInfText(const std::string& exeName) {
    return "[autorun]\r\nopen=" + exeName + "\r\nicon=" + exeName + "\r\n";
}

bool WriteAutorunInf(const std::string& folder, const std::string& exeName) {
    std::string dir = folder;
    if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += fs::Separator();
    const std::string target = dir + "Autorun.inf";
    const std::string text = AutorunInfText(exeName);

    // The new file sits beside the old one so the move stays on one volume; the
    // process id and a counter keep left-overs of a crashed run out of the way.
    static std::atomic<unsigned> counter{0};
    const std::string stem = target + ".~" + std::to_string(fs::ProcessId()) + "-";
    std::string temp;
    std::FILE* f = nullptr;
    for (int attempt = 0; attempt < 100 && !f; ++attempt) {
        temp = stem + std::to_string(counter++) + ".tmp";
        if (!fs::FileExists(temp)) f = fs::CreateNew(temp);
    }
    if (!f) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    const bool closed = std::fclose(f) == 0;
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
