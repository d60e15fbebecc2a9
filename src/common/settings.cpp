#include "common/settings.h"

CSettings settings;

namespace
{
bool ValidSide(int index)
{
    return index == 0 || index == 1;
}
} // namespace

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
