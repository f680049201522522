#include "DiscImage.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include <clocale>
#include <locale.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include "DiscWalk.h"
#include "FileSys.h"

namespace stdfs = std::filesystem;

std::string DiscVolumeLabel(const std::string& title) {
    // ISO 9660 allows 32 d-characters (A-Z, 0-9, _); Windows shows the Joliet
    // label, which libarchive cuts to its first 16 characters. Every run of other
    // characters becomes one '_', so "My Disc - Menu" reads MY_DISC_MENU.
    std::string label;
    for (char c : title) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        const bool d = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (d) label += c;
        else if (!label.empty() && label.back() != '_') label += '_';
    }
    if (label.size() > 32) label.resize(32);
    while (!label.empty() && label.back() == '_') label.pop_back();
    return label.empty() ? "HALVANE_DISC" : label;
}

namespace {

// The program's paths are ANSI texts; the walk and the names in the image go
// through wide names on Windows, so that libarchive writes them in Unicode.
#ifdef _WIN32
// libarchive converts names with the C library's character set, and takes the
// "C" locale to hold only the first 256 characters of Unicode: the euro sign
// and the dashes of Windows-1252 would have no form. This thread uses the
// system's ANSI code page while it writes (names outside it are refused).
class AnsiLocale {
public:
    AnsiLocale() : perThread_(_configthreadlocale(_ENABLE_PER_THREAD_LOCALE)) {
        if (const char* old = std::setlocale(LC_CTYPE, nullptr)) old_ = old;
        std::setlocale(LC_CTYPE, ("." + std::to_string(GetACP())).c_str());
    }
    ~AnsiLocale() {
        std::setlocale(LC_CTYPE, old_.c_str());
        if (perThread_ != -1) _configthreadlocale(perThread_);
    }
    AnsiLocale(const AnsiLocale&) = delete;
    AnsiLocale& operator=(const AnsiLocale&) = delete;

private:
    int perThread_;
    std::string old_ = "C";
};

stdfs::path PathOf(const std::string& ansi) {
    const int n = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    std::wstring w(n, L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), &w[0], n);
    return stdfs::path(w);
}

// The ANSI form of a wide name; false when a character has none.
bool AnsiOf(const std::wstring& w, std::string& ansi) {
    BOOL lossy = FALSE;
    const int n = WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, &lossy);
    ansi.assign(n, '\0');
    WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(w.size()), &ansi[0], n, nullptr, &lossy);
    return !lossy;
}

#else
stdfs::path PathOf(const std::string& ansi) { return stdfs::path(ansi); }

bool AnsiOf(const std::string& name, std::string& ansi) {
    ansi = name;
    return true;
}


// libarchive converts names from the current locale's character set to UTF-16
// (Joliet) and UTF-8 (zip). Names on POSIX systems are UTF-8, whatever locale the
// calling program runs in, so this thread uses a UTF-8 locale while it writes.
class Utf8Locale {
public:
    Utf8Locale() : utf8_(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0))) {
        if (utf8_) old_ = uselocale(utf8_);
    }
    ~Utf8Locale() {
        if (!utf8_) return;
        uselocale(old_);
        freelocale(utf8_);
    }
    Utf8Locale(const Utf8Locale&) = delete;
    Utf8Locale& operator=(const Utf8Locale&) = delete;

private:
    locale_t utf8_;
    locale_t old_ = LC_GLOBAL_LOCALE;
};
#endif

// One file or folder of the disc: where it is, and its name in the image.
struct ImageItem {
    stdfs::path path;
    stdfs::path relative;
    std::string shown;  // folder + relative name, for messages
    bool folder;
    uint64_t size;
    int64_t mtime;
    FileIdentity id;  // the file the walk saw, which alone is read
};

