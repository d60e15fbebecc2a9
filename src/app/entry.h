// SPDX-License-Identifier: GPL-3.0-or-later
// The spine of the program: start-up, the frame loop, shutdown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The exit code of a command line that cannot be understood.
constexpr int BadArgumentsExitCode = 2;

// The whole run: the command line, the remembered settings, the display
// dialog (unless "Don't ask again" was chosen), start-up, the frame loop,
// shutdown. Returns the process exit code: 0 for --help, --version and when
// the display dialog is cancelled, 1 when start-up fails, 2 for a bad
// command line, otherwise the code carried by the quit message.
int RunProgram(int argc, const char* const* argv);

// Makes the data folder the current directory, so that the data's relative
// paths hold wherever the program was started from; adds a sentence to
// `report` when there is none.
void EnterDataDirectory(std::vector<std::string>& report);

// After the message log exists: mirrors it into the file at `path` (none
// when empty), then adds the sentences gathered before it existed.
void StartMessageLogFile(const std::string& path, const std::vector<std::string>& report);
void CloseMessageLogFile();

// --host and --join start their network game at once, as the main menu's
// Start Game does: the frame loop then connects.
struct CommandLine;
void StartRequestedGame(const CommandLine& line);

// Loads the shader program of the remembered shading once the extensions are
// known; without them shading and shadows are switched off.
void ApplyRememberedShading();

// Builds the heap objects and the window in their fixed order; throws
// CERROR on failure.
void Initialise();

// Destroys them in their fixed order, everything that owns GL objects while
// the window's context still exists. Safe after a partial start-up.
void Shutdown();

// Creates the frame-rate font; when it cannot be made `fpsFont` stays null
// and the frame draws no frame rate.
void CreateFpsFont();

// Alternates between window messages and passes of the frame until a quit
// message comes; returns its exit code. Sleeps waiting for the window system
// while nothing is to be drawn (app/frame_pacing.h), until an event comes or
// the next timed thing is due.
int RunFrameLoop();

// One window message as the frame loop takes it: routed to the window
// procedure, and the next pass draws.
struct SysMessage;
void HandleMessage(const SysMessage& message);

// Runs one pass: timer, waiting presses, network, computer player, camera,
// the match's animation (its one update a pass); then draws and swaps when
// the picture can have changed, or else sleeps until a window-system event
// or the time app/frame_pacing.h gives. After the first frame in the main
// menu it reads the game's models and sky box once.
void RunFrame();

// The frames drawn and swapped by RunFrame since the program started.
uint64_t FramesDrawn();

// The chat box's place, at start-up and after every size change: its top
// lies this far above the window's bottom.
constexpr int ChatBoxBottomGap = 160;
constexpr int ChatBoxLeft = 10;
constexpr int ChatBoxWidth = 500;
constexpr int ChatBoxHeight = 150;
