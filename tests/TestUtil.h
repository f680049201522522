// Shared helpers of the test programs: temporary folders, file bytes, recorded
// message dialogs and sample menus.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "MenuDocument.h"
#include "SharedRoutines.h"

namespace testutil {

// A fresh folder under the system's temporary folder, removed with its contents.
class TempDir {
public:
    TempDir();
    ~TempDir();
    // The folder with its trailing separator, as the file routines take it.
    const std::string& Folder() const { return folder_; }
    std::string Path(const std::string& name) const { return folder_ + name; }

private:
    std::string folder_;
};

// A file of the source tree by its path from the tree's root ("tests/data/x.bmp"),
// as this program reaches it: under Wine through the drive that shows the whole
// Linux file system.
std::string SourceFile(const std::string& relative);

// A deadline of ms milliseconds for a wait of the tests, stretched on a slow
// machine by the factor in HALVANE_TEST_TIME_SCALE (a number, 1 when unset).
// Every wait's deadline goes through here.
int Deadline(int ms);
// Checks condition until it holds (true) or Deadline(ms) has passed (false).
bool WaitFor(const std::function<bool()>& condition, int ms);

// The mngtool program of this build, beside the test programs' folder.
std::string MngtoolPath();

#ifndef _WIN32
// Runs argv[0] (looked up in PATH when it names no folder) with the rest as its
// arguments, its standard output into outPath and its standard error into errPath,
// or into outPath too when errPath is empty. The exit status; -1 when it could not
// be started or did not exit.
int RunProgram(const std::vector<std::string>& argv, const std::string& outPath, const std::string& errPath = "");
#endif

std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& data);

// Answers every message dialog with `answer` and keeps the requests.
class MessageRecorder {
public:
    explicit MessageRecorder(int answer = mrOk);
    ~MessageRecorder();
    std::vector<MessageRequest> requests;
    int answer;
};

// A picture whose every pixel differs with its place and with seed.
PixelImage Picture(int w, int h, uint32_t seed);
// A menu with `buttons` buttons, every field set to a distinct value, and all its
// pictures; photo sets the photo-style flag.
MenuDocument SampleMenu(int buttons, bool photo = false);

// Little-endian int32 at offset.
int32_t Int32At(const std::vector<uint8_t>& d, size_t at);

}  // namespace testutil
