// SPDX-License-Identifier: GPL-3.0-or-later
// What the sound costs, through SDL's drivers without a sound card: the
// time from a moment to its first sample (the disk driver writes the mixed
// stream to a file, which is read back to see where each sound began), the
// processor time while a match waits (the mixing thread running with
// nothing to play, and with a step's knock every 0.6 s), the heap
// allocations of the calls a frame makes, and what those calls cost.
// Run from the build folder (the sounds are read from Sounds/ there):
//   bench/sound_bench [TRIALS [SECONDS]]
#include "audio/sound_player.h"
#include "bench_clock.h"
#include "common/log.h"
#include "common/types.h"
#include "platform/sys_audio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// Every heap allocation of the calling thread, C and C++ alike, counted
// while `counting` is set; glibc's own functions do the work.
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* block, size_t size);

namespace
{
thread_local bool counting = false;
thread_local long allocations = 0;
} // namespace

extern "C" void* malloc(size_t size) noexcept
{
    allocations += counting ? 1 : 0;
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size) noexcept
{
    allocations += counting ? 1 : 0;
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* block, size_t size) noexcept
{
    allocations += counting ? 1 : 0;
    return __libc_realloc(block, size);
}

namespace
{
constexpr auto Poll = std::chrono::microseconds(50);
constexpr double PassSeconds = static_cast<double>(SoundBufferFrames) / SoundRate;

// Sets SDL's audio driver (and the disk driver's file) for the next start.
void UseDriver(const char* driver, const std::string& file = std::string())
{
    setenv("SDL_AUDIODRIVER", driver, 1);
    if (!file.empty())
    {
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
}

// Waits until the mixer's clock has moved past `frame`; the clock then.
uint64_t WaitPast(uint64_t frame)
{
    uint64_t now = SysAudioFramesMixed();
    while (now <= frame)
    {
        std::this_thread::sleep_for(Poll);
        now = SysAudioFramesMixed();
    }
    return now;
}

std::vector<int16_t> ReadLeftChannel(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes(std::istreambuf_iterator<char>(in), {});
    std::vector<int16_t> left;
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4)
    {
        left.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                                            (static_cast<uint8_t>(bytes[at + 1]) << 8)));
    }
    return left;
}

struct Spread
{
    double median = 0.0;
    double p95 = 0.0;
    double worst = 0.0;
};

Spread SpreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    if (values.empty())
    {
        return {};
    }
    return {values[values.size() / 2], values[values.size() * 95 / 100], values.back()};
}

void PrintSpread(const char* what, const Spread& spread)
{
    std::printf("  %-58s median %5.1f ms, 95%% %5.1f ms, worst %5.1f ms\n", what,
                spread.median * 1000.0, spread.p95 * 1000.0, spread.worst * 1000.0);
}

// One moment after another at a random point of a mixing pass: a die's
// knock, then silence. The wall time until the pass holding its first
// sample is mixed and handed to the device; then, from the stream written,
// where that first sample lies.
void MeasureLatency(const std::string& folder, int trials)
{
    const std::string stream = folder + "/latency.raw";
    UseDriver("disk", stream);
    StartSound();
    if (!SoundDeviceOpen())
    {
        std::printf("latency: no disk device (%s)\n", SoundStatusText().c_str());
        return;
    }
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> phase(0.0, PassSeconds);
    std::vector<uint64_t> eventFrames;
    std::vector<double> toBuffer;
    for (int trial = 0; trial < trials; ++trial)
    {
        WaitPast(SysAudioFramesMixed());
        std::this_thread::sleep_for(std::chrono::duration<double>(phase(random)));
        const double start = Now();
        eventFrames.push_back(SysAudioFramesMixed());
        PlayRollLanded(RedPickBase, 0);
        WaitPast(SysAudioFramesMixed());
        toBuffer.push_back(Now() - start);
        WaitPast(SysAudioFramesMixed() + SoundRate / 5);
        SysStopSounds();
        WaitPast(SysAudioFramesMixed() + SoundBufferFrames);
    }
    StopSound();
    std::vector<int16_t> left = ReadLeftChannel(stream);
    const uint64_t counted = SysAudioFramesMixed();
    left.erase(left.begin(), left.begin() + static_cast<long>(left.size() - counted));
    // Where the first sample lies: in the pass the mixer's clock stood at
    // when the moment came, or in a later one (the pass under way held the
    // mixer's lock).
    int passesLater[3] = {};
    for (const uint64_t frame : eventFrames)
    {
        size_t first = frame;
        while (first < left.size() && left[first] == 0)
        {
            ++first;
        }
        const size_t passes = (first - frame) / SoundBufferFrames;
        ++passesLater[std::min<size_t>(passes, 2)];
    }
    std::vector<double> heard;
    for (const double wait : toBuffer)
    {
        heard.push_back(wait + PassSeconds);
    }
    std::printf("Latency, %d knocks through the disk driver, %d Hz, %d frames a pass (%.1f ms):\n",
                trials, SoundRate, SoundBufferFrames, PassSeconds * 1000.0);
    PrintSpread("event to its pass mixed and handed to the device", SpreadOf(toBuffer));
    PrintSpread("the same with the device's buffer played out (goal 30 ms)", SpreadOf(heard));
    std::printf("  first sample, read from the stream: in the pass of the moment's clock %d, "
                "one pass later %d, later %d\n",
                passesLater[0], passesLater[1], passesLater[2]);
}

