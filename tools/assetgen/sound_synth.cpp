// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound_synth.h"

#include <algorithm>
#include <cmath>

namespace
{
// Builds sound effects as mono float buffers and turns them into 16-bit samples. Silence or
// NoiseBurst fixes a buffer's length; AddPartial, AddBell and Mix add into it and drop what falls
// past its end. Sums may pass full scale on the way, so Finish comes last, before ToWav, which
// clamps rather than scales. Noise and filter objects carry state from one sample to the next, so
// samples must be fed in order.
constexpr float kEndFadeSeconds = 0.004f;
}

Signal Silence(float seconds)
{
    return Signal(static_cast<size_t>(std::max(0, At(seconds))), 0.0f);
}

int At(float seconds)
{
    return static_cast<int>(std::lround(seconds * kSoundRate));
}

float WhiteNoise::Next()
{
    // Zero would map to itself for ever, which is why the constructor replaces a zero seed with 1.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
}

void AddPartial(Signal& signal, float start, const Partial& partial)
{
    const float step = 2.0f * kPi * partial.frequency / kSoundRate;
    for (size_t i = static_cast<size_t>(std::max(0, At(start))); i < signal.size(); ++i)
    {
        const float t = static_cast<float>(i) / kSoundRate - start;
        const float rise = partial.attack > 0.0f ? std::min(1.0f, t / partial.attack) : 1.0f;
        const float level = partial.amplitude * rise * std::exp(-t / partial.decay);
        // The level is also tiny at the very start of the rise, so the cut-off waits for the
        // attack to pass. At amplitude 1 it comes after about 11.5 decay times.
        if (t > partial.attack && level < 1e-5f)
        {
            break;
        }
        signal[i] += level * std::sin(step * static_cast<float>(i - At(start)));
    }
}

void AddBell(Signal& signal, float start, float frequency, float level, const BellShape& shape)
{
    // amplitudes and decays must be at least as long as ratios, which alone sets the count.
    for (size_t k = 0; k < shape.ratios.size(); ++k)
    {
        AddPartial(signal, start,
                   {frequency * shape.ratios[k], level * shape.amplitudes[k], shape.decays[k]});
    }
}

// The radius is the loss per sample that adds up to a factor of e over decay seconds. It must be
// set before Tune, which reads it.
Resonator::Resonator(float frequency, float decay) : radius(std::exp(-1.0f / (decay * kSoundRate)))
{
    Tune(frequency);
}

void Resonator::Tune(float frequency)
{
    const float w = 2.0f * kPi * frequency / kSoundRate;
    // Only the coefficients change; y1 and y2 stay, so the ringing carries on through a retune.
    a1 = 2.0f * radius * std::cos(w);
    a2 = -radius * radius;
    // Longer rings would come out louder; the input is scaled down with
    // them, and Finish sets the level in the end.
    gain = (1.0f - radius) * 2.0f;
}

float Resonator::Process(float input)
{
    const float y = gain * input + a1 * y1 + a2 * y2;
    y2 = y1;
    y1 = y;
    return y;
}

LowPass::LowPass(float cutoff) : coefficient(1.0f - std::exp(-2.0f * kPi * cutoff / kSoundRate)) {}

float LowPass::Process(float input)
{
    state += coefficient * (input - state);
    return state;
}

Signal NoiseBurst(float seconds, float attack, float decay, std::uint32_t seed)
{
    Signal out = Silence(seconds);
    WhiteNoise noise(seed);
    for (size_t i = 0; i < out.size(); ++i)
    {
        const float t = static_cast<float>(i) / kSoundRate;
        const float rise = attack > 0.0f ? std::min(1.0f, t / attack) : 1.0f;
        // Unlike in AddPartial, the decay waits until the attack is over, so the envelope does
        // reach 1.
        out[i] = noise.Next() * rise * std::exp(-std::max(0.0f, t - attack) / decay);
    }
    return out;
}

Signal Resonate(const Signal& input, float frequency, float decay)
{
    Resonator resonator(frequency, decay);
    Signal out(input.size());
    for (size_t i = 0; i < input.size(); ++i)
    {
        out[i] = resonator.Process(input[i]);
    }
    return out;
}

void Mix(Signal& signal, const Signal& source, float level, float start)
{
    const size_t offset = static_cast<size_t>(std::max(0, At(start)));
    for (size_t i = 0; i < source.size() && offset + i < signal.size(); ++i)
    {
        signal[offset + i] += level * source[i];
    }
}

void Finish(Signal& signal, float peak)
{
    float largest = 0.0f;
    for (const float s : signal)
    {
        largest = std::max(largest, std::fabs(s));
    }
    // An all-zero signal stays silent instead of dividing by zero.
    const float scale = largest > 0.0f ? peak / largest : 0.0f;
    const size_t fade = std::min(signal.size(), static_cast<size_t>(At(kEndFadeSeconds)));
    for (size_t i = 0; i < signal.size(); ++i)
    {
        const size_t left = signal.size() - i;
        // The peak was measured before this fade, so a largest sample inside the tail ends up
        // below peak. The last sample keeps 1/fade of its level.
        const float tail = left < fade ? static_cast<float>(left) / static_cast<float>(fade) : 1.0f;
        signal[i] *= scale * tail;
    }
}

WavSound ToWav(const Signal& signal)
{
    WavSound sound;
    sound.rate = kSoundRate;
    sound.channels = 1;
    sound.samples.reserve(signal.size());
    for (const float s : signal)
    {
        sound.samples.push_back(
            static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)));
    }
    return sound;
}
