/*
 * Writes setup.log line by line through a C FILE handle and reads single values back through a
 * separate stream, so reading never depends on a SetupLog being open. Create must come before
 * Write; until then, and after Close, Write does nothing.
 */
#include "SetupLog.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Every byte up to the space counts, control characters and NUL included; the unsigned cast keeps
// bytes above 127 from counting.
bool Blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && Blank(s[a])) ++a;
    while (b > a && Blank(s[b - 1])) --b;
    return s.substr(a, b - a);
}

}  // namespace

void SetupLog::Create(const std::string& path) {
    Close();
    // Binary mode keeps the CR LF that Write adds from being turned into CR CR LF.
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) throw std::runtime_error("Cannot create file \"" + path + "\". " + std::strerror(errno));
}

void SetupLog::Write(const std::string& line) {
    if (!file_) return;
    const std::string text = line + "\r\n";
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0)
        throw std::runtime_error("The setup log could not be written. " + std::string(std::strerror(errno)));
}

void SetupLog::LogCreatedFile(const std::string& path) { Write("Created file (" + std::to_string(++files_) + "): " + path); }

void SetupLog::LogCreatedFolder(const std::string& path) {
    Write("Created folder (" + std::to_string(++folders_) + "): " + path);
}

void SetupLog::Close() {
    if (file_) std::fclose(file_);
    // Clearing the handle lets Create and the destructor call Close again without a second fclose.
    file_ = nullptr;
}

std::string ReadLogValue(const std::string& logPath, const std::string& key) {
    std::ifstream in(logPath, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot open file \"" + logPath + "\". " + std::strerror(errno));
    const std::string wanted = Lower(key);
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() < wanted.size() || Lower(line.substr(0, wanted.size())) != wanted) continue;
        // The one character after the key (a space) is not part of the value.
        return line.size() > wanted.size() + 1 ? Trim(line.substr(wanted.size() + 1)) : std::string();
    }
    return {};
}
