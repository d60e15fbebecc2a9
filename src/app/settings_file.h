// SPDX-License-Identifier: GPL-3.0-or-later
// The remembered settings: $XDG_CONFIG_HOME/valdoran3d/settings.ini (by
// default ~/.config/valdoran3d/settings.ini), plain "key = value" lines that a
// person can edit. Reading distrusts the file: a missing, unreadable or
// damaged file, a line that is not "key = value", an unknown key or a value
// out of range leaves the affected fields at what the record held and adds a
// sentence to the report, never more. Writing replaces the file atomically.
// To remember another field, add one row to the table in settings_file.cpp.
#pragma once

#include "common/settings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A file longer than this is not read at all.
constexpr size_t MaxSettingsFileBytes = 64 * 1024;

// A window smaller than the program's minimum client size, or absurdly
// large, is refused.
constexpr int32_t MinScreenWidth = 800;
constexpr int32_t MinScreenHeight = 600;
constexpr int32_t MaxScreenSide = 16384;
// The dialogs read their texts into a buffer of this many characters.
constexpr size_t MaxPathLength = 255;

// A decimal number in [low, high] and nothing else: no sign, no spaces.
bool ReadSettingNumber(const std::string& value, int64_t low, int64_t high, int64_t* out);

// A TCP port, 1 to 65535.
bool ReadSettingPort(const std::string& value, uint16_t* out);

// A text the record may hold: 1 to `maxLength` characters, no control
// characters.
bool ValidSettingText(const std::string& value, size_t maxLength);

// The file's text for `record`: every remembered field, one line each.
std::string FormatSettingsFile(const CSettings& record);

// Reads `text` into `record`, line by line, and then restores the record's
// invariants (one local side in a network game, both in a local one; shadows
// need a shading program). Each problem adds one sentence to `report`.
void ParseSettingsFile(const std::string& text, CSettings& record,
                       std::vector<std::string>& report);

// The settings file's path; empty when the system names no configuration
// folder (no XDG_CONFIG_HOME and no HOME).
std::string SettingsFilePath();

// Fills `record` from the settings file, if there is a usable one. Returns
// the sentences for the message log, which does not exist yet when the
// settings are read at start-up; those that tell of a problem (a damaged,
// unreadable or oversized file, no configuration folder) are also added to
// `problems` when given.
std::vector<std::string> LoadSettingsFile(CSettings& record,
                                          std::vector<std::string>* problems = nullptr);

// A save cut short by the program's end (killed between writing the new
// file and renaming it over the old) leaves its temporary file,
// settings.ini.XXXXXX, beside the settings file. One untouched for this
// long is no save still under way in another instance.
constexpr int UnfinishedSaveSeconds = 60;

// Removes those leftovers; called at start-up. Returns how many it removed.
int RemoveLeftoverSettingsFiles();

// Writes `record` to the settings file, creating its folder; a failure is
// reported in the message log and on standard error, and returns false.
bool SaveSettingsFile(const CSettings& record);

// What the player chose last. A network game changes the live record on its
// own (the remote side's name and picture, the fallback to a local game), so
// what is remembered is kept apart from it: set at start-up from the file and
// the command line, and on every OK outside a match.
void SetRememberedSettings(const CSettings& record);

// On OK in a dialog outside a match: `record` becomes the remembered choice
// and is written.
bool RememberSettings(const CSettings& record);

// During a match and at exit only the graphics options (shading, shadows,
// reflections, and the marks of "Show moves") and the sound (the volumes
// and the mute switch) are the player's own choice: they are taken from
// `record` into the remembered settings, which are written.
bool RememberGraphicsSettings(const CSettings& record);
