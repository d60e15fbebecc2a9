// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sys_mdns.h"

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-client/publish.h>
#include <avahi-common/alternative.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/strlst.h>
#include <avahi-common/thread-watch.h>

#include <mutex>
#include <set>
#include <utility>

namespace
{
// The Avahi objects live on Avahi's poll thread: its callbacks run there
// with the poll's lock held, and the calls made from the program's thread
// take that lock first. `queueMutex` guards what both threads read.
struct MdnsClient
{
    // Null while closed: announcing, withdrawing and closing test it before anything else. It is
    // freed last, since the client runs on it.
    AvahiThreadedPoll* poll = nullptr;
    AvahiClient* client = nullptr;
    AvahiServiceBrowser* browser = nullptr;
    // Made by AddAnnouncement at the first need and reused after a reset; null again once
    // withdrawn or once its client is lost.
    AvahiEntryGroup* group = nullptr;
    // Lookups still waiting for an answer, kept so that FreeChildren can end them. OnResolved
    // takes out each one that has answered.
    std::set<AvahiServiceResolver*> resolvers;
    std::string serviceType;
    // The announcement asked for; `announce` false when none is.
    bool announce = false;
    std::string askedName;
    std::string currentName; // the name tried, changed on a collision
    uint16_t port = 0;
    std::vector<std::string> txt;

