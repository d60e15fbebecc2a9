// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/console_commands.h"

#include "app/game_dialog.h"
#include "app/lobby_client.h"
#include "app/match_autosave.h"
#include "app/replay_start.h"
#include "app/match_file.h"
#include "app/settings_file.h"
#include "app/speed_test.h"
#include "audio/sound_player.h"
#include "common/log.h"
#include "common/match_state.h"
#include "common/net_status.h"
#include "common/settings.h"
#include "common/translate.h"
#include "gpu/shader_program.h"
#include "input/how_to_play_pages.h"
#include "input/match_actions.h"
#include "net/connection.h"
#include "net/message_handler.h"
#include "platform/sys_events.h"
#include "render/scene.h"
#include "render/view_placement.h"
#include "ui/console.h"
#include "ui/frame_rate.h"
#include "ui/hud.h"

#include <algorithm>
#include <cctype>

namespace
{
const char* const ExitQuestion = N_("A match is running: type exit again to leave the program");

// Set by an "exit" during a match; the next command, if "exit", leaves.
bool exitAsked = false;

void Exit()
{
    if (screen->mode != MainMenu && !exitAsked)
    {
        exitAsked = true;
        LogLine(_(ExitQuestion));
        return;
    }
    LogLine(_("Leaving the program"));
    SysPostQuit(0);
}

// What "on", "off" or nothing asks of a setting that is `now`: the new
// value, or false in `understood` when the word is neither (the log says so).
bool OnOffArgument(const char* command, const std::string& argument, bool now, bool* understood)
{
    *understood = true;
    if (argument.empty())
    {
        return !now;
    }
    if (argument == "on" || argument == "off")
    {
        return argument == "on";
    }
    *understood = false;
    LogLine(TextFormat(_("%s takes on or off, or nothing to switch it: not %s"), command, argument));
    return now;
}

void Reflections(const std::string& argument)
{
    bool understood = false;
    settings.graphics.reflections =
        OnOffArgument("reflections", argument, settings.graphics.reflections, &understood);
    if (understood)
    {
        LogLine(settings.graphics.reflections ? _("Reflections on") : _("Reflections off"));
    }
}

void ColourBlind(const std::string& argument)
{
    bool understood = false;
    const bool before = settings.graphics.colourBlindPalette;
    settings.graphics.colourBlindPalette =
        OnOffArgument("colourblind", argument, settings.graphics.colourBlindPalette, &understood);
    if (understood && settings.graphics.colourBlindPalette != before)
    {
        ShowPiecePalette();
    }
    if (understood)
    {
        LogLine(settings.graphics.colourBlindPalette ? "Colour-blind palette on: blue against orange, the "
                                              "marks in blue, orange and yellow"
                                            : "Colour-blind palette off: red against green");
    }
}

const char* ShadingName(ShaderMode mode)
{
    switch (mode)
    {
    case PhongMode:
        return _("Lighting: per pixel (phong)");
    case NormalMapMode:
        return _("Lighting: per pixel with normal maps");
    default:
        return _("Lighting: fixed function");
    }
}

// The shading commands; without the GL extensions shaderMode stays 0 and
// shadows off (the frame relies on it), and the log says why.
bool ChooseShading(ShaderMode mode)
{
    if (!SelectShaderMode(mode))
    {
        LogLine(NoShaderSupportText);
        return false;
    }
    LogLine(ShadingName(mode));
    return true;
}

// Fixed-function lighting draws no shadows, so they are switched off with
// it, as the game settings dialog shows them.
void GlStandard()
{
    if (ChooseShading(FixedFunctionMode) && settings.graphics.shadows)
    {
        settings.graphics.shadows = false;
        LogLine("Shadows off: they need per-pixel lighting");
    }
}

void Phong()
{
    ChooseShading(PhongMode);
}

void NormalMap()
{
    ChooseShading(NormalMapMode);
}

// Shadows need a program: switched on in fixed-function lighting, this
// also does what "phong" does, and the answer says so.
void Shadows(const std::string& argument)
{
    if (!settings.graphics.glExtensions)
    {
        LogLine(NoShaderSupportText);
        return;
    }
    bool understood = false;
    const bool on = OnOffArgument("shadows", argument, settings.graphics.shadows, &understood);
    if (!understood)
    {
        return;
    }
    if (!on)
    {
        settings.graphics.shadows = false;
        LogLine("Shadows off");
        return;
    }
    if (settings.graphics.shaderMode == FixedFunctionMode)
    {
        if (!SelectShaderMode(PhongMode))
        {
            LogLine(NoShaderSupportText);
            return;
        }
        settings.graphics.shadows = true;
        LogLine("Shadows on, and the lighting per pixel (phong): shadows need it");
        return;
    }
    settings.graphics.shadows = true;
    LogLine("Shadows on");
}

void FpsOn()
{
    showFps = true;
    LogLine(_("Frame rate shown"));
}

void FpsOff()
{
    showFps = false;
    LogLine(_("Frame rate hidden"));
}

// The marks of where the selected piece's moves can end, as "Show moves" in
// the game settings.
void ShowMoves()
{
    settings.graphics.showMoves = true;
    LogLine("Move marks shown");
}

void HideMoves()
{
    settings.graphics.showMoves = false;
    LogLine("Move marks hidden");
}

// How quickly the computer plays out its moves, as in the game settings.
void PaceNormal()
{
    settings.players.computerPace = NormalPace;
    LogLine("The computer plays at a normal pace");
}

void PaceFast()
{
    settings.players.computerPace = FastPace;
    LogLine("The computer plays fast");
}

void Home()
{
    if (screen->mode == MainMenu)
    {
        LogLine(_("No match is running"));
        return;
    }
    ReturnCameraToViewSide();
    LogLine(TextFormat(_("Camera back behind %s"), settings.GetPlayerName(ViewSide())));
}

void CloseConnectionCommand()
{
    if (netLink->state == Idle)
    {
        LogLine(_("No connection is open"));
        return;
    }
    CloseConnection();
}

void Help();

void HowTo()
{
    if (screen->mode != MainMenu)
    {
        LogLine("How to play opens from the main menu");
        return;
    }
    OpenHowToPlay();
    LogLine("How to play: Left and Right turn the pages, Esc closes them");
}

void Resume()
{
    if (screen->mode != MainMenu)
    {
        LogLine(_("A match is running; resume from the main menu"));
        return;
    }
    if (!ResumeSavedMatch())
    {
        LogLine(_("No saved match to resume"));
    }
}

// "replay": the last finished match; "replay FILE": the record in FILE
// (its path as typed).
void Replay()
{
    StartReplayOfFile(std::string());
}

void ReplayFile(const std::string& path)
{
    StartReplayOfFile(path);
}

// The console is closed while the test draws, so it measures the scene and
// not the panel, and opened again to show the figures.
void SpeedTest()
{
    const bool open = console != nullptr && console->state == Open;
    if (open)
    {
        console->ToggleInstant();
    }
    RunSpeedTest();
    if (open)
    {
        console->ToggleInstant();
    }
}

// "sound": the sound's state; "sound on", "sound off", or "sound VOLUME"
// (the master volume, 0 to 100, which also turns the sound on).
void Sound()
{
    LogLine(SoundStatusText());
}

// Unmutes; without a device, tries to open one again: one may have come
// since the start, or come back.
void TurnSoundOn()
{
    SetSoundMuted(false);
    if (!SoundDeviceOpen())
    {
        StartSound();
    }
}

void SoundWith(const std::string& argument)
{
    int64_t volume = 0;
    if (argument == "on")
    {
        TurnSoundOn();
    }
    else if (argument == "off")
    {
        SetSoundMuted(true);
    }
    else if (ReadSettingNumber(argument, 0, MaxVolume, &volume))
    {
        settings.sound.masterVolume = static_cast<int32_t>(volume);
        TurnSoundOn();
    }
    else
    {
        LogLine(_("sound takes on, off or a volume from 0 to 100"));
        return;
    }
    LogLine(SoundStatusText());
}

std::string RenderScaleText()
{
    return "Render scale " + std::to_string(settings.graphics.renderScale) + " %";
}

void RenderScale()
{
    LogLine(RenderScaleText());
}

void RenderScaleWith(const std::string& argument)
{
    std::string percent = argument;
    if (!percent.empty() && percent.back() == '%')
    {
        percent.pop_back();
    }
    int64_t value = 0;
    if (!ReadSettingNumber(percent, 0, 100, &value) ||
        !IsRenderScale(static_cast<int32_t>(value)))
    {
        LogLine(TextFormat(_("renderscale takes 100, 75 or 50: not %s"), argument));
        return;
    }
    settings.graphics.renderScale = static_cast<int32_t>(value);
    LogLine(RenderScaleText());
}

// The text size, in percent: the HUD at once, the console from the next
// start.
void TextSizeWith(const std::string& argument)
{
    int64_t percent = 0;
    if (!ReadSettingNumber(argument, MinTextSize, MaxTextSize, &percent))
    {
        LogLine("textsize takes a size from 75 to 150 (percent)");
        return;
    }
    settings.graphics.textSize = static_cast<int32_t>(percent);
    if (hud != nullptr)
    {
        hud->Layout();
    }
    LogLine("Text size " + std::to_string(settings.graphics.textSize) +
            "%: the HUD now, the console from the next start");
}

void TextSize()
{
    LogLine("Text size " + std::to_string(settings.graphics.textSize) + "% (textsize 75 to 150 changes it)");
}

std::string LanguageText()
{
    const int32_t index = std::max(LanguageChoiceIndex(settings.display.language), 0);
    return TextFormat(_("Language: %s"), index == 0 ? _(LanguageChoices[0].name)
                                                    : LanguageChoices[index].name);
}

void Language()
{
    LogLine(LanguageText());
}

void LanguageWith(const std::string& argument)
{
    const std::string code = argument == "auto" || argument == "automatic" ? "" : argument;
    if (LanguageChoiceIndex(code) < 0)
    {
        LogLine(TextFormat(_("language takes auto, en, de, fr or es: not %s"), argument));
        return;
    }
    settings.display.language = code;
    ApplyLanguage(code);
    LogLine(LanguageText());
}

struct ConsoleCommand
{
    const char* name;
    const char* help; // one line for "help"
    void (*run)();
    // When set, "name ARGUMENT" runs this with the argument in lower case;
    // a command without `run` runs it with an empty word too (on or off
    // switches, nothing toggles).
    void (*runWith)(const std::string& argument) = nullptr;
    // The argument is a path: taken as typed, its letter case and slashes
    // kept, spaces trimmed at either end.
    bool pathArgument = false;
};

// One line per command.
constexpr ConsoleCommand Commands[] = {
    {"help", N_("this list"), Help},
    {"lobby", "join [PASSWORD], leave, who, say TEXT, invite NAME, accept NAME, decline NAME",
     [] { RunLobbyCommand(""); }},
    {"exit", N_("leave the program (asks first during a match)"), Exit},
    {"glstandard", N_("fixed-function lighting, without shadows"), GlStandard},
    {"phong", N_("per-pixel lighting"), Phong},
    {"normalmap", N_("per-pixel lighting with normal maps"), NormalMap},
    {"shadows", N_("shadows on or off, or switched (on brings per-pixel lighting)"), nullptr, Shadows},
    {"reflections", N_("reflections of the pieces in the board on or off, or switched"), nullptr,
     Reflections},
    {"home", N_("the camera back behind your side (key Home)"), Home},
    {"close connection", N_("end the network connection"), CloseConnectionCommand},
    {"fpson", N_("show the frame rate"), FpsOn},
    {"fpsoff", N_("hide the frame rate"), FpsOff},
    {"showmoves", N_("mark where the selected die can go"), ShowMoves},
    {"textsize", "the HUD's and the console's text size, 75 to 150 percent", TextSize,
     TextSizeWith},
    {"colourblind", "the colour-blind palette (blue against orange) on or off, or switched",
     nullptr, ColourBlind},
    {"hidemoves", N_("no marks of where the selected die can go"), HideMoves},
    {"howto", N_("how to play: a few pages on the rules and the keys"), HowTo},
    {"resume", N_("go on with the saved match (the main menu's Resume)"), Resume},
    {"replay", N_("step through the last finished match, or the record in FILE (replay FILE)"),
     Replay, ReplayFile, true},
    {"save FILE", "write the match to FILE as a record", nullptr},
    {"open FILE", "go on with the match in FILE, or show how it ended", nullptr},
    {"takeback", "take your last move back (Backspace; over the network, ask)", TakeBackMove},
    {"resign", "give the match up", ResignMatch},
    {"draw", "offer a draw (agreed at once between two people here)", OfferDraw},
    {"accept", "accept the other player's offer (Y)", [] { AnswerOffer(true); }},
    {"decline", "decline the other player's offer (N)", [] { AnswerOffer(false); }},
    {"pace normal", N_("the computer pauses as a person would before its moves"), PaceNormal},
    {"pace fast", N_("the computer plays its moves with short pauses"), PaceFast},
    {"speedtest", N_("each shading a moment, its frames a second, and a suggestion"), SpeedTest},
    // xgettext:no-c-format
    {"renderscale", N_("the 3D scene at 100, 75 or 50 % of the window's pixels (alone: the scale)"),
     RenderScale, RenderScaleWith},
    {"sound", N_("on, off or a volume 0-100 (alone: the sound's state; key M mutes)"), Sound,
     SoundWith},
    {"language", N_("the texts in auto (the desktop's language), en, de, fr or es (alone: the language)"),
     Language, LanguageWith},
};

// The log shows its newest line at the bottom: the list is added in order.
void Help()
{
    LogLine(_("Commands (any letter case):"));
    for (const ConsoleCommand& entry : Commands)
    {
        LogLine(std::string("  ") + entry.name + " - " + _(entry.help));
    }
}

std::string CommandWord(const std::string& text)
{
    const size_t slash = text.rfind('/');
    if (slash == std::string::npos || slash == 0)
    {
        return text;
    }
    return text.substr(0, slash - 1);
}

std::string LowerCase(std::string text)
{
    for (char& c : text)
    {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// The command named by the whole text, or one that takes an argument and
// is named by the text before its first space; `argument` is then the rest.
const ConsoleCommand* FindCommand(const std::string& command, std::string* argument)
{
    const std::string wanted = LowerCase(command);
    argument->clear();
    for (const ConsoleCommand& entry : Commands)
    {
        if (wanted == entry.name)
        {
            return &entry;
        }
        const std::string name = std::string(entry.name) + " ";
        if (entry.runWith != nullptr && wanted.size() > name.size() &&
            wanted.compare(0, name.size(), name) == 0)
        {
            const size_t start = wanted.find_first_not_of(' ', name.size());
            *argument = start == std::string::npos ? std::string() : wanted.substr(start);
            return &entry;
        }
    }
    const size_t space = wanted.find(' ');
    for (const ConsoleCommand& entry : Commands)
    {
        if (entry.runWith != nullptr && space != std::string::npos &&
            wanted.compare(0, space, entry.name) == 0)
        {
            const size_t start = wanted.find_first_not_of(' ', space);
            *argument = start == std::string::npos ? std::string() : wanted.substr(start);
            return &entry;
        }
    }
    return nullptr;
}
// Everything after the text's first word, spaces trimmed at either end.
std::string ArgumentAsTyped(const std::string& text)
{
    const size_t word = text.find_first_not_of(' ');
    const size_t space = word == std::string::npos ? word : text.find(' ', word);
    const size_t start = space == std::string::npos ? space : text.find_first_not_of(' ', space);
    if (start == std::string::npos)
    {
        return std::string();
    }
    return text.substr(start, text.find_last_not_of(' ') + 1 - start);
}
} // namespace

namespace
{
// "save FILE" and "open FILE": the file as typed, letter case and every
// character kept (the other commands' words are read in any case).
bool RunFileCommand(const std::string& text)
{
    const size_t space = text.find(' ');
    if (space == std::string::npos)
    {
        const std::string word = LowerCase(text);
        if (word == "save" || word == "open")
        {
            LogLine(word + " needs a file: " + word + " FILE");
            return true;
        }
        return false;
    }
    const std::string word = LowerCase(text.substr(0, space));
    if (word != "save" && word != "open")
    {
        return false;
    }
    std::string path = text.substr(text.find_first_not_of(' ', space));
    while (!path.empty() && path.back() == ' ')
    {
        path.pop_back();
    }
    if (word == "save")
    {
        SaveMatchTo(path);
    }
    else
    {
        OpenMatchFrom(path);
    }
    return true;
}
} // namespace

void ExecuteCommand(std::string text)
{
    // The lobby's commands keep their letters' case (chat, names) and hide
    // a password from the log.
    if (IsLobbyCommand(text))
    {
        LogLine(std::string(CConsole::Prompt) + LobbyCommandShown(text.substr(5)));
        RunLobbyCommand(text.substr(5));
        if (console != nullptr)
        {
            console->ResetInput();
        }
        return;
    }
    LogLine(std::string(CConsole::Prompt) + text);
    if (RunFileCommand(text))
    {
        exitAsked = false;
        RefreshGameSettingsDialog();
        if (console != nullptr)
        {
            console->ResetInput();
        }
        return;
    }
    std::string argument;
    const ConsoleCommand* const command = FindCommand(CommandWord(text), &argument);
    if (command != nullptr && command->pathArgument)
    {
        argument = ArgumentAsTyped(text);
    }
    const bool answeringExit = exitAsked;
    if (command == nullptr)
    {
        LogLine(TextFormat(_("Unrecognized command: %s (type help for the list)"), text));
    }
    else if (command->runWith != nullptr && (!argument.empty() || command->run == nullptr))
    {
        command->runWith(argument);
    }
    else if (command->run != nullptr)
    {
        command->run();
    }
    // A question about exit holds for the next command only.
    if (answeringExit)
    {
        exitAsked = false;
    }
    RefreshGameSettingsDialog();
    if (console != nullptr)
    {
        console->ResetInput();
    }
}

void ForgetExitQuestion()
{
    exitAsked = false;
}

void SendChatLine(std::string text)
{
    if (settings.network.networkGame && !text.empty())
    {
        // Appended in turn: "[" + name makes GCC 12 warn of an overlapping
        // copy that cannot happen (-Wrestrict).
        std::string line = "[";
        line += settings.GetPlayerName(LocalSide());
        line += "] ";
        line += text;
        netStatus->chatLines.AddLine(line);
        SendChatText(text);
    }
    if (chatBox != nullptr)
    {
        chatBox->ResetInput();
    }
}
