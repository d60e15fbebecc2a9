// SPDX-License-Identifier: GPL-3.0-or-later
// Shared inside src/platform/ only. What the platform layer remembers of the
// window system, the toolkit, the sound device and its own message queue, in
// one value. There is one for the whole process: SDL, GTK and the mixer are
// each set up once per process, and their state outlives any one program
// object made in it (the tests make several in one run).
#pragma once

#include "platform/sys_audio.h"
#include "platform/sys_dialogs.h"
#include "platform/sys_events.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>

// The opened sound device and what plays on it; a fresh value when closed.
struct CSysAudioDevice
{
    bool open = false;
    SDL_AudioDeviceID device = 0; // 0 when it could not be told
    int32_t groupCount = 0;
    int32_t firstChannel[SysAudioMaxGroups] = {};
    int32_t channelCount[SysAudioMaxGroups] = {};
    int32_t channels = 0;
    float master = 1.0f;
    float group[SysAudioMaxGroups] = {};
    int32_t channelGroup[SysAudioMaxChannels] = {};
    float channelVolume[SysAudioMaxChannels] = {};
    Mix_Chunk* sounds[SysAudioMaxSounds] = {};
    int32_t soundCount = 0;
};

struct CSysAudio
{
    CSysAudioDevice device;
    int32_t bytesPerFrame = 4;
    // Written by the mixing thread, read by anyone.
    std::atomic<uint64_t> framesMixed{0};
};

// A dialog's widgets and record (sys_dialogs.cpp).
struct SysDialog;

// The dialogs shown, by handle. Made and destroyed in sys_dialogs.cpp, where
// a dialog's type is whole.
struct CSysDialogs
{
    CSysDialogs();
    ~CSysDialogs();
    CSysDialogs(const CSysDialogs&) = delete;
    CSysDialogs& operator=(const CSysDialogs&) = delete;

    std::map<SysDialogHandle, std::unique_ptr<SysDialog>> shown;
    SysDialogHandle lastHandle = 0;
};

enum class SysGtkState
{
    Untried,
    Up,
    Unavailable,
};

struct CSysState
{
    // The window made by the last successful SysCreateWindow, or null.
    SDL_Window* mainWindow = nullptr;
    // SDL's cursor show counter as this program moved it (SysShowCursor).
    int cursorCounter = 0;
    // Window-system events taken from SDL's queue.
    uint32_t eventCount = 0;
    // Messages the program posts to itself, handed out before window-system
    // events. Kept here rather than in SDL's queue so that they work with no
    // window open (the rules and console run without one in the tests).
    std::deque<SysMessage> postedMessages;
    SysGtkState gtkState = SysGtkState::Untried;
    CSysDialogs dialogs;
    CSysAudio audio;
};

// The process's platform state, made at the first call.
CSysState& SysState();
