// SPDX-License-Identifier: GPL-3.0-or-later
// A small kit for synthesising sound effects: a mono signal of float
// samples in [-1, 1] at one rate, white noise from a fixed seed, decaying
// partials, a two-pole resonator, and the finishing steps (peak level,
// 16-bit samples). Everything is deterministic.
#pragma once

#include "audio/sound_effects.h"
#include "wav_writer.h"

#include <cstdint>
#include <vector>

constexpr int kSoundRate = SoundFileRate;
constexpr float kPi = 3.14159265358979f;

using Signal = std::vector<float>;

// A signal of `seconds` of silence.
Signal Silence(float seconds);

// Sample index of a time, and time of an index.
int At(float seconds);

// White noise in [-1, 1), from a seed (xorshift).
class WhiteNoise
{
  public:
    explicit WhiteNoise(std::uint32_t seed) : state(seed == 0 ? 1 : seed) {}
    float Next();

  private:
    std::uint32_t state;
};

// A decaying sine added from `start` seconds: amplitude rises over
// `attack` seconds and falls by e every `decay` seconds.
struct Partial
{
    float frequency;
    float amplitude;
    float decay;
    float attack = 0.002f;
};
void AddPartial(Signal& signal, float start, const Partial& partial);

// One struck note: partials at `ratios` of `frequency`, each with its
// amplitude and decay.
struct BellShape
{
    std::vector<float> ratios;
    std::vector<float> amplitudes;
    std::vector<float> decays;
};
void AddBell(Signal& signal, float start, float frequency, float level, const BellShape& shape);

// A two-pole resonator: an impulse rings at `frequency` and dies away by e
// every `decay` seconds. The centre may move from sample to sample.
class Resonator
{
  public:
    Resonator(float frequency, float decay);
    void Tune(float frequency);
    float Process(float input);

  private:
    float radius;
    float a1 = 0.0f;
    float a2 = 0.0f;
    float y1 = 0.0f;
    float y2 = 0.0f;
    float gain = 1.0f;
};

// A one-pole low-pass at `cutoff` Hz.
class LowPass
{
  public:
    explicit LowPass(float cutoff);
    float Process(float input);

  private:
    float coefficient;
    float state = 0.0f;
};

// A burst of noise: rises over `attack` seconds, then falls by e every
// `decay` seconds.
Signal NoiseBurst(float seconds, float attack, float decay, std::uint32_t seed);

// Runs `input` through the resonator into a new signal.
Signal Resonate(const Signal& input, float frequency, float decay);

// Adds `source` times `level` into `signal` from `start` seconds.
void Mix(Signal& signal, const Signal& source, float level, float start = 0.0f);

// Scales the signal so that its largest sample is `peak`; fades the last
// few milliseconds out so that it ends on silence.
void Finish(Signal& signal, float peak);

// The signal as a mono 16-bit sound at kSoundRate.
WavSound ToWav(const Signal& signal);
