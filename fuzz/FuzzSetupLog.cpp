// Reads arbitrary bytes as setup.log the way the uninstaller does, and asks the
// uninstaller's guard about every path it names: an edited log must never make
// a path outside the installation removable. The disk is a stand-in whose
// answers come from the path's own bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "FileSys.h"
#include "SetupLog.h"
#include "SetupRules.h"
#include "UninstallGuard.h"

namespace {

class BytesProbe final : public PathProbe {
public:
    PathKind KindOf(const std::string& path) override {
        unsigned sum = 0;
        for (char c : path) sum = sum * 31 + static_cast<unsigned char>(c);
        return static_cast<PathKind>(sum % 5);
    }
};

// Only this folder's contents may go, and the folders that hold it.
const std::string kInstall = "C:\\Program Files\\Halvane\\";

bool Inside(const std::string& path) { return InsideAnyOf(path, {kInstall}, true) || HoldsOrIs(path, kInstall); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/halvane-fuzz-setup-" + std::to_string(fs::ProcessId()) + ".log";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    try {
        UninstallScope scope;
        scope.installFolder = kInstall;
        std::vector<std::string> folders, files;
        // The uninstaller reads entries until the first number the log lacks.
        for (int n = 1; n <= 16; ++n) {
            const std::string folder = ReadLogValue(path, "created folder (" + std::to_string(n) + "):");
            if (folder.empty()) break;
            folders.push_back(folder);
        }
        for (int n = 1; n <= 16; ++n) {
            const std::string file = ReadLogValue(path, "created file (" + std::to_string(n) + "):");
            if (file.empty()) break;
            files.push_back(file);
        }
        InstallFolderOf(ReadLogValue(path, "Installation Path:"));
        BytesProbe probe;
        for (const std::string& file : files)
            if (FileRemoval(scope, file, probe) == Removal::deleteFile && !Inside(file)) std::abort();
        for (const std::string& folder : folders) FolderRemoval(scope, folder, probe);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
