// An autorun executable signed by a real signing tool after packing: the menus are
// still found and the signature covers them. Runs natively, where the signing tools
// are: mngtool packs the Windows build's real player (build/win/player/Halvane.exe,
// or HALVANE_WIN_PLAYER) with the demo disc's two menus, openssl makes a self-signed certificate,
// osslsigncode signs and verifies. Skipped when the tools or the Windows player
// are missing.
//
// The signed executable is left in the native build folder (signed-disc/), where
// win_signed_player_tests, run later under Wine by tools/test.sh, plays it: Windows
// code under Wine cannot start the Linux signing tools itself.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "DemoContent.h"
#include "PeCertificate.h"
#include "TestUtil.h"

using testutil::ReadBytes;
using testutil::TempDir;
using testutil::WriteBytes;

namespace {

using Bytes = std::vector<uint8_t>;

struct Outcome {
    int status = -1;
    std::string out;
};

// Runs program (looked up in PATH) with args; standard output and error together.
Outcome RunTool(const std::vector<std::string>& args, const TempDir& dir) {
    const std::string outPath = dir.Path("run-output.txt");
    Outcome r;
    r.status = testutil::RunProgram(args, outPath);
    const Bytes text = ReadBytes(outPath);
    r.out.assign(text.begin(), text.end());
    return r;
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    for (size_t at = 0; at <= dirs.size();) {
        const size_t end = std::min(dirs.find(':', at), dirs.size());
        if (access((dirs.substr(at, end - at) + "/" + program).c_str(), X_OK) == 0) return true;
        at = end + 1;
    }
    return false;
}

std::string WindowsPlayer() {
    const char* env = std::getenv("HALVANE_WIN_PLAYER");
    return env && *env ? env : HALVANE_WIN_PLAYER;
}

bool Has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

class Signing : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"openssl", "osslsigncode"})
            if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed (tools/install-deps.sh installs it)";
        if (!std::filesystem::is_regular_file(WindowsPlayer()))
            GTEST_SKIP() << "no Windows player at " << WindowsPlayer() << " (build build/win first)";
        mngtool_ = testutil::MngtoolPath();
        // The demo disc's two menus, in flat colours.
        std::string error;
        ASSERT_TRUE(demo::WriteDemoDisc(dir_.Folder(), [](demo::DemoMenu& m) {
            m.doc.Background = testutil::Picture(demo::kMenuWidth, demo::kMenuHeight, m.backdrop);
            for (MenuButtonData& b : m.doc.Buttons)
                for (int s = 0; s < 3; ++s)
                    b.Images[s] = testutil::Picture(demo::kButtonWidth, demo::kButtonHeight, m.accent + s);
            for (int s = 0; s < 3; ++s) m.doc.Glyph[s] = testutil::Picture(demo::kGlyphWidth, demo::kGlyphHeight, 9);
        }, error)) << error;
        const Outcome cert = RunTool({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=Test",
                                  "-days", "2", "-keyout", dir_.Path("key.pem"), "-out", dir_.Path("cert.pem")},
                                 dir_);
        ASSERT_EQ(cert.status, 0) << cert.out;
    }

    Outcome Pack(const std::string& player, const std::string& out) {
        return RunTool({mngtool_, "pack", "--force", "--player", player, out, dir_.Path("main.mng"), dir_.Path("more.mng")},
                   dir_);
    }
    Outcome Sign(const std::string& in, const std::string& out) {
        return RunTool({"osslsigncode", "sign", "-certs", dir_.Path("cert.pem"), "-key", dir_.Path("key.pem"), "-in", in,
                    "-out", out},
                   dir_);
    }
    // The self-signed certificate is its own authority, so the whole chain and
    // the file's digest are checked.
    Outcome Verify(const std::string& file) {
        return RunTool({"osslsigncode", "verify", "-CAfile", dir_.Path("cert.pem"), "-in", file}, dir_);
    }
    Outcome List(const std::string& file) { return RunTool({mngtool_, "list", file}, dir_); }

    TempDir dir_;
    std::string mngtool_;
};

}  // namespace

