// SPDX-License-Identifier: GPL-3.0-or-later
// Games on the local network through DNS-SD over multicast DNS, on the
// Avahi daemon (reached over the system D-Bus). One service type is browsed
// and at most one service of it announced. Avahi runs its own thread; what
// it finds is queued here and taken by the frame loop, so nothing of it
// reaches the program's objects from another thread. Everything a service
// carries (its TXT strings) comes from the network as it came: the layers
// above check it before use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class SysMdnsState
{
    Closed,   // SysMdnsOpen not called, or SysMdnsClose since
    NoDaemon, // no Avahi daemon answers (nor, perhaps, a system bus); it is
              // watched for and used when it comes
    Running,  // browsing, and announcing when asked
};

// One service found: `key` tells it apart from the others (interface,
// protocol, instance name and domain); its IPv4 address in dotted form, its
// port and its TXT strings, each as the bytes that came.
struct SysMdnsService
{
    std::string key;
    std::string address;
    uint16_t port = 0;
    std::vector<std::string> txt;
};

enum class SysMdnsChange
{
    Found,   // a service came, or its address or TXT changed: `service` whole
    Lost,    // the service of `service.key` went away
    Cleared, // the daemon went away: every service found before is gone
};

struct SysMdnsEvent
{
    SysMdnsChange change = SysMdnsChange::Found;
    SysMdnsService service;
};

// Connects to the daemon and browses `serviceType` (e.g. "_name._tcp") in
// the default domain, IPv4 only. True when the client exists, running or
// waiting for a daemon (SysMdnsCurrentState says which); false without a
// system bus. Harmless when already open.
bool SysMdnsOpen(const std::string& serviceType);

// Withdraws any announcement, stops browsing and disconnects; the queue is
// emptied. Harmless when closed.
void SysMdnsClose();

SysMdnsState SysMdnsCurrentState();

// The changes since the last call, oldest first.
std::vector<SysMdnsEvent> SysMdnsTakeEvents();

// Announces one service of the browsed type under `name` (another name is
// chosen when that one is taken on the network) on `port` with `txt`; an
// announcement made earlier is replaced. While no daemon runs the wish is
// kept and announced when one comes. False when not open.
bool SysMdnsAnnounce(const std::string& name, uint16_t port, const std::vector<std::string>& txt);

// Takes the announcement back; harmless when there is none.
void SysMdnsWithdraw();

// Whether the announcement is registered with the daemon under a name
// (which may differ from the one asked for); empty while it is not.
std::string SysMdnsAnnouncedName();
