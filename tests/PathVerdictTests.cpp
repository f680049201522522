// The rule for paths that menus from others name: which are opened, which only
// after the user's yes, which never.
#include <gtest/gtest.h>

#include "PathVerdict.h"

// Checks each path in the table against the verdict kind expected for it, across local, network
// and refused forms.
TEST(PathVerdict, EveryKindOfPath) {
    // One-letter aliases keep each table row short enough to read at a glance.
    const auto L = PathVerdictKind::Local, C = PathVerdictKind::NeedsConsent, R = PathVerdictKind::Refused;
    struct Case {
        const char* path;
        PathVerdictKind kind;
    } cases[] = {
        {"C:\\Photos\\beach.jpg", L},
        {"d:/photos/beach.jpg", L},
        {"beach.jpg", L},
        {"photos\\beach.jpg", L},
        {"\\photos\\beach.jpg", L},
        {"/home/me/beach.jpg", L},
        {"C:\\Photos\\Console.jpg", L},     // a name that starts like a device
        {"C:\\Photos\\COM10.jpg", L},       // COM takes one digit only
        {"C:\\Photos\\conx.jpg", L},
        {"C:\\Photos\\LPT.jpg", L},
        {"\\\\host\\share\\x.jpg", C},
        {"//host/share/x.jpg", C},
        {"\\\\192.168.1.5\\x.jpg", C},
        {"\\/host\\share\\x.jpg", C},
        {"\\\\\\host\\x.jpg", C},
        {"\\\\.\\COM1", R},
        {"\\\\?\\C:\\Photos\\beach.jpg", R},
        {"//?/C:/Photos/beach.jpg", R},
        {"\\\\?\\UNC\\host\\share\\x.jpg", R},
        {"\\??\\C:\\x.jpg", R},
        {"\\\\.\\pipe\\name", R},
        {"CON", R},
        {"con", R},
        {"NUL.jpg", R},
        {"C:\\Photos\\COM1.jpg", R},
        {"C:\\Photos\\lpt9.tar.gz", R},
        {"C:\\Photos\\Aux", R},
        {"C:\\Photos\\PRN.", R},
        {"C:\\Photos\\prn . .", R},
        {"C:\\Photos\\nul .jpg", R},
        {"C:\\Photos\\COM0", R},
        {"C:\\Photos\\com\xB9.jpg", R},   // superscript one, Windows-1252
        {"C:\\Photos\\COM\xC2\xB2", R},   // superscript two, UTF-8
        {"C:\\Photos\\CONIN$", R},
        {"CONOUT$.jpg", R},
        {"COM1:", R},
        {"C:\\CON\\x.jpg", R},
        {"\\\\host\\CON", R},
        {"", R},
    };
    for (const Case& c : cases) {
        const PathVerdict v = PhotoPathVerdict(c.path);
        // The path is streamed into the failure message so a failing row can be identified among
        // the many cases.
        EXPECT_EQ(v.Kind, c.kind) << c.path;
        // A Reason must be present exactly when the verdict is not Local: consent and refusal
        // always carry an explanation, and a Local verdict carries none.
        EXPECT_EQ(v.Reason.empty(), c.kind == L) << c.path << ": " << v.Reason;
    }
}

TEST(PathVerdict, ReasonNamesTheHost) {
    // The reason for a network path must contain the host name taken from it.
    EXPECT_NE(PhotoPathVerdict("\\\\evil.example\\s\\x.jpg").Reason.find("evil.example"), std::string::npos);
    EXPECT_EQ(NetworkHost("\\\\evil.example\\s\\x.jpg"), "evil.example");
    // A drive path has no network host, so NetworkHost gives an empty string.
    EXPECT_EQ(NetworkHost("C:\\x.jpg"), "");
    // The reason for a refused device name quotes the whole file name, extension included.
    EXPECT_NE(PhotoPathVerdict("C:\\x\\COM1.jpg").Reason.find("COM1.jpg"), std::string::npos);
}
