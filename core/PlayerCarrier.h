// The player carried inside another program: the program's image (PeImageEnd),
// the characters "ApEX", the player executable byte for byte,
// and the int32 offset of "ApEX" as the last four bytes.
//
// Nothing here touches the rest of the menu core, so the build step that attaches
// the player can be compiled for the build machine while everything else is
// cross-compiled.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr char kCarrierMarker[4] = {'A', 'p', 'E', 'X'};

// The end of a PE program's own bytes: the end of its last section, or of the
// linker's symbol and string tables where they follow the sections (long section
// names live there). Never less than the end of the headers. -1 when the bytes
// are not a PE program or its headers point outside them.
int64_t PeImageEnd(const std::vector<uint8_t>& program);

// Puts player behind program at PeImageEnd. Whatever followed there before (an
// earlier carried player) is dropped, so attaching again replaces the old copy
// instead of stacking a second one. False with error set when program is not a
// PE program, carries a signature, or would grow beyond what the int32 offset
// can address.
bool AttachPlayer(std::vector<uint8_t>& program, const std::vector<uint8_t>& player, std::string& error);

// Length of the carried player, given the carrier's size and the int32 offset
// from its last four bytes; -1 when the offset cannot be that of a carried
// player (negative, or leaving no room for the marker, a player and the offset).
int64_t CarriedPlayerLength(int64_t carrierSize, int32_t markerOffset);

// The carried player of a whole carrier in memory. False with error set when
// there is none.
bool ExtractCarriedPlayer(const std::vector<uint8_t>& carrier, std::vector<uint8_t>& player, std::string& error);
