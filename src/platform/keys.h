// SPDX-License-Identifier: GPL-3.0-or-later
// The program's key codes: the Windows virtual-key numbers the game was
// designed around. The platform layer translates the keyboard to them; key
// 192 is the key left of 1 by position, whatever the layout.
#pragma once

namespace Key
{
constexpr int None = 0;
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Enter = 13;
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Alt = 18;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Insert = 45;
constexpr int Delete = 46;
constexpr int Digit0 = 48; // '0'..'9' are 48..57
constexpr int A = 65;      // 'A'..'Z' are 65..90
constexpr int Numpad0 = 96;
constexpr int F1 = 112;
constexpr int F2 = 113;
constexpr int Console = 192;
} // namespace Key

// The character a key press produced on the user's keyboard layout, with
// count 1 when it produced exactly one character and 0 otherwise. Character
// entry into the console and the chat box inserts it only when count is 1.
struct TypedCharacter
{
    char character = 0;
    int count = 0;
};
