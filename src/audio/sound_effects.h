// SPDX-License-Identifier: GPL-3.0-or-later
// The sound bank: every effect the game plays, by number, with its file in
// the data folder's Sounds/. The art generator (tools/assetgen/sounds.cpp)
// synthesises the files under these names at build time; the sound player
// loads them in this order.
#pragma once

#include <cstdint>

enum class SoundEffect : int32_t
{
    KnockDark,      // a die lands on a dark marble square
    KnockLight,     // a die lands on a light marble square
    KeySlide,       // a key slides onto its next square
    Refused,        // a dull tick: the rules refused a press
    Capture,        // a taken piece sinks into the board
    Win,            // a rising chime
    Loss,           // a falling, darker phrase
    Draw,           // an open fifth that neither rises nor falls
    BoardTurn,      // a soft sweep while the board turns half around
    MenuMove,       // the menu's arrow moves to another entry
    MenuChoose,     // a menu entry is chosen
    ChatLine,       // a chat line arrives
    Connected,      // the network connection comes up
    ConnectionLost, // the network connection is lost
    Count,
};

constexpr int32_t SoundEffectCount = static_cast<int32_t>(SoundEffect::Count);

// The folder beside Assets/, and each effect's file in it, by SoundEffect.
constexpr const char* SoundFolder = "Sounds";
constexpr const char* SoundEffectFiles[SoundEffectCount] = {
    "knock_dark.wav",  "knock_light.wav", "key_slide.wav", "refused.wav",         "capture.wav",
    "win.wav",         "loss.wav",        "draw.wav",      "board_turn.wav",      "menu_move.wav",
    "menu_choose.wav", "chat_line.wav",   "connected.wav", "connection_lost.wav",
};

// The files' format: mono, 16-bit, at the rate the sound device is opened
// at, so that loading converts nothing but the channel count.
constexpr int32_t SoundFileRate = 48000;
