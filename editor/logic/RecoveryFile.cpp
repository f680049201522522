#include "RecoveryFile.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

#include "FileSys.h"
#include "MenuStream.h"
#include "MenuFile.h"

namespace {

const char kTrailerMark[4] = {'H', 'L', 'V', 'R'};
constexpr size_t kTrailerEnd = 8;              // the text's length and the mark
constexpr size_t kMaxTrailerText = 4 * 1024;   // two paths and a number
// A copy is a menu with its pictures: a few megabytes. Anything far beyond that
// is not one, and is not read into memory to find out.
constexpr int64_t kMaxCopySize = 256 * 1024 * 1024;
const char* const kCopyExtension = ".mng";
// Beside a copy its writer let go but could not remove: the time in the trailer
// of the copy it lets go. A name the half-way files' rule covers too.
const char* const kLetGoMark = ".~saved";
const char* const kSetAsideEnd = " (unreadable).mng";
// Two seconds for another program to let go of the old copy.
constexpr int kMoveAttempts = 40;
constexpr int kMoveRetryMs = 50;

// A run of decimal digits from pos that fits in 64 bits; pos moves past it.
bool ReadNumber(const std::string& s, size_t& pos, uint64_t& value) {
    const size_t start = pos;
    value = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
        const uint64_t digit = static_cast<uint64_t>(s[pos] - '0');
        if (value > (UINT64_MAX - digit) / 10) return false;
        value = value * 10 + digit;
        ++pos;
    }
    return pos > start;
}

void PutUint32(std::vector<uint8_t>& v, uint32_t n) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(n >> (8 * i)));
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t p; (p = text.find("\r\n", start)) != std::string::npos; start = p + 2)
        lines.push_back(text.substr(start, p - start));
    if (start != text.size()) lines.push_back(text.substr(start));
    return lines;
}

bool ReadWhole(const std::string& path, std::vector<uint8_t>& bytes) {
    std::FILE* f = fs::OpenRead(path);
    if (!f) return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const int64_t size = ok ? fs::Tell(f) : -1;
    ok = ok && size >= 0 && size <= kMaxCopySize && fs::Seek(f, 0);
    if (ok) {
        try {
            bytes.resize(static_cast<size_t>(size));
            ok = bytes.empty() || std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    std::fclose(f);
    return ok;
}

// A name the document can be saved under again: no folder in it.
bool IsBareName(const std::string& name) { return name.find_first_of("\\/:") == std::string::npos; }

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::string LowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The time a let-go mark names; false when it names none.
bool ReadLetGoMark(const std::string& path, uint64_t& written) {
    const std::string text = fs::ReadSmallFile(path, 64);
    size_t pos = 0;
    return ReadNumber(text, pos, written) && pos == text.size();
}

uint64_t NowSince1970Ms() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count());
}

}  // namespace

std::string RecoveryFileName(const RecoveryOwner& owner) {
    return std::to_string(owner.processId) + "-" + std::to_string(owner.started) + kCopyExtension;
}

bool RecoveryOwnerOf(const std::string& name, RecoveryOwner& owner, bool* isCopy) {
    size_t pos = 0;
    uint64_t id = 0, started = 0;
    if (!ReadNumber(name, pos, id) || id > ULONG_MAX) return false;
    if (pos >= name.size() || name[pos++] != '-') return false;
    if (!ReadNumber(name, pos, started)) return false;
    if (name.compare(pos, std::string::npos, kCopyExtension) != 0 &&
        name.compare(pos, std::strlen(kCopyExtension) + 2, std::string(kCopyExtension) + ".~") != 0)
        return false;
    owner.processId = static_cast<unsigned long>(id);
    owner.started = started;
    if (isCopy) *isCopy = name.size() == pos + std::strlen(kCopyExtension);
    return true;
}

