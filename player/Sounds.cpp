/*
 * Lists, for each sound event, the wave file names to try in order, and names the built-in
 * resource to fall back on.
 */
#include "Sounds.h"

namespace sounds {

// A name without a full stop is kept whole, because find gives npos.
std::string MenuStem(const std::string& menuName) { return menuName.substr(0, menuName.find('.')); }

std::vector<std::string> Candidates(Event event, const std::string& menuName, int n) {
    const std::string num = std::to_string(n);
    switch (event) {
        case Start: return {"start.wav"};
        // For menu "main.mng" and button 3, this gives "mains3.wav", then "select3.wav", then
        // "select.wav".
        case Select: return {MenuStem(menuName) + "s" + num + ".wav", "select" + num + ".wav", "select.wav"};
        case Click: return {MenuStem(menuName) + "c" + num + ".wav", "click" + num + ".wav", "click.wav"};
        case Change: return {MenuStem(menuName) + ".wav", "change.wav"};
        case Exit: return {"exit.wav"};
        case NoAction: return {"noaction.wav"};
    }
    return {};
}

const char* BuiltInName(Event event) {
    static const char* const names[kBuiltInCount] = {"start_wav", "select_wav", "click_wav", "change_wav",
                                                     "exit_wav"};
    // NoAction, value 5, falls outside the table and gets nullptr.
    return event >= 0 && event < kBuiltInCount ? names[event] : nullptr;
}

}  // namespace sounds
