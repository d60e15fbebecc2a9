// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/sound_fixture.h"

#include "audio/sound_player.h"
#include "platform/sys_audio.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace
{
constexpr int StreamChannels = 2;
constexpr size_t WavHeaderBytes = 44;
// How long a test waits for the mixing thread before it counts as stuck.
constexpr auto MixerPatience = std::chrono::seconds(5);
// Between two looks at the mixer's clock, so that waiting does not keep a core busy.
constexpr auto MixerPoll = std::chrono::microseconds(200);
constexpr size_t LoudnessWindow = SoundRate / 200; // 5 ms
// Only this much of a sound's start is compared while searching for it, which keeps the search
// short.
constexpr size_t MatchFrames = SoundRate / 20;     // 50 ms

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Low byte first, as both the stream and the effect files are read: FF FF gives -1. The caller
// makes sure that offset + 1 is inside `bytes`.
int16_t Sample(const std::vector<uint8_t>& bytes, size_t offset)
{
    return static_cast<int16_t>(static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8)));
}

// Stops where the stream ends, and `soundEnergy` then covers only the frames compared, so a sound
// cut off by the end of the stream is still measured fairly.
double Dot(const std::vector<int16_t>& stream, size_t at, const std::vector<int16_t>& sound,
           size_t length, double* soundEnergy)
{
    double dot = 0.0;
    double energy = 0.0;
    for (size_t i = 0; i < length && at + i < stream.size(); ++i)
    {
        dot += static_cast<double>(stream[at + i]) * sound[i];
        energy += static_cast<double>(sound[i]) * sound[i];
    }
    *soundEnergy = energy;
    return dot;
}
} // namespace

CScopedVariable::CScopedVariable(const char* variable, const char* value) : name(variable)
{
    if (const char* old = std::getenv(variable))
    {
        // Copied, since the setenv below may invalidate what getenv returned. `saved` stays empty
        // for a variable that was not set, which differs from one set to an empty text.
        saved = old;
    }
    if (value != nullptr)
    {
        setenv(variable, value, 1);
    }
    else
    {
        unsetenv(variable);
    }
}

CScopedVariable::~CScopedVariable()
{
    if (saved)
    {
        setenv(name.c_str(), saved->c_str(), 1);
    }
    else
    {
        unsetenv(name.c_str());
    }
}

// The order of the members matters: `scratch` must exist before `path` is made in it, and `path`
// before `file` takes its text.
CDiskSound::CDiskSound(const std::string& streamFile)
    : path(streamFile.empty() ? scratch.Path("mixed.raw") : streamFile),
      driver("SDL_AUDIODRIVER", "disk"), file("SDL_DISKAUDIOFILE", path.c_str())
{
}

CDiskSound::~CDiskSound()
{
    // Before the members go: the variables are put back and the folder removed only after this
    // body.
    StopSound();
}

std::vector<int16_t> CDiskSound::Finish()
{
    StopSound();
    std::vector<int16_t> left = ReadStream(path);
    const uint64_t counted = SysAudioFramesMixed();
    // The clock's frames are the last ones of the stream. With 5000 frames read and 4000 counted,
    // the first 1000 are dropped; a stream no longer than the count is kept whole, as the unsigned
    // subtraction would wrap.
    const size_t uncounted = left.size() > counted ? left.size() - static_cast<size_t>(counted) : 0;
    left.erase(left.begin(), left.begin() + static_cast<long>(uncounted));
    return left;
}

std::vector<int16_t> ReadStream(const std::string& path)
{
    const std::vector<uint8_t> bytes = ReadBytes(path);
    const size_t frameBytes = StreamChannels * sizeof(int16_t);
    std::vector<int16_t> left;
    left.reserve(bytes.size() / frameBytes);
    for (size_t offset = 0; offset + frameBytes <= bytes.size(); offset += frameBytes)
    {
        // The first sample of each four-byte frame is the left one; an incomplete frame at the end
        // is left out.
        left.push_back(Sample(bytes, offset));
    }
    return left;
}

std::optional<uint64_t> MixerPast(uint64_t frame)
{
    const auto deadline = std::chrono::steady_clock::now() + MixerPatience;
    for (;;)
    {
        const uint64_t now = SysAudioFramesMixed();
        // Strictly past: a clock standing at `frame` itself still waits. The clock is read before
        // the deadline is checked, so it is looked at least once.
        if (now > frame)
        {
            return now;
        }
        if (std::chrono::steady_clock::now() > deadline)
        {
            return std::nullopt;
        }
        std::this_thread::sleep_for(MixerPoll);
    }
}

