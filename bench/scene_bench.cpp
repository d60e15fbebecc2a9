// SPDX-License-Identifier: GPL-3.0-or-later
// The game scene at 800 x 600 (the starting position with a die selected and
// the sky box), in each shading configuration of the speed test, beside an
// empty frame (clear and swap only) in the same run. Per configuration four
// kinds of frame, each as a player sees it:
//   full redraw     everything drawn anew every frame, the shadow map too:
//                   the worst case, whatever a frame could keep;
//   die rolling     the selected die of the side to move rolls one square
//                   forward and back again, frame after frame, through the
//                   session's own step and undo commands, at its real speed
//                   (the frame clock advances as in the game); the shadow map
//                   is made anew only because the die moves;
//   camera turning  the view swings left and right by mouse look, a few
//                   pixels a frame; nothing on the board moves;
//   board turning   the board's half turn between two players' turns, and
//                   back, at its real speed: the view of the board and the
//                   whole shadow map change every frame.
// For each: frames per second, the main thread's and all threads' CPU time
// per frame (the driver's rasteriser threads are in this process), triangles
// and shaded pixels of one frame (the GL's query objects), and the heap
// allocations a running frame makes (none expected). One more line shows
// everything at rest.
// Then the game start: the first as a player meets it (the main menu shown
// until it has preloaded the game, the longest menu pass beside the longest
// without preloading), a cold one with nothing preloaded or kept, the median
// of the later ones, and the resident memory in the menu after the first game
// and after 100.
// Run under a display, for example Xvfb, from the build folder; `scene_bench
// SECONDS` sets the time per configuration and kind (default 2), and
// `scene_bench SECONDS WORDS` measures only the configurations whose name
// holds WORDS (`scene_bench 2 everything`), without the game starts.
// `scene_bench SECONDS WORDS ROUNDS` measures every row ROUNDS times, all
// rows in turn each round, and prints each row's median and its range of
// frame rates: on a shared machine the figures of one pass can drift by a
// tenth or more from one minute to the next (`scene_bench 2 "" 5` for all
// of them, the game starts once).
#include "app/layers.h"
#include "app/match_start.h"
#include "app/speed_test.h"
#include "app/window_proc.h"
#include "assets/model_cache.h"
#include "bench_clock.h"
#include "common/error.h"
#include "common/frame_timer.h"
#include "common/gl_window.h"
#include "common/match_state.h"
#include "common/settings.h"
#include "gpu/shader_program.h"
#include "input/camera_input.h"
#include "platform/sys_memory.h"
#include "platform/sys_window.h"
#include "render/camera.h"
#include "render/frame.h"
#include "render/match_animation.h"
#include "render/scene.h"
#include "render/scene_cache.h"
#include "render/shadow_map.h"
#include "ui/menu.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <new>
#include <string>
#include <vector>

