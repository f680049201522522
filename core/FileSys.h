// The few file-system services the menu core needs, with one implementation for
// Windows and one for the portable builds. Paths are 8-bit texts in the system's
// ANSI code page, as everywhere in the programs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace fs {

bool FileExists(const std::string& path);
bool IsReadOnly(const std::string& path);
// Clears read-only, hidden and system attributes (on POSIX: makes it writable).
bool ClearAttributes(const std::string& path);
bool RemoveFile(const std::string& path);
// Moves src over dst, replacing dst if it exists, in one step where the system can.
bool MoveOver(const std::string& src, const std::string& dst);
// Opens for binary reading, shared for reading and writing by other programs.
std::FILE* OpenRead(const std::string& path);
// Creates a new file for binary writing; fails if it exists.
std::FILE* CreateNew(const std::string& path);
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

}  // namespace fs
