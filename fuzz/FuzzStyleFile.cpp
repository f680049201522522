// Feeds arbitrary bytes to the style file reader, as the editor meets them in its
// styles folder or when a style file is opened like a menu. A style it takes must
// be one the editor can draw.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "BuiltInStyles.h"
#include "StyleFile.h"
#include "SharedRoutines.h"
#include "MenuFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        SetMessageHook([](const MessageRequest&) { return mrCancel; });
        return true;
    }();
    (void)quiet;

    OpenMenuMemory(std::vector<uint8_t>(data, data + size));
    StyleFile style;
    const bool taken = ReadStyleFromStream(style);
    CloseMenuFile();
    if (taken) {
        if (style.Skin.Width() != kSkinWidth || style.Skin.Height() != kSkinHeight) std::abort();
        const bool photo = SkinMarksPhotoStyle(style.Skin);
        if (photo && (style.Mask.Width() != kSkinWidth || style.Mask.Height() != kSkinHeight)) std::abort();
        if (!photo && !style.Mask.Empty()) std::abort();
        if (style.TextFont.Alignment < 0 || style.TextFont.Alignment > 2) std::abort();
    }
    return 0;
}
