#include "PlayerCarrier.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

uint32_t U16(const std::vector<uint8_t>& d, size_t at) { return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8; }

uint32_t U32(const std::vector<uint8_t>& d, size_t at) {
    return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 | uint32_t(d[at + 3]) << 24;
}

void PutU32(std::vector<uint8_t>& d, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) d[at + i] = uint8_t(v >> (8 * i));
}

// Where the headers the attach step looks at sit in a PE program.
struct PeLayout {
    size_t coff = 0;           // file header, after "PE\0\0"
    size_t securityEntry = 0;  // data directory entry of the signature; 0 when absent
    int64_t imageEnd = -1;
};

bool Fits(const std::vector<uint8_t>& d, uint64_t at, uint64_t n) { return at <= d.size() && n <= d.size() - at; }

bool ReadLayout(const std::vector<uint8_t>& d, PeLayout& pe) {
    if (!Fits(d, 0, 0x40) || d[0] != 'M' || d[1] != 'Z') return false;
    const uint64_t sig = U32(d, 0x3C);
    if (!Fits(d, sig, 24) || std::memcmp(&d[sig], "PE\0\0", 4) != 0) return false;
    pe.coff = static_cast<size_t>(sig + 4);
    const uint32_t sections = U16(d, pe.coff + 2);
    const uint32_t optionalSize = U16(d, pe.coff + 16);
    const size_t optional = pe.coff + 20;
    if (!Fits(d, optional, optionalSize) || optionalSize < 64) return false;
    const uint32_t magic = U16(d, optional);
    uint32_t dirCountAt, dirsAt;
    if (magic == 0x10B) dirCountAt = 92, dirsAt = 96;
    else if (magic == 0x20B) dirCountAt = 108, dirsAt = 112;
    else return false;
    int64_t end = U32(d, optional + 60);  // SizeOfHeaders
    if (optionalSize >= dirsAt + 5 * 8 && U32(d, optional + dirCountAt) >= 5)
        pe.securityEntry = optional + dirsAt + 4 * 8;
    const uint64_t table = uint64_t(optional) + optionalSize;
    if (!Fits(d, table, uint64_t(sections) * 40)) return false;
    // Whatever the headers claim, the image holds at least the headers themselves.
    end = std::max<int64_t>(end, static_cast<int64_t>(table + uint64_t(sections) * 40));
    for (uint32_t i = 0; i < sections; ++i) {
        const size_t s = static_cast<size_t>(table + uint64_t(i) * 40);
        const uint32_t rawSize = U32(d, s + 16), rawAt = U32(d, s + 20);
        if (rawSize != 0) end = std::max<int64_t>(end, int64_t(rawAt) + rawSize);
    }
    // The linker's symbol table and the string table behind it may follow the
    // sections. Section names longer than eight characters live in that string
    // table, so it belongs to the program: cut off, debuggers and binary tools no
    // longer recognise the file.
    const uint64_t symbols = U32(d, pe.coff + 8), symbolCount = U32(d, pe.coff + 12);
    if (symbols != 0) {
        const uint64_t strings = symbols + symbolCount * 18;
        if (!Fits(d, strings, 4)) return false;
        const uint64_t stringsEnd = strings + std::max<uint32_t>(U32(d, strings), 4);
        if (stringsEnd > d.size()) return false;
        end = std::max<int64_t>(end, static_cast<int64_t>(stringsEnd));
    }
    if (end > static_cast<int64_t>(d.size())) return false;
    pe.imageEnd = end;
    return true;
}

}  // namespace

int64_t PeImageEnd(const std::vector<uint8_t>& program) {
    PeLayout pe;
    return ReadLayout(program, pe) ? pe.imageEnd : -1;
}

bool AttachPlayer(std::vector<uint8_t>& program, const std::vector<uint8_t>& player, std::string& error) {
    PeLayout pe;
    if (!ReadLayout(program, pe)) {
        error = "not a Windows program, or its headers are damaged";
        return false;
    }
    const size_t x = static_cast<size_t>(pe.imageEnd);
    if (pe.securityEntry && U32(program, pe.securityEntry + 4) != 0) {
        // A signature covers the whole file; anything put behind it would break
        // it, and cutting the file back would drop it.
        error = "the program is signed; sign it after the player is attached";
        return false;
    }
    if (player.empty()) {
        error = "the player is empty";
        return false;
    }
    if (uint64_t(x) + 8 + player.size() > uint64_t(std::numeric_limits<int32_t>::max())) {
        error = "program and player together are too large for the carrier format";
        return false;
    }
    program.resize(x);
    program.insert(program.end(), kCarrierMarker, kCarrierMarker + 4);
    program.insert(program.end(), player.begin(), player.end());
    const size_t at = program.size();
    program.resize(at + 4);
    PutU32(program, at, static_cast<uint32_t>(x));
    return true;
}

int64_t CarriedPlayerLength(int64_t carrierSize, int32_t markerOffset) {
    if (markerOffset < 0) return -1;
    const int64_t length = carrierSize - int64_t(markerOffset) - 8;
    return length > 0 ? length : -1;
}

bool ExtractCarriedPlayer(const std::vector<uint8_t>& carrier, std::vector<uint8_t>& player, std::string& error) {
    player.clear();
    const int64_t size = static_cast<int64_t>(carrier.size());
    const int64_t length =
        size < 8 ? -1 : CarriedPlayerLength(size, static_cast<int32_t>(U32(carrier, carrier.size() - 4)));
    if (length < 0) {
        error = "no player is carried";
        return false;
    }
    const size_t x = carrier.size() - 8 - static_cast<size_t>(length);
    if (std::memcmp(&carrier[x], kCarrierMarker, 4) != 0) {
        error = "no player is carried";
        return false;
    }
    player.assign(carrier.begin() + static_cast<std::ptrdiff_t>(x + 4),
                  carrier.begin() + static_cast<std::ptrdiff_t>(x + 4 + static_cast<size_t>(length)));
    return true;
}
