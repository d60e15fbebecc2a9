// SPDX-License-Identifier: GPL-3.0-or-later
// Save and open through the console on a running game: a finished record
// opens at its end with the winner band saying how it ended, saves back
// byte for byte, and a damaged one leaves the board as it was; take back
// against the computer undoes its answer and the person's move.
#include "app/match_autosave.h"
#include "app/match_file.h"
#include "app/replay_start.h"
#include "common/log.h"
#include "common/replay_state.h"

#include "common/settings.h"
#include "game/move_gen.h"
#include "input/match_actions.h"
#include "input/screen_actions.h"
#include "input/screens_fixture.h"
#include "support/picture.h"
#include "support/temp_dir.h"
#include "ui/hud_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
class MatchFile : public Screens
{
  protected:
    void SetUp() override
    {
        Screens::SetUp();
        settings.network.networkGame = false;
        settings.players.firstPlayer = RedSide;
        settings.players.playedBy[RedSide] = Person;
        settings.players.playedBy[GreenSide] = Person;
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove(SavedMatchPath(), ignored);
        std::filesystem::remove(LastMatchPath(), ignored);
        settings.players.playedBy[GreenSide] = Person;
        Screens::TearDown();
    }
    static std::string Contents(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    CTempDir scratch;
};

// Ada (red) against Bert, three moves, then `ending`.
CMatchRecord EndedRecord(MatchEnding ending, int winner)
{
    CMatchRecord record;
    record.date = "2027-01-03T12:16:08Z";
    record.names[RedSide] = "Ada";
    record.names[GreenSide] = "Bert";
    CMatch match = CMatch::Starting(RedSide);
    for (int n = 0; n < 3; ++n)
    {
        CMoveList list;
        GenerateMoves(match, &list);
        record.moves.push_back(RecordedMoveOf(list.moves[1]));
        match.Play(list.moves[1]);
    }
    record.ending = ending;
    record.winner = winner;
    return record;
}

void PlayFirstMove(CommandOrigin origin)
{
    const int side = matchSession->Match().SideToMove();
    CMoveList list;
    GenerateMoves(matchSession->Match(), &list);
    ASSERT_GT(list.count, 0);
    const CMove move = list.moves[0];
    ASSERT_EQ(matchSession->Submit({CommandKind::Select, origin, side, move.index, NoStep}),
              StepAllowed);
    for (int k = 0; k < move.Steps(); ++k)
    {
        ASSERT_EQ(matchSession->Submit({CommandKind::Step, origin, side, move.index, move.StepAt(k)}),
                  StepAllowed);
        matchSession->RollFinished();
    }
}

// A digest of the picture's rows [top, bottom).
uint64_t Rows(const Picture& picture, int top, int bottom)
{
    uint64_t digest = 1469598103934665603ull;
    for (int y = top; y < bottom; ++y)
    {
        for (int x = 0; x < picture.width; ++x)
        {
            const uint8_t* p = picture.At(x, y);
            digest = (digest ^ (p[0] | p[1] << 8 | p[2] << 16)) * 1099511628211ull;
        }
    }
    return digest;
}
} // namespace