    // Guards the members below; those above rely on the poll's lock, or on the poll thread not
    // running. Where both locks are held, the poll's is taken first. The mutex is not recursive,
    // so Post, SetState and SetRegisteredName must not be called while holding it.
    std::mutex queueMutex;
    std::vector<SysMdnsEvent> queue;
    SysMdnsState state = SysMdnsState::Closed;
    std::string registeredName;
};

MdnsClient mdns;

void Post(SysMdnsEvent event)
{
    const std::lock_guard<std::mutex> lock(mdns.queueMutex);
    mdns.queue.push_back(std::move(event));
}

void SetState(SysMdnsState state)
{
    const std::lock_guard<std::mutex> lock(mdns.queueMutex);
    mdns.state = state;
}

void SetRegisteredName(const std::string& name)
{
    const std::lock_guard<std::mutex> lock(mdns.queueMutex);
    mdns.registeredName = name;
}

// Found and Lost events match through this text, so both must build it from the same four values:
// interface 2, protocol 0, name "Game" and domain "local" give "2/0/Game/local".
std::string ServiceKey(AvahiIfIndex interface, AvahiProtocol protocol, const char* name,
                       const char* domain)
{
    return std::to_string(interface) + "/" + std::to_string(protocol) + "/" + name + "/" + domain;
}

// ---- announcing ------------------------------------------------------------

void AddAnnouncement();

// Hears how a committed registration went. The outcome comes some time after AddAnnouncement has
// returned, and the registered name stays empty until it is a success.
void OnGroup(AvahiEntryGroup* group, AvahiEntryGroupState state, void*)
{
    // A call can come before mdns.group has been set, or for a group that is no longer the current
    // one; neither says anything about the present announcement.
    if (group != mdns.group)
    {
        return;
    }
    if (state == AVAHI_ENTRY_GROUP_ESTABLISHED)
    {
        SetRegisteredName(mdns.currentName);
    }
    else if (state == AVAHI_ENTRY_GROUP_COLLISION)
    {
        // Another service on the network has the name: take the next of
        // Avahi's alternatives ("name #2", ...) and register again.
        char* next = avahi_alternative_service_name(mdns.currentName.c_str());
        mdns.currentName = next;
        avahi_free(next);
        SetRegisteredName("");
        // The group still holds the entry under the old name; it has to be emptied before the
        // service is added under the new one.
        avahi_entry_group_reset(mdns.group);
        AddAnnouncement();
    }
    else if (state == AVAHI_ENTRY_GROUP_FAILURE)
    {
        SetRegisteredName("");
    }
}

// Registers the wished announcement; needs a running client.
void AddAnnouncement()
{
    // Returning here loses nothing: the wish stays in `mdns`, and OnClient calls this again when
    // the client reaches the running state.
    if (!mdns.announce || mdns.client == nullptr ||
        avahi_client_get_state(mdns.client) != AVAHI_CLIENT_S_RUNNING)
    {
        return;
    }
    if (mdns.group == nullptr)
    {
        mdns.group = avahi_entry_group_new(mdns.client, OnGroup, nullptr);
        if (mdns.group == nullptr)
        {
            return;
        }
    }
    AvahiStringList* list = nullptr;
    // Avahi's list grows at the front, so the strings are added last to first: for {"a", "b"}, "b"
    // goes in and then "a" before it, which gives a, b again.
    for (auto entry = mdns.txt.rbegin(); entry != mdns.txt.rend(); ++entry)
    {
        list = avahi_string_list_add_arbitrary(
            list, reinterpret_cast<const uint8_t*>(entry->data()), entry->size());
    }
    int result = avahi_entry_group_add_service_strlst(
        mdns.group, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, AvahiPublishFlags(0),
        mdns.currentName.c_str(), mdns.serviceType.c_str(), nullptr, nullptr, mdns.port, list);
    avahi_string_list_free(list);
    // This collision is known at once, while one with another host shows up later in OnGroup. Each
    // round takes the next alternative name and tries again, until a name is accepted or another
    // error ends it.
    if (result == AVAHI_ERR_COLLISION)
    {
        char* next = avahi_alternative_service_name(mdns.currentName.c_str());
        mdns.currentName = next;
        avahi_free(next);
        avahi_entry_group_reset(mdns.group);
        AddAnnouncement();
        return;
    }
    // Nothing is published before the commit; its outcome arrives in OnGroup.
    if (result >= 0)
    {
        avahi_entry_group_commit(mdns.group);
    }
}

// ---- browsing --------------------------------------------------------------

void OnResolved(AvahiServiceResolver* resolver, AvahiIfIndex interface, AvahiProtocol protocol,
                AvahiResolverEvent event, const char* name, const char*, const char* domain,
                const char*, const AvahiAddress* address, uint16_t port, AvahiStringList* txt,
                AvahiLookupResultFlags, void*)
{
    // A failed lookup, or an answer that isn't IPv4, queues nothing, but the resolver is still
    // freed below.
    if (event == AVAHI_RESOLVER_FOUND && address != nullptr && address->proto == AVAHI_PROTO_INET)
    {
        SysMdnsEvent found;
        found.change = SysMdnsChange::Found;
        found.service.key = ServiceKey(interface, protocol, name, domain);
        char text[AVAHI_ADDRESS_STR_MAX] = {};
        avahi_address_snprint(text, sizeof text, address);
        found.service.address = text;
        found.service.port = port;
        // The size goes along with the bytes, because a TXT string may hold zero bytes.
        for (AvahiStringList* entry = txt; entry != nullptr;
             entry = avahi_string_list_get_next(entry))
        {
            found.service.txt.emplace_back(
                reinterpret_cast<const char*>(avahi_string_list_get_text(entry)),
                avahi_string_list_get_size(entry));
        }
        Post(std::move(found));
    }
    // One answer is all a resolver is kept for. It leaves the set before it is freed, or
    // FreeChildren would free it a second time.
    mdns.resolvers.erase(resolver);
    avahi_service_resolver_free(resolver);
}

void OnBrowse(AvahiServiceBrowser*, AvahiIfIndex interface, AvahiProtocol protocol,
              AvahiBrowserEvent event, const char* name, const char* type, const char* domain,
              AvahiLookupResultFlags, void*)
{
    // A new service is only a name so far: the Found event waits until OnResolved has its address,
    // port and TXT strings. A removal needs no lookup, as the key is enough.
    if (event == AVAHI_BROWSER_NEW)
    {
        AvahiServiceResolver* resolver =
            avahi_service_resolver_new(mdns.client, interface, protocol, name, type, domain,
                                       AVAHI_PROTO_INET, AvahiLookupFlags(0), OnResolved, nullptr);
        if (resolver != nullptr)
        {
            mdns.resolvers.insert(resolver);
        }
    }
    else if (event == AVAHI_BROWSER_REMOVE)
    {
        SysMdnsEvent lost;
        lost.change = SysMdnsChange::Lost;
        lost.service.key = ServiceKey(interface, protocol, name, domain);
        Post(std::move(lost));
    }
}

// ---- the client --------------------------------------------------------------

// Frees the browser, the resolvers and the announcement's group (the
// client's children); the wish to announce stays.
void FreeChildren()
{
    // Has to run before the client is freed, because avahi_client_free frees its children too and
    // the pointers kept here would dangle. Needs the poll's lock or a stopped poll thread.
    for (AvahiServiceResolver* resolver : mdns.resolvers)
    {
        avahi_service_resolver_free(resolver);
    }
    mdns.resolvers.clear();
    if (mdns.browser != nullptr)
    {
        avahi_service_browser_free(mdns.browser);
        mdns.browser = nullptr;
    }
    if (mdns.group != nullptr)
    {
        avahi_entry_group_free(mdns.group);
        mdns.group = nullptr;
    }
    SetRegisteredName("");
}

bool NewClient();

// Follows the daemon's state: the running state starts browsing and announcing, a host name in
// doubt holds the announcement back, and a failure replaces the client with a new one.
void OnClient(AvahiClient* client, AvahiClientState state, void*)
{
    // The first call comes from inside avahi_client_new, before it has
    // returned the client.
    mdns.client = client;
    switch (state)
    {
    case AVAHI_CLIENT_S_RUNNING:
        SetState(SysMdnsState::Running);
        // The running state can return on the same client after its host name was settled again; a
        // second browser would report each service twice.
        if (mdns.browser == nullptr)
        {
            mdns.browser = avahi_service_browser_new(client, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET,
                                                     mdns.serviceType.c_str(), nullptr,
                                                     AvahiLookupFlags(0), OnBrowse, nullptr);
        }
        AddAnnouncement();
        break;
    case AVAHI_CLIENT_S_COLLISION:
    case AVAHI_CLIENT_S_REGISTERING:
        // The host's own name is being settled: the announcement waits.
        if (mdns.group != nullptr)
        {
            // Emptied but kept: the next running state fills the same group again through
            // AddAnnouncement.
            avahi_entry_group_reset(mdns.group);
        }
        SetRegisteredName("");
        break;
    case AVAHI_CLIENT_CONNECTING:
        SetState(SysMdnsState::NoDaemon);
        break;
    case AVAHI_CLIENT_FAILURE:
        // The daemon went away (or never answered): everything found is
        // gone; a new client waits for the next daemon.
        SetState(SysMdnsState::NoDaemon);
        // Queued before the new client exists, so whatever that client finds comes after Cleared
        // in the queue.
        Post(SysMdnsEvent{SysMdnsChange::Cleared, {}});
        FreeChildren();
        avahi_client_free(client);
        mdns.client = nullptr;
        NewClient();
        break;
    }
}

// Makes a client that waits for a daemon when none runs; called on the
// poll thread or before it runs.
bool NewClient()
{
    int error = 0;
    // avahi_client_new may call OnClient before it returns, so the old pointer must be gone by
    // then.
    mdns.client = nullptr;
    AvahiClient* client = avahi_client_new(avahi_threaded_poll_get(mdns.poll), AVAHI_CLIENT_NO_FAIL,
                                           OnClient, nullptr, &error);
    // On failure this also clears a pointer that OnClient may have stored during the call.
    mdns.client = client;
    if (client == nullptr)
    {
        SetState(SysMdnsState::NoDaemon);
        return false;
    }
    return true;
}
} // namespace

