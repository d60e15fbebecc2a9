// SPDX-License-Identifier: GPL-3.0-or-later
// CSettings: the settings, as the records their readers need (display,
// graphics, players, network, sound). Every run starts from the defaults,
// then takes what the settings file remembers and the command line asks for
// (app/settings_file.h, app/command_line.h); the dialogs and the console
// write it, LoadExtensions sets glExtensions.
// Invariants: in a game at one computer both sides are local; in a network
// game exactly one is (until a broken connection falls back to a local game);
// shaderMode is FixedFunctionMode and shadows false whenever glExtensions is
// false.
#pragma once

#include "game/side_player.h"

#include <cstdint>
#include <string>

// CGraphicsSettings::shaderMode: how surfaces are lit. The per-pixel modes need the
// GL extensions and a shader program; the values are the game dialog's list
// positions and the settings file's numbers too.
enum ShaderMode : int32_t
{
    FixedFunctionMode = 0, // GL's own lighting, no program
    PhongMode = 1,         // per-pixel lighting
    NormalMapMode = 2,     // per-pixel lighting with normal maps
    ShaderModeCount = 3,
};

// CPlayerSettings::computerPace: how quickly the computer plays out the move it
// found. The values are the game dialog's list positions too.
enum ComputerPace : int32_t
{
    NormalPace = 0, // a person's pauses, to be followed easily
    FastPace = 1,   // short pauses; the rolls themselves keep their speed
    ComputerPaceCount = 2,
};

// What the game settings dialog sets besides the graphics: the kind of
// game, the players, who moves first and the connection.
struct CGameChoice
{
    bool networkGame = false;
    bool hostGame = true;
    bool redIsLocal = true;
    bool greenIsLocal = true;
    int32_t firstPlayer = 0;
    std::string ipAddress;
    std::string playerNames[2];
    std::string avatarFiles[2];
    uint16_t port = 0;
    SidePlayer playedBy[2] = {Person, Person};
};

// The render scales a player can choose, in percent, the sharpest first.
constexpr int32_t RenderScales[3] = {100, 75, 50};
// Whether `percent` is one of them.
constexpr bool IsRenderScale(int32_t percent)
{
    return percent == RenderScales[0] || percent == RenderScales[1] || percent == RenderScales[2];
}
// The text-size setting's range, in percent.
constexpr int32_t MinTextSize = 75;
constexpr int32_t MaxTextSize = 150;

// The loudest a volume of the settings goes, in percent.
constexpr int32_t MaxVolume = 100;

// How the program's window is made: the display dialog's choices and the
// command line's, read at start-up (and the texture filters whenever a
// texture is uploaded).
struct CDisplaySettings
{
    uint32_t minFilter = 0x2703; // GL_LINEAR_MIPMAP_LINEAR
    uint32_t magFilter = 0x2601; // GL_LINEAR
    int32_t screenWidth = 800;
    int32_t screenHeight = 600;
    bool fullscreen = false;
    // The display dialog is shown at start; its "Don't ask again" box clears
    // this, the --settings option shows the dialog all the same.
    bool askDisplaySettings = true;
    // The language of the texts: a LanguageChoices code (common/translate.h),
    // empty for the desktop's own.
    std::string language;
    // "How to play" has been offered: the main menu's line that offers it
    // shows until the pages are opened or a game is started from the menu.
    bool howToPlayOffered = false;
};

// How the scene is drawn and what it marks; the renderer and the HUD read
// them, the game settings dialog and the console change them at any time.
struct CGraphicsSettings
{
    ShaderMode shaderMode = FixedFunctionMode;
    bool glExtensions = false; // set by LoadExtensions
    bool shadows = false;
    bool reflections = false;
    bool showMoves = true; // mark the squares the selected piece's moves can end on
    // Mark a person's pieces that the other side could take with its next
    // move, the key flashing when it is open to a capture.
    bool showThreats = true;
    // The share of the window's pixels, in each direction, that the 3D scene
    // is drawn at before it is scaled up to the window (one of RenderScales);
    // the interface over it is always drawn at the window's own.
    int32_t renderScale = 100;
    // The colour-blind palette: the sides blue and orange instead of red and
    // green, the move marks blue, orange and yellow (their shapes tell them
    // apart in either palette).
    bool colourBlindPalette = false;
    // The HUD's and the console's text size, in percent of the size for the
    // window (MinTextSize to MaxTextSize); it grows with the window's height
    // at any setting.
    int32_t textSize = 100;
};

