// The editor's settings file: 43 lines with one value each, every line ended by
// CR LF, then one empty line. No sections, no keys; the place of a line is its
// meaning. Integers are decimal, flags are written "-1" and "0", and any non-zero
// number reads as true.
#pragma once

#include <array>
#include <cstdint>
#include <string>

constexpr int kSettingsLineCount = 43;
constexpr int kTipFlagCount = 21;
constexpr int kPaletteCount = 5;
constexpr int kCustomColorCount = 7;
// The last tip flag (line 30) belongs to no tip: it turns every first-use tip
// off (Tools, Show First Use Tips). Editors that know nothing of it read and
// write it back as the flag of a tip they do not have, so the file stays as
// they know it; their Reset First Use Tips clears it, which turns tips on.
constexpr int kTipsOffFlag = kTipFlagCount - 1;

struct EditorSettings {
    std::array<int32_t, kCustomColorCount> CustomColors{};  // lines 1-7, colour values 0x00BBGGRR
    std::string MenuFolder;                                 // line 8
    std::string OtherFolder;                                // line 9, kept as read
    std::array<int32_t, kTipFlagCount> TipFlags{};          // lines 10-30, 1 = do not show again
    bool TipsOff() const { return TipFlags[kTipsOffFlag] != 0; }
    void SetTipsOff(bool off) { TipFlags[kTipsOffFlag] = off ? 1 : 0; }
    std::array<int32_t, kPaletteCount> PaletteStates{};     // lines 31-35, 1 expanded, 0 collapsed
    bool KeptFlag = true;                                   // line 36, kept as read
    int32_t Left = 0, Top = 0, Width = 640, Height = 360;   // lines 37-40, kept as read
    int32_t PickerSlider = 100;                             // line 41
    bool FastScaling = true;                                // line 42
    bool OnePaletteAtATime = false;                         // line 43
};

// What a missing file gives: seven greys from white to black, both folders the
// editor's folder, no tip turned off, palettes 3 and 5 expanded, the window box
// centred on the screen, slider 100, fast scaling, palettes independent.
EditorSettings DefaultEditorSettings(const std::string& editorFolder, int screenWidth, int screenHeight);

// Reads the lines of text over s. A line that is missing, or not a number where a
// number belongs, leaves that value as s had it. Lines may end in CR LF or LF.
// Returns how many of the 43 values were read.
int ParseEditorSettings(const std::string& text, EditorSettings& s);
// The whole file: 43 lines and the empty line, each ended by CR LF.
std::string FormatEditorSettings(const EditorSettings& s);

// The file on disk. Reading a file that does not exist returns false and leaves s
// alone. Writing replaces the file only once the new one is complete, so a failed
// write never leaves a half file; false when it could not be written.
bool ReadEditorSettingsFile(const std::string& path, EditorSettings& s, int* valuesRead = nullptr);
bool WriteEditorSettingsFile(const std::string& path, const EditorSettings& s);
// Where the new file is written before it replaces the old one: beside it, so
// the move stays on one volume, and named for the writing process, so that two
// editors closing at the same moment never write into one file.
std::string EditorSettingsTempPath(const std::string& path, unsigned long processId);
