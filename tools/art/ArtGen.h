// The player's built-in sounds and the programs' icons, computed from scratch.
//
// Everything here is deterministic: the same source gives the same bytes on every
// build, so the generated files can be kept in the repository and a test can check
// that they still match their generator. That is why the code avoids the C
// library's sin, exp and pow, whose last bits may differ between library versions,
// and uses only IEEE basic arithmetic and sqrt, which are exact.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

struct NamedFile {
    std::string name;            // file name without folder
    std::vector<uint8_t> bytes;  // complete file contents
};

// --- Sounds ---------------------------------------------------------------

constexpr int kSampleRate = 22050;

enum class SoundKind { Start, Select, Click, Change, Exit };

// Mono 16-bit samples of one built-in sound.
std::vector<int16_t> SynthesizeSound(SoundKind kind);

// A RIFF/WAVE file of 16-bit mono PCM samples.
std::vector<uint8_t> WaveFile(const std::vector<int16_t>& samples, int sampleRate);

// start.wav, select.wav, click.wav, change.wav and exit.wav.
std::vector<NamedFile> Sounds();

// --- Icons ----------------------------------------------------------------

enum class IconKind { Player, Editor, Setup };

// Straight (not premultiplied) 8-bit RGBA pixels, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// The icon of one program drawn at size x size pixels.
Image DrawIcon(IconKind kind, int size);

// The sizes every icon file holds, smallest first.
const std::vector<int>& IconSizes();

// A .ico file with one 32-bit image (with alpha and mask) per picture.
std::vector<uint8_t> IconFile(const std::vector<Image>& images);

// halvane.ico, halvane-editor.ico and halvane-setup.ico.
std::vector<NamedFile> Icons();

// --- Output ---------------------------------------------------------------

// Writes every file into folder (which must exist). Returns false and fills error
// when a file cannot be written.
bool WriteFiles(const std::string& folder, const std::vector<NamedFile>& files, std::string* error);

}  // namespace artgen
