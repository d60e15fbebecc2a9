// SPDX-License-Identifier: GPL-3.0-or-later
// The match kept on the disk: written after every whole move, offered for
// resume while it is unfinished, resumed in the same position with the same
// people and strengths, and kept as the last match's record once won.
#include "app/match_autosave.h"

#include "app/match_start.h"
#include "common/match_state.h"
#include "common/settings.h"
#include "game/move_gen.h"
#include "input/screen_actions.h"
#include "input/screens_fixture.h"
#include "platform/keys.h"
#include "support/picture.h"
#include "ui/menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace
{
// The fixture sets up a match on this machine between Ada, a person who plays red and begins, and
// the computer at medium strength as green. The files it writes lie at fixed paths, so both are
// removed before and after each test; a match left by one test would otherwise be offered for
// resume in the next.
class Autosave : public Screens
{
  protected:
    void SetUp() override
    {
        Screens::SetUp();
        Forget();
        settings.network.networkGame = false;
        settings.players.firstPlayer = RedSide;
        settings.SetPlayerName(RedSide, "Ada");
        settings.SetPlayerName(GreenSide, "Bert");
        settings.players.playedBy[RedSide] = Person;
        settings.players.playedBy[GreenSide] = ComputerMedium;
    }
    void TearDown() override
    {
        Forget();
        // Green goes back to a person before the base fixture is torn down, so the computer
        // opponent does not outlast the test.
        settings.players.playedBy[GreenSide] = Person;
        Screens::TearDown();
    }
    // The error code overload keeps a failed removal from throwing; a file that is not there is no
    // error either.
    static void Forget()
    {
        std::error_code ignored;
        std::filesystem::remove(SavedMatchPath(), ignored);
        std::filesystem::remove(LastMatchPath(), ignored);
    }
    // A file that cannot be opened reads as an empty string, so a missing record shows up as a
    // failed comparison or parse in the caller.
    static std::string Contents(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// Plays one legal move chosen by `rng` through the session's commands, as
// the side's own player, each roll ended as the animation would end it.
void PlayRandomMove(std::mt19937& rng)
{
    // Side, origin and move are settled before the first command, so each command of the move
    // carries the same ones, even though the last step passes the turn to the other side.
    const CMatch& match = matchSession->Match();
    const int side = match.SideToMove();
    const CommandOrigin origin =
        matchSession->ComputerPlays(side) ? CommandOrigin::Computer : CommandOrigin::Person;
    CMoveList list;
    GenerateMoves(match, &list);
    // An empty list would make the remainder below a division by zero. A failed ASSERT leaves only
    // this helper; the calling test goes on.
    ASSERT_GT(list.count, 0);
    // The generator's raw output is fixed by the C++ standard, so a seed picks the same moves on
    // each run as long as the move list keeps its order.
    const CMove move = list.moves[rng() % static_cast<unsigned>(list.count)];
    ASSERT_EQ(matchSession->Submit({CommandKind::Select, origin, side, move.index, NoStep}),
              StepAllowed);
    for (int k = 0; k < move.Steps(); ++k)
    {
        ASSERT_EQ(
            matchSession->Submit({CommandKind::Step, origin, side, move.index, move.StepAt(k)}),
            StepAllowed);
        matchSession->RollFinished();
        // The last step is left out because the move is whole by then and the write belongs to the
        // caller: a move of three steps is checked after its first and second only.
        if (k + 1 < move.Steps())
        {
            EXPECT_FALSE(AutosaveMatch()) << "nothing is written in the middle of a move";
        }
    }
}
} // namespace

TEST_F(Autosave, WritesEveryWholeMoveAndResumesTheSamePosition)
{
    StartGame();
    EXPECT_FALSE(AutosaveMatch()) << "nothing is saved before the first move";
    EXPECT_FALSE(std::filesystem::exists(SavedMatchPath()));
    std::mt19937 rng(14);
    for (int n = 0; n < 3; ++n)
    {
        PlayRandomMove(rng);
        EXPECT_TRUE(AutosaveMatch()) << n;
        EXPECT_FALSE(AutosaveMatch()) << "once a move";
    }
    // Only an unfinished match can be resumed, so the random moves must not have ended it by here.
    ASSERT_FALSE(matchSession->Match().IsOver());
    // The position and the file's text are kept as copies to compare with after the game is closed
    // and the match resumed.
    const CMatch left = matchSession->Match();
    const std::string text = Contents(SavedMatchPath());
    EXPECT_NE(text.find("Red: Ada\nRed played by: Person\nGreen: Bert\n"
                        "Green played by: Computer (Medium)\n"),
              std::string::npos)
        << text;
    // No temporary file is left beside it.
    int files = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(SavedMatchPath()).parent_path()))
    {
        ++files;
    }
    EXPECT_EQ(files, 1);

    CMatchRecord record;
    ASSERT_TRUE(FindResumableMatch(&record));
    // Three moves are on record, so the next one is move 4. The computer's side is named by its
    // strength, not by the name Bert that the file also keeps.
    EXPECT_EQ(ResumeLabel(record), "Resume: Ada against Computer (Medium), move 4");

    CloseGame();
    screen->mode = MainMenu;
    // The settings are made to disagree with the record, so the checks after the resume pass only
    // if names, players and first side come from the file.
    settings.SetPlayerName(RedSide, "Someone");
    settings.players.playedBy[GreenSide] = Person;
    settings.players.firstPlayer = GreenSide;
    ASSERT_TRUE(ResumeSavedMatch());
    EXPECT_EQ(screen->mode, Playing);
    EXPECT_EQ(matchSession->Match(), left);
    EXPECT_EQ(matchSession->PlayedBy(GreenSide), ComputerMedium);
    EXPECT_EQ(matchSession->PlayedBy(RedSide), Person);
    EXPECT_EQ(settings.GetPlayerName(RedSide), "Ada");
    EXPECT_EQ(matchSession->FirstSide(), RedSide);
    EXPECT_FALSE(AutosaveMatch()) << "the resumed match is on the disk already";
    PlayRandomMove(rng);
    EXPECT_TRUE(AutosaveMatch());
    ASSERT_TRUE(FindResumableMatch(&record));
    EXPECT_EQ(record.moves.size(), 4u);
    // The date starts 6 characters after the start of "Date: " and is 20 characters long, as in
    // 2027-01-03T12:16:08Z. It is taken from the text saved before the resume.
    EXPECT_EQ(record.date, std::string(text, text.find("Date: ") + 6, 20))
        << "the match keeps its date";
    CloseGame();
}

