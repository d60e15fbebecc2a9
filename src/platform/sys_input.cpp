// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sys_input.h"

#include "platform/keys.h"
#include "platform/sys_local.h"
#include "platform/sys_state.h"

#include <SDL.h>

namespace
{
// Translates between SDL's keys and the program's own key codes, and answers whether a key is
// held, where the mouse is and whether its pointer shows. Events go from scancode and keycode to a
// key code, while held-key queries go the other way and then read SDL's keyboard state. Both
// directions share one table for keys known by position, so a new entry there serves both. The
// cursor calls work relative to the main window and keep the show count in the shared platform
// state.
struct KeyPair
{
    SDL_Scancode scancode;
    int key;
};

// Keys known by position; letters and digits go by the layout's symbol.
constexpr KeyPair PositionalKeys[] = {
    {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_RETURN, Key::Enter},
    {SDL_SCANCODE_KP_ENTER, Key::Enter},
    {SDL_SCANCODE_LSHIFT, Key::Shift},
    {SDL_SCANCODE_RSHIFT, Key::Shift},
    {SDL_SCANCODE_LCTRL, Key::Control},
    {SDL_SCANCODE_RCTRL, Key::Control},
    {SDL_SCANCODE_LALT, Key::Alt},
    {SDL_SCANCODE_RALT, Key::Alt},
    {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_PAGEUP, Key::PageUp},
    {SDL_SCANCODE_PAGEDOWN, Key::PageDown},
    {SDL_SCANCODE_END, Key::End},
    {SDL_SCANCODE_HOME, Key::Home},
    {SDL_SCANCODE_LEFT, Key::Left},
    {SDL_SCANCODE_UP, Key::Up},
    {SDL_SCANCODE_RIGHT, Key::Right},
    {SDL_SCANCODE_DOWN, Key::Down},
    {SDL_SCANCODE_INSERT, Key::Insert},
    {SDL_SCANCODE_DELETE, Key::Delete},
    {SDL_SCANCODE_GRAVE, Key::Console},
    {SDL_SCANCODE_KP_0, Key::Numpad0},
    {SDL_SCANCODE_KP_1, Key::Numpad0 + 1},
    {SDL_SCANCODE_KP_2, Key::Numpad0 + 2},
    {SDL_SCANCODE_KP_3, Key::Numpad0 + 3},
    {SDL_SCANCODE_KP_4, Key::Numpad0 + 4},
    {SDL_SCANCODE_KP_5, Key::Numpad0 + 5},
    {SDL_SCANCODE_KP_6, Key::Numpad0 + 6},
    {SDL_SCANCODE_KP_7, Key::Numpad0 + 7},
    {SDL_SCANCODE_KP_8, Key::Numpad0 + 8},
    {SDL_SCANCODE_KP_9, Key::Numpad0 + 9},
    {SDL_SCANCODE_SEMICOLON, 186},
    {SDL_SCANCODE_EQUALS, 187},
    {SDL_SCANCODE_COMMA, 188},
    {SDL_SCANCODE_MINUS, 189},
    {SDL_SCANCODE_PERIOD, 190},
    {SDL_SCANCODE_SLASH, 191},
    {SDL_SCANCODE_LEFTBRACKET, 219},
    {SDL_SCANCODE_BACKSLASH, 220},
    {SDL_SCANCODE_RIGHTBRACKET, 221},
    {SDL_SCANCODE_APOSTROPHE, 222},
};

// The reverse of SysTranslateKey. Letters and digits ask SDL where the current layout puts the
// symbol: on a French layout Key::A gives the scancode of the position that types Q on a US one.
SDL_Scancode ScancodeForKey(int key)
{
    if (key >= Key::A && key <= Key::A + 25)
    {
        return SDL_GetScancodeFromKey(static_cast<SDL_Keycode>('a' + (key - Key::A)));
    }
    if (key >= Key::Digit0 && key <= Key::Digit0 + 9)
    {
        return SDL_GetScancodeFromKey(static_cast<SDL_Keycode>('0' + (key - Key::Digit0)));
    }
    if (key >= Key::F1 && key < Key::F1 + 12)
    {
        return static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (key - Key::F1));
    }
    // Where several scancodes share a key the first entry wins, so Key::Enter gives
    // SDL_SCANCODE_RETURN; table order matters here.
    for (const KeyPair& pair : PositionalKeys)
    {
        if (pair.key == key)
        {
            return pair.scancode;
        }
    }
    return SDL_SCANCODE_UNKNOWN;
}
} // namespace

int SysTranslateKey(int scancode, int keycode)
{
    // The console key is the one left of 1 by position, whatever it types.
    if (scancode == SDL_SCANCODE_GRAVE)
    {
        return Key::Console;
    }
    // Symbols are tested before the table because a layout may put a letter on a position listed
    // there: a French layout types M on the semicolon position, and that must give the letter, not
    // 186.
    if (keycode >= 'a' && keycode <= 'z')
    {
        return Key::A + (keycode - 'a');
    }
    if (keycode >= '0' && keycode <= '9')
    {
        return Key::Digit0 + (keycode - '0');
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
    {
        return Key::F1 + (scancode - SDL_SCANCODE_F1);
    }
    // Keypad digits arrive here, since SDL gives them keycodes of their own outside '0' to '9'.
    for (const KeyPair& pair : PositionalKeys)
    {
        if (pair.scancode == scancode)
        {
            return pair.key;
        }
    }
    return Key::None;
}

bool SysKeyHeld(int key)
{
    const SDL_Scancode scancode = ScancodeForKey(key);
    if (scancode == SDL_SCANCODE_UNKNOWN)
    {
        return false;
    }
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    // SDL owns this array and refreshes it as events are pumped, so the answer is as recent as the
    // last pump; the count keeps the index inside it.
    return state != nullptr && scancode < count && state[scancode] != 0;
}

// Asks the display server, not the event queue: right after a warp the
// queue still holds the old place until its motion event is pumped, and mouse
// look, which warps every frame, would turn by the same distance twice.
void SysGetCursorPos(int* x, int* y)
{
    int mx = 0;
    int my = 0;
    // The position is in desktop coordinates, so the window's origin is taken off below: 500 on
    // the desktop with the window at 300 gives 200. Left of or above the window the result is
    // negative, and without a window it stays a desktop position.
    SDL_GetGlobalMouseState(&mx, &my);
    int windowX = 0;
    int windowY = 0;
    SDL_Window* window = SysMainWindow();
    if (window != nullptr)
    {
        SDL_GetWindowPosition(window, &windowX, &windowY);
    }
    *x = mx - windowX;
    *y = my - windowY;
}

// Takes window coordinates, the same ones SysGetCursorPos returns, so a position read there can be
// set again here.
void SysSetCursorPos(int x, int y)
{
    SDL_Window* window = SysMainWindow();
    if (window != nullptr)
    {
        SDL_WarpMouseInWindow(window, x, y);
    }
}

int SysShowCursor(bool show)
{
    // Calls nest: the pointer shows while the count is 0 or more. From 0, two hides give -2, one
    // show gives -1 and leaves it hidden, and a second show brings it back, so each hide needs its
    // own show.
    int& cursorCounter = SysState().cursorCounter;
    cursorCounter += show ? 1 : -1;
    SDL_ShowCursor(cursorCounter >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return cursorCounter;
}
