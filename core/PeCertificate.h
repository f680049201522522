// The certificate table that signing (Authenticode) adds to a Windows program.
// Signing pads the file with zeros to a multiple of eight bytes, appends the table
// and records its file offset and size in the security entry of the PE header's
// data directory. Data we append to a program (the package behind the player, the
// player behind the editor) therefore ends before the table once the file is
// signed, and the signature covers it.
//
// Portable and independent of the rest of the menu core. Every header field is
// checked against the file before it is used: damaged headers read as a file
// without a signature.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// Reads n bytes at pos into dst; false when they are not all there.
using ReadBytesAt = std::function<bool(int64_t pos, void* dst, size_t n)>;

// The security entry of a PE program's data directory.
struct PeSecurityEntry {
    int64_t entryAt = -1;  // file offset of the entry itself
    uint32_t tableAt = 0;  // the table's file offset (not an RVA)
    uint32_t tableSize = 0;
};

// The security entry of a file of size bytes; false when the file is not a PE
// program or its headers hold no such entry.
bool ReadSecurityEntry(const ReadBytesAt& read, int64_t size, PeSecurityEntry& entry);

// Where the data appended to a program ends: the start of its certificate table
// when the file is a signed PE program whose table ends the file, else size.
int64_t PayloadEnd(const ReadBytesAt& read, int64_t size);
int64_t PayloadEnd(const uint8_t* data, size_t size);

// The ends the appended data may have, PayloadEnd first. Before a certificate
// table at a multiple of eight follow the ends up to seven bytes earlier, as long
// as only zeros lie between: the padding signing adds. A reader takes the first at
// which it finds its trailer.
std::vector<int64_t> PayloadEnds(const ReadBytesAt& read, int64_t size);

// Makes a signed program unsigned: cuts it before a certificate table that ends
// the file and clears the security entry, so that signing tools see a program
// never signed. True when the program changed.
bool RemoveSignature(std::vector<uint8_t>& program);
