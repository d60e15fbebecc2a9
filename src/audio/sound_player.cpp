// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/sound_player.h"

#include "audio/sound_effects.h"
#include "common/log.h"
#include "common/settings.h"
#include "common/translate.h"
#include "platform/sys_audio.h"

#include <algorithm>
#include <cstdio>

namespace
{
// By SoundEvent: the effect and the group it plays on.
struct EventSound
{
    SoundEffect effect;
    int32_t group;
};

// Row n belongs to the SoundEvent with value n, so a new event needs its row at the same position.
// The assert below compares only the number of rows, not their order.
constexpr EventSound EventSounds[] = {
    {SoundEffect::Refused, InterfaceGroup},
    {SoundEffect::Capture, EffectsGroup},
    {SoundEffect::Win, EffectsGroup},
    {SoundEffect::Loss, EffectsGroup},
    {SoundEffect::Draw, EffectsGroup},
    {SoundEffect::BoardTurn, EffectsGroup},
    {SoundEffect::MenuMove, InterfaceGroup},
    {SoundEffect::MenuChoose, InterfaceGroup},
    {SoundEffect::ChatLine, InterfaceGroup},
    {SoundEffect::Connected, InterfaceGroup},
    {SoundEffect::ConnectionLost, InterfaceGroup},
};
constexpr size_t EventCount = sizeof(EventSounds) / sizeof(EventSounds[0]);
static_assert(SoundFileRate == SoundRate, "the bank is loaded without resampling");
static_assert(EventCount == static_cast<size_t>(SoundEvent::ConnectionLost) + 1,
              "one effect per sound event");

// Everything the player remembers sits in one record, so StopSound can reset it all with a single
// assignment.
struct PlayerState
{
    SysAudioDevice device;   // what the latest StartSound found
    bool started = false;    // StartSound ran since the last StopSound
    // Kept apart from device.open so that SoundStatusText can tell a device that was lost from one
    // that never opened.
    bool deviceLost = false; // the device went away after opening
    SysSound bank[SoundEffectCount] = {};
    bool endWaiting = false; // a match end waits for the next landing
    SoundEvent waitingEnd = SoundEvent::Win;
};

PlayerState player;

// Settings outside 0..MaxVolume are clamped first, so the gain handed on stays between 0.0 and
// 1.0.
float Fraction(int32_t percent)
{
    return static_cast<float>(std::clamp(percent, 0, MaxVolume)) / static_cast<float>(MaxVolume);
}

// Whether a sound started on `group` would be heard at all; a silent one
// is not started, so that muted play costs the mixer nothing.
bool Audible(int32_t group)
{
    // Any group other than EffectsGroup is judged by the interface volume.
    const int32_t groupVolume =
        group == EffectsGroup ? settings.sound.effectsVolume : settings.sound.interfaceVolume;
    return SysAudioOpen() && !settings.sound.soundMuted && settings.sound.masterVolume > 0 &&
           groupVolume > 0;
}

void Play(SoundEffect effect, int32_t group)
{
    if (Audible(group))
    {
        SysPlaySound(player.bank[static_cast<int32_t>(effect)], group, 1.0f);
    }
}

// For 512 frames at 48000 Hz this gives 1000.0 * 512 / 48000, written as "10.7 ms". A rate of 0
// gives "0.0 ms" instead of a division by zero.
std::string Milliseconds(int32_t frames, int32_t rate)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f ms", rate > 0 ? 1000.0 * frames / rate : 0.0);
    return text;
}

std::string DriverName(const SysAudioDevice& device)
{
    return device.driver.empty() ? std::string("no audio driver")
                                 : "the " + device.driver + " driver";
}

std::string SilentText(const SysAudioDevice& device)
{
    const std::string found = device.driver.empty()
                                  ? "no audio driver would start"
                                  : "the " + device.driver + " audio driver found no device";
    return "No sound: " + found + " (" + device.problem + "); the game plays on silently";
}

// Loads every effect; returns the log's words on the files that failed,
// empty when all loaded.
std::string LoadBank()
{
    int32_t failed = 0;
    std::string firstProblem;
    for (int32_t i = 0; i < SoundEffectCount; ++i)
    {
        std::string problem;
        // The slot number is the effect's own enum value, which is how Play finds the sound again.
        player.bank[i] =
            SysLoadSound(std::string(SoundFolder) + "/" + SoundEffectFiles[i], &problem);
        if (player.bank[i] == SysNoSound)
        {
            // Only the first failure keeps its reason, so a wholly missing folder still makes one
            // log line. Loading goes on with the remaining files.
            if (failed++ == 0)
            {
                firstProblem = std::string(SoundEffectFiles[i]) + ": " + problem;
            }
        }
    }
    if (failed == 0)
    {
        return std::string();
    }
    // Starts with "; " because StartSound appends it to the end of its own log line.
    return "; " + std::to_string(failed) + " of " + std::to_string(SoundEffectCount) +
           " sounds in " + SoundFolder + "/ could not be read, they stay silent (" + firstProblem +
           ")";
}
} // namespace

