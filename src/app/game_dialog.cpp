// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/game_dialog.h"

#include "app/speed_test.h"

#include "app/display_dialog.h"
#include "app/lan_browser.h"
#include "app/settings_file.h"
#include "audio/sound_player.h"
#include "common/match_state.h"
#include "common/settings.h"
#include "common/translate.h"
#include "platform/sys_paths.h"
#include "render/scene.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

namespace
{
namespace Id = GameDialogId;

// These numbers serve as side index, as `firstPlayer` and as the position in the Colour list, and
// ApplyNetworkGame finds the opponent as 1 - side, so they must stay 0 and 1 in that order.
constexpr int32_t RedIndex = 0;
constexpr int32_t GreenIndex = 1;
// The dialog's results, returned by GameDialogCommand for Cancel and for an OK that was accepted;
// every other command returns DialogStaysOpen.
constexpr int32_t GameDialogClosed = 0;
constexpr int32_t GameDialogAccepted = 1;

// EnableLocalControls switches these as one group; a new control for a local game belongs in this
// list, or it stays usable while a network game is chosen.
constexpr std::array<int32_t, 10> LocalControls = {
    Id::RedName,   Id::RedAvatar,   Id::RedBrowse,   Id::RedFirst,   Id::RedPlayedBy,
    Id::GreenName, Id::GreenAvatar, Id::GreenBrowse, Id::GreenFirst, Id::GreenPlayedBy,
};
// Bounds the list position that StorePlayedBy casts to SidePlayer: 0 to 3 pass. A further kind of
// player is refused as invalid until this count is raised.
constexpr int32_t SidePlayerCount = 4;
constexpr std::array<int32_t, 7> NetworkControls = {
    Id::HostGame,    Id::JoinGame,    Id::Port,   Id::LocalName,
    Id::LocalAvatar, Id::LocalBrowse, Id::Colour,
};

// N_ only marks the text for translation; Browse looks it up with _() at each use, so the constant
// itself stays untranslated.
const char* const AvatarChooserTitle = N_("Select an image file to use as your avatar");
const char* const AvatarFilterName = N_("TGA and BMP files");
const char* const AvatarFolder = "./Avatars/";

// A control the record lacks reads as empty, unchecked and unselected.
const DialogControl& Get(const DialogControls& controls, int32_t id)
{
    // Static because the function returns a reference: a local object would be gone before the
    // caller read it. The lookup uses find, so reading never adds an entry to the record.
    static const DialogControl absent;
    const auto found = controls.find(id);
    return found == controls.end() ? absent : found->second;
}

// The port as typed: digits only, 1 to 65535. The record keeps 16 bits, so
// a larger number is refused rather than cut down to another port.
bool ReadPort(const std::string& text, uint16_t* port)
{
    if (text.empty())
    {
        return false;
    }
    uint32_t value = 0;
    for (const char c : text)
    {
        if (c < '0' || c > '9')
        {
            return false;
        }
        // The limit is tested after every digit, so `value` is at most 65535 before this line and
        // at most 655359 after it, and no length of input can overflow 32 bits. "70000" grows 7,
        // 70, 700, 7000, 70000 and is refused at its fifth digit.
        value = value * 10 + static_cast<uint32_t>(c - '0');
        if (value > std::numeric_limits<uint16_t>::max())
        {
            return false;
        }
    }
    // "0" and "000" pass the digit test but name no usable port. Leading zeros before another
    // digit are accepted: "0080" gives 80.
    if (value == 0)
    {
        return false;
    }
    *port = static_cast<uint16_t>(value);
    return true;
}

// The field that the latest ApplyGameDialog found invalid, or -1.
int32_t invalidField = -1;

// Marks `id` as the invalid field; false, for the callers' returns.
bool Invalid(int32_t id)
{
    // Callers return as soon as this gives false, so the field kept is the first one that failed;
    // InvalidFieldName turns it into the text of the message.
    invalidField = id;
    return false;
}

void SelectShader(const GameDialogContext& context, int32_t mode)
{
    // The list position is a shading mode once in range.
    if (context.selectShaderMode != nullptr && mode >= FixedFunctionMode && mode < ShaderModeCount)
    {
        context.selectShaderMode(static_cast<ShaderMode>(mode));
    }
}

// Graphics options: only with the GL extensions may the shading or the
// shadows change.
bool ApplyGraphics(const DialogControls& controls, const GameDialogContext& context)
{
    // Without the extensions both controls are disabled by OpenGameDialogControls, and what they
    // hold is not even checked here, so an odd shading value cannot block OK.
    if (settings.graphics.glExtensions)
    {
        const int32_t shader = Get(controls, Id::Shader).selection;
        if (shader < FixedFunctionMode || shader >= ShaderModeCount)
        {
            return Invalid(Id::Shader);
        }
        SelectShader(context, shader);
        settings.graphics.shadows = Get(controls, Id::Shadows).checked;
        // Shadows are drawn by the shader programs only.
        if (settings.graphics.shadows && shader == FixedFunctionMode)
        {
            // The shadows box wins over the list: with fixed-function shading and shadows both
            // chosen, the mode selected just above is replaced by PhongMode.
            SelectShader(context, PhongMode);
        }
    }
    settings.graphics.reflections = Get(controls, Id::Reflections).checked;
    settings.graphics.showMoves = Get(controls, Id::ShowMoves).checked;
    settings.graphics.showThreats = Get(controls, Id::Threats).checked;
    const bool palette = Get(controls, Id::ColourBlind).checked;
    // Compared with the setting first, so that pressing OK with the box unchanged does not call
    // ShowPiecePalette.
    if (palette != settings.graphics.colourBlindPalette)
    {
        settings.graphics.colourBlindPalette = palette;
        ShowPiecePalette();
    }
    const int32_t pace = Get(controls, Id::ComputerPace).selection;
    if (pace < NormalPace || pace >= ComputerPaceCount)
    {
        return Invalid(Id::ComputerPace);
    }
    settings.players.computerPace = pace;
    const int32_t scale = Get(controls, Id::RenderScale).selection;
    // The selection is a position in RenderScales, not a percentage, so it must be checked before
    // it is used as an index. RenderScaleEntry makes the opposite step when the dialog is filled.
    if (scale < 0 || scale >= static_cast<int32_t>(std::size(RenderScales)))
    {
        return Invalid(Id::RenderScale);
    }
    settings.graphics.renderScale = RenderScales[scale];
    return true;
}

// A slider's volume into `volume`; a slider the record lacks leaves it.
void StoreVolume(const DialogControls& controls, int32_t id, int32_t* volume)
{
    const auto found = controls.find(id);
    if (found != controls.end())
    {
        *volume = std::clamp(found->second.value, 0, MaxVolume);
    }
}

// The sound's controls, into the settings and into use at once.
void ApplySoundControls(const DialogControls& controls)
{
    // Runs both while a slider is being moved and at the start of ApplyGameDialog, so it must cope
    // with records at any stage of editing and must not depend on the other controls being valid.
    StoreVolume(controls, Id::MasterVolume, &settings.sound.masterVolume);
    StoreVolume(controls, Id::EffectsVolume, &settings.sound.effectsVolume);
    StoreVolume(controls, Id::InterfaceVolume, &settings.sound.interfaceVolume);
    const auto mute = controls.find(Id::Mute);
    if (mute != controls.end())
    {
        settings.sound.soundMuted = mute->second.checked;
    }
    ApplySoundSettings();
}

// Who plays a side: one of the list's entries, else false.
bool StorePlayedBy(const DialogControls& controls, int32_t id, int32_t side)
{
    // The list's order must match the values of SidePlayer: the position is cast to it here, and
    // FillGameDialog writes the stored value back as the position.
    const int32_t entry = Get(controls, id).selection;
    if (entry < 0 || entry >= SidePlayerCount)
    {
        return Invalid(id);
    }
    settings.players.playedBy[side] = static_cast<SidePlayer>(entry);
    return true;
}

// Stores one text for a side as soon as it is read; false when it is empty.
bool StoreText(const DialogControls& controls, int32_t id, int32_t side,
               void (CSettings::*store)(int, const char*))
{
    // The setter comes in as a pointer to member, so one function serves names and avatars of
    // either side. An empty text is refused before the setter is called, which leaves the stored
    // one in place.
    const std::string& text = Get(controls, id).text;
    if (text.empty())
    {
        return Invalid(id);
    }
    (settings.*store)(side, text.c_str());
    return true;
}

// Plays both sides on this machine. The texts are stored one after another and the chain stops at
// the first empty one: if green's name is empty, red's name and avatar are already in the settings
// and green's avatar is not looked at.
bool ApplyLocalGame(const DialogControls& controls)
{
    settings.network.networkGame = false;
    settings.players.redIsLocal = true;
    settings.players.greenIsLocal = true;
    if (!StoreText(controls, Id::RedName, RedIndex, &CSettings::SetPlayerName) ||
        !StoreText(controls, Id::RedAvatar, RedIndex, &CSettings::SetAvatarFile) ||
        !StoreText(controls, Id::GreenName, GreenIndex, &CSettings::SetPlayerName) ||
        !StoreText(controls, Id::GreenAvatar, GreenIndex, &CSettings::SetAvatarFile))
    {
        return false;
    }
    // Only red's half of the pair is read; anything but a tick there means that green begins.
    settings.players.firstPlayer = Get(controls, Id::RedFirst).checked ? RedIndex : GreenIndex;
    return StorePlayedBy(controls, Id::RedPlayedBy, RedIndex) &&
           StorePlayedBy(controls, Id::GreenPlayedBy, GreenIndex);
}

// The chosen colour decides everything else: which side is local, who moves first, and whose name
// and avatar the typed texts become. The other side's name and avatar are left alone.
bool ApplyNetworkGame(const DialogControls& controls)
{
    settings.network.networkGame = true;
    const int32_t side = Get(controls, Id::Colour).selection;
    // Checked before use, because `side` is handed to the setters as the player's index and 1 -
    // side must name a real opponent.
    if (side != RedIndex && side != GreenIndex)
    {
        return Invalid(Id::Colour);
    }
    settings.players.redIsLocal = side == RedIndex;
    settings.players.greenIsLocal = side == GreenIndex;
    // The host's side always moves first.
    if (Get(controls, Id::HostGame).checked)
    {
        settings.network.hostGame = true;
        settings.players.firstPlayer = side;
    }
    else
    {
        settings.network.hostGame = false;
        const std::string& address = Get(controls, Id::HostAddress).text;
        if (address.empty())
        {
            return Invalid(Id::HostAddress);
        }
        settings.SetIPAddress(address.c_str());
        // The host is the other side here: joining as green (1) gives 1 - 1 = 0, so red, the host,
        // begins.
        settings.players.firstPlayer = 1 - side;
    }
    // Read into a local first, so that a refused text leaves the port in the settings as it was.
    uint16_t port = 0;
    if (!ReadPort(Get(controls, Id::Port).text, &port))
    {
        return Invalid(Id::Port);
    }
    settings.network.port = port;
    return StoreText(controls, Id::LocalName, side, &CSettings::SetPlayerName) &&
           StoreText(controls, Id::LocalAvatar, side, &CSettings::SetAvatarFile);
}

// Puts the chosen path into the avatar's text field only; the settings take it when OK is
// accepted. An empty path, meaning nothing was chosen, keeps the text already there.
void Browse(DialogControls& controls, int32_t avatarId, const std::string& startFolder)
{
    const std::string path =
        SysOpenFileDialog(_(AvatarChooserTitle), _(AvatarFilterName), {"tga", "bmp"}, startFolder);
    if (!path.empty())
    {
        controls[avatarId].text = path;
    }
}

// The one game settings dialog on screen, and what it was opened with.
SysDialogHandle openDialog = 0;
// GameDialogProcedure receives only the handle, the command and the controls, so what the dialog
// was opened with has to be kept here for as long as it is open.
GameDialogContext openContext;

// GameDialogCommand passes true for a running match as well as for the in-game menu. In both cases
// the game choice in the settings belongs to the match being played, so only the graphics settings
// are handed on to be remembered.
void RememberGameDialogChoice(bool inGameMenu)
{
    if (inGameMenu)
    {
        RememberGraphicsSettings(settings);
    }
    else
    {
        RememberSettings(settings);
    }
}

// The open dialog's progress bar, drawn at once.
void ShowSpeedTestProgress(int done, int total)
{
    // The record holds just the progress control. Multiplying before dividing keeps the fraction,
    // so 3 of 8 gives 300 / 8 = 37, where 3 / 8 first would give 0; a total of 0 shows 0 instead
    // of dividing by it.
    DialogControls bar;
    bar[Id::SpeedTestProgress].selection = total > 0 ? 100 * done / total : 0;
    SysDialogShowProgress(openDialog, bar);
}

int32_t GameDialogProcedure(SysDialogHandle, int32_t command, DialogControls& controls)
{
    return GameDialogCommand(command, controls, openContext);
}
} // namespace

