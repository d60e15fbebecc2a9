// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lobby_client.h"

#include "app/command_line.h"
#include "common/log.h"
#include "common/settings.h"
#include "net/connection.h"
#include "net/ice_bridge.h"
#include "net/lan_games.h"
#include "net/link_state.h"
#include "platform/sys_ice.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>

namespace
{
// Connects the lobby to the console's log and to the start of a network game. One LobbyClient
// value is shared by the console commands, which call into its lobby, and by ServiceLobby, which
// compares the lobby's state, members and chat with what was last logged and prints the
// difference. An Accepted event creates an IcePairing; ServicePairing then sends the local ICE
// description, takes the partner's and starts the game over the bridge. The pairing is serviced
// before the lobby's state is looked at, so it carries on after the lobby goes offline.
const char* const ColourNames[2] = {"Red", "Green"};

// A game agreed in the lobby: the two players' ICE agents swap their
// descriptions through the lobby, then the game's own connection runs over
// the stream through the bridge, the inviter hosting.
struct IcePairing
{
    // The nick as the lobby gives it, not escaped: it is compared with event.nick and passed to
    // SendIce.
    std::string partner;
    bool hostSide = false;
    int32_t colour = 0; // the side played here
    SysIceHandle ice = 0;
    // Each of these three flags stays true once set: the description goes out once, one remote
    // description is taken, and the game is started once.
    bool sent = false;
    bool remoteSet = false;
    bool started = false;
    // The last state ServicePairing saw. Starting at Gathering means that a fresh agent's
    // gathering does not count as a change.
    SysIceState shown = SysIceState::Gathering;
    CIceBridge bridge;
    // The bridge was opened over the ICE handle, so it is closed while that handle is still open.
    ~IcePairing()
    {
        bridge.Close();
        SysIceClose(ice);
    }
};

struct LobbyClient
{
    CLobby lobby;
    std::unique_ptr<IcePairing> pairing;
    std::map<std::string, int32_t> invitedAs; // an inviter's nick: the colour offered
    // These shown values hold what the log already says. A line is written when the lobby differs
    // from them, which keeps a per-frame call from repeating itself.
    LobbyState shownState = LobbyState::Offline;
    std::string lastLine; // the newest line logged, to find it again
    std::set<std::string> membersShown;
    bool hostingShown = false;
};

LobbyClient client;

// For the log alone. Map keys, comparisons and calls into the lobby use the raw text, because an
// escaped nick might no longer match.
std::string Shown(const std::string& text)
{
    return EscapeForDisplay(text);
}

std::string LocalName()
{
    return settings.GetPlayerName(settings.players.redIsLocal ? 0 : 1);
}

std::string GameVersion()
{
    // The prefix is 11 characters with its space, so what is returned starts at index 11. A text
    // without the prefix is returned whole.
    const std::string prefix = "Valdoran3D ";
    const std::string text = VersionText();
    return text.compare(0, prefix.size(), prefix) == 0 ? text.substr(prefix.size()) : text;
}

void LogState()
{
    const LobbyState state = client.lobby.State();
    if (state == client.shownState)
    {
        return;
    }
    // Recorded for the silent states too, so that going from InRoom through Connecting to InRoom
    // logs the second arrival.
    client.shownState = state;
    switch (state)
    {
    case LobbyState::InRoom:
        LogLine("[lobby] In the lobby as " + Shown(client.lobby.Nick()));
        break;
    case LobbyState::Failed:
        LogLine("[lobby] Not connected: " + Shown(client.lobby.Error()));
        break;
    case LobbyState::Connecting:
    case LobbyState::Offline:
        break;
    }
}

void LogChat()
{
    const auto& chat = client.lobby.Chat();
    // The kept lines are a window of the newest: find where the last one
    // logged now is.
    size_t from = 0;
    if (!client.lastLine.empty())
    {
        for (size_t i = chat.size(); i > 0; --i)
        {
            // The newline marks where the nick ends: without it, nick "ab" saying "c" would equal
            // nick "a" saying "bc".
            if (chat[i - 1].nick + '\n' + chat[i - 1].text == client.lastLine)
            {
                from = i;
                break;
            }
        }
    }
    for (size_t i = from; i < chat.size(); ++i)
    {
        LogLine("[lobby] " + Shown(chat[i].nick) + ": " + Shown(chat[i].text));
        client.lastLine = chat[i].nick + '\n' + chat[i].text;
    }
}

void LogMembers()
{
    // Two passes over the two sets: a nick present now but not shown has arrived, and one shown
    // but not present now has left. After Join has cleared membersShown, everyone already in the
    // room is logged as here.
    std::set<std::string> now;
    for (const auto& [nick, member] : client.lobby.Members())
    {
        now.insert(nick);
        if (client.membersShown.count(nick) == 0)
        {
            LogLine("[lobby] " + Shown(nick) + " is here");
        }
    }
    for (const std::string& nick : client.membersShown)
    {
        if (now.count(nick) == 0)
        {
            LogLine("[lobby] " + Shown(nick) + " left");
        }
    }
    client.membersShown = now;
}

// The STUN server of the settings ("address:port", numeric), if any. A
// relay needs credentials that the settings do not hold.
SysIceServers ServersFromSettings()
{
    SysIceServers servers;
    // The port is what follows the last colon. Without a colon, or with a host name in place of a
    // dotted address, the servers stay as they were constructed.
    const size_t colon = settings.network.stunServer.rfind(':');
    uint32_t address = 0;
    if (colon != std::string::npos &&
        SysParseDottedAddress(settings.network.stunServer.substr(0, colon), &address))
    {
        servers.stunAddress = settings.network.stunServer.substr(0, colon);
        servers.stunPort = static_cast<uint16_t>(
            std::strtoul(settings.network.stunServer.substr(colon + 1).c_str(), nullptr, 10));
    }
    return servers;
}

void BeginPairing(const std::string& partner, bool hostSide, int32_t colour)
{
    // Assigning the new pairing destroys an earlier one, which closes its bridge and ICE agent
    // before SysIceOpen runs for this one.
    client.pairing = std::make_unique<IcePairing>();
    client.pairing->partner = partner;
    client.pairing->hostSide = hostSide;
    client.pairing->colour = colour;
    client.pairing->ice = SysIceOpen(hostSide, ServersFromSettings());
    LogLine("[lobby] Finding a way to " + Shown(partner) + "...");
}

// The game starts once both descriptions are known: the inviter hosts on
// its port, the invited joins the bridge's loopback port.
void StartPairedGame(IcePairing& pairing)
{
    settings.network.networkGame = true;
    // Exactly one side is local: colour 0 plays red here, any other value green.
    settings.players.redIsLocal = pairing.colour == 0;
    settings.players.greenIsLocal = pairing.colour != 0;
    settings.network.hostGame = pairing.hostSide;
    if (pairing.hostSide)
    {
        // The inviter's side moves first. Only the hosting end sets this here.
        settings.players.firstPlayer = pairing.colour;
        pairing.bridge.OpenHostEnd(pairing.ice, settings.network.port);
    }
    else
    {
        // The bridge has to be open before LocalPort is read, since the game is then pointed at
        // that port on this machine.
        pairing.bridge.OpenJoinerEnd(pairing.ice);
        settings.SetIPAddress("127.0.0.1");
        settings.network.port = pairing.bridge.LocalPort();
    }
    // As Start Game in the main menu does for a network game: the frame
    // loop connects, and the match starts when the other name arrives.
    CloseConnection();
    // Set after the old connection is closed, so that Starting is the state the frame loop finds.
    netLink->state = Starting;
    pairing.started = true;
}

// Runs the pairing whether or not the lobby is still there: a lost lobby
// ends no game.
void ServicePairing()
{
    if (!client.pairing)
    {
        return;
    }
    IcePairing& pairing = *client.pairing;
    SysIcePump();
    // An empty description means there is nothing to send yet. Both that and a failed SendIce
    // leave sent false, so the next frame tries again.
    if (!pairing.sent)
    {
        const std::string description = SysIceLocalDescription(pairing.ice);
        pairing.sent = !description.empty() && client.lobby.SendIce(pairing.partner, description);
    }
    if (pairing.remoteSet && !pairing.started)
    {
        StartPairedGame(pairing);
    }
    // Serviced on each pass, also after the start, because the game's traffic runs through the
    // bridge for as long as the pairing exists.
    pairing.bridge.Service();
    const SysIceState state = SysIceCurrentState(pairing.ice);
    // Only a change of state is logged, so a lasting connection or failure gives one line.
    if (state != pairing.shown)
    {
        pairing.shown = state;
        if (state == SysIceState::Connected)
        {
            const bool relayed = SysIceRoute(pairing.ice) == "relay";
            LogLine("[lobby] Connected to " + Shown(pairing.partner) +
                    (relayed ? " through the relay" : " directly"));
        }
        else if (state == SysIceState::Failed)
        {
            LogLine("[lobby] No way to " + Shown(pairing.partner) + " was found");
        }
    }
}

void LogEvents()
{
    for (const LobbyEvent& event : client.lobby.TakeEvents())
    {
        const std::string nick = Shown(event.nick);
        switch (event.kind)
        {
        case LobbyEventKind::Invited:
            // The raw nick is the key, so a second invitation from the same player replaces the
            // colour of the first.
            client.invitedAs[event.nick] = event.colour;
            // The colour indexes ColourNames and so must be 0 or 1.
            LogLine("[lobby] " + nick + " invites you to a game as " + ColourNames[event.colour] +
                    ": lobby accept " + nick + " or lobby decline " + nick);
            break;
        case LobbyEventKind::Accepted:
            LogLine("[lobby] " + nick + " accepted your invitation");
            // The inviter keeps the colour it plays locally; the invitation offered the other one.
            // With red local, this side is 0 and the invited player was offered 1.
            BeginPairing(event.nick, true, settings.players.redIsLocal ? 0 : 1);
            break;
        case LobbyEventKind::Declined:
            LogLine("[lobby] " + nick + " declined your invitation");
            break;
        case LobbyEventKind::IceDescription:
            // A description counts only from the partner of the current pairing, and only until
            // one has been taken. If the ICE agent refuses it, remoteSet stays false and a later
            // one from the partner is tried.
            if (client.pairing && client.pairing->partner == event.nick &&
                !client.pairing->remoteSet)
            {
                client.pairing->remoteSet =
                    SysIceSetRemoteDescription(client.pairing->ice, event.text);
            }
            break;
        }
    }
}

void Announce()
{
    // True just while a hosted game waits for its joiner. Once the link leaves Connecting the
    // value turns false, and the announcement is withdrawn by the same call.
    const bool hosting = settings.network.networkGame && settings.network.hostGame && netLink->state == Connecting;
    if (hosting != client.hostingShown)
    {
        client.lobby.Host(hosting, settings.players.redIsLocal ? 0 : 1, GameVersion());
        client.hostingShown = hosting;
    }
}

void Join(const std::string& password)
{
    if (settings.network.lobbyDomain.empty())
    {
        LogLine("[lobby] No lobby is set: lobby_domain in the settings file names one");
        return;
    }
    LobbyLogin login;
    login.domain = settings.network.lobbyDomain;
    login.server = settings.network.lobbyServer;
    login.port = settings.network.lobbyPort;
    login.account = settings.network.lobbyAccount;
    login.password = password;
    login.trustFile = settings.network.lobbyTrustFile;
    login.nick = LocalName();
    // Without this, a shownState left at Failed by an earlier try would hide a new failure that
    // comes at once. Clearing hostingShown makes Announce repeat a waiting game in the newly
    // joined room.
    client.shownState = LobbyState::Connecting;
    client.hostingShown = false;
    client.membersShown.clear();
    client.lastLine.clear();
    if (client.lobby.Open(login))
    {
        LogLine("[lobby] Connecting to " + Shown(settings.network.lobbyDomain));
    }
}

void Who()
{
    if (client.lobby.State() != LobbyState::InRoom)
    {
        LogLine("[lobby] Not in the lobby (lobby join)");
        return;
    }
    LogLine("[lobby] " + std::to_string(client.lobby.Members().size()) + " others here:");
    for (const auto& [nick, member] : client.lobby.Members())
    {
        LogLine("  " + Shown(nick) +
                (member.hosting ? std::string(" hosts a game as ") + ColourNames[member.colour] +
                                      ", version " + Shown(member.version)
                                : std::string()));
    }
}
} // namespace

