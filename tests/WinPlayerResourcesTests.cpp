// The player's resource script, linked into this test program the way the player
// links it: the built-in sounds are found by name as the player looks them up and
// are wave data that Windows itself accepts and plays, heard in full, and the icon
// holds every size.
#include <windows.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SoundRecorder.h"

namespace {

const char* const kSounds[] = {"start_wav", "select_wav", "click_wav", "change_wav", "exit_wav"};

std::vector<char> ResourceBytes(const char* name, const char* type) {
    HRSRC r = FindResourceA(nullptr, name, type);
    if (!r) return {};
    HGLOBAL h = LoadResource(nullptr, r);
    const char* p = h ? static_cast<const char*>(LockResource(h)) : nullptr;
    if (!p) return {};
    return std::vector<char>(p, p + SizeofResource(nullptr, r));
}

// Reads the wave header through the multimedia file routines, the parser the
// system's sound playing uses.
struct WaveInfo {
    bool ok = false;
    WAVEFORMATEX format{};
    DWORD dataBytes = 0;
};

WaveInfo ReadWave(std::vector<char>& bytes) {
    WaveInfo info;
    MMIOINFO io{};
    io.fccIOProc = FOURCC_MEM;
    io.pchBuffer = bytes.data();
    io.cchBuffer = static_cast<LONG>(bytes.size());
    HMMIO m = mmioOpenA(nullptr, &io, MMIO_READ);
    if (!m) return info;
    MMCKINFO riff{}, chunk{};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    if (mmioDescend(m, &riff, nullptr, MMIO_FINDRIFF) == MMSYSERR_NOERROR) {
        chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
        if (mmioDescend(m, &chunk, &riff, MMIO_FINDCHUNK) == MMSYSERR_NOERROR &&
            mmioRead(m, reinterpret_cast<HPSTR>(&info.format), 16) == 16) {
            mmioAscend(m, &chunk, 0);
            chunk.ckid = mmioFOURCC('d', 'a', 't', 'a');
            if (mmioDescend(m, &chunk, &riff, MMIO_FINDCHUNK) == MMSYSERR_NOERROR) {
                info.dataBytes = chunk.cksize;
                info.ok = true;
            }
        }
    }
    mmioClose(m, 0);
    return info;
}

}  // namespace

TEST(PlayerResources, BuiltInSoundsAreWaveData) {
    for (const char* name : kSounds) {
        SCOPED_TRACE(name);
        // The type is a name, so its spelling's case must not matter.
        for (const char* type : {"WAVE", "wave"}) EXPECT_NE(FindResourceA(nullptr, name, type), nullptr) << type;
        std::vector<char> bytes = ResourceBytes(name, "WAVE");
        ASSERT_GT(bytes.size(), 44u);
        const WaveInfo w = ReadWave(bytes);
        ASSERT_TRUE(w.ok);
        EXPECT_EQ(w.format.wFormatTag, WAVE_FORMAT_PCM);
        EXPECT_EQ(w.format.nChannels, 1);
        EXPECT_EQ(w.format.wBitsPerSample, 16);
        EXPECT_EQ(w.format.nSamplesPerSec, 22050u);
        EXPECT_EQ(w.dataBytes, bytes.size() - 44);
    }
    EXPECT_EQ(FindResourceA(nullptr, "missing_wav", "WAVE"), nullptr);
}

TEST(PlayerResources, BuiltInSoundsPlayFromMemory) {
    const std::string missing = sound_test::MissingDevices();
    ASSERT_TRUE(missing.empty()) << missing;
    // One recording of the five sounds played one after the other, each heard to
    // its end before the next.
    sound_test::Recorder recorder;
    ASSERT_TRUE(recorder.Start()) << recorder.Error();
    std::vector<sound_test::Sound> played;
    for (const char* name : kSounds) {
        SCOPED_TRACE(name);
        std::vector<char> bytes = ResourceBytes(name, "WAVE");
        ASSERT_FALSE(bytes.empty());
        played.push_back(sound_test::WaveSound(bytes));
        ASSERT_GT(played.back().seconds, 0.0);
        // Synchronously, so that the whole sound is decoded and played before
        // the buffer goes away; no default sound, so a rejected buffer fails.
        EXPECT_TRUE(PlaySoundA(bytes.data(), nullptr, SND_MEMORY | SND_SYNC | SND_NODEFAULT));
        // What was played last may still be on its way to the recording.
        EXPECT_TRUE(recorder.WaitForSounds(played.size(), 10000)) << "not heard";
    }
    const std::vector<int16_t> recording = recorder.Stop();
    const std::vector<sound_test::Sound> heard = sound_test::FindSounds(recording, sound_test::kRate);
    EXPECT_EQ(heard.size(), played.size()) << sound_test::Describe(heard);
    for (size_t i = 0; i < played.size() && heard.size() == played.size(); ++i) {
        SCOPED_TRACE(kSounds[i]);
        EXPECT_NEAR(heard[i].seconds, played[i].seconds, sound_test::LengthTolerance(played[i].seconds))
            << sound_test::Describe(heard);
    }
    if (HasFailure()) sound_test::SaveRecording("heard-built-in-sounds.wav", recording);
    // The same call on damaged data fails, so the successes above mean something.
    std::vector<char> broken = ResourceBytes("click_wav", "WAVE");
    ASSERT_FALSE(broken.empty());
    broken[8] = 'X';  // no longer a WAVE form
    EXPECT_FALSE(PlaySoundA(broken.data(), nullptr, SND_MEMORY | SND_SYNC | SND_NODEFAULT));
}

TEST(PlayerResources, MainIconHoldsEverySize) {
    HRSRC group = FindResourceA(nullptr, "MAINICON", MAKEINTRESOURCEA(14) /* RT_GROUP_ICON */);
    ASSERT_NE(group, nullptr);
    BYTE* dir = static_cast<BYTE*>(LockResource(LoadResource(nullptr, group)));
    ASSERT_NE(dir, nullptr);
    for (int size : {16, 32, 48, 256}) {
        SCOPED_TRACE(size);
        // The best match for an exact size must be an image of exactly that
        // size, not one the system would have to scale.
        const int id = LookupIconIdFromDirectoryEx(dir, TRUE, size, size, LR_DEFAULTCOLOR);
        ASSERT_NE(id, 0);
        HRSRC r = FindResourceA(nullptr, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(3) /* RT_ICON */);
        ASSERT_NE(r, nullptr);
        const auto* bmp = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(nullptr, r)));
        ASSERT_NE(bmp, nullptr);
        EXPECT_EQ(bmp->biWidth, size);
        EXPECT_EQ(bmp->biBitCount, 32);
        HICON icon = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), "MAINICON", IMAGE_ICON, size, size, 0));
        EXPECT_NE(icon, nullptr);
        if (icon) DestroyIcon(icon);
    }
}
