// Reads arbitrary text as the editor's settings file. Whatever it makes of the
// text must survive being written and read again unchanged, or the editor would
// drift a little further from the user's settings at every start.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "EditorSettings.h"

namespace {

bool Same(const EditorSettings& a, const EditorSettings& b) {
    return a.CustomColors == b.CustomColors && a.MenuFolder == b.MenuFolder && a.OtherFolder == b.OtherFolder &&
           a.TipFlags == b.TipFlags && a.PaletteStates == b.PaletteStates && a.KeptFlag == b.KeptFlag &&
           a.Left == b.Left && a.Top == b.Top && a.Width == b.Width && a.Height == b.Height &&
           a.PickerSlider == b.PickerSlider && a.FastScaling == b.FastScaling &&
           a.OnePaletteAtATime == b.OnePaletteAtATime;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const EditorSettings start = DefaultEditorSettings("C:\\Halvane\\", 1024, 768);

    EditorSettings first = start;
    const int read = ParseEditorSettings(text, first);
    if (read < 0 || read > kSettingsLineCount) std::abort();

    const std::string written = FormatEditorSettings(first);
    EditorSettings second = start;
    // Both folders are never empty (an empty line keeps the folder it had), so a
    // written file always has all its values.
    if (ParseEditorSettings(written, second) != kSettingsLineCount) std::abort();
    if (!Same(first, second)) std::abort();
    if (FormatEditorSettings(second) != written) std::abort();
    return 0;
}