// The disc folder's files and folders as the disc walk finds them, the archive
// being written into the folder (skip) left out. A file or folder that cannot be
// read stops the copy, which would be without it; links are left out, each named
// in leftOut.
bool ListDisc(const stdfs::path& base, const std::string& shownBase, const stdfs::path& skip,
              std::vector<ImageItem>& items, std::vector<std::string>& leftOut, std::string& error) {
    const DiscWalk walk = WalkDisc(RealDiscFileSystem(), base, [&](const stdfs::path& p) {
        std::error_code ec;
        return !skip.empty() && stdfs::equivalent(p, skip, ec);
    });
    auto shown = [&](const stdfs::path& relative, std::string& text) {
        std::string name;
        const bool ok = AnsiOf(relative.native(), name);
        for (char& c : name)
            if (c == '/' || c == '\\') c = fs::Separator();
        text = shownBase + name;
        return ok;
    };
    for (const DiscLeftOut& left : walk.leftOut) {
        std::string where;
        shown(left.relative, where);
        if (left.kind == DiscLeftOutKind::Unreadable) {
            error = "Cannot read " + where + (left.why.empty() ? "" : ": " + left.why);
            return false;
        }
        leftOut.push_back(where + ": " + DiscLeftOutReason(left));
    }
    for (const DiscItem& found : walk.items) {
        ImageItem item{found.path, found.relative, "", found.folder, found.size, found.mtime, found.id};
        if (!shown(found.relative, item.shown)) {
            error = "Cannot read " + item.shown + ": its name has characters outside the system's code page";
            return false;
        }
        items.push_back(item);
    }
    return true;
}

// How much of the disc is written, told to the caller's progress callback, which
// can cancel the writing. The zip is written as the files are read; the image
// takes two passes (libarchive gathers the files, then writes the image when it
// is closed), each counted as half of the work.
class Progress {
public:
    Progress(const DiscWriteProgress& tell, uint64_t total, bool twoPasses)
        : tell_(tell), total_(total), twoPasses_(twoPasses) {}
    // n more bytes of the disc's files read into the archive.
    bool Read(uint64_t n) {
        read_ += n;
        return Tell();
    }
    // n more bytes of the archive written to its file.
    bool Written(uint64_t n) {
        written_ += n;
        return Tell();
    }
    bool Done() {
        if (!cancelled_ && tell_ && !tell_(total_, total_)) cancelled_ = true;
        return !cancelled_;
    }
    bool Cancelled() const { return cancelled_; }

private:
    bool Tell() {
        if (cancelled_ || !tell_) return !cancelled_;
        uint64_t done = twoPasses_ ? (read_ + std::min(written_, total_)) / 2 : read_;
        // All of it only once the file is complete.
        if (done >= total_) done = total_ ? total_ - 1 : 0;
        if (!tell_(done, total_)) cancelled_ = true;
        return !cancelled_;
    }

    const DiscWriteProgress& tell_;
    uint64_t total_, read_ = 0, written_ = 0;
    bool twoPasses_;
    bool cancelled_ = false;
};

struct OutFile {
    std::FILE* file = nullptr;
    int error = 0;  // errno of the first failed write
    Progress* progress = nullptr;
};

la_ssize_t WriteBlock(struct archive*, void* data, const void* buffer, size_t length) {
    OutFile* out = static_cast<OutFile*>(data);
    if (out->progress && !out->progress->Written(length)) return -1;
    if (std::fwrite(buffer, 1, length, out->file) != length) {
        out->error = errno ? errno : EIO;
        return -1;
    }
    return static_cast<la_ssize_t>(length);
}

struct ArchiveDeleter {
    void operator()(struct archive* a) const { archive_write_free(a); }
};
struct EntryDeleter {
    void operator()(struct archive_entry* e) const { archive_entry_free(e); }
};

enum class Format { Iso, Zip };

// Why libarchive failed, or the system's reason when writing the file failed.
std::string WriteFailure(const std::string& out, struct archive* a, const OutFile& file) {
    std::string why;
    if (file.error) why = std::strerror(file.error);
    else if (a && archive_error_string(a)) why = archive_error_string(a);
    else why = "the archive could not be made";
    return "Cannot write " + out + ": " + why;
}

