// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/connection.h"

#include "audio/sound_player.h"
#include "common/log.h"
#include "common/match_state.h"
#include "common/net_status.h"
#include "common/settings.h"
#include "common/translate.h"
#include "net/message_handler.h"
#include "net/message_stream.h"
#include "net/position.h"
#include "net/session.h"
#include "platform/sys_net.h"
#include "ui/console.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

CLinkState* netLink = nullptr;
NetHooks netHooks;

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
// The most connections accepted in one frame while the host waits for its
// player: connect-and-close probes are let go in the frame they are seen.
constexpr int MaxAcceptsPerFrame = 64;
// How long the host gives an accepted connection to send its player name
// before it lets it go for the next one waiting (a plain peer sends its
// name as soon as it is connected).
constexpr uint64_t NameWaitMs = 3000;

// What the log was last told of one kind of event: a line is written at
// most once a second per text, and the next one written counts the repeats
// left out meanwhile.
struct CLoggedEvent
{
    uint64_t at = 0;
    int leftOut = 0;
};

// Everything the connection keeps; a new run starts from a fresh value.
struct CConnectionState
{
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
    // Whether this instance hosts, fixed when the connection opens: the
    // settings dialog may change the setting meanwhile, for the next
    // connection only.
    bool hosting = true;

    CMessageQueue outgoing;
    CMessageReader incoming;

    // The joiner's way to the host: a host name being looked up, then
    // attempts paced by netTimings.joinRetryMs until the host answers or
    // joinGiveUpMs has passed.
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

    // The waiting screen: the host's addresses, looked up when it starts
    // listening, and what the lines last said (seconds waited, attempt).
    std::vector<std::string> hostAddresses;
    int64_t waitShownSeconds = -1;
    int waitShownAttempts = -1;
    NetState waitShownState = Idle;
    // The host's name message waits for the name of whoever connected
    // during the countdown: only the player the match waits for gets it.
    bool nameDeferred = false;
    // When the host accepted the connection whose name it waits for.
    uint64_t acceptedAt = 0;

    std::map<std::string, CLoggedEvent> logged;
};

CConnectionState conn;

// Logs `text` unless the same line was logged less than a second ago; a
// peer that keeps coming back cannot fill the log.
void LogEvent(const std::string& text)
{
    const uint64_t now = NetMilliseconds();
    auto found = conn.logged.find(text);
    if (found != conn.logged.end() && now - found->second.at < MillisecondsPerSecond)
    {
        ++found->second.leftOut;
        return;
    }
    CLoggedEvent& event = conn.logged[text];
    const int leftOut = event.leftOut;
    event = {now, 0};
    LogLine(leftOut == 0 ? text
                         : TextFormat(P_("%s (and %d more time)", "%s (and %d more times)", leftOut),
                                      text, leftOut));
}

std::string HostAndPort()
{
    return settings.GetIPAddress() + ":" + std::to_string(settings.network.port);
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
    SysCloseSocket(conn.peerSocket);
    SysCloseSocket(conn.mainSocket);
    conn.peerSocket = SysNoSocket;
    conn.mainSocket = SysNoSocket;
    conn.activeSocket = SysNoSocket;
}

void ClearQueues()
{
    conn.outgoing.Clear();
    conn.incoming.Clear();
    netLink->moveQueue.clear();
}

// Both families where the system allows it, so "::1" and IPv6 hosts reach
// this game as well as IPv4 ones.
void OpenHost()
{
    conn.mainSocket = SysListenAnyFamily(conn.peerAddress.port);
    if (conn.mainSocket == SysNoSocket)
    {
        LogLine("Unable to listen on port " + std::to_string(conn.peerAddress.port));
        netLink->state = ResolveFailed;
        return;
    }
    conn.hostAddresses = LocalAddresses();
    LogLine(_("Waiting for client..."));
}

void AddressFound()
{
    conn.addressKnown = true;
    conn.mainSocket = SysTcpSocket(conn.peerAddress.ipv6);
    LogLine(_("Waiting for host..."));
}

void ResolveFailedNow()
{
    netLink->state = ResolveFailed;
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
        conn.lookup = SysStartHostLookup(text);
        return;
    }
    if (!SysParseDottedAddress(text, &conn.peerAddress.address))
    {
        ResolveFailedNow();
        return;
    }
    AddressFound();
}

