// SPDX-License-Identifier: GPL-3.0-or-later
// One instance of a network game in its own process, without a window: it
// hosts or joins on loopback, runs the frame loop's network service, plays
// its side of a scripted match to the end with a chat line each way, and
// prints the final state (board, winner, names, chat lines) for the test that
// started it and its peer to compare.
//
// Usage: valdoran_match_driver host|join PORT red|green NAME [plain] [slow] [spoil] [agree]
// "plain" makes the driver a peer that speaks only the plain protocol (no
// session marker); "slow" spaces its actions out so that a test can stop and
// continue a process in the middle of the match (its deadline is longer);
// "spoil" moves one of the other side's dice a square on this side's own
// board before its first move, as a garbled message would, so that the two
// boards disagree until the heal. "agree" (on both sides) adds offers to
// the script: at its second turn the host asks to take its move back and
// the joiner accepts (both first moves go), and at its second turn after
// that the joiner offers a draw, which the host declines. The driver
// reports how many disagreements its log showed, and the match's record as
// this side writes it ("record LINE").
// The first line it prints, "playing", says that the match is under way on
// its side (connected, the game started), for a test that waits for it;
// every log line is printed too as it is written ("log TEXT"). A joiner
// whose connection is closed before a game starts stops at once.
// The colour is the one chosen in the settings; a handshake may change it,
// and the driver then plays the side it was given.
// The script: each side's first move takes a die forward, with one step
// taken back on the way (and the host first says "hello", the joiner "hi
// there"); from then on each side's key walks up the middle column until red
// takes green's key. The winner says "gg", the loser answers "gg", and both
// stop once their messages are out. A game starts from empty model files in
// a scratch folder, which needs no GL context. The driver has no window and
// no animation: each roll ends after a few frames of its own (net_instance.h).
#include "app/layers.h"
#include "app/match_autosave.h"
#include "app/match_start.h"
#include "app/program.h"
#include "net_instance.h"

#include "game/match.h"
#include "net/session.h"
#include "support/model_files.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
// The run's state (the match session, the screen, the animation, the link
// and the connection's lines), bound for the whole process.
const CRunScope run;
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
    int value; // the piece's index, the direction in the mover's own view
    std::string text;
};

int localSide = RedSide;
bool slow = false;
bool spoil = false;
bool agree = false;
bool takeBackAsked = false;
bool drawOffered = false;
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
                s = StepTarget(s, d);
                if (s < 0 || Match().NameAt(s) != EmptySquare || s % BoardColumns == KeyColumn)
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
    return ToRedView(localSide, redView); // the same turn both ways
}

