// The player meets an autorun executable signed after packing: it finds its menus
// before the certificate table and shows the default menu. The executable is made
// and signed by signing_tests in the native build (build/native/signed-disc/),
// which tools/test.sh runs before the Windows tests: the signing tools are Linux
// programs, which Windows code under Wine cannot start. Skipped when that file is
// missing, or was made from another build of the player than this one.
//
// Likewise the demo disc read back from its disc image by disc_image_tests
// (build/native/iso-disc/): put on a drive letter of its own, it plays as the disc
// would.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "FileSys.h"
#include "Package.h"
#include "PeCertificate.h"
#include "PlayerDriver.h"
#include "TestUtil.h"

namespace {

using namespace player_driver;
using Bytes = std::vector<uint8_t>;

std::string WindowsPath(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// Copies the files and folders of from (ending with a backslash) into to.
bool CopyTree(const std::string& from, const std::string& to) {
    WIN32_FIND_DATAA f;
    HANDLE h = FindFirstFileA((from + "*").c_str(), &f);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    do {
        const std::string name = f.cFileName;
        if (name == "." || name == "..") continue;
        if (f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ok = (CreateDirectoryA((to + name).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) &&
                 CopyTree(from + name + "\\", to + name + "\\") && ok;
        else
            ok = CopyFileA((from + name).c_str(), (to + name).c_str(), FALSE) && ok;
    } while (FindNextFileA(h, &f));
    FindClose(h);
    return ok;
}

std::string SignedExe() { return WindowsPath("Z:" HALVANE_SIGNED_DISC "/Autorun.exe"); }

uint32_t U32(const Bytes& d, size_t at) {
    return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 | uint32_t(d[at + 3]) << 24;
}

// Whether packed starts with player, but for what signing changes in the
// headers: the checksum and the security entry of the data directory.
bool MadeFromPlayer(const Bytes& packed, const Bytes& player) {
    if (player.size() < 0x200 || packed.size() < player.size()) return false;
    const size_t optional = U32(player, 0x3C) + 24;
    if (optional + 152 > player.size()) return false;
    const size_t checksum = optional + 64, entry = optional + (player[optional + 1] == 0x01 ? 96 : 112) + 32;
    for (size_t i = 0; i < player.size(); ++i) {
        const bool changed = (i >= checksum && i < checksum + 4) || (i >= entry && i < entry + 8);
        if (!changed && packed[i] != player[i]) return false;
    }
    return true;
}

}  // namespace

TEST(PlayerSigned, PlaysTheMenusBeforeTheCertificateTable) {
    const Bytes signedExe = testutil::ReadBytes(SignedExe());
    if (signedExe.empty()) GTEST_SKIP() << SignedExe() << " is missing; signing_tests in build/native makes it";
    const Bytes player = testutil::ReadBytes(fs::ProgramFolder() + "..\\player\\Halvane.exe");
    ASSERT_FALSE(player.empty());
    if (!MadeFromPlayer(signedExe, player))
        GTEST_SKIP() << SignedExe() << " holds another build of the player; run signing_tests in build/native again";
    ASSERT_LT(PayloadEnd(signedExe.data(), signedExe.size()), int64_t(signedExe.size())) << "not signed";

    testutil::TempDir dir;
    testutil::WriteBytes(dir.Path("Autorun.exe"), signedExe);
    ASSERT_TRUE(ReadPackageFile(dir.Path("Autorun.exe")));
    ASSERT_EQ(PackageFileCount, 2);
    EXPECT_EQ(PackageTable[0].Name, "main.mng");
    EXPECT_EQ(PackageTable[1].Name, "more.mng");

    PlayerProcess p;
    ASSERT_TRUE(p.Start(dir.Path("Autorun.exe"), dir.Folder()));
    const PlayerWindow w = p.WaitForWindow("Halvane Demo Disc");
    EXPECT_NE(w.hwnd, nullptr) << "the default menu is shown";
    EXPECT_EQ(p.FindOtherWindow("#32770", ""), nullptr) << "no report of a missing package";
    p.Stop();
}

TEST(PlayerFromDiscImage, PlaysTheDemoDiscFromTheFilesOfItsImage) {
    const std::string image = WindowsPath("Z:" HALVANE_ISO_DISC "/");
    const Bytes exe = testutil::ReadBytes(image + "Autorun.exe");
    if (exe.empty()) GTEST_SKIP() << image << " is missing; disc_image_tests in build/native makes it";
    const Bytes player = testutil::ReadBytes(fs::ProgramFolder() + "..\\player\\Halvane.exe");
    ASSERT_FALSE(player.empty());
    if (exe.size() < player.size() || !std::equal(player.begin(), player.end(), exe.begin()))
        GTEST_SKIP() << image << " holds another build of the player; run disc_image_tests in build/native again";

    DiscDrive drive;
    ASSERT_TRUE(drive.Map());
    const std::string disc = drive.Root();
    ASSERT_TRUE(CopyTree(image, disc)) << image << " to " << disc;

    PlayerProcess p;
    ASSERT_TRUE(p.Start(disc + "Autorun.exe", disc));
    const PlayerWindow w = p.WaitForWindow("Halvane Demo Disc");
    ASSERT_NE(w.hwnd, nullptr) << "the default menu is shown";
    // The first button opens the disc's own read-me from the root of the drive.
    ASSERT_TRUE(BringToFront(w.hwnd));
    PressKey('1');
    PressKey(VK_RETURN);
    HWND document = WaitForTitledWindow({"readme.txt - Notepad", "readme - Notepad"});
    EXPECT_TRUE(document) << "the read-me from the image opened in its viewer";
    EXPECT_EQ(p.FindOtherWindow("#32770", ""), nullptr) << "no message about a missing file";
    if (document) PostMessageA(document, WM_CLOSE, 0, 0);
    p.Stop();
}
