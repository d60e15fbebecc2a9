// SPDX-License-Identifier: GPL-3.0-or-later
// Every effect is made of a few parts: noise bursts rung through resonators
// (the knocks, the slide, the sweep) and decaying sine partials (the ticks,
// the chimes). Each function states its sound's timing and level; the
// peaks stay well below full scale so that several sounds mixed at once do
// not clip. Every sound has its first sound within a millisecond or two of
// its start, since the game plays it at the moment it belongs to.
#include "sounds.h"

#include "sound_synth.h"

#include <cmath>

namespace
{
// A die of hard wood landing on marble: a noise burst of a few milliseconds
// (the edge's impact) rung through three of the die's body modes, a low
// thump of the board under it, and a bright click. Dark marble is heard a
// little deeper and duller than light.
Signal Knock(bool dark, std::uint32_t seed)
{
    const float tone = dark ? 0.88f : 1.06f;
    const Signal strike = NoiseBurst(0.16f, 0.0004f, 0.003f, seed);
    Signal out = Silence(0.16f);
    struct Mode
    {
        float frequency, decay, level;
    };
    const Mode body[] = {{720.0f, 0.034f, 1.0f}, {1310.0f, 0.022f, 0.7f}, {2240.0f, 0.012f, 0.45f}};
    for (const Mode& mode : body)
    {
        Signal ring = Resonate(strike, mode.frequency * tone, mode.decay);
        Finish(ring, 1.0f);
        Mix(out, ring, mode.level);
    }
    AddPartial(out, 0.0f, {dark ? 125.0f : 150.0f, 0.9f, 0.022f, 0.0015f});
    Signal click = NoiseBurst(0.01f, 0.0002f, 0.0008f, seed + 7);
    Mix(out, click, dark ? 0.25f : 0.4f);
    Finish(out, 0.55f);
    return out;
}

// The gold key set down on its square: a metallic contact of a few
// inharmonic partials, and the short scrape of its foot settling.
Signal KeySlide()
{
    Signal out = Silence(0.3f);
    AddPartial(out, 0.0f, {2350.0f, 0.5f, 0.09f, 0.001f});
    AddPartial(out, 0.0f, {3920.0f, 0.3f, 0.06f, 0.001f});
    AddPartial(out, 0.0f, {5610.0f, 0.18f, 0.04f, 0.001f});
    AddPartial(out, 0.0f, {210.0f, 0.6f, 0.02f, 0.001f});
    Signal scrape = NoiseBurst(0.12f, 0.004f, 0.035f, 91);
    WhiteNoise flutter(93);
    LowPass roughness(40.0f);
    for (float& s : scrape)
    {
        s *= 0.6f + 0.8f * std::fabs(roughness.Process(flutter.Next()) * 8.0f);
    }
    Signal rung = Resonate(scrape, 3100.0f, 0.002f);
    Finish(rung, 1.0f);
    Mix(out, rung, 0.45f);
    Finish(out, 0.45f);
    return out;
}

// A short dull tick: a low muffled tone that dies within a few hundredths
// of a second.
Signal Refused()
{
    Signal out = Silence(0.08f);
    AddPartial(out, 0.0f, {180.0f, 1.0f, 0.018f, 0.001f});
    AddPartial(out, 0.0f, {360.0f, 0.35f, 0.012f, 0.001f});
    Signal thud = NoiseBurst(0.02f, 0.0005f, 0.003f, 17);
    LowPass dull(900.0f);
    for (float& s : thud)
    {
        s = dull.Process(s);
    }
    Finish(thud, 1.0f);
    Mix(out, thud, 0.3f);
    Finish(out, 0.45f);
    return out;
}

// The taken piece sinking into the board over its 0.6 s: a low thud as the
// attacker lands, a tone gliding down as it sinks, and a grinding rumble
// whose brightness falls with it.
Signal Capture()
{
    const float length = 0.7f;
    Signal out = Silence(length);
    AddPartial(out, 0.0f, {105.0f, 1.0f, 0.08f, 0.002f});
    float phase = 0.0f;
    WhiteNoise noise(29);
    Resonator grind(900.0f, 0.003f);
    for (size_t i = 0; i < out.size(); ++i)
    {
        const float t = static_cast<float>(i) / kSoundRate;
        const float progress = std::min(1.0f, t / 0.6f);
        const float frequency = 520.0f * std::pow(140.0f / 520.0f, progress);
        phase += 2.0f * kPi * frequency / kSoundRate;
        const float level = std::min(1.0f, t / 0.02f) * (1.0f - progress) * (1.0f - progress);
        grind.Tune(900.0f - 600.0f * progress);
        out[i] += 0.5f * level * std::sin(phase) + 3.0f * level * grind.Process(noise.Next());
    }
    Finish(out, 0.55f);
    return out;
}

// A struck bell: partials a little stretched from the harmonics, the upper
// ones dying sooner.
const BellShape Chime = {
    {1.0f, 2.0f, 3.01f, 4.2f}, {1.0f, 0.45f, 0.2f, 0.1f}, {0.9f, 0.55f, 0.35f, 0.22f}};
const BellShape DarkChime = {{1.0f, 2.0f, 3.0f}, {1.0f, 0.3f, 0.08f}, {0.7f, 0.4f, 0.2f}};
const BellShape SoftTone = {{1.0f, 2.0f}, {1.0f, 0.2f}, {0.12f, 0.06f}};

// C major rising to the octave.
Signal Win()
{
    Signal out = Silence(1.7f);
    const float notes[] = {523.25f, 659.26f, 783.99f, 1046.5f};
    const float starts[] = {0.0f, 0.11f, 0.22f, 0.36f};
    for (int i = 0; i < 4; ++i)
    {
        AddBell(out, starts[i], notes[i], i == 3 ? 1.0f : 0.8f, Chime);
    }
    Finish(out, 0.5f);
    return out;
}

// C minor falling: G, E flat, C, slower and darker than the win.
Signal Loss()
{
    Signal out = Silence(1.6f);
    const float notes[] = {392.0f, 311.13f, 261.63f};
    const float starts[] = {0.0f, 0.2f, 0.42f};
    for (int i = 0; i < 3; ++i)
    {
        AddBell(out, starts[i], notes[i], 1.0f, DarkChime);
    }
    Finish(out, 0.45f);
    return out;
}

// An open fifth struck twice, the second time softer.
Signal Draw()
{
    Signal out = Silence(1.3f);
    for (const float start : {0.0f, 0.3f})
    {
        const float level = start == 0.0f ? 1.0f : 0.6f;
        AddBell(out, start, 293.66f, level, DarkChime);
        AddBell(out, start, 440.0f, level * 0.8f, DarkChime);
    }
    Finish(out, 0.4f);
    return out;
}

// The board's half turn of two seconds: a soft band of noise whose centre
// rises and falls with the turn, fading in quickly and out at the end.
Signal BoardTurn()
{
    const float length = 2.0f;
    Signal out = Silence(length);
    WhiteNoise noise(43);
    Resonator band(250.0f, 0.0015f);
    LowPass air(500.0f);
    for (size_t i = 0; i < out.size(); ++i)
    {
        const float t = static_cast<float>(i) / kSoundRate;
        const float turn = std::sin(kPi * t / length);
        band.Tune(250.0f + 650.0f * turn);
        const float fadeIn = std::min(1.0f, 0.25f + t / 0.3f);
        const float fadeOut = t < 1.4f ? 1.0f : 0.5f + 0.5f * std::cos(kPi * (t - 1.4f) / 0.6f);
        const float n = noise.Next();
        out[i] = fadeIn * fadeOut * (band.Process(n) * 2.0f + air.Process(n) * 0.6f);
    }
    Finish(out, 0.22f);
    return out;
}

Signal MenuMove()
{
    Signal out = Silence(0.05f);
    AddPartial(out, 0.0f, {1400.0f, 1.0f, 0.012f, 0.0008f});
    AddPartial(out, 0.0f, {2800.0f, 0.3f, 0.006f, 0.0008f});
    Finish(out, 0.3f);
    return out;
}

Signal MenuChoose()
{
    Signal out = Silence(0.22f);
    AddBell(out, 0.0f, 880.0f, 1.0f, SoftTone);
    AddBell(out, 0.06f, 1320.0f, 1.0f, SoftTone);
    Finish(out, 0.35f);
    return out;
}

// A soft rising two-note call.
Signal ChatLine()
{
    Signal out = Silence(0.4f);
    AddPartial(out, 0.0f, {587.33f, 1.0f, 0.12f, 0.004f});
    AddPartial(out, 0.09f, {880.0f, 1.0f, 0.14f, 0.004f});
    Finish(out, 0.35f);
    return out;
}

// A quick rising triad.
Signal Connected()
{
    Signal out = Silence(0.6f);
    const float notes[] = {523.25f, 659.26f, 783.99f};
    for (int i = 0; i < 3; ++i)
    {
        AddBell(out, 0.07f * static_cast<float>(i), notes[i], 1.0f, SoftTone);
        AddPartial(out, 0.07f * static_cast<float>(i), {notes[i], 0.4f, 0.2f, 0.003f});
    }
    Finish(out, 0.35f);
    return out;
}

// Three falling notes over a low buzz.
Signal ConnectionLost()
{
    Signal out = Silence(0.75f);
    const float notes[] = {659.26f, 493.88f, 369.99f};
    for (int i = 0; i < 3; ++i)
    {
        AddPartial(out, 0.12f * static_cast<float>(i), {notes[i], 1.0f, 0.15f, 0.003f});
    }
    for (int harmonic = 1; harmonic <= 7; harmonic += 2)
    {
        AddPartial(out, 0.0f, {110.0f * harmonic, 0.35f / harmonic, 0.25f, 0.003f});
    }
    Finish(out, 0.4f);
    return out;
}

Signal Synthesise(SoundEffect effect)
{
    switch (effect)
    {
    case SoundEffect::KnockDark:
        return Knock(true, 11);
    case SoundEffect::KnockLight:
        return Knock(false, 13);
    case SoundEffect::KeySlide:
        return KeySlide();
    case SoundEffect::Refused:
        return Refused();
    case SoundEffect::Capture:
        return Capture();
    case SoundEffect::Win:
        return Win();
    case SoundEffect::Loss:
        return Loss();
    case SoundEffect::Draw:
        return Draw();
    case SoundEffect::BoardTurn:
        return BoardTurn();
    case SoundEffect::MenuMove:
        return MenuMove();
    case SoundEffect::MenuChoose:
        return MenuChoose();
    case SoundEffect::ChatLine:
        return ChatLine();
    case SoundEffect::Connected:
        return Connected();
    case SoundEffect::ConnectionLost:
        return ConnectionLost();
    case SoundEffect::Count:
        break;
    }
    return Silence(0.0f);
}
} // namespace

WavSound SynthesiseEffect(SoundEffect effect)
{
    return ToWav(Synthesise(effect));
}
