// Reads arbitrary bytes as a recovery copy: the menu, then the trailer after the
// menu's end that names the document's file and folder. A copy left by another
// user's editor in a shared folder, or damaged by a crash, must be refused or
// read, never crash the editor at start.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FileSys.h"
#include "RecoveryFile.h"
#include "SharedRoutines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = [] {
        SetMessageHook([](const MessageRequest&) { return mrCancel; });
        return "/tmp/halvane-fuzz-recovery-" + std::to_string(fs::ProcessId()) + ".mng";
    }();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    RecoveryInfo info;
    MenuDocument fields;
    if (ReadRecoveryCopy(path, info, &fields)) RecoveryQuestion(info);
    return 0;
}