namespace
{
std::atomic<long> allocations{0};

constexpr int Width = 800;
constexpr int Height = 600;
constexpr int GameCycles = 100;

PFNGLGENQUERIESPROC genQueries = nullptr;
PFNGLBEGINQUERYPROC beginQuery = nullptr;
PFNGLENDQUERYPROC endQuery = nullptr;
PFNGLGETQUERYOBJECTUIVPROC getQueryObject = nullptr;
PFNGLDELETEQUERIESPROC deleteQueries = nullptr;

bool LoadQueries()
{
    genQueries = reinterpret_cast<PFNGLGENQUERIESPROC>(SysGetProcAddress("glGenQueries"));
    beginQuery = reinterpret_cast<PFNGLBEGINQUERYPROC>(SysGetProcAddress("glBeginQuery"));
    endQuery = reinterpret_cast<PFNGLENDQUERYPROC>(SysGetProcAddress("glEndQuery"));
    getQueryObject =
        reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(SysGetProcAddress("glGetQueryObjectuiv"));
    deleteQueries = reinterpret_cast<PFNGLDELETEQUERIESPROC>(SysGetProcAddress("glDeleteQueries"));
    return genQueries && beginQuery && endQuery && getQueryObject && deleteQueries;
}

struct Figures
{
    double fps = 0.0;
    double mainCpuMs = 0.0;
    double allCpuMs = 0.0;
    double triangles = 0.0;
    double pixelsPerScreenPixel = 0.0;
    double allocationsPerFrame = 0.0;
};

// Triangles and passed samples of one frame.
void CountOneFrame(void (*frame)(), Figures& figures)
{
    if (genQueries == nullptr)
    {
        frame();
        return;
    }
    GLuint queries[2] = {};
    genQueries(2, queries);
    beginQuery(GL_PRIMITIVES_GENERATED, queries[0]);
    beginQuery(GL_SAMPLES_PASSED, queries[1]);
    frame();
    endQuery(GL_SAMPLES_PASSED);
    endQuery(GL_PRIMITIVES_GENERATED);
    GLuint primitives = 0;
    GLuint samples = 0;
    getQueryObject(queries[0], GL_QUERY_RESULT, &primitives);
    getQueryObject(queries[1], GL_QUERY_RESULT, &samples);
    deleteQueries(2, queries);
    figures.triangles = primitives;
    figures.pixelsPerScreenPixel = static_cast<double>(samples) / (Width * Height);
}

Figures Measure(void (*frame)(), double seconds)
{
    for (int i = 0; i < 20; ++i) // warm up: driver and retained storage
    {
        frame();
    }
    Figures figures;
    CountOneFrame(frame, figures);
    const long allocationsBefore = allocations.load();
    const double mainBefore = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const double allBefore = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double start = Now();
    long frames = 0;
    while (Now() - start < seconds)
    {
        frame();
        ++frames;
    }
    const double elapsed = Now() - start;
    figures.fps = static_cast<double>(frames) / elapsed;
    figures.mainCpuMs = (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainBefore) * 1000.0 / frames;
    figures.allCpuMs = (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - allBefore) * 1000.0 / frames;
    figures.allocationsPerFrame =
        static_cast<double>(allocations.load() - allocationsBefore) / static_cast<double>(frames);
    return figures;
}

void EmptyFrame()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    mainWindow->SwapBuffers();
}

// Everything a frame could keep from the frame before, thrown away: the
// one place where a kept drawing is forgotten, so that the full-redraw rows
// stay the worst case whatever the frame learns to keep.
void ForceFullRedraw()
{
    InvalidateShadowMap();
    InvalidateSceneCache();
}

// A frame as the frame loop makes it: the animation's step by the frame
// time, the frame, the swap.
void LoopFrame()
{
    matchAnimation.Update(frameTimer.frameSeconds, matchSession);
    RenderFrame();
    mainWindow->SwapBuffers();
}

void FullRedrawFrame()
{
    ForceFullRedraw();
    LoopFrame();
}

void RestingSceneFrame()
{
    LoopFrame();
}

// The die that rolls: the side to move's selected die, one square forward
// (red's next row, empty at the start) and back by taking the step back.
// It needs two steps left, so that the step forward never ends the turn.
int rollingDie = -1; // its index; -1 when no die can roll
SquareIndex rollingDieStart = 0;
CDieOrientation rollingDieFaces;         // at the start
constexpr StepDir RollingStep = NextRow; // the mover's own view

int SelectedDie()
{
    const CMoveState& move = matchSession.Match().Move();
    if (move.selected < 0 || move.selected == KeyIndex || move.movesLeft < 2)
    {
        return -1;
    }
    return move.selected;
}

const CPieceState& RollingDie()
{
    const CMatch& match = matchSession.Match();
    return match.Piece(match.SideToMove(), rollingDie);
}

// As the frame loop between frames: once the roll before has ended, the next
// one starts, forward from the start square, back from the square ahead.
void StartNextRoll()
{
    if (matchSession.Rolling())
    {
        return;
    }
    const int side = matchSession.Match().SideToMove();
    const bool home = RollingDie().square == rollingDieStart;
    matchSession.Submit({home ? CommandKind::Step : CommandKind::Undo, CommandOrigin::Person, side,
                         rollingDie, home ? ToRedView(side, RollingStep) : NoStep});
}

