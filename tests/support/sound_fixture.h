// SPDX-License-Identifier: GPL-3.0-or-later
// The sound as the tests hear it: SDL's disk audio driver writes the mixed
// stream into a scratch folder, in real time, and the tests read it back
// once the device is closed. The stream read back starts at the mixer's
// clock's 0 (SysAudioFramesMixed), so that a frame of the stream is a
// moment of the run: a test that advances the game by the mixer's clock has
// game time and stream time the same, and a sound that a moment started is
// found in the stream at the first pass after that moment's frame.
#pragma once

#include "audio/sound_effects.h"
#include "common/log.h"
#include "support/temp_dir.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Sets an environment variable for its lifetime (or removes it, for a null
// value), then puts back what was there.
class CScopedVariable
{
  public:
    CScopedVariable(const char* name, const char* value);
    ~CScopedVariable();
    CScopedVariable(const CScopedVariable&) = delete;
    CScopedVariable& operator=(const CScopedVariable&) = delete;

  private:
    std::string name;
    std::optional<std::string> saved;
};

// SDL_AUDIODRIVER=disk with the stream written to a file in a scratch
// folder, removed with the folder at the end (the sound is stopped first).
// StartSound, called by the test, opens the device on it.
class CDiskSound
{
  public:
    // `file` names the stream's file; empty for one in the scratch folder.
    explicit CDiskSound(const std::string& file = std::string());
    ~CDiskSound();
    CDiskSound(const CDiskSound&) = delete;
    CDiskSound& operator=(const CDiskSound&) = delete;

    // Stops the sound (StopSound), which closes the stream's file, and
    // returns the stream's left channel from the mixer's clock's 0 on (the
    // silent passes the device took before the clock started are left out).
    std::vector<int16_t> Finish();

    std::string Path() const { return path; }

  private:
    CTempDir scratch;
    std::string path;
    CScopedVariable driver;
    CScopedVariable file;
};

// The left channel of a stream the disk driver wrote, from its first frame.
std::vector<int16_t> ReadStream(const std::string& path);

// The mixer's clock once it has moved past `frame`, waiting for it on the
// mixing thread's progress; nullopt when it did not within a few seconds
// (no device, or a stuck mixer).
std::optional<uint64_t> MixerPast(uint64_t frame);

// One effect's samples, as its file in Sounds/ holds them; empty when the
// file cannot be read as the generator writes it.
std::vector<int16_t> EffectSamples(SoundEffect effect);

// The gain at which `sound` plays in `stream` from frame `at`: the least
// squares fit over the sound's length (or what of it the stream holds).
double GainAt(const std::vector<int16_t>& stream, size_t at, const std::vector<int16_t>& sound);

// How alike the stream from `at` and `sound` are: their normalised
// correlation over the sound's length, 1 for the sound alone at any gain,
// near 0 for an unrelated one.
double Likeness(const std::vector<int16_t>& stream, size_t at, const std::vector<int16_t>& sound);

// Where `sound` starts within [from, to) of `stream`: of the mixing passes'
// first frames there (a sound starts with a pass; `from` is the mixer's
// clock, at a pass), the one where the stream is most like it, with the
// gain there (GainAt).
struct FoundSound
{
    size_t at = 0;
    double gain = 0.0;
    double likeness = 0.0;
};
FoundSound FindSound(const std::vector<int16_t>& stream, const std::vector<int16_t>& sound,
                     size_t from, size_t to);

// The frames where the stream turns loud after at least `gapFrames` of
// quiet: its bursts, one per sound heard on its own. Loud is a root mean
// square of at least `threshold` over 5 ms.
std::vector<size_t> Bursts(const std::vector<int16_t>& stream, double threshold, size_t gapFrames);

// The largest sample's size in [from, to).
int32_t PeakIn(const std::vector<int16_t>& stream, size_t from, size_t to);

// How many lines of `log` start with `start`.
int LinesStartingWith(const CLog& log, const std::string& start);

// The gain SDL_mixer gives a channel at these percentages of the settings.
double ChannelGain(int32_t masterPercent, int32_t groupPercent);
