// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sys_ice.h"

#include <nice/agent.h>

#include <map>
#include <memory>

namespace
{
// Keeps one record per open handle and moves bytes between the caller and libnice. The agents
// share one GLib main context, so gathering, state changes and arrivals reach the callbacks when
// SysIcePump or SysIceClose iterates that context, on the calling thread. A connection is opened,
// pumped until its local description exists, given the remote description, then pumped until it is
// connected. Bytes going out wait in the record until the stream takes them, and bytes coming in
// wait there until SysIceReceive collects them.
constexpr guint Component = 1;

// The callbacks hold a plain pointer to this record, so it must keep its address and outlive the
// agent's use of it; the map therefore stores it through a unique_ptr.
struct IceAgent
{
    NiceAgent* agent = nullptr;
    guint stream = 0;
    SysIceState state = SysIceState::Gathering;
    // Kept apart from `state`, which moves on to Connected or Failed, while SysIceLocalDescription
    // still has to know that the candidates are complete.
    bool gathered = false;
    bool remoteSet = false;
    std::vector<uint8_t> received;
    std::vector<uint8_t> outgoing; // waiting for the stream to take it
};

GMainContext* context = nullptr;
std::map<SysIceHandle, std::unique_ptr<IceAgent>> agents;
SysIceHandle lastHandle = 0;

// Null for 0, a closed handle or one never given out; the callers turn that into their own failure
// value.
IceAgent* Find(SysIceHandle handle)
{
    const auto found = agents.find(handle);
    return found == agents.end() ? nullptr : found->second.get();
}

// Sends from the front of `outgoing` and erases only what the stream accepted, so order holds
// across partial sends. With 5000 bytes queued and 3000 accepted, the last 2000 move to the front
// and the loop tries again.
void Flush(IceAgent* ice)
{
    while (!ice->outgoing.empty() && ice->state == SysIceState::Connected)
    {
        const gint sent = nice_agent_send(ice->agent, ice->stream, Component,
                                          static_cast<guint>(ice->outgoing.size()),
                                          reinterpret_cast<const gchar*>(ice->outgoing.data()));
        if (sent <= 0)
        {
            return; // the stream is full: "reliable-transport-writable" comes
        }
        ice->outgoing.erase(ice->outgoing.begin(), ice->outgoing.begin() + sent);
    }
}

void OnGathered(NiceAgent*, guint, gpointer data)
{
    auto* ice = static_cast<IceAgent*>(data);
    ice->gathered = true;
    // Only the first step is taken here, so a late gathering signal cannot pull a Connected or
    // Failed record back to Checking.
    if (ice->state == SysIceState::Gathering)
    {
        ice->state = SysIceState::Checking;
    }
}

void OnState(NiceAgent*, guint, guint, guint state, gpointer data)
{
    auto* ice = static_cast<IceAgent*>(data);
    // Other component states are ignored, so `state` keeps its last value through the intermediate
    // steps of the checks.
    if (state == NICE_COMPONENT_STATE_READY)
    {
        ice->state = SysIceState::Connected;
        Flush(ice);
    }
    else if (state == NICE_COMPONENT_STATE_FAILED)
    {
        ice->state = SysIceState::Failed;
    }
}

// Resumes what an earlier Flush had to leave queued when the stream was full.
void OnWritable(NiceAgent*, guint, guint, gpointer data)
{
    Flush(static_cast<IceAgent*>(data));
}

// Appends to what is already waiting; this is a byte stream, so one call need not match one
// SysIceSend on the other side.
void OnReceived(NiceAgent*, guint, guint, guint length, gchar* bytes, gpointer data)
{
    auto* ice = static_cast<IceAgent*>(data);
    ice->received.insert(ice->received.end(), reinterpret_cast<const uint8_t*>(bytes),
                         reinterpret_cast<const uint8_t*>(bytes) + length);
}
} // namespace

SysIceHandle SysIceOpen(bool controlling, const SysIceServers& servers)
{
    if (context == nullptr)
    {
        context = g_main_context_new();
    }
    auto ice = std::make_unique<IceAgent>();
    ice->agent = nice_agent_new_reliable(context, NICE_COMPATIBILITY_RFC5245);
    if (ice->agent == nullptr)
    {
        return 0;
    }
    g_object_set(ice->agent, "controlling-mode", controlling ? TRUE : FALSE, "ice-tcp", FALSE,
                 "force-relay", servers.relayOnly ? TRUE : FALSE, nullptr);
    if (!servers.stunAddress.empty())
    {
        g_object_set(ice->agent, "stun-server", servers.stunAddress.c_str(), "stun-server-port",
                     static_cast<guint>(servers.stunPort), nullptr);
    }
    // One stream with one component, which is why `Component` is 1 wherever libnice asks for it.
    // The name goes into the SDP text.
    ice->stream = nice_agent_add_stream(ice->agent, 1);
    nice_agent_set_stream_name(ice->agent, ice->stream, "application");
    if (!servers.turnAddress.empty())
    {
        // The relay belongs to the stream, so this follows nice_agent_add_stream, and it precedes
        // gathering, which asks the relay for its candidates.
        nice_agent_set_relay_info(ice->agent, ice->stream, Component, servers.turnAddress.c_str(),
                                  servers.turnPort, servers.turnUser.c_str(),
                                  servers.turnPassword.c_str(), NICE_RELAY_TYPE_TURN_UDP);
    }
    // Moving the unique_ptr into the map later leaves the record where it is, so this pointer
    // stays good for the callbacks. They are connected before gathering starts so that no signal
    // is missed.
    IceAgent* raw = ice.get();
    g_signal_connect(ice->agent, "candidate-gathering-done", G_CALLBACK(OnGathered), raw);
    g_signal_connect(ice->agent, "component-state-changed", G_CALLBACK(OnState), raw);
    g_signal_connect(ice->agent, "reliable-transport-writable", G_CALLBACK(OnWritable), raw);
    nice_agent_attach_recv(ice->agent, ice->stream, Component, context, OnReceived, raw);
    if (!nice_agent_gather_candidates(ice->agent, ice->stream))
    {
        g_object_unref(ice->agent);
        return 0;
    }
    // Counting up before use makes the first handle 1 and leaves 0 to mean none.
    const SysIceHandle handle = ++lastHandle;
    agents[handle] = std::move(ice);
    return handle;
}