void PlanDieMove()
{
    const StepDir forward = localSide == RedSide ? NextRow : PrevRow;
    for (const int index : DiceOrder)
    {
        const CPieceState& die = Match().Piece(localSide, index);
        if (die.captured)
        {
            continue;
        }
        const std::vector<StepDir> path = FindDiePath(die.square, die.faces.top, forward);
        if (path.empty())
        {
            continue;
        }
        plan.push_back({Action::Chat, 0, isHost ? "hello" : "hi there"});
        plan.push_back({Action::Select, index, ""});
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

// The other side's die 2, still on its home row, one square forward here
// only: the match is replaced without a word to the other instance.
void SpoilOwnBoard()
{
    const int other = 1 - localSide;
    CMatch spoilt = Match();
    CPieceState die = spoilt.Piece(other, 2);
    const SquareIndex to = StepTarget(die.square, other == RedSide ? NextRow : PrevRow);
    if (to < 0 || spoilt.NameAt(to) != EmptySquare)
    {
        return;
    }
    die.square = to;
    spoilt.SetPiece(other, 2, die);
    matchSession->Replace(spoilt);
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
        plan.push_back({Action::Select, KeyIndex, ""});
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
        PersonSelects(entry.value);
        break;
    case Action::Step:
        if (PersonSteps(entry.value) == StepAllowed)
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
        PersonUndoes();
        break;
    }
}

void SubmitHere(CommandKind kind)
{
    CCommand command;
    command.kind = kind;
    command.origin = CommandOrigin::Person;
    command.side = localSide;
    if (matchSession->Submit(command) != StepAllowed)
    {
        std::fprintf(stderr, "offer or answer refused\n");
        failed = true;
    }
    SendMovesMadeHere();
}

// The other side's offer is answered once everything is at rest: a take
// back accepted, a draw declined.
void AnswerOffers()
{
    if (!agree || screen->mode != Playing || !matchSession->HasPendingOffer() ||
        matchSession->PendingOfferMadeHere() || !AllAtRest() || !netLink->moveQueue.empty())
    {
        return;
    }
    SubmitHere(matchSession->PendingOfferKind() == CommandKind::TakeBack
                   ? CommandKind::AcceptOffer
                   : CommandKind::DeclineOffer);
}

// The offers of the "agree" script, made at the side's turn before its
// move; true while one waits for its answer (nothing is played meanwhile).
bool MakeOffers()
{
    if (matchSession->HasPendingOffer())
    {
        return true;
    }
    if (isHost && turnsPlayed == 1 && !takeBackAsked)
    {
        takeBackAsked = true;
        SubmitHere(CommandKind::TakeBack);
        return true;
    }
    if (!isHost && turnsPlayed == 2 && !drawOffered)
    {
        drawOffered = true;
        SubmitHere(CommandKind::OfferDraw);
        return true;
    }
    return false;
}

// One action of the local side per frame, each once everything is at rest
// and the other side's moves are all applied.
void PlayLocalTurn()
{
    localSide = settings.players.redIsLocal ? RedSide : GreenSide;
    if (screen->mode != Playing || Match().IsOver() || Match().SideToMove() != localSide ||
        !AllAtRest() || !netLink->moveQueue.empty() || !NetInStep())
    {
        return;
    }
    if (agree && planAt >= plan.size() && MakeOffers())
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
    // Appended in turn: "[" + name makes GCC 12 warn of an overlapping copy
    // that cannot happen (-Wrestrict).
    std::string line = "[";
    line += settings.GetPlayerName(side);
    line += "] ";
    line += text;
    return line;
}

// The winner says "gg" at once, the loser once it has heard it; each stops
// when both lines are in and nothing is left to send.
bool MatchOver()
{
    if (!Match().IsOver() || !AllAtRest() || !netLink->moveQueue.empty())
    {
        return false;
    }
    const CLog& chat = netStatus->chatLines;
    const std::string mine = ChatLine(localSide, "gg");
    const std::string theirs = ChatLine(1 - localSide, "gg");
    const bool won = Match().Winner() == localSide;
    if (!LogHas(&chat, mine) && (won || LogHas(&chat, theirs)))
    {
        SendChatLine("gg");
    }
    return LogHas(&chat, mine) && LogHas(&chat, theirs) && OutgoingCount() == 0;
}

void PrintState()
{
    std::printf("winner %d\nfirst %d\ndisagreements %zu\nnames %s|%s\nboard", Match().Winner(),
                settings.players.firstPlayer, disagreements.size(),
                settings.GetPlayerName(0).c_str(), settings.GetPlayerName(1).c_str());
    for (SquareIndex s = 0; s < BoardSquares; ++s)
    {
        std::printf(" %d", Match().NameAt(s));
    }
    std::printf("\n");
    std::vector<std::string> oldestFirst(netStatus->chatLines.begin(), netStatus->chatLines.end());
    for (auto line = oldestFirst.rbegin(); line != oldestFirst.rend(); ++line)
    {
        std::printf("chat %s\n", line->c_str());
    }
    std::istringstream record(FormatMatchRecord(CurrentMatchRecord()));
    for (std::string line; std::getline(record, line);)
    {
        std::printf("record %s\n", line.c_str());
    }
}

// Every log line also goes to standard output as it is written ("log
// TEXT"), for a test that counts them over the whole run.
void MirrorLogLine(const std::string& text)
{
    std::printf("log %s\n", text.c_str());
    std::fflush(stdout);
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
        agree = agree || std::string(argv[a]) == "agree";
    }
    isHost = std::string(argv[1]) == "host";
    localSide = std::string(argv[3]) == "green" ? GreenSide : RedSide;
    ConnectLayers();
    const ScratchModelFiles modelFiles;
    CreatePanels();
    messageLog->mirror = MirrorLogLine;
    SetNetworkSettings(isHost, localSide, argv[4], static_cast<uint16_t>(std::atoi(argv[2])));
    netLink->state = Starting; // what the main menu's start entry does

    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + (slow ? SlowDeadline : Deadline);
    bool over = false;
    bool playing = false;
    while (!over)
    {
        Frame();
        if (!playing && screen->mode == Playing)
        {
            playing = true;
            std::printf("playing\n");
            std::fflush(stdout);
        }
        NoteDisagreements();
        AnswerOffers();
        PlayLocalTurn();
        over = MatchOver();
        // A connection closed before any game (a host that refused this
        // joiner) leaves nothing to play.
        const bool closed = netLink->state == Idle && !playing;
        if (failed || closed || !settings.network.networkGame ||
            std::chrono::steady_clock::now() > deadline)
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
    CloseGame();
    DestroyPanels();
    return over ? 0 : 1;
}