std::vector<uint8_t> RecoveryCopyBytes(const std::vector<uint8_t>& menu, const RecoveryInfo& info) {
    const std::string text = info.fileName + "\r\n" + info.folder + "\r\n" + std::to_string(info.written) + "\r\n";
    std::vector<uint8_t> bytes(menu);
    bytes.insert(bytes.end(), text.begin(), text.end());
    PutUint32(bytes, static_cast<uint32_t>(text.size()));
    bytes.insert(bytes.end(), kTrailerMark, kTrailerMark + 4);
    return bytes;
}

bool ReadRecoveryCopy(const std::string& path, RecoveryInfo& info, MenuDocument* fields) {
    std::vector<uint8_t> bytes;
    if (!ReadWhole(path, bytes) || bytes.size() < kTrailerEnd) return false;
    const uint8_t* end = bytes.data() + bytes.size();
    if (std::memcmp(end - 4, kTrailerMark, 4) != 0) return false;
    const uint8_t* n = end - kTrailerEnd;
    const uint32_t textSize = uint32_t(n[0]) | uint32_t(n[1]) << 8 | uint32_t(n[2]) << 16 | uint32_t(n[3]) << 24;
    if (textSize > kMaxTrailerText || textSize > bytes.size() - kTrailerEnd) return false;
    const size_t menuSize = bytes.size() - kTrailerEnd - textSize;
    const std::vector<std::string> lines =
        Lines(std::string(reinterpret_cast<const char*>(bytes.data() + menuSize), textSize));
    size_t pos = 0;
    RecoveryInfo read;
    if (lines.size() != 3 || !ReadNumber(lines[2], pos, read.written) || pos != lines[2].size()) return false;
    read.fileName = lines[0];
    read.folder = lines[1];
    if (!IsBareName(read.fileName)) return false;

    // The menu, checked as the editor will open it, without its questions: a
    // menu file of this version, whole fields, 1 to 20 buttons, not a style.
    if (menuSize < 10 || std::memcmp(bytes.data(), "MENU", 4) != 0 || bytes[4] != kMenuFileKind ||
        bytes[5] != kMenuFileVersion)
        return false;
    bytes.resize(menuSize);
    const uint8_t fileErrorBefore = FileError;
    FileError = 0;
    OpenMenuMemory(std::move(bytes));
    MenuDocument doc;
    bool ok = ReadMenuDocumentFromStream(doc, false);
    CloseMenuFile();
    FileError = fileErrorBefore;
    ok = ok && !doc.Buttons.empty() && doc.Buttons.size() <= static_cast<size_t>(kMaxButtons) &&
         !IsStyleFileTitle(doc.Title);
    if (!ok) return false;
    info = read;
    if (fields) *fields = std::move(doc);
    return true;
}

std::string RecoveryQuestion(const RecoveryInfo& info) {
    const std::string name = info.fileName.empty() ? "Untitled" : info.fileName;
    return "Halvane Menu Editor closed before changes to \"" + name + "\" were saved. Restore them?";
}

