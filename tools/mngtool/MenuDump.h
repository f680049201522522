// Looking inside menu files: a readable listing of the header, every field and
// every picture record, and the pictures as BMP files.
#pragma once

#include <ostream>
#include <string>

// Lists the menu file at path on out. Returns false after listing what could be
// read when the file is damaged; error then says what is wrong.
bool DumpMenuFile(const std::string& path, std::ostream& out, std::string& error);
// The same for the current menu stream, from its present position.
bool DumpCurrentMenu(std::ostream& out, std::string& error);
// Writes every picture of the menu file into folder (created by the caller).
// Returns the number written, or -1 with error set when the file is damaged (the
// pictures before the damage are written all the same).
int ExtractMenuPictures(const std::string& path, const std::string& folder, std::string& error);
// A text from a menu file as the listing shows it: in the console's character
// set (see ConsoleText), in double quotes, with a double quote or a backslash
// inside escaped by a backslash and control bytes as "\xNN".
std::string QuoteText(const std::string& s);
