// "Autorun.inf", the file beside an autorun executable in the root of a disc that
// tells Windows which program to start and whose icon to show for the drive.
#pragma once

#include <cstddef>
#include <string>

// The file's whole content for exeName (a name without folder): "[autorun]",
// "open=" and "icon=" lines, each ended by CR LF, nothing else.
std::string AutorunInfText(const std::string& exeName);

// Writes folder + "Autorun.inf" for exeName, replacing any file of that name (also a
// read-only one). The text goes to a new file first, which is then moved over the
// old one, so a failure leaves either the old file or the whole new one. An empty
// folder means the current folder; a missing trailing separator is added. False
// when the file could not be written or moved into place.
bool WriteAutorunInf(const std::string& folder, const std::string& exeName);

// The program an Autorun.inf's text starts: the value of its first "open=" line
// (any letter case, trailing blanks dropped); empty when it has none. Only the
// first kMaxAutorunInfBytes of the text count: a disc from anyone may carry a
// file of any size, or a line without end.
constexpr size_t kMaxAutorunInfBytes = 64 * 1024;
std::string AutorunInfOpen(const std::string& text);
