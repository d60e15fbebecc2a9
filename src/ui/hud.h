// SPDX-License-Identifier: GPL-3.0-or-later
// CHud: the head-up display of a running match, drawn over the scene in the
// overlay: for each side a framed avatar picture with the player's name and
// the count of pieces it has taken in the top corners (red left, green
// right; the panel of the side to move lit, the other dimmed), the turn line
// naming the player to move at the top, the status lines at the bottom
// (steps left, why a press did nothing, and whatever other parts add in
// hud_lines.cpp), and at the end the winner on a band with what to do next.
// The layout keeps every part off the board (hud_layout.h). Lives from game
// start to game close; owns its textures and fonts.
#pragma once

#include "common/translate.h"
#include "game/match_record.h"
#include "game/match.h"
#include "ui/bitmap_font.h"
#include "ui/hud_layout.h"

#include <GL/gl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CHud
{
  public:
    enum Texture : int32_t
    {
        RedFrame = 0,
        GreenFrame = 1,
        RedAvatar = 2,
        GreenAvatar = 3,
        TextureCount = 4,
    };

    HudRect redPanel;
    HudRect redAvatar;
    HudRect greenPanel;
    HudRect greenAvatar;
    HudLayout layout;                       // everything Layout placed
    std::unique_ptr<CBitmapFont> smallFont; // turn line and status lines
    std::unique_ptr<CBitmapFont> largeFont; // the winner line
    std::unique_ptr<CBitmapFont> nameFont;  // names and counts in the panels
    std::unique_ptr<CBitmapFont> listFont;  // the move list
    GLuint textures[TextureCount] = {};

    // The winner band and its three choices, placed by Layout.
    HudRect winnerBand;
    HudRect playAgainButton;
    HudRect replayButton;
    HudRect mainMenuButton;
    // The answers to the other player's draw offer or take back request,
    // under the turn line while one waits (PlaceWinnerBand places them).
    HudRect acceptButton;
    HudRect declineButton;

    // Loads "Assets/redavatar.tga", "Assets/greenavatar.tga" and the two
    // players' avatar files, makes their textures and the fonts for the
    // window's size. Throws the image loader's or the fonts' CERROR, leaving
    // nothing allocated.
    CHud();
    ~CHud();
    CHud(const CHud&) = delete;
    CHud& operator=(const CHud&) = delete;

    // Places everything for the window's current size; fonts whose size
    // changes are made again (a font that cannot be made keeps its old size).
    void Layout();

    // Draws the pictures and the texts for the current state of the match.
    void Draw() const;

    // The rectangle a line of `font` takes with its baseline at y, centred on
    // `centreX`, with the band drawn behind it.
    static HudRect CentredLine(const CBitmapFont& font, const std::string& text, int32_t centreX,
                               int32_t baseline);

    // The texts the HUD shows.
    static std::string WinnerText(const std::string& name) { return TextFormat(_("%s Has Won!"), name); }
    static constexpr const char* DrawText = "Drawn!";
    // How the match ended, under the winner: "Key taken", "Key home",
    // "Bo resigned", "Draw agreed", "No moves left to either side".
    static std::string EndingText(MatchEnding ending, const std::string& redName,
                                  const std::string& greenName, int winner);
    static std::string MovesLeftText(int32_t movesLeft);
    // A piece of a side by its index: "Key", or "Die 1" to "Die 8" counted
    // across the row the dice start on, the key left out.
    static std::string PieceText(int32_t index);
    static std::string TakenText(int32_t taken) { return TextFormat(_("Taken: %d"), taken); }
    // "Brunhilde to move"; in a network game "Your move" or "Brunhilde's
    // move"; for a side the computer plays here "Computer (Hard) to move".
    static std::string TurnText();
    // Drawn just under the turn line: ThinkingText while the computer
    // searches for the side to move, else empty.
    static std::string TurnNote();
    static constexpr const char* ThinkingText = N_("thinking...");
    // The strength of the computer playing `side` here, shown in its panel
    // under the name ("Hard"); empty for a person or a remote player.
    static std::string StrengthText(int side);
    // Under a won demonstration's winner, in place of the two choices.
    static std::string DemonstrationText(int seconds);
    static constexpr const char* PlayAgainText = N_("Play again (Enter)");
    static constexpr const char* MainMenuText = N_("Main menu (Esc)");
    static constexpr const char* ReplayText = N_("Replay (R)");
    // A replay's button labels (hud_layout.h, ReplayButton): the play
    // button's says what it will do, the pace button's the pace.
    static std::string ReplayButtonText(int32_t button);
    // One move of the list: "12. R4 UUUURR" (numbered from 1).
    static std::string MoveListLine(int32_t number, int side, const CRecordedMove& move);
    // The first of `visible` lines of a list of `count` moves, so that the
    // latest (-1 for none) shows with the one after it where there is one.
    static int32_t MoveListFirst(int32_t count, int32_t latest, int32_t visible);
    static constexpr const char* MoveListTitle = "Moves (L)";
    static constexpr int32_t ListPadding = 6; // inside the list's place
    static constexpr const char* AcceptText = "Accept (Y)";
    static constexpr const char* DeclineText = "Decline (N)";

    // The font a line of the turn, status or panel texts is printed in: `full`
    // when the text fits `width` pixels in it, else the largest smaller size
    // of the same face in which it fits, down to SmallestFittedSize; only a
    // text too long even for that is cut (with "..").
    const CBitmapFont& FittingFont(const CBitmapFont& full, const std::string& text,
                                   int32_t width) const;
    static constexpr int32_t SmallestFittedSize = 10;

  private:
    void DrawPictures() const;
    void DrawPanelTexts() const;
    void DrawTurnAndStatus() const;
    void DrawTurnLine() const;
    void DrawWinner() const;
    void DrawMoveList() const;
    void DrawReplayButtons() const;
    void PlaceWinnerBand();
    const CBitmapFont* FontOfSize(int32_t size) const;

    // The smaller sizes made so far for texts that do not fit, by cell
    // height; made on the first frame that needs them and kept for the game.
    mutable std::map<int32_t, std::unique_ptr<CBitmapFont>> fittedFonts;
};

// The move list is shown beside the board (key L, or the in-game menu's
// row); kept from game to game, false at start.
extern bool moveListShown;

// Created by starting a game, destroyed by closing it or at shutdown
// (ReleaseProgramObjects); made for one match at a time.
extern std::unique_ptr<CHud> hud;

// How many pieces of the other side `side` has taken.
int32_t TakenCount(int side);
