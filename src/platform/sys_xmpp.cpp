// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sys_xmpp.h"

#include <strophe.h>

#include <memory>
#include <utility>

namespace
{
// Keeps client connections to an XMPP server on libstrophe and hands them out as integer handles.
// Opening one only starts the connect; the rest happens while the caller pumps, when libstrophe
// calls back into the connection handler, which sets the state, and the stanza handler, which
// queues plain copies of what arrived. The caller polls the state, takes the queued stanzas and
// sends its own, which are accepted only while online. Both handlers receive a raw pointer to the
// record, so it must stay at one address until libstrophe has let go of the connection.
struct Connection
{
    xmpp_ctx_t* ctx = nullptr;
    xmpp_conn_t* conn = nullptr;
    SysXmppState state = SysXmppState::Connecting;
    std::string error;
    std::vector<SysXmppStanza> received;
};

// Held by unique_ptr so that the record's address, which libstrophe keeps as userdata, survives
// the move into the map.
std::map<SysXmppHandle, std::unique_ptr<Connection>> connections;
// Raised before use, so the first handle is 1 and 0 stays free to mean none; a closed handle's
// number is not given to the next connection.
SysXmppHandle lastHandle = 0;
bool initialised = false;

// Null for 0, an unknown handle or a closed one; the public functions turn that into a neutral
// answer or do nothing.
Connection* Find(SysXmppHandle handle)
{
    const auto found = connections.find(handle);
    return found == connections.end() ? nullptr : found->second.get();
}

// Copies a libstrophe stanza into plain data within the limits.
void Copy(xmpp_stanza_t* from, SysXmlElement* to, int depth, bool* truncated)
{
    const char* name = xmpp_stanza_get_name(from);
    to->name = name != nullptr ? name : "";
    const int count = xmpp_stanza_get_attribute_count(from);
    if (count > 0)
    {
        // The library fills a flat list of key, value, key, value: three attributes need six
        // slots, and the loop below steps by two.
        std::vector<const char*> pairs(static_cast<size_t>(count) * 2);
        const int got = xmpp_stanza_get_attributes(from, pairs.data(), count * 2);
        for (int i = 0; i + 1 < got; i += 2)
        {
            to->attributes[pairs[static_cast<size_t>(i)]] = pairs[static_cast<size_t>(i) + 1];
        }
    }
    for (xmpp_stanza_t* child = xmpp_stanza_get_children(from); child != nullptr;
         child = xmpp_stanza_get_next(child))
    {
        if (xmpp_stanza_is_text(child))
        {
            const char* text = xmpp_stanza_get_text_ptr(child);
            const std::string piece = text != nullptr ? text : "";
            // A piece that would pass the limit is dropped whole, not cut. With 4000 bytes held, a
            // piece of 200 is skipped, yet a later one of 50 still fits.
            if (to->text.size() + piece.size() > SysXmlMaxText)
            {
                *truncated = true;
                continue;
            }
            to->text += piece;
        }
        else if (depth + 1 >= SysXmlMaxDepth || to->children.size() >= SysXmlMaxChildren)
        {
            *truncated = true;
        }
        else
        {
            to->children.emplace_back();
            // The pointer to the new child stays valid during the recursion, which grows only that
            // child's own list.
            Copy(child, &to->children.back(), depth + 1, truncated);
        }
    }
}

// Returns a stanza the caller must release. The element's own text goes in ahead of its child
// elements, whatever their order was in a received stanza.
xmpp_stanza_t* Build(xmpp_ctx_t* ctx, const SysXmlElement& from)
{
    xmpp_stanza_t* stanza = xmpp_stanza_new(ctx);
    xmpp_stanza_set_name(stanza, from.name.c_str());
    for (const auto& [key, value] : from.attributes)
    {
        xmpp_stanza_set_attribute(stanza, key.c_str(), value.c_str());
    }
    if (!from.text.empty())
    {
        xmpp_stanza_t* text = xmpp_stanza_new(ctx);
        xmpp_stanza_set_text(text, from.text.c_str());
        xmpp_stanza_add_child(stanza, text);
        // Adding a child takes a reference of its own, so ours is dropped here and the parent
        // alone keeps the text alive.
        xmpp_stanza_release(text);
    }
    for (const SysXmlElement& child : from.children)
    {
        xmpp_stanza_t* built = Build(ctx, child);
        xmpp_stanza_add_child(stanza, built);
        xmpp_stanza_release(built);
    }
    return stanza;
}

// Runs inside a pump. Only the three stanza kinds are queued; other top-level elements are
// ignored.
int OnStanza(xmpp_conn_t*, xmpp_stanza_t* stanza, void* userdata)
{
    auto* connection = static_cast<Connection*>(userdata);
    const char* name = xmpp_stanza_get_name(stanza);
    const std::string kind = name != nullptr ? name : "";
    if (kind == "message" || kind == "presence" || kind == "iq")
    {
        SysXmppStanza copy;
        Copy(stanza, &copy.element, 0, &copy.truncated);
        connection->received.push_back(std::move(copy));
    }
    return 1; // stay installed
}

// Moves the state from Connecting to Online, or to Failed with a reason. The stanza handler is
// added only once the connection is up and encrypted.
void OnConnection(xmpp_conn_t* conn, xmpp_conn_event_t event, int error,
                  xmpp_stream_error_t* streamError, void* userdata)
{
    auto* connection = static_cast<Connection*>(userdata);
    if (event == XMPP_CONN_CONNECT)
    {
        if (!xmpp_conn_is_secured(conn))
        {
            // Mandatory TLS refuses this already; never stay on a plain stream.
            connection->state = SysXmppState::Failed;
            connection->error = "the connection is not encrypted";
            xmpp_disconnect(conn);
            return;
        }
        connection->state = SysXmppState::Online;
        xmpp_handler_add(conn, OnStanza, nullptr, nullptr, nullptr, connection);
        return;
    }
    if (event == XMPP_CONN_RAW_CONNECT)
    {
        return;
    }
    // The first reason wins: the disconnect event that follows the refusal of a plain stream must
    // not replace its message with a general one.
    if (connection->state != SysXmppState::Failed)
    {
        connection->state = SysXmppState::Failed;
        if (streamError != nullptr && streamError->text != nullptr)
        {
            connection->error = streamError->text;
        }
        else if (error != 0)
        {
            connection->error = "the connection failed (error " + std::to_string(error) + ")";
        }
        else
        {
            connection->error = "the server refused the login or closed the connection";
        }
    }
}
} // namespace