bool SysMdnsOpen(const std::string& serviceType)
{
    if (mdns.poll != nullptr)
    {
        return true;
    }
    mdns.poll = avahi_threaded_poll_new();
    if (mdns.poll == nullptr)
    {
        return false;
    }
    // Must be set before NewClient: OnClient can start browsing for this type from inside that
    // call.
    mdns.serviceType = serviceType;
    // Set before the client is made, so that it can't overwrite a Running that OnClient reports
    // during the call.
    SetState(SysMdnsState::NoDaemon);
    if (!NewClient())
    {
        avahi_threaded_poll_free(mdns.poll);
        mdns.poll = nullptr;
        SetState(SysMdnsState::Closed);
        return false;
    }
    if (avahi_threaded_poll_start(mdns.poll) < 0)
    {
        SysMdnsClose();
        return false;
    }
    return true;
}

void SysMdnsClose()
{
    if (mdns.poll == nullptr)
    {
        return;
    }
    // Stopping waits for the poll thread to end, so no callback runs from here on and the objects
    // can be freed without the poll's lock. For the same reason this must not be called from a
    // callback, nor with that lock held.
    avahi_threaded_poll_stop(mdns.poll);
    // Children first, then the client, then the poll: each depends on the next.
    FreeChildren();
    if (mdns.client != nullptr)
    {
        avahi_client_free(mdns.client);
        mdns.client = nullptr;
    }
    avahi_threaded_poll_free(mdns.poll);
    mdns.poll = nullptr;
    mdns.announce = false;
    mdns.txt.clear();
    // Taken only now, because FreeChildren takes the same mutex through SetRegisteredName.
    const std::lock_guard<std::mutex> lock(mdns.queueMutex);
    mdns.queue.clear();
    mdns.state = SysMdnsState::Closed;
    mdns.registeredName.clear();
}