// A frame of the game loop while the die rolls: the frame clock first, then
// the next roll when the one before has ended, then the frame.
void RollingFrame()
{
    frameTimer.Update();
    StartNextRoll();
    LoopFrame();
}

void RememberDieStart()
{
    rollingDieStart = RollingDie().square;
    rollingDieFaces = RollingDie().faces;
}

// Draws frames until the die is at rest on its start square again, which
// it must reach in the orientation it started in.
void BringDieHome()
{
    while (matchSession.Rolling() || RollingDie().square != rollingDieStart)
    {
        RollingFrame();
    }
    frameTimer.frameSeconds = 0.0f;
    if (!(RollingDie().faces == rollingDieFaces))
    {
        std::fprintf(stderr, "the die came home turned: later rows draw another scene\n");
    }
}

// Mouse look swings the view: TurnPixelsPerFrame to one side a frame until
// TurnSwingPixels from the start, then to the other side, so the board stays
// in sight (0.15 radians either way) and every frame turns the view.
constexpr int TurnPixelsPerFrame = 3;
constexpr int TurnSwingPixels = 150;
int turnedPixels = 0;
int turnSign = 1;

void TurningFrame()
{
    frameTimer.Update();
    if (turnedPixels * turnSign >= TurnSwingPixels)
    {
        turnSign = -turnSign;
    }
    const int step = TurnPixelsPerFrame * turnSign;
    TurnByCursor(Width / 2, Height / 2, Width / 2 - step, Height / 2);
    turnedPixels += step;
    LoopFrame();
}

Figures MeasureTurning(double seconds)
{
    const CCamera saved = *camera;
    const float savedPitch = pitch;
    turnedPixels = 0;
    turnSign = 1;
    frameTimer.Reset();
    const Figures figures = Measure(TurningFrame, seconds);
    camera->Set(saved.eye, saved.target, saved.up);
    pitch = savedPitch;
    frameTimer.frameSeconds = 0.0f;
    return figures;
}

// The board's turn kept going or stopped where it stands.
void KeepBoardTurning(bool turning)
{
    CBoardTurn board = matchAnimation.Board();
    board.turning = turning;
    matchAnimation.PlaceBoard(board);
}

// A frame of the board's half turn: each one keeps the turn going, so that
// a turn that has ended starts the next one back.
void BoardTurningFrame()
{
    frameTimer.Update();
    KeepBoardTurning(true);
    LoopFrame();
}

Figures MeasureBoardTurning(double seconds)
{
    frameTimer.Reset();
    const Figures figures = Measure(BoardTurningFrame, seconds);
    // On to the end of the turn under way, and back to the start's angle.
    while (matchAnimation.Board().turnAngle != 0.0 || matchAnimation.BoardTurning())
    {
        BoardTurningFrame();
        KeepBoardTurning(matchAnimation.BoardTurning() && matchAnimation.Board().turnAngle != 0.0);
    }
    frameTimer.frameSeconds = 0.0f;
    return figures;
}

Figures MeasureRolling(double seconds)
{
    frameTimer.Reset();
    const Figures figures = Measure(RollingFrame, seconds);
    BringDieHome();
    return figures;
}

void PrintFigures(const char* configuration, const char* kind, const Figures& f, const char* spread)
{
    char name[80];
    std::snprintf(name, sizeof name, "%s: %s", configuration, kind);
    std::printf("%-64s %7.1f fps  cpu/frame main %6.2f ms, all %6.2f ms  "
                "%7.0f triangles  %4.2f px/px  %.1f allocs%s\n",
                name, f.fps, f.mainCpuMs, f.allCpuMs, f.triangles, f.pixelsPerScreenPixel,
                f.allocationsPerFrame, spread);
}

// With more than one round every row is measured once a round, all rows in
// turn, so that a slow spell of a shared machine falls on all of them; each
// row then prints the median of its rounds, field by field, and the range
// of its frame rate.
int rounds = 1;

