// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for what the other instance sends: arbitrary bytes, cut into
// receives of arbitrary sizes, go through the message framing the connection
// uses (CMessageReader) and CGame::HandleMessage into a game in each of its
// modes, with a frame's share of the queued moves applied and every roll
// ended after each receive, and now and then a step or undo made here.
// After every frame the board and the pieces must agree: each piece that is
// not captured stands on exactly one square, which holds its name, and no
// square holds a name of no standing piece. Anything else aborts.
//
// Input: one byte choosing the mode (its low three bits) and the sides (bit
// 3: green is played here; bit 4: green moves first; bit 5: green has won,
// in the mode Won), then records of a
// control byte and up to 128 bytes of the stream (control & 0x7F, plus 1);
// a control byte with its top bit set first lets the side played here act,
// as told by the two bytes that follow it.
#include "app/layers.h"
#include "common/log.h"
#include "common/settings.h"
#include "game/game.h"
#include "game/player.h"
#include "net/connection.h"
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
        chatBox->lines = &game.chatLines;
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
    int standing = 0;
    for (CPlayer& player : players)
    {
        for (const CPiece& piece : player.pieces)
        {
            if (piece.captured)
            {
                continue;
            }
            ++standing;
            Check(piece.square >= 0 && piece.square < BoardSquares);
            Check(game.board[piece.square] == piece.pickName);
        }
    }
    int occupied = 0;
    for (const PickName name : game.board)
    {
        occupied += name != EmptySquare ? 1 : 0;
    }
    // With every standing piece on its own square, no other square may hold
    // a name: not a captured piece's, not a second copy of one.
    Check(occupied == standing);
}

// Every piece still rolling ends its roll, as drawing it long enough does.
void EndRolls()
{
    for (CPlayer& player : players)
    {
        for (CPiece& piece : player.pieces)
        {
            if (piece.rollDir != NoStep)
            {
                piece.CommitRoll();
                piece.rollDir = NoStep;
            }
        }
    }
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
    game.netState = network ? Connected : Idle;
    if (mode == Mode::MainMenu)
    {
        return;
    }
    // A network game starts when the other's name has come.
    game.StartGame();
    if (mode == Mode::Won)
    {
        game.winner = (sides >> 2) & 1;
    }
    if (mode == Mode::FallenBack)
    {
        settings.networkGame = false;
        settings.redIsLocal = true;
        settings.greenIsLocal = true;
        game.netState = Idle;
    }
}

// Whatever the last input left: the game closed, the connection forgotten.
void Reset()
{
    if (game.mode != MainMenu)
    {
        game.CloseGame();
        game.mode = MainMenu;
    }
    CloseConnection();
    game.winner = NoWinner;
    game.chatLines.RemoveAll();
    messageLog->RemoveAll();
}

// A step or an undo by the side to move, when it is played here.
void ActHere(uint8_t which, uint8_t how)
{
    if (game.mode != Playing || !SidePlayedHere(game.currentPlayer))
    {
        return;
    }
    CPlayer& mover = players[game.currentPlayer];
    if ((how & 0x10) != 0)
    {
        game.UndoStep(false);
        return;
    }
    mover.Select(mover.pieces[which % PiecesPerSide].pickName);
    game.Step(static_cast<StepDir>(NextRow + how % 4));
}

// One receive's bytes, as the connection hands them on: each whole message
// to the handler, until a message closes the connection (a game start
// that fails).
void Receive(CMessageReader& reader, Input& chunk)
{
    const NetState open = game.netState;
    while (chunk.size > 0 && game.netState == open)
    {
        const size_t bytes = std::min(chunk.size, static_cast<size_t>(reader.SpaceLeft()));
        std::memcpy(reader.Space(), chunk.data, bytes);
        reader.Commit(static_cast<int>(bytes));
        chunk.data += bytes;
        chunk.size -= bytes;
        if (reader.HasMessage())
        {
            const MessageBuffer message = reader.Take();
            std::memcpy(game.recvBuffer, message.data(), MessageBytes);
            game.HandleMessage();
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
        if (game.mode == Playing)
        {
            CheckBoardAndPieces();
        }
    }
    std::filesystem::current_path(program.started);
    return 0;
}
