// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/session.h"

#include "common/log.h"
#include "common/match_state.h"
#include "common/net_status.h"
#include "common/settings.h"
#include "net/connection.h"
#include "net/message_handler.h"
#include "net/position.h"

#include <chrono>
#include <random>

CNetTimings netTimings;
bool netSessionMarker = true;

namespace
{
const char* const ColourNames[2] = {"red", "green"};

// What the session knows of one connection; a new one starts from a fresh value.
struct CSessionState
{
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
};

CSessionState session;

// This run's own number, never 0: a peer that comes back after a lost
// connection is known by it.
uint32_t OwnInstance()
{
    // The static is set up on the first call only, so every later handshake of this run carries
    // the same number.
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
    const CMatch& here = matchSession.Match();
    LogLine(std::string("Boards disagree after move ") + std::to_string(move.sequence) + " (" +
            what + "): here " + DescribePosition(here));
    if (IsHosting())
    {
        SendOwnPosition();
        return;
    }
    QueueOutgoingMessage(
        BuildPositionMessage(here, ReportedPosition, session.sentMoves, session.receivedMoves));
}
} // namespace

uint64_t NetMilliseconds()
{
    using namespace std::chrono;
    // The steady clock never runs backwards, but its starting point is arbitrary: use these values
    // only for differences and deadlines within this run.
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

CHandshake HeededHandshake(const CHandshake& read, const std::string& peerName)
{
    if (!read.marked || KnownSessionVersion(read.version))
    {
        return read;
    }
    LogLine(peerName + "'s program speaks session version " + std::to_string(read.version) +
            ", unknown here: it is played as a plain peer");
    return CHandshake{};
}

const CHandshake& PeerHandshake()
{
    return session.peer;
}

void SetPeerHandshake(const CHandshake& handshake)
{
    session.peer = handshake;
}

bool PeerCan(SessionCapability capability)
{
    return session.peer.marked && (session.peer.capabilities & capability) != 0;
}

void ResetSession()
{
    session = CSessionState{};
}

void SettleColours(const CHandshake& host, const std::string& hostName)
{
    // Read before the settings change, because the name and avatar are copied from this side to
    // the other. If both chose red, mine is 0 and other is 1, so green becomes the local side.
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
    if (session.peer.marked || session.clashLogged || SideOfName(piece) != LocalSide())
    {
        return;
    }
    session.clashLogged = true;
    LogLine(std::string("The other player also plays ") + ColourNames[LocalSide()] +
            ": its moves are shown from the other end of the board");
}

void StampOutgoingMove(MessageBuffer& message)
{
    ++session.sentMoves;
    StampMoveCheck(message, session.sentMoves, PositionChecksum(matchSession.Match()),
                   session.heals);
}

void VerifyReceivedMove(const CQueuedMove& move, bool applied)
{
    if (!Checking() || !move.checked)
    {
        return;
    }
    ++session.receivedMoves;
    if (!applied)
    {
        Desync(move, "refused here");
    }
    else if (move.sequence != session.receivedMoves)
    {
        Desync(move, ("expected move " + std::to_string(session.receivedMoves)).c_str());
    }
    else if (move.checksum != PositionChecksum(matchSession.Match()))
    {
        Desync(move, "checksums differ");
    }
    session.receivedMoves = move.sequence;
}

void ReceivePosition(const MessageBuffer& message)
{
    CPositionMessage read;
    std::string fault;
    if (!PeerHandshake().marked)
    {
        fault = "it sends no session marker";
    }
    else
    {
        ReadPositionMessage(message, &read, &fault);
    }
    if (!fault.empty())
    {
        LogLine("Refused the other player's position: " + fault);
        return;
    }
    if (IsHosting())
    {
        if (read.kind == ReportedPosition)
        {
            LogLine("There: " + DescribePosition(read.match));
            SendOwnPosition();
        }
        return;
    }
    if (read.kind == AuthoritativePosition)
    {
        // The host sent it with every move of its own made before it in it:
        // those still queued here are let go now, not once it is taken, as
        // the host plays on at once and its next moves may come before the
        // roll under way here has ended.
        netLink.moveQueue.clear();
        session.pendingPosition = read;
        session.positionPending = true;
    }
}

void SendOwnPosition()
{
    session.positionOwed = true;
}

void SendOwedPosition()
{
    if (!session.positionOwed || !netLink.moveQueue.empty() || matchSession.Rolling())
    {
        return;
    }
    session.positionOwed = false;
    ++session.heals;
    const CMatch& here = matchSession.Match();
    LogLine("Sent the host's position: " + DescribePosition(here));
    QueueOutgoingMessage(BuildPositionMessage(here, AuthoritativePosition, session.sentMoves,
                                              session.receivedMoves, session.heals));
}

void AwaitHostPosition()
{
    session.awaitingPosition = true;
}

bool SessionInStep()
{
    return !session.positionOwed && !session.positionPending && !session.awaitingPosition;
}

bool PositionPending()
{
    return session.positionPending;
}

void ApplyPendingPosition()
{
    if (!session.positionPending || matchSession.Rolling() || screen.mode == MainMenu)
    {
        return;
    }
    session.positionPending = false;
    session.awaitingPosition = false;
    matchSession.SetPaused(false);
    const CMatch& taken = session.pendingPosition.match;
    if (!SamePosition(matchSession.Match(), taken))
    {
        LogLine("Here: " + DescribePosition(matchSession.Match()));
        LogLine("Took the host's position: " + DescribePosition(taken));
    }
    // What is queued now came after the position and is applied on it.
    matchSession.Replace(taken);
    // The host's counts of moves, seen from this end.
    session.sentMoves = session.pendingPosition.received;
    session.receivedMoves = session.pendingPosition.sent;
    session.heals = session.pendingPosition.heals;
}

void ShowNetNotice(const std::string& text, uint32_t ms)
{
    netStatus.notice = text;
    session.noticeUntil = ms == 0 ? 0 : NetMilliseconds() + ms;
}

void ExpireNetNotice()
{
    if (session.noticeUntil != 0 && NetMilliseconds() >= session.noticeUntil)
    {
        netStatus.notice.clear();
        session.noticeUntil = 0;
    }
}

bool MadeOnAReplacedBoard(const CMoveCheck& check)
{
    return IsHosting() && PeerCan(CapabilityChecks) && check.marked && check.heals < session.heals;
}
