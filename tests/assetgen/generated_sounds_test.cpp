// SPDX-License-Identifier: GPL-3.0-or-later
// The generated sound bank as files: one WAV per effect in Sounds/, in the
// format the game opens its device at, each starting at once (the game plays
// it at the moment it belongs to), ending on silence, and leaving headroom
// for the sounds it is mixed with.
#include "assetgen/art_files.h"
#include "audio/sound_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace artfiles;

namespace
{
uint32_t Word(const std::vector<uint8_t>& bytes, size_t at)
{
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
           (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

uint16_t Half(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// How long each effect lasts, in seconds: the knocks and ticks short, the
// board's sweep as long as its half turn.
struct Length
{
    SoundEffect effect;
    double shortest;
    double longest;
};
const Length Lengths[] = {
    {SoundEffect::KnockDark, 0.08, 0.25}, {SoundEffect::KnockLight, 0.08, 0.25},
    {SoundEffect::KeySlide, 0.1, 0.4},    {SoundEffect::Refused, 0.03, 0.15},
    {SoundEffect::Capture, 0.5, 0.9},     {SoundEffect::Win, 1.0, 2.5},
    {SoundEffect::Loss, 1.0, 2.5},        {SoundEffect::Draw, 0.8, 2.0},
    {SoundEffect::BoardTurn, 1.8, 2.2},   {SoundEffect::MenuMove, 0.02, 0.1},
    {SoundEffect::MenuChoose, 0.1, 0.4},  {SoundEffect::ChatLine, 0.2, 0.6},
    {SoundEffect::Connected, 0.3, 0.8},   {SoundEffect::ConnectionLost, 0.4, 1.0},
};
} // namespace

TEST(GeneratedSounds, EachEffectIsAShortMonoWavThatStartsAtOnceAndEndsOnSilence)
{
    static_assert(std::size(Lengths) == SoundEffectCount);
    for (const Length& length : Lengths)
    {
        const std::string file =
            std::string(SoundFolder) + "/" + SoundEffectFiles[static_cast<int>(length.effect)];
        SCOPED_TRACE(file);
        const std::vector<uint8_t> bytes = ReadBytes(file);
        ASSERT_GE(bytes.size(), 44u);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
        EXPECT_EQ(Word(bytes, 4), bytes.size() - 8);
        EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(Half(bytes, 20), 1); // PCM
        EXPECT_EQ(Half(bytes, 22), 1); // mono
        EXPECT_EQ(Word(bytes, 24), static_cast<uint32_t>(SoundFileRate));
        EXPECT_EQ(Half(bytes, 34), 16); // bits a sample
        EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
        ASSERT_EQ(Word(bytes, 40), bytes.size() - 44);
        std::vector<int> samples;
        for (size_t at = 44; at + 2 <= bytes.size(); at += 2)
        {
            samples.push_back(static_cast<int16_t>(Half(bytes, at)));
        }
        const double seconds = static_cast<double>(samples.size()) / SoundFileRate;
        EXPECT_GE(seconds, length.shortest);
        EXPECT_LE(seconds, length.longest);
        int peak = 0;
        double sum = 0.0;
        for (const int s : samples)
        {
            peak = std::max(peak, std::abs(s));
            sum += s;
        }
        // Loud enough to hear, and at most two thirds of full scale.
        EXPECT_GT(peak, 32767 / 6);
        EXPECT_LT(peak, 32767 * 2 / 3);
        EXPECT_LT(std::fabs(sum / samples.size()), 0.01 * peak) << "no offset from zero";
        // A tenth of the peak within the first 5 ms; the last sample silent.
        const auto first = std::find_if(samples.begin(), samples.end(),
                                        [&](int s) { return std::abs(s) > peak / 10; });
        EXPECT_LT(first - samples.begin(), SoundFileRate / 200);
        EXPECT_LT(std::abs(samples.back()), 32);
    }
}