std::string AvatarStartFolder()
{
    // The folder is a relative path, so this test depends on EnterDataDirectory having made the
    // data folder the current directory.
    return SysIsWritableDirectory(AvatarFolder) ? AvatarFolder : SysPicturesDirectory();
}

void EnableLocalControls(DialogControls& controls, bool enable)
{
    for (const int32_t id : LocalControls)
    {
        controls[id].enabled = enable;
    }
}

void EnableNetworkControls(DialogControls& controls, bool enable)
{
    for (const int32_t id : NetworkControls)
    {
        controls[id].enabled = enable;
    }
    // Comes last and reads the Host box, so that box must be set before this function is called.
    // The join controls are on only when the network group is enabled and the player is not
    // hosting.
    EnableJoinControls(controls, enable && !controls[Id::HostGame].checked);
}

namespace
{
// The entry of the render scale list showing `percent`; a damaged value
// shows as 100 %.
int32_t RenderScaleEntry(int32_t percent)
{
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(RenderScales)); ++i)
    {
        if (RenderScales[i] == percent)
        {
            return i;
        }
    }
    return 0;
}

// The options that both the dialog and the console commands change.
void FillGraphicsControls(DialogControls& controls)
{
    // Any mode other than these two, a damaged value included, shows as NormalMapMode, so the list
    // always has a valid entry selected.
    const bool knownMode =
        settings.graphics.shaderMode == FixedFunctionMode || settings.graphics.shaderMode == PhongMode;
    controls[Id::Shader].selection = knownMode ? settings.graphics.shaderMode : NormalMapMode;
    controls[Id::Shadows].checked = settings.graphics.shadows;
    controls[Id::Reflections].checked = settings.graphics.reflections;
    controls[Id::ShowMoves].checked = settings.graphics.showMoves;
    controls[Id::ComputerPace].selection = settings.players.computerPace;
    controls[Id::Threats].checked = settings.graphics.showThreats;
    controls[Id::RenderScale].selection = RenderScaleEntry(settings.graphics.renderScale);
    controls[Id::ColourBlind].checked = settings.graphics.colourBlindPalette;
}

