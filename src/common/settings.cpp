// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/settings.h"

CSettings settings;

namespace
{
bool ValidSide(int index)
{
    return index == 0 || index == 1;
}

bool identityKept = false;
CGameChoice keptIdentity;
bool choiceKept = false;
CGameChoice keptChoice;
} // namespace

CGameChoice CSettings::GameChoice() const
{
    CGameChoice choice;
    choice.networkGame = networkGame;
    choice.hostGame = hostGame;
    choice.redIsLocal = redIsLocal;
    choice.greenIsLocal = greenIsLocal;
    choice.firstPlayer = firstPlayer;
    choice.ipAddress = ipAddress;
    choice.port = port;
    for (int side = 0; side < 2; ++side)
    {
        choice.playerNames[side] = playerNames[side];
        choice.avatarFiles[side] = avatarFiles[side];
        choice.playedBy[side] = playedBy[side];
    }
    return choice;
}

void CSettings::SetGameChoice(const CGameChoice& choice)
{
    networkGame = choice.networkGame;
    hostGame = choice.hostGame;
    redIsLocal = choice.redIsLocal;
    greenIsLocal = choice.greenIsLocal;
    firstPlayer = choice.firstPlayer;
    ipAddress = choice.ipAddress;
    port = choice.port;
    for (int side = 0; side < 2; ++side)
    {
        playerNames[side] = choice.playerNames[side];
        avatarFiles[side] = choice.avatarFiles[side];
        playedBy[side] = choice.playedBy[side];
    }
}

void CSettings::KeepLocalIdentity()
{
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
    return ValidSide(index) ? playerNames[index] : std::string();
}

std::string CSettings::GetAvatarFile(int index) const
{
    return ValidSide(index) ? avatarFiles[index] : std::string();
}

void CSettings::SetPlayerName(int index, const char* text)
{
    if (ValidSide(index) && text != nullptr)
    {
        playerNames[index] = text;
    }
}

void CSettings::SetAvatarFile(int index, const char* text)
{
    if (ValidSide(index) && text != nullptr)
    {
        avatarFiles[index] = text;
    }
}

void CSettings::SetIPAddress(const char* text)
{
    if (text != nullptr)
    {
        ipAddress = text;
    }
}

void CSettings::ForgetLocalIdentity()
{
    identityKept = false;
}

void CSettings::ForgetKeptChoices()
{
    identityKept = false;
    choiceKept = false;
}