TEST_F(Autosave, AFinishedMatchIsKeptAsARecordAndNotOfferedForResume)
{
    StartGame();
    std::mt19937 rng(3);
    // The bound ends the loop should the random moves never finish a match; the assertion after it
    // then fails instead of the test hanging.
    for (int n = 0; n < 1000 && !matchSession->Match().IsOver(); ++n)
    {
        PlayRandomMove(rng);
        AutosaveMatch();
    }
    ASSERT_TRUE(matchSession->Match().IsOver());
    EXPECT_FALSE(std::filesystem::exists(SavedMatchPath()));
    CMatchRecord record;
    EXPECT_FALSE(FindResumableMatch(&record));
    CMatch reached;
    CRecordError error;
    // Reading the record also yields the position its moves lead to, which must be the one the
    // session ended in.
    ASSERT_TRUE(ReadMatchRecord(Contents(LastMatchPath()), &record, &reached, &error))
        << error.Text();
    EXPECT_EQ(reached, matchSession->Match());
    EXPECT_EQ(record.winner, matchSession->Match().Winner());
    CloseGame();
    screen->mode = MainMenu;
    EXPECT_FALSE(ResumeSavedMatch());
    EXPECT_EQ(screen->mode, MainMenu);
}

TEST_F(Autosave, ADamagedSavedMatchIsNamedInTheLogAndLeftAsItIs)
{
    StartGame();
    std::mt19937 rng(5);
    PlayRandomMove(rng);
    ASSERT_TRUE(AutosaveMatch());
    CloseGame();
    screen->mode = MainMenu;
    std::string text = Contents(SavedMatchPath());
    // Both strings have 9 characters and the digit is the ninth, which is the column the log line
    // below names.
    text.replace(text.find("Format: 1"), 9, "Format: 9");
    {
        // The inner block closes the stream, so the changed text is on the disk before the search
        // reads it.
        std::ofstream out(SavedMatchPath(), std::ios::trunc);
        out << text;
    }
    CMatchRecord record;
    EXPECT_FALSE(FindResumableMatch(&record));
    EXPECT_TRUE(Logged("The saved match " + SavedMatchPath() +
                       " cannot be resumed: line 2, column 9: expected format 1 (a record of "
                       "another format needs another version of the program)."));
    EXPECT_FALSE(ResumeSavedMatch());
    EXPECT_EQ(Contents(SavedMatchPath()), text);
}

