// SPDX-License-Identifier: GPL-3.0-or-later
// One instance of a network game in its own process, without a window: it
// hosts or joins on loopback, runs the frame loop's network service, plays
// its side of a scripted match to the end with a chat line each way, and
// prints the final state (board, winner, names, chat lines) for the test that
// started it and its peer to compare.
//
// Usage: valdoran_match_driver host|join PORT red|green NAME [plain] [slow] [spoil]
// "plain" makes the driver a peer that speaks only the plain protocol (no
// session marker); "slow" spaces its actions out so that a test can stop and
// continue a process in the middle of the match (its deadline is longer);
// "spoil" moves one of the other side's dice a square on this side's own
// board before its first move, as a garbled message would, so that the two
// boards disagree until the heal. The driver reports how many disagreements
// its log showed.
// The first line it prints, "playing", says that the match is under way on
// its side (connected, the game started), for a test that waits for it.
// The colour is the one chosen in the settings; a handshake may change it,
// and the driver then plays the side it was given.
// The script: each side's first move takes a die forward, with one step
// taken back on the way (and the host first says "hello", the joiner "hi
// there"); from then on each side's key walks up the middle column until red
// takes green's key. The winner says "gg", the loser answers "gg", and both
// stop once their messages are out. A game starts from empty model files in
// a scratch folder, which needs no GL context.
#include "app/layers.h"
#include "net_instance.h"

#include "game/die_orientation.h"
#include "net/session.h"
#include "support/model_files.h"

#include <chrono>
#include <cstdio>
#include <set>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace net_instance;

// Only a bound for a match that can no longer end: on an idle machine a
// match is over in a few seconds, but one of a busy machine's many processes
// may take many times as long.
constexpr auto Deadline = std::chrono::seconds(120);
constexpr auto SlowDeadline = std::chrono::seconds(120);
constexpr auto SlowPause = std::chrono::milliseconds(150);
constexpr auto FrameTime = std::chrono::milliseconds(1);
constexpr int KeyColumn = KeyIndex;
constexpr int DiceOrder[] = {0, 8, 1, 7, 2, 6, 3, 5};

enum class Action
{
    Chat,
    Select,
    Step,
    Undo,
};

struct Entry
{
    Action action;
    int value; // the pick name, the direction in the mover's own view
    std::string text;
};

int localSide = RedSide;
bool slow = false;
bool spoil = false;
// The "Boards disagree" lines seen in the log, each once.
std::set<std::string> disagreements;
bool failed = false;
// Steps refused since the last accepted one: a heal or a resume may have put
// the host's position on the board, and the plan is made anew from it.
int refusals = 0;
constexpr int MaxRefusals = 50;
bool isHost = true;
int turnsPlayed = 0;
std::vector<Entry> plan;
size_t planAt = 0;

StepDir Opposite(StepDir d)
{
    return d == NextRow      ? PrevRow
           : d == PrevRow    ? NextRow
           : d == NextColumn ? PrevColumn
                             : NextColumn;
}

// The square one step from `s` in `d` (red's view), or -1 off the board.
SquareIndex Next(SquareIndex s, StepDir d)
{
    const int row = s / BoardColumns;
    const int column = s % BoardColumns;
    switch (d)
    {
    case NextRow:
        return row + 1 < BoardRows ? s + BoardColumns : -1;
    case PrevRow:
        return row > 0 ? s - BoardColumns : -1;
    case NextColumn:
        return column + 1 < BoardColumns ? s + 1 : -1;
    case PrevColumn:
        return column > 0 ? s - 1 : -1;
    default:
        return -1;
    }
}

// A path of exactly `steps` steps in red's view over empty squares outside
// the keys' column, straight forward if it can be, else with one turn.
std::vector<StepDir> FindDiePath(SquareIndex from, int steps, StepDir forward)
{
    const StepDir sideways[] = {NextColumn, PrevColumn};
    for (int turnAt = steps; turnAt >= 1; --turnAt)
    {
        for (const StepDir second : sideways)
        {
            std::vector<StepDir> path;
            SquareIndex s = from;
            for (int k = 0; k < steps; ++k)
            {
                const StepDir d = k < turnAt ? forward : second;
                s = Next(s, d);
                if (s < 0 || game.board[s] != EmptySquare || s % BoardColumns == KeyColumn)
                {
                    break;
                }
                path.push_back(d);
            }
            if (static_cast<int>(path.size()) == steps)
            {
                return path;
            }
        }
    }
    return {};
}

StepDir OwnView(StepDir redView)
{
    return localSide == GreenSide ? Opposite(redView) : redView;
}

void PlanDieMove()
{
    CPlayer& me = players[localSide];
    const StepDir forward = localSide == RedSide ? NextRow : PrevRow;
    for (const int index : DiceOrder)
    {
        CPiece& die = me.pieces[index];
        const std::vector<StepDir> path = FindDiePath(die.square, die.TopFace(), forward);
        if (path.empty())
        {
            continue;
        }
        plan.push_back({Action::Chat, 0, isHost ? "hello" : "hi there"});
        plan.push_back({Action::Select, die.pickName, ""});
        if (path.size() > 1)
        {
            plan.push_back({Action::Step, OwnView(path[0]), ""});
            plan.push_back({Action::Undo, 0, ""});
        }
        for (const StepDir d : path)
        {
            plan.push_back({Action::Step, OwnView(d), ""});
        }
        return;
    }
    std::fprintf(stderr, "no die can move\n");
    failed = true;
}

