#include "app/command_line.h"

#include "app/game_dialog.h"
#include "app/settings_file.h"

#include <algorithm>
#include <optional>
#include <utility>

#ifndef VALDORAN_VERSION
#error "the build defines VALDORAN_VERSION"
#endif

namespace
{
constexpr int32_t RedSide = 0;
constexpr int32_t GreenSide = 1;

// The arguments still to read, and the value of the option at hand.
class ArgumentReader
{
  public:
    ArgumentReader(int argc, const char* const* argv) : count(argc), arguments(argv) {}

    bool Done() const { return next >= count; }

    // The next argument, split at '=' when it is an option "--key=value".
    std::string TakeOption()
    {
        std::string argument = arguments[next++];
        inlineValue.reset();
        const size_t equals = argument.find('=');
        if (argument.rfind("--", 0) == 0 && equals != std::string::npos)
        {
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
            return std::exchange(inlineValue, std::nullopt);
        }
        if (Done())
        {
            return std::nullopt;
        }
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
    int next = 1;
    std::optional<std::string> inlineValue;
};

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
        const size_t close = text.find(']');
        if (close == std::string::npos)
        {
            return false;
        }
        address = text.substr(1, close - 1);
        const std::string rest = text.substr(close + 1);
        if (!rest.empty() && (rest[0] != ':' || rest.size() == 1))
        {
            return false;
        }
        port = rest.empty() ? "" : rest.substr(1);
    }
    else if (std::count(text.begin(), text.end(), ':') == 1)
    {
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
    line.network = NetworkChoice::Join;
    line.address = address;
    line.setPort = !port.empty();
    return port.empty() || ReadSettingPort(port, &line.port);
}

// One option and its value(s); false with `line.error` set when refused.
bool ParseOption(const std::string& option, ArgumentReader& reader, CommandLine& line)
{
    const auto fail = [&line](const std::string& message)
    {
        line.error = message;
        return false;
    };
    const auto needValue = [&](const char* what) -> std::optional<std::string>
    {
        std::optional<std::string> value = reader.TakeValue();
        if (!value)
        {
            fail(option + " needs " + what + ".");
        }
        return value;
    };
    const auto flag = [&](bool* target, bool value)
    {
        *target = value;
        return !reader.HasStrayValue() || fail(option + " takes no value.");
    };

    if (option == "--help" || option == "--version")
    {
        // --help wins over --version, whatever their order.
        if (line.action != CommandAction::Help)
        {
            line.action = option == "--help" ? CommandAction::Help : CommandAction::Version;
        }
        return !reader.HasStrayValue() || fail(option + " takes no value.");
    }
    if (option == "--windowed" || option == "--fullscreen")
    {
        line.setFullscreen = true;
        return flag(&line.fullscreen, option == "--fullscreen");
    }
    if (option == "--settings")
    {
        return flag(&line.showDisplayDialog, true);
    }
    if (option == "--resolution")
    {
        const std::optional<std::string> value = needValue("a size WxH");
        return value && (ParseResolution(*value, line) ||
                         fail("--resolution needs WIDTHxHEIGHT, at least 800x600: \"" + *value +
                              "\" is not one."));
    }
    if (option == "--host")
    {
        line.network = NetworkChoice::Host;
        const std::optional<std::string> value = reader.TakeOptionalValue();
        line.setPort = value.has_value();
        return !value || ReadSettingPort(*value, &line.port) ||
               fail("--host takes a port from 1 to 65535: \"" + *value + "\" is not one.");
    }
    if (option == "--join")
    {
        const std::optional<std::string> value = needValue("an address");
        return value && (ParseJoin(*value, line) ||
                         fail("--join needs ADDRESS or ADDRESS:PORT: \"" + *value +
                              "\" is not one."));
    }
    if (option == "--name")
    {
        const std::optional<std::string> value = needValue("a name");
        if (!value)
        {
            return false;
        }
        if (!ValidSettingText(*value, NameLength))
        {
            return fail("--name needs a name of 1 to " + std::to_string(NameLength) +
                        " characters.");
        }
        line.setName = true;
        line.name = *value;
        return true;
    }
    if (option == "--log-file")
    {
        const std::optional<std::string> value = needValue("a file");
        if (!value)
        {
            return false;
        }
        if (value->empty())
        {
            return fail("--log-file needs a file.");
        }
        line.logFile = *value;
        return true;
    }
    return fail("unknown option \"" + option + "\".");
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
            line.action = CommandAction::Error;
            return line;
        }
        hosted = hosted || option == "--host";
        joined = joined || option == "--join";
    }
    if (hosted && joined)
    {
        line.action = CommandAction::Error;
        line.error = "--host and --join cannot be given together.";
    }
    return line;
}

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
        const bool greenLocal = record.networkGame && !record.redIsLocal;
        const int32_t local = greenLocal ? GreenSide : RedSide;
        record.networkGame = true;
        record.redIsLocal = local == RedSide;
        record.greenIsLocal = local == GreenSide;
        record.hostGame = line.network == NetworkChoice::Host;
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
        record.SetPlayerName(record.redIsLocal ? RedSide : GreenSide, line.name.c_str());
    }
}

std::string ShortUsageText()
{
    return "Usage: valdoran3d [--windowed | --fullscreen] [--resolution WxH] [--settings]\n"
           "                 [--host [PORT] | --join ADDRESS[:PORT]] [--name NAME]\n"
           "                 [--log-file PATH] [--help] [--version]\n";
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
           "  --host [PORT]         a network game that this computer hosts (port 7777)\n"
           "  --join ADDRESS[:PORT] a network game joining the host at ADDRESS\n"
           "  --name NAME           the local player's name, at most 10 characters\n"
           "  --log-file PATH       also append the message log to PATH\n"
           "  --help                show this text\n"
           "  --version             show the version\n";
}

std::string VersionText()
{
    return std::string("Valdoran3D ") + VALDORAN_VERSION;
}
