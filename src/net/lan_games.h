// SPDX-License-Identifier: GPL-3.0-or-later
// The games hosted on the local network, as the Join side of the game
// settings dialog lists them: each is a DNS-SD service of LanServiceType
// whose TXT record names the host's player, the colour the host plays and
// the game's version. A TXT record comes from anyone on the network, so it
// is read strictly: each value capped in length and checked for its form, a
// record that fails is left out, and what is shown is escaped.
#pragma once

#include "platform/sys_mdns.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr const char* LanServiceType = "_valdoran3d._tcp";

// The longest values read from a TXT record, in bytes; longer ones are
// refused rather than cut, as are records holding more strings than
// LanTxtMaxStrings.
constexpr size_t LanNameMaxBytes = 32;
constexpr size_t LanVersionMaxBytes = 32;
constexpr size_t LanTxtMaxStrings = 16;
// The most games the list holds; more are left out until some go.
constexpr size_t LanGamesMax = 64;

struct LanGame
{
    std::string key;     // the service's own (sys_mdns.h)
    std::string name;    // the host's player, as it came (show LanGameLine)
    int32_t colour = 0;  // the side the host plays: 0 red, 1 green
    std::string version; // the host's game version
    std::string address; // IPv4, dotted
    uint16_t port = 0;
};

// The TXT strings of this game's announcement: "name=", "colour=red" or
// "colour=green", "version=". The name is cut to LanNameMaxBytes.
std::vector<std::string> LanAnnouncementTxt(const std::string& name, int32_t colour,
                                            const std::string& version);

// Reads a service into `game`: false, leaving `game` as it was, unless the
// TXT strings hold name, colour and version once each, each within its cap
// and of its form (the name at least one byte without control characters,
// the colour "red" or "green", the version of letters, digits and ".+-~_"),
// the address and port are set, and there are at most LanTxtMaxStrings
// strings. Keys are compared without regard to case; other keys are skipped.
bool ReadLanGame(const SysMdnsService& service, LanGame* game);

// Text from the network made safe to show: printable ASCII stays, a
// backslash becomes "\\", every other byte "\xNN".
std::string EscapeForDisplay(const std::string& bytes);

// How the list shows a game: "Name (Red) at 192.168.1.5:7777, version 1.0".
std::string LanGameLine(const LanGame& game);

class CLanGames
{
  public:
    // Applies a change that the daemon reported; true when the list changed.
    // A service whose TXT record fails ReadLanGame is dropped (a game that
    // was listed under its key goes).
    bool Apply(const SysMdnsEvent& event);
    void Clear();

    // The games, in the order they came.
    const std::vector<LanGame>& Games() const { return games; }

  private:
    std::vector<LanGame> games;
};

// The one line the list shows about the search itself: empty while the
// daemon runs, else why the list is empty and what to do instead.
std::string LanSearchLine(SysMdnsState state);
