// Which paths taken from a file made by someone else may be opened. A menu sent by
// mail or found on a disc names its photo, its glyph picture and its buttons'
// targets; opening "\\host\share\x.jpg" makes Windows sign in to that host with the
// user's credentials, and a device ("\\.\COM1", "CON", "COM1.jpg") blocks the
// reader for ever. The rule reads paths as Windows does on every system, so the
// native build and its tests judge a menu as the Windows programs will.
#pragma once

#include <string>

enum class PathVerdictKind {
    Local,         // a drive path or a relative one: open it
    NeedsConsent,  // on another computer: open only after the user said yes
    Refused,       // a device or a path that bypasses the system's checks: never open
};

struct PathVerdict {
    PathVerdictKind Kind = PathVerdictKind::Refused;
    // Why it is not simply opened, after the path in a sentence: "is on another
    // computer (host) ...". Empty for Local.
    std::string Reason;
};

// The verdict on a path a file names (a menu's photo, a glyph picture, a button's
// target). Forward slashes count as backslashes.
PathVerdict PhotoPathVerdict(const std::string& path);
// "\\host\share\x.jpg" gives "host"; empty for every other path.
std::string NetworkHost(const std::string& path);
