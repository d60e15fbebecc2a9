// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/connection.h"

#include "audio/sound_player.h"
#include "common/log.h"
#include "common/settings.h"
#include "game/game.h"
#include "game/player.h"
#include "net/message_handler.h"
#include "net/message_stream.h"
#include "net/session.h"
#include "platform/sys_net.h"
#include "ui/console.h"

#include <cstring>
#include <memory>

namespace
{
// The most whole messages read in one frame: a flood drains at this rate
// without holding the frame up, and bytes a peer keeps sending are still
// read in bounded work per frame.
constexpr int MaxMessagesPerFrame = 256;
// The most queued moves dropped in one frame, so that a flood of steps that
// cannot apply is let go as fast as it is read.
constexpr int MaxDropsPerFrame = MaxMessagesPerFrame;
// The most further connection attempts turned away in one frame.
constexpr int MaxRefusalsPerFrame = 16;
constexpr uint64_t MillisecondsPerSecond = 1000;

// The host's listening socket, or the joiner's connecting socket.
SysSocket mainSocket = SysNoSocket;
// The host's accepted connection.
SysSocket peerSocket = SysNoSocket;
// peerSocket on the host, mainSocket on the joiner; chosen at every pass.
SysSocket activeSocket = SysNoSocket;
// The settings' port, and the host's address for the joiner.
SysInetAddress peerAddress;
// The local player's name, kept for the name message.
std::string localName;
// Where the host's accepted connection comes from, for log lines.
std::string peerAddressText;
// Whether this instance hosts, fixed when the connection opens: the settings
// dialog may change the setting meanwhile, for the next connection only.
bool hosting = true;

CMessageQueue outgoing;
CMessageReader incoming;

// The joiner's way to the host: a host name being looked up, then attempts
// paced by netTimings.joinRetryMs until the host answers or joinGiveUpMs
// has passed.
std::shared_ptr<SysHostLookup> lookup;
bool addressKnown = false;
uint64_t joinStartedAt = 0;
uint64_t nextAttemptAt = 0;
int attempts = 0;

// When the connection that is up last brought or took a message.
uint64_t lastReceivedAt = 0;
uint64_t lastSentAt = 0;

// A match whose connection was lost, waiting for the same peer to return.
bool resuming = false;
uint64_t lostAt = 0;
CHandshake lostPeer;
std::string lostName;
int64_t shownSeconds = -1;

std::string HostAndPort()
{
    return settings.GetIPAddress() + ":" + std::to_string(settings.port);
}


// Characters above '9' make the address a host name; compared as signed
// 8-bit values, so bytes from 128 up do not count.
bool IsHostName(const std::string& text)
{
    for (const char c : text)
    {
        if (static_cast<signed char>(c) > '9')
        {
            return true;
        }
    }
    return false;
}

void CloseSockets()
{
    SysCloseSocket(peerSocket);
    SysCloseSocket(mainSocket);
    peerSocket = SysNoSocket;
    mainSocket = SysNoSocket;
    activeSocket = SysNoSocket;
}

void ClearQueues()
{
    outgoing.Clear();
    incoming.Clear();
    game.moveQueue.clear();
}

// Both families where the system allows it, so "::1" and IPv6 hosts reach
// this game as well as IPv4 ones.
void OpenHost()
{
    mainSocket = SysListenAnyFamily(peerAddress.port);
    if (mainSocket == SysNoSocket)
    {
        LogLine("Unable to listen on port " + std::to_string(peerAddress.port));
        game.netState = ResolveFailed;
        return;
    }
    LogLine("Waiting for client...");
}

void AddressFound()
{
    addressKnown = true;
    mainSocket = SysTcpSocket(peerAddress.ipv6);
    LogLine("Waiting for host...");
}

void ResolveFailedNow()
{
    game.netState = ResolveFailed;
    LogLine("Unable to resolve host address");
}

// A dotted address is read at once; a host name (letters, or the colons of
// an IPv6 address) is looked up on a thread of its own, so that a slow name
// service never holds up a frame.
void OpenJoiner()
{
    const std::string text = settings.GetIPAddress();
    if (IsHostName(text))
    {
        lookup = SysStartHostLookup(text);
        return;
    }
    if (!SysParseDottedAddress(text, &peerAddress.address))
    {
        ResolveFailedNow();
        return;
    }
    AddressFound();
}

// Takes the lookup's answer once it has one; false while it is still
// running or when it found nothing (netState is then ResolveFailed).
bool LookupDone()
{
    if (addressKnown)
    {
        return true;
    }
    if (lookup == nullptr || !lookup->done.load(std::memory_order_acquire))
    {
        return false;
    }
    const bool found = lookup->found;
    const SysInetAddress address = lookup->address;
    lookup.reset();
    if (!found)
    {
        ResolveFailedNow();
        return false;
    }
    peerAddress.address = address.address;
    peerAddress.ipv6 = address.ipv6;
    std::memcpy(peerAddress.address6, address.address6, sizeof(address.address6));
    AddressFound();
    return true;
}

// The name message, with the handshake in its unused words.
void SendHandshake()
{
    localName = LocalPlayerName();
    MessageBuffer message = BuildTextMessage(PlayerNameMessage, localName);
    if (netSessionMarker)
    {
        StampHandshake(message, OwnHandshake());
    }
    QueueOutgoingMessage(message);
}

void ConnectionEstablished()
{
    game.netState = Connected;
    LogLine("connection established");
    PlaySound(SoundEvent::Connected);
    if (!resuming)
    {
        LogLine("loading...");
    }
    lastReceivedAt = NetMilliseconds();
    lastSentAt = lastReceivedAt;
    SendHandshake();
}

void ServiceHostConnecting()
{
    const SysSocket accepted = SysAccept(mainSocket);
    if (accepted == SysNoSocket)
    {
        return;
    }
    peerSocket = accepted;
    peerAddressText = SysPeerAddressText(accepted);
    ConnectionEstablished();
}

// The host has a player already: anyone else who connects is accepted and
// closed at once, rather than left waiting in the listen backlog.
void RefuseFurtherConnections()
{
    for (int i = 0; i < MaxRefusalsPerFrame; ++i)
    {
        const SysSocket extra = SysAccept(mainSocket);
        if (extra == SysNoSocket)
        {
            return;
        }
        LogLine("Refused a second connection from " + SysPeerAddressText(extra));
        SysCloseSocket(extra);
    }
}

// A connection that closes before its player name arrived (a port scanner,
// a mistyped joiner) never started a game: the host forgets it and goes on
// waiting on its listening socket.
void DropConnectionBeforeName()
{
    LogLine("The connection from " + peerAddressText + " closed before its player name arrived");
    SysCloseSocket(peerSocket);
    peerSocket = SysNoSocket;
    activeSocket = SysNoSocket;
    ClearQueues();
    ForgetPeerName();
    game.netState = Connecting;
    LogLine("Waiting for client...");
}

// A joiner that reached nobody within joinGiveUpMs stops trying. A match
// waiting for its peer to come back has its own countdown instead.
void GiveUpJoiningWhenDue()
{
    if (resuming || game.netState != Connecting ||
        NetMilliseconds() - joinStartedAt < netTimings.joinGiveUpMs)
    {
        return;
    }
    CloseConnection();
    LogLine("No game hosted at " + HostAndPort());
}

void AttemptRefused()
{
    SysCloseSocket(mainSocket);
    mainSocket = SysTcpSocket(peerAddress.ipv6);
    ++attempts;
    nextAttemptAt = NetMilliseconds() + netTimings.joinRetryMs;
    if (!resuming)
    {
        LogLine("Waiting for host " + HostAndPort() + " (attempt " + std::to_string(attempts) +
                ")");
    }
}

// A refused attempt leaves its socket unusable; the next attempt, paced by
// joinRetryMs, goes out on a fresh one, so a joiner started before the host
// still connects.
void ServiceJoinerConnecting()
{
    if (LookupDone() && NetMilliseconds() >= nextAttemptAt)
    {
        switch (SysConnectStep(mainSocket, peerAddress, ConnectWaitMicroseconds))
        {
        case SysConnectStatus::Connected:
            ConnectionEstablished();
            return;
        case SysConnectStatus::Refused:
            AttemptRefused();
            break;
        case SysConnectStatus::Pending:
            break;
        }
    }
    GiveUpJoiningWhenDue();
}

// The match goes on at this computer; a HUD line says so, and the console
// stays as the player left it rather than opening over the chat box.
void FallBackToLocalGame()
{
    LogLine("connection closed... falling back to local game");
    ShowNetNotice("Connection lost: both sides are played here now");
    // The camera turns behind the side to move when that side was the other
    // player's: it is played here now.
    if (!SidePlayedHere(game.currentPlayer))
    {
        game.SetCameraForSide(game.currentPlayer);
    }
    settings.networkGame = false;
    settings.redIsLocal = true;
    settings.greenIsLocal = true;
    // The broken sockets and anything still queued are let go now, and
    // nothing is left to service: a network game chosen again later in the
    // settings must not meet this dead connection and fall back once more.
    CloseSockets();
    ClearQueues();
    resuming = false;
    game.matchPaused = false;
    game.netState = Idle;
}

// A lost connection in a running match with a peer that comes back: the
// host keeps listening, the joiner tries again, and the countdown runs.
bool CanResume()
{
    return PeerCan(CapabilityReconnect) && game.mode != MainMenu && game.winner == NoWinner;
}

// Lets the broken connection go and waits for a new one. The moves received
// before stay queued; whatever was not yet sent is lost, and the host's
// position sent on the return settles both boards.
void BeginReconnect()
{
    if (!resuming)
    {
        resuming = true;
        lostAt = NetMilliseconds();
        lostPeer = PeerHandshake();
        lostName = RemotePlayerName();
        shownSeconds = -1;
        game.matchPaused = true;
        LogLine("Connection lost, waiting " +
                std::to_string(netTimings.reconnectMs / MillisecondsPerSecond) + " s for " +
                lostName + " to come back");
    }
    incoming.Clear();
    outgoing.Clear();
    if (hosting)
    {
        SysCloseSocket(peerSocket);
        peerSocket = SysNoSocket;
    }
    else
    {
        SysCloseSocket(mainSocket);
        mainSocket = SysTcpSocket(peerAddress.ipv6);
        nextAttemptAt = 0;
    }
    activeSocket = SysNoSocket;
    game.netState = Connecting;
}

void LoseConnection()
{
    PlaySound(SoundEvent::ConnectionLost);
    if (CanResume())
    {
        BeginReconnect();
    }
    else
    {
        FallBackToLocalGame();
    }
}

// Every frame of a lost match: the HUD line counts down; when the time is
// up the match goes on at this computer.
void ServiceCountdown()
{
    const uint64_t elapsed = NetMilliseconds() - lostAt;
    if (elapsed >= netTimings.reconnectMs)
    {
        LogLine(lostName + " did not come back");
        FallBackToLocalGame();
        return;
    }
    const auto seconds =
        static_cast<int64_t>((netTimings.reconnectMs - elapsed + MillisecondsPerSecond - 1) /
                             MillisecondsPerSecond);
    if (seconds != shownSeconds)
    {
        shownSeconds = seconds;
        ShowNetNotice("Connection lost, waiting " + std::to_string(seconds) + " s for " +
                      lostName + " to come back");
    }
}

// What became of the head of moveQueue in one try.
enum class QueuedMoveOutcome
{
    Waiting, // its piece is still rolling; tried again next frame
    Applied,
    Dropped, // out of turn or impossible: let go, the next may be tried now
};

// The head of moveQueue when it has come out of turn or cannot be applied.
// Either way the sender's check, when it made one, is compared.
QueuedMoveOutcome DropQueuedMove(const char* why)
{
    LogLine(why);
    const CQueuedMove move = game.moveQueue.front();
    game.moveQueue.erase(game.moveQueue.begin());
    VerifyReceivedMove(move, false);
    return QueuedMoveOutcome::Dropped;
}

QueuedMoveOutcome AppliedQueuedMove()
{
    const CQueuedMove move = game.moveQueue.front();
    game.moveQueue.erase(game.moveQueue.begin());
    VerifyReceivedMove(move, true);
    return QueuedMoveOutcome::Applied;
}

bool Rolling(const CPlayer& mover)
{
    return mover.selected != nullptr && mover.selected->rollDir != NoStep;
}

QueuedMoveOutcome ApplyQueuedUndo(CPlayer& mover)
{
    if (Rolling(mover))
    {
        return QueuedMoveOutcome::Waiting;
    }
    if (mover.stepCount == 0)
    {
        return DropQueuedMove("Dropped an undo with no step to take back");
    }
    game.UndoStep(true);
    return AppliedQueuedMove();
}

// The first step of a move selects its piece, seen from this end of the
// board; it waits until that piece is at rest, as the other instance's was
// when it chose it, so both count the same number of steps.
QueuedMoveOutcome ApplyQueuedStep(CPlayer& mover, PickName received, StepDir direction)
{
    if (!mover.moving)
    {
        CPiece* const piece = mover.FindPiece(MirroredPickName(game.currentPlayer, received));
        if (piece == nullptr || piece->captured)
        {
            return DropQueuedMove("Dropped a step for a piece that cannot move");
        }
        if (piece->rollDir != NoStep)
        {
            return QueuedMoveOutcome::Waiting;
        }
        mover.Select(piece->pickName);
    }
    if (Rolling(mover))
    {
        return QueuedMoveOutcome::Waiting;
    }
    if (!game.Step(direction))
    {
        return DropQueuedMove("Dropped a step that the rules refuse");
    }
    return AppliedQueuedMove();
}

QueuedMoveOutcome ApplyQueuedMove()
{
    if (!RemoteSideToMove())
    {
        return DropQueuedMove("Dropped a move received out of turn");
    }
    CPlayer& mover = players[game.currentPlayer];
    const CQueuedMove move = game.moveQueue.front();
    return move.piece == QueuedUndo ? ApplyQueuedUndo(mover)
                                    : ApplyQueuedStep(mover, move.piece, move.direction);
}

// With a peer that times out a silent connection, a keep-alive goes out
// when nothing else has for keepAliveMs.
void SendKeepAliveWhenDue()
{
    if (PeerCan(CapabilityKeepAlive) && outgoing.Empty() &&
        NetMilliseconds() - lastSentAt >= netTimings.keepAliveMs)
    {
        outgoing.Push(BuildKeepAliveMessage());
    }
}

// Sends what is left of the oldest queued message; a short send keeps the
// rest for the next frame, a failed one is tried again then.
void SendQueuedMessage()
{
    if (outgoing.Empty())
    {
        return;
    }
    const SysIoResult result = SysSend(activeSocket, outgoing.Pending(), outgoing.PendingBytes());
    if (result.status == SysIoStatus::Done)
    {
        outgoing.Sent(result.bytes);
        lastSentAt = NetMilliseconds();
    }
}

// Reads every whole message waiting, up to MaxMessagesPerFrame, and hands
// each to HandleMessage; every receive asks only for what completes the
// message being gathered. False when the connection has closed or broken.
// A message that closes the connection itself (a game start that fails)
// ends the reading.
bool ReceiveMessages()
{
    for (int handled = 0; handled < MaxMessagesPerFrame && game.netState == Connected;)
    {
        const SysIoResult result = SysReceive(activeSocket, incoming.Space(), incoming.SpaceLeft());
        if (result.status == SysIoStatus::WouldBlock)
        {
            return true;
        }
        if (result.status != SysIoStatus::Done)
        {
            return false;
        }
        lastReceivedAt = NetMilliseconds();
        incoming.Commit(result.bytes);
        if (incoming.HasMessage())
        {
            const MessageBuffer message = incoming.Take();
            std::memcpy(game.recvBuffer, message.data(), MessageBytes);
            game.HandleMessage();
            ++handled;
        }
    }
    return true;
}

// A peer known to send keep-alives that has been silent for silenceMs is
// taken for gone (a pulled cable, a suspended machine). A peer without the
// marker is never timed out.
bool PeerFellSilent()
{
    return PeerCan(CapabilityKeepAlive) &&
           NetMilliseconds() - lastReceivedAt >= netTimings.silenceMs;
}

void ServiceConnected()
{
    activeSocket = hosting ? peerSocket : mainSocket;
    if (hosting)
    {
        RefuseFurtherConnections();
    }
    ApplyPendingPosition();
    ApplyQueuedMoves();
    SendOwedPosition();
    SendKeepAliveWhenDue();
    SendQueuedMessage();
    if (!ReceiveMessages())
    {
        if (hosting && !PeerNameReceived())
        {
            DropConnectionBeforeName();
        }
        else
        {
            LoseConnection();
        }
        return;
    }
    if (game.netState == Connected && PeerFellSilent())
    {
        LogLine("No word from " + RemotePlayerName() + " for " +
                std::to_string(netTimings.silenceMs / MillisecondsPerSecond) + " s");
        LoseConnection();
    }
}
} // namespace

