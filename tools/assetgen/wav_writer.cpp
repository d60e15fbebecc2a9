// SPDX-License-Identifier: GPL-3.0-or-later
#include "wav_writer.h"

namespace
{
// Builds a WAV file in memory, front to back: the sizes are worked out from the sample count
// first, so nothing already written has to be patched.
constexpr std::uint32_t FmtChunkBytes = 16;
constexpr std::uint16_t PcmFormat = 1;
constexpr std::uint16_t BitsPerSample = 16;

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The array reference admits only four-letter literals, and the loop drops their closing zero.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5])
{
    for (int i = 0; i < 4; ++i)
    {
        out.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}
} // namespace

std::vector<std::uint8_t> EncodeWav(const WavSound& sound)
{
    const auto dataBytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
    const auto channels = static_cast<std::uint16_t>(sound.channels);
    const auto rate = static_cast<std::uint32_t>(sound.rate);
    const std::uint16_t blockAlign = channels * (BitsPerSample / 8);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts what follows this field: "WAVE" and both chunks with their 8-byte heads. For 1000
    // samples that is 2036, in a file of 2044 bytes. Two-byte samples keep the data even, so no
    // padding is needed.
    Put32(out, 4 + (8 + FmtChunkBytes) + (8 + dataBytes));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, FmtChunkBytes);
    Put16(out, PcmFormat);
    Put16(out, channels);
    Put32(out, rate);
    // Bytes per second: stereo at 48000 gives 48000 * 4 = 192000.
    Put32(out, rate * blockAlign);
    Put16(out, blockAlign);
    Put16(out, BitsPerSample);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (const std::int16_t sample : sound.samples)
    {
        Put16(out, static_cast<std::uint16_t>(sample));
    }
    return out;
}
