// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include "app/game_dialog.h"
#include "app/settings_file.h"
#include "game/board.h"

#include <algorithm>
#include <optional>
#include <utility>

#ifndef VALDORAN_VERSION
#error "the build defines VALDORAN_VERSION"
#endif

namespace
{
// The arguments still to read, and the value of the option at hand.
class ArgumentReader
{
  public:
    // Keeps the pointer to argv without copying the strings, so argv must outlive the reader.
    ArgumentReader(int argc, const char* const* argv) : count(argc), arguments(argv) {}

    bool Done() const { return next >= count; }

    // The next argument, split at '=' when it is an option "--key=value".
    std::string TakeOption()
    {
        // The caller must check Done() first, since nothing here tests the index against count.
        std::string argument = arguments[next++];
        // Drops a value left over from the option before, so that it cannot be taken for this
        // one's.
        inlineValue.reset();
        const size_t equals = argument.find('=');
        // rfind with position 0 can match only at the start, so this is a prefix test. The split
        // is at the first '=': "--name=a=b" gives the option "--name" and the value "a=b".
        if (argument.rfind("--", 0) == 0 && equals != std::string::npos)
        {
            // The value is copied out before resize cuts it off the argument. "--log-file=" gives
            // an empty value that is still present, so TakeValue returns it instead of reading the
            // next argument.
            inlineValue = argument.substr(equals + 1);
            argument.resize(equals);
        }
        return argument;
    }

    // The option's value: after '=', else the next argument. Empty optional
    // when there is none.
    std::optional<std::string> TakeValue()
    {
        if (inlineValue)
        {
            // The exchange hands the value over and leaves the member empty, so one inline value
            // is delivered once.
            return std::exchange(inlineValue, std::nullopt);
        }
        if (Done())
        {
            return std::nullopt;
        }
        // A required value is taken even when it starts with '-': "--name --mute" makes "--mute"
        // the name.
        return std::string(arguments[next++]);
    }

    // A value only when one is given after '=' or the next argument is not
    // an option.
    std::optional<std::string> TakeOptionalValue()
    {
        if (inlineValue || (!Done() && arguments[next][0] != '-'))
        {
            return TakeValue();
        }
        return std::nullopt;
    }

    // An option that takes no value was given one after '='.
    bool HasStrayValue() const { return inlineValue.has_value(); }

