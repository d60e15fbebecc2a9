// SPDX-License-Identifier: GPL-3.0-or-later
// Where the remembered settings live, and reading and writing them there.
#include "app/settings_file.h"

#include "common/log.h"
#include "platform/sys_files.h"
#include "platform/sys_message_box.h"
#include "platform/sys_paths.h"

namespace
{
constexpr const char* SettingsFolder = "valdoran3d";
constexpr const char* SettingsFileName = "settings.ini";

CSettings remembered;
} // namespace

std::string SettingsFilePath()
{
    const std::string config = SysUserConfigDirectory();
    return config.empty() ? std::string() : config + SettingsFolder + "/" + SettingsFileName;
}

std::vector<std::string> LoadSettingsFile(CSettings& record, std::vector<std::string>* problems)
{
    std::vector<std::string> report; // the problems first, then how it went
    std::string outcome;
    const std::string path = SettingsFilePath();
    std::string text;
    switch (path.empty() ? SysReadResult::Missing : SysReadFile(path, MaxSettingsFileBytes, &text))
    {
    case SysReadResult::Read:
        ParseSettingsFile(text, record, report);
        outcome = "Settings read from " + path + ".";
        break;
    case SysReadResult::Missing:
        if (path.empty())
        {
            report.push_back("No configuration folder is known; the settings are not remembered.");
        }
        else
        {
            outcome = "No settings file yet; the defaults are used.";
        }
        break;
    case SysReadResult::Unreadable:
        report.push_back("The settings file " + path + " cannot be read; the defaults are used.");
        break;
    case SysReadResult::TooLarge:
        report.push_back("The settings file " + path + " is too large; the defaults are used.");
        break;
    }
    if (problems != nullptr)
    {
        problems->insert(problems->end(), report.begin(), report.end());
    }
    if (!outcome.empty())
    {
        report.push_back(outcome);
    }
    return report;
}

int RemoveLeftoverSettingsFiles()
{
    const std::string path = SettingsFilePath();
    return path.empty() ? 0 : SysRemoveStaleTemporaryFiles(path, UnfinishedSaveSeconds);
}

bool SaveSettingsFile(const CSettings& record)
{
    const std::string path = SettingsFilePath();
    if (path.empty())
    {
        return false;
    }
    const std::string folder = path.substr(0, path.rfind('/'));
    if (!SysMakeDirectories(folder) || !SysReplaceFile(path, FormatSettingsFile(record)))
    {
        const std::string problem = "The settings could not be saved to " + path + ".";
        LogLine(problem);
        SysTellTerminal(problem);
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
    remembered = record;
    return SaveSettingsFile(remembered);
}

bool RememberGraphicsSettings(const CSettings& record)
{
    // Without the GL extensions the shading and the shadows cannot be
    // chosen, and the record holds them switched off: the choice made on a
    // machine that has them is kept.
    if (record.graphics.glExtensions)
    {
        remembered.graphics.shaderMode = record.graphics.shaderMode;
        remembered.graphics.shadows = record.graphics.shadows;
    }
    remembered.graphics.reflections = record.graphics.reflections;
    remembered.graphics.renderScale = record.graphics.renderScale;
    remembered.graphics.showMoves = record.graphics.showMoves;
    remembered.sound.masterVolume = record.sound.masterVolume;
    remembered.sound.effectsVolume = record.sound.effectsVolume;
    remembered.sound.interfaceVolume = record.sound.interfaceVolume;
    remembered.sound.soundMuted = record.sound.soundMuted;
    remembered.players.computerPace = record.players.computerPace;
    remembered.graphics.showThreats = record.graphics.showThreats;
    remembered.graphics.colourBlindPalette = record.graphics.colourBlindPalette;
    remembered.graphics.textSize = record.graphics.textSize;
    return SaveSettingsFile(remembered);
}
