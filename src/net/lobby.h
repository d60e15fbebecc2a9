// SPDX-License-Identifier: GPL-3.0-or-later
// The lobby: one chat room on an XMPP server where players meet. This game
// logs in (with an account, or anonymously at guest.DOMAIN), joins the room
// lobby@lobby.DOMAIN under the player's name, and keeps who is there, which
// of them host a game (colour and version, never an address), the room's
// chat, and the invitations between two players and their answers. All of
// it comes from other people's programs: a stanza is used only when it
// comes from the room, its nick and texts are within their caps and of
// their form, and it was not cut short; anything else is refused and
// counted. Texts are shown through EscapeForDisplay (net/lan_games.h).
#pragma once

#include "platform/sys_xmpp.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

constexpr const char* LobbyNamespace = "urn:valdoran3d:lobby:0";
constexpr size_t LobbyNickMaxBytes = 32;
constexpr size_t LobbyChatMaxBytes = 300;
constexpr size_t LobbyVersionMaxBytes = 32;
constexpr size_t LobbyIdMaxBytes = 16;
constexpr size_t LobbyChatKept = 50; // the newest chat lines kept
constexpr size_t LobbyMembersMax = 200;
// An ICE description (credentials and candidates as SDP text) between two
// paired players: at most this many bytes of printable ASCII and line ends.
constexpr size_t LobbyIceMaxBytes = 4096;

struct LobbyLogin
{
    std::string domain;    // the XMPP domain, e.g. "party.lan"
    std::string server;    // the host to connect to; empty: the domain
    uint16_t port = 0;     // 0: the default
    std::string account;   // "name" for name@domain; empty: anonymous
    std::string password;  // the account's, never stored by the lobby
    std::string trustFile; // a certificate to trust besides the system's
    std::string nick;      // the name in the room
};

struct LobbyMember
{
    bool hosting = false; // announces a game
    int32_t colour = 0;   // the game's host colour: 0 red, 1 green
    std::string version;
};

struct LobbyChatLine
{
    std::string nick;
    std::string text;
};

enum class LobbyEventKind
{
    Invited,  // `nick` invites this player, who is to play `colour`
    Accepted, // `nick` accepted this player's invitation
    Declined, // `nick` declined it
    // `nick`, paired with this player by an accepted invitation, sent its
    // ICE description `text` (already checked for its size and bytes).
    IceDescription,
};

struct LobbyEvent
{
    LobbyEventKind kind = LobbyEventKind::Invited;
    std::string nick;
    int32_t colour = 0;
    std::string text;
};

enum class LobbyState
{
    Offline,
    Connecting, // logging in and joining the room
    InRoom,
    Failed, // Error() says why
};

class CLobby
{
  public:
    CLobby() = default;
    ~CLobby();
    CLobby(const CLobby&) = delete;
    CLobby& operator=(const CLobby&) = delete;

    // Starts logging in; false at once when the login is not usable (no
    // domain, a nick out of form).
    bool Open(const LobbyLogin& login);
    void Close();

    // Takes what arrived (after SysXmppPump) and answers the room: call once
    // a frame.
    void Service();

    LobbyState State() const { return state; }
    SysXmppHandle Connection() const { return handle; }
    const std::string& Error() const { return error; }
    const std::string& Nick() const { return nick; }

    // This player's game announced to the room, or withdrawn.
    void Host(bool hosting, int32_t colour, const std::string& version);

    // A chat line to the room; false when not in the room or the text is
    // empty, over LobbyChatMaxBytes or holds control characters.
    bool Say(const std::string& text);

    // Invites `other` to a game where it plays `colour`; an answer comes as
    // an Accepted or Declined event. False when `other` is not in the room.
    bool Invite(const std::string& other, int32_t colour);
    // Answers `other`'s open invitation; false when there is none.
    bool Answer(const std::string& other, bool accept);

    // Sends this side's ICE description to `other`, to whom an accepted
    // invitation pairs this player; only `other` receives it (it holds
    // addresses: the room never sees it). False when not paired or the
    // description is over LobbyIceMaxBytes or not of its form.
    bool SendIce(const std::string& other, const std::string& description);

    // Everyone in the room but this player, by nick.
    const std::map<std::string, LobbyMember>& Members() const { return members; }
    const std::deque<LobbyChatLine>& Chat() const { return chat; }
    std::vector<LobbyEvent> TakeEvents();
    // How many stanzas were refused as forged, oversized or malformed.
    size_t Refused() const { return refused; }

  private:
    void SendPresence();
    void OnPresence(const SysXmppStanza& stanza);
    void OnMessage(const SysXmppStanza& stanza);
    // The nick of a sender inside the room; false for any other sender.
    bool RoomNick(const SysXmlElement& element, std::string* from) const;

    SysXmppHandle handle = 0;
    LobbyState state = LobbyState::Offline;
    std::string error;
    std::string room; // lobby@lobby.DOMAIN
    std::string nick;
    bool joinSent = false;
    bool hosting = false;
    int32_t hostColour = 0;
    std::string version;
    uint32_t nextId = 1;
    std::map<std::string, LobbyMember> members;
    std::deque<LobbyChatLine> chat;
    std::map<std::string, std::string> invitationsIn;  // nick -> id
    std::map<std::string, std::string> invitationsOut; // nick -> id
    std::vector<LobbyEvent> events;
    std::map<std::string, bool> partners; // paired by an accepted invitation
    size_t refused = 0;
};

// Whether a text from the lobby may be used: at most `maxBytes`, at least
// one byte, no control characters (UTF-8 passes; it is shown escaped).
bool LobbyTextForm(const std::string& text, size_t maxBytes);
