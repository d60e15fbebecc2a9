#include "input/key_dispatch.h"

#include "ai/computer_player.h"

#include "common/gl_window.h"
#include "common/settings.h"
#include "game/game.h"
#include "input/press_queue.h"
#include "net/connection.h"
#include "platform/sys_events.h"
#include "platform/sys_input.h"
#include "ui/console.h"
#include "ui/feedback.h"
#include "ui/menu.h"

bool lightKeysOn = false;
void (*openGameSettings)(GameMode mode) = nullptr;

namespace
{
// The three entries of both menus, by `CMenu::selected`.
constexpr int StartOrResumeEntry = 0;
constexpr int SettingsEntry = 1;
constexpr int QuitOrEndEntry = 2;

// Only a fully open console takes the keys; a sliding one does not.
bool ConsoleOpen()
{
    return console != nullptr && console->state == Open;
}

void ToggleConsole()
{
    if (console != nullptr)
    {
        console->Toggle();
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

void ConsoleKey(int vk, TypedCharacter typed)
{
    if (vk == Key::Console)
    {
        console->Toggle();
        return;
    }
    PanelKey(console, vk, typed);
}

void MainMenuEnter(int entry)
{
    switch (entry)
    {
    case StartOrResumeEntry:
        if (!settings.networkGame)
        {
            game.StartGame();
            return;
        }
        // Any earlier attempt is closed first, so each begins from a clean
        // socket. The frame loop then connects, and the game starts when the
        // other name arrives.
        CloseConnection();
        game.netState = Starting;
        return;
    case SettingsEntry:
        if (openGameSettings != nullptr)
        {
            openGameSettings(MainMenu);
        }
        return;
    case QuitOrEndEntry:
        if (game.netState != Idle)
        {
            CloseConnection();
        }
        SysPostQuit(0);
        return;
    default:
        return;
    }
}

void InGameMenuEnter(int entry)
{
    switch (entry)
    {
    case StartOrResumeEntry:
        game.mode = Playing;
        return;
    case SettingsEntry:
        if (openGameSettings != nullptr)
        {
            openGameSettings(InGameMenu);
        }
        return;
    case QuitOrEndEntry:
        game.CloseGame();
        game.mode = MainMenu;
        return;
    default:
        return;
    }
}

// Up, Down and the console key act alike in both menus; Esc and every other
// key do nothing there.
void MenuKey(int vk, void (*enter)(int))
{
    switch (vk)
    {
    case Key::Enter:
        if (menu != nullptr)
        {
            enter(menu->selected);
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
    default:
        break;
    }
}

void FreeCursor()
{
    game.cursorFree = true;
    SysShowCursor(true);
}

// F1: capture the cursor for mouse look, starting from the window's centre,
// or free it again.
void ToggleMouseLook()
{
    if (!game.cursorFree)
    {
        FreeCursor();
        return;
    }
    game.cursorFree = false;
    SysShowCursor(false);
    if (mainWindow != nullptr)
    {
        SysSetCursorPos(mainWindow->width / 2, mainWindow->height / 2);
    }
}

// The arrow keys and Delete move only a side a person plays here: in a
// network game the other side's pieces move by its own messages, or the two
// boards would disagree, and the computer's side moves by the computer.
void LocalStep(StepDir dir)
{
    if (!PersonPlaysSide(game.currentPlayer))
    {
        feedback.Tell("Wait for " + settings.GetPlayerName(game.currentPlayer) + "'s move");
        return;
    }
    PressStep(dir);
}

void GameKey(int vk)
{
    switch (vk)
    {
    case Key::Escape:
        if (!game.cursorFree)
        {
            FreeCursor();
        }
        game.mode = InGameMenu;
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
        if (chatBox != nullptr)
        {
            chatBox->ToggleInstant();
        }
        break;
    case Key::Delete:
        if (PersonPlaysSide(game.currentPlayer))
        {
            // Delete first takes back what is waiting, then the latest step.
            ClearWaitingPresses();
            game.UndoStep(false);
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
    game.CloseGame();
    game.mode = MainMenu;
    return true;
}

void OnKeyDown(int vk, TypedCharacter typed)
{
    if (ConsoleOpen())
    {
        ConsoleKey(vk, typed);
        return;
    }
    switch (game.mode)
    {
    case MainMenu:
        MenuKey(vk, MainMenuEnter);
        break;
    case InGameMenu:
        MenuKey(vk, InGameMenuEnter);
        break;
    case Playing:
        if (EndDemonstration())
        {
            break;
        }
        // The chat box takes the key first; it then keeps its game meaning.
        if (chatBox != nullptr && chatBox->state == Open)
        {
            PanelKey(chatBox, vk, typed);
        }
        GameKey(vk);
        break;
    }
}
