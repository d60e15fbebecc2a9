// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sys_audio.h"

#include "platform/sys_state.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace
{
constexpr int StereoChannels = 2;
// SDL numbers the devices it opens from 2 (1 is the old single-device
// interface's); SDL_mixer keeps its own device's number to itself, so the
// number is found among the first few, where the only device this program
// opens lies.
constexpr SDL_AudioDeviceID FirstDeviceNumber = 1;
constexpr SDL_AudioDeviceID LastDeviceNumber = 16;

// The open device's record: its sounds, the groups' channel ranges and the volumes. A close or a
// failed opening replaces it whole with a fresh one, while framesMixed and bytesPerFrame lie
// outside it, so the frame count outlives the device.
CSysAudioDevice& Audio()
{
    return SysState().audio.device;
}

// Called by SDL_mixer on its thread after each mixing pass, with the
// stream about to go to the device.
void CountMixedFrames(void*, Uint8*, int length)
{
    // This runs on the mixer's thread while another may read the count, hence the atomic; nothing
    // else is published through it, so relaxed order is enough. 16-bit stereo has 4 bytes a frame,
    // so a pass of 2048 bytes adds 512.
    CSysAudio& audio = SysState().audio;
    audio.framesMixed.fetch_add(static_cast<uint64_t>(length / audio.bytesPerFrame),
                                std::memory_order_relaxed);
}

bool ValidGroup(int32_t group)
{
    return Audio().open && group >= 0 && group < Audio().groupCount;
}

void ApplyChannelVolume(int32_t channel)
{
    // The gain is scaled to the mixer's whole steps: master 0.5, group 0.5 and sound 1 give 0.25,
    // which at a MIX_MAX_VOLUME of 128 is 32. The three factors are stored apart so that one can
    // change without losing the others.
    const float gain = Audio().master * Audio().group[Audio().channelGroup[channel]] *
                       Audio().channelVolume[channel];
    const int volume = static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    Mix_Volume(channel, volume);
}

float Clamp01(float value)
{
    // std::clamp would pass NaN through, since its comparisons are false for it, so NaN is turned
    // into silence first.
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

SDL_AudioDeviceID FindOpenDevice()
{
    for (SDL_AudioDeviceID id = FirstDeviceNumber; id <= LastDeviceNumber; ++id)
    {
        if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING)
        {
            return id;
        }
    }
    // SDL does not use 0 for an opened device; with it stored, SysAudioDeviceLost answers false.
    return 0;
}

// Lays the request's groups over the channels; false when they do not fit.
bool GroupChannels(const SysAudioRequest& request)
{
    if (request.groupCount < 1 || request.groupCount > SysAudioMaxGroups)
    {
        return false;
    }
    int32_t next = 0;
    for (int32_t g = 0; g < request.groupCount; ++g)
    {
        // Groups of 24 and 4 channels get channels 0 to 23 and 24 to 27. The record is filled in
        // as the loop goes, so a refusal leaves it half written and SysOpenAudio has to reset it.
        const int32_t count = request.groupChannels[g];
        if (count < 1 || next + count > SysAudioMaxChannels)
        {
            return false;
        }
        Audio().firstChannel[g] = next;
        Audio().channelCount[g] = count;
        Audio().group[g] = 1.0f;
        for (int32_t c = next; c < next + count; ++c)
        {
            Audio().channelGroup[c] = g;
            Audio().channelVolume[c] = 1.0f;
        }
        next += count;
    }
    Audio().groupCount = request.groupCount;
    Audio().channels = next;
    return true;
}
} // namespace

