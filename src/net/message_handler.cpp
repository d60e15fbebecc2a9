// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/message_handler.h"

#include "common/log.h"
#include "common/settings.h"
#include "game/game.h"
#include "net/chat_rate.h"
#include "net/connection.h"
#include "net/protocol.h"
#include "net/session.h"
#include "platform/sys_time.h"
#include "ui/console.h"

#include <cstring>

namespace
{
constexpr int PieceWord = 1;
constexpr int DirectionWord = 2;

// One name message per connection starts the game; any later one is ignored.
bool peerNameReceived = false;
CChatRate chatRate;

void ReceiveChatText(const MessageBuffer& message)
{
    if (!chatRate.Allow(SysMilliseconds()))
    {
        if (chatRate.FloodStarted())
        {
            LogLine("Dropped chat arriving faster than a person can type");
        }
        return;
    }
    // Appended in turn rather than as "[" + name: GCC 12 at -O2 takes the
    // insertion at the front of a temporary for an overlapping copy
    // (-Wrestrict, a false positive).
    std::string line = "[";
    line += RemotePlayerName();
    line += "] ";
    line += ReadMessageText(message);
    game.chatLines.AddLine(line);
    if (chatBox != nullptr && chatBox->state == Closed)
    {
        chatBox->ToggleInstant();
    }
}

// The first name message of a connection starts the game. With the marker
// it also brings the handshake: a joiner that chose the host's colour takes
// the other one before the game starts.
void ReceivePlayerName(const MessageBuffer& message)
{
    if (AwaitingReturningPeer())
    {
        ReturningPeerName(message);
        return;
    }
    if (peerNameReceived || game.mode != MainMenu)
    {
        LogLine("Ignored a second player name");
        return;
    }
    peerNameReceived = true;
    const CHandshake handshake = netSessionMarker ? ReadHandshake(message) : CHandshake{};
    const std::string name = ReadMessageText(message);
    SetPeerHandshake(handshake);
    if (!IsHosting())
    {
        SettleColours(handshake, name);
    }
    settings.SetPlayerName(RemoteSide(), name.c_str());
    game.StartGame();
}

// Steps and undos wait in moveQueue, in the order they came, until the
// other side's copy of the piece is at rest (ServiceConnection applies them).
// A move out of turn from a peer that checks is a disagreement too.
void ReceiveMove(const MessageBuffer& message, PickName piece, StepDir direction,
                 const char* dropped)
{
    CQueuedMove move{piece, direction};
    const CMoveCheck check = ReadMoveCheck(message);
    if (MadeOnAReplacedBoard(check))
    {
        LogLine("Dropped a move made before the host's position was taken");
        return;
    }
    if (PeerCan(CapabilityChecks) && check.marked)
    {
        move.checked = true;
        move.sequence = check.sequence;
        move.checksum = check.checksum;
    }
    if (!RemoteSideToMove())
    {
        LogLine(dropped);
        if (game.mode != MainMenu)
        {
            VerifyReceivedMove(move, false);
        }
        return;
    }
    game.moveQueue.push_back(move);
}

void ReceiveStep(const MessageBuffer& message)
{
    // Every step names the moving piece; a number that names none cannot
    // come from a sound peer (and 0 would read as a queued undo).
    const PickName piece = static_cast<PickName>(ReadWord(message, PieceWord));
    if (!IsPieceName(piece))
    {
        LogLine("Dropped a step for an unknown piece");
        return;
    }
    NoteUnmarkedStep(piece);
    ReceiveMove(message, piece, static_cast<StepDir>(ReadWord(message, DirectionWord)),
                "Dropped a step received out of turn");
}
} // namespace

bool RemoteSideToMove()
{
    return game.mode != MainMenu && !SidePlayedHere(game.currentPlayer);
}

int RemoteSide()
{
    return 1 - LocalSide();
}

std::string LocalPlayerName()
{
    return settings.GetPlayerName(LocalSide());
}

std::string RemotePlayerName()
{
    return settings.GetPlayerName(RemoteSide());
}

bool PeerNameReceived()
{
    return peerNameReceived;
}

void ForgetPeerName()
{
    peerNameReceived = false;
    chatRate.Reset();
}

void CGame::HandleMessage()
{
    MessageBuffer message;
    static_assert(sizeof(recvBuffer) == MessageBytes);
    std::memcpy(message.data(), recvBuffer, MessageBytes);
    switch (ReadWord(message, 0))
    {
    case ChatTextMessage:
        ReceiveChatText(message);
        break;
    case PlayerNameMessage:
        ReceivePlayerName(message);
        break;
    case UndoMessage:
        ReceiveMove(message, QueuedUndo, NoStep, "Dropped an undo received out of turn");
        break;
    case PieceStepMessage:
        ReceiveStep(message);
        break;
    case PositionMessage:
        ReceivePosition(message);
        break;
    case KeepAliveMessage: // its arrival is all it says
        break;
    default:
        break;
    }
}