void FillSoundControls(DialogControls& controls)
{
    controls[Id::MasterVolume].value = settings.sound.masterVolume;
    controls[Id::EffectsVolume].value = settings.sound.effectsVolume;
    controls[Id::InterfaceVolume].value = settings.sound.interfaceVolume;
    controls[Id::Mute].checked = settings.sound.soundMuted;
}
} // namespace

void FillGameDialog(DialogControls& controls)
{
    // In a local game both sides are local, and the network fields then show red's name and
    // avatar.
    const int32_t local = settings.players.redIsLocal ? RedIndex : GreenIndex;
    controls[Id::LocalName].text = settings.GetPlayerName(local);
    controls[Id::LocalAvatar].text = settings.GetAvatarFile(local);
    controls[Id::Colour].selection = local;

    controls[Id::RedName].text = settings.GetPlayerName(RedIndex);
    controls[Id::RedAvatar].text = settings.GetAvatarFile(RedIndex);
    controls[Id::GreenName].text = settings.GetPlayerName(GreenIndex);
    controls[Id::GreenAvatar].text = settings.GetAvatarFile(GreenIndex);

    controls[Id::HostAddress].text = settings.GetIPAddress();
    controls[Id::Port].text = std::to_string(settings.network.port);

    // The host/join pair is set first so that the address follows it.
    controls[Id::HostGame].checked = settings.network.hostGame;
    controls[Id::JoinGame].checked = !settings.network.hostGame;
    controls[Id::NetworkGame].checked = settings.network.networkGame;
    controls[Id::LocalGame].checked = !settings.network.networkGame;
    EnableLocalControls(controls, !settings.network.networkGame);
    EnableNetworkControls(controls, settings.network.networkGame);

    // Any value but green's counts as red first, so exactly one of the two boxes is ticked even
    // for a damaged setting.
    const bool greenFirst = settings.players.firstPlayer == GreenIndex;
    controls[Id::GreenFirst].checked = greenFirst;
    controls[Id::RedFirst].checked = !greenFirst;

    FillGraphicsControls(controls);
    FillSoundControls(controls);
    controls[Id::RedPlayedBy].selection = settings.players.playedBy[RedIndex];
    controls[Id::GreenPlayedBy].selection = settings.players.playedBy[GreenIndex];
}

