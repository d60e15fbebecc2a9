// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/settings.h"

// Copies the game choice between the settings' records and a CGameChoice, and holds two such
// copies for later. One preserves the fields a network match writes over, the other waits for the
// next game. Each has a flag that is cleared on use, so a copy is applied once. Both write the
// same fields, so when both are due the one applied last wins.
CSettings settings;

namespace
{
bool ValidSide(int index)
{
    return index == 0 || index == 1;
}
} // namespace

CGameChoice CSettings::GameChoice() const
{
    CGameChoice choice;
    choice.networkGame = network.networkGame;
    choice.hostGame = network.hostGame;
    choice.redIsLocal = players.redIsLocal;
    choice.greenIsLocal = players.greenIsLocal;
    choice.firstPlayer = players.firstPlayer;
    choice.ipAddress = network.ipAddress;
    choice.port = network.port;
    for (int side = 0; side < 2; ++side)
    {
        choice.playerNames[side] = players.playerNames[side];
        choice.avatarFiles[side] = players.avatarFiles[side];
        choice.playedBy[side] = players.playedBy[side];
    }
    return choice;
}

void CSettings::SetGameChoice(const CGameChoice& choice)
{
    // Fields outside CGameChoice, such as computerPace, computerStrength and the lobby's, keep
    // their values.
    network.networkGame = choice.networkGame;
    network.hostGame = choice.hostGame;
    players.redIsLocal = choice.redIsLocal;
    players.greenIsLocal = choice.greenIsLocal;
    players.firstPlayer = choice.firstPlayer;
    network.ipAddress = choice.ipAddress;
    network.port = choice.port;
    for (int side = 0; side < 2; ++side)
    {
        players.playerNames[side] = choice.playerNames[side];
        players.avatarFiles[side] = choice.avatarFiles[side];
        players.playedBy[side] = choice.playedBy[side];
    }
}

void CSettings::KeepLocalIdentity()
{
    // Must run before the match writes over the fields: a second call replaces the copy with
    // whatever they hold by then.
    keptIdentity = GameChoice();
    identityKept = true;
}

void CSettings::RestoreLocalIdentity()
{
    if (identityKept)
    {
        SetGameChoice(keptIdentity);
        identityKept = false;
    }
}

void CSettings::KeepForNextGame(const CGameChoice& choice)
{
    // A later choice replaces one still waiting.
    keptChoice = choice;
    choiceKept = true;
}

void CSettings::ApplyKeptForNextGame()
{
    if (choiceKept)
    {
        SetGameChoice(keptChoice);
        choiceKept = false;
    }
}

std::string CSettings::GetPlayerName(int index) const
{
    return ValidSide(index) ? players.playerNames[index] : std::string();
}

std::string CSettings::GetAvatarFile(int index) const
{
    return ValidSide(index) ? players.avatarFiles[index] : std::string();
}

void CSettings::SetPlayerName(int index, const char* text)
{
    // The array has two entries, so index 2 is ignored; a null text is too, as a std::string
    // cannot be assigned from a null pointer.
    if (ValidSide(index) && text != nullptr)
    {
        players.playerNames[index] = text;
    }
}

void CSettings::SetAvatarFile(int index, const char* text)
{
    if (ValidSide(index) && text != nullptr)
    {
        players.avatarFiles[index] = text;
    }
}

void CSettings::SetIPAddress(const char* text)
{
    if (text != nullptr)
    {
        network.ipAddress = text;
    }
}

void CSettings::ForgetLocalIdentity()
{
    // With the flag cleared, RestoreLocalIdentity does nothing; a choice waiting for the next game
    // still stands.
    identityKept = false;
}

void CSettings::ForgetKeptChoices()
{
    identityKept = false;
    choiceKept = false;
}
