// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/lobby.h"

#include <algorithm>

namespace
{
// Keeps one player's place in a chat room over an XMPP client connection. Open starts the
// connection; Service, called repeatedly, sends the join once the client is online, then hands
// arrived stanzas to OnPresence and OnMessage, which update the members, chat, invitations and
// events that the caller reads. Two players become partners when one side's Answer accepts and the
// other side's OnMessage matches that answer to its open invitation. Only partners may exchange
// ICE descriptions, and both SendIce and OnMessage check this.
const char* const MucNamespace = "http://jabber.org/protocol/muc";
const char* const MucUserNamespace = "http://jabber.org/protocol/muc#user";
const char* const ColourWords[2] = {"red", "green"};

SysXmlElement Element(const std::string& name, std::map<std::string, std::string> attributes = {})
{
    SysXmlElement element;
    element.name = name;
    element.attributes = std::move(attributes);
    return element;
}

// Writes `colour` only on an exact match: "red" gives 0, "green" gives 1, and "Red" or an empty
// word gives false.
bool ReadColour(const std::string& word, int32_t* colour)
{
    for (int32_t side = 0; side < 2; ++side)
    {
        if (word == ColourWords[side])
        {
            *colour = side;
            return true;
        }
    }
    return false;
}

// Ids made by Invite fit with room to spare: a uint32_t prints as at most 10 digits.
bool IdForm(const std::string& id)
{
    return !id.empty() && id.size() <= LobbyIdMaxBytes &&
           std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IceForm(const std::string& text)
{
    return !text.empty() && text.size() <= LobbyIceMaxBytes &&
           std::all_of(text.begin(), text.end(),
                       [](char c)
                       {
                           // Bytes from 0x80 up are refused here, unlike in LobbyTextForm, and so
                           // is a tab: line ends are the only control characters let through.
                           const auto byte = static_cast<unsigned char>(c);
                           return (byte >= 0x20 && byte < 0x7f) || c == '\r' || c == '\n';
                       });
}

bool VersionForm(const std::string& value)
{
    return !value.empty() && value.size() <= LobbyVersionMaxBytes &&
           std::all_of(value.begin(), value.end(),
                       [](char c)
                       {
                           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                                  (c >= 'A' && c <= 'Z') || c == '.' || c == '+' || c == '-' ||
                                  c == '~' || c == '_';
                       });
}
} // namespace

bool LobbyTextForm(const std::string& text, size_t maxBytes)
{
    return !text.empty() && text.size() <= maxBytes &&
           std::none_of(text.begin(), text.end(),
                        [](char c)
                        {
                            // Where char is signed, the UTF-8 byte 0xC3 would compare as -61,
                            // below 0x20, and be refused as a control character; as unsigned it is
                            // 195 and passes.
                            const auto byte = static_cast<unsigned char>(c);
                            return byte < 0x20 || byte == 0x7f;
                        });
}

CLobby::~CLobby()
{
    Close();
}

bool CLobby::Open(const LobbyLogin& login)
{
    // Comes before any state is set, since Close puts the state back to Offline and would wipe out
    // a Failed set earlier.
    Close();
    // A nick is a resource of the room's address: no '/' or '@' in it
    // keeps it from naming another address.
    if (login.domain.empty() || !LobbyTextForm(login.nick, LobbyNickMaxBytes) ||
        login.nick.find_first_of("/@") != std::string::npos)
    {
        state = LobbyState::Failed;
        error = "the lobby's domain or the player's name is not usable";
        return false;
    }
    SysXmppLogin xmpp;
    xmpp.jid = login.account.empty() ? "guest." + login.domain : login.account + "@" + login.domain;
    xmpp.password = login.password;
    xmpp.server = login.server.empty() ? login.domain : login.server;
    xmpp.port = login.port;
    xmpp.trustFile = login.trustFile;
    handle = SysXmppOpen(xmpp);
    room = "lobby@lobby." + login.domain;
    nick = login.nick;
    state = handle != 0 ? LobbyState::Connecting : LobbyState::Failed;
    error = handle != 0 ? "" : "the lobby's client could not be made";
    return handle != 0;
}

// Can be called repeatedly: without a handle it only resets. Events not yet taken are lost. The
// hosting flag, colour and version stay, so a later Open announces the same game on joining; the
// last error, the refused count and nextId stay too.
void CLobby::Close()
{
    if (handle != 0)
    {
        if (state == LobbyState::InRoom)
        {
            SysXmppSend(handle,
                        Element("presence", {{"to", room + "/" + nick}, {"type", "unavailable"}}));
            // The connection is closed right after, so this is the last turn the goodbye gets to
            // go out.
            SysXmppPump(0);
        }
        SysXmppClose(handle);
    }
    handle = 0;
    state = LobbyState::Offline;
    joinSent = false;
    members.clear();
    chat.clear();
    invitationsIn.clear();
    invitationsOut.clear();
    partners.clear();
    events.clear();
}

// Serves for joining and for later changes of the announced game. Each presence states the whole
// of it: one without a game element tells the others that hosting has ended, because their
// OnPresence replaces the entry it had.
void CLobby::SendPresence()
{
    SysXmlElement presence = Element("presence", {{"to", room + "/" + nick}});
    // The join element and its request for at most 20 old chat lines go out until one send
    // succeeds; later presences leave them out.
    if (!joinSent)
    {
        SysXmlElement muc = Element("x", {{"xmlns", MucNamespace}});
        muc.children.push_back(Element("history", {{"maxstanzas", "20"}}));
        presence.children.push_back(muc);
    }
    // A hosted game is announced by its colour and version alone.
    if (hosting)
    {
        presence.children.push_back(
            Element("game", {{"xmlns", LobbyNamespace},
                             {"hosting", "yes"},
                             {"colour", ColourWords[hostColour == 1 ? 1 : 0]},
                             {"version", version}}));
    }
    // A failed send leaves joinSent false, so the next Service tries the join again.
    if (SysXmppSend(handle, presence))
    {
        joinSent = true;
    }
}

void CLobby::Service()
{
    if (handle == 0)
    {
        return;
    }
    const SysXmppState xmpp = SysXmppCurrentState(handle);
    if (xmpp == SysXmppState::Failed)
    {
        // Entered once per failure: an error already set, such as a refused name, is kept and not
        // overwritten by the connection's own.
        if (state != LobbyState::Failed)
        {
            state = LobbyState::Failed;
            error = SysXmppError(handle);
            members.clear();
        }
        return;
    }
    if (xmpp == SysXmppState::Online && !joinSent)
    {
        SendPresence();
    }
    for (const SysXmppStanza& stanza : SysXmppTake(handle))
    {
        // Checked before the name, so that a stanza cut short is never read as if it were whole.
        if (stanza.truncated)
        {
            ++refused;
        }
        else if (stanza.element.name == "presence")
        {
            OnPresence(stanza);
        }
        else if (stanza.element.name == "message")
        {
            OnMessage(stanza);
        }
        else if (stanza.element.name == "iq" && stanza.element.Attribute("type") == "get" &&
                 stanza.element.Child("ping", "urn:xmpp:ping") != nullptr)
        {
            // The reply repeats the request's id, by which the asker matches it to its ping.
            SysXmppSend(handle, Element("iq", {{"type", "result"},
                                               {"id", stanza.element.Attribute("id")},
                                               {"to", stanza.element.Attribute("from")}}));
        }
    }
}

bool CLobby::RoomNick(const SysXmlElement& element, std::string* from) const
{
    const std::string sender = element.Attribute("from");
    const std::string prefix = room + "/";
    if (sender.size() <= prefix.size() || sender.compare(0, prefix.size(), prefix) != 0)
    {
        return false;
    }
    *from = sender.substr(prefix.size());
    return LobbyTextForm(*from, LobbyNickMaxBytes);
}

void CLobby::OnPresence(const SysXmppStanza& stanza)
{
    const SysXmlElement& presence = stanza.element;
    std::string from;
    if (!RoomNick(presence, &from))
    {
        ++refused;
        return;
    }
    const std::string type = presence.Attribute("type");
    // The room sends this player's own presence back, and that is what confirms the join. It never
    // reaches `members`, which holds only the others.
    if (from == nick)
    {
        if (type == "error")
        {
            state = LobbyState::Failed;
            error = "the lobby refused this player's name (it may be taken)";
        }
        else if (type != "unavailable")
        {
            state = LobbyState::InRoom;
        }
        return;
    }
    if (type == "unavailable")
    {
        // Everything tied to the nick goes with it: whoever takes the same name later must not
        // inherit a pairing or an open invitation.
        members.erase(from);
        invitationsIn.erase(from);
        invitationsOut.erase(from);
        partners.erase(from);
        return;
    }
    if (!type.empty())
    {
        return;
    }
    LobbyMember member;
    if (const SysXmlElement* game = presence.Child("game", LobbyNamespace))
    {
        const std::string hostingWord = game->Attribute("hosting");
        if ((hostingWord != "yes" && hostingWord != "no") ||
            !ReadColour(game->Attribute("colour"), &member.colour) ||
            !VersionForm(game->Attribute("version")))
        {
            // The whole presence is dropped, so a member already listed keeps the earlier entry.
            ++refused;
            return;
        }
        member.hosting = hostingWord == "yes";
        member.version = game->Attribute("version");
    }
    // A full list still takes updates for the nicks it holds; only new ones are passed over,
    // without counting as refused.
    if (members.count(from) == 0 && members.size() >= LobbyMembersMax)
    {
        return;
    }
    members[from] = member;
}

void CLobby::OnMessage(const SysXmppStanza& stanza)
{
    const SysXmlElement& message = stanza.element;
    const std::string type = message.Attribute("type");
    if (type == "error")
    {
        return;
    }
    std::string from;
    if (!RoomNick(message, &from))
    {
        // The room's own messages (its subject) come from the bare room.
        if (message.Attribute("from") != room)
        {
            ++refused;
        }
        return;
    }
    if (type == "groupchat")
    {
        const SysXmlElement* body = message.Child("body");
        if (body == nullptr)
        {
            return; // a subject or a chat state
        }
        if (!LobbyTextForm(body->text, LobbyChatMaxBytes))
        {
            ++refused;
            return;
        }
        chat.push_back({from, body->text});
        while (chat.size() > LobbyChatKept)
        {
            chat.pop_front();
        }
        return;
    }
    // A private message through the room: an invitation or an answer.
    if (const SysXmlElement* invite = message.Child("invite", LobbyNamespace))
    {
        // The colour is filled in by ReadColour below, and the event is queued only if every check
        // passes.
        LobbyEvent event{LobbyEventKind::Invited, from, 0, ""};
        if (members.count(from) == 0 || !IdForm(invite->Attribute("id")) ||
            !ReadColour(invite->Attribute("colour"), &event.colour))
        {
            ++refused;
            return;
        }
        // A second invitation from the same nick replaces the first, so Answer always carries the
        // newest id.
        invitationsIn[from] = invite->Attribute("id");
        events.push_back(event);
        return;
    }
    if (const SysXmlElement* answer = message.Child("answer", LobbyNamespace))
    {
        const auto open = invitationsOut.find(from);
        const std::string accept = answer->Attribute("accept");
        // The id must be that of the latest invitation: after inviting with 7 and again with 8, an
        // answer to 7 is refused.
        if (open == invitationsOut.end() || open->second != answer->Attribute("id") ||
            (accept != "yes" && accept != "no"))
        {
            ++refused;
            return;
        }
        // An invitation can be answered once; a repeated answer finds none open and is refused.
        invitationsOut.erase(open);
        if (accept == "yes")
        {
            partners[from] = true;
        }
        events.push_back(
            {accept == "yes" ? LobbyEventKind::Accepted : LobbyEventKind::Declined, from, 0, ""});
        return;
    }
    if (const SysXmlElement* ice = message.Child("ice", LobbyNamespace))
    {
        if (partners.count(from) == 0 || !IceForm(ice->text))
        {
            ++refused;
            return;
        }
        events.push_back({LobbyEventKind::IceDescription, from, 0, ice->text});
        return;
    }
    ++refused;
}

// Before the join this only stores the values, and the joining presence carries them. The version
// must pass VersionForm, or the other players' OnPresence refuses the presence.
void CLobby::Host(bool hostingNow, int32_t colour, const std::string& gameVersion)
{
    hosting = hostingNow;
    hostColour = colour;
    version = gameVersion;
    if (joinSent)
    {
        SendPresence();
    }
}

// Does not add the line to `chat` itself: it appears there when the room sends it back through
// OnMessage.
bool CLobby::Say(const std::string& text)
{
    if (state != LobbyState::InRoom || !LobbyTextForm(text, LobbyChatMaxBytes))
    {
        return false;
    }
    SysXmlElement message = Element("message", {{"to", room}, {"type", "groupchat"}});
    SysXmlElement body = Element("body");
    body.text = text;
    message.children.push_back(body);
    return SysXmppSend(handle, message);
}

bool CLobby::Invite(const std::string& other, int32_t colour)
{
    if (state != LobbyState::InRoom || members.count(other) == 0)
    {
        return false;
    }
    const std::string id = std::to_string(nextId++);
    SysXmlElement message = Element("message", {{"to", room + "/" + other}, {"type", "chat"}});
    message.children.push_back(Element(
        "invite", {{"xmlns", LobbyNamespace}, {"id", id}, {"colour", ColourWords[colour == 1]}}));
    if (!SysXmppSend(handle, message))
    {
        return false;
    }
    // Recorded only after a successful send, so a failed one leaves an earlier invitation to this
    // player open.
    invitationsOut[other] = id;
    return true;
}

bool CLobby::Answer(const std::string& other, bool accept)
{
    const auto open = invitationsIn.find(other);
    if (state != LobbyState::InRoom || open == invitationsIn.end())
    {
        return false;
    }
    SysXmlElement message = Element("message", {{"to", room + "/" + other}, {"type", "chat"}});
    message.children.push_back(Element(
        "answer",
        {{"xmlns", LobbyNamespace}, {"id", open->second}, {"accept", accept ? "yes" : "no"}}));
    // Erased only now because the message above still reads the id through `open`.
    invitationsIn.erase(open);
    if (accept)
    {
        partners[other] = true;
    }
    return SysXmppSend(handle, message);
}

bool CLobby::SendIce(const std::string& other, const std::string& description)
{
    // The same pairing and form that OnMessage demands on arrival, so a description the other side
    // would refuse for its form is not sent.
    if (state != LobbyState::InRoom || partners.count(other) == 0 || !IceForm(description))
    {
        return false;
    }
    SysXmlElement message = Element("message", {{"to", room + "/" + other}, {"type", "chat"}});
    SysXmlElement ice = Element("ice", {{"xmlns", LobbyNamespace}});
    ice.text = description;
    message.children.push_back(ice);
    return SysXmppSend(handle, message);
}

std::vector<LobbyEvent> CLobby::TakeEvents()
{
    std::vector<LobbyEvent> taken;
    // The swap leaves `events` empty, so each event is handed out once.
    taken.swap(events);
    return taken;
}
