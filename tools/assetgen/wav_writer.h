// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

// A sound as a WAV file holds it: 16-bit signed samples, `channels`
// interleaved, at `rate` frames a second.
struct WavSound
{
    int rate = 48000;
    int channels = 1;
    std::vector<std::int16_t> samples;
};

// The whole file: a RIFF/WAVE header with one "fmt " chunk (PCM) and one
// "data" chunk, little-endian.
std::vector<std::uint8_t> EncodeWav(const WavSound& sound);