void OpenConnection()
{
    SysNetStartup();
    CloseSockets();
    ClearQueues();
    ForgetPeerName();
    ResetSession();
    settings.KeepLocalIdentity();
    lookup.reset();
    addressKnown = false;
    resuming = false;
    attempts = 0;
    joinStartedAt = NetMilliseconds();
    nextAttemptAt = 0;
    peerAddress = {};
    peerAddress.port = settings.port;
    hosting = settings.hostGame;
    if (hosting)
    {
        OpenHost();
    }
    else
    {
        OpenJoiner();
    }
}

void CloseConnection()
{
    CloseSockets();
    ClearQueues();
    ForgetPeerName();
    ResetSession();
    lookup.reset();
    addressKnown = false;
    resuming = false;
    game.matchPaused = false;
    game.netNotice.clear();
    if (game.mode == MainMenu)
    {
        settings.ForgetLocalIdentity();
    }
    LogLine("Connection closed");
    game.netState = Idle;
}

void ServiceConnection()
{
    ExpireNetNotice();
    if (resuming)
    {
        ServiceCountdown();
    }
    switch (game.netState)
    {
    case Idle:
        break;
    case Starting:
        LogLine("Starting network game");
        game.netState = Connecting;
        OpenConnection();
        ToggleConsoleInstant();
        break;
    case Connecting:
        if (hosting)
        {
            ServiceHostConnecting();
        }
        else
        {
            ServiceJoinerConnecting();
        }
        break;
    case Connected:
        ServiceConnected();
        break;
    case ResolveFailed:
        CloseConnection();
        break;
    }
}