  private:
    int count;
    const char* const* arguments;
    // Starts at 1 because argv[0] is the program's name, not an option.
    int next = 1;
    std::optional<std::string> inlineValue;
};

// Splits at the first 'x' or 'X': "1024x768" gives "1024" and "768". A second 'x' stays in the
// height's text. The record is written only after both numbers have been read, so a refused size
// leaves it unchanged.
bool ParseResolution(const std::string& text, CommandLine& line)
{
    const size_t by = text.find_first_of("xX");
    if (by == std::string::npos)
    {
        return false;
    }
    int64_t width = 0;
    int64_t height = 0;
    if (!ReadSettingNumber(text.substr(0, by), MinScreenWidth, MaxScreenSide, &width) ||
        !ReadSettingNumber(text.substr(by + 1), MinScreenHeight, MaxScreenSide, &height))
    {
        return false;
    }
    line.setResolution = true;
    line.width = static_cast<int32_t>(width);
    line.height = static_cast<int32_t>(height);
    return true;
}

// ADDRESS, ADDRESS:PORT, or [IPV6]:PORT; a bare address with more than one
// ':' is an IPv6 address without a port.
bool ParseJoin(const std::string& text, CommandLine& line)
{
    std::string address = text;
    std::string port;
    if (!text.empty() && text[0] == '[')
    {
        // For "[::1]:7777" the bracket closes at 4, so the address is the 3 characters "::1", the
        // rest is ":7777" and the port "7777".
        const size_t close = text.find(']');
        if (close == std::string::npos)
        {
            return false;
        }
        address = text.substr(1, close - 1);
        const std::string rest = text.substr(close + 1);
        // After the bracket comes either nothing or a ':' with at least one character, so "[::1]:"
        // and "[::1]7777" are both refused.
        if (!rest.empty() && (rest[0] != ':' || rest.size() == 1))
        {
            return false;
        }
        port = rest.empty() ? "" : rest.substr(1);
    }
    else if (std::count(text.begin(), text.end(), ':') == 1)
    {
        // Exactly one ':' separates a port here. "::1" has two, skips this branch and stays whole
        // as the address with no port.
        const size_t colon = text.find(':');
        address = text.substr(0, colon);
        port = text.substr(colon + 1);
        if (port.empty())
        {
            return false;
        }
    }
    if (!ValidSettingText(address, MaxPathLength) || address.find(' ') != std::string::npos)
    {
        return false;
    }
    // These fields are set before the port is read. A bad port still returns false, which
    // ParseCommandLine turns into the Error action.
    line.network = NetworkChoice::Join;
    line.address = address;
    // Assigned rather than just switched on, so a later --join without a port cancels the port of
    // an earlier one.
    line.setPort = !port.empty();
    return port.empty() || ReadSettingPort(port, &line.port);
}

enum class ValueKind
{
    None,     // a flag; "--flag=value" is refused
    Required, // the next argument, or after '='
    Optional, // after '=', or the next argument when it is not an option
};

using OptionValue = std::optional<std::string>;

// One option: its name, its value, and how it is stored. `apply` returns the
// sentence that refuses the value, empty when it is accepted.
struct OptionRule
{
    const char* name;
    ValueKind value;
    const char* what; // what a Required value is, for the error
    // A plain function pointer, which the lambdas of the table convert to because they capture
    // nothing. ParseOption fills the value before the call for a Required option, so those lambdas
    // dereference it without a test.
    std::string (*apply)(const OptionValue& value, CommandLine& line);
};

// The empty string means success to ParseOption, so a refusal must return some text.
std::string Accepted()
{
    return std::string();
}

// For --resolution with "abc" this reads: --resolution needs WIDTHxHEIGHT, at least 800x600: "abc"
// is not one.
std::string Refused(const char* option, const std::string& need, const std::string& value)
{
    return std::string(option) + " needs " + need + ": \"" + value + "\" is not one.";
}

// ParseOption compares whole names, so the order of the entries does not matter. ParseCommandLine
// also looks for "--host" and "--join" by name, so renaming either must be done there too.
const OptionRule Options[] = {
    {"--help", ValueKind::None, "",
     [](const OptionValue&, CommandLine& line)
     {
         line.action = CommandAction::Help;
         return Accepted();
     }},
    {"--version", ValueKind::None, "",
     [](const OptionValue&, CommandLine& line)
     {
         // --help wins over --version, whatever their order.
         if (line.action != CommandAction::Help)
         {
             line.action = CommandAction::Version;
         }
         return Accepted();
     }},
    {"--windowed", ValueKind::None, "",
     [](const OptionValue&, CommandLine& line)
     {
         line.setFullscreen = true;
         line.fullscreen = false;
         return Accepted();
     }},
    {"--fullscreen", ValueKind::None, "",
     [](const OptionValue&, CommandLine& line)
     {
         line.setFullscreen = true;
         line.fullscreen = true;
         return Accepted();
     }},
    {"--settings", ValueKind::None, "",
     [](const OptionValue&, CommandLine& line)
     {
         line.showDisplayDialog = true;
         return Accepted();
     }},
    {"--resolution", ValueKind::Required, "a size WxH",
     [](const OptionValue& value, CommandLine& line)
     {
         return ParseResolution(*value, line)
                    ? Accepted()
                    : Refused("--resolution", "WIDTHxHEIGHT, at least 800x600", *value);
     }},
    {"--host", ValueKind::Optional, "",
     [](const OptionValue& value, CommandLine& line)
     {
         line.network = NetworkChoice::Host;
         // A bare --host after "--host 9000" clears the flag, and ApplyCommandLine then leaves the
         // recorded port alone.
         line.setPort = value.has_value();
         // The || stops at a missing value, so *value is read only when there is one, here and in
         // the refusal.
         return !value || ReadSettingPort(*value, &line.port)
                    ? Accepted()
                    : Refused("--host", "a port from 1 to 65535", *value);
     }},
    {"--join", ValueKind::Required, "an address",
     [](const OptionValue& value, CommandLine& line)
     {
         return ParseJoin(*value, line) ? Accepted()
                                        : Refused("--join", "ADDRESS or ADDRESS:PORT", *value);
     }},
    {"--name", ValueKind::Required, "a name",
     [](const OptionValue& value, CommandLine& line)
     {
         line.setName = true;
         line.name = *value;
         return ValidSettingText(*value, NameLength)
                    ? Accepted()
                    : Refused("--name", "1 to " + std::to_string(NameLength) + " characters",
                              *value);
     }},
    {"--mute", ValueKind::None, "",
     [](const OptionValue&, CommandLine& line)
     {
         line.mute = true;
         return Accepted();
     }},
    {"--log-file", ValueKind::Required, "a file",
     [](const OptionValue& value, CommandLine& line)
     {
         line.logFile = *value;
         // An empty path is refused because an empty logFile stands for no log file.
         return value->empty() ? std::string("--log-file needs a file.") : Accepted();
     }},
};

// One option and its value; false with `line.error` set when refused.
bool ParseOption(const std::string& option, ArgumentReader& reader, CommandLine& line)
{
    const OptionRule* rule = nullptr;
    for (const OptionRule& candidate : Options)
    {
        if (option == candidate.name)
        {
            rule = &candidate;
        }
    }
    if (rule == nullptr)
    {
        // An argument without dashes ends here too, since no rule has its name.
        line.error = "unknown option \"" + option + "\".";
        return false;
    }
    OptionValue value;
    switch (rule->value)
    {
    case ValueKind::None:
        // Only the '=' form is caught here. In "--mute on" the "on" is read as the next option and
        // refused as unknown.
        if (reader.HasStrayValue())
        {
            line.error = option + " takes no value.";
            return false;
        }
        break;
    case ValueKind::Required:
        value = reader.TakeValue();
        if (!value)
        {
            line.error = option + " needs " + rule->what + ".";
            return false;
        }
        break;
    case ValueKind::Optional:
        value = reader.TakeOptionalValue();
        break;
    }
    // The returned sentence doubles as the result: empty means accepted and leaves no error
    // behind.
    line.error = rule->apply(value, line);
    return line.error.empty();
}
} // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv)
{
    CommandLine line;
    ArgumentReader reader(argc, argv);
    bool hosted = false;
    bool joined = false;
    while (!reader.Done())
    {
        const std::string option = reader.TakeOption();
        if (!ParseOption(option, reader, line))
        {
            // Reading stops at the first refused option. Error replaces an action set earlier, so
            // "--help --bogus" reports the error instead of printing the help.
            line.action = CommandAction::Error;
            return line;
        }
        hosted = hosted || option == "--host";
        joined = joined || option == "--join";
    }
    // line.network holds just the last choice, so the two flags remember that both were given, in
    // whatever order.
    if (hosted && joined)
    {
        line.action = CommandAction::Error;
        line.error = "--host and --join cannot be given together.";
    }
    return line;
}