// Takes the conn.lookup's answer once it has one; false while it is still
// running or when it found nothing (netState is then ResolveFailed).
bool LookupDone()
{
    if (conn.addressKnown)
    {
        return true;
    }
    if (conn.lookup == nullptr || !conn.lookup->done.load(std::memory_order_acquire))
    {
        return false;
    }
    const bool found = conn.lookup->found;
    const SysInetAddress address = conn.lookup->address;
    conn.lookup.reset();
    if (!found)
    {
        ResolveFailedNow();
        return false;
    }
    conn.peerAddress.address = address.address;
    conn.peerAddress.ipv6 = address.ipv6;
    std::memcpy(conn.peerAddress.address6, address.address6, sizeof(address.address6));
    AddressFound();
    return true;
}

// The name message, with the handshake in its unused words.
void SendHandshake(bool resumes = false)
{
    conn.localName = LocalPlayerName();
    MessageBuffer message = BuildTextMessage(PlayerNameMessage, conn.localName);
    if (netSessionMarker)
    {
        CHandshake own = OwnHandshake();
        own.capabilities |= resumes ? HandshakeResumesMatch : 0u;
        StampHandshake(message, own);
    }
    QueueOutgoingMessage(message);
}

// A host whose match waits for its player sends its name only to that
// player, once its name message has shown who connected.
void ConnectionEstablished()
{
    netLink->state = Connected;
    LogEvent("connection established");
    PlaySound(SoundEvent::Connected);
    if (!conn.resuming)
    {
        LogEvent("loading...");
    }
    conn.lastReceivedAt = NetMilliseconds();
    conn.lastSentAt = conn.lastReceivedAt;
    conn.acceptedAt = conn.lastReceivedAt;
    conn.nameDeferred = conn.resuming && conn.hosting;
    if (!conn.nameDeferred)
    {
        SendHandshake();
    }
}

void ServiceConnected();

// Every connection waiting is accepted and served in the same frame until
// one of them stays open: a probe that connected and closed again is let go
// at once, and the player behind a burst of them is not kept waiting.
void ServiceHostConnecting()
{
    for (int i = 0; i < MaxAcceptsPerFrame && netLink->state == Connecting; ++i)
    {
        const SysSocket accepted = SysAccept(conn.mainSocket);
        if (accepted == SysNoSocket)
        {
            return;
        }
        conn.peerSocket = accepted;
        conn.peerAddressText = SysPeerAddressText(accepted);
        ConnectionEstablished();
        ServiceConnected();
    }
}

// The host has a player already: anyone else who connects is accepted and
// closed at once, rather than left waiting in the listen backlog.
// While the connection that is up has not named its player, the others
// wait in the listen backlog: one of them may be the player.
void RefuseFurtherConnections()
{
    if (netLink->state != Connected || !PeerNameReceived() || conn.nameDeferred)
    {
        return;
    }
    for (int i = 0; i < MaxRefusalsPerFrame; ++i)
    {
        const SysSocket extra = SysAccept(conn.mainSocket);
        if (extra == SysNoSocket)
        {
            return;
        }
        LogEvent("Refused a second connection from " + SysPeerAddressText(extra));
        SysCloseSocket(extra);
    }
}

// A connection that closes before its player name arrived (a port scanner,
// a mistyped joiner) never started a game: the host forgets it and goes on
// waiting on its listening socket.
void DropConnectionBeforeName(const char* why = " closed before its player name arrived")
{
    LogEvent("The connection from " + conn.peerAddressText + why);
    SysCloseSocket(conn.peerSocket);
    conn.peerSocket = SysNoSocket;
    conn.activeSocket = SysNoSocket;
    ClearQueues();
    ForgetPeerName();
    netLink->state = Connecting;
    LogEvent("Waiting for client...");
}

// A joiner's connection that the host closed before its name arrived: the
// host has a player, or its match waits for another one. One line, and
// the joiner stops trying.
void RefusedByHost()
{
    const std::string where = HostAndPort();
    CloseConnection();
    LogEvent("The game at " + where +
             " closed the connection before the game started: it has another player");
}

// A joiner that reached nobody within joinGiveUpMs stops trying. A match
// waiting for its peer to come back has its own countdown instead.
void GiveUpJoiningWhenDue()
{
    if (conn.resuming || netLink->state != Connecting ||
        NetMilliseconds() - conn.joinStartedAt < netTimings.joinGiveUpMs)
    {
        return;
    }
    CloseConnection();
    LogLine(TextFormat(_("No game hosted at %s"), HostAndPort()));
}