void RefreshGameSettingsDialog()
{
    const SysDialogHandle dialog = CurrentGameSettingsDialog();
    if (dialog == 0)
    {
        return;
    }
    // The controls are read back before they are written so that names, addresses and other
    // entries not yet confirmed survive; only the graphics and sound controls are replaced by the
    // current settings.
    DialogControls controls = SysDialogReadControls(dialog);
    FillGraphicsControls(controls);
    FillSoundControls(controls);
    SysDialogWriteControls(dialog, controls);
}

DialogControls OpenGameDialogControls(bool inGameMenu)
{
    DialogControls controls;
    FillGameDialog(controls);
    // Must follow FillGameDialog, which enables one of the two groups itself. In the in-game menu
    // the whole game choice is greyed out, and ApplyGameDialog returns before reading it.
    if (inGameMenu)
    {
        EnableLocalControls(controls, false);
        EnableNetworkControls(controls, false);
        controls[Id::LocalGame].enabled = false;
        controls[Id::NetworkGame].enabled = false;
    }
    if (!settings.graphics.glExtensions)
    {
        controls[Id::Shader].enabled = false;
        controls[Id::Shadows].enabled = false;
    }
    return controls;
}

namespace
{
// The dialog is modeless: opened in the main menu, it may still be open when
// a match has begun, so whether one runs is asked when OK is pressed.
GameDialogContext WithMatchState(GameDialogContext context)
{
    // Works on a copy, so `openContext` keeps what it was opened with. A caller that already says
    // a match is running is believed whatever the screen shows.
    context.matchRunning = context.matchRunning || screen->mode != MainMenu;
    return context;
}
} // namespace