std::vector<int16_t> EffectSamples(SoundEffect effect)
{
    const std::vector<uint8_t> bytes =
        ReadBytes(std::string(SoundFolder) + "/" + SoundEffectFiles[static_cast<int>(effect)]);
    std::vector<int16_t> samples;
    // Only the length and the first four bytes are checked; the samples are taken to start right
    // after a header of fixed size.
    if (bytes.size() < WavHeaderBytes || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF")
    {
        return samples;
    }
    for (size_t offset = WavHeaderBytes; offset + 2 <= bytes.size(); offset += 2)
    {
        samples.push_back(Sample(bytes, offset));
    }
    return samples;
}

double GainAt(const std::vector<int16_t>& stream, size_t at, const std::vector<int16_t>& sound)
{
    double energy = 0.0;
    const double dot = Dot(stream, at, sound, sound.size(), &energy);
    // For a sound of 100, 200 heard as 50, 100, the dot product is 25000 and the energy 50000: a
    // gain of 0.5. Silence, or `at` past the stream's end, gives 0.
    return energy > 0.0 ? dot / energy : 0.0;
}

double Likeness(const std::vector<int16_t>& stream, size_t at, const std::vector<int16_t>& sound)
{
    double soundEnergy = 0.0;
    const double dot = Dot(stream, at, sound, sound.size(), &soundEnergy);
    double streamEnergy = 0.0;
    for (size_t i = at; i < at + sound.size() && i < stream.size(); ++i)
    {
        streamEnergy += static_cast<double>(stream[i]) * stream[i];
    }
    // Dividing by both energies cancels the gain: 100, 200 heard as 50, 100 gives 25000 /
    // sqrt(50000 * 12500) = 1.
    return soundEnergy > 0.0 && streamEnergy > 0.0 ? dot / std::sqrt(soundEnergy * streamEnergy)
                                                   : 0.0;
}

FoundSound FindSound(const std::vector<int16_t>& stream, const std::vector<int16_t>& sound,
                     size_t from, size_t to)
{
    FoundSound best;
    best.at = from;
    // Below the least possible correlation, -1, so the first pass looked at is always taken.
    best.likeness = -2.0;
    const std::vector<int16_t> start(
        sound.begin(), sound.begin() + static_cast<long>(std::min(sound.size(), MatchFrames)));
    // Steps by whole passes from `from`, so `from` must itself be the first frame of a pass.
    for (size_t at = from; at < to && at < stream.size(); at += SoundBufferFrames)
    {
        const double likeness = Likeness(stream, at, start);
        // On a tie the earlier pass stays.
        if (likeness > best.likeness)
        {
            best.likeness = likeness;
            best.at = at;
        }
    }
    // Measured anew over the whole sound, since the search compared only its start.
    best.gain = GainAt(stream, best.at, sound);
    best.likeness = Likeness(stream, best.at, sound);
    return best;
}

std::vector<size_t> Bursts(const std::vector<int16_t>& stream, double threshold, size_t gapFrames)
{
    std::vector<size_t> bursts;
    // As if quiet came before the stream, so that a sound at frame 0 counts as a burst.
    size_t quiet = gapFrames;
    for (size_t start = 0; start + LoudnessWindow <= stream.size(); start += LoudnessWindow)
    {
        double sum = 0.0;
        for (size_t i = start; i < start + LoudnessWindow; ++i)
        {
            sum += static_cast<double>(stream[i]) * stream[i];
        }
        if (std::sqrt(sum / LoudnessWindow) >= threshold)
        {
            if (quiet >= gapFrames)
            {
                bursts.push_back(start);
            }
            // A loud window within a burst starts the count of quiet again, so pauses shorter than
            // `gapFrames` do not split it.
            quiet = 0;
        }
        else
        {
            quiet += LoudnessWindow;
        }
    }
    return bursts;
}

int32_t PeakIn(const std::vector<int16_t>& stream, size_t from, size_t to)
{
    int32_t peak = 0;
    for (size_t i = from; i < to && i < stream.size(); ++i)
    {
        // Widened before abs, as 32768, the size of the lowest sample, does not fit in 16 bits.
        peak = std::max(peak, std::abs(static_cast<int32_t>(stream[i])));
    }
    return peak;
}

double ChannelGain(int32_t masterPercent, int32_t groupPercent)
{
    constexpr double MixerFull = 128.0;
    // Rounded to whole steps of 1/128: 70 and 50 percent give 44.8, so 45, a gain of 0.3516 and
    // not 0.35.
    return std::round(MixerFull * masterPercent / 100.0 * groupPercent / 100.0) / MixerFull;
}

int LinesStartingWith(const CLog& log, const std::string& start)
{
    int count = 0;
    for (const std::string& line : log)
    {
        // rfind from position 0 can match only at the line's start.
        count += line.rfind(start, 0) == 0 ? 1 : 0;
    }
    return count;
}
