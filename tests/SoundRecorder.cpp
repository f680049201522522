/*
 * Records the default input device into a fixed set of 200 ms buffers that Start queues all at
 * once, with no callback; the buffers are then read by polling their done flags. Recorded takes
 * the run of full buffers from the first, WaitForSounds repeatedly feeds that to FindSounds, and
 * Stop resets the device to collect the partly filled buffer before Close unprepares and closes.
 * FindSounds splits samples into 10 ms blocks and joins loud blocks into sounds, estimating pitch
 * from zero crossings. The wave helpers read and write the plain 44-byte PCM header and build
 * faded sine tones for tests to play.
 */
#include "SoundRecorder.h"

#include "TestUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sound_test {

namespace {

// Each queued buffer holds this much sound; Recorded grows in these steps.
constexpr int kBufferMs = 200;

std::string MmError(MMRESULT r) {
    char text[MAXERRORLENGTH] = {};
    waveInGetErrorTextA(r, text, sizeof text);
    return std::string(text) + " (" + std::to_string(r) + ")";
}

void PutLE(std::vector<char>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint32_t GetLE(const std::vector<char>& in, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint32_t(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

}  // namespace

std::string MissingDevices() {
    std::string missing;
    if (waveOutGetNumDevs() == 0) missing = "no sound output device";
    if (waveInGetNumDevs() == 0) missing += std::string(missing.empty() ? "" : " and ") + "no recording device";
    if (!missing.empty())
        missing += ": the tests hear the programs through a sound server of their own "
                   "(tools/sound-env.sh), which their group of tests did not start";
    return missing;
}

// The default 60 s gives 300 buffers of 8820 samples each at 44100 Hz; maxSeconds fixes the
// longest recording, because no buffer is added after Start.
Recorder::Recorder(int maxSeconds)
    : buffers_(static_cast<size_t>(maxSeconds * 1000 / kBufferMs),
               std::vector<int16_t>(static_cast<size_t>(kRate * kBufferMs / 1000))),
      headers_(buffers_.size()) {}

Recorder::~Recorder() { Close(); }

bool Recorder::Start() {
    Close();
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = 1;
    f.nSamplesPerSec = kRate;
    f.wBitsPerSample = 16;
    f.nBlockAlign = 2;
    f.nAvgBytesPerSec = kRate * 2;
    // CALLBACK_NULL: progress is seen only by polling each header's WHDR_DONE flag.
    MMRESULT r = waveInOpen(&in_, WAVE_MAPPER, &f, 0, 0, CALLBACK_NULL);
    if (r != MMSYSERR_NOERROR) {
        in_ = nullptr;
        error_ = "waveInOpen: " + MmError(r);
        return false;
    }
    // Buffers for the whole length are queued at once: nothing has to hand the
    // device new ones while the test waits for a program.
    for (size_t i = 0; i < buffers_.size(); ++i) {
        WAVEHDR& h = headers_[i];
        h = WAVEHDR{};
        h.lpData = reinterpret_cast<LPSTR>(buffers_[i].data());
        h.dwBufferLength = static_cast<DWORD>(buffers_[i].size() * sizeof(int16_t));
        r = waveInPrepareHeader(in_, &h, sizeof h);
        if (r == MMSYSERR_NOERROR) r = waveInAddBuffer(in_, &h, sizeof h);
        if (r != MMSYSERR_NOERROR) {
            error_ = "waveInAddBuffer: " + MmError(r);
            Close();
            return false;
        }
    }
    r = waveInStart(in_);
    if (r != MMSYSERR_NOERROR) {
        error_ = "waveInStart: " + MmError(r);
        Close();
        return false;
    }
    // An idle sound server may deliver the first samples a good while after the
    // start (its null device works ahead in blocks of up to two seconds); what is
    // played before they come could be missed, so the recording starts when the
    // first buffer is full.
    const DWORD start = GetTickCount();
    // The device fills buffers in queue order, so the first header being done means samples have
    // begun to flow.
    while (!(headers_[0].dwFlags & WHDR_DONE)) {
        if (GetTickCount() - start > DWORD(testutil::Deadline(15000))) {
            error_ = "the recording device gave nothing within 15 s";
            Close();
            return false;
        }
        Sleep(20);
    }
    return true;
}

std::vector<int16_t> Recorder::Recorded() const {
    std::vector<int16_t> samples;
    for (size_t i = 0; i < headers_.size(); ++i) {
        const WAVEHDR& h = headers_[i];
        // Buffers complete in order, so the first one not done ends the recorded prefix.
        if (!(h.dwFlags & WHDR_DONE) || h.dwBytesRecorded == 0) break;
        // dwBytesRecorded is in bytes; two bytes make one sample.
        samples.insert(samples.end(), buffers_[i].begin(), buffers_[i].begin() + h.dwBytesRecorded / 2);
    }
    return samples;
}

bool Recorder::WaitForSounds(size_t count, int ms) const {
    // The recording must run at least this far past the last sound's end; anything resuming within
    // kPause would have joined that sound, so 0.8 s of quiet means it ended.
    const double quietSeconds = kPause + 0.3;
    const DWORD start = GetTickCount();
    do {
        const std::vector<int16_t> samples = Recorded();
        const std::vector<Sound> sounds = FindSounds(samples, kRate);
        if (sounds.size() >= count &&
            double(samples.size()) / kRate - (sounds.back().start + sounds.back().span) >= quietSeconds)
            return true;
        Sleep(100);
    } while (GetTickCount() - start < DWORD(testutil::Deadline(ms)));
    return false;
}

std::vector<int16_t> Recorder::Stop() {
    if (!in_) return {};
    waveInStop(in_);
    // Reset hands back every buffer, the one being filled with what it holds.
    waveInReset(in_);
    std::vector<int16_t> samples = Recorded();
    Close();
    return samples;
}

void Recorder::Close() {
    if (!in_) return;
    // Queued buffers must be handed back by the reset before their headers can be unprepared.
    waveInReset(in_);
    for (WAVEHDR& h : headers_)
        if (h.dwFlags & WHDR_PREPARED) waveInUnprepareHeader(in_, &h, sizeof h);
    waveInClose(in_);
    in_ = nullptr;
}

std::vector<Sound> FindSounds(const std::vector<int16_t>& samples, int rate, int threshold, double gapSeconds) {
    // Blocks are 10 ms: 441 samples at 44100 Hz. A trailing part shorter than a block is not
    // examined.
    const size_t block = static_cast<size_t>(rate / 100);
    const double blockSeconds = double(block) / rate;
    std::vector<Sound> sounds;
    int crossings = 0;
    double lastLoud = -1, loudBlockSeconds = 0;
    auto finish = [&] {
        // Crossings per second halved give the frequency: a 440 Hz tone crosses zero about 880
        // times a second. Only loud blocks count, so pauses inside a sound do not lower it.
        if (!sounds.empty() && loudBlockSeconds > 0) sounds.back().frequency = crossings / 2.0 / loudBlockSeconds;
    };
    for (size_t at = 0; at + block <= samples.size(); at += block) {
        int peak = 0, blockCrossings = 0, loud = 0;
        for (size_t i = at; i < at + block; ++i) {
            const int v = std::abs(int(samples[i]));
            peak = std::max(peak, v);
            if (v > threshold) ++loud;
            // The comparison with the sample before also catches a crossing that falls on a block
            // boundary.
            if (i > 0 && (samples[i - 1] < 0) != (samples[i] < 0)) ++blockCrossings;
        }
        if (peak <= threshold) continue;
        const double t = double(at) / rate;
        // A loud block starts a new sound when it begins more than gapSeconds plus half a block
        // after the last loud one. With a 0.5 s gap and 10 ms blocks, a block 0.51 s after the
        // last starts a new sound, while one 0.50 s after joins it.
        if (sounds.empty() || t - lastLoud > gapSeconds + blockSeconds / 2) {
            finish();
            sounds.push_back(Sound{t, 0, 0, 0, 0});
            crossings = 0;
            loudBlockSeconds = 0;
        }
        Sound& sound = sounds.back();
        // Counted in samples, not in blocks: when the player feeds the server
        // late, a sound comes in pieces, and each piece would add part of a block.
        sound.seconds += double(loud) / rate;
        // The span reaches the end of this block, so it covers pauses that seconds leaves out.
        sound.span = t + blockSeconds - sound.start;
        sound.peak = std::max(sound.peak, peak);
        crossings += blockCrossings;
        loudBlockSeconds += blockSeconds;
        lastLoud = t;
    }
    finish();
    return sounds;
}

std::vector<int16_t> WaveSamples(const std::vector<char>& bytes, int* rate) {
    // The canonical 44-byte header of a PCM wave file, as our own sounds have it.
    if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(&bytes[8], "WAVEfmt ", 8) != 0 ||
        GetLE(bytes, 20, 2) != WAVE_FORMAT_PCM || GetLE(bytes, 22, 2) != 1 || GetLE(bytes, 34, 2) != 16 ||
        std::memcmp(&bytes[36], "data", 4) != 0)
        return {};
    // The data size from the header is held to the bytes actually present; an odd byte left over
    // is dropped.
    const size_t size = std::min<size_t>(GetLE(bytes, 40, 4), bytes.size() - 44);
    std::vector<int16_t> samples(size / 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(GetLE(bytes, 44 + 2 * i, 2));
    // The rate is written only for a file that passed the header checks.
    if (rate) *rate = static_cast<int>(GetLE(bytes, 24, 4));
    return samples;
}

std::vector<char> WaveFile(const std::vector<int16_t>& samples, int rate) {
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<char> out{'R', 'I', 'F', 'F'};
    // The RIFF size counts everything after its own field: the 36 remaining header bytes plus the
    // data.
    PutLE(out, 36 + bytes, 4);
    for (char c : std::string("WAVEfmt ")) out.push_back(c);
    PutLE(out, 16, 4);
    PutLE(out, WAVE_FORMAT_PCM, 2);
    PutLE(out, 1, 2);
    PutLE(out, uint32_t(rate), 4);
    // Byte rate and block alignment follow from one channel of two-byte samples.
    PutLE(out, uint32_t(rate) * 2, 4);
    PutLE(out, 2, 2);
    PutLE(out, 16, 2);
    for (char c : std::string("data")) out.push_back(c);
    PutLE(out, bytes, 4);
    for (int16_t v : samples) PutLE(out, static_cast<uint16_t>(v), 2);
    return out;
}

std::vector<char> ToneWave(double hz, double seconds, int rate, int amplitude) {
    std::vector<int16_t> samples(static_cast<size_t>(seconds * rate));
    // The fade lasts 5 ms; at 22050 Hz that is about 110 samples at each end, scaled linearly from
    // zero.
    const double fade = 0.005 * rate;
    const size_t count = samples.size();
    for (size_t i = 0; i < count; ++i) {
        const double edge = std::min({1.0, i / fade, (count - 1 - i) / fade});
        const double v = amplitude * edge * std::sin(2 * 3.14159265358979 * hz * i / rate);
        samples[i] = static_cast<int16_t>(std::lround(v));
    }
    return WaveFile(samples, rate);
}

void SaveRecording(const std::string& name, const std::vector<int16_t>& samples) {
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string path = exe;
    // If the path holds no backslash, find_last_of gives npos and adding one yields 0, leaving the
    // bare name relative to the current directory.
    path = path.substr(0, path.find_last_of('\\') + 1) + name;
    const std::vector<char> bytes = WaveFile(samples, kRate);
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

Sound WaveSound(const std::vector<char>& waveBytes) {
    int rate = 0;
    const std::vector<int16_t> samples = WaveSamples(waveBytes, &rate);
    // A wave that does not parse, or is empty, gives a Sound of all zeros.
    if (samples.empty() || rate <= 0) return {};
    // One sound however it pauses: the wave is played as one.
    const std::vector<Sound> parts = FindSounds(samples, rate, kQuiet, 1e9);
    return parts.empty() ? Sound{} : parts.front();
}

std::string Describe(const std::vector<Sound>& sounds) {
    if (sounds.empty()) return "silence only";
    std::string text;
    for (const Sound& s : sounds) {
        char line[160];
        std::snprintf(line, sizeof line, "%s%.2f s at %.2f s (peak %d, %.0f Hz)", text.empty() ? "" : "; ", s.seconds,
                      s.start, s.peak, s.frequency);
        text += line;
    }
    return text;
}

}  // namespace sound_test