// Fields whose option was not given keep their value in the record. The network block must come
// before the name, which depends on the side it makes local.
void ApplyCommandLine(const CommandLine& line, CSettings& record)
{
    if (line.setFullscreen)
    {
        record.fullscreen = line.fullscreen;
    }
    if (line.setResolution)
    {
        record.screenWidth = line.width;
        record.screenHeight = line.height;
    }
    if (line.network != NetworkChoice::Unchanged)
    {
        // Must be read before networkGame and redIsLocal are overwritten below. Green stays local
        // only if the record already had a network game with red not local; otherwise red is the
        // local side.
        const bool greenLocal = record.networkGame && !record.redIsLocal;
        const int32_t local = greenLocal ? GreenSide : RedSide;
        record.networkGame = true;
        record.redIsLocal = local == RedSide;
        record.greenIsLocal = local == GreenSide;
        record.hostGame = line.network == NetworkChoice::Host;
        // The host's side moves first. When joining, that is the other side, 1 - local, which
        // relies on the two side constants being 0 and 1. With green local, joining makes red the
        // first player.
        record.firstPlayer = record.hostGame ? local : 1 - local;
        if (line.network == NetworkChoice::Join)
        {
            record.SetIPAddress(line.address.c_str());
        }
        if (line.setPort)
        {
            record.port = line.port;
        }
    }
    if (line.setName)
    {
        // Red is tested first, so when both sides are local the name goes to red.
        record.SetPlayerName(record.redIsLocal ? RedSide : GreenSide, line.name.c_str());
    }
    if (line.mute)
    {
        record.soundMuted = true;
    }
}

std::string ShortUsageText()
{
    // The text ends in a newline, so the "\n" that UsageText adds after it makes a blank line.
    return "Usage: valdoran3d [--windowed | --fullscreen] [--resolution WxH] [--settings]\n"
           "                 [--host [PORT] | --join ADDRESS[:PORT]] [--name NAME]\n"
           "                 [--mute] [--log-file PATH] [--help] [--version]\n";
}

std::string UsageText()
{
    return ShortUsageText() +
           "\n"
           "A two-player board game in 3D. The choices made in the dialogs are remembered\n"
           "in $XDG_CONFIG_HOME/valdoran3d/settings.ini (~/.config/valdoran3d/settings.ini);\n"
           "these options change them in the same way.\n"
           "\n"
           "  --windowed            play in a window\n"
           "  --fullscreen          play on the full screen\n"
           "  --resolution WxH      the window's size, at least 800x600\n"
           "  --settings            show the display settings even after \"Don't ask again\"\n"
           "  --host [PORT]         host a network game at once (port 7777)\n"
           "  --join ADDRESS[:PORT] join the network game hosted at ADDRESS at once\n"
           "  --name NAME           the local player's name, at most 10 characters\n"
           "  --mute                switch the sound off (M or \"sound on\" turns it on)\n"
           "  --log-file PATH       also append the message log to PATH\n"
           "  --help                show this text\n"
           "  --version             show the version\n";
}

std::string VersionText()
{
    // The std::string on the left makes + join text instead of adding to a pointer.
    return std::string("Valdoran3D ") + VALDORAN_VERSION;
}
