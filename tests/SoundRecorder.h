// Hears what the programs play: records the system's default recording device
// through the Windows recording API and finds the sounds in what it recorded.
// Under the tests' private sound server (tools/sound-env.sh) the default
// recording device is the monitor of the device everything plays into, so a
// recording holds exactly what was played meanwhile, and silence otherwise.
#pragma once

#include <windows.h>

#include <mmsystem.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sound_test {

constexpr int kRate = 44100;  // what recordings are made at: mono, 16 bits
// Samples no louder than this are silence: a recording of nothing is all zeros,
// and the quiet ends of our sounds' decays stay below it both played and recorded.
constexpr int kQuiet = 64;

// Empty when there are a playing and a recording device; otherwise what is
// missing, said so that whoever reads a failing test knows what to start.
std::string MissingDevices();

// One recording of up to maxSeconds; recording ends at Stop or at that length.
class Recorder {
public:
    explicit Recorder(int maxSeconds = 60);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Starts recording; false (and why in Error()) when the device refused.
    bool Start();
    // The samples recorded so far, while recording goes on (in steps of 200 ms).
    std::vector<int16_t> Recorded() const;
    // Waits until the recording holds at least count sounds and enough silence
    // after the last to be sure it ended; false when that did not come within ms.
    bool WaitForSounds(size_t count, int ms) const;
    // Stops and gives the samples recorded since Start.
    std::vector<int16_t> Stop();
    const std::string& Error() const { return error_; }

private:
    void Close();

    HWAVEIN in_ = nullptr;
    std::vector<std::vector<int16_t>> buffers_;
    std::vector<WAVEHDR> headers_;
    std::string error_;
};

// A stretch of sound: 10 ms blocks whose loudest sample passes the threshold,
// with no more than a short pause inside.
struct Sound {
    double start = 0;    // seconds from the beginning of the recording
    double seconds = 0;  // of samples that pass the threshold, so pauses inside do not count
    double span = 0;     // from the start to the end of its last loud block
    int peak = 0;        // the loudest sample
    double frequency = 0;  // from the zero crossings in the loud blocks, in Hz
};

// Pauses shorter than this are inside one sound: a busy machine may feed the
// sound server too late now and then, and it then plays silence meanwhile.
constexpr double kPause = 0.5;

// The sounds in samples taken at rate; anything quieter than threshold is
// silence, and two sounds less than gapSeconds apart are one.
std::vector<Sound> FindSounds(const std::vector<int16_t>& samples, int rate, int threshold = kQuiet,
                              double gapSeconds = kPause);

// The samples of a mono 16-bit PCM wave file held in bytes, with its rate; empty
// when it is not one.
std::vector<int16_t> WaveSamples(const std::vector<char>& bytes, int* rate);

// A mono 16-bit wave file of these samples.
std::vector<char> WaveFile(const std::vector<int16_t>& samples, int rate);

// A mono 16-bit wave file of a sine tone of hz at rate, seconds long, faded in and
// out over 5 ms so that it starts and ends without a click.
std::vector<char> ToneWave(double hz, double seconds, int rate = 22050, int amplitude = 12000);

// The one sound expected in a recording of a wave being played: the whole wave
// measured as the recording is.
Sound WaveSound(const std::vector<char>& waveBytes);

// How far a recorded sound's length may be from the played one's: converting
// the rate blurs the edges and the quiet ends.
inline double LengthTolerance(double seconds) { return 0.03 + 0.05 * seconds; }

// Saves a recording beside the test program as a wave file, for a person to
// listen to when a test failed.
void SaveRecording(const std::string& name, const std::vector<int16_t>& samples);

// What a recording held, for failure messages: each sound's start, length, peak
// and frequency.
std::string Describe(const std::vector<Sound>& sounds);

}  // namespace sound_test
