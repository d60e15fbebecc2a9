// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/lan_games.h"

#include <algorithm>
#include <cstdio>

namespace
{
// Turns the service changes the daemon reports into a list of games to join, and each game into a
// line of text. CLanGames::Apply takes one event at a time and passes a found service to
// ReadLanGame, which checks the strings with the Form helpers and yields either a whole LanGame or
// nothing. The list keeps the text as it came; LanGameLine escapes it only when it is shown.
// LanAnnouncementTxt writes the same three keys that ReadLanGame looks for. Both colour arrays are
// indexed by side.
const char* const ColourWords[2] = {"red", "green"};
const char* const ColourNames[2] = {"Red", "Green"};

bool EqualNoCase(const std::string& a, const char* b)
{
    const std::string other = b;
    return a.size() == other.size() &&
           std::equal(a.begin(), a.end(), other.begin(),
                      [](char x, char y)
                      {
                          // Folds ASCII A to Z only, so the result does not depend on the locale.
                          const auto lower = [](char c)
                          { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
                          return lower(x) == lower(y);
                      });
}

bool NameForm(const std::string& value)
{
    if (value.empty() || value.size() > LanNameMaxBytes)
    {
        return false;
    }
    return std::none_of(value.begin(), value.end(),
                        [](char c)
                        {
                            // The cast matters where char is signed: byte 0xC3 would be negative
                            // there and count as below 0x20, so names with UTF-8 letters outside
                            // ASCII would be refused.
                            const auto byte = static_cast<unsigned char>(c);
                            return byte < 0x20 || byte == 0x7f;
                        });
}

bool VersionForm(const std::string& value)
{
    if (value.empty() || value.size() > LanVersionMaxBytes)
    {
        return false;
    }
    return std::all_of(value.begin(), value.end(),
                       [](char c)
                       {
                           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                                  (c >= 'A' && c <= 'Z') || c == '.' || c == '+' || c == '-' ||
                                  c == '~' || c == '_';
                       });
}

bool ColourForm(const std::string& value, int32_t* colour)
{
    for (int32_t side = 0; side < 2; ++side)
    {
        // Unlike the keys, the value must match exactly: "Red" is refused.
        if (value == ColourWords[side])
        {
            *colour = side;
            return true;
        }
    }
    return false;
}
} // namespace

std::vector<std::string> LanAnnouncementTxt(const std::string& name, int32_t colour,
                                            const std::string& version)
{
    // A colour other than 1 is announced as red, which keeps the index inside the array.
    return {"name=" + name.substr(0, LanNameMaxBytes),
            std::string("colour=") + ColourWords[colour == 1 ? 1 : 0], "version=" + version};
}

bool ReadLanGame(const SysMdnsService& service, LanGame* game)
{
    if (service.txt.size() > LanTxtMaxStrings || service.address.empty() || service.port == 0)
    {
        return false;
    }
    // Filled apart from *game, so a record that fails halfway leaves the caller's game untouched.
    LanGame read;
    bool haveName = false;
    bool haveColour = false;
    bool haveVersion = false;
    for (const std::string& entry : service.txt)
    {
        // Only the first '=' splits, so "name=a=b" gives the name "a=b".
        const size_t equals = entry.find('=');
        if (equals == std::string::npos)
        {
            continue;
        }
        const std::string key = entry.substr(0, equals);
        const std::string value = entry.substr(equals + 1);
        if (EqualNoCase(key, "name"))
        {
            // A repeated key refuses the whole record, even when both values are the same.
            if (haveName || !NameForm(value))
            {
                return false;
            }
            read.name = value;
            haveName = true;
        }
        else if (EqualNoCase(key, "colour"))
        {
            if (haveColour || !ColourForm(value, &read.colour))
            {
                return false;
            }
            haveColour = true;
        }
        else if (EqualNoCase(key, "version"))
        {
            if (haveVersion || !VersionForm(value))
            {
                return false;
            }
            read.version = value;
            haveVersion = true;
        }
    }
    if (!haveName || !haveColour || !haveVersion)
    {
        return false;
    }
    read.key = service.key;
    read.address = service.address;
    read.port = service.port;
    *game = read;
    return true;
}

std::string EscapeForDisplay(const std::string& bytes)
{
    std::string shown;
    for (const char c : bytes)
    {
        const auto byte = static_cast<unsigned char>(c);
        // Doubling the backslash keeps a literal "\x0A" in a name distinct from an escaped line
        // feed.
        if (c == '\\')
        {
            shown += "\\\\";
        }
        else if (byte >= 0x20 && byte < 0x7f)
        {
            shown += c;
        }
        else
        {
            // Room for the backslash, the x, two hex digits and the closing zero.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            shown += hex;
        }
    }
    return shown;
}

std::string LanGameLine(const LanGame& game)
{
    return EscapeForDisplay(game.name) + " (" + ColourNames[game.colour == 1 ? 1 : 0] + ") at " +
           EscapeForDisplay(game.address) + ":" + std::to_string(game.port) + ", version " +
           EscapeForDisplay(game.version);
}

bool CLanGames::Apply(const SysMdnsEvent& event)
{
    if (event.change == SysMdnsChange::Cleared)
    {
        // Noted before clearing, so that clearing an already empty list reports no change.
        const bool had = !games.empty();
        Clear();
        return had;
    }
    const auto listed =
        std::find_if(games.begin(), games.end(),
                     [&](const LanGame& game) { return game.key == event.service.key; });
    LanGame game;
    // A found service whose record fails falls through to the erase below, just as other changes
    // do, so a game listed earlier under that key does not stay with outdated data.
    if (event.change == SysMdnsChange::Found && ReadLanGame(event.service, &game))
    {
        if (listed != games.end())
        {
            *listed = game;
            return true;
        }
        // The cap holds back new keys only; a game already listed is still updated while the list
        // is full.
        if (games.size() >= LanGamesMax)
        {
            return false;
        }
        games.push_back(game);
        return true;
    }
    if (listed == games.end())
    {
        return false;
    }
    games.erase(listed);
    return true;
}

void CLanGames::Clear()
{
    games.clear();
}

std::string LanSearchLine(SysMdnsState state)
{
    switch (state)
    {
    case SysMdnsState::Running:
        return "";
    case SysMdnsState::NoDaemon:
        return "No Avahi daemon runs: games on this network cannot be listed; type the host's "
               "address.";
    case SysMdnsState::Closed:
        break;
    }
    return "Games on this network are not searched for; type the host's address.";
}
