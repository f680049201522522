// Autorun.inf byte for byte, its safe replacement of an old file, and mngtool pack
// leaving it beside the executable it packed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#endif

#include "AutorunInf.h"
#include "FileSys.h"
#include "TestUtil.h"

using testutil::ReadBytes;
using testutil::TempDir;
using testutil::WriteBytes;

namespace {

using Bytes = std::vector<uint8_t>;
namespace sfs = std::filesystem;

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

std::vector<std::string> FolderEntries(const TempDir& dir) {
    std::vector<std::string> names;
    for (auto& e : sfs::directory_iterator(dir.Folder())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs a program with arguments (none holding spaces) and returns its exit code.
int RunProgram(const std::string& program, const std::vector<std::string>& args) {
    std::string line = "\"" + program + "\"";
    for (const std::string& a : args) line += " \"" + a + "\"";
#ifdef _WIN32
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
    WaitForSingleObject(pi.hProcess, testutil::Deadline(60000));
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return static_cast<int>(code);
#else
    const int status = std::system((line + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

std::string Mngtool() { return testutil::MngtoolPath(); }

}  // namespace

TEST(AutorunInf, ExactBytesForEachName) {
    struct Case {
        std::string exe;
        std::string expected;
    } cases[] = {
        {"Autorun.exe", "[autorun]\r\nopen=Autorun.exe\r\nicon=Autorun.exe\r\n"},
        {"Setup Disc.EXE", "[autorun]\r\nopen=Setup Disc.EXE\r\nicon=Setup Disc.EXE\r\n"},
        {"m.exe", "[autorun]\r\nopen=m.exe\r\nicon=m.exe\r\n"},
        // ANSI bytes pass through unchanged.
        {"D\xE9mo.exe", "[autorun]\r\nopen=D\xE9mo.exe\r\nicon=D\xE9mo.exe\r\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        ASSERT_TRUE(WriteAutorunInf(dir.Folder(), c.exe)) << c.exe;
        EXPECT_EQ(ReadBytes(dir.Path("Autorun.inf")), B(c.expected)) << c.exe;
        // Nothing else is left in the folder: no temporary file.
        EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"Autorun.inf"}) << c.exe;
    }
}

TEST(AutorunInf, FolderWithoutTrailingSeparator) {
    TempDir dir;
    std::string folder = dir.Folder();
    folder.pop_back();
    ASSERT_TRUE(WriteAutorunInf(folder, "Autorun.exe"));
    EXPECT_EQ(ReadBytes(dir.Path("Autorun.inf")), B("[autorun]\r\nopen=Autorun.exe\r\nicon=Autorun.exe\r\n"));
}

TEST(AutorunInf, ReplacesAnOldFileWholly) {
    // A longer old file shows any tail left behind; a read-only one is the usual
    // state of a file copied from a disc.
    for (bool readOnly : {false, true}) {
        TempDir dir;
        const std::string path = dir.Path("Autorun.inf");
        WriteBytes(path, B("[autorun]\r\nopen=OldMenuProgramWithALongName.exe\r\nicon=old.ico\r\nlabel=Old\r\n"));
        if (readOnly) sfs::permissions(path, sfs::perms::owner_write | sfs::perms::group_write |
                                                 sfs::perms::others_write, sfs::perm_options::remove);
        ASSERT_TRUE(WriteAutorunInf(dir.Folder(), "New.exe")) << readOnly;
        EXPECT_EQ(ReadBytes(path), B("[autorun]\r\nopen=New.exe\r\nicon=New.exe\r\n")) << readOnly;
        EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"Autorun.inf"}) << readOnly;
    }
}

TEST(AutorunInf, FailureLeavesNoPartialFile) {
    TempDir dir;
    // A missing folder: nothing can be created.
    EXPECT_FALSE(WriteAutorunInf(dir.Path("missing") + fs::Separator(), "Autorun.exe"));
    EXPECT_TRUE(FolderEntries(dir).empty());
    // A folder in the way of the file: the new text cannot be moved into place,
    // and the temporary file is cleaned up.
    sfs::create_directory(dir.Path("Autorun.inf"));
    EXPECT_FALSE(WriteAutorunInf(dir.Folder(), "Autorun.exe"));
    EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"Autorun.inf"});
    EXPECT_TRUE(sfs::is_directory(dir.Path("Autorun.inf")));
}

TEST(AutorunInf, MngtoolPackWritesItBesideTheExecutable) {
    TempDir dir;
    const char sep = fs::Separator();
    sfs::create_directory(dir.Path("disc"));
    const std::string disc = dir.Path("disc") + sep;
    WriteBytes(dir.Path("player.exe"), B("MZ a stand-in player"));
    WriteBytes(dir.Path("main.mng"), B("MENU a menu; pack does not look inside"));
    const std::vector<std::string> pack = {"pack", "--player", dir.Path("player.exe"), disc + "Demo.exe",
                                           dir.Path("main.mng")};
    ASSERT_EQ(RunProgram(Mngtool(), pack), 0);
    EXPECT_TRUE(fs::FileExists(disc + "Demo.exe"));
    EXPECT_EQ(ReadBytes(disc + "Autorun.inf"), B("[autorun]\r\nopen=Demo.exe\r\nicon=Demo.exe\r\n"));

    // A refused pack (the executable exists and --force is missing) leaves the
    // old Autorun.inf alone.
    WriteBytes(disc + "Autorun.inf", B("old"));
    EXPECT_EQ(RunProgram(Mngtool(), pack), 1);
    EXPECT_EQ(ReadBytes(disc + "Autorun.inf"), B("old"));
}
