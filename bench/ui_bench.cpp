// SPDX-License-Identifier: GPL-3.0-or-later
// What the interface costs: making the program's four fonts, and one frame
// of the open console with a full log, of the main menu and of the HUD,
// each beside a cleared frame (glFinish after each, so the GL work counts).
// Run under a display, for example Xvfb, from the build folder.
#include "app/entry.h"
#include "app/match_start.h"
#include "common/error.h"
#include "common/frame_timer.h"
#include "common/gl_window.h"
#include "common/log.h"
#include "ui/bitmap_font.h"
#include "ui/console.h"
#include "ui/hud.h"
#include "ui/menu.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdio>
#include <string>

namespace
{
void Overlay()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, mainWindow->width, mainWindow->height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
}

void ClearedFrame(benchmark::State& state)
{
    for (auto _ : state)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        glFinish();
    }
}

void ProgramFonts(benchmark::State& state)
{
    for (auto _ : state)
    {
        const CBitmapFont impact("Impact", 20, 600, false, 255, 0, 0);
        const CBitmapFont courier("Courier", 14, 600, false, 0, 0, 0);
        const CBitmapFont small("Arial Black", 30, 400, false, 0, 0, 0);
        const CBitmapFont large("Arial Black", 60, 600, true, 0, 0, 0);
        benchmark::DoNotOptimize(large.listBase);
    }
}

// The console open over half the window with the log full of long lines:
// one list call and one raster read per character.
void ConsoleFrame(benchmark::State& state)
{
    for (int i = 0; i < MaxLogLines; ++i)
    {
        LogLine("Loading model: Assets/greendie.3ds and its textures, line " + std::to_string(i));
    }
    if (console->state == Closed)
    {
        console->ToggleInstant();
    }
    Overlay();
    for (auto _ : state)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        console->Draw();
        glFinish();
    }
    console->ToggleInstant();
}

void MenuFrame(benchmark::State& state)
{
    Overlay();
    for (auto _ : state)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        menu->Draw();
        glFinish();
    }
}

void HudFrame(benchmark::State& state)
{
    if (hud == nullptr)
    {
        StartGame();
    }
    if (hud == nullptr)
    {
        state.SkipWithError("no HUD: the pictures are not beside the program");
        return;
    }
    Overlay();
    for (auto _ : state)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        hud->Draw();
        glFinish();
    }
}
} // namespace

BENCHMARK(ClearedFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(ProgramFonts)->Unit(benchmark::kMillisecond);
BENCHMARK(ConsoleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(MenuFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(HudFrame)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    try
    {
        Initialise();
    }
    catch (const CERROR& error)
    {
        std::fprintf(stderr, "start-up failed: %s\n", error.message.c_str());
        Shutdown();
        return 1;
    }
    frameTimer.frameSeconds = 0.0f;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (hud != nullptr)
    {
        CloseGame();
    }
    Shutdown();
    return 0;
}
