// The spine of the program: start-up, the frame loop, shutdown.
#pragma once

// The whole run: the display dialog, start-up, the frame loop, shutdown.
// Returns the process exit code: 0 when the display dialog is cancelled, 1
// when start-up fails, otherwise the code carried by the quit message.
int RunProgram();

// Builds the heap objects and the window in their fixed order; throws
// CERROR on failure.
void Initialise();

// Destroys them in their fixed order, everything that owns GL objects while
// the window's context still exists. Safe after a partial start-up.
void Shutdown();

// Creates the frame-rate font; when it cannot be made `fpsFont` stays null
// and the frame draws no frame rate.
void CreateFpsFont();

// Alternates between window messages and frames until a quit message comes;
// returns its exit code. Never blocks.
int RunFrameLoop();

// Runs one frame: timer, network, camera, drawing, swap.
void RunFrame();

// The chat box's place, at start-up and after every size change: its top
// lies this far above the window's bottom.
constexpr int ChatBoxBottomGap = 160;
constexpr int ChatBoxLeft = 10;
constexpr int ChatBoxWidth = 500;
constexpr int ChatBoxHeight = 150;