// Who plays: the sides played at this computer, the names and pictures, who
// moves first, a person or the computer on each side and the computer's pace.
struct CPlayerSettings
{
    int32_t firstPlayer = 0; // 0 red, 1 green
    bool redIsLocal = true;
    bool greenIsLocal = true;
    std::string playerNames[2] = {"Player1", "Player2"};
    std::string avatarFiles[2] = {"Avatars/tolvane.tga", "Avatars/quirro.tga"};
    SidePlayer playedBy[2] = {Person, Person}; // a game at one computer; index 0 red
    int32_t computerPace = NormalPace;         // a ComputerPace
    // The strength chosen last on the way into a game against the computer
    // (the main menu's "Play the computer"); never Person.
    SidePlayer computerStrength = ComputerMedium;
};

// A network game: whether the next game is one, hosted or joined, and where.
struct CNetworkSettings
{
    bool networkGame = false;
    bool hostGame = true;
    std::string ipAddress = "127.0.0.1";
    uint16_t port = 7777;
    // The lobby and the STUN/TURN servers, all empty until the player names
    // them (the game knows no server of its own): the lobby's XMPP domain,
    // the host to connect to when it is not the domain itself, its port (0:
    // the default), the account's name at the domain (empty: anonymous; its
    // password is asked for at each login and never stored), a certificate
    // to trust for a private server, and "host:port" of STUN and TURN.
    std::string lobbyDomain;
    std::string lobbyServer;
    uint16_t lobbyPort = 0;
    std::string lobbyAccount;
    std::string lobbyTrustFile;
    std::string stunServer;
    std::string turnServer;
};

// Sound, in percent of full (0 to MaxVolume): everything, the game's effects
// and the interface's sounds; muted silences all of them. The sound player
// applies them at once (audio/sound_player.h).
struct CSoundSettings
{
    int32_t masterVolume = 80;
    int32_t effectsVolume = 100;
    int32_t interfaceVolume = 80;
    bool soundMuted = false;
};

class CSettings
{
  public:
    CSettings() = default;

    CDisplaySettings display;
    CGraphicsSettings graphics;
    CPlayerSettings players;
    CNetworkSettings network;
    CSoundSettings sound;

    // Copies of the fields; index 0 red, 1 green. An index outside 0..1
    // gives the empty text (and the setters ignore it).
    std::string GetPlayerName(int index) const;
    std::string GetAvatarFile(int index) const;
    std::string GetIPAddress() const { return network.ipAddress; }

    void SetPlayerName(int index, const char* text);
    void SetAvatarFile(int index, const char* text);
    void SetIPAddress(const char* text);

    CGameChoice GameChoice() const;
    void SetGameChoice(const CGameChoice& choice);

    // A network match writes over the settings: the other player's name and
    // picture land on its side, a handshake may swap the local colour, and a
    // fallback makes both sides local. The player's own choice is kept when a
    // connection opens and put back, once, when the match closes.
    void KeepLocalIdentity();
    void RestoreLocalIdentity();

    // A choice made in the settings dialog while a match runs waits for the
    // match to close (only the graphics options change at once).
    void KeepForNextGame(const CGameChoice& choice);
    void ApplyKeptForNextGame();

    // Drops what is kept without applying it: a connection that closes before
    // any match began changed nothing, and a test starts from nothing kept.
    void ForgetLocalIdentity();
    void ForgetKeptChoices();

    // Detects the optional GL extensions and fetches their entry points
    // (gpu/extensions.cpp). Needs a current GL context.
    void LoadExtensions();

  private:
    // The player's own choice while a network match writes over it, and a
    // choice waiting for the match to close.
    bool identityKept = false;
    CGameChoice keptIdentity;
    bool choiceKept = false;
    CGameChoice keptChoice;
};

extern CSettings settings;