struct Row
{
    std::string configuration;
    std::string kind;
    std::vector<Figures> measured;
};
std::vector<Row> rows;
size_t nextRow = 0; // the row the next PrintRow of this round fills

void PrintRow(const char* configuration, const char* kind, const Figures& f)
{
    if (rounds <= 1)
    {
        PrintFigures(configuration, kind, f, "");
        return;
    }
    if (nextRow == rows.size())
    {
        rows.push_back({configuration, kind, {}});
    }
    rows[nextRow++].measured.push_back(f);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

void PrintMedianRows()
{
    for (const Row& row : rows)
    {
        auto median = [&row](double Figures::*field)
        {
            std::vector<double> values;
            for (const Figures& f : row.measured)
            {
                values.push_back(f.*field);
            }
            return Median(values);
        };
        Figures f;
        f.fps = median(&Figures::fps);
        f.mainCpuMs = median(&Figures::mainCpuMs);
        f.allCpuMs = median(&Figures::allCpuMs);
        f.triangles = median(&Figures::triangles);
        f.pixelsPerScreenPixel = median(&Figures::pixelsPerScreenPixel);
        f.allocationsPerFrame = median(&Figures::allocationsPerFrame);
        double lowest = row.measured.empty() ? 0.0 : row.measured.front().fps;
        double highest = lowest;
        for (const Figures& m : row.measured)
        {
            lowest = std::min(lowest, m.fps);
            highest = std::max(highest, m.fps);
        }
        char spread[64];
        std::snprintf(spread, sizeof spread, "  (%zu rounds, %.1f-%.1f fps)", row.measured.size(),
                      lowest, highest);
        PrintFigures(row.configuration.c_str(), row.kind.c_str(), f, spread);
    }
}

long ResidentKilobytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * 4;
}

double TimedStart()
{
    const double start = Now();
    StartGame();
    return (Now() - start) * 1000.0;
}

// One pass of the frame loop in the main menu: the menu's frame, then a
// slice of preloading. The pass's time in milliseconds.
double MenuPass()
{
    const double start = Now();
    RenderFrame();
    mainWindow->SwapBuffers();
    AdvancePreload();
    return (Now() - start) * 1000.0;
}

struct MenuFigures
{
    int passes = 0;
    double seconds = 0.0;
    double longestMs = 0.0;
};

// The main menu shown as a player sees it: a while at rest, then the passes
// that preload until nothing is left.
MenuFigures ShowMenuUntilPreloaded()
{
    constexpr int RestingPasses = 30;
    MenuFigures figures;
    for (int i = 0; i < RestingPasses; ++i)
    {
        RenderFrame();
        mainWindow->SwapBuffers();
    }
    const double start = Now();
    while (PreloadPending())
    {
        figures.longestMs = std::max(figures.longestMs, MenuPass());
        ++figures.passes;
    }
    figures.seconds = Now() - start;
    return figures;
}

// Everything a start keeps for the next one, dropped as a program reset
// drops it, so that the next start loads everything itself.
void DropKeptAssets()
{
    ReleaseEnvironmentBox();
    ReleaseModelCache();
    ResetPreload();
    SysReturnFreedMemory();
}