bool ApplyGameDialog(const DialogControls& controls, const GameDialogContext& context)
{
    // Cleared at every attempt, so that a field refused by an earlier OK is not reported again.
    invalidField = -1;
    ApplySoundControls(controls);
    if (!ApplyGraphics(controls, context))
    {
        return false;
    }
    if (context.inGameMenu)
    {
        return true;
    }
    if (!context.matchRunning)
    {
        return Get(controls, Id::NetworkGame).checked ? ApplyNetworkGame(controls)
                                                      : ApplyLocalGame(controls);
    }
    // A dialog opened before the match began: its game choice is read and
    // checked as always, but waits for the match to close.
    const CGameChoice running = settings.GameChoice();
    // Both functions check by writing straight into the settings, which is why the running match's
    // choice was copied beforehand.
    const bool valid = Get(controls, Id::NetworkGame).checked ? ApplyNetworkGame(controls)
                                                              : ApplyLocalGame(controls);
    // Has to come before the running choice is put back, since it takes the new choice from the
    // settings. A refused choice is not kept.
    if (valid)
    {
        settings.KeepForNextGame(settings.GameChoice());
    }
    // Done whether or not the new choice was valid, because even a refused one may have
    // overwritten part of the running match's choice.
    settings.SetGameChoice(running);
    return valid;
}

// The speed test's table of frames per second in the dialog and its
// suggestion in the graphics controls; OK applies it. A press while the test
// runs (the dialog is redrawn meanwhile) is not run again.
void ShowSuggestedShading(DialogControls& controls, const GameDialogContext& context)
{
    // Static, so that a second press arriving from within the test sees the flag set by the first
    // and returns at once.
    static bool running = false;
    if (context.runSpeedTest == nullptr || running)
    {
        return;
    }
    running = true;
    SpeedTestFps fps = {};
    const int best = context.runSpeedTest(fps, ShowSpeedTestProgress);
    running = false;
    controls[Id::SpeedTestTable].text = SpeedTestTable(fps);
    controls[Id::SpeedTestProgress].selection = 100;
    // A result outside the table means there is no suggestion: the measured rates stay on show,
    // the bar goes back to 0 and the graphics controls keep what the player had chosen.
    if (best < 0 || best >= ShadingConfigurationCount)
    {
        controls[Id::SpeedTestProgress].selection = 0;
        return;
    }
    const ShadingConfiguration& suggested = ShadingConfigurations[best];
    controls[Id::Shader].selection = suggested.shaderMode;
    controls[Id::Shadows].checked = suggested.shadows;
    controls[Id::Reflections].checked = suggested.reflections;
    controls[Id::RenderScale].selection = RenderScaleEntry(suggested.renderScale);
}