// Back in the main menu after a move, its first entry is the resume row:
// the menu opens on it, Up and Down go through it, its label is drawn over
// the background above the panel, and Enter (or a click) resumes.
TEST_F(Autosave, TheMainMenuOpensOnTheResumeRowAndItResumes)
{
    StartGame();
    std::mt19937 rng(21);
    PlayRandomMove(rng);
    ASSERT_TRUE(AutosaveMatch());
    const CMatch left = matchSession->Match();
    LeaveToMainMenu();
    ASSERT_EQ(screen->mode, MainMenu);
    EXPECT_EQ(menu->resumeLabel, "Resume: Ada against Computer (Medium), move 2");
    EXPECT_EQ(menu->selected, CMenu::ResumeEntry);
    menu->MoveDown();
    EXPECT_EQ(menu->selected, 0);
    menu->MoveUp();
    EXPECT_EQ(menu->selected, CMenu::ResumeEntry);
    menu->MoveUp(); // round to the last row beside the panel, "How to play"
    EXPECT_EQ(menu->selected, CMenu::FirstRowEntry + 2);
    menu->MoveDown();
    EXPECT_EQ(menu->selected, CMenu::ResumeEntry);

    const Picture picture = RenderPicture("picture-menu-resume.png");
    EXPECT_GT(menu->labelWidth, 300) << "the label is drawn in full";
    // The row lies above the panel, over the background.
    const int rowY = menu->panelY + CMenu::ResumeArrowTop + 15; // the arrow's middle
    EXPECT_EQ(menu->EntryAt(menu->resumeTextX + 20, rowY), CMenu::ResumeEntry);
    const int firstY = menu->panelY + CMenu::ArrowTop(CMenu::MainEntryCount, 0) + 15;
    EXPECT_EQ(menu->EntryAt(menu->panelX + 100, firstY), 0);
    int lit = 0;
    for (int x = menu->resumeTextX; x < menu->resumeTextX + menu->labelWidth; ++x)
    {
        const uint8_t* c = picture.At(x, rowY);
        // The bounds ask for a bright first and second channel and a weaker third, so pure white
        // does not count. One row of pixels crosses mostly gaps between strokes, hence the low
        // threshold of 10.
        lit += c[0] > 200 && c[1] > 180 && c[2] < 200;
    }
    EXPECT_GT(lit, 10) << "the label's letters are drawn in their light colour";

    Press(Key::Enter);
    EXPECT_EQ(screen->mode, Playing);
    EXPECT_EQ(matchSession->Match(), left);
    EXPECT_EQ(matchSession->PlayedBy(GreenSide), ComputerMedium);
    CloseGame();
}
