// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settings_file.h"

#include "app/game_dialog.h"
#include "app/texture_filters.h"
#include "common/translate.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <limits>

namespace
{
// FormatSettingsFile puts this at the top. Each line starts with #, so ParseLine skips it when the
// file is read back; a line added here must do the same.
constexpr const char* FileHeader =
    "# Valdoran3D remembers these settings between runs: one \"key = value\" a line.\n"
    "# Lines starting with # are comments; a key left out keeps its default.\n";

// The position in the list is the ShaderMode value, both when writing and when reading, so the
// order must follow that enumeration.
constexpr std::array<const char*, 3> ShadingNames = {"fixed", "phong", "normalmap"};
// Red is 0 and green is 1, as in the arrays of player names, pictures and players.
constexpr std::array<const char*, 2> SideNames = {"red", "green"};
constexpr std::array<const char*, 2> PaceNames = {"normal", "fast"}; // by ComputerPace
// By SidePlayer value.
constexpr std::array<const char*, 4> PlayerNames = {"person", "easy", "medium", "hard"};

std::string Lower(std::string text)
{
    // Each byte is taken as unsigned char because std::tolower is undefined for negative values,
    // which a plain char may hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Trim(const std::string& text)
{
    // The carriage return is in the set because ParseSettingsFile splits at the line feed alone: a
    // file with Windows line endings gives "port = 80\r", and the value must come out as "80".
    const size_t first = text.find_first_not_of(" \t\r");
    // A text of blanks only has no first character to keep; going on would pass npos to substr,
    // which throws.
    if (first == std::string::npos)
    {
        return std::string();
    }
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// A value as written: control characters would break the line structure.
std::string Printable(const std::string& text)
{
    // Bytes are replaced one for one, so "a\nb" is written as "a b" and the length stays the same.
    // Bytes above 127 pass unchanged, which keeps UTF-8 names whole.
    std::string out = text;
    std::replace_if(
        out.begin(), out.end(), [](unsigned char c) { return c < ' ' || c == 0x7f; }, ' ');
    return out;
}

bool ParseBool(const std::string& value, bool* out)
{
    // Case does not matter, so "Yes" and "TRUE" are read too. Any other word returns false and
    // leaves the target as it was.
    const std::string word = Lower(value);
    if (word == "true" || word == "yes" || word == "1")
    {
        *out = true;
        return true;
    }
    if (word == "false" || word == "no" || word == "0")
    {
        *out = false;
        return true;
    }
    return false;
}

// Finds the value in a list of names and stores its index, so the caller can cast it to the
// matching enumeration. Only the value is lowered, so the names in the list must be in lower case:
// "Phong" is found as "phong" at index 1. When nothing matches, the target is not written.
template <size_t N>
bool ParseName(const std::string& value, const std::array<const char*, N>& names, int32_t* out)
{
    const std::string word = Lower(value);
    for (size_t i = 0; i < N; ++i)
    {
        if (word == names[i])
        {
            *out = static_cast<int32_t>(i);
            return true;
        }
    }
    return false;
}

bool StoreText(const std::string& value, size_t maxLength, std::string* out)
{
    // Checked before the copy, so a refused text leaves the earlier one standing.
    if (!ValidSettingText(value, maxLength))
    {
        return false;
    }
    *out = value;
    return true;
}

// A text that may also be empty (a setting that is off until given).
bool StoreOptionalText(const std::string& value, std::string* out)
{
    // A line such as "stun_server =" reaches this with an empty value and clears the setting;
    // StoreText would refuse it, since it wants at least one byte.
    if (value.empty())
    {
        out->clear();
        return true;
    }
    return StoreText(value, MaxPathLength, out);
}

// The lower limit comes from the caller because width and height have different ones, while the
// upper limit is shared.
bool ParseDimension(const std::string& value, int32_t low, int32_t* out)
{
    int64_t number = 0;
    if (!ReadSettingNumber(value, low, MaxScreenSide, &number))
    {
        return false;
    }
    *out = static_cast<int32_t>(number);
    return true;
}

// Both ends count as valid, so 0 is accepted. A value above MaxVolume is refused, not lowered to
// it.
bool ParseVolume(const std::string& value, int32_t* out)
{
    int64_t number = 0;
    if (!ReadSettingNumber(value, 0, MaxVolume, &number))
    {
        return false;
    }
    *out = static_cast<int32_t>(number);
    return true;
}

bool ParseFilter(const std::string& value, CSettings& record)
{
    for (const FilterChoice& filter : FilterChoices)
    {
        // Both sides are lowered, since the names in FilterChoices need not be in lower case. One
        // name sets the two filters together, so they always come from the same entry.
        if (Lower(value) == Lower(filter.name))
        {
            record.display.minFilter = filter.minFilter;
            record.display.magFilter = filter.magFilter;
            return true;
        }
    }
    return false;
}

// A filter pair outside the list (never chosen in the dialog) is written as
// the default, trilinear.
std::string FilterName(const CSettings& record)
{
    // The entry is looked up by the minifying filter alone. When there is none, the last entry is
    // used, so the default has to stay last in FilterChoices.
    const int32_t entry = FilterChoiceEntry(record.display.minFilter);
    return Lower(FilterChoices[entry == NoSelection ? FilterChoices.size() - 1 : entry].name);
}

bool ParsePlayedBy(const std::string& value, SidePlayer* out)
{
    // Read into a local index first, so the player is written only after the name was found.
    int32_t entry = 0;
    if (!ParseName(value, PlayerNames, &entry))
    {
        return false;
    }
    *out = static_cast<SidePlayer>(entry);
    return true;
}

std::string PlayedByName(SidePlayer player)
{
    // Clamping keeps the index inside the list whatever the record holds: a value of 7 would be
    // written as "hard". The type is named because the value and the list's size have different
    // types.
    return PlayerNames[std::clamp<int32_t>(player, 0, PlayerNames.size() - 1)];
}

bool ParseLocalSide(const std::string& value, CSettings& record)
{
    int32_t side = 0;
    if (!ParseName(value, SideNames, &side))
    {
        return false;
    }
    // Exactly one side becomes local: "green" gives false for red and true for green.
    // RestoreInvariants makes both local again when the game is not a network game.
    record.players.redIsLocal = side == 0;
    record.players.greenIsLocal = side == 1;
    return true;
}

// One remembered field: its key, how it is written, and how a value is read
// into the record (false when the value is refused; the record is then left
// as it was).
struct SettingsField
{
    // Must be in lower case, because ParseLine lowers the key it read before FindField compares
    // the two.
    const char* key;
    // These are plain function pointers, so the lambdas in the table can convert to them only as
    // long as they capture nothing.
    std::string (*format)(const CSettings& record);
    bool (*parse)(const std::string& value, CSettings& record);
};

// Writes the two words that ParseBool reads back.
std::string Bool(bool value)
{
    return value ? "true" : "false";
}

// In the order they are written.
const SettingsField Fields[] = {
    {"screen_width", [](const CSettings& r) { return std::to_string(r.display.screenWidth); },
     [](const std::string& v, CSettings& r)
     { return ParseDimension(v, MinScreenWidth, &r.display.screenWidth); }},
    {"screen_height", [](const CSettings& r) { return std::to_string(r.display.screenHeight); },
     [](const std::string& v, CSettings& r)
     { return ParseDimension(v, MinScreenHeight, &r.display.screenHeight); }},
    {"filter", FilterName, ParseFilter},
    {"fullscreen", [](const CSettings& r) { return Bool(r.display.fullscreen); },
     [](const std::string& v, CSettings& r) { return ParseBool(v, &r.display.fullscreen); }},
    {"ask_display_settings", [](const CSettings& r) { return Bool(r.display.askDisplaySettings); },
     [](const std::string& v, CSettings& r)
     { return ParseBool(v, &r.display.askDisplaySettings); }},
    {"network_game", [](const CSettings& r) { return Bool(r.network.networkGame); },
     [](const std::string& v, CSettings& r) { return ParseBool(v, &r.network.networkGame); }},
    {"host_game", [](const CSettings& r) { return Bool(r.network.hostGame); },
     [](const std::string& v, CSettings& r) { return ParseBool(v, &r.network.hostGame); }},
    {"local_colour",
     [](const CSettings& r) { return std::string(SideNames[r.players.redIsLocal ? 0 : 1]); },
     ParseLocalSide},
    {"first_player",
     [](const CSettings& r) { return std::string(SideNames[r.players.firstPlayer == 1 ? 1 : 0]); },
     [](const std::string& v, CSettings& r)
     { return ParseName(v, SideNames, &r.players.firstPlayer); }},
    {"ip_address", [](const CSettings& r) { return Printable(r.network.ipAddress); },
     [](const std::string& v, CSettings& r)
     { return StoreText(v, MaxPathLength, &r.network.ipAddress); }},
    {"port", [](const CSettings& r) { return std::to_string(r.network.port); },
     [](const std::string& v, CSettings& r) { return ReadSettingPort(v, &r.network.port); }},
    {"red_name", [](const CSettings& r) { return Printable(r.players.playerNames[0]); },
     [](const std::string& v, CSettings& r)
     { return StoreText(v, NameLength, &r.players.playerNames[0]); }},
    {"red_avatar", [](const CSettings& r) { return Printable(r.players.avatarFiles[0]); },
     [](const std::string& v, CSettings& r)
     { return StoreText(v, MaxPathLength, &r.players.avatarFiles[0]); }},
    {"green_name", [](const CSettings& r) { return Printable(r.players.playerNames[1]); },
     [](const std::string& v, CSettings& r)
     { return StoreText(v, NameLength, &r.players.playerNames[1]); }},
    {"green_avatar", [](const CSettings& r) { return Printable(r.players.avatarFiles[1]); },
     [](const std::string& v, CSettings& r)
     { return StoreText(v, MaxPathLength, &r.players.avatarFiles[1]); }},
    {"shading",
     [](const CSettings& r)
     {
         // The clamp keeps the index within the three names, even for a mode outside the
         // enumeration's range.
         return std::string(ShadingNames[std::clamp<int32_t>(r.graphics.shaderMode,
                                                             FixedFunctionMode, NormalMapMode)]);
     },
     [](const std::string& v, CSettings& r)
     {
         int32_t mode = FixedFunctionMode;
         if (!ParseName(v, ShadingNames, &mode))
         {
             return false;
         }
         // The index is 0 to 2 here, so the cast gives one of the three modes.
         r.graphics.shaderMode = static_cast<ShaderMode>(mode);
         return true;
     }},
    {"shadows", [](const CSettings& r) { return Bool(r.graphics.shadows); },
     [](const std::string& v, CSettings& r) { return ParseBool(v, &r.graphics.shadows); }},
    {"reflections", [](const CSettings& r) { return Bool(r.graphics.reflections); },
     [](const std::string& v, CSettings& r) { return ParseBool(v, &r.graphics.reflections); }},
    {"render_scale", [](const CSettings& r) { return std::to_string(r.graphics.renderScale); },
     [](const std::string& v, CSettings& r)
     {
         int64_t percent = 0;
         // The range is checked first, which keeps the cast to 32 bits exact; IsRenderScale then
         // decides which percentages are allowed. The record is written only when both agree.
         if (!ReadSettingNumber(v, 0, 100, &percent) ||
             !IsRenderScale(static_cast<int32_t>(percent)))
         {
             return false;
         }
         r.graphics.renderScale = static_cast<int32_t>(percent);
         return true;
     }},
    {"red_played_by", [](const CSettings& r) { return PlayedByName(r.players.playedBy[0]); },
     [](const std::string& v, CSettings& r) { return ParsePlayedBy(v, &r.players.playedBy[0]); }},
    {"green_played_by", [](const CSettings& r) { return PlayedByName(r.players.playedBy[1]); },
     [](const std::string& v, CSettings& r) { return ParsePlayedBy(v, &r.players.playedBy[1]); }},
    {"show_moves", [](const CSettings& r) { return Bool(r.graphics.showMoves); },
     [](const std::string& v, CSettings& r) { return ParseBool(v, &r.graphics.showMoves); }},
    {"master_volume", [](const CSettings& r) { return std::to_string(r.sound.masterVolume); },
     [](const std::string& v, CSettings& r) { return ParseVolume(v, &r.sound.masterVolume); }},
    {"effects_volume", [](const CSettings& r) { return std::to_string(r.sound.effectsVolume); },
     [](const std::string& v, CSettings& r) { return ParseVolume(v, &r.sound.effectsVolume); }},
    {"interface_volume", [](const CSettings& r) { return std::to_string(r.sound.interfaceVolume); },
     [](const std::string& v, CSettings& r) { return ParseVolume(v, &r.sound.interfaceVolume); }},
    {"sound_muted", [](const CSettings& r) { return Bool(r.sound.soundMuted); },
     [](const std::string& v, CSettings& r) { return ParseBool(v, &r.sound.soundMuted); }},
    {"threats", [](const CSettings& r) { return Bool(r.graphics.showThreats); },
     [](const std::string& v, CSettings& r) { return ParseBool(v, &r.graphics.showThreats); }},
    {"computer_pace",
     [](const CSettings& r)
     { return std::string(PaceNames[r.players.computerPace == FastPace ? 1 : 0]); },
     [](const std::string& v, CSettings& r)
     { return ParseName(v, PaceNames, &r.players.computerPace); }},
    {"colour_blind_palette", [](const CSettings& r) { return Bool(r.graphics.colourBlindPalette); },
     [](const std::string& v, CSettings& r) { return ParseBool(v, &r.graphics.colourBlindPalette); }},
    {"text_size", [](const CSettings& r) { return std::to_string(r.graphics.textSize); },
     [](const std::string& v, CSettings& r)
     {
         int64_t number = 0;
         // A size outside the limits is refused, and the record keeps the size it had.
         if (!ReadSettingNumber(v, MinTextSize, MaxTextSize, &number))
         {
             return false;
         }
         r.graphics.textSize = static_cast<int32_t>(number);
         return true;
     }},
    {"computer_strength", [](const CSettings& r) { return PlayedByName(r.players.computerStrength); },
     [](const std::string& v, CSettings& r)
     {
         SidePlayer strength = Person;
         // "person" is a valid player name but not a strength a computer can have, so it is
         // refused here although red_played_by and green_played_by accept it.
         if (!ParsePlayedBy(v, &strength) || strength == Person)
         {
             return false;
         }
         r.players.computerStrength = strength;
         return true;
     }},
    {"lobby_domain", [](const CSettings& r) { return Printable(r.network.lobbyDomain); },
     [](const std::string& v, CSettings& r) { return StoreOptionalText(v, &r.network.lobbyDomain); }},
    {"lobby_server", [](const CSettings& r) { return Printable(r.network.lobbyServer); },
     [](const std::string& v, CSettings& r) { return StoreOptionalText(v, &r.network.lobbyServer); }},
    {"lobby_port", [](const CSettings& r) { return std::to_string(r.network.lobbyPort); },
     [](const std::string& v, CSettings& r)
     {
         int64_t port = 0;
         // Unlike ReadSettingPort, this accepts 0. The upper limit is the largest value of the
         // 16-bit field, so the cast below loses nothing.
         if (!ReadSettingNumber(v, 0, 65535, &port))
         {
             return false;
         }
         r.network.lobbyPort = static_cast<uint16_t>(port);
         return true;
     }},
    {"lobby_account", [](const CSettings& r) { return Printable(r.network.lobbyAccount); },
     [](const std::string& v, CSettings& r) { return StoreOptionalText(v, &r.network.lobbyAccount); }},
    {"lobby_trust_certificate", [](const CSettings& r) { return Printable(r.network.lobbyTrustFile); },
     [](const std::string& v, CSettings& r) { return StoreOptionalText(v, &r.network.lobbyTrustFile); }},
    {"stun_server", [](const CSettings& r) { return Printable(r.network.stunServer); },
     [](const std::string& v, CSettings& r) { return StoreOptionalText(v, &r.network.stunServer); }},
    {"turn_server", [](const CSettings& r) { return Printable(r.network.turnServer); },
     [](const std::string& v, CSettings& r) { return StoreOptionalText(v, &r.network.turnServer); }},
    {"how_to_play_offered", [](const CSettings& r) { return Bool(r.display.howToPlayOffered); },
     [](const std::string& v, CSettings& r) { return ParseBool(v, &r.display.howToPlayOffered); }},
};

const SettingsField* FindField(const std::string& key)
{
    // A plain search from the top, so keys must be unique: a second entry with the same key would
    // never be reached. The pointer returned is into the constant table and stays valid.
    for (const SettingsField& field : Fields)
    {
        if (key == field.key)
        {
            return &field;
        }
    }
    return nullptr;
}

std::string LineName(size_t number)
{
    return "Settings file line " + std::to_string(number);
}

// Reads one line into the record. A problem adds a sentence to the report and never stops the
// reading. When a key is given twice, the later valid line wins; a later invalid one leaves the
// earlier value in place.
void ParseLine(const std::string& raw, size_t number, CSettings& record,
               std::vector<std::string>& report)
{
    // Trimmed before the checks below, so an indented # still starts a comment and a line of
    // blanks counts as empty.
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#' || line[0] == ';')
    {
        return;
    }
    // Only the first equals sign divides the line, so a value may contain more of them:
    // "red_avatar = a=b.png" gives the value "a=b.png".
    const size_t equals = line.find('=');
    if (equals == std::string::npos)
    {
        report.push_back(LineName(number) + " is not \"key = value\"; it was ignored.");
        return;
    }
    // Only the key is lowered. The value keeps its case, which matters for names and file paths;
    // the parsers that ignore case lower it themselves.
    const std::string key = Lower(Trim(line.substr(0, equals)));
    const std::string value = Trim(line.substr(equals + 1));
    const SettingsField* field = FindField(key);
    if (field == nullptr)
    {
        // The key comes straight from the file, so control characters are replaced and it is cut
        // to 40 bytes to keep the report line short.
        report.push_back(LineName(number) + ": unknown key \"" + Printable(key).substr(0, 40) +
                         "\" was ignored.");
    }
    else if (!field->parse(value, record))
    {
        report.push_back(LineName(number) + ": the value of " + field->key +
                         " is not valid; it was ignored.");
    }
}

// The record's own rules, whatever order and values the file gave.
void RestoreInvariants(CSettings& record)
{
    // With both sides at one computer, whatever local_colour said is overruled.
    if (!record.network.networkGame)
    {
        record.players.redIsLocal = true;
        record.players.greenIsLocal = true;
    }
    else
    {
        // A network game has one side here and one elsewhere. Equal flags can come from a file
        // that turns network_game on without a local_colour line; red is then the side played
        // here.
        if (record.players.redIsLocal == record.players.greenIsLocal)
        {
            record.players.redIsLocal = true;
            record.players.greenIsLocal = false;
        }
        // The host's side always moves first.
        const int32_t local = record.players.redIsLocal ? 0 : 1;
        // Overrules the first_player line. If green (1) is local, a host gets 1, while a joining
        // player gets 1 - 1 = 0, red, which is the host's side.
        record.players.firstPlayer = record.network.hostGame ? local : 1 - local;
    }
    // Shadows are drawn by the shader programs only.
    if (record.graphics.shadows && record.graphics.shaderMode == FixedFunctionMode)
    {
        // The shadows setting wins: "shadows = true" with "shading = fixed" ends as phong,
        // whichever line came first.
        record.graphics.shaderMode = PhongMode;
    }
}
} // namespace

bool ReadSettingNumber(const std::string& value, int64_t low, int64_t high, int64_t* out)
{
    // Ten digits give at most 9999999999, so the sum below cannot overflow 64 bits. Leading zeros
    // count towards the length, so an eleven-digit "00000000080" is refused although its value is
    // small.
    if (value.empty() || value.size() > 10)
    {
        return false;
    }
    int64_t number = 0;
    for (const char c : value)
    {
        // Digits only: a sign, a space or a decimal point refuses the whole value, so a negative
        // number can never be read.
        if (c < '0' || c > '9')
        {
            return false;
        }
        number = number * 10 + (c - '0');
    }
    // Both limits are allowed values. The result is stored only after this check, so callers can
    // rely on their target being unchanged after false.
    if (number < low || number > high)
    {
        return false;
    }
    *out = number;
    return true;
}

bool ValidSettingText(const std::string& value, size_t maxLength)
{
    // The length is counted in bytes, so a letter that takes two bytes in UTF-8 counts twice.
    // Taking each byte as unsigned char matters here: as negative values, bytes above 127 would
    // compare below the space and be refused.
    return !value.empty() && value.size() <= maxLength &&
           std::none_of(value.begin(), value.end(),
                        [](unsigned char c) { return c < ' ' || c == 0x7f; });
}

bool ReadSettingPort(const std::string& value, uint16_t* out)
{
    int64_t number = 0;
    // Port 0 is refused, and the upper limit is that of the 16-bit type, so the cast is exact.
    if (!ReadSettingNumber(value, 1, std::numeric_limits<uint16_t>::max(), &number))
    {
        return false;
    }
    *out = static_cast<uint16_t>(number);
    return true;
}

std::string FormatSettingsFile(const CSettings& record)
{
    std::string text = FileHeader;
    for (const SettingsField& field : Fields)
    {
        // Every field is written, even one still at its default, in the order of the table. A new
        // setting needs only an entry there to be both written and read.
        text += std::string(field.key) + " = " + field.format(record) + "\n";
    }
    return text;
}

// The record should come in holding the defaults, because a key that is absent or refused leaves
// its field as it was.
void ParseSettingsFile(const std::string& text, CSettings& record, std::vector<std::string>& report)
{
    size_t number = 1;
    // The comparison includes the end of the text, so a last line without a line feed is read as
    // well. A text ending in a line feed gives one more, empty line, which ParseLine skips.
    for (size_t start = 0; start <= text.size(); ++number)
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
        {
            end = text.size();
        }
        ParseLine(text.substr(start, end - start), number, record, report);
        // After the last line this is one past the text's size, which ends the loop.
        start = end + 1;
    }
    // Runs once all lines are in, because its rules join several fields and the file may give them
    // in any order. It runs for an empty text too.
    RestoreInvariants(record);
}