bool IsHosting()
{
    return hosting;
}

bool AwaitingReturningPeer()
{
    return resuming && game.netState == Connected;
}

void ReturningPeerName(const MessageBuffer& message)
{
    const CHandshake returning = ReadHandshake(message);
    if (!returning.marked || returning.instance != lostPeer.instance)
    {
        LogLine("Refused a connection from another player during the match");
        BeginReconnect();
        return;
    }
    resuming = false;
    SetPeerHandshake(returning);
    const std::string text = lostName + " is back: the match goes on";
    LogLine(text);
    ShowNetNotice(text, netTimings.silenceMs);
    // The host plays on at once; the joiner once it has the host's position.
    if (hosting)
    {
        game.matchPaused = false;
        SendOwnPosition();
    }
    else
    {
        AwaitHostPosition();
    }
}

bool NetInStep()
{
    return settings.networkGame && game.netState == Connected && !resuming && SessionInStep();
}

void QueueOutgoingMessage(const MessageBuffer& message)
{
    if (settings.networkGame && game.netState == Connected)
    {
        outgoing.Push(message);
    }
}

// A step or undo goes out stamped with its check, and only when it can go
// out at all: a move made while no connection is up is not counted.
void SendMove(MessageBuffer message)
{
    if (settings.networkGame && game.netState == Connected)
    {
        if (netSessionMarker)
        {
            StampOutgoingMove(message);
        }
        outgoing.Push(message);
    }
}

