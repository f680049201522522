// The parts of the file-system services that need nothing of either system.
#include "FileSys.h"

#include <atomic>

namespace fs {

std::FILE* CreateTempBeside(const std::string& target, std::string& temp) {
    static std::atomic<unsigned> counter{0};
    const std::string stem = target + ".~" + std::to_string(ProcessId()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = stem + std::to_string(counter++) + ".tmp";
        if (FileExists(temp)) continue;
        if (std::FILE* f = CreateNew(temp)) return f;
    }
    temp.clear();
    return nullptr;
}

// The copy of CopyFileOver that goes through a file beside dst.
bool CopyThroughTemp(const std::string& src, const std::string& dst, Durability how) {
    std::FILE* in = OpenRead(src);
    if (!in) return false;
    std::string temp;
    std::FILE* out = CreateTempBeside(dst, temp);
    if (!out) {
        std::fclose(in);
        return false;
    }
    char buf[64 * 1024];
    bool ok = true;
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) {
        if (std::fwrite(buf, 1, n, out) != n) {
            ok = false;
            break;
        }
    }
    ok = ok && !std::ferror(in);
    std::fclose(in);
    ok = (how == Durability::Flushed ? FlushToDisk(out) : std::fflush(out) == 0) && ok;
    ok = std::fclose(out) == 0 && ok;
    if (ok && MoveOver(temp, dst)) return true;
    RemoveFile(temp);
    return false;
}

std::string ReadSmallFile(const std::string& path, size_t limit) {
    std::string text;
    std::FILE* f = FileExists(path) ? OpenRead(path) : nullptr;
    if (!f) return text;
    char buf[4096];
    size_t n;
    while (text.size() < limit && (n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    if (text.size() > limit) text.resize(limit);
    return text;
}

namespace {

bool ReplaceWithData(const std::string& path, const void* data, size_t size) {
    std::string temp;
    std::FILE* f = CreateTempBeside(path, temp);
    if (!f) return false;
    bool ok = std::fwrite(data, 1, size, f) == size;
    ok = FlushToDisk(f) && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok && MoveOver(temp, path)) return true;
    RemoveFile(temp);
    return false;
}

}  // namespace

bool ReplaceWithBytesNotThroughLink(const std::string& path, const std::vector<uint8_t>& data) {
    // The new file is made beside it under a name of its own (never through a
    // link: it must not exist yet) and moved over path, which replaces a link
    // planted after this test rather than writing through it.
    if (IsLink(path)) return false;
    return ReplaceWithData(path, data.data(), data.size());
}

bool ReplaceWithText(const std::string& path, const std::string& text) {
    return ReplaceWithData(path, text.data(), text.size());
}

}  // namespace fs