TEST_F(MatchFile, AResignedRecordOpensAtItsEndAndSavesBackAsItWas)
{
    const std::string text = FormatMatchRecord(EndedRecord(MatchEnding::Resigned, GreenSide));
    const std::string opened = scratch.Path("resigned.valdoran");
    std::ofstream(opened) << text;

    ExecuteCommand("open " + opened);
    ASSERT_EQ(screen->mode, Playing);
    const CMatch& match = matchSession->Match();
    EXPECT_TRUE(match.IsOver());
    EXPECT_EQ(match.Ending(), MatchEnding::Resigned);
    EXPECT_EQ(match.Winner(), GreenSide);
    EXPECT_EQ(matchSession->Moves().size(), 3u);
    EXPECT_EQ(settings.GetPlayerName(RedSide), "Ada");
    // The winner band: Bert has won, and the line under it says Ada resigned.
    const Picture resigned = RenderPicture(std::string(VALDORAN_BUILD_DIR) + "/picture-resigned.png");
    const HudRect band = hud->winnerBand;
    const int buttons = hud->playAgainButton.top;

    // Saved again: the same bytes, under the record's own date.
    const std::string saved = scratch.Path("Saved Copy.valdoran");
    ExecuteCommand("save " + saved);
    EXPECT_EQ(Contents(saved), text);
    // A finished match opened is not kept again as the last match.
    EXPECT_FALSE(AutosaveMatch());

    // A damaged record changes nothing: the resigned match stays, and the
    // reason names the line and column.
    std::string damaged = text;
    damaged.replace(damaged.find("Ended: Resigned"), 15, "Ended: Gave up");
    std::ofstream(scratch.Path("damaged.valdoran")) << damaged;
    const CMatch before = matchSession->Match();
    ExecuteCommand("open " + scratch.Path("damaged.valdoran"));
    EXPECT_EQ(matchSession->Match(), before);
    EXPECT_TRUE(Logged("Cannot open " + scratch.Path("damaged.valdoran") +
                       ": line 10, column 8: expected \"Not finished\", \"Key taken\", \"Key "
                       "home\", \"Resigned\", \"Agreed draw\" or \"No moves\""));

    // The same match drawn by agreement: the title and the ending line change.
    std::ofstream(scratch.Path("drawn.valdoran"))
        << FormatMatchRecord(EndedRecord(MatchEnding::AgreedDraw, NoWinner));
    ExecuteCommand("open " + scratch.Path("drawn.valdoran"));
    ASSERT_TRUE(matchSession->Match().IsDrawn());
    const Picture drawn = RenderPicture("");
    EXPECT_NE(Rows(resigned, band.top, buttons), Rows(drawn, band.top, buttons));

    // The winner band's Replay steps through the opened match from its start.
    ReplayFinishedMatch();
    ASSERT_TRUE(replayState.active);
    EXPECT_EQ(ListedMoves().size(), 3u);
    EXPECT_EQ(LatestListedMove(), -1);
    EXPECT_TRUE(ReplayForward());
    EXPECT_EQ(LatestListedMove(), 0);
    EXPECT_EQ(ReplayProgressText(), "Replay: move 1 of 3");
    // At rest at the end, the line says how the match ended, as the last
    // position cannot.
    replayState.replay.Seek(3);
    replayState.pending.clear();
    EXPECT_EQ(ReplayProgressText(), "Replay: move 3 of 3, draw agreed");
    ASSERT_TRUE(BeginReplay(EndedRecord(MatchEnding::Resigned, GreenSide)));
    EXPECT_EQ(ReplayProgressText(), "Replay: move 0 of 3");
    replayState.replay.Seek(3);
    EXPECT_EQ(ReplayProgressText(), "Replay: move 3 of 3, Ada resigned");
}

TEST_F(MatchFile, TakeBackAgainstTheComputerUndoesItsAnswerAndTheMove)
{
    settings.players.playedBy[GreenSide] = ComputerMedium;
    StartGame();
    ExecuteCommand("takeback");
    EXPECT_NE(feedback.notice.find("No move"), std::string::npos) << feedback.notice;
    PlayFirstMove(CommandOrigin::Person);
    PlayFirstMove(CommandOrigin::Computer);
    ASSERT_EQ(matchSession->Moves().size(), 2u);
    ASSERT_TRUE(AutosaveMatch());
    CMatchRecord record;
    ASSERT_TRUE(FindResumableMatch(&record));

    Press(TakeBackKey);
    EXPECT_TRUE(matchSession->Moves().empty());
    EXPECT_EQ(matchSession->Match(), CMatch::Starting(RedSide));
    // The saved match follows: after the take back there is nothing to resume.
    EXPECT_TRUE(AutosaveMatch());
    EXPECT_FALSE(FindResumableMatch(&record));
}

