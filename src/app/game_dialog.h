// SPDX-License-Identifier: GPL-3.0-or-later
// The game settings dialog, opened modelessly from both menus: local or
// network game, the players' names and avatars, who plays first, host or
// join with address and port, and the graphics options. Its rules work on the
// plain record of the controls' states, so they run without a display; the
// platform layer copies the record to and from the widgets.
#pragma once

#include "app/speed_test.h"

#include "common/translate.h"
#include "common/types.h"
#include "gpu/shader_program.h"
#include "platform/dialog_controls.h"
#include "platform/sys_dialogs.h"

#include <cstdint>
#include <string>

namespace GameDialogId
{
constexpr int32_t LocalGame = 1001;
constexpr int32_t NetworkGame = 1002;
constexpr int32_t RedName = 1005;
constexpr int32_t RedAvatar = 1006;
constexpr int32_t RedBrowse = 1007;
constexpr int32_t RedFirst = 1008;
constexpr int32_t GreenName = 1009;
constexpr int32_t GreenAvatar = 1010;
constexpr int32_t GreenBrowse = 1011;
constexpr int32_t GreenFirst = 1012;
constexpr int32_t HostGame = 1013;
constexpr int32_t JoinGame = 1014;
constexpr int32_t LocalName = 1015;
constexpr int32_t LocalAvatar = 1016;
constexpr int32_t LocalBrowse = 1017;
constexpr int32_t Colour = 1020;
constexpr int32_t HostAddress = 1021;
constexpr int32_t Port = 1022;
constexpr int32_t Shadows = 1023;
constexpr int32_t Reflections = 1024;
constexpr int32_t Shader = 1028;
constexpr int32_t Ok = 1031;
constexpr int32_t Cancel = 1032;
constexpr int32_t RedPlayedBy = 1033; // "Person" or "Computer (...)" for each side
constexpr int32_t GreenPlayedBy = 1034;
constexpr int32_t ShowMoves = 1035;
constexpr int32_t SpeedTest = 1036; // runs the speed test and shows its suggestion
// The sound, in use at once whenever they change (also during a match, and
// whichever button closes the dialog).
constexpr int32_t MasterVolume = 1037; // sliders, 0 to 100
constexpr int32_t EffectsVolume = 1038;
constexpr int32_t InterfaceVolume = 1039;
constexpr int32_t Mute = 1040;
constexpr int32_t SpeedTestTable = 1041;    // a label: each configuration's frames per second
constexpr int32_t SpeedTestProgress = 1042; // a progress bar while the test runs
constexpr int32_t ComputerPace = 1043; // "Normal" or "Fast", by ComputerPace
constexpr int32_t Threats = 1044;
constexpr int32_t RenderScale = 1045; // "100 %", "75 %", "50 %", by RenderScales
constexpr int32_t ColourBlind = 1046; // the colour-blind palette
// The games found on the local network (app/lan_browser.h), the button that
// puts the chosen one's address and port in their fields, and the line that
// says why the list is empty when no search runs.
constexpr int32_t LanGames = 1047;
constexpr int32_t UseLanGame = 1048;
constexpr int32_t LanSearch = 1049;
constexpr int32_t Language = 1050;    // by LanguageChoices (common/translate.h)
} // namespace GameDialogId

constexpr int32_t NameLength = 10; // the most characters a name edit takes

// Replaces the shader program by the one of `mode` (0 fixed function, 1 Phong,
// 2 normal mapping) and sets settings.graphics.shaderMode; SelectShaderMode in the game.
using ShaderModeSelector = bool (*)(ShaderMode mode);

// What the dialog's rules need besides the settings record.
struct GameDialogContext
{
    bool inGameMenu = false; // opened from the in-game menu: only graphics change
    ShaderModeSelector selectShaderMode = SelectShaderMode;
    // Called after a successful OK to remember the choice (the settings
    // file); none when null. The opened dialog remembers.
    void (*remember)(bool inGameMenu) = nullptr;
    // A match runs (whichever screen shows): the game choice waits for it to
    // close, and only the graphics are remembered.
    bool matchRunning = false;
    // Runs the speed test and returns the suggested entry of
    // ShadingConfigurations, or -1; the "Speed Test" button does nothing when
    // null. The opened dialog runs the real one (app/speed_test.h).
    // Runs the speed test: fills the frames per second of each
    // configuration, calls `progress` as it goes (the dialog's bar) and
    // returns the suggested configuration, or -1.
    int (*runSpeedTest)(SpeedTestFps& fps, SpeedTestProgress progress) = nullptr;
};

// The entries of the two "Played by:" lists, by SidePlayer.
constexpr const char* PlayedByEntries[] = {N_("Person"), N_("Computer (Easy)"), N_("Computer (Medium)"),
                                           N_("Computer (Hard)")};

// Where the red and green "..." buttons start: the program's Avatars/ when
// the player may add pictures there (a build tree), else the user's pictures
// folder (an installed game, whose data folders are read-only).
std::string AvatarStartFolder();

// Switches both players' names, avatars, browse buttons, "Plays First" and
// "Played by:".
void EnableLocalControls(DialogControls& controls, bool enable);

// Switches host and join, the port and the local player's controls; the host
// address only as far as "Join Game" is checked, since a host needs none.
void EnableNetworkControls(DialogControls& controls, bool enable);

// Sets the controls from the settings.
void FillGameDialog(DialogControls& controls);

// The controls on opening: filled, then during a match only the graphics
// controls enabled, and without the GL extensions no shader list or shadows.
DialogControls OpenGameDialogControls(bool inGameMenu);

// Stores the controls into the settings field by field; false at the first
// invalid field, those before it already stored (and a shader choice already
// applied). During a match only the graphics options and the sound change.
bool ApplyGameDialog(const DialogControls& controls, const GameDialogContext& context);

// What the player calls the field that the latest ApplyGameDialog found
// empty or wrong, for the invalid-data message; empty when none was.
const char* InvalidFieldName();

// The command table, without the windows: returns DialogStaysOpen, or the
// result that closes the dialog (OK with valid data, Cancel). Browse buttons
// open the file-open dialog; an invalid OK shows the invalid-data message.
int32_t GameDialogCommand(int32_t command, DialogControls& controls,
                          const GameDialogContext& context);

// The controls of the dialog and where they sit.
SysDialogTemplate GameDialogTemplate();

// Opens the dialog modelessly, filled from the settings. An open one is
// replaced by the new one, so the controls match the mode it is opened in.
// Returns the dialog's handle, 0 when there is no display.
SysDialogHandle OpenGameSettingsDialog(GameMode mode);

// Shows the graphics settings (shading, shadows, reflections, and the other
// options the console can change) and the sound in the dialog on screen, if
// any, so that it agrees with what a console command or a key has just set.
void RefreshGameSettingsDialog();

// The game settings dialog on screen, 0 when none is.
SysDialogHandle CurrentGameSettingsDialog();

// Closes the game settings dialog when one is on screen.
void CloseGameSettingsDialog();