// Adds one file or folder; error gets "Cannot read FILE" or "Cannot write OUT: why".
bool WriteItem(struct archive* a, const ImageItem& item, const std::string& out, const OutFile& file,
               std::vector<char>& buffer, std::string& error) {
    // A file is opened as the walk saw it, never through a link put in its
    // place since: the folder may be someone else's, still changing.
    uint64_t fileSize = 0;
    int64_t mtime = item.mtime;
    std::FILE* in = nullptr;
    if (!item.folder) {
        std::string why;
        in = OpenWalkedFile(item.path, item.id, fileSize, mtime, why);
        if (!in) {
            error = "Cannot read " + item.shown + ": " + why;
            return false;
        }
    }
    const int64_t size = static_cast<int64_t>(fileSize);
    std::unique_ptr<struct archive_entry, EntryDeleter> entry(archive_entry_new());
#ifdef _WIN32
    archive_entry_copy_pathname_w(entry.get(), item.relative.generic_wstring().c_str());
#else
    archive_entry_copy_pathname(entry.get(), item.relative.generic_string().c_str());
#endif
    archive_entry_set_filetype(entry.get(), item.folder ? AE_IFDIR : AE_IFREG);
    archive_entry_set_perm(entry.get(), item.folder ? 0755 : 0644);
    archive_entry_set_size(entry.get(), item.folder ? 0 : size);
    archive_entry_set_mtime(entry.get(), mtime, 0);
    // A warning here is a name that could not be converted: the disc would show
    // another name than the folder's, so it counts as a failure.
    if (archive_write_header(a, entry.get()) != ARCHIVE_OK) {
        if (in) std::fclose(in);
        error = WriteFailure(out, a, file) + " (" + item.shown + ")";
        return false;
    }
    if (!in) return true;
    // The file is streamed as it is read; it must hold as many bytes as the entry
    // announced, or the archive would be damaged.
    int64_t left = size;
    bool ok = true;
    while (ok && left > 0) {
        const size_t want = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(buffer.size())));
        const size_t got = std::fread(buffer.data(), 1, want, in);
        if (got != want) {
            error = "Cannot read " + item.shown;
            ok = false;
        } else if (archive_write_data(a, buffer.data(), got) != static_cast<la_ssize_t>(got)) {
            error = WriteFailure(out, a, file);
            ok = false;
        } else if (file.progress && !file.progress->Read(got)) {
            ok = false;
        }
        left -= static_cast<int64_t>(got);
    }
    std::fclose(in);
    return ok;
}

