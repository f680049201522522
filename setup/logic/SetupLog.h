// "setup.log": what an installation created, one entry per line, read back entry
// by entry by the uninstaller. Lines end in CR LF and are flushed as written, so
// an installation that stops half-way leaves a log of what it did.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>

class SetupLog {
public:
    SetupLog() = default;
    ~SetupLog() { Close(); }
    SetupLog(const SetupLog&) = delete;
    SetupLog& operator=(const SetupLog&) = delete;

    // Creates (or empties) the log; raises std::runtime_error when it cannot.
    void Create(const std::string& path);
    bool IsOpen() const { return file_ != nullptr; }
    // One line as it stands, flushed.
    void Write(const std::string& line);
    // "Created file (n): path" and "Created folder (n): path", each counted on
    // its own from 1 for the life of the program.
    void LogCreatedFile(const std::string& path);
    void LogCreatedFolder(const std::string& path);
    void Close();

private:
    FILE* file_ = nullptr;
    int files_ = 0;
    int folders_ = 0;
};

// The value of the first line of the log that begins with key in any letter
// case: the text after the key and the one space behind it, without leading and
// trailing blanks and control characters. Empty when no line begins so. Raises
// std::runtime_error with the system's reason when the log cannot be read.
std::string ReadLogValue(const std::string& logPath, const std::string& key);
