/*
 * Implements MenuStream over a stdio file or a byte vector, keeping its own position and size so
 * reads stop short at the end instead of failing. Writing to a file goes to a temporary file
 * beside the target. Finish, run on close and by the destructor, flushes and closes it, then moves
 * it over the target or deletes it.
 */
#include "MenuStream.h"

#include <algorithm>
#include <cstring>

#include "FileSys.h"

// Destroying a stream finishes it, so a completed write is still put in place and an incomplete
// one dropped.
MenuStream::~MenuStream() { Finish(); }

std::unique_ptr<MenuStream> MenuStream::OpenRead(const std::string& path) {
    std::FILE* f = fs::OpenRead(path);
    if (!f) throw EMenuFileOpen("Cannot open file \"" + path + "\". " + fs::LastErrorText());
    std::unique_ptr<MenuStream> s(new MenuStream);
    s->file_ = f;
    s->target_ = path;
    // The size is measured once by seeking to the end; a failed tell counts as empty, and the file
    // goes back to its start.
    if (std::fseek(f, 0, SEEK_END) == 0) s->size_ = fs::Tell(f);
    if (s->size_ < 0) s->size_ = 0;
    fs::Seek(f, 0);
    return s;
}

std::unique_ptr<MenuStream> MenuStream::CreateReplacing(const std::string& path, fs::Durability how) {
    std::unique_ptr<MenuStream> s(new MenuStream);
    s->writing_ = true;
    s->target_ = path;
    s->durability_ = how;
    // temp_ receives the temporary file's path; only Finish ever touches target_.
    s->file_ = fs::CreateTempBeside(path, s->temp_);
    if (!s->file_) throw EMenuFileOpen("Cannot create file \"" + path + "\". " + fs::LastErrorText());
    return s;
}

std::unique_ptr<MenuStream> MenuStream::FromMemory(std::vector<uint8_t> data) {
    std::unique_ptr<MenuStream> s(new MenuStream);
    s->memory_ = true;
    s->mem_ = std::move(data);
    s->size_ = static_cast<int64_t>(s->mem_.size());
    return s;
}

std::unique_ptr<MenuStream> MenuStream::NewMemory() {
    std::unique_ptr<MenuStream> s(new MenuStream);
    s->memory_ = true;
    s->writing_ = true;
    return s;
}

size_t MenuStream::Read(void* dst, size_t n) {
    // Reads never pass size_: asking for 10 bytes with 4 left delivers 4, and at the end 0.
    if (n == 0 || pos_ >= size_) return 0;
    size_t avail = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(n), size_ - pos_));
    size_t got = 0;
    if (memory_) {
        std::memcpy(dst, mem_.data() + pos_, avail);
        got = avail;
    } else if (file_) {
        got = std::fread(dst, 1, avail, file_);
    }
    // The position advances by what fread actually delivered.
    pos_ += static_cast<int64_t>(got);
    return got;
}

void MenuStream::Write(const void* src, size_t n) {
    if (!writing_) throw EMenuFileWrite("The file is open for reading only.");
    if (n == 0) return;
    if (memory_) {
        // Writing past the end grows the vector; a gap left by seeking beyond it is zero-filled by
        // resize.
        size_t end = static_cast<size_t>(pos_) + n;
        if (end > mem_.size()) mem_.resize(end);
        std::memcpy(mem_.data() + pos_, src, n);
    } else {
        // A failed or short write records the reason and marks the stream failed, so Finish will
        // not replace the target.
        if (!file_ || std::fwrite(src, 1, n, file_) != n) {
            failed_ = true;
            failure_ = "Could not write to \"" + target_ + "\". " + fs::LastErrorText();
            throw EMenuFileWrite(failure_);
        }
    }
    pos_ += static_cast<int64_t>(n);
    // size_ keeps the furthest byte written, so seeking back to patch earlier bytes does not
    // shorten it.
    size_ = std::max(size_, pos_);
}

bool MenuStream::SeekTo(int64_t pos) {
    if (pos < 0) return false;
    if (!memory_) {
        if (!file_) return false;
        // Reading streams clamp a seek to the end; writing streams may seek past it.
        if (!writing_ && pos > size_) pos = size_;
        if (!fs::Seek(file_, pos)) return false;
    } else if (!writing_ && pos > size_) {
        pos = size_;
    }
    pos_ = pos;
    return true;
}

bool MenuStream::Finish() {
    // Already closed or in memory: any leftover temporary file is removed, and the result repeats
    // an earlier failure.
    if (!file_) {
        if (!temp_.empty()) fs::RemoveFile(temp_), temp_.clear();
        return !failed_;
    }
    bool ok = true;
    if (writing_) {
        // Flushed streams are pushed to the disk, scratch ones only out of the library's buffers.
        const bool written = durability_ == fs::Durability::Flushed ? fs::FlushToDisk(file_) : std::fflush(file_) == 0;
        ok = written && !std::ferror(file_) && !failed_;
    }
    // A failed close also fails the write.
    ok = (std::fclose(file_) == 0) && ok;
    file_ = nullptr;
    if (!writing_) return true;
    if (!ok && failure_.empty()) failure_ = "Could not write to \"" + target_ + "\". " + fs::LastErrorText();
    // The target is replaced only for a complete, cleanly closed write; every other outcome
    // removes the temporary file and returns false.
    if (ok && complete_) {
        if (fs::MoveOver(temp_, target_)) {
            temp_.clear();
            return true;
        }
        failure_ = "Cannot replace \"" + target_ + "\". " + fs::LastErrorText();
    }
    fs::RemoveFile(temp_);
    temp_.clear();
    failed_ = true;
    return false;
}
