// A disc folder written as one file: an ISO 9660 image with Joliet names, ready for
// Windows' own "Burn disc image" or for mounting, or a zip archive for copying the
// disc to a USB stick. Both are written with libarchive.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The volume label an image gets from a menu title: cut to what ISO 9660 and
// Joliet allow.
std::string DiscVolumeLabel(const std::string& title);

// What a writer tells besides success or failure.
struct DiscWriteReport {
    // The links it left out, one line each: "E:\disc\old: a link, which a disc
    // cannot hold".
    std::vector<std::string> leftOut;
    // The progress callback cancelled the writing.
    bool cancelled = false;
};

// Called now and then on the writing thread with how many of the disc's bytes
// are written of all of them (done reaches total only when the file is
// complete); false cancels the writing, which then leaves out as it was.
using DiscWriteProgress = std::function<bool(uint64_t done, uint64_t total)>;

// Writes every file and folder under folder (with its separator or without) into
// an ISO 9660 image with Joliet names at out, labelled label. The image replaces
// out only when it is complete; false with the reason in error otherwise, and an
// existing out left as it was. What the disc walk leaves out stays out: the
// folders Windows keeps at a volume's root quietly, links with a line in the
// report; a file or folder that cannot be read fails the image.
bool WriteDiscImage(const std::string& folder, const std::string& out, const std::string& label, std::string& error,
                    DiscWriteReport* report = nullptr, const DiscWriteProgress& progress = nullptr);

// The same as a zip archive, the folder's contents at the archive's root.
bool WriteDiscZip(const std::string& folder, const std::string& out, std::string& error,
                  DiscWriteReport* report = nullptr, const DiscWriteProgress& progress = nullptr);
