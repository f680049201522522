#include "PeCertificate.h"

#include <cstring>

namespace {

constexpr int kSecurityDirectory = 4;
constexpr int kDirectoryEntrySize = 8;
// Signing tools start the table at a multiple of this, padding with zeros.
constexpr int64_t kTableAlignment = 8;

uint32_t U16(const uint8_t* b) { return uint32_t(b[0]) | uint32_t(b[1]) << 8; }
uint32_t U32(const uint8_t* b) { return U16(b) | U16(b + 2) << 16; }

ReadBytesAt MemoryReader(const uint8_t* data, size_t size) {
    return [data, size](int64_t pos, void* dst, size_t n) {
        if (pos < 0 || uint64_t(pos) > size || n > size - uint64_t(pos)) return false;
        if (n) std::memcpy(dst, data + pos, n);
        return true;
    };
}

// The certificate table named by a security entry, when it ends the file and lies
// behind the headers.
bool TableEndsFile(const PeSecurityEntry& e, int64_t size) {
    return e.tableSize != 0 && int64_t(e.tableAt) >= e.entryAt + kDirectoryEntrySize &&
           int64_t(e.tableAt) + int64_t(e.tableSize) == size;
}

}  // namespace

bool ReadSecurityEntry(const ReadBytesAt& read, int64_t size, PeSecurityEntry& entry) {
    entry = PeSecurityEntry{};
    uint8_t dos[0x40];
    if (size < int64_t(sizeof dos) || !read(0, dos, sizeof dos) || dos[0] != 'M' || dos[1] != 'Z') return false;
    // "PE\0\0", the file header (20 bytes), then the optional header.
    const int64_t pe = U32(dos + 0x3C);
    uint8_t head[24];
    if (pe + int64_t(sizeof head) > size || !read(pe, head, sizeof head) || std::memcmp(head, "PE\0\0", 4) != 0)
        return false;
    const int64_t optional = pe + 24;
    const uint32_t optionalSize = U16(head + 4 + 16);
    uint8_t magic[2];
    if (optional + 2 > size || !read(optional, magic, 2)) return false;
    int64_t countAt, directoryAt;
    if (U16(magic) == 0x10B) countAt = 92, directoryAt = 96;
    else if (U16(magic) == 0x20B) countAt = 108, directoryAt = 112;
    else return false;
    const int64_t entryAt = directoryAt + kSecurityDirectory * kDirectoryEntrySize;
    // The entry must lie inside the optional header as its size gives it, and
    // the directory must count that far.
    if (int64_t(optionalSize) < entryAt + kDirectoryEntrySize) return false;
    uint8_t count[4], e[kDirectoryEntrySize];
    if (optional + entryAt + kDirectoryEntrySize > size || !read(optional + countAt, count, 4) ||
        U32(count) <= uint32_t(kSecurityDirectory) || !read(optional + entryAt, e, sizeof e))
        return false;
    entry.entryAt = optional + entryAt;
    entry.tableAt = U32(e);
    entry.tableSize = U32(e + 4);
    return true;
}

int64_t PayloadEnd(const ReadBytesAt& read, int64_t size) {
    PeSecurityEntry e;
    return ReadSecurityEntry(read, size, e) && TableEndsFile(e, size) ? int64_t(e.tableAt) : size;
}

int64_t PayloadEnd(const uint8_t* data, size_t size) {
    return PayloadEnd(MemoryReader(data, size), static_cast<int64_t>(size));
}

std::vector<int64_t> PayloadEnds(const ReadBytesAt& read, int64_t size) {
    const int64_t end = PayloadEnd(read, size);
    std::vector<int64_t> ends = {end};
    if (end == size || end % kTableAlignment != 0) return ends;
    uint8_t before[kTableAlignment - 1];
    const int64_t n = end < int64_t(sizeof before) ? end : int64_t(sizeof before);
    if (!read(end - n, before, size_t(n))) return ends;
    for (int64_t i = n - 1; i >= 0 && before[i] == 0; --i) ends.push_back(end - n + i);
    return ends;
}

bool RemoveSignature(std::vector<uint8_t>& program) {
    PeSecurityEntry e;
    const int64_t size = static_cast<int64_t>(program.size());
    if (!ReadSecurityEntry(MemoryReader(program.data(), program.size()), size, e)) return false;
    if (e.tableAt == 0 && e.tableSize == 0) return false;
    // A table that does not end the file was followed by other data after
    // signing; that data stays, only the entry goes.
    if (TableEndsFile(e, size)) program.resize(e.tableAt);
    std::memset(&program[size_t(e.entryAt)], 0, kDirectoryEntrySize);
    return true;
}
