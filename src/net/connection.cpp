#include "net/connection.h"

#include "common/log.h"
#include "common/settings.h"
#include "game/game.h"
#include "game/player.h"
#include "net/message_handler.h"
#include "net/message_stream.h"
#include "platform/sys_net.h"
#include "ui/console.h"

#include <cstring>

namespace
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
// Whether this instance hosts, fixed when the connection opens: the settings
// dialog may change the setting meanwhile, for the next connection only.
bool hosting = true;

CMessageQueue outgoing;
CMessageReader incoming;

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

void OpenHost()
{
    peerAddress.address = 0;
    if (!SysListen(mainSocket, peerAddress.port))
    {
        LogLine("Unable to listen on port " + std::to_string(peerAddress.port));
        game.netState = ResolveFailed;
        return;
    }
    LogLine("Waiting for client...");
}

void OpenJoiner()
{
    const std::string text = settings.GetIPAddress();
    const bool found = IsHostName(text) ? SysResolveHost(text, &peerAddress.address)
                                        : SysParseDottedAddress(text, &peerAddress.address);
    if (!found)
    {
        game.netState = ResolveFailed;
        LogLine("Unable to resolve host address");
        return;
    }
    LogLine("Waiting for host...");
}

void ConnectionEstablished()
{
    game.netState = Connected;
    LogLine("connection established");
    LogLine("loading...");
    localName = LocalPlayerName();
    QueueOutgoingMessage(BuildTextMessage(PlayerNameMessage, localName));
}

void ServiceHostConnecting()
{
    const SysSocket accepted = SysAccept(mainSocket);
    if (accepted == SysNoSocket)
    {
        return;
    }
    peerSocket = accepted;
    ConnectionEstablished();
}

// A refused attempt leaves its socket unusable; the next frame tries again
// on a fresh one, so a joiner started before the host still connects.
void ServiceJoinerConnecting()
{
    switch (SysConnectStep(mainSocket, peerAddress, ConnectWaitMicroseconds))
    {
    case SysConnectStatus::Connected:
        ConnectionEstablished();
        break;
    case SysConnectStatus::Refused:
        SysCloseSocket(mainSocket);
        mainSocket = SysTcpSocket();
        break;
    case SysConnectStatus::Pending:
        break;
    }
}

void FallBackToLocalGame()
{
    LogLine("connection closed... falling back to local game");
    ToggleConsoleInstant();
    if (settings.redIsLocal && game.currentPlayer == GreenSide)
    {
        game.SetCameraForSide(GreenSide);
    }
    else if (settings.greenIsLocal && game.currentPlayer == RedSide)
    {
        game.SetCameraForSide(RedSide);
    }
    settings.networkGame = false;
    settings.redIsLocal = true;
    settings.greenIsLocal = true;
    // The broken sockets and anything still queued are let go now, and
    // nothing is left to service: a network game chosen again later in the
    // settings must not meet this dead connection and fall back once more.
    CloseSockets();
    ClearQueues();
    game.netState = Idle;
}

// The head of moveQueue when it has come out of turn or cannot be applied.
void DropQueuedMove(const char* why)
{
    LogLine(why);
    game.moveQueue.erase(game.moveQueue.begin());
}

void ApplyQueuedUndo(CPlayer& mover)
{
    if (mover.selected != nullptr && mover.selected->rollDir != NoStep)
    {
        return;
    }
    if (mover.stepCount == 0)
    {
        DropQueuedMove("Dropped an undo with no step to take back");
        return;
    }
    game.UndoStep(true);
    game.moveQueue.erase(game.moveQueue.begin());
}

// The first step of a move selects its piece, seen from this end of the
// board; it waits until that piece is at rest, as the other instance's was
// when it chose it, so both count the same number of steps.
bool SelectQueuedPiece(CPlayer& mover, PickName received)
{
    CPiece* const piece = mover.FindPiece(MirroredPickName(game.currentPlayer, received));
    if (piece == nullptr || piece->captured)
    {
        DropQueuedMove("Dropped a step for a piece that cannot move");
        return false;
    }
    if (piece->rollDir != NoStep)
    {
        return false;
    }
    mover.Select(piece->pickName);
    return true;
}

void ApplyQueuedStep(CPlayer& mover, PickName received, StepDir direction)
{
    if (!mover.moving && !SelectQueuedPiece(mover, received))
    {
        return;
    }
    if (mover.selected != nullptr && mover.selected->rollDir != NoStep)
    {
        return;
    }
    if (!game.Step(direction))
    {
        DropQueuedMove("Dropped a step that the rules refuse");
        return;
    }
    game.moveQueue.erase(game.moveQueue.begin());
}

// Applies at most one queued step or undo of the other side per frame.
void ApplyQueuedMove()
{
    if (game.moveQueue.empty())
    {
        return;
    }
    if (!RemoteSideToMove())
    {
        DropQueuedMove("Dropped a move received out of turn");
        return;
    }
    CPlayer& mover = players[game.currentPlayer];
    const auto [piece, direction] = game.moveQueue.front();
    if (piece == QueuedUndo)
    {
        ApplyQueuedUndo(mover);
    }
    else
    {
        ApplyQueuedStep(mover, piece, direction);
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
    }
}

// Receives at most what completes the message being gathered; false when
// the connection has closed or broken.
bool ReceiveMessage()
{
    const SysIoResult result = SysReceive(activeSocket, incoming.Space(), incoming.SpaceLeft());
    switch (result.status)
    {
    case SysIoStatus::Done:
        incoming.Commit(result.bytes);
        if (incoming.HasMessage())
        {
            const MessageBuffer message = incoming.Take();
            std::memcpy(game.recvBuffer, message.data(), MessageBytes);
            game.HandleMessage();
        }
        return true;
    case SysIoStatus::WouldBlock:
        return true;
    case SysIoStatus::Closed:
    case SysIoStatus::Failed:
        break;
    }
    return false;
}

void ServiceConnected()
{
    activeSocket = hosting ? peerSocket : mainSocket;
    ApplyQueuedMove();
    SendQueuedMessage();
    if (!ReceiveMessage())
    {
        FallBackToLocalGame();
    }
}
} // namespace

void OpenConnection()
{
    SysNetStartup();
    CloseSockets();
    ClearQueues();
    ForgetPeerName();
    mainSocket = SysTcpSocket();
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
    LogLine("Connection closed");
    game.netState = Idle;
}

void ServiceConnection()
{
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

void QueueOutgoingMessage(const MessageBuffer& message)
{
    if (settings.networkGame && game.netState == Connected)
    {
        outgoing.Push(message);
    }
}

void SendPieceStep(PickName piece, StepDir direction)
{
    QueueOutgoingMessage(BuildPieceStepMessage(piece, direction));
}

void SendUndo()
{
    QueueOutgoingMessage(BuildUndoMessage());
}

void SendChatText(const std::string& text)
{
    QueueOutgoingMessage(BuildTextMessage(ChatTextMessage, text));
}

size_t OutgoingCount()
{
    return outgoing.Count();
}
