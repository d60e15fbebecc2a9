// SPDX-License-Identifier: GPL-3.0-or-later
// Sound output through SDL_mixer: one output device, mixed on SDL's own audio
// thread, its channels split into groups (the game's effects, the
// interface's sounds) that each have a volume. Sounds are loaded whole from
// WAV files and played from memory, so starting one copies nothing and
// allocates nothing; a call that starts a sound or changes a volume holds
// the mixer's lock only as long as one mixing pass may still be running.
//
// Nothing here fails loudly: without a device every call does nothing, and
// opening says which driver SDL found and why it could not open a device.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t SysAudioMaxGroups = 4;
constexpr int32_t SysAudioMaxChannels = 32;
constexpr int32_t SysAudioMaxSounds = 64;

// What to open: the stream's rate and the frames of one mixing pass (the
// device's buffer), and how many channels each group has; a group's
// channels follow the group before it's.
struct SysAudioRequest
{
    int32_t rate = 48000;
    int32_t bufferFrames = 512;
    int32_t groupCount = 0;
    int32_t groupChannels[SysAudioMaxGroups] = {};
};

// What opening found. `driver` is the audio driver SDL started, empty when
// none would start; `problem` says why no device is open (empty when one
// is), in SDL's words, which name the driver asked for when none started. Rate and buffer are the device's own, 0 when none is open.
struct SysAudioDevice
{
    bool open = false;
    std::string driver;
    std::string problem;
    int32_t rate = 0;
    int32_t bufferFrames = 0;
};

// Starts SDL's audio and opens the default output device as 16-bit stereo
// at the request's rate (SDL converts for a device that wants another
// format), its channels grouped as asked, every volume 1, and starts the
// mixing. SDL_AUDIODRIVER chooses the driver as SDL documents it; the disk
// driver writes the mixed stream to SDL_DISKAUDIOFILE. An open device is
// closed first.
SysAudioDevice SysOpenAudio(const SysAudioRequest& request);

// Stops the mixing, frees every loaded sound and closes the device and
// SDL's audio. Harmless when nothing is open.
void SysCloseAudio();

bool SysAudioOpen();

// The open device has stopped taking sound (unplugged, its server gone, its
// file full): SDL keeps the mixing running, but nothing is heard. False when
// none is open.
bool SysAudioDeviceLost();

// A loaded sound, by number; SysNoSound is none.
using SysSound = int32_t;
constexpr SysSound SysNoSound = -1;

// Loads a WAV file whole and converts it to the device's format. SysNoSound,
// with the reason in `problem`, when no device is open, the file cannot be
// read or decoded, or SysAudioMaxSounds are loaded.
SysSound SysLoadSound(const std::string& path, std::string* problem);

// Starts `sound` from its beginning on a free channel of `group`, or on the
// group's channel that has played longest when all are busy, at `volume`
// (0 to 1) of the group's volume. The channel, or -1 when nothing started
// (no device, no such sound or group).
int32_t SysPlaySound(SysSound sound, int32_t group, float volume);

// The volumes, 0 to 1: of everything, and of one group. They take effect at
// once on the sounds playing; a channel plays at
// master x group x its sound's volume.
void SysSetMasterVolume(float volume);
void SysSetGroupVolume(int32_t group, float volume);

// Stops every sound playing.
void SysStopSounds();

// How many channels of `group` are playing now.
int32_t SysSoundsPlaying(int32_t group);

// Stream frames mixed since the device opened: the mixer's clock, one
// mixing pass at a time. A sound started now is in the stream from this
// frame or from the next pass's first. Counted from the first pass after
// opening to the last one the device took before it closed (the device may
// have taken a few silent passes before: they are not counted); a closed
// device keeps its count until the next opening, 0 when none opened.
uint64_t SysAudioFramesMixed();