// The in-game menu's rows under its panel: Resign ends the match at once,
// the winner band then says so.
TEST_F(MatchFile, TheInGameMenusResignRowEndsTheMatch)
{
    StartGame();
    PlayFirstMove(CommandOrigin::Person);
    Press(Key::Escape);
    ASSERT_EQ(screen->mode, InGameMenu);
    while (!menu->IsRow(menu->selected) ||
           menu->RowAt(menu->selected - CMenu::FirstRowEntry) != CMenu::Row::Resign)
    {
        Press(Key::Up);
    }
    RenderPicture(std::string(VALDORAN_BUILD_DIR) + "/picture-menu-rows.png");
    Press(Key::Enter);
    EXPECT_EQ(screen->mode, Playing);
    // Green was to move: green resigned, red has won.
    EXPECT_EQ(matchSession->Match().Ending(), MatchEnding::Resigned);
    EXPECT_EQ(matchSession->Match().Winner(), RedSide);
}

// The other player's draw offer shows Accept and Decline under the turn
// line; a click on Accept draws the match, and the line says who offered.
TEST_F(MatchFile, AnOfferFromThereIsAnsweredByAClickOnItsButton)
{
    StartGame();
    // Red is played here, green on the other machine.
    matchSession->Begin(CMatch::Starting(RedSide), Person, Person, true, false);
    const Picture before = RenderPicture("");
    ASSERT_EQ(matchSession->Submit({CommandKind::OfferDraw, CommandOrigin::Network, GreenSide, 0,
                                   NoStep}),
              StepAllowed);
    const Picture offered =
        RenderPicture(std::string(VALDORAN_BUILD_DIR) + "/picture-draw-offer.png");
    const HudRect accept = hud->acceptButton;
    EXPECT_GT(CountDifferentPixels(before, offered), 0);
    EXPECT_EQ(HudStatusLines().front(),
              settings.GetPlayerName(GreenSide) + " offers a draw: Y accepts, N declines");
    // A click beside the buttons is no answer.
    OnLeftClick(accept.left - 5, (accept.top + accept.bottom) / 2);
    EXPECT_TRUE(matchSession->HasPendingOffer());
    OnLeftClick((accept.left + accept.right) / 2, (accept.top + accept.bottom) / 2);
    EXPECT_FALSE(matchSession->HasPendingOffer());
    EXPECT_TRUE(matchSession->Match().IsDrawn());
    EXPECT_EQ(matchSession->Match().Ending(), MatchEnding::AgreedDraw);
}

// In the main menu, `save FILE` writes the match its Resume row offers.
TEST_F(MatchFile, TheMainMenuSavesTheMatchItsResumeRowOffers)
{
    const std::string saved = scratch.Path("kept.valdoran");
    ExecuteCommand("save " + saved);
    EXPECT_FALSE(std::filesystem::exists(saved)) << "nothing to resume, nothing saved";
    StartGame();
    PlayFirstMove(CommandOrigin::Person);
    ASSERT_TRUE(AutosaveMatch());
    LeaveToMainMenu();
    ASSERT_EQ(screen->mode, MainMenu);
    ExecuteCommand("save " + saved);
    EXPECT_EQ(Contents(saved), Contents(SavedMatchPath()));
}

// Opening a match against the computer names its side as the Resume row
// does, by its strength.
TEST_F(MatchFile, AnOpenedMatchNamesTheComputerByItsStrength)
{
    settings.players.playedBy[GreenSide] = ComputerMedium;
    StartGame();
    PlayFirstMove(CommandOrigin::Person);
    const std::string saved = scratch.Path("against.valdoran");
    ExecuteCommand("save " + saved);
    LeaveToMainMenu();
    ExecuteCommand("open " + saved);
    ASSERT_EQ(screen->mode, Playing);
    const std::string opened = "Opened the match: " + settings.GetPlayerName(RedSide) +
                               " against Computer (Medium), move 2";
    EXPECT_NE(std::find(messageLog->begin(), messageLog->end(), opened), messageLog->end())
        << opened;
}
