// SPDX-License-Identifier: GPL-3.0-or-later
// Client connections to an XMPP server, on libstrophe, driven from the frame
// loop without a thread of their own. The connection is always TLS with
// the server's certificate checked against the system's authorities and,
// when given, one more certificate to trust (a private server's); a server
// that offers no TLS or whose certificate fails is not logged in to. What
// arrives is handed up as plain elements, cut off at fixed depths and sizes;
// the layers above read them as untrusted.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// An XML element as plain data: the stanzas that arrive and those sent.
struct SysXmlElement
{
    std::string name;
    std::map<std::string, std::string> attributes; // "xmlns" among them
    std::string text;                              // the element's own text, its children's apart
    std::vector<SysXmlElement> children;

    // The first child of `childName` (and namespace `ns` when not empty),
    // or null.
    const SysXmlElement* Child(const std::string& childName, const std::string& ns = "") const;
    // The attribute's value, empty when absent.
    std::string Attribute(const std::string& key) const;
};

// Limits of what is handed up: deeper elements, more children or longer
// text are dropped from the element (an incoming stanza is never cut
// somewhere unseen by the reader: its `truncated` flag says so).
constexpr int SysXmlMaxDepth = 6;
constexpr size_t SysXmlMaxChildren = 32;
constexpr size_t SysXmlMaxText = 4096;

struct SysXmppStanza
{
    SysXmlElement element;  // a <message>, <presence> or <iq>
    bool truncated = false; // something over the limits above was dropped
};

enum class SysXmppState
{
    Closed,
    Connecting, // connecting, encrypting, logging in
    Online,     // logged in; stanzas flow
    Failed,     // refused or lost; SysXmppError says why
};

struct SysXmppLogin
{
    std::string jid;       // "user@domain" for an account, "domain" for anonymous
    std::string password;  // empty for anonymous
    std::string server;    // the host to connect to; empty: the jid's domain
    uint16_t port = 0;     // 0: the default (5222 or the domain's SRV record)
    std::string trustFile; // a PEM certificate to trust besides the system's
};

using SysXmppHandle = int32_t; // 0 is none

// Starts connecting. The password lives only in the connection's memory
// (the login needs it) and nothing of the login is logged or written. 0
// when the client cannot be made.
SysXmppHandle SysXmppOpen(const SysXmppLogin& login);

// Ends the connection (closing the stream when online) and frees the handle.
void SysXmppClose(SysXmppHandle handle);

// Runs every open connection's network work that is ready, waiting at most
// `milliseconds`; call once a frame with 0.
void SysXmppPump(int milliseconds);

// The same for one connection alone.
void SysXmppPumpOne(SysXmppHandle handle, int milliseconds);

SysXmppState SysXmppCurrentState(SysXmppHandle handle);
std::string SysXmppError(SysXmppHandle handle);
// The address the server bound this login to (e.g. a fresh anonymous one).
std::string SysXmppBoundJid(SysXmppHandle handle);

// The stanzas that arrived since the last call, oldest first.
std::vector<SysXmppStanza> SysXmppTake(SysXmppHandle handle);

// Sends `stanza`; false when not online.
bool SysXmppSend(SysXmppHandle handle, const SysXmlElement& stanza);
