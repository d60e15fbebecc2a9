// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/message_handler.h"

#include "audio/sound_player.h"
#include "common/log.h"
#include "common/match_state.h"
#include "common/net_status.h"
#include "common/settings.h"
#include "net/chat_rate.h"
#include "net/connection.h"
#include "net/link_state.h"
#include "net/session.h"
#include "platform/sys_time.h"
#include "ui/console.h"

namespace
{
constexpr int PieceWord = 1;
constexpr int DirectionWord = 2;

// What the handler keeps of one connection.
struct CPeerState
{
    // One name message per connection starts the game; any later one is ignored.
    bool nameReceived = false;
    CChatRate chatRate;
};

CPeerState peerState;

void ReceiveChatText(const MessageBuffer& message)
{
    if (!peerState.chatRate.Allow(SysMilliseconds()))
    {
        if (peerState.chatRate.FloodStarted())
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
    netStatus.chatLines.AddLine(line);
    PlaySound(SoundEvent::ChatLine);
    // The chat panel shows it in its place beside the board; it opens only
    // when the player presses Insert.
    if (chatBox != nullptr)
    {
        chatBox->NoteArrival();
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
    if (peerState.nameReceived || screen.mode != MainMenu)
    {
        LogLine("Ignored a second player name");
        return;
    }
    peerState.nameReceived = true;
    const std::string name = ReadMessageText(message);
    const CHandshake handshake =
        netSessionMarker ? HeededHandshake(ReadHandshake(message), name) : CHandshake{};
    SetPeerHandshake(handshake);
    if (!IsHosting())
    {
        SettleColours(handshake, name);
    }
    settings.SetPlayerName(RemoteSide(), name.c_str());
    if (netHooks.startGame != nullptr)
    {
        netHooks.startGame();
    }
    // This joiner came back as a new run to a match that waited for it: the
    // host's position comes next, and nothing is played before it.
    if (!IsHosting() && handshake.marked && (handshake.capabilities & HandshakeResumesMatch) != 0)
    {
        LogLine(name + "'s match goes on: taking the host's position");
        AwaitHostPosition();
    }
}

// Steps and undos wait in moveQueue, in the order they came, until no roll
// is under way here (ServiceConnection submits them). A move out of turn
// from a peer that checks is a disagreement too.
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
    // Behind a position still to be taken, the turn is the position's: the
    // move waits for it and is judged once it is applied.
    const bool judgedOnThePosition = PositionPending() && screen.mode != MainMenu;
    if (!judgedOnThePosition && !RemoteSideToMove())
    {
        LogLine(dropped);
        if (screen.mode != MainMenu)
        {
            VerifyReceivedMove(move, false);
        }
        return;
    }
    netLink.moveQueue.push_back(move);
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
    return screen.mode != MainMenu && !matchSession.PlayedHere(matchSession.Match().SideToMove());
}

int LocalSide()
{
    return settings.redIsLocal ? RedSide : GreenSide;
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
    return peerState.nameReceived;
}

void ForgetPeerName()
{
    peerState = CPeerState{};
}

void HandlePeerMessage(const MessageBuffer& message)
{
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
