// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in speed test: the scene drawn for a moment in each shading
// configuration, the frames per second of each written to the message log,
// and the richest configuration that keeps above 30 frames a second
// suggested. The console command "speedtest" and the game settings dialog's
// button run it; the scene benchmark measures the same configurations.
#pragma once

#include "common/settings.h"

#include <string>

struct ShadingConfiguration
{
    const char* name;
    ShaderMode shaderMode;
    bool shadows;
    bool reflections;
};

// From the plainest to the richest look; the suggestion is the last one that
// keeps up.
constexpr int ShadingConfigurationCount = 7;
extern const ShadingConfiguration ShadingConfigurations[ShadingConfigurationCount];

// Frames per second a configuration must keep to be suggested.
constexpr double SuggestedMinimumFps = 30.0;

// The configurations a driver can draw: all with the shader extensions, only
// those without a program otherwise.
bool ConfigurationAvailable(const ShadingConfiguration& configuration);

// The configuration to suggest for measured frame rates (one per entry of
// ShadingConfigurations, 0 for one not measured): the richest available one
// at or above SuggestedMinimumFps, else the fastest measured one.
int SuggestedConfiguration(const double (&fps)[ShadingConfigurationCount]);

// Applies a configuration the way the console commands do (the program's
// variant follows at the next frame). False without the extensions a
// program needs; nothing changes then.
bool ApplyConfiguration(const ShadingConfiguration& configuration);

// Draws the current scene for `seconds` in each available configuration,
// each frame swapped and with the shadow map made anew (the cost of a frame
// in which something moves), logs "Speed test: NAME: N fps" for each and the
// suggestion, and restores the shading settings. Without a game under way it
// starts one at this computer for the test and closes it again; it refuses
// during a network game, whose connection it would starve. Needs the window.
// Returns the suggested entry of ShadingConfigurations, or -1 when nothing
// was measured.
//
// `fpsOut`, when given, receives each configuration's frames per second (0
// for one not drawn); `progress`, when given, is called before the first
// configuration and after each one with how many are done of how many.
using SpeedTestFps = double[ShadingConfigurationCount];
using SpeedTestProgress = void (*)(int done, int total);
int RunSpeedTest(double seconds = 1.0, SpeedTestFps* fpsOut = nullptr,
                 SpeedTestProgress progress = nullptr);

// The dialog's table of a run: one line a configuration, "NAME: N fps", or
// "NAME: -" for one not drawn.
std::string SpeedTestTable(const SpeedTestFps& fps);
