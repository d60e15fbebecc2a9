// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/speed_test.h"

#include "app/match_start.h"
#include "common/frame_timer.h"
#include "common/gl_window.h"
#include "common/log.h"
#include "common/match_state.h"
#include "common/settings.h"
#include "common/translate.h"
#include "gpu/shader_program.h"
#include "render/frame.h"
#include "render/scene_cache.h"
#include "render/shadow_map.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iterator>

// Measures how fast the current scene draws under each entry of this table and suggests one entry.
// RunSpeedTest makes sure a game is on screen, freezes animation, then applies and times the
// entries in turn, and finally puts the player's settings back. A rate of 0 marks an entry that
// could not be applied, and the suggestion and the text table both rely on that. The order of the
// table matters, because a later entry counts as the richer one.
const ShadingConfiguration ShadingConfigurations[ShadingConfigurationCount] = {
    {"fixed-function", FixedFunctionMode, false, false},
    {"fixed-function + reflections", FixedFunctionMode, false, true},
    {"phong", PhongMode, false, false},
    {"phong + shadows", PhongMode, true, false},
    {"normal mapping", NormalMapMode, false, false},
    {"normal mapping + shadows", NormalMapMode, true, false},
    {"everything at 50 % render scale", NormalMapMode, true, true, 50},
    {"everything at 75 % render scale", NormalMapMode, true, true, 75},
    {"everything (normal map, shadows, reflections)", NormalMapMode, true, true, 100},
};