void ServiceLobby()
{
    // Comes before the Offline return, so that a pairing is still serviced when there is no lobby.
    ServicePairing();
    if (client.lobby.State() == LobbyState::Offline)
    {
        return;
    }
    SysXmppPump(0);
    client.lobby.Service();
    // The order shapes the log: the state first, then arrivals, then chat, so that a newcomer is
    // named as here before their first words appear.
    LogState();
    if (client.lobby.State() == LobbyState::InRoom)
    {
        Announce();
        LogMembers();
        LogChat();
        LogEvents();
    }
}

bool IsLobbyCommand(const std::string& text)
{
    const std::string word = "lobby";
    if (text.size() < word.size())
    {
        return false;
    }
    for (size_t i = 0; i < word.size(); ++i)
    {
        // The cast matters because tolower is undefined for negative values, which a plain char
        // can hold for bytes above 127.
        if (std::tolower(static_cast<unsigned char>(text[i])) != word[i])
        {
            return false;
        }
    }
    // The word must end there: "LOBBY who" is a command, "lobbyist" is not. The size test comes
    // first, so the character is read only when there is one.
    return text.size() == word.size() || text[word.size()] == ' ';
}

namespace
{
// A command's verb in lower case and its argument as typed.
void SplitCommand(const std::string& words, std::string* verb, std::string* argument)
{
    // For "  Say  Hi all", start is 2, rest is "Say  Hi all", the verb becomes "say" and the
    // argument "Hi all". Spaces inside or after the argument are kept, so a password may contain
    // them.
    const size_t start = words.find_first_not_of(' ');
    const std::string rest = start == std::string::npos ? "" : words.substr(start);
    const size_t space = rest.find(' ');
    *verb = rest.substr(0, space);
    for (char& c : *verb)
    {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const size_t from =
        space == std::string::npos ? std::string::npos : rest.find_first_not_of(' ', space);
    *argument = from == std::string::npos ? "" : rest.substr(from);
}
} // namespace

std::string LobbyCommandShown(const std::string& words)
{
    std::string verb;
    std::string argument;
    SplitCommand(words, &verb, &argument);
    // The account's password is typed after "join" and shown as stars.
    if (verb == "join")
    {
        // SplitCommand has lowered the verb, so "JOIN" is hidden as well. The four stars are fixed
        // and do not tell the password's length.
        return argument.empty() ? "lobby join" : "lobby join ****";
    }
    return "lobby" + (verb.empty() ? "" : " " + verb) + (argument.empty() ? "" : " " + argument);
}

void RunLobbyCommand(const std::string& words)
{
    std::string verb;
    std::string argument;
    SplitCommand(words, &verb, &argument);
    if (verb == "join")
    {
        Join(argument);
    }
    else if (verb == "leave")
    {
        // The pairing is left alone here, so a game already agreed goes on; ResetLobby is what
        // ends it.
        client.lobby.Close();
        client.shownState = LobbyState::Offline;
        LogLine("[lobby] Left the lobby");
    }
    else if (verb == "say")
    {
        if (!client.lobby.Say(argument))
        {
            LogLine("[lobby] Not sent: not in the lobby, or not one line of at most " +
                    std::to_string(LobbyChatMaxBytes) + " bytes");
        }
    }
    else if (verb == "invite" || verb == "accept" || verb == "decline")
    {
        // An invitation offers the colour the local player does not have: 1 when red is local,
        // else 0.
        const bool done = verb == "invite"
                              ? client.lobby.Invite(argument, settings.players.redIsLocal ? 1 : 0)
                              : client.lobby.Answer(argument, verb == "accept");
        if (!done)
        {
            LogLine("[lobby] " + Shown(argument) +
                    (verb == "invite" ? " is not in the lobby" : " has not invited you"));
        }
    }
    else if (verb.empty() || verb == "who")
    {
        Who();
    }
    else
    {
        LogLine("[lobby] lobby join [PASSWORD], leave, who, say TEXT, invite NAME, accept NAME, "
                "decline NAME");
    }
}

const CLobby& RunLobby()
{
    return client.lobby;
}

void ResetLobby()
{
    // Destroys the pairing, and with it the bridge and the ICE agent.
    client.pairing.reset();
    client.invitedAs.clear();
    client.lobby.Close();
    client.shownState = LobbyState::Offline;
    client.lastLine.clear();
    client.membersShown.clear();
    client.hostingShown = false;
}
