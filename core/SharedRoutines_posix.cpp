// Portable builds have no message boxes: reports go to standard error and every
// question is answered in the way that changes nothing.
#include <cstdio>

#include "SharedRoutines.h"

namespace routines_platform {

int ShowDialog(const MessageRequest& r) {
    std::fprintf(stderr, "%s%s%s\n", r.caption.c_str(), r.caption.empty() ? "" : ": ", r.text.c_str());
    if (r.buttons & mbCancel) return mrCancel;
    if (r.buttons & mbNo) return mrNo;
    return mrOk;
}

bool SelectFolder(void*, const std::string&, std::string&) { return false; }

bool ReadVersion(const std::string&, int[4]) { return false; }

void TraceOut(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

}  // namespace routines_platform