SysMdnsState SysMdnsCurrentState()
{
    const std::lock_guard<std::mutex> lock(mdns.queueMutex);
    return mdns.state;
}

std::vector<SysMdnsEvent> SysMdnsTakeEvents()
{
    const std::lock_guard<std::mutex> lock(mdns.queueMutex);
    std::vector<SysMdnsEvent> events;
    // The swap hands over the whole queue and leaves an empty one in a single step under the lock,
    // so no event is lost or delivered twice.
    events.swap(mdns.queue);
    return events;
}

// True means that the wish was taken, not that the service is registered; SysMdnsAnnouncedName
// tells that later.
bool SysMdnsAnnounce(const std::string& name, uint16_t port, const std::vector<std::string>& txt)
{
    if (mdns.poll == nullptr)
    {
        return false;
    }
    avahi_threaded_poll_lock(mdns.poll);
    mdns.announce = true;
    mdns.askedName = name;
    // Starts again from the name asked for, dropping any alternative an earlier collision led to.
    mdns.currentName = name;
    mdns.port = port;
    mdns.txt = txt;
    // Takes back the earlier announcement, whose entry would otherwise stay in the group beside
    // the new one.
    if (mdns.group != nullptr)
    {
        avahi_entry_group_reset(mdns.group);
    }
    SetRegisteredName("");
    AddAnnouncement();
    avahi_threaded_poll_unlock(mdns.poll);
    return true;
}

void SysMdnsWithdraw()
{
    if (mdns.poll == nullptr)
    {
        return;
    }
    avahi_threaded_poll_lock(mdns.poll);
    // Without this, the next running state would announce the service again.
    mdns.announce = false;
    if (mdns.group != nullptr)
    {
        avahi_entry_group_free(mdns.group);
        mdns.group = nullptr;
    }
    SetRegisteredName("");
    avahi_threaded_poll_unlock(mdns.poll);
}

std::string SysMdnsAnnouncedName()
{
    // Returns a copy made under the lock, as the poll thread may change the name at any moment.
    const std::lock_guard<std::mutex> lock(mdns.queueMutex);
    return mdns.registeredName;
}