void SysIceClose(SysIceHandle handle)
{
    IceAgent* ice = Find(handle);
    if (ice == nullptr)
    {
        return;
    }
    // Detaches the receive callback first, so that no arriving bytes are written to the record
    // once it is erased.
    nice_agent_attach_recv(ice->agent, ice->stream, Component, context, nullptr, nullptr);
    nice_agent_remove_stream(ice->agent, ice->stream);
    g_object_unref(ice->agent);
    agents.erase(handle);
    // What the agent left queued on the context runs now, while nothing
    // refers to the freed record any more.
    while (context != nullptr && g_main_context_iteration(context, FALSE))
    {
    }
}

void SysIcePump()
{
    if (context == nullptr)
    {
        return;
    }
    // Stops as soon as nothing is ready; the limit of 64 dispatches keeps heavy traffic from
    // holding up the frame, and the rest waits for the next call.
    for (int i = 0; i < 64 && g_main_context_iteration(context, FALSE); ++i)
    {
    }
}

SysIceState SysIceCurrentState(SysIceHandle handle)
{
    const IceAgent* ice = Find(handle);
    return ice != nullptr ? ice->state : SysIceState::Failed;
}

std::string SysIceLocalDescription(SysIceHandle handle)
{
    IceAgent* ice = Find(handle);
    if (ice == nullptr || !ice->gathered)
    {
        return "";
    }
    gchar* sdp = nice_agent_generate_local_sdp(ice->agent);
    const std::string description = sdp != nullptr ? sdp : "";
    g_free(sdp);
    return description;
}

bool SysIceSetRemoteDescription(SysIceHandle handle, const std::string& description)
{
    IceAgent* ice = Find(handle);
    if (ice == nullptr || ice->remoteSet)
    {
        return false;
    }
    // The parser returns the number of candidates added, negative on error. With 0 or less
    // `remoteSet` stays false and another description may be tried; after a success, further ones
    // are refused.
    ice->remoteSet = nice_agent_parse_remote_sdp(ice->agent, description.c_str()) > 0;
    return ice->remoteSet;
}

std::string SysIceRoute(SysIceHandle handle)
{
    IceAgent* ice = Find(handle);
    NiceCandidate* local = nullptr;
    NiceCandidate* remote = nullptr;
    if (ice == nullptr || ice->state != SysIceState::Connected ||
        !nice_agent_get_selected_pair(ice->agent, ice->stream, Component, &local, &remote))
    {
        return "";
    }
    // The relayed end of either side makes the route a relayed one.
    const auto name = [](NiceCandidateType type)
    {
        switch (type)
        {
        case NICE_CANDIDATE_TYPE_HOST:
            return "host";
        case NICE_CANDIDATE_TYPE_SERVER_REFLEXIVE:
            return "srflx";
        case NICE_CANDIDATE_TYPE_PEER_REFLEXIVE:
            return "prflx";
        case NICE_CANDIDATE_TYPE_RELAYED:
            return "relay";
        }
        return "";
    };
    // A local "host" paired with a remote relayed candidate is reported as "relay"; without a
    // relay the local end alone names the route, so the two sides may report different names.
    if (local->type == NICE_CANDIDATE_TYPE_RELAYED || remote->type == NICE_CANDIDATE_TYPE_RELAYED)
    {
        return "relay";
    }
    return name(local->type);
}

bool SysIceSend(SysIceHandle handle, const uint8_t* bytes, size_t count)
{
    IceAgent* ice = Find(handle);
    if (ice == nullptr || ice->state != SysIceState::Connected)
    {
        return false;
    }
    // Queued behind any bytes still waiting, so true means accepted in order, not yet sent.
    ice->outgoing.insert(ice->outgoing.end(), bytes, bytes + count);
    Flush(ice);
    return true;
}

std::vector<uint8_t> SysIceReceive(SysIceHandle handle)
{
    IceAgent* ice = Find(handle);
    std::vector<uint8_t> taken;
    if (ice != nullptr)
    {
        // The swap hands over the whole buffer without copying and leaves the record's own empty
        // for the next arrivals.
        taken.swap(ice->received);
    }
    return taken;
}

// For an expiry of 1000 and the name "ann" the user is "1000:ann". The HMAC covers that whole
// text, so changing the expiry or the name makes the password wrong.
void SysIceTurnCredentials(const std::string& secret, const std::string& name, int64_t expiresAt,
                           std::string* user, std::string* password)
{
    *user = std::to_string(expiresAt) + ":" + name;
    GHmac* hmac =
        g_hmac_new(G_CHECKSUM_SHA1, reinterpret_cast<const guchar*>(secret.data()), secret.size());
    g_hmac_update(hmac, reinterpret_cast<const guchar*>(user->data()),
                  static_cast<gssize>(user->size()));
    guint8 digest[20];
    gsize length = sizeof digest;
    g_hmac_get_digest(hmac, digest, &length);
    g_hmac_unref(hmac);
    // Encodes the raw 20 digest bytes, not their hexadecimal form, which gives 28 characters.
    gchar* encoded = g_base64_encode(digest, length);
    *password = encoded;
    g_free(encoded);
}
