// SPDX-License-Identifier: GPL-3.0-or-later
// The lobby's share of a frame with a full room: a real Prosody (started by
// scripts/lobby-server.sh on loopback), 50 bot players of which 20 host a
// game, chatting. Each iteration is one frame of the watching player's
// lobby: its connection's network work, the stanzas handled, and the room
// turned into the lines a list shows. The longest such frame is reported
// beside the mean.
#include "net/lan_games.h"
#include "net/lobby.h"
#include "platform/sys_xmpp.h"
#include "support/child_process.h"
#include "support/free_port.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace
{
constexpr int Bots = 50;
constexpr int Hosting = 20;

LobbyLogin Login(const std::string& folder, uint16_t port, const std::string& nick)
{
    LobbyLogin login;
    login.domain = "localhost";
    login.server = "127.0.0.1";
    login.port = port;
    login.trustFile = folder + "/lobby.crt";
    login.nick = nick;
    return login;
}

void BM_LobbyFrameWithAFullRoom(benchmark::State& state)
{
    const std::string folder = (std::filesystem::temp_directory_path() /
                                ("valdoran_lobby_bench_" + std::to_string(getpid())))
                                   .string();
    const uint16_t port = FreePort();
    uint16_t turn = FreePort();
    while (turn == port)
    {
        turn = FreePort();
    }
    setenv("XMPP_PORT", std::to_string(port).c_str(), 1);
    setenv("TURN_PORT", std::to_string(turn).c_str(), 1);
    auto servers = std::make_unique<CChild>(
        std::vector<std::string>{"bash", VALDORAN_LOBBY_SERVER, "run", folder}, true);
    if (servers->Line() != "ready")
    {
        state.SkipWithError("the lobby server did not start (prosody and coturn installed?)");
        return;
    }
    std::vector<std::unique_ptr<CLobby>> bots;
    for (int i = 0; i < Bots; ++i)
    {
        bots.push_back(std::make_unique<CLobby>());
        bots.back()->Open(Login(folder, port, "bot" + std::to_string(i)));
    }
    CLobby watcher;
    watcher.Open(Login(folder, port, "watcher"));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until &&
           (watcher.State() != LobbyState::InRoom || watcher.Members().size() < Bots))
    {
        SysXmppPump(1);
        for (auto& bot : bots)
        {
            bot->Service();
        }
        watcher.Service();
    }
    for (int i = 0; i < Hosting; ++i)
    {
        bots[static_cast<size_t>(i)]->Host(true, i % 2, "1.0.0");
    }
    int bound = 0;
    for (auto& bot : bots)
    {
        bound += bot->State() == LobbyState::InRoom ? 1 : 0;
    }
    state.counters["bots_in_room"] = bound;

    double longest = 0.0;
    int64_t said = 0;
    size_t lines = 0;
    for (auto _ : state)
    {
        // The bots' side runs outside the measured frame.
        state.PauseTiming();
        bots[static_cast<size_t>(said % Bots)]->Say("line " + std::to_string(said));
        ++said;
        for (auto& bot : bots)
        {
            SysXmppPumpOne(bot->Connection(), 0);
            bot->Service();
        }
        // Frames come at most every 2 ms here, so that the server passes on
        // what the bots sent as it would between a game's frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        SysXmppPumpOne(watcher.Connection(), 0);
        watcher.Service();
        std::vector<std::string> shown;
        for (const auto& [nick, member] : watcher.Members())
        {
            shown.push_back(
                EscapeForDisplay(nick) +
                (member.hosting ? " hosts, version " + EscapeForDisplay(member.version) : ""));
        }
        for (const LobbyChatLine& line : watcher.Chat())
        {
            shown.push_back(EscapeForDisplay(line.nick) + ": " + EscapeForDisplay(line.text));
        }
        lines = shown.size();
        benchmark::DoNotOptimize(shown);
        longest = std::max(longest, std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - start)
                                        .count());
    }
    int hosting = 0;
    for (const auto& [nick, member] : watcher.Members())
    {
        hosting += member.hosting ? 1 : 0;
    }
    state.counters["members"] = static_cast<double>(watcher.Members().size());
    state.counters["hosting"] = hosting;
    state.counters["lines_shown"] = static_cast<double>(lines);
    state.counters["longest_frame_ms"] = longest;
    watcher.Close();
    bots.clear();
    servers.reset();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LobbyFrameWithAFullRoom)->Iterations(2000)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