// Searches direct children only. A child without an xmlns attribute compares as empty, so it is
// passed over when a namespace is asked for. The pointer leads into the children list and lasts
// only while that list is unchanged.
const SysXmlElement* SysXmlElement::Child(const std::string& childName, const std::string& ns) const
{
    for (const SysXmlElement& child : children)
    {
        if (child.name == childName && (ns.empty() || child.Attribute("xmlns") == ns))
        {
            return &child;
        }
    }
    return nullptr;
}

std::string SysXmlElement::Attribute(const std::string& key) const
{
    const auto found = attributes.find(key);
    return found == attributes.end() ? std::string() : found->second;
}

SysXmppHandle SysXmppOpen(const SysXmppLogin& login)
{
    if (!initialised)
    {
        xmpp_initialize();
        initialised = true;
    }
    auto connection = std::make_unique<Connection>();
    // No logger: nothing of the login (the password included) is written.
    connection->ctx = xmpp_ctx_new(nullptr, nullptr);
    if (connection->ctx == nullptr)
    {
        return 0;
    }
    connection->conn = xmpp_conn_new(connection->ctx);
    xmpp_conn_set_flags(connection->conn, XMPP_CONN_FLAG_MANDATORY_TLS);
    xmpp_conn_set_jid(connection->conn, login.jid.c_str());
    if (!login.password.empty())
    {
        xmpp_conn_set_pass(connection->conn, login.password.c_str());
    }
    if (!login.trustFile.empty())
    {
        xmpp_conn_set_cafile(connection->conn, login.trustFile.c_str());
    }
    // A null host leaves the library to find the server from the jid's domain.
    const int result =
        xmpp_connect_client(connection->conn, login.server.empty() ? nullptr : login.server.c_str(),
                            login.port, OnConnection, connection.get());
    // An immediate failure still yields a handle, so the caller can read the error from it and
    // must close it like any other.
    if (result != XMPP_EOK)
    {
        connection->state = SysXmppState::Failed;
        connection->error = "the server could not be reached";
    }
    const SysXmppHandle handle = ++lastHandle;
    connections[handle] = std::move(connection);
    return handle;
}

void SysXmppClose(SysXmppHandle handle)
{
    Connection* connection = Find(handle);
    if (connection == nullptr)
    {
        return;
    }
    if (connection->state == SysXmppState::Online)
    {
        xmpp_disconnect(connection->conn);
        connection->state = SysXmppState::Failed;
    }
    // The connection goes before the context it was made in, and the record last, since the
    // handlers' userdata points to it.
    xmpp_conn_release(connection->conn);
    xmpp_ctx_free(connection->ctx);
    connections.erase(handle);
}

void SysXmppPump(int milliseconds)
{
    for (auto& [handle, connection] : connections)
    {
        xmpp_run_once(connection->ctx, static_cast<unsigned long>(milliseconds));
    }
}

void SysXmppPumpOne(SysXmppHandle handle, int milliseconds)
{
    Connection* connection = Find(handle);
    if (connection != nullptr)
    {
        xmpp_run_once(connection->ctx, static_cast<unsigned long>(milliseconds));
    }
}

SysXmppState SysXmppCurrentState(SysXmppHandle handle)
{
    const Connection* connection = Find(handle);
    return connection != nullptr ? connection->state : SysXmppState::Closed;
}

std::string SysXmppError(SysXmppHandle handle)
{
    const Connection* connection = Find(handle);
    return connection != nullptr ? connection->error : std::string();
}

std::string SysXmppBoundJid(SysXmppHandle handle)
{
    const Connection* connection = Find(handle);
    const char* jid = connection != nullptr ? xmpp_conn_get_bound_jid(connection->conn) : nullptr;
    return jid != nullptr ? jid : "";
}

// Swapping with an empty list hands over the queue without copying and leaves it empty for the
// next arrivals.
std::vector<SysXmppStanza> SysXmppTake(SysXmppHandle handle)
{
    Connection* connection = Find(handle);
    std::vector<SysXmppStanza> taken;
    if (connection != nullptr)
    {
        taken.swap(connection->received);
    }
    return taken;
}

// True means the stanza was handed to libstrophe for sending, not that the server has received it.
bool SysXmppSend(SysXmppHandle handle, const SysXmlElement& stanza)
{
    Connection* connection = Find(handle);
    if (connection == nullptr || connection->state != SysXmppState::Online)
    {
        return false;
    }
    xmpp_stanza_t* built = Build(connection->ctx, stanza);
    xmpp_send(connection->conn, built);
    xmpp_stanza_release(built);
    return true;
}