SysAudioDevice SysOpenAudio(const SysAudioRequest& request)
{
    SysCloseAudio();
    // Cleared before anything can fail, so a failed opening reports 0 frames and not the last
    // device's count.
    SysState().audio.framesMixed = 0;
    SysAudioDevice found;
    if (!GroupChannels(request))
    {
        Audio() = CSysAudioDevice();
        found.problem = "the channel groups asked for do not fit";
        return found;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        found.problem = SDL_GetError();
        Audio() = CSysAudioDevice();
        return found;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    found.driver = driver != nullptr ? driver : "";
    if (Mix_OpenAudioDevice(request.rate, AUDIO_S16SYS, StereoChannels, request.bufferFrames,
                            nullptr, 0) != 0)
    {
        // Copied before SDL's audio is shut down, which could replace the message.
        found.problem = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        Audio() = CSysAudioDevice();
        return found;
    }
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    // Has to be set before CountMixedFrames is installed, which divides by it; the floor of 1
    // keeps that division defined.
    SysState().audio.bytesPerFrame =
        std::max(1, channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8));
    Mix_AllocateChannels(Audio().channels);
    for (int32_t g = 0; g < Audio().groupCount; ++g)
    {
        // The mixer's range includes its last channel, hence the -1. The group number becomes the
        // tag by which SysPlaySound asks for a channel.
        Mix_GroupChannels(Audio().firstChannel[g],
                          Audio().firstChannel[g] + Audio().channelCount[g] - 1, g);
    }
    Audio().open = true;
    for (int32_t c = 0; c < Audio().channels; ++c)
    {
        ApplyChannelVolume(c);
    }
    Audio().device = FindOpenDevice();
    // Counted from here on: the passes before were silent.
    SysState().audio.framesMixed = 0;
    Mix_SetPostMix(CountMixedFrames, nullptr);
    found.open = true;
    found.rate = rate;
    found.bufferFrames = request.bufferFrames;
    return found;
}

void SysCloseAudio()
{
    if (Audio().open)
    {
        // Playing stops before the chunks are freed, so that no channel is left reading their
        // samples.
        Mix_HaltChannel(-1);
        for (int32_t i = 0; i < Audio().soundCount; ++i)
        {
            Mix_FreeChunk(Audio().sounds[i]);
        }
        // The clock counts every pass up to the last one the device takes.
        Mix_CloseAudio();
        Mix_SetPostMix(nullptr, nullptr);
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    Audio() = CSysAudioDevice();
}

bool SysAudioOpen()
{
    return Audio().open;
}

bool SysAudioDeviceLost()
{
    return Audio().open && Audio().device != 0 &&
           SDL_GetAudioDeviceStatus(Audio().device) == SDL_AUDIO_STOPPED;
}

SysSound SysLoadSound(const std::string& path, std::string* problem)
{
    if (!Audio().open)
    {
        *problem = "no sound device is open";
        return SysNoSound;
    }
    if (Audio().soundCount >= SysAudioMaxSounds)
    {
        *problem = "too many sounds";
        return SysNoSound;
    }
    // The mixer converts the samples to the open device's format while loading, so a sound number
    // holds only until that device is closed.
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr)
    {
        *problem = Mix_GetError();
        return SysNoSound;
    }
    Audio().sounds[Audio().soundCount] = chunk;
    return Audio().soundCount++;
}

int32_t SysPlaySound(SysSound sound, int32_t group, float volume)
{
    if (!ValidGroup(group) || sound < 0 || sound >= Audio().soundCount)
    {
        return -1;
    }
    int channel = Mix_GroupAvailable(group);
    if (channel < 0)
    {
        channel = Mix_GroupOldest(group);
    }
    if (channel < 0)
    {
        return -1;
    }
    // Kept per channel so that a later change of master or group volume can work out the gain
    // again. It is applied before the start, so that the first pass is not mixed at the channel's
    // previous volume.
    Audio().channelVolume[channel] = Clamp01(volume);
    ApplyChannelVolume(channel);
    return Mix_PlayChannel(channel, Audio().sounds[sound], 0);
}

void SysSetMasterVolume(float volume)
{
    // Opening begins with a fresh record, so a master volume set before it does not carry over.
    Audio().master = Clamp01(volume);
    for (int32_t c = 0; c < Audio().channels && Audio().open; ++c)
    {
        ApplyChannelVolume(c);
    }
}

void SysSetGroupVolume(int32_t group, float volume)
{
    if (!ValidGroup(group))
    {
        return;
    }
    Audio().group[group] = Clamp01(volume);
    for (int32_t c = Audio().firstChannel[group];
         c < Audio().firstChannel[group] + Audio().channelCount[group]; ++c)
    {
        ApplyChannelVolume(c);
    }
}

void SysStopSounds()
{
    if (Audio().open)
    {
        Mix_HaltChannel(-1);
    }
}

int32_t SysSoundsPlaying(int32_t group)
{
    if (!ValidGroup(group))
    {
        return 0;
    }
    int32_t playing = 0;
    for (int32_t c = Audio().firstChannel[group];
         c < Audio().firstChannel[group] + Audio().channelCount[group]; ++c)
    {
        playing += Mix_Playing(c) != 0 ? 1 : 0;
    }
    return playing;
}

uint64_t SysAudioFramesMixed()
{
    return SysState().audio.framesMixed.load(std::memory_order_relaxed);
}