// The other side's die 2, still on its home row, one square forward here only.
void SpoilOwnBoard()
{
    const int other = 1 - localSide;
    CPiece& die = players[other].pieces[2];
    const SquareIndex to = die.square + (other == RedSide ? BoardColumns : -BoardColumns);
    if (to < 0 || to >= BoardSquares || game.board[to] != EmptySquare)
    {
        return;
    }
    game.board[die.square] = EmptySquare;
    game.board[to] = die.pickName;
    die.square = to;
    die.x += other == RedSide ? SquareSize : -SquareSize;
}

void NoteDisagreements()
{
    int newest = 0;
    for (auto line = messageLog->begin(); line != messageLog->end() && newest < 8; ++line, ++newest)
    {
        if (line->rfind("Boards disagree", 0) == 0)
        {
            disagreements.insert(*line);
        }
    }
}

void PlanTurn()
{
    if (spoil && turnsPlayed == 0)
    {
        SpoilOwnBoard();
    }
    plan.clear();
    planAt = 0;
    if (turnsPlayed == 0)
    {
        PlanDieMove();
    }
    else
    {
        plan.push_back({Action::Select, players[localSide].pieces[KeyIndex].pickName, ""});
        plan.push_back({Action::Step, NextRow, ""}); // Up: away from the player
    }
    ++turnsPlayed;
}

void Perform(const Entry& entry)
{
    switch (entry.action)
    {
    case Action::Chat:
        SendChatLine(entry.text);
        break;
    case Action::Select:
        players[localSide].Select(entry.value);
        break;
    case Action::Step:
        if (game.Step(entry.value))
        {
            refusals = 0;
            break;
        }
        std::fprintf(stderr, "step refused\n");
        plan.clear();
        planAt = 0;
        failed = ++refusals > MaxRefusals;
        break;
    case Action::Undo:
        game.UndoStep(false);
        break;
    }
}

// One action of the local side per frame, each once everything is at rest
// and the other side's moves are all applied.
void PlayLocalTurn()
{
    localSide = settings.redIsLocal ? RedSide : GreenSide;
    if (game.mode != Playing || game.winner != NoWinner || game.currentPlayer != localSide ||
        !AllAtRest() || !game.moveQueue.empty() || !NetInStep())
    {
        return;
    }
    if (planAt >= plan.size())
    {
        PlanTurn();
    }
    if (planAt < plan.size())
    {
        Perform(plan[planAt++]);
        if (slow)
        {
            std::this_thread::sleep_for(SlowPause);
        }
    }
}

std::string ChatLine(int side, const char* text)
{
    return "[" + settings.GetPlayerName(side) + "] " + text;
}

// The winner says "gg" at once, the loser once it has heard it; each stops
// when both lines are in and nothing is left to send.
bool MatchOver()
{
    if (game.winner == NoWinner || !AllAtRest() || !game.moveQueue.empty())
    {
        return false;
    }
    const std::string mine = ChatLine(localSide, "gg");
    const std::string theirs = ChatLine(1 - localSide, "gg");
    const bool won = game.winner == localSide;
    if (!LogHas(&game.chatLines, mine) && (won || LogHas(&game.chatLines, theirs)))
    {
        SendChatLine("gg");
    }
    return LogHas(&game.chatLines, mine) && LogHas(&game.chatLines, theirs) && OutgoingCount() == 0;
}

void PrintState()
{
    std::printf("winner %d\nfirst %d\ndisagreements %zu\nnames %s|%s\nboard", game.winner,
                settings.firstPlayer, disagreements.size(), settings.GetPlayerName(0).c_str(),
                settings.GetPlayerName(1).c_str());
    for (const PickName name : game.board)
    {
        std::printf(" %d", name);
    }
    std::printf("\n");
    std::vector<std::string> oldestFirst(game.chatLines.begin(), game.chatLines.end());
    for (auto line = oldestFirst.rbegin(); line != oldestFirst.rend(); ++line)
    {
        std::printf("chat %s\n", line->c_str());
    }
}

void PrintLog()
{
    std::vector<std::string> oldestFirst(messageLog->begin(), messageLog->end());
    for (auto line = oldestFirst.rbegin(); line != oldestFirst.rend(); ++line)
    {
        std::fprintf(stderr, "log: %s\n", line->c_str());
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 5)
    {
        std::fprintf(stderr, "usage: %s host|join PORT red|green NAME [plain] [slow]\n", argv[0]);
        return 64;
    }
    for (int a = 5; a < argc; ++a)
    {
        netSessionMarker = netSessionMarker && std::string(argv[a]) != "plain";
        slow = slow || std::string(argv[a]) == "slow";
        spoil = spoil || std::string(argv[a]) == "spoil";
    }
    isHost = std::string(argv[1]) == "host";
    localSide = std::string(argv[3]) == "green" ? GreenSide : RedSide;
    ConnectLayers();
    const ScratchModelFiles modelFiles;
    CreatePanels();
    SetNetworkSettings(isHost, localSide, argv[4], static_cast<uint16_t>(std::atoi(argv[2])));
    game.netState = Starting; // what the main menu's start entry does

    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + (slow ? SlowDeadline : Deadline);
    bool over = false;
    bool playing = false;
    while (!over)
    {
        Frame();
        if (!playing && game.mode == Playing)
        {
            playing = true;
            std::printf("playing\n");
            std::fflush(stdout);
        }
        NoteDisagreements();
        PlayLocalTurn();
        over = MatchOver();
        if (failed || !settings.networkGame || std::chrono::steady_clock::now() > deadline)
        {
            break;
        }
        std::this_thread::sleep_for(FrameTime);
    }
    PrintLog();
    if (over)
    {
        PrintState();
    }
    else
    {
        std::fprintf(stderr, "match did not end\n");
    }
    CloseConnection();
    game.CloseGame();
    DestroyPanels();
    return over ? 0 : 1;
}