// The process's processor time over `seconds` while the main thread sleeps,
// in percent of one core; with `knocks`, a die's knock every 0.6 s.
double IdleCpu(double seconds, bool knocks)
{
    const double cpuStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double start = Now();
    while (Now() - start < seconds)
    {
        if (knocks)
        {
            PlayRollLanded(RedPickBase, 0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
    }
    return 100.0 * (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart) / (Now() - start);
}

void MeasureIdleCpu(double seconds)
{
    std::printf("Processor time while a match waits, %.0f s each, %% of one core:\n", seconds);
    UseDriver("valdoran_no_driver");
    StartSound();
    std::printf("  %-58s %6.2f %%\n", "no sound device", IdleCpu(seconds, false));
    struct Row
    {
        const char* what;
        const char* driver;
        const char* file;
        bool knocks;
    };
    const Row rows[] = {
        {"dummy driver (mixing alone), nothing playing", "dummy", "", false},
        {"disk driver to /dev/null, nothing playing", "disk", "/dev/null", false},
        {"disk driver to /dev/null, a knock every 0.6 s", "disk", "/dev/null", true},
    };
    for (const Row& row : rows)
    {
        UseDriver(row.driver, row.file);
        StartSound();
        if (!SoundDeviceOpen())
        {
            std::printf("  %-58s (no device: %s)\n", row.what, SoundStatusText().c_str());
            continue;
        }
        std::printf("  %-58s %6.2f %%\n", row.what, IdleCpu(seconds, row.knocks));
    }
    StopSound();
}

// What a frame may call: every moment, the service, the volumes.
void FrameSoundCalls()
{
    PlayRollLanded(RedPickBase + 2, 12);
    PlayRollLanded(RedKeyName, 13);
    for (int e = 0; e <= static_cast<int>(SoundEvent::ConnectionLost); ++e)
    {
        PlaySound(static_cast<SoundEvent>(e));
    }
    PlayMatchEnd(SoundEvent::Win, true);
    PlayRollLanded(GreenPickBase, 50);
    ServiceSound();
    ApplySoundSettings();
}

void MeasureAllocations()
{
    UseDriver("dummy");
    StartSound();
    constexpr int Frames = 1000;
    counting = true;
    allocations = 0;
    for (int frame = 0; frame < Frames; ++frame)
    {
        FrameSoundCalls();
    }
    counting = false;
    std::printf("Heap allocations of a frame's sound calls (every moment, the service, the "
                "volumes; %s): %ld in %d frames\n",
                SoundDeviceOpen() ? "dummy driver" : "no device", allocations, Frames);
    StopSound();
}

void BM_RollLanded(benchmark::State& state)
{
    for (auto _ : state)
    {
        PlayRollLanded(RedPickBase, 0);
    }
}

void BM_ServiceSound(benchmark::State& state)
{
    for (auto _ : state)
    {
        ServiceSound();
    }
}

void BM_MutedMoment(benchmark::State& state)
{
    SetSoundMuted(true);
    for (auto _ : state)
    {
        PlayRollLanded(RedPickBase, 0);
    }
    SetSoundMuted(false);
}
} // namespace

BENCHMARK(BM_RollLanded);
BENCHMARK(BM_ServiceSound);
BENCHMARK(BM_MutedMoment);

int main(int argc, char** argv)
{
    const int trials = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    const double seconds = argc > 2 ? std::max(1.0, std::atof(argv[2])) : 5.0;
    CLog log;
    messageLog = &log;
    std::string folder =
        (std::filesystem::temp_directory_path() / "valdoran_sound_XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr)
    {
        std::fprintf(stderr, "no scratch folder\n");
        return 1;
    }
    MeasureLatency(folder, trials);
    MeasureIdleCpu(seconds);
    MeasureAllocations();
    std::filesystem::remove_all(folder);

    std::printf("The calls' cost, dummy driver:\n");
    UseDriver("dummy");
    StartSound();
    int benchmarkArgc = 1;
    benchmark::Initialize(&benchmarkArgc, argv);
    benchmark::RunSpecifiedBenchmarks();
    StopSound();
    for (const std::string& line : log)
    {
        if (line.rfind("No sound", 0) == 0 || line.rfind("The sound device", 0) == 0)
        {
            std::printf("log: %s\n", line.c_str());
        }
    }
    messageLog = nullptr;
    return 0;
}
