// SPDX-License-Identifier: GPL-3.0-or-later
// The sound player: the game's moments heard as the effects of the sound
// bank (audio/sound_effects.h), on two channel groups with their own
// volumes, the game's effects and the interface's sounds. Each moment is
// one call from the place where it happens; the call starts the effect and
// returns at once, the mixing runs on the sound device's own thread, and
// nothing is allocated.
//
// Without a sound device the game plays on silently: opening says once in
// the message log which driver it found and why there is no sound, and a
// device that goes away later says so once too. Every call is then
// harmless, as it is before StartSound and after StopSound.
#pragma once

#include "common/types.h"

#include <cstdint>
#include <string>

// The moments besides a roll's landing (PlayRollLanded), each heard as one
// effect.
enum class SoundEvent : int32_t
{
    Refused,        // the rules refused a press (the red flash starts)
    Capture,        // a taken piece starts to sink
    Win,            // a match ends with a win, or with a loss or a draw
    Loss,           //   (PlayMatchEnd tells them apart for the player here)
    Draw,           //
    BoardTurn,      // the board starts its half turn
    MenuMove,       // the menu's selection moves
    MenuChoose,     // a menu entry is chosen
    ChatLine,       // a chat line arrives from the other player
    Connected,      // the network connection comes up
    ConnectionLost, // the network connection is lost
};

// The channel groups.
constexpr int32_t EffectsGroup = 0;    // the board: landings, captures, the match's end, the turn
constexpr int32_t InterfaceGroup = 1;  // refusals, the menus, chat and the connection
constexpr int32_t EffectsChannels = 8; // a fast run of steps never cuts itself off
constexpr int32_t InterfaceChannels = 4;

// The device's stream: its rate, and the frames of one mixing pass. A
// sound started between two passes is heard from the next one, so that
// the wait from a moment to its first sample is at most one pass, plus the
// pass that the device is playing.
constexpr int32_t SoundRate = 48000;
constexpr int32_t SoundBufferFrames = 512;

// Opens the sound device, loads the bank from Sounds/ in the data folder
// (the current directory) and applies the settings' volumes; logs one line
// saying what it found. Never throws. An open device is closed first.
void StartSound();

// Closes the device and forgets the bank and anything waiting; the next
// StartSound begins afresh. Part of shutdown and of a fresh program state.
void StopSound();

// Starts the effect of `event` (nothing while muted, at volume 0 or
// without a device).
void PlaySound(SoundEvent event);

// A roll has ended with `piece` on `square`: a die knocks (a little deeper
// on a dark marble square than on a light one), a key slides. A match end
// waiting for this landing (PlayMatchEnd) follows it.
void PlayRollLanded(PickName piece, SquareIndex square);

// The match has ended as `end` (Win, Loss or Draw, as heard by the player
// here). When the move that ended it is still rolling, the effect waits
// for its landing, so that the win is heard as the piece arrives.
void PlayMatchEnd(SoundEvent end, bool whenRollLands);

// Drops a match end that waits for a landing: a game that opens or closes
// carries none into the next.
void ForgetWaitingSounds();

// Takes the volumes and the mute switch from the settings at once, also for
// the sounds already playing; muting stops them.
void ApplySoundSettings();

// Mutes or unmutes (settings.soundMuted) and applies it.
void SetSoundMuted(bool muted);

// Once per frame: a device that has gone away is closed, and the log says
// so once; the game goes on silently.
void ServiceSound();

// A device is open and playing.
bool SoundDeviceOpen();

// One line on the sound: on or off, the volumes and the driver, or why
// there is none.
std::string SoundStatusText();
