// Feeds arbitrary bytes to the menu readers: the document reader the editor and
// the tools use, the player's own reader (straight into its records) and the
// listing of mngtool, which walks every field generically.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <vector>

#include "MenuDocument.h"
#include "MenuDump.h"
#include "MenuLoad.h"
#include "SharedRoutines.h"
#include "MenuFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        SetMessageHook([](const MessageRequest&) { return mrCancel; });
        return true;
    }();
    (void)quiet;
    std::vector<uint8_t> bytes(data, data + size);

    OpenMenuMemory(bytes);
    FileError = 0;
    MenuDocument doc;
    ReadMenuDocumentFromStream(doc, true);
    CloseMenuFile();

    OpenMenuMemory(bytes);
    FileError = 0;
    {
        ShownMenu shown;
        for (ShownButton& b : shown.Buttons)
            for (auto& picture : b.Images) picture = std::make_unique<PixelImage>();
        LoadedMenu loaded;
        ReadMenuIntoRecords(shown, loaded);
    }
    CloseMenuFile();

    OpenMenuMemory(std::move(bytes));
    std::ostringstream out;
    std::string error;
    DumpCurrentMenu(out, error);
    CloseMenuFile();
    return 0;
}
