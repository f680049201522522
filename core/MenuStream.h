// The byte stream under the menu file routines: a file opened for reading, a file
// being written, or a block of memory. Reads past the end deliver fewer bytes and
// raise nothing; a failed write throws EMenuFileWrite, which callers let surface.
//
// A file opened for writing is really written to a new file beside the target.
// Only when the writer has declared the content complete and the new file closed
// cleanly (and, unless it is a scratch file, reached the disk) does it replace
// the target, so an interrupted or failed save or a power cut never costs the
// user the file they had.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "FileSys.h"

class EMenuFileWrite : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EMenuFileOpen : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class MenuStream {
public:
    ~MenuStream();
    MenuStream(const MenuStream&) = delete;
    MenuStream& operator=(const MenuStream&) = delete;

    // Throws EMenuFileOpen when the system refuses.
    static std::unique_ptr<MenuStream> OpenRead(const std::string& path);
    static std::unique_ptr<MenuStream> CreateReplacing(const std::string& path, fs::Durability how);
    static std::unique_ptr<MenuStream> FromMemory(std::vector<uint8_t> data);
    static std::unique_ptr<MenuStream> NewMemory();

    size_t Read(void* dst, size_t n);
    void Write(const void* src, size_t n);
    int64_t Position() const { return pos_; }
    bool SeekTo(int64_t pos);
    int64_t Size() const { return size_; }
    int64_t Remaining() const { return pos_ < size_ ? size_ - pos_ : 0; }
    bool Writing() const { return writing_; }

    // The writer has put down everything it meant to write.
    void MarkComplete() { complete_ = true; }
    // Closes the stream. For a file being written: replaces the target when the
    // content was marked complete and everything reached the disk; otherwise drops
    // the new file and leaves the target as it was. False when a written file did
    // not end up in place.
    bool Finish();
    // Why writing failed, in the system's words; empty when it did not (or when
    // the writer stopped before declaring the content complete).
    const std::string& Failure() const { return failure_; }

    const std::vector<uint8_t>& MemoryData() const { return mem_; }
    const std::string& TargetPath() const { return target_; }

private:
    MenuStream() = default;

    std::FILE* file_ = nullptr;
    bool memory_ = false;
    bool writing_ = false;
    bool complete_ = false;
    bool failed_ = false;
    fs::Durability durability_ = fs::Durability::Flushed;
    std::vector<uint8_t> mem_;
    int64_t pos_ = 0;
    int64_t size_ = 0;
    std::string target_;
    std::string temp_;
    std::string failure_;
};