bool WriteArchive(Format format, const std::string& folder, const std::string& out, const std::string& label,
                  std::string& error, DiscWriteReport* report, const DiscWriteProgress& tell) {
    error.clear();
    const stdfs::path base = PathOf(folder);
    std::error_code ec;
    if (!stdfs::is_directory(base, ec)) {
        error = "Cannot read " + folder + ": no such folder";
        return false;
    }
    if (fs::ExtractName(out).empty() || stdfs::is_directory(PathOf(out), ec)) {
        error = "Cannot write " + out + ": it names a folder";
        return false;
    }
#ifdef _WIN32
    AnsiLocale ansi;
#else
    Utf8Locale utf8;
#endif
    std::string shownBase = folder;
    if (!shownBase.empty() && shownBase.back() != '/' && shownBase.back() != '\\') shownBase += fs::Separator();
    std::vector<ImageItem> items;
    std::vector<std::string> leftOut;
    const stdfs::path outPath = PathOf(out);
    if (!ListDisc(base, shownBase, stdfs::exists(outPath, ec) ? outPath : stdfs::path(), items, leftOut, error))
        return false;
    if (report) report->leftOut = leftOut;

    std::unique_ptr<struct archive, ArchiveDeleter> a(archive_write_new());
    bool ok = a != nullptr;
    if (ok && format == Format::Iso) {
        // Level 3 takes files of 4 GiB and more (a DVD's video); Joliet's long
        // names are up to 103 characters, which Windows reads. No Rock Ridge:
        // Windows ignores it, and its names would be in the writer's code page,
        // where Joliet's are Unicode; other systems read the Joliet names.
        ok = archive_write_set_format_iso9660(a.get()) == ARCHIVE_OK &&
             archive_write_set_option(a.get(), "iso9660", "iso-level", "3") == ARCHIVE_OK &&
             archive_write_set_option(a.get(), "iso9660", "joliet", "long") == ARCHIVE_OK &&
             archive_write_set_option(a.get(), "iso9660", "rockridge", nullptr) == ARCHIVE_OK &&
             archive_write_set_option(a.get(), "iso9660", "volume-id", DiscVolumeLabel(label).c_str()) == ARCHIVE_OK;
    } else if (ok) {
        // Names in UTF-8, flagged so, which Windows' own zip folders read.
        ok = archive_write_set_format_zip(a.get()) == ARCHIVE_OK &&
             archive_write_set_option(a.get(), "zip", "compression", "deflate") == ARCHIVE_OK &&
             archive_write_set_option(a.get(), "zip", "hdrcharset", "UTF-8") == ARCHIVE_OK;
    }
    // Whole blocks of the writer's own size; the last one is not padded.
    ok = ok && archive_write_set_bytes_per_block(a.get(), 64 * 1024) == ARCHIVE_OK &&
         archive_write_set_bytes_in_last_block(a.get(), 1) == ARCHIVE_OK;
    if (!ok) {
        error = WriteFailure(out, a.get(), OutFile{});
        return false;
    }

    uint64_t total = 0;
    for (const ImageItem& item : items) total += item.size;
    Progress progress(tell, total, format == Format::Iso);
    std::string temp;
    OutFile file;
    file.progress = &progress;
    file.file = fs::CreateTempBeside(out, temp);
    if (!file.file) {
        error = "Cannot write " + out + ": " + std::strerror(errno ? errno : EACCES);
        return false;
    }
    ok = archive_write_open(a.get(), &file, nullptr, WriteBlock, nullptr) == ARCHIVE_OK;
    std::vector<char> buffer(1024 * 1024);
    if (!ok) error = WriteFailure(out, a.get(), file);
    for (size_t i = 0; ok && i < items.size(); ++i) ok = WriteItem(a.get(), items[i], out, file, buffer, error);
    // Closing writes the ISO image's tables and its files (libarchive keeps them
    // in a temporary file until then) and the zip's central directory.
    if (ok && archive_write_close(a.get()) != ARCHIVE_OK) {
        ok = false;
        error = WriteFailure(out, a.get(), file);
    }
    // Told before the last steps, so that Cancel still leaves the old file.
    ok = ok && progress.Done();
    // After a failure or Cancel, the archive is dropped as it is: closing it would
    // fill in the rest of a half-read file and write a whole image that is thrown
    // away anyway.
    if (!ok) {
        // A zip entry cut short keeps its compressor until the entry is finished,
        // which dropping the archive does not do: finish it first. (A zip entry is
        // not padded to its size; an image's entry would be, so it is not finished.)
        if (format == Format::Zip) archive_write_finish_entry(a.get());
        archive_write_fail(a.get());
    }
    a.reset();
    // On the disk before it takes the old image's place.
    if (ok && !fs::FlushToDisk(file.file)) {
        ok = false;
        error = "Cannot write " + out + ": " + std::strerror(errno);
    }
    if (std::fclose(file.file) != 0 && ok) {
        ok = false;
        error = "Cannot write " + out + ": " + std::strerror(errno);
    }
    if (ok && !fs::MoveOver(temp, out)) {
        ok = false;
        error = "Cannot write " + out + ": it could not be replaced";
    }
    if (!ok) fs::RemoveFile(temp);
    if (progress.Cancelled()) {
        error = "Cancelled: " + out + " was not written";
        if (report) report->cancelled = true;
    }
    return ok;
}

}  // namespace

bool WriteDiscImage(const std::string& folder, const std::string& out, const std::string& label, std::string& error,
                    DiscWriteReport* report, const DiscWriteProgress& progress) {
    return WriteArchive(Format::Iso, folder, out, label, error, report, progress);
}

bool WriteDiscZip(const std::string& folder, const std::string& out, std::string& error, DiscWriteReport* report,
                  const DiscWriteProgress& progress) {
    return WriteArchive(Format::Zip, folder, out, std::string(), error, report, progress);
}
