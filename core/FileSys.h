// The few file-system services the menu core needs, with one implementation for
// Windows and one for the portable builds. Paths are 8-bit texts in the system's
// ANSI code page, as everywhere in the programs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace fs {

bool FileExists(const std::string& path);
bool IsReadOnly(const std::string& path);
// Clears read-only, hidden and system attributes (on POSIX: makes it writable).
bool ClearAttributes(const std::string& path);
bool RemoveFile(const std::string& path);
// Moves src over dst, replacing dst if it exists, in one step where the system can.
// Another program holding dst open for a moment is waited for (up to two seconds).
bool MoveOver(const std::string& src, const std::string& dst);
// MoveOver without the wait: one try. For a caller that waits between tries
// itself, with nothing held that another thread may need meanwhile.
bool MoveOverOnce(const std::string& src, const std::string& dst);
// Opens for binary reading, shared for reading and writing by other programs.
std::FILE* OpenRead(const std::string& path);
// Creates a new file for binary writing; fails if it exists.
std::FILE* CreateNew(const std::string& path);
// The system's own words for why the last of these calls failed on this thread
// ("Access denied."), for messages that say why a file could not be written.
std::string LastErrorText();

// How a file that replaces another is written. A user's file (a menu, a package,
// the settings, a disc image) reaches the disk before it takes the old one's
// place, so that a power cut leaves the old file or the new one, never an empty
// one. Scratch files that no one needs after a power cut (the undo history's
// snapshots) skip the wait.
enum class Durability { Flushed, Scratch };
// A new file beside target, in the same folder so that the final move stays on
// one volume, under a name no other writer picks: target + ".~" + the process id
// + "-" + a counter + ".tmp". Left-overs of a writer that stopped half-way do not
// block it. Null (and temp empty) when no file could be created.
std::FILE* CreateTempBeside(const std::string& target, std::string& temp);
// Writes what the C library holds of f to the file and waits until the system
// has put it on the disk. False when either failed.
bool FlushToDisk(std::FILE* f);
int64_t Tell(std::FILE* f);
bool Seek(std::FILE* f, int64_t pos);
// Full path of the running program, and its folder ending with a separator.
std::string ProgramPath();
std::string ProgramFolder();
char Separator();
unsigned long ProcessId();
// Folder part of a path (with its trailing separator) and the name part.
std::string ExtractFolder(const std::string& path);
std::string ExtractName(const std::string& path);

// Names (without folder) of the plain files in folder whose names match mask,
// "*" and "?" wildcards compared without regard to letter case, in the order the
// system lists them. The folder may end with a separator or not. A missing or
// unreadable folder gives an empty list.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& mask);
// The wildcard test of ListFiles: "*" any run of characters, "?" one character,
// letters compared without regard to case, as Windows compares file names.
inline bool MatchesMask(const std::string& name, const std::string& mask) {
    auto lower = [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    // Greedy match that only ever backtracks to the last "*", so a long name
    // against a mask full of stars stays linear in practice.
    size_t n = 0, m = 0, starM = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            starM = m++;
            starN = n;
        } else if (m < mask.size() && (mask[m] == '?' || lower(mask[m]) == lower(name[n]))) {
            ++m;
            ++n;
        } else if (starM != std::string::npos) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}
// Copies src over dst, replacing dst if it exists. Flushed: copied beside dst,
// flushed to the disk and moved over it, so a failed copy never leaves half a
// file where the old one was.
bool CopyFileOver(const std::string& src, const std::string& dst, Durability how);
// CopyFileOver's way through a file beside dst, shared by the two systems' halves.
bool CopyThroughTemp(const std::string& src, const std::string& dst, Durability how);
// A small text file whole (at most limit bytes); empty when it cannot be read.
std::string ReadSmallFile(const std::string& path, size_t limit = 64 * 1024);
// Replaces path with text: written beside it, flushed and moved over it, so a
// failed write leaves the old file as it was.
bool ReplaceWithText(const std::string& path, const std::string& text);
// Creates the folder and any missing folders above it; true when it exists afterwards.
bool MakeFolder(const std::string& path);
// Removes an empty folder.
bool RemoveFolder(const std::string& path);
bool FolderExists(const std::string& path);
// Whether path itself is a symbolic link or a junction (not what it leads to).
bool IsLink(const std::string& path);
// Replaces path with data as ReplaceWithText does, but never through a link:
// false, with nothing written, when path is a symbolic link or a junction
// (someone else's folder may hold one leading to a file of the user's).
bool ReplaceWithBytesNotThroughLink(const std::string& path, const std::vector<uint8_t>& data);
// Whether a file can be created in folder: creates and deletes a file of a name
// no one else uses.
bool FolderIsWritable(const std::string& folder);

}  // namespace fs
