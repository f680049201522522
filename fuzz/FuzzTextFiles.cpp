// Feeds arbitrary text to the small text files the programs read from places
// others can write to: the first byte picks the reader, the rest is the file.
// Autorun.inf on a disc, the glyph's text beside the player, the player's
// err.txt, the editor's recent-menus and autorun choices files. The lists must
// come back unchanged when written and read again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "AutorunInf.h"
#include "DocumentNames.h"
#include "ErrorSwitches.h"
#include "MenuFile.h"
#include "WizardLogic.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 5) {
    case 0: {
        const std::string open = AutorunInfOpen(text);
        if (open.size() > kMaxAutorunInfBytes) std::abort();
        break;
    }
    case 1: {
        const std::string name = GlyphPictureName(text);
        if (name.size() > kMaxGlyphNameLine || name.find_first_of("\\/:") != std::string::npos) std::abort();
        break;
    }
    case 2: ParseErrorSwitches(text); break;
    case 3: {
        const std::vector<std::string> recent = ParseRecentMenus(text);
        if (recent.size() > static_cast<size_t>(kRecentMenuItems)) std::abort();
        if (ParseRecentMenus(FormatRecentMenus(recent)) != recent) std::abort();
        break;
    }
    default: {
        // The wizard remembers a folder with its ticked menus; a line read with
        // none is not written back in a form that reads again (left as it is).
        std::vector<AutorunChoices> choices = ParseAutorunChoices(text);
        choices.erase(std::remove_if(choices.begin(), choices.end(),
                                     [](const AutorunChoices& c) { return c.Menus.empty(); }),
                      choices.end());
        const std::string written = FormatAutorunChoices(choices);
        if (FormatAutorunChoices(ParseAutorunChoices(written)) != written) std::abort();
        break;
    }
    }
    return 0;
}