int32_t GameDialogCommand(int32_t command, DialogControls& controls,
                          const GameDialogContext& context)
{
    switch (command)
    {
    case Id::LocalGame:
        EnableLocalControls(controls, true);
        EnableNetworkControls(controls, false);
        break;
    case Id::NetworkGame:
        EnableLocalControls(controls, false);
        EnableNetworkControls(controls, true);
        break;
    // The two boxes are kept exclusive by hand: ticking one clears the other in the record.
    case Id::RedFirst:
        controls[Id::GreenFirst].checked = false;
        break;
    case Id::GreenFirst:
        controls[Id::RedFirst].checked = false;
        break;
    case Id::HostGame:
        EnableJoinControls(controls, false);
        break;
    case Id::JoinGame:
        EnableJoinControls(controls, true);
        break;
    case Id::UseLanGame:
        UseLanGame(controls);
        break;
    case Id::RedBrowse:
        Browse(controls, Id::RedAvatar, AvatarStartFolder());
        break;
    case Id::GreenBrowse:
        Browse(controls, Id::GreenAvatar, AvatarStartFolder());
        break;
    case Id::LocalBrowse:
        Browse(controls, Id::LocalAvatar, "");
        break;
    case Id::SpeedTest:
        ShowSuggestedShading(controls, context);
        break;
    // Sound follows the controls as they are moved, so the player hears the change; the graphics
    // and the game choice wait for OK.
    case Id::MasterVolume:
    case Id::EffectsVolume:
    case Id::InterfaceVolume:
    case Id::Mute:
        ApplySoundControls(controls);
        break;
    case Id::Ok:
    {
        // The match state is taken once, so that checking the choice and deciding what to remember
        // rest on the same answer.
        const GameDialogContext now = WithMatchState(context);
        if (ApplyGameDialog(controls, now))
        {
            if (now.remember != nullptr)
            {
                now.remember(now.inGameMenu || now.matchRunning);
            }
            return GameDialogAccepted;
        }
    }
        // Reached only when ApplyGameDialog refused the record. The dialog stays open with the
        // entries as typed, so the player can correct the field named.
        ShowInvalidDataMessage(InvalidFieldName());
        break;
    case Id::Cancel:
        return GameDialogClosed;
    default:
        break;
    }
    return DialogStaysOpen;
}

SysDialogHandle OpenGameSettingsDialog(GameMode mode)
{
    // Any earlier dialog goes first, as there is one handle and one context for all. The context
    // is filled in before the new dialog is created, because its commands are answered from it.
    SysDestroyDialog(openDialog);
    openContext.inGameMenu = mode == InGameMenu;
    openContext.remember = RememberGameDialogChoice;
    openContext.runSpeedTest = [](SpeedTestFps& fps, SpeedTestProgress progress)
    { return RunSpeedTest(1.0, &fps, progress); };
    openDialog = SysCreateDialog(
        GameDialogTemplate(), OpenGameDialogControls(openContext.inGameMenu), GameDialogProcedure);
    SysRunModelessDialog(openDialog);
    return openDialog;
}

SysDialogHandle CurrentGameSettingsDialog()
{
    // The handle is not cleared when the player closes the dialog, so it is checked here; callers
    // get 0 for a dialog that is no longer open.
    return SysDialogIsOpen(openDialog) ? openDialog : 0;
}

const char* InvalidFieldName()
{
    // Each control that is passed to Invalid needs a case here, or the message cannot name the
    // field.
    switch (invalidField)
    {
    case Id::RedName:
        return _("Red player's name");
    case Id::RedAvatar:
        return _("Red player's picture");
    case Id::GreenName:
        return _("Green player's name");
    case Id::GreenAvatar:
        return _("Green player's picture");
    case Id::LocalName:
        return _("Your name");
    case Id::LocalAvatar:
        return _("Your picture");
    case Id::Colour:
        return _("Your colour");
    case Id::HostAddress:
        return _("Host address");
    case Id::Port:
        return _("Port (1 to 65535)");
    case Id::Shader:
        return _("Shading");
    case Id::RedPlayedBy:
        return _("Who plays red");
    case Id::GreenPlayedBy:
        return _("Who plays green");
    case Id::ComputerPace:
        return _("The computer's pace");
    case Id::RenderScale:
        return _("Render scale");
    case Id::Language:
        return _("Language");
    default:
        return "";
    }
}

void CloseGameSettingsDialog()
{
    // Clearing the handle and the context afterwards leaves the same state as before the first
    // opening, with no callbacks kept from the closed dialog.
    SysDestroyDialog(openDialog);
    openDialog = 0;
    openContext = GameDialogContext();
}
