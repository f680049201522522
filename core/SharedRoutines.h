// Small routines every program shares: the message box used for every question and
// report, the folder browser, the version text of an executable, a whole-number
// test and the debugger trace.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Dialog types.
enum : int { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3 };
// Button sets are bit sets over these.
enum : int { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8 };
constexpr int mbOKOnly = mbOK;
constexpr int mbYesNoCancel = mbYes | mbNo | mbCancel;
// Modal results.
enum : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

int ShowMessageDialog(const std::string& text, int dlgType, int buttons, int helpContext,
                      int defaultIndex, const std::string& caption);

// Each program sets its title once at start; every message is captioned with it.
void SetAppTitle(const std::string& title);
const std::string& AppTitle();
// The usual call: help context 0, no default override, the application title.
int ShowAppMessage(const std::string& text, int dlgType, int buttons);

// Lets tests and unattended tools answer the message dialog: while a hook is set,
// ShowMessageDialog hands it the request and returns its answer without showing
// anything. Pass an empty function to remove it.
struct MessageRequest {
    std::string text;
    int dlgType;
    int buttons;
    int defaultIndex;
    std::string caption;
};
using MessageHook = std::function<int(const MessageRequest&)>;
// Returns the hook it replaces, so that a caller can put it back.
MessageHook SetMessageHook(MessageHook hook);

// owner is a window handle on Windows (nullptr: the active window).
bool SelectFolder(void* owner, const std::string& title, std::string& folder);

// The file version of the last executable whose version resource was read; they
// start out as the version of this build.
extern int VersionMajor, VersionMinor, VersionRelease, VersionBuild;
// Mode 1: "8.0.1.0", 2: "8", 3: "8.0"; other modes and files without a version
// resource give an empty text (and leave the four numbers unchanged).
std::string GetVersionText(const std::string& exePath, int mode);
// Reads the running program's own version resource once, then keeps the numbers.
void OwnVersion(uint8_t& major, uint8_t& minor, uint8_t& release);

bool IsIntegerText(const std::string& text);
// The value of a text IsIntegerText accepts; false (value untouched) otherwise.
bool ParseIntegerText(const std::string& text, int32_t& value);

// Sends "**** text **** " (the number when text is empty) to the debugger output.
void DebugTrace(const std::string& text, int number);
std::string FormatTraceLine(const std::string& text, int number);

// Platform halves, implemented once for Windows and once for the portable builds.
namespace routines_platform {
int ShowDialog(const MessageRequest& r);
bool SelectFolder(void* owner, const std::string& title, std::string& folder);
bool ReadVersion(const std::string& exePath, int v[4]);
void TraceOut(const std::string& line);
}  // namespace routines_platform
