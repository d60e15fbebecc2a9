// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/key_dispatch.h"

#include "input/how_to_play_pages.h"
#include "input/match_actions.h"

#include "ai/computer_player.h"

#include "audio/sound_player.h"
#include "common/gl_window.h"
#include "common/match_state.h"
#include "common/net_status.h"
#include "common/replay_state.h"
#include "common/settings.h"
#include "common/translate.h"
#include "input/picking.h"
#include "input/piece_focus.h"
#include "input/press_queue.h"
#include "input/replay_controls.h"
#include "input/screen_actions.h"
#include "net/connection.h"
#include "platform/sys_events.h"
#include "platform/sys_input.h"
#include "render/move_marks.h"
#include "render/view_placement.h"
#include "ui/console.h"
#include "ui/feedback.h"
#include "ui/how_to_play.h"
#include "ui/hud.h"
#include "ui/menu.h"
#include "ui/waiting_screen.h"

bool lightKeysOn = false;
const char* const ChatNeedsNetworkText = N_("Chat needs a network game");
const char* const ChatLineFullText = N_("A chat line holds at most 51 characters");
const char* const SoundOffText = N_("Sound off (M turns it on again)");
const char* const SoundOnText = N_("Sound on");

namespace
{
// The pointer's last reported place, once there is one.
bool pointerKnown = false;
int pointerX = 0;
int pointerY = 0;
// The pointer moved in play since the last look under it.
bool lookDue = false;

// Only a fully open console takes the pointer; a sliding one does not.
bool ConsoleOpen()
{
    return console != nullptr && console->state == Open;
}

// The console takes the keys from the moment it starts to open: a player
// who opens it and types at once (a command is often typed in one go) has
// every letter in its line, none of them acting on the game beneath while
// it slides down. A closing one gives them back at once.
bool ConsoleTakesKeys()
{
    return console != nullptr && (console->state == Open || console->state == Opening);
}

void ToggleConsole()
{
    if (console != nullptr)
    {
        console->Toggle();
    }
}

// M, in the menus and in play: the sound off, or on again (with a tick to
// hear it by).
void ToggleMute()
{
    SetSoundMuted(!settings.sound.soundMuted);
    if (!settings.sound.soundMuted)
    {
        PlaySound(SoundEvent::MenuMove);
    }
    feedback.Tell(settings.sound.soundMuted ? SoundOffText : SoundOnText);
    if (screenHooks.gameSettingsChanged != nullptr)
    {
        screenHooks.gameSettingsChanged();
    }
}

// Backspace, Enter and character entry: the keys a panel takes.
void PanelKey(CConsole* panel, int vk, TypedCharacter typed)
{
    switch (vk)
    {
    case Key::Backspace:
        panel->Backspace();
        break;
    case Key::Enter:
        panel->Submit();
        break;
    default:
        panel->TypeChar(typed.character, typed.count);
        break;
    }
}

// The chat box carries lines to the other player: it opens only in a network
// game (an open one always closes).
void ToggleChatBox()
{
    if (chatBox == nullptr)
    {
        return;
    }
    if (chatBox->state != Open && !settings.network.networkGame)
    {
        feedback.Tell(_(ChatNeedsNetworkText));
        return;
    }
    chatBox->ToggleInstant();
}

// The chat box's keys; a character past the line's limit says so.
void ChatKey(int vk, TypedCharacter typed)
{
    const bool full = chatBox->inputLine.size() >= static_cast<size_t>(CConsole::MaxInputLength);
    if (full && typed.count == 1 && vk != Key::Backspace && vk != Key::Enter)
    {
        feedback.Tell(_(ChatLineFullText));
    }
    PanelKey(chatBox, vk, typed);
}

void ConsoleKey(int vk, TypedCharacter typed)
{
    if (vk == Key::Console)
    {
        console->Toggle();
        return;
    }
    PanelKey(console, vk, typed);
}

// Up, Down and the console key act alike in both menus; Esc resumes the
// match from the in-game menu and goes back from a page of the main menu to
// its first; every other key does nothing there.
// The waiting screen of a network game being set up takes Esc, which stops
// it, and the console key; the menu under it takes nothing.
void WaitingKey(int vk)
{
    if (vk == Key::Escape)
    {
        CancelWaiting();
    }
    else if (vk == Key::Console)
    {
        ToggleConsole();
    }
}

void MenuKey(int vk)
{
    if (screen->mode == MainMenu && NetWaiting())
    {
        WaitingKey(vk);
        return;
    }
    switch (vk)
    {
    case Key::Enter:
        if (menu != nullptr)
        {
            ChooseMenuEntry(menu->selected);
        }
        break;
    case Key::Escape:
        if (screen->mode == InGameMenu)
        {
            ChooseMenuEntry(StartOrResumeEntry);
        }
        else
        {
            MenuBack();
        }
        break;
    case Key::Up:
        if (menu != nullptr)
        {
            menu->MoveUp();
        }
        break;
    case Key::Down:
        if (menu != nullptr)
        {
            menu->MoveDown();
        }
        break;
    case Key::Console:
        ToggleConsole();
        break;
    case MuteKey:
        ToggleMute();
        break;
    default:
        break;
    }
}

bool Inside(const HudRect& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

void FreeCursor()
{
    screen->cursorFree = true;
    SysShowCursor(true);
}

// F1: capture the cursor for mouse look, starting from the window's centre,
// or free it again.
void ToggleMouseLook()
{
    if (!screen->cursorFree)
    {
        FreeCursor();
        return;
    }
    screen->cursorFree = false;
    SysShowCursor(false);
    if (mainWindow != nullptr)
    {
        SysSetCursorPos(mainWindow->width / 2, mainWindow->height / 2);
    }
}

// The arrow keys, Delete and a click move only a side a person plays here:
// in a network game the other side's pieces move by its own messages, or
// the two boards would disagree, and the computer's side moves by the
// computer. A press that cannot move says why: the match waits for the
// other player (the countdown's line), or it is the other side's turn.
// False when the press may go on.
bool PressRefusedHere()
{
    const int side = matchSession->Match().SideToMove();
    if (!netStatus->waiting.empty() && !matchSession->Match().IsOver())
    {
        feedback.Refuse(RefusedPeerAway);
        return true;
    }
    if (matchSession->PersonPlays(side))
    {
        return false;
    }
    const std::string name = settings.GetPlayerName(side);
    feedback.Tell(matchSession->ComputerPlays(side)
                      ? "The computer plays " + name + ": wait for its move"
                      : "Wait for " + name + "'s move");
    return true;
}

void LocalStep(StepDir dir)
{
    if (!PressRefusedHere())
    {
        PressStep(dir);
    }
}

// After a match Enter plays again, R replays it and Esc leaves for the main
// menu, as the winner band offers.
bool MatchOverKey(int vk)
{
    if (!matchSession->Match().IsOver())
    {
        return false;
    }
    switch (vk)
    {
    case Key::Enter:
        PlayAgain();
        return true;
    case ReplayKey:
        ReplayFinished();
        return true;
    case Key::Escape:
        LeaveToMainMenu();
        return true;
    default:
        return false;
    }
}

void GameKey(int vk)
{
    switch (vk)
    {
    case Key::Escape:
        OpenInGameMenu();
        break;
    case Key::Home:
        ReturnCameraToViewSide();
        break;
    case Key::Up:
        LocalStep(NextRow);
        break;
    case Key::Down:
        LocalStep(PrevRow);
        break;
    case Key::Left:
        LocalStep(NextColumn);
        break;
    case Key::Right:
        LocalStep(PrevColumn);
        break;
    case Key::Insert:
        ToggleChatBox();
        break;
    case MoveListKey:
        ToggleMoveList();
        break;
    case Key::Tab:
        if (!PressRefusedHere())
        {
            MoveFocus(SysKeyHeld(Key::Shift) ? -1 : 1);
        }
        break;
    case Key::Enter:
    case Key::Space:
        if (!PressRefusedHere())
        {
            SelectFocused();
        }
        break;
    case Key::Delete:
        if (!PressRefusedHere())
        {
            // Delete first takes back what is waiting, then the latest step.
            PressUndo();
        }
        break;
    case Key::F1:
        ToggleMouseLook();
        break;
    case Key::F2:
        lightKeysOn = !lightKeysOn;
        break;
    case Key::Console:
        ToggleConsole();
        break;
    case MuteKey:
        ToggleMute();
        break;
    case SuggestKey:
        // Under mouse look S flies the camera back.
        if (screen->cursorFree)
        {
            SuggestMove();
        }
        break;
    case TakeBackKey:
        TakeBackMove();
        break;
    case AcceptKey:
    case DeclineKey:
        // Only while the other player's offer waits; else Y moves the light.
        if (matchSession->HasPendingOffer() && !matchSession->PendingOfferMadeHere())
        {
            AnswerOffer(vk == AcceptKey);
        }
        break;
    default:
        break;
    }
}
} // namespace

bool EndDemonstration()
{
    if (!DemonstrationRunning())
    {
        return false;
    }
    LeaveToMainMenu();
    return true;
}

void OnKeyDown(int vk, TypedCharacter typed)
{
    if (ConsoleTakesKeys())
    {
        ConsoleKey(vk, typed);
        return;
    }
    if (howToPlay.open && HowToPlayKey(vk))
    {
        return;
    }
    if (vk == HowToKey && screen->mode == MainMenu && !NetWaiting())
    {
        OpenHowToPlay();
        return;
    }
    switch (screen->mode)
    {
    case MainMenu:
    case InGameMenu:
        MenuKey(vk);
        break;
    case Playing:
        if (EndDemonstration())
        {
            break;
        }
        // The chat box takes the key first; it then keeps its game meaning.
        if (chatBox != nullptr && chatBox->state == Open)
        {
            ChatKey(vk, typed);
            // A letter typed into the chat box is only a letter.
            if (vk == MuteKey || vk == MoveListKey)
            {
                break;
            }
        }
        else if (replayState.active ? ReplayKeyDown(vk) : MatchOverKey(vk))
        {
            break;
        }
        GameKey(vk);
        break;
    }
}

void OnMouseMove(int x, int y)
{
    // The first place reported is where start-up put the cursor (the
    // window's middle, over an entry): only a movement of the player's
    // selects.
    const bool moved = pointerKnown && (x != pointerX || y != pointerY);
    pointerKnown = true;
    pointerX = x;
    pointerY = y;
    if (moved && menu != nullptr && screen->mode != Playing && !ConsoleOpen() && !NetWaiting() &&
        !howToPlay.open)
    {
        const int32_t before = menu->selected;
        menu->Select(menu->EntryAt(x, y));
        if (menu->selected != before)
        {
            PlaySound(SoundEvent::MenuMove);
        }
    }
    // In play the free pointer looks at the piece under it; mouse look and
    // an open console look at nothing.
    lookDue = screen->mode == Playing && screen->cursorFree && !ConsoleOpen();
    if (!lookDue)
    {
        hoveredPiece = CHoveredPiece();
    }
}

void LookUnderPointer()
{
    if (!lookDue)
    {
        return;
    }
    lookDue = false;
    if (screen->mode == Playing && screen->cursorFree && !ConsoleOpen())
    {
        HoverPiece(pointerX, pointerY);
    }
}

void ForgetPointer()
{
    pointerKnown = false;
    lookDue = false;
}

void PointerPlacedAt(int x, int y)
{
    pointerKnown = true;
    pointerX = x;
    pointerY = y;
}

void OnLeftClick(int x, int y)
{
    if (ConsoleOpen())
    {
        return;
    }
    if (screen->mode == MainMenu && NetWaiting())
    {
        if (waitingScreen != nullptr && Inside(waitingScreen->CancelButton(), x, y))
        {
            CancelWaiting();
        }
        return;
    }
    if (howToPlay.open)
    {
        HowToPlayClick(x, y);
        return;
    }
    if (screen->mode != Playing)
    {
        const int entry = menu != nullptr ? menu->EntryAt(x, y) : -1;
        if (entry >= 0)
        {
            menu->Select(entry);
            ChooseMenuEntry(entry);
        }
        return;
    }
    // A replay takes clicks on its buttons alone: no piece is picked.
    if (replayState.active)
    {
        ReplayClick(x, y);
        return;
    }
    if (matchSession->Match().IsOver() && hud != nullptr)
    {
        if (Inside(hud->playAgainButton, x, y))
        {
            PlayAgain();
        }
        else if (Inside(hud->replayButton, x, y))
        {
            ReplayFinished();
        }
        else if (Inside(hud->mainMenuButton, x, y))
        {
            LeaveToMainMenu();
        }
        return;
    }
    // The other player's offer: a click on Accept or Decline answers it.
    if (hud != nullptr && matchSession->HasPendingOffer() && !matchSession->PendingOfferMadeHere() &&
        (Inside(hud->acceptButton, x, y) || Inside(hud->declineButton, x, y)))
    {
        AnswerOffer(Inside(hud->acceptButton, x, y));
        return;
    }
    if (!PressRefusedHere())
    {
        PickPiece(x, y);
    }
}
