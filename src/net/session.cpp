// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/session.h"

#include "common/settings.h"
#include "game/player.h"
#include "net/connection.h"
#include "net/message_handler.h"
#include "net/position.h"
#include "common/log.h"

#include <chrono>
#include <random>

CNetTimings netTimings;
bool netSessionMarker = true;

namespace
{
const char* const ColourNames[2] = {"red", "green"};

CHandshake peer;
uint32_t sentMoves = 0;
uint32_t receivedMoves = 0;
bool clashLogged = false;
// A position taken over from the host, waiting for every roll to end.
bool positionPending = false;
// Host: its position is owed to the joiner and goes out once every move
// received before is applied and at rest.
bool positionOwed = false;
// Joiner: a resumed match waits for the host's position.
bool awaitingPosition = false;
// Positions of the host sent (host) or taken (joiner) in this match.
uint32_t heals = 0;
CPositionMessage pendingPosition;
uint64_t noticeUntil = 0;

// This run's own number, never 0: a peer that comes back after a lost
// connection is known by it.
uint32_t OwnInstance()
{
    static const uint32_t instance = []
    {
        std::random_device device;
        uint32_t value = 0;
        while (value == 0)
        {
            value = device();
        }
        return value;
    }();
    return instance;
}

bool Checking()
{
    return PeerCan(CapabilityChecks);
}

// The boards disagree after a received move: both positions go to the log;
// the host sends its own for the joiner to take over, the joiner reports its
// own so that the host can log both and answer.
void Desync(const CQueuedMove& move, const char* what)
{
    const CPosition here = CapturePosition();
    LogLine(std::string("Boards disagree after move ") + std::to_string(move.sequence) + " (" +
            what + "): here " + DescribePosition(here));
    if (IsHosting())
    {
        SendOwnPosition();
        return;
    }
    QueueOutgoingMessage(BuildPositionMessage(here, ReportedPosition, sentMoves, receivedMoves));
}
} // namespace

uint64_t NetMilliseconds()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

CHandshake OwnHandshake()
{
    CHandshake own;
    own.marked = true;
    own.instance = OwnInstance();
    own.version = SessionVersion;
    own.colour = LocalSide();
    own.capabilities = OwnCapabilities;
    return own;
}

const CHandshake& PeerHandshake()
{
    return peer;
}

void SetPeerHandshake(const CHandshake& handshake)
{
    peer = handshake;
}

bool PeerCan(SessionCapability capability)
{
    return peer.marked && (peer.capabilities & capability) != 0;
}

void ResetSession()
{
    peer = {};
    sentMoves = 0;
    receivedMoves = 0;
    clashLogged = false;
    positionPending = false;
    positionOwed = false;
    awaitingPosition = false;
    noticeUntil = 0;
    heals = 0;
}

void SettleColours(const CHandshake& host, const std::string& hostName)
{
    const int mine = LocalSide();
    if (!host.marked || host.colour != mine)
    {
        return;
    }
    const int other = 1 - mine;
    const std::string name = settings.GetPlayerName(mine);
    const std::string avatar = settings.GetAvatarFile(mine);
    settings.redIsLocal = other == RedSide;
    settings.greenIsLocal = other == GreenSide;
    settings.SetPlayerName(other, name.c_str());
    settings.SetAvatarFile(other, avatar.c_str());
    settings.firstPlayer = host.colour;
    const std::string text =
        hostName + " hosts as " + ColourNames[mine] + ": you play " + ColourNames[other];
    LogLine(text);
    ShowNetNotice(text, netTimings.silenceMs);
}

void NoteUnmarkedStep(PickName piece)
{
    const PickName ownBit = LocalSide() == RedSide ? RedPickBase : GreenPickBase;
    if (peer.marked || clashLogged || (piece & ownBit) == 0)
    {
        return;
    }
    clashLogged = true;
    LogLine(std::string("The other player also plays ") + ColourNames[LocalSide()] +
            ": its moves are shown from the other end of the board");
}

void StampOutgoingMove(MessageBuffer& message)
{
    ++sentMoves;
    StampMoveCheck(message, sentMoves, PositionChecksum(CapturePosition()), heals);
}

void VerifyReceivedMove(const CQueuedMove& move, bool applied)
{
    if (!Checking() || !move.checked)
    {
        return;
    }
    ++receivedMoves;
    if (!applied)
    {
        Desync(move, "refused here");
    }
    else if (move.sequence != receivedMoves)
    {
        Desync(move, ("expected move " + std::to_string(receivedMoves)).c_str());
    }
    else if (move.checksum != PositionChecksum(CapturePosition()))
    {
        Desync(move, "checksums differ");
    }
    receivedMoves = move.sequence;
}

void ReceivePosition(const MessageBuffer& message)
{
    CPositionMessage read;
    if (!PeerHandshake().marked || !ReadPositionMessage(message, &read))
    {
        LogLine("Ignored an unsound position message");
        return;
    }
    if (IsHosting())
    {
        if (read.kind == ReportedPosition)
        {
            LogLine("There: " + DescribePosition(read.position));
            SendOwnPosition();
        }
        return;
    }
    if (read.kind == AuthoritativePosition)
    {
        pendingPosition = read;
        positionPending = true;
    }
}

void SendOwnPosition()
{
    positionOwed = true;
}

void SendOwedPosition()
{
    if (!positionOwed || !game.moveQueue.empty() || !AllPiecesAtRest())
    {
        return;
    }
    positionOwed = false;
    ++heals;
    const CPosition here = CapturePosition();
    LogLine("Sent the host's position: " + DescribePosition(here));
    QueueOutgoingMessage(
        BuildPositionMessage(here, AuthoritativePosition, sentMoves, receivedMoves, heals));
}

void AwaitHostPosition()
{
    awaitingPosition = true;
}

bool SessionInStep()
{
    return !positionOwed && !positionPending && !awaitingPosition;
}

void ApplyPendingPosition()
{
    if (!positionPending || !AllPiecesAtRest() || game.mode == MainMenu)
    {
        return;
    }
    positionPending = false;
    awaitingPosition = false;
    game.matchPaused = false;
    const CPosition here = CapturePosition();
    if (!SamePosition(here, pendingPosition.position))
    {
        LogLine("Here: " + DescribePosition(here));
        LogLine("Took the host's position: " + DescribePosition(pendingPosition.position));
    }
    game.moveQueue.clear();
    ApplyPosition(pendingPosition.position);
    // The host's counts of moves, seen from this end.
    sentMoves = pendingPosition.received;
    receivedMoves = pendingPosition.sent;
    heals = pendingPosition.heals;
}

void ShowNetNotice(const std::string& text, uint32_t ms)
{
    game.netNotice = text;
    noticeUntil = ms == 0 ? 0 : NetMilliseconds() + ms;
}

void ExpireNetNotice()
{
    if (noticeUntil != 0 && NetMilliseconds() >= noticeUntil)
    {
        game.netNotice.clear();
        noticeUntil = 0;
    }
}

bool MadeOnAReplacedBoard(const CMoveCheck& check)
{
    return IsHosting() && PeerCan(CapabilityChecks) && check.marked && check.heals < heals;
}
