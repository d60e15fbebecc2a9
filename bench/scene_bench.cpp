// Frames per second of the game scene at 800 x 600 (the starting position,
// with the sky box) in each shading configuration, beside an empty frame
// (clear and swap only) in the same run, and the heap allocations a running
// frame makes (none expected). Run under a display, for example Xvfb.
#include "app/entry.h"
#include "app/window_proc.h"
#include "common/error.h"
#include "common/frame_timer.h"
#include "common/gl_window.h"
#include "common/settings.h"
#include "game/game.h"
#include "game/player.h"
#include "gpu/shader_program.h"
#include "render/camera.h"
#include "render/environment_box.h"
#include "render/frame.h"
#include "render/placed_model.h"
#include "render/shadow_map.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<long> allocations{0};

double emptyFps = 0.0;

struct Configuration
{
    const char* name;
    int shaderMode;
    bool shadows;
    bool reflections;
};

const Configuration Configurations[] = {
    {"fixed-function", 0, false, false},
    {"phong", 1, false, false},
    {"normal mapping", 2, false, false},
    {"phong + shadows", 1, true, false},
    {"fixed + reflections", 0, false, true},
    {"everything (normal map, shadows, reflections)", 2, true, true},
};
constexpr int ConfigurationCount = sizeof(Configurations) / sizeof(Configurations[0]);
double sceneFps[ConfigurationCount] = {};

// The board models and both sides, loaded as a game start loads them.
bool LoadScene()
{
    try
    {
        boardModel.model.Load(BoardModelFile);
        boardTopModel.model.Load(BoardTopModelFile);
        selectorModel.model.Load(SelectorModelFile);
        players[RedSide].Setup(RedSide);
        players[GreenSide].Setup(GreenSide);
        environmentBox = new CEnvironmentBox(0, 0, 0, EnvironmentBoxSize, EnvironmentFaceFiles);
    }
    catch (const CERROR& error)
    {
        std::fprintf(stderr, "scene not loaded: %s\n", error.message.c_str());
        return false;
    }
    for (int i = 0; i < PiecesPerSide; ++i)
    {
        game.board[i] = RedPickBase + i;
        game.board[63 + i] = GreenPickBase + i;
    }
    players[RedSide].Select(RedPickBase + 3); // the selector is drawn too
    game.SetCameraForSide(RedSide);
    game.mode = Playing;
    return true;
}

template <typename Frame> void MeasureFrames(benchmark::State& state, Frame frame, double* fps)
{
    for (int i = 0; i < 20; ++i) // warm up: driver and retained storage
    {
        frame();
    }
    const long allocationsBefore = allocations.load();
    long frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        frame();
        ++frames;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    *fps = static_cast<double>(frames) / seconds;
    state.counters["fps"] = *fps;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.load() - allocationsBefore) / static_cast<double>(frames);
}

void EmptyFrame(benchmark::State& state)
{
    MeasureFrames(
        state,
        []
        {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            mainWindow->SwapBuffers();
        },
        &emptyFps);
}

void SceneFrame(benchmark::State& state)
{
    const int index = static_cast<int>(state.range(0));
    const Configuration& configuration = Configurations[index];
    state.SetLabel(configuration.name);
    if (!SelectShaderMode(configuration.shaderMode))
    {
        state.SkipWithError("no shader extensions");
        return;
    }
    settings.shadows = configuration.shadows;
    settings.reflections = configuration.reflections;
    frameTimer.frameSeconds = 1.0f / 60.0f;
    MeasureFrames(
        state,
        []
        {
            RenderFrame();
            mainWindow->SwapBuffers();
        },
        &sceneFps[index]);
}

BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(SceneFrame)
    ->DenseRange(0, ConfigurationCount - 1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
} // namespace

// Counts every allocation; the pair below hands memory to and from malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
    {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop

int main(int argc, char** argv)
{
    CGLWindow window("Valdoran3D", 800, 600, 32, 0.1, 600.0, false, MainWndProc);
    try
    {
        window.Create();
    }
    catch (const CERROR& error)
    {
        std::fprintf(stderr, "no GL window (%s): run under a display\n", error.message.c_str());
        return 1;
    }
    mainWindow = &window;
    settings.LoadExtensions();
    shaderProgram = new CShaderProgram();
    CreateShadowMapTexture();
    camera = new CCamera({0, 0, 20}, {0, 0, 0}, {0, 1, 0});
    if (!LoadScene())
    {
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (int i = 0; i < ConfigurationCount && emptyFps > 0.0; ++i)
    {
        std::printf("%-48s %7.1f fps, empty frame %7.1f fps, scene / empty = %.3f\n",
                    Configurations[i].name, sceneFps[i], emptyFps, sceneFps[i] / emptyFps);
    }
    delete environmentBox;
    environmentBox = nullptr;
    shaderProgram->DeleteProgram();
    delete shaderProgram;
    shaderProgram = nullptr;
    delete camera;
    camera = nullptr;
    mainWindow = nullptr;
    window.Destroy();
    return 0;
}
