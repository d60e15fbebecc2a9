// SPDX-License-Identifier: GPL-3.0-or-later
// The command line, read into a plain record before anything else runs.
// Options change the settings record as the dialogs would (and so are
// remembered like a choice made there); --settings and --log-file concern
// this run only.
#pragma once

#include "common/settings.h"

#include <cstdint>
#include <string>

enum class CommandAction
{
    Run,
    Help,    // print the usage to standard output, exit 0
    Version, // print the version, exit 0
    Error,   // print `error` and the short usage to standard error, exit 2
};

enum class NetworkChoice
{
    Unchanged,
    Host,
    Join,
};

struct CommandLine
{
    CommandAction action = CommandAction::Run;
    std::string error;

    bool setFullscreen = false; // --windowed or --fullscreen, the last one given
    bool fullscreen = false;
    bool setResolution = false; // --resolution WxH
    int32_t width = 0;
    int32_t height = 0;
    bool showDisplayDialog = false; // --settings
    NetworkChoice network = NetworkChoice::Unchanged;
    bool setPort = false; // --host PORT, --join ADDRESS:PORT
    uint16_t port = 0;
    std::string address; // --join
    bool setName = false;
    std::string name;    // --name
    std::string logFile; // --log-file; empty for none
    bool mute = false;   // --mute
};

// Reads argv[1..argc-1]. Options that take a value accept it as the next
// argument or after '=' ("--name=Ada"); --host takes a port only when the
// next argument is not an option. A repeated option counts its last value.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// Puts the options into `record`: the display fields, and for --host or
// --join a network game on the local side remembered (red when the game was
// local), the host's side moving first; --name names the local side; --mute
// switches the sound off. (The
// entry point then starts a game asked for with --host or --join at once.)
void ApplyCommandLine(const CommandLine& line, CSettings& record);

// The full text of --help.
std::string UsageText();

// One line naming the program's form, for errors.
std::string ShortUsageText();

// "Valdoran3D <version>".
std::string VersionText();