void SendPieceStep(PickName piece, StepDir direction)
{
    SendMove(BuildPieceStepMessage(piece, direction));
}

void SendUndo()
{
    SendMove(BuildUndoMessage());
}

void SendChatText(const std::string& text)
{
    QueueOutgoingMessage(BuildTextMessage(ChatTextMessage, text));
}

size_t OutgoingCount()
{
    return outgoing.Count();
}

void ApplyQueuedMoves()
{
    for (int drops = 0; drops < MaxDropsPerFrame && !game.moveQueue.empty(); ++drops)
    {
        if (ApplyQueuedMove() != QueuedMoveOutcome::Dropped)
        {
            return;
        }
    }
}

void ResetNetState()
{
    CloseSockets();
    ClearQueues();
    ForgetPeerName();
    peerAddress = SysInetAddress();
    peerAddressText.clear();
    localName.clear();
    hosting = true;
    ResetSession();
    lookup.reset();
    addressKnown = false;
    joinStartedAt = 0;
    nextAttemptAt = 0;
    attempts = 0;
    lastReceivedAt = 0;
    lastSentAt = 0;
    resuming = false;
    lostAt = 0;
    lostPeer = CHandshake();
    lostName.clear();
    shownSeconds = -1;
    netTimings = CNetTimings();
    netSessionMarker = true;
}
