// A disc folder written as one file: an ISO 9660 image with Joliet names, ready for
// Windows' own "Burn disc image" or for mounting, or a zip archive for copying the
// disc to a USB stick. Both are written with libarchive.
#pragma once

#include <string>

// The volume label an image gets from a menu title: cut to what ISO 9660 and
// Joliet allow.
std::string DiscVolumeLabel(const std::string& title);

// Writes every file and folder under folder (with its separator or without) into
// an ISO 9660 image with Joliet names at out, labelled label. The image replaces
// out only when it is complete; false with the reason in error otherwise, and an
// existing out left as it was.
bool WriteDiscImage(const std::string& folder, const std::string& out, const std::string& label, std::string& error);

// The same as a zip archive, the folder's contents at the archive's root.
bool WriteDiscZip(const std::string& folder, const std::string& out, std::string& error);