LeftOverCopies LeftOverRecoveryCopies(const std::string& folder,
                                      const std::function<bool(const RecoveryOwner&)>& running) {
    LeftOverCopies found;
    const std::vector<std::string> names = fs::ListFiles(folder, "*");
    auto present = [&](const std::string& name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    for (const std::string& name : names) {
        RecoveryOwner owner;
        bool isCopy = false;
        if (!RecoveryOwnerOf(name, owner, &isCopy) || running(owner)) continue;
        const std::string path = folder + name;
        if (!isCopy) {
            // A mark goes with the copy it lets go.
            const bool mark = EndsWith(name, kLetGoMark);
            if (!mark || !present(name.substr(0, name.size() - std::strlen(kLetGoMark)))) fs::RemoveFile(path);
            continue;
        }
        LeftOverCopy copy{path, {}};
        if (!ReadRecoveryCopy(path, copy.info)) {
            found.unreadable.push_back(path);
            continue;
        }
        const std::string markPath = path + kLetGoMark;
        uint64_t letGo = 0;
        if (present(name + kLetGoMark)) {
            if (ReadLetGoMark(markPath, letGo) && copy.info.written <= letGo) {
                if (fs::RemoveFile(path)) fs::RemoveFile(markPath);
                continue;
            }
            // The mark of an older copy: this one was written after it.
            fs::RemoveFile(markPath);
        }
        found.copies.push_back(copy);
    }
    std::stable_sort(found.copies.begin(), found.copies.end(),
                     [](const LeftOverCopy& a, const LeftOverCopy& b) { return a.info.written > b.info.written; });
    return found;
}

bool SetAsideUnreadableCopy(const std::string& path, std::string& keptAs) {
    keptAs.clear();
    if (!EndsWith(path, kCopyExtension)) return false;
    const std::string target = path.substr(0, path.size() - std::strlen(kCopyExtension)) + kSetAsideEnd;
    // The new name is taken first, so that of two editors starting together only
    // one reports the copy.
    std::FILE* reserved = fs::CreateNew(target);
    if (!reserved) return false;
    std::fclose(reserved);
    if (!fs::MoveOver(path, target)) {
        fs::RemoveFile(target);
        return false;
    }
    keptAs = target;
    return true;
}

bool IsRecoveryCopyPath(const std::string& path, const std::string& folder) {
    RecoveryOwner owner;
    bool isCopy = false;
    return LowerAscii(fs::ExtractFolder(path)) == LowerAscii(folder) &&
           RecoveryOwnerOf(fs::ExtractName(path), owner, &isCopy) && isCopy;
}

std::vector<uint8_t> MenuFileBytes(const MenuDocument& doc, const std::string& fileName, PackEffort effort) {
    std::unique_ptr<MenuStream> s = MenuStream::NewMemory();
    PicturePacking packing;
    packing.effort = effort;
    packing.threads = 1;
    WriteMenuDocumentTo(*s, packing, doc, fileName, true);
    return s->MemoryData();
}

// ---------------------------------------------------------------------------

RecoverySchedule::Action RecoverySchedule::Tick(uint64_t now, bool dirty, bool changed) {
    if (!dirty) {
        pending_ = false;
        if (!exists_) return Action::None;
        exists_ = false;
        return Action::Remove;
    }
    if (!pending_ && (changed || !exists_)) {
        pending_ = true;
        firstPending_ = now;
    }
    if (!pending_) return Action::None;
    const bool gapPassed = !everWritten_ || now - lastWrite_ >= kMinimumGap;
    const bool paused = !changed;
    if (!gapPassed || (!paused && now - firstPending_ < kLongestWait)) return Action::None;
    Written(now);
    return Action::Write;
}

void RecoverySchedule::Removed() {
    exists_ = false;
    pending_ = false;
}

void RecoverySchedule::Written(uint64_t now) {
    exists_ = true;
    pending_ = false;
    lastWrite_ = now;
    everWritten_ = true;
}

void RecoverySchedule::WriteFailed(uint64_t now) {
    if (pending_) return;
    pending_ = true;
    firstPending_ = now;
}

// ---------------------------------------------------------------------------

RecoveryWriter::RecoveryWriter(std::string path, std::function<void()> threadStart)
    : path_(std::move(path)), threadStart_(std::move(threadStart)) {}

RecoveryWriter::~RecoveryWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        waiting_.reset();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void RecoveryWriter::Keep(MenuDocument doc, RecoveryInfo info) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        waiting_.reset(new Job{std::move(doc), std::move(info), ++generation_});
        StartThread();
    }
    wake_.notify_all();
}

void RecoveryWriter::StartThread() {
    if (thread_.joinable() && !threadEnded_) return;
    // A thread that stopped on an error of its own is replaced; one that cannot
    // be started now is tried again at the next hand-over.
    if (thread_.joinable()) thread_.join();
    threadEnded_ = false;
    try {
        thread_ = std::thread([this] {
            try {
                Run();
            } catch (...) {
                std::lock_guard<std::mutex> lock(mutex_);
                threadEnded_ = true;
                writing_ = false;
                failed_ = true;
                idle_.notify_all();
            }
        });
    } catch (...) {
        threadEnded_ = true;
        failed_ = true;
    }
}