namespace
{
// Frames drawn before the clock starts, so that what the first frames after a change of
// configuration cost does not lower the rate.
constexpr int WarmUpFrames = 3;

// The shading settings a test changes, to put back afterwards.
struct ShadingSettings
{
    ShaderMode shaderMode;
    bool shadows;
    bool reflections;
    int32_t renderScale;
};

// `seconds` must be above 0, so that at least one frame is timed. The last frame may run past the
// limit, so the division uses the time really elapsed: 31 frames in 1.02 seconds give 30.4 fps.
double MeasureFps(double seconds)
{
    using Clock = std::chrono::steady_clock;
    for (int i = 0; i < WarmUpFrames; ++i)
    {
        RenderFrame();
        mainWindow->SwapBuffers();
    }
    long frames = 0;
    const Clock::time_point start = Clock::now();
    double elapsed = 0.0;
    while (elapsed < seconds)
    {
        // The dearest frame a player meets: the view turning while a piece
        // moves, so the whole scene and the shadow map are drawn anew.
        InvalidateShadowMap();
        InvalidateSceneCache();
        RenderFrame();
        mainWindow->SwapBuffers();
        ++frames;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    return static_cast<double>(frames) / elapsed;
}

std::string FpsLine(const ShadingConfiguration& configuration, double fps)
{
    char text[160];
    std::snprintf(text, sizeof text, "Speed test: %s: %.1f fps", configuration.name, fps);
    return text;
}

// Logs the verdict and passes the index on. With nothing measured it returns -1 and logs nothing,
// which also keeps -1 from being used as an index.
int LogSuggestion(const double (&fps)[ShadingConfigurationCount])
{
    const int best = SuggestedConfiguration(fps);
    if (best < 0)
    {
        return best;
    }
    const char* const verdict =
        fps[best] >= SuggestedMinimumFps
            ? _("Speed test suggests: %s")
            : _("Nothing keeps 30 fps here; the speed test suggests the fastest: %s");
    LogLine(TextFormat(verdict, ShadingConfigurations[best].name));
    return best;
}
} // namespace

bool ConfigurationAvailable(const ShadingConfiguration& configuration)
{
    return settings.graphics.glExtensions ||
           (configuration.shaderMode == FixedFunctionMode && !configuration.shadows);
}

int SuggestedConfiguration(const double (&fps)[ShadingConfigurationCount])
{
    // With rates 90, 60, 0, 25, 40 and zeros after them, `richest` ends at entry 4, the last to
    // reach 30, although entry 0 is faster. With 20, 12, 25 and zeros none reaches 30, and
    // `fastest` gives entry 2. On a tie the earlier entry stays the fastest.
    int richest = -1;
    int fastest = -1;
    for (int i = 0; i < ShadingConfigurationCount; ++i)
    {
        if (fps[i] <= 0.0)
        {
            continue;
        }
        if (fps[i] >= SuggestedMinimumFps)
        {
            richest = i;
        }
        if (fastest < 0 || fps[i] > fps[fastest])
        {
            fastest = i;
        }
    }
    return richest >= 0 ? richest : fastest;
}

bool ApplyConfiguration(const ShadingConfiguration& configuration)
{
    if (!ConfigurationAvailable(configuration))
    {
        return false;
    }
    // Without the extensions only the fixed-function mode gets this far, so there is no program to
    // select. A failed selection returns before the other fields are written.
    if (settings.graphics.glExtensions && !SelectShaderMode(configuration.shaderMode))
    {
        return false;
    }
    settings.graphics.shadows = configuration.shadows;
    settings.graphics.reflections = configuration.reflections;
    settings.graphics.renderScale = configuration.renderScale;
    return true;
}

std::string SpeedTestTable(const SpeedTestFps& fps)
{
    std::string table;
    for (int i = 0; i < ShadingConfigurationCount; ++i)
    {
        if (!table.empty())
        {
            table += '\n';
        }
        table += ShadingConfigurations[i].name;
        table += ": ";
        // Rounded for display only: 29.6 shows as "30 fps" but still misses the minimum in
        // SuggestedConfiguration, which compares the raw rate.
        table +=
            fps[i] > 0.0 ? std::to_string(static_cast<int>(std::lround(fps[i]))) + " fps" : "-";
    }
    return table;
}

int RunSpeedTest(double seconds, SpeedTestFps* fpsOut, SpeedTestProgress progress)
{
    if (mainWindow == nullptr)
    {
        return -1;
    }
    if (settings.network.networkGame && screen->mode != MainMenu)
    {
        LogLine(_("The speed test does not run during a network game."));
        return -1;
    }
    // Remembered now because StartGame changes the mode; only a game started here is closed at the
    // end.
    const bool startedHere = screen->mode == MainMenu;
    if (startedHere)
    {
        StartGame();
        if (screen->mode == MainMenu)
        {
            return -1; // the start failed; the log says why
        }
    }
    // Must be taken before the loop, since ApplyConfiguration overwrites these live settings.
    const ShadingSettings saved{settings.graphics.shaderMode, settings.graphics.shadows, settings.graphics.reflections,
                                settings.graphics.renderScale};
    const float savedFrameSeconds = frameTimer.frameSeconds;
    frameTimer.frameSeconds = 0.0f; // nothing moves: every configuration draws the same scene
    double fps[ShadingConfigurationCount] = {};
    if (progress != nullptr)
    {
        progress(0, ShadingConfigurationCount);
    }
    for (int i = 0; i < ShadingConfigurationCount; ++i)
    {
        if (ApplyConfiguration(ShadingConfigurations[i]))
        {
            // A skipped entry keeps the 0 it was initialised with, yet progress below still counts
            // it as done.
            fps[i] = MeasureFps(seconds);
            LogLine(FpsLine(ShadingConfigurations[i], fps[i]));
        }
        if (progress != nullptr)
        {
            progress(i + 1, ShadingConfigurationCount);
        }
    }
    if (fpsOut != nullptr)
    {
        std::copy(std::begin(fps), std::end(fps), std::begin(*fpsOut));
    }
    // Restored through ApplyConfiguration rather than by assignment, so that the shader mode is
    // selected again and not merely recorded.
    ApplyConfiguration(
        {"", saved.shaderMode, saved.shadows, saved.reflections, saved.renderScale});
    frameTimer.frameSeconds = savedFrameSeconds;
    frameTimer.Reset(); // the test's seconds are no animation time
    const int suggested = LogSuggestion(fps);
    if (startedHere)
    {
        CloseGame();
        screen->mode = MainMenu;
    }
    return suggested;
}