void AttemptRefused()
{
    SysCloseSocket(conn.mainSocket);
    conn.mainSocket = SysTcpSocket(conn.peerAddress.ipv6);
    ++conn.attempts;
    conn.nextAttemptAt = NetMilliseconds() + netTimings.joinRetryMs;
    if (!conn.resuming)
    {
        LogLine(TextFormat(_("Waiting for host %s (attempt %d)"), HostAndPort(), conn.attempts));
    }
}

// A refused attempt leaves its socket unusable; the next attempt, paced by
// joinRetryMs, goes out on a fresh one, so a joiner started before the host
// still connects.
void ServiceJoinerConnecting()
{
    if (LookupDone() && NetMilliseconds() >= conn.nextAttemptAt)
    {
        switch (SysConnectStep(conn.mainSocket, conn.peerAddress, ConnectWaitMicroseconds))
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
    LogLine(_("connection closed... falling back to local game"));
    ShowNetNotice(_("Connection lost: both sides are played here now"));
    // The view turns behind the side to move when that side was the other
    // player's: it is played here now.
    const int toMove = matchSession->Match().SideToMove();
    if (!matchSession->PlayedHere(toMove) && netHooks.placeViewForSide != nullptr)
    {
        netHooks.placeViewForSide(toMove);
    }
    settings.network.networkGame = false;
    settings.players.redIsLocal = true;
    settings.players.greenIsLocal = true;
    matchSession->PlayAllHere();
    // The broken sockets and anything still queued are let go now, and
    // nothing is left to service: a network game chosen again later in the
    // settings must not meet this dead connection and fall back once more.
    CloseSockets();
    ClearQueues();
    conn.resuming = false;
    netStatus->waiting.clear();
    matchSession->SetPaused(false);
    netLink->state = Idle;
}

// A lost connection in a running match with a peer that comes back: the
// host keeps listening, the joiner tries again, and the countdown runs.
bool CanResume()
{
    return PeerCan(CapabilityReconnect) && screen->mode != MainMenu &&
           !matchSession->Match().IsOver();
}

// Lets the broken connection go and waits for a new one. The moves received
// before stay queued; whatever was not yet sent is lost, and the host's
// position sent on the return settles both boards.
void BeginReconnect()
{
    // A new connection made during the countdown that broke again (the
    // host refused it) is tried again only after joinRetryMs.
    const bool again = conn.resuming;
    if (!conn.resuming)
    {
        conn.resuming = true;
        conn.lostAt = NetMilliseconds();
        conn.lostPeer = PeerHandshake();
        conn.lostName = RemotePlayerName();
        conn.shownSeconds = -1;
        matchSession->SetPaused(true);
        LogLine("Connection lost, waiting " +
                std::to_string(netTimings.reconnectMs / MillisecondsPerSecond) + " s for " +
                conn.lostName + " to come back");
    }
    conn.incoming.Clear();
    conn.outgoing.Clear();
    if (conn.hosting)
    {
        SysCloseSocket(conn.peerSocket);
        conn.peerSocket = SysNoSocket;
    }
    else
    {
        SysCloseSocket(conn.mainSocket);
        conn.mainSocket = SysTcpSocket(conn.peerAddress.ipv6);
        conn.nextAttemptAt = again ? NetMilliseconds() + netTimings.joinRetryMs : 0;
    }
    conn.nameDeferred = false;
    conn.activeSocket = SysNoSocket;
    netLink->state = Connecting;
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
    const uint64_t elapsed = NetMilliseconds() - conn.lostAt;
    if (elapsed >= netTimings.reconnectMs)
    {
        LogLine(TextFormat(_("%s did not come back"), conn.lostName));
        FallBackToLocalGame();
        return;
    }
    const auto seconds = static_cast<int64_t>(
        (netTimings.reconnectMs - elapsed + MillisecondsPerSecond - 1) / MillisecondsPerSecond);
    if (seconds != conn.shownSeconds)
    {
        conn.shownSeconds = seconds;
        netStatus->waiting =
            "Waiting for " + conn.lostName + " to come back: " + std::to_string(seconds) + " s";
    }
}

// What became of the head of moveQueue in one try.
enum class QueuedMoveOutcome
{
    Waiting, // a roll is under way; tried again next frame
    Applied,
    Dropped, // out of turn or impossible: let go, the next may be tried now
};

// The head of moveQueue when it has come out of turn or cannot be applied.
// Either way the sender's check, when it made one, is compared.
CommandKind CommandOfAgreement(AgreementKind kind)
{
    switch (kind)
    {
    case AgreementOfferDraw:
        return CommandKind::OfferDraw;
    case AgreementTakeBack:
        return CommandKind::TakeBack;
    case AgreementAccept:
        return CommandKind::AcceptOffer;
    case AgreementDecline:
        return CommandKind::DeclineOffer;
    default:
        return CommandKind::Resign;
    }
}

const char* AgreementWords(AgreementKind kind)
{
    switch (kind)
    {
    case AgreementOfferDraw:
        return " offers a draw";
    case AgreementTakeBack:
        return " asks to take back a move";
    case AgreementAccept:
        return " accepted";
    case AgreementDecline:
        return " declined";
    default:
        return " resigned";
    }
}

AgreementKind AgreementOfCommand(CommandKind kind)
{
    switch (kind)
    {
    case CommandKind::OfferDraw:
        return AgreementOfferDraw;
    case CommandKind::TakeBack:
        return AgreementTakeBack;
    case CommandKind::AcceptOffer:
        return AgreementAccept;
    case CommandKind::DeclineOffer:
        return AgreementDecline;
    default:
        return AgreementResign;
    }
}

QueuedMoveOutcome DropQueuedMove(const char* why)
{
    LogLine(why);
    const CQueuedMove move = netLink->moveQueue.front();
    netLink->moveQueue.erase(netLink->moveQueue.begin());
    VerifyReceivedMove(move, false);
    return QueuedMoveOutcome::Dropped;
}

QueuedMoveOutcome AppliedQueuedMove()
{
    const CQueuedMove move = netLink->moveQueue.front();
    netLink->moveQueue.erase(netLink->moveQueue.begin());
    VerifyReceivedMove(move, true);
    return QueuedMoveOutcome::Applied;
}

QueuedMoveOutcome ApplyQueuedUndo(CCommand command)
{
    if (matchSession->Match().Move().stepCount == 0)
    {
        return DropQueuedMove("Dropped an undo with no step to take back");
    }
    command.kind = CommandKind::Undo;
    if (matchSession->Submit(command) != StepAllowed)
    {
        return DropQueuedMove("Dropped an undo with no step to take back");
    }
    return AppliedQueuedMove();
}

// The first step of a move names the piece it selects, seen from this end
// of the board (a peer on the same colour names the mirrored piece); the
// steps after it move the piece selected then, whatever they name. The
// direction came in the mover's own view.
QueuedMoveOutcome ApplyQueuedStep(CCommand command, PickName received, StepDir direction)
{
    const CMatch& match = matchSession->Match();
    const int side = command.side;
    if (!match.Move().moving)
    {
        const PickName name = MirroredPickName(side, received);
        if (SideOfName(name) != side || match.Piece(side, IndexOfName(name)).captured)
        {
            return DropQueuedMove("Dropped a step for a piece that cannot move");
        }
        command.index = IndexOfName(name);
    }
    command.kind = CommandKind::Step;
    command.dir = ToRedView(side, direction);
    if (matchSession->Submit(command) != StepAllowed)
    {
        return DropQueuedMove("Dropped a step that the rules refuse");
    }
    return AppliedQueuedMove();
}

// Each move waits until no roll is under way, as the other instance's
// board was at rest when it was made there, so both count alike.
QueuedMoveOutcome ApplyQueuedMove()
{
    const uint32_t agreement = netLink->moveQueue.front().agreement;
    if (agreement != 0)
    {
        if (matchSession->Rolling())
        {
            return QueuedMoveOutcome::Waiting;
        }
        netLink->moveQueue.erase(netLink->moveQueue.begin());
        CCommand command;
        command.origin = CommandOrigin::Network;
        command.side = RemoteSide();
        command.kind = CommandOfAgreement(static_cast<AgreementKind>(agreement));
        if (matchSession->Submit(command) != StepAllowed)
        {
            LogLine("Dropped an offer or answer that the match refuses");
            return QueuedMoveOutcome::Dropped;
        }
        LogLine(RemotePlayerName() + AgreementWords(static_cast<AgreementKind>(agreement)));
        return QueuedMoveOutcome::Applied;
    }
    if (!RemoteSideToMove())
    {
        return DropQueuedMove("Dropped a move received out of turn");
    }
    if (matchSession->Rolling())
    {
        return QueuedMoveOutcome::Waiting;
    }
    const CMatch& match = matchSession->Match();
    CCommand command;
    command.origin = CommandOrigin::Network;
    command.side = match.SideToMove();
    command.index = match.Move().selected;
    const CQueuedMove move = netLink->moveQueue.front();
    return move.piece == QueuedUndo ? ApplyQueuedUndo(command)
                                    : ApplyQueuedStep(command, move.piece, move.direction);
}

// A step or undo goes out stamped with its check, and only when it can go
// out at all: a move made while no connection is up is not counted.
void SendMove(MessageBuffer message)
{
    if (settings.network.networkGame && netLink->state == Connected)
    {
        // A marked step or undo carries its check: its sequence number and
        // the checksum of the position after it.
        if (netSessionMarker)
        {
            ++netLink->counts.sent;
            StampMoveCheck(message, netLink->counts.sent, PositionChecksum(matchSession->Match()),
                           netLink->counts.heals);
        }
        conn.outgoing.Push(message);
    }
}

// With a peer that times out a silent connection, a keep-alive goes out
// when nothing else has for keepAliveMs.
void SendKeepAliveWhenDue()
{
    if (PeerCan(CapabilityKeepAlive) && conn.outgoing.Empty() &&
        NetMilliseconds() - conn.lastSentAt >= netTimings.keepAliveMs)
    {
        conn.outgoing.Push(BuildKeepAliveMessage());
    }
}

// Sends what is left of the oldest queued message; a short send keeps the
// rest for the next frame, a failed one is tried again then.
void SendQueuedMessage()
{
    if (conn.outgoing.Empty())
    {
        return;
    }
    const SysIoResult result =
        SysSend(conn.activeSocket, conn.outgoing.Pending(), conn.outgoing.PendingBytes());
    if (result.status == SysIoStatus::Done)
    {
        conn.outgoing.Sent(result.bytes);
        conn.lastSentAt = NetMilliseconds();
    }
}

// Reads every whole message waiting, up to MaxMessagesPerFrame, and hands
// each to HandlePeerMessage; every receive asks only for what completes the
// message being gathered. False when the connection has closed or broken.
// A message that closes the connection itself (a game start that fails)
// ends the reading.
bool ReceiveMessages()
{
    for (int handled = 0; handled < MaxMessagesPerFrame && netLink->state == Connected;)
    {
        const SysIoResult result =
            SysReceive(conn.activeSocket, conn.incoming.Space(), conn.incoming.SpaceLeft());
        if (result.status == SysIoStatus::WouldBlock)
        {
            return true;
        }
        if (result.status != SysIoStatus::Done)
        {
            return false;
        }
        conn.lastReceivedAt = NetMilliseconds();
        conn.incoming.Commit(result.bytes);
        if (conn.incoming.HasMessage())
        {
            HandlePeerMessage(conn.incoming.Take());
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
           NetMilliseconds() - conn.lastReceivedAt >= netTimings.silenceMs;
}

void ServiceConnected()
{
    conn.activeSocket = conn.hosting ? conn.peerSocket : conn.mainSocket;
    ApplyPendingPosition();
    ApplyQueuedMoves();
    SendOwedPosition();
    SendKeepAliveWhenDue();
    SendQueuedMessage();
    if (!ReceiveMessages())
    {
        if (conn.hosting && !PeerNameReceived())
        {
            DropConnectionBeforeName();
        }
        else if (!conn.hosting && !PeerNameReceived() && !conn.resuming)
        {
            RefusedByHost();
        }
        else
        {
            LoseConnection();
        }
        return;
    }
    // A connection that names no player in time makes way for the next.
    const bool nameAwaited = conn.resuming ? conn.nameDeferred : !PeerNameReceived();
    if (conn.hosting && nameAwaited && NetMilliseconds() - conn.acceptedAt >= NameWaitMs)
    {
        if (conn.resuming)
        {
            LogEvent("The connection from " + conn.peerAddressText + " sent no player name");
            BeginReconnect();
        }
        else
        {
            DropConnectionBeforeName(" sent no player name");
        }
        return;
    }
    // Others are turned away only after the player's connection was read:
    // when it has just closed, whoever connects next may be the one who
    // comes back.
    if (conn.hosting)
    {
        RefuseFurtherConnections();
    }
    if (netLink->state == Connected && PeerFellSilent())
    {
        LogLine("No word from " + RemotePlayerName() + " for " +
                std::to_string(netTimings.silenceMs / MillisecondsPerSecond) + " s");
        LoseConnection();
    }
}
// The most addresses the waiting screen lists; a machine with more lists
// the first ones.
constexpr size_t MaxShownAddresses = 8;

void ClearWaitLines()
{
    netStatus->waitLines.clear();
    conn.waitShownSeconds = -1;
    conn.waitShownAttempts = -1;
    conn.waitShownState = Idle;
}

// The waiting screen's lines, written again only when what they say
// changes: once a second, at each attempt, at the connection's state.
void UpdateWaitLines()
{
    if (!NetWaiting())
    {
        if (!netStatus->waitLines.empty())
        {
            ClearWaitLines();
        }
        return;
    }
    const int64_t seconds =
        static_cast<int64_t>((NetMilliseconds() - conn.joinStartedAt) / MillisecondsPerSecond);
    if (seconds == conn.waitShownSeconds && conn.attempts == conn.waitShownAttempts &&
        netLink->state == conn.waitShownState)
    {
        return;
    }
    conn.waitShownSeconds = seconds;
    conn.waitShownAttempts = conn.attempts;
    conn.waitShownState = netLink->state;
    std::vector<std::string>& lines = netStatus->waitLines;
    lines.clear();
    const std::string waited = TextFormat(_("Waited %d s"), seconds);
    if (conn.hosting)
    {
        lines.push_back(netLink->state == Connected
                            ? "A player connected from " + conn.peerAddressText
                            : "Hosting on port " + std::to_string(conn.peerAddress.port) +
                                  " - waiting for a player");
        if (conn.hostAddresses.empty())
        {
            lines.emplace_back(_("No network address found: a joiner on this machine uses 127.0.0.1"));
        }
        else
        {
            lines.emplace_back(_("A joiner can use:"));
            for (size_t i = 0; i < conn.hostAddresses.size() && i < MaxShownAddresses; ++i)
            {
                lines.push_back(conn.hostAddresses[i]);
            }
        }
        lines.push_back(waited);
        lines.emplace_back(_("Esc or Cancel stops hosting"));
        return;
    }
    const uint32_t retry = std::max<uint32_t>(1, netTimings.joinRetryMs);
    const uint32_t total = std::max<uint32_t>(1, netTimings.joinGiveUpMs / retry);
    const uint32_t attempt = std::min<uint32_t>(static_cast<uint32_t>(conn.attempts) + 1, total);
    lines.push_back(netLink->state == Connected
                        ? "Connected to " + HostAndPort()
                        : "Joining " + HostAndPort() + ", attempt " + std::to_string(attempt) +
                              " of " + std::to_string(total) + " - Esc cancels");
    lines.push_back(waited);
}
} // namespace

std::vector<std::string> LocalAddresses()
{
    return SysLocalAddresses();
}

bool NetWaiting()
{
    return screen->mode == MainMenu && settings.network.networkGame && !conn.resuming &&
           (netLink->state == Starting || netLink->state == Connecting ||
            netLink->state == Connected);
}

void CancelWaiting()
{
    if (netLink->state == Idle)
    {
        return;
    }
    LogLine(conn.hosting ? _("Stopped hosting") : _("Stopped joining"));
    CloseConnection();
}

void OpenConnection()
{
    SysNetStartup();
    CloseSockets();
    ClearQueues();
    ForgetPeerName();
    ResetSession();
    settings.KeepLocalIdentity();
    conn.lookup.reset();
    conn.addressKnown = false;
    conn.resuming = false;
    conn.attempts = 0;
    conn.joinStartedAt = NetMilliseconds();
    conn.nextAttemptAt = 0;
    conn.peerAddress = {};
    conn.peerAddress.port = settings.network.port;
    conn.hosting = settings.network.hostGame;
    if (conn.hosting)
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
    conn.lookup.reset();
    conn.addressKnown = false;
    conn.resuming = false;
    matchSession->SetPaused(false);
    netStatus->notice.clear();
    ClearWaitLines();
    netStatus->waiting.clear();
    if (screen->mode == MainMenu)
    {
        settings.ForgetLocalIdentity();
    }
    LogLine("Connection closed");
    netLink->state = Idle;
}

void ServiceConnection()
{
    SendMovesMadeHere();
    ExpireNetNotice();
    if (conn.resuming)
    {
        ServiceCountdown();
    }
    switch (netLink->state)
    {
    case Idle:
        break;
    case Starting:
        LogLine("Starting network game");
        netLink->state = Connecting;
        OpenConnection();
        break;
    case Connecting:
        if (conn.hosting)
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
    UpdateWaitLines();
}

bool IsHosting()
{
    return conn.hosting;
}

bool AwaitingReturningPeer()
{
    return conn.resuming && netLink->state == Connected;
}

// The host takes back the same run by its instance number, or a new run
// of the program with the same player's name (the player restarted it);
// either must speak the session, to take the host's position. The joiner
// takes back only the same run of its host: a new one knows nothing of the
// match, which then goes on here.
void ReturningPeerName(const MessageBuffer& message)
{
    const std::string name = ReadMessageText(message);
    const CHandshake returning =
        netSessionMarker ? HeededHandshake(ReadHandshake(message), name) : CHandshake{};
    const bool resumable = returning.marked && (returning.capabilities & CapabilityReconnect) != 0;
    const bool sameRun = resumable && returning.instance == conn.lostPeer.instance;
    const bool samePlayer = conn.hosting && resumable && name == conn.lostName;
    if (!sameRun && !samePlayer)
    {
        if (conn.hosting)
        {
            LogEvent(resumable || name != conn.lostName
                         ? "Refused a connection from " + name + " during the match with " +
                               conn.lostName
                         : "Refused a connection from " + name +
                               ": its program cannot take the match over");
            BeginReconnect();
            return;
        }
        LogLine("The game at " + HostAndPort() + " is a new one, not the match with " +
                conn.lostName);
        FallBackToLocalGame();
        return;
    }
    conn.resuming = false;
    netStatus->waiting.clear();
    SetPeerHandshake(returning);
    const std::string text = TextFormat(_("%s is back: the match goes on"), conn.lostName);
    LogLine(text);
    ShowNetNotice(text, netTimings.silenceMs);
    // The host plays on at once; the joiner once it has the host's position.
    if (conn.hosting)
    {
        conn.nameDeferred = false;
        SendHandshake(true);
        matchSession->SetPaused(false);
        SendOwnPosition();
    }
    else
    {
        AwaitHostPosition();
    }
}

bool NetInStep()
{
    return settings.network.networkGame && netLink->state == Connected && !conn.resuming &&
           SessionInStep();
}

void QueueOutgoingMessage(const MessageBuffer& message)
{
    SendMovesMadeHere();
    if (settings.network.networkGame && netLink->state == Connected)
    {
        conn.outgoing.Push(message);
    }
}

void SendMovesMadeHere()
{
    for (const CCommand& command : matchSession->TakeOutbox())
    {
        if (command.kind == CommandKind::Step)
        {
            SendMove(BuildPieceStepMessage(PickNameOf(command.side, command.index),
                                           ToRedView(command.side, command.dir)));
        }
        else if (command.kind == CommandKind::Undo)
        {
            SendMove(BuildUndoMessage());
        }
        else if (command.kind >= CommandKind::Resign && PeerCan(CapabilityAgreements) &&
                 settings.network.networkGame && netLink->state == Connected)
        {
            conn.outgoing.Push(BuildAgreementMessage(AgreementOfCommand(command.kind), command.side));
        }
    }
}

void SendChatText(const std::string& text)
{
    QueueOutgoingMessage(BuildTextMessage(ChatTextMessage, text));
}

size_t OutgoingCount()
{
    return conn.outgoing.Count();
}

void ApplyQueuedMoves()
{
    // Moves queued behind the host's position wait until it is taken.
    if (PositionPending())
    {
        return;
    }
    for (int drops = 0; drops < MaxDropsPerFrame && !netLink->moveQueue.empty(); ++drops)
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
    conn = CConnectionState{};
    if (netLink != nullptr)
    {
        *netLink = CLinkState{};
    }
    ForgetPeerName();
    ResetSession();
    netTimings = CNetTimings();
    netSessionMarker = true;
}