// The first start as a player meets it (the menu shown, preloading done, then
// Enter), the later starts of 100 start and close cycles from the menu, the
// menu's memory after the first and the last, and last a cold start with
// nothing preloaded or kept.
void MeasureGameStarts()
{
    double menuOnlyLongest = 0.0;
    for (int i = 0; i < 10; ++i)
    {
        const double start = Now();
        RenderFrame();
        mainWindow->SwapBuffers();
        menuOnlyLongest = std::max(menuOnlyLongest, (Now() - start) * 1000.0);
    }
    const MenuFigures menuFigures = ShowMenuUntilPreloaded();
    const double first = TimedStart();
    CloseGame();
    const long afterFirst = ResidentKilobytes();
    std::vector<double> later;
    for (int i = 1; i < GameCycles; ++i)
    {
        later.push_back(TimedStart());
        CloseGame();
    }
    const long afterAll = ResidentKilobytes();
    DropKeptAssets();
    const double cold = TimedStart();
    CloseGame();
    std::printf("game start: first %.1f ms (after the menu preloaded in %d passes, %.0f ms; "
                "longest menu pass %.1f ms, %.1f ms without preloading), cold first %.1f ms "
                "(nothing preloaded), later median %.1f ms (of %d)\n",
                first, menuFigures.passes, menuFigures.seconds * 1000.0, menuFigures.longestMs,
                menuOnlyLongest, cold, Median(later), GameCycles - 1);
    std::printf("menu resident memory: after 1 game %.1f MB, after %d games %.1f MB (%+.1f %%)\n",
                afterFirst / 1024.0, GameCycles, afterAll / 1024.0,
                100.0 * static_cast<double>(afterAll - afterFirst) / afterFirst);
}

// The configurations measured: those whose name holds this; all when empty.
std::string onlyConfigurations;

void MeasureConfigurations(double seconds)
{
    PrintRow("empty frame", "clear and swap", Measure(EmptyFrame, seconds));
    rollingDie = SelectedDie();
    if (rollingDie < 0)
    {
        std::fprintf(stderr, "no die with two steps selected: nothing rolls\n");
    }
    else
    {
        RememberDieStart();
    }
    for (const ShadingConfiguration& configuration : ShadingConfigurations)
    {
        if (std::string(configuration.name).find(onlyConfigurations) == std::string::npos ||
            !ApplyConfiguration(configuration))
        {
            continue;
        }
        PrintRow(configuration.name, "full redraw", Measure(FullRedrawFrame, seconds));
        if (rollingDie >= 0)
        {
            PrintRow(configuration.name, "die rolling", MeasureRolling(seconds));
        }
        PrintRow(configuration.name, "camera turning", MeasureTurning(seconds));
        PrintRow(configuration.name, "board turning", MeasureBoardTurning(seconds));
    }
    const ShadingConfiguration& everything = ShadingConfigurations[ShadingConfigurationCount - 1];
    if (ApplyConfiguration(everything))
    {
        PrintRow("everything", "nothing moving", Measure(RestingSceneFrame, seconds));
    }
}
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
    const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
    onlyConfigurations = argc > 2 ? argv[2] : "";
    rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1;
    CGLWindow window("Valdoran3D", Width, Height, 32, 0.1, 600.0, false, MainWndProc);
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
    if (!LoadQueries())
    {
        std::fprintf(stderr, "no query objects: triangles and pixels are not counted\n");
    }
    ConnectLayers();
    shaderProgram = new CShaderProgram();
    CreateShadowMapTexture();
    camera = new CCamera({0, 0, 20}, {0, 0, 0}, {0, 1, 0});
    settings.firstPlayer = RedSide;
    menu = new CMenu(Width, Height);
    menu->LoadPictures();

    if (onlyConfigurations.empty())
    {
        MeasureGameStarts();
    }
    StartGame();
    if (screen.mode != Playing)
    {
        std::fprintf(stderr, "the game did not start: the art must lie beside the program\n");
        return 1;
    }
    // The selector is drawn too.
    matchSession.Submit({CommandKind::Select, CommandOrigin::Person, RedSide, 3, NoStep});
    frameTimer.frameSeconds = 0.0f;
    for (int round = 0; round < rounds; ++round)
    {
        nextRow = 0;
        if (rounds > 1)
        {
            std::fprintf(stderr, "round %d of %d\n", round + 1, rounds);
        }
        MeasureConfigurations(seconds);
    }
    if (rounds > 1)
    {
        PrintMedianRows();
    }

    CloseGame();
    shaderProgram->DeleteProgram();
    delete shaderProgram;
    shaderProgram = nullptr;
    delete camera;
    camera = nullptr;
    delete menu;
    menu = nullptr;
    ReleaseEnvironmentBox();
    ReleaseModelCache();
    mainWindow = nullptr;
    window.Destroy();
    return 0;
}
