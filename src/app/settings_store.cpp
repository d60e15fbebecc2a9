// SPDX-License-Identifier: GPL-3.0-or-later
// Where the remembered settings live, and reading and writing them there.
#include "app/settings_file.h"

#include "common/log.h"
#include "platform/sys_files.h"
#include "platform/sys_paths.h"

namespace
{
// Finds, reads and writes the player's settings file, and keeps in memory the record that is to be
// written. Every access gets its location from SettingsFilePath, where an empty path means there
// is nowhere to read or save. Loading fills the caller's record only and never touches
// `remembered`, so SetRememberedSettings has to follow it. RememberSettings replaces that record
// whole, RememberGraphicsSettings only part of it, and both then save it.
constexpr const char* SettingsFolder = "valdoran3d";
constexpr const char* SettingsFileName = "settings.ini";

CSettings remembered;
} // namespace

// No separator is put between the system's directory and the folder name, so the directory has to
// end in a slash: "~/.config/" gives "~/.config/valdoran3d/settings.ini".
std::string SettingsFilePath()
{
    const std::string config = SysUserConfigDirectory();
    return config.empty() ? std::string() : config + SettingsFolder + "/" + SettingsFileName;
}

std::vector<std::string> LoadSettingsFile(CSettings& record)
{
    std::vector<std::string> report;
    const std::string path = SettingsFilePath();
    if (path.empty())
    {
        report.push_back("No configuration folder is known; the settings are not remembered.");
        return report;
    }
    std::string text;
    switch (SysReadFile(path, MaxSettingsFileBytes, &text))
    {
    case SysReadResult::Read:
        // Parsing adds its complaints first, so they stand before the closing "Settings read"
        // sentence. In the other cases `record` is left alone, and "the defaults" are whatever the
        // caller had put in it.
        ParseSettingsFile(text, record, report);
        report.push_back("Settings read from " + path + ".");
        break;
    case SysReadResult::Missing:
        report.push_back("No settings file yet; the defaults are used.");
        break;
    case SysReadResult::Unreadable:
        report.push_back("The settings file " + path + " cannot be read; the defaults are used.");
        break;
    case SysReadResult::TooLarge:
        report.push_back("The settings file " + path + " is too large; the defaults are used.");
        break;
    }
    return report;
}

bool SaveSettingsFile(const CSettings& record)
{
    const std::string path = SettingsFilePath();
    if (path.empty())
    {
        return false;
    }
    // SettingsFilePath puts a slash before the file name, so rfind finds one. The folder is made
    // first, and if that fails no write is tried.
    const std::string folder = path.substr(0, path.rfind('/'));
    if (!SysMakeDirectories(folder) || !SysReplaceFile(path, FormatSettingsFile(record)))
    {
        LogLine("The settings could not be saved to " + path + ".");
        return false;
    }
    return true;
}

void SetRememberedSettings(const CSettings& record)
{
    remembered = record;
}

bool RememberSettings(const CSettings& record)
{
    // Copied before the write, so the choice survives a failed save and goes out with the next
    // one.
    remembered = record;
    return SaveSettingsFile(remembered);
}

bool RememberGraphicsSettings(const CSettings& record)
{
    // Without the GL extensions the shading and the shadows cannot be
    // chosen, and the record holds them switched off: the choice made on a
    // machine that has them is kept.
    if (record.glExtensions)
    {
        remembered.shaderMode = record.shaderMode;
        remembered.shadows = record.shadows;
    }
    remembered.reflections = record.reflections;
    remembered.renderScale = record.renderScale;
    remembered.showMoves = record.showMoves;
    remembered.masterVolume = record.masterVolume;
    remembered.effectsVolume = record.effectsVolume;
    remembered.interfaceVolume = record.interfaceVolume;
    remembered.soundMuted = record.soundMuted;
    remembered.computerPace = record.computerPace;
    remembered.showThreats = record.showThreats;
    remembered.language = record.language;
    return SaveSettingsFile(remembered);
}
