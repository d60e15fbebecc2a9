// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for what the other instance sends: arbitrary bytes, cut into
// receives of arbitrary sizes, go through the message framing the connection
// uses (CMessageReader) and HandlePeerMessage into a game in each of its
// modes, with a frame's share of the queued moves applied and every roll
// ended after each receive, and now and then a step or undo made here.
// After every frame the board and the pieces must agree (each piece that is
// not captured stands on exactly one square, which holds its name, and no
// square holds a name of no standing piece) and the match must be one the
// rules can reach (CMatch::Soundness). Anything else aborts.
//
// Input: one byte choosing the mode (its low three bits) and the sides (bit
// 3: green is played here; bit 4: green moves first; bit 5: green has won,
// in the mode Won), then records of a
// control byte and up to 128 bytes of the stream (control & 0x7F, plus 1);
// a control byte with its top bit set first lets the side played here act,
// as told by the two bytes that follow it.
#include "app/layers.h"
#include "app/match_start.h"
#include "common/log.h"
#include "common/match_state.h"
#include "common/net_status.h"
#include "common/settings.h"
#include "net/connection.h"
#include "net/message_handler.h"
#include "net/message_stream.h"
#include "support/model_files.h"
#include "ui/console.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

namespace
{
enum class Mode
{
    MainMenu,   // a network game connected, waiting for the other's name
    LocalGame,  // a game at one computer
    Won,        // a network game that red or green has won
    Network,    // a network game in play
    FallenBack, // a network game whose connection broke: both sides here
    Count,
};

constexpr size_t MaxReceive = 128;
constexpr uint8_t ActBit = 0x80;

// The scratch data that a game start reads lies in a folder of its own; the
// working directory is there only while an input runs, so that libFuzzer
// finds its corpus and writes its findings where it was started.
struct Instance
{
    std::filesystem::path started;
    std::filesystem::path data;
    std::unique_ptr<ScratchModelFiles> files;
    CLog log;
};

Instance& Program()
{
    static Instance* instance = []
    {
        auto* made = new Instance();
        made->started = std::filesystem::current_path();
        made->files = std::make_unique<ScratchModelFiles>();
        made->data = std::filesystem::current_path();
        std::filesystem::current_path(made->started);
        // The scratch folder goes when the fuzzer ends normally.
        std::atexit([] { Program().files.reset(); });
        messageLog = &made->log;
        console = new CConsole(0, 0, 800, 300, 30, 230, 30, 30, 30, 30);
        chatBox = new CConsole(440, 10, 500, 150, 30, 230, 30, 255, 255, 255);
        console->lines = messageLog;
        chatBox->lines = &netStatus.chatLines;
        ConnectLayers();
        return made;
    }();
    return *instance;
}

// Takes bytes off the front of the input; zero once it is used up.
struct Input
{
    const uint8_t* data;
    size_t size;

    uint8_t Byte()
    {
        if (size == 0)
        {
            return 0;
        }
        --size;
        return *data++;
    }
};

void Check(bool sound)
{
    if (!sound)
    {
        std::abort();
    }
}

void CheckBoardAndPieces()
{
    const CMatch& match = matchSession.Match();
    int standing = 0;
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        for (int index = 0; index < PiecesPerSide; ++index)
        {
            const CPieceState& piece = match.Piece(side, index);
            if (piece.captured)
            {
                continue;
            }
            ++standing;
            Check(IsSquare(piece.square));
            Check(match.NameAt(piece.square) == PickNameOf(side, index));
        }
    }
    int occupied = 0;
    for (SquareIndex s = 0; s < BoardSquares; ++s)
    {
        occupied += match.NameAt(s) != EmptySquare ? 1 : 0;
    }
    // With every standing piece on its own square, no other square may hold
    // a name: not a captured piece's, not a second copy of one.
    Check(occupied == standing);
    Check(match.Soundness().empty());
}

// The roll under way ends, as the animation ends it over time.
void EndRolls()
{
    matchSession.RollFinished();
}