void StartSound()
{
    // Closes a device left from an earlier start and clears the old state, including a match end
    // still waiting.
    StopSound();
    // Set before the device is tried, so that after a failed opening the status gives the device's
    // problem rather than saying that none is open.
    player.started = true;
    // Filled before opening, because a failed opening returns early and must still leave each slot
    // marked as holding no sound.
    for (SysSound& sound : player.bank)
    {
        sound = SysNoSound;
    }
    SysAudioRequest request;
    request.rate = SoundRate;
    request.bufferFrames = SoundBufferFrames;
    // The group constants 0 and 1 index groupChannels, so a third group needs this count raised as
    // well.
    request.groupCount = 2;
    request.groupChannels[EffectsGroup] = EffectsChannels;
    request.groupChannels[InterfaceGroup] = InterfaceChannels;
    player.device = SysOpenAudio(request);
    if (!player.device.open)
    {
        LogLine(SilentText(player.device));
        return;
    }
    const std::string missing = LoadBank();
    // Rate and frames come from the opened device's record, not from the request.
    LogLine("Sound through " + DriverName(player.device) + ": " +
            std::to_string(player.device.rate) + " Hz, mixed " +
            std::to_string(player.device.bufferFrames) + " frames (" +
            Milliseconds(player.device.bufferFrames, player.device.rate) + ") at a time" + missing);
    // Volumes changed while no device was open live on in the settings and reach the mixer here.
    ApplySoundSettings();
}

void StopSound()
{
    SysCloseAudio();
    player = PlayerState();
}

void PlaySound(SoundEvent event)
{
    const size_t index = static_cast<size_t>(event);
    // A negative value becomes a huge size_t in the cast, so this one comparison rejects numbers
    // below and above the table.
    if (index < EventCount)
    {
        Play(EventSounds[index].effect, EventSounds[index].group);
    }
}

void PlayRollLanded(PickName piece, SquareIndex square)
{
    if (piece == RedKeyName || piece == GreenKeyName)
    {
        Play(SoundEffect::KeySlide, EffectsGroup);
    }
    else
    {
        // The board's squares alternate dark and light marble, square 0 dark.
        const bool dark = (square / BoardColumns + square % BoardColumns) % 2 == 0;
        // Row plus column decides the shade: square 0 gives 0 + 0, even and dark; square 1 gives 0
        // + 1, odd and light; the first square of row 1 gives 1 + 0, light again.
        Play(dark ? SoundEffect::KnockDark : SoundEffect::KnockLight, EffectsGroup);
    }
    if (player.endWaiting)
    {
        // Cleared as it is used, so the next landing does not repeat the match's end.
        player.endWaiting = false;
        PlaySound(player.waitingEnd);
    }
}

void PlayMatchEnd(SoundEvent end, bool whenRollLands)
{
    if (whenRollLands)
    {
        // There is one slot for a waiting end: a second call before the landing replaces the
        // first.
        player.endWaiting = true;
        player.waitingEnd = end;
        return;
    }
    PlaySound(end);
}

void ForgetWaitingSounds()
{
    player.endWaiting = false;
}

void ApplySoundSettings()
{
    // Stopped sounds are not resumed by unmuting; only effects started afterwards are heard.
    if (settings.sound.soundMuted)
    {
        SysStopSounds();
    }
    SysSetMasterVolume(settings.sound.soundMuted ? 0.0f : Fraction(settings.sound.masterVolume));
    SysSetGroupVolume(EffectsGroup, Fraction(settings.sound.effectsVolume));
    SysSetGroupVolume(InterfaceGroup, Fraction(settings.sound.interfaceVolume));
}

void SetSoundMuted(bool muted)
{
    settings.sound.soundMuted = muted;
    ApplySoundSettings();
}

void ServiceSound()
{
    if (SysAudioDeviceLost())
    {
        // Closes only the device. StopSound would also wipe the driver's name, needed for the log
        // line, and the deviceLost mark, needed for the status.
        SysCloseAudio();
        player.device.open = false;
        player.deviceLost = true;
        LogLine("The sound device went away (" + DriverName(player.device) +
                "); the game plays on silently");
    }
}

bool SoundDeviceOpen()
{
    return SysAudioOpen();
}

std::string SoundStatusText()
{
    std::string state;
    if (!SysAudioOpen())
    {
        if (!player.started)
        {
            state = _("no sound device is open");
        }
        else if (player.deviceLost)
        {
            state = _("the sound device went away");
        }
        else
        {
            state = TextFormat(_("no device (%s)"), player.device.problem);
        }
    }
    else
    {
        state = DriverName(player.device);
    }
    // On or off reflects the mute switch alone, so "Sound on" can stand beside a state that says
    // there is no device. The volumes are the settings' raw numbers, before Fraction clamps them.
    return std::string(settings.sound.soundMuted ? "Sound off" : "Sound on") + ": master " +
           std::to_string(settings.sound.masterVolume) + ", effects " +
           std::to_string(settings.sound.effectsVolume) + ", interface " +
           std::to_string(settings.sound.interfaceVolume) + "; " + state;
}