bool RecoveryWriter::KeepNow(MenuDocument doc, RecoveryInfo info) {
    Keep(std::move(doc), std::move(info));
    std::unique_lock<std::mutex> lock(mutex_);
    const uint64_t mine = generation_;
    idle_.wait(lock, [this] { return Idle(); });
    return lastWritten_ == mine;
}

void RecoveryWriter::Remove() {
    std::lock_guard<std::mutex> lock(mutex_);
    // What is being written now was handed over before this and is dropped.
    removedAt_ = ++generation_;
    waiting_.reset();
    failed_ = false;
    const std::string mark = path_ + kLetGoMark;
    if (fs::RemoveFile(path_) || !fs::FileExists(path_)) {
        if (marked_) marked_ = !fs::RemoveFile(mark);
    } else {
        // Another program holds it (a virus scanner), or it is not ours to
        // delete: the next editor learns from the mark that it holds no unsaved
        // work, and removes both once it can.
        marked_ = fs::ReplaceWithText(mark, std::to_string(diskWritten_));
    }
    idle_.notify_all();
}

bool RecoveryWriter::Claim(const std::string& path, uint64_t written) {
    std::lock_guard<std::mutex> lock(mutex_);
    removedAt_ = ++generation_;
    waiting_.reset();
    if (!fs::MoveOver(path, path_)) return false;
    diskWritten_ = written;
    return true;
}

bool RecoveryWriter::Release(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    removedAt_ = ++generation_;
    waiting_.reset();
    return fs::MoveOver(path_, path);
}

void RecoveryWriter::Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return Idle(); });
}

double RecoveryWriter::LastWriteMs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastWriteMs_;
}

bool RecoveryWriter::TakeFailure() {
    std::lock_guard<std::mutex> lock(mutex_);
    const bool failed = failed_;
    failed_ = false;
    return failed;
}

void RecoveryWriter::Run() {
    try {
        if (threadStart_) threadStart_();
    } catch (...) {
        // Only the thread's priority: the copy is written all the same.
    }
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || waiting_; });
        if (stop_) break;
        std::unique_ptr<Job> job = std::move(waiting_);
        writing_ = true;
        lock.unlock();
        const auto start = std::chrono::steady_clock::now();
        const bool written = Write(*job);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        lock.lock();
        if (written) lastWriteMs_ = ms;
        // Unless something newer came meanwhile, the keeper hands it over again.
        failed_ = !written && job->generation > removedAt_ && !waiting_;
        writing_ = false;
        if (!waiting_) idle_.notify_all();
    }
    writing_ = false;
    idle_.notify_all();
}

bool RecoveryWriter::Write(const Job& job) {
    std::string temp;
    try {
        RecoveryInfo info = job.info;
        info.written = NowSince1970Ms();
        // The fastest packing: the copy is written again and again and read at
        // most once, and the editor renders the pictures again when it opens it.
        const std::vector<uint8_t> bytes =
            RecoveryCopyBytes(MenuFileBytes(job.doc, info.fileName, PackEffort::Quick), info);
        fs::MakeFolder(fs::ExtractFolder(path_));
        std::FILE* f = fs::CreateTempBeside(path_, temp);
        if (!f) return false;
        bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        ok = fs::FlushToDisk(f) && ok;
        ok = std::fclose(f) == 0 && ok;
        // Another program reading the old copy (a virus scanner, an indexer) keeps
        // it from being replaced for a moment: the move is tried again for a
        // while, one try at a time under the lock, so that the window never waits
        // for the pauses between them.
        for (int attempt = 0; ok && attempt < kMoveAttempts; ++attempt) {
            if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(kMoveRetryMs));
            std::lock_guard<std::mutex> lock(mutex_);
            // A removal since the hand-over wins; a newer hand-over only follows this one.
            if (job.generation <= removedAt_) break;
            if (fs::MoveOverOnce(temp, path_)) {
                lastWritten_ = job.generation;
                diskWritten_ = info.written;
                return true;
            }
        }
    } catch (...) {
        // Out of memory on the way: the last copy stays, and the keeper hands the
        // document over again.
    }
    if (!temp.empty()) fs::RemoveFile(temp);
    return false;
}