TEST_F(Signing, PackThenSignKeepsTheMenusAndTheSignatureCoversThem) {
    const std::string packed = dir_.Path("Autorun.exe"), signedExe = dir_.Path("signed.exe");
    ASSERT_EQ(Pack(WindowsPlayer(), packed).status, 0);
    const Outcome unsignedList = List(packed);
    ASSERT_EQ(unsignedList.status, 0) << unsignedList.out;
    ASSERT_TRUE(Has(unsignedList.out, "2 menu files\n")) << unsignedList.out;

    const Outcome sign = Sign(packed, signedExe);
    ASSERT_EQ(sign.status, 0) << sign.out;
    const Bytes s = ReadBytes(signedExe);
    const int64_t end = PayloadEnd(s.data(), s.size());
    ASSERT_LT(end, int64_t(s.size())) << "the signed file has a certificate table at its end";
    EXPECT_EQ(end % 8, 0);
    EXPECT_GE(end, int64_t(ReadBytes(packed).size()));

    const Outcome verify = Verify(signedExe);
    EXPECT_EQ(verify.status, 0) << verify.out;
    EXPECT_TRUE(Has(verify.out, "Signature verification: ok")) << verify.out;
    EXPECT_FALSE(Has(verify.out, "MISMATCH")) << verify.out;

    // The same menus at the same places as before signing.
    const Outcome signedList = List(signedExe);
    EXPECT_EQ(signedList.status, 0) << signedList.out;
    EXPECT_EQ(signedList.out, unsignedList.out);

    // A changed byte of the last menu, just before the trailer, breaks the signature.
    Bytes tampered = s;
    size_t at = size_t(end) - 1;
    while (tampered[at] == 0) --at;  // past the zeros signing padded with
    tampered[at - 4] ^= 0x01;
    WriteBytes(dir_.Path("tampered.exe"), tampered);
    const Outcome broken = Verify(dir_.Path("tampered.exe"));
    EXPECT_NE(broken.status, 0) << broken.out;
    EXPECT_TRUE(Has(broken.out, "MISMATCH")) << broken.out;

    // Left for the player's test under Wine.
    const std::string disc = HALVANE_SIGNED_DISC;
    std::error_code ec;
    std::filesystem::create_directories(disc, ec);
    WriteBytes(disc + "/Autorun.tmp", s);
    std::filesystem::rename(disc + "/Autorun.tmp", disc + "/Autorun.exe", ec);
    EXPECT_FALSE(ec) << ec.message();
}

TEST_F(Signing, ASignedPlayerIsPackedUnsignedAndSignedAgain) {
    const std::string signedPlayer = dir_.Path("player-signed.exe"), packed = dir_.Path("Autorun.exe");
    ASSERT_EQ(Sign(WindowsPlayer(), signedPlayer).status, 0);
    ASSERT_EQ(Pack(signedPlayer, packed).status, 0);
    const Bytes out = ReadBytes(packed);
    EXPECT_EQ(PayloadEnd(out.data(), out.size()), int64_t(out.size()));
    const Outcome notSigned = Verify(packed);
    EXPECT_NE(notSigned.status, 0) << "the packed executable carries no signature:\n" << notSigned.out;

    const Outcome list = List(packed);
    EXPECT_EQ(list.status, 0) << list.out;
    EXPECT_TRUE(Has(list.out, "2 menu files\n")) << list.out;

    ASSERT_EQ(Sign(packed, dir_.Path("signed.exe")).status, 0);
    const Outcome verify = Verify(dir_.Path("signed.exe"));
    EXPECT_EQ(verify.status, 0) << verify.out;
    EXPECT_EQ(List(dir_.Path("signed.exe")).out, list.out);
}