void StartIn(Mode mode, uint8_t sides)
{
    const bool network = mode != Mode::LocalGame;
    settings.networkGame = network;
    settings.redIsLocal = !network || (sides & 1) == 0;
    settings.greenIsLocal = !network || (sides & 1) != 0;
    settings.firstPlayer = (sides >> 1) & 1;
    settings.playerNames[RedSide] = "Alice";
    settings.playerNames[GreenSide] = "Bob";
    netLink.state = network ? Connected : Idle;
    if (mode == Mode::MainMenu)
    {
        return;
    }
    // A network game starts when the other's name has come.
    StartGame();
    if (mode == Mode::Won)
    {
        // The winner has taken the other key with its last move.
        const int winner = (sides >> 2) & 1;
        CMatch won = CMatch::Starting(winner);
        CPieceState key = won.Piece(1 - winner, KeyIndex);
        key.captured = true;
        won.SetPiece(1 - winner, KeyIndex, key);
        won.SetWinner(winner);
        matchSession.Replace(won);
    }
    if (mode == Mode::FallenBack)
    {
        settings.networkGame = false;
        settings.redIsLocal = true;
        settings.greenIsLocal = true;
        matchSession.PlayAllHere();
        netLink.state = Idle;
    }
}

// Whatever the last input left: the game closed, the connection forgotten.
void Reset()
{
    if (screen.mode != MainMenu)
    {
        CloseGame();
    }
    CloseConnection();
    // The match, the screen and the chat lines as a new run has them.
    ResetMatchState();
    messageLog->RemoveAll();
}

// A step or an undo by the side to move, when it is played here.
void ActHere(uint8_t which, uint8_t how)
{
    const int side = matchSession.Match().SideToMove();
    if (screen.mode != Playing || !matchSession.PlayedHere(side))
    {
        return;
    }
    if ((how & 0x10) != 0)
    {
        matchSession.Submit({CommandKind::Undo, CommandOrigin::Person, side, 0, NoStep});
    }
    else
    {
        matchSession.Submit(
            {CommandKind::Select, CommandOrigin::Person, side, which % PiecesPerSide, NoStep});
        matchSession.Submit({CommandKind::Step, CommandOrigin::Person, side, which % PiecesPerSide,
                             static_cast<StepDir>(NextRow + how % 4)});
    }
    // What a frame's service does with them: messages for the other instance.
    SendMovesMadeHere();
}

// One receive's bytes, as the connection hands them on: each whole message
// to the handler, until a message closes the connection (a game start
// that fails).
void Receive(CMessageReader& reader, Input& chunk)
{
    const NetState open = netLink.state;
    while (chunk.size > 0 && netLink.state == open)
    {
        const size_t bytes = std::min(chunk.size, static_cast<size_t>(reader.SpaceLeft()));
        std::memcpy(reader.Space(), chunk.data, bytes);
        reader.Commit(static_cast<int>(bytes));
        chunk.data += bytes;
        chunk.size -= bytes;
        if (reader.HasMessage())
        {
            HandlePeerMessage(reader.Take());
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Instance& program = Program();
    std::filesystem::current_path(program.data);
    Reset();
    Input input{data, size};
    const uint8_t choice = input.Byte();
    StartIn(static_cast<Mode>((choice & 7) % static_cast<uint8_t>(Mode::Count)), choice >> 3);
    CMessageReader reader;
    while (input.size > 0)
    {
        const uint8_t control = input.Byte();
        if ((control & ActBit) != 0)
        {
            const uint8_t which = input.Byte();
            ActHere(which, input.Byte());
        }
        Input chunk{input.data, std::min(input.size, (control & 0x7F) + size_t{1})};
        input.data += chunk.size;
        input.size -= chunk.size;
        // A game at one computer receives nothing, yet a handler that is
        // handed a message there all the same must keep the board sound.
        Receive(reader, chunk);
        ApplyQueuedMoves();
        EndRolls();
        if (screen.mode == Playing)
        {
            CheckBoardAndPieces();
        }
    }
    std::filesystem::current_path(program.started);
    return 0;
}
