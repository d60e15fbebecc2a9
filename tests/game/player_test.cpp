// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/asset_error.h"
#include "assets/model_cache.h"
#include "common/error.h"
#include "common/log.h"
#include "game/player.h"
#include "match_fixture.h"
#include "support/log_scope.h"
#include "support/model_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
// Counts entries equal to the whole line; a longer entry that merely contains the text is not
// counted.
int CountLines(const CLog& log, const std::string& line)
{
    return static_cast<int>(std::count(log.begin(), log.end(), line));
}
} // namespace

TEST(Player, SetupReadsTheDieFileOnceAndTheKeyFromItsOwn)
{
    // The cache outlives a single test, and a model already in it would be shared without a new
    // "Loading model" line, making the counts below 0 instead of 1.
    ReleaseModelCache();
    const ScratchModelFiles files;
    LogScope scope;
    CLog& log = scope.log;
    struct Case
    {
        int side;
        const char* die;
        const char* key;
    };
    const Case cases[] = {{RedSide, "Assets/reddie.3ds", "Assets/redkey.3ds"},
                          {GreenSide, "Assets/greendie.3ds", "Assets/greenkey.3ds"}};
    for (const Case& c : cases)
    {
        CPlayer& player = players[c.side];
        player.Setup(c.side);
        // Releasing the player's models must not empty the cache, or the second Setup would read
        // the files again and the counts would be 2.
        player.ReleaseModels();
        player.Setup(c.side); // a later start shares what the first one read
        EXPECT_EQ(CountLines(log, std::string("Loading model: ") + c.die), 1);
        EXPECT_EQ(CountLines(log, std::string("Loading model: ") + c.key), 1);
        for (int index = 0; index < PiecesPerSide; ++index)
        {
            EXPECT_TRUE(player.pieces[index].model.shared) << index;
            EXPECT_FALSE(player.pieces[index].model.meshes.empty()) << index;
        }
        // Names count up from 16 for red and 256 for green, and home squares from 0 and 63. The
        // key has index 4, which gives 20 and 260, on squares 4 and 67.
        EXPECT_EQ(player.pieces[KeyIndex].pickName, c.side == RedSide ? 20 : 260);
        EXPECT_EQ(player.pieces[KeyIndex].square, c.side == RedSide ? 4 : 67);
        player.ReleaseModels();
        EXPECT_TRUE(player.pieces[0].model.meshes.empty());
    }
    // Leaves no cached models behind, as one of them could hide a missing file from a later test.
    ReleaseModelCache();
}

TEST(Player, SetupThrowsTheLoadersErrorForAMissingFile)
{
    // Each pass provides one of red's two files, so first the die's file is missing and then the
    // key's.
    for (const char* present : {"Assets/redkey.3ds", "Assets/reddie.3ds"})
    {
        SCOPED_TRACE(present);
        const ScratchModelFiles files({present});
        try
        {
            players[RedSide].Setup(RedSide);
            ADD_FAILURE() << "no error thrown";
        }
        catch (const CERROR& error)
        {
            EXPECT_EQ(error.code, ErrorCode::ModelOpen);
        }
        // Setup may have stopped partway, and players is shared between tests, so whatever it did
        // load is released.
        players[RedSide].ReleaseModels();
    }
}

TEST(Player, PlacingPutsBothSidesOnTheirHomeRows)
{
    NewMatch();
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        for (int index = 0; index < PiecesPerSide; ++index)
        {
            const CPiece& piece = players[side].pieces[index];
            const PickName name = (side == RedSide ? 16 : 256) + index;
            EXPECT_EQ(piece.pickName, name);
            EXPECT_EQ(piece.square, (side == RedSide ? 0 : 63) + index);
            EXPECT_EQ(game.board[piece.square], name);
            EXPECT_FLOAT_EQ(piece.x, side == RedSide ? -19.25f : 19.25f);
            EXPECT_FLOAT_EQ(piece.y, 5.25f);
            // Squares are 5.5 apart: z runs from 22 at index 0 through 0 at the key to -22 at
            // index 8. The home rows fit the same spacing, as 38.5 between them is seven rows of
            // 5.5.
            EXPECT_FLOAT_EQ(piece.z, 22.0f - 5.5f * index);
            EXPECT_FLOAT_EQ(piece.rollSeconds, 0.6f);
        }
    }
    EXPECT_EQ(players[RedSide].pieces[KeyIndex].pickName, 20);
    EXPECT_EQ(players[RedSide].pieces[KeyIndex].square, 4);
    EXPECT_EQ(players[GreenSide].pieces[KeyIndex].pickName, 260);
    EXPECT_EQ(players[GreenSide].pieces[KeyIndex].square, 67);
}

TEST(Player, FindPieceLooksOnlyAtItsOwnSide)
{
    NewMatch();
    CPlayer& red = players[RedSide];
    red.pieces[2].captured = true;
    EXPECT_EQ(red.FindPiece(18), &red.pieces[2]) << "captured pieces are found too";
    // Red's names are 16 to 24, so 15 and 25 test just outside both ends, and 256 and 260 are
    // green's.
    for (PickName other : {0, 256, 260, 25, 15, -1})
    {
        EXPECT_EQ(red.FindPiece(other), nullptr) << other;
    }
}

TEST(Player, SelectionFixesTheMovesFromTheTopFace)
{
    struct Case
    {
        int index;
        int32_t moves;
    };
    // A die gets as many moves as its top face shows, and the key gets one. Both sides share the
    // table, so their dice must start with the same top faces.
    const Case cases[] = {{0, 5}, {1, 1}, {2, 2}, {3, 6}, {KeyIndex, 1}, {5, 6}, {8, 5}};
    for (int side = RedSide; side <= GreenSide; ++side)
    {
        for (const Case& c : cases)
        {
            NewMatch();
            CPlayer& player = players[side];
            // The leftover counts must neither block the selection nor survive it: with moving
            // false, Select still accepts the piece and sets both to 0.
            player.stepCount = 3; // left over from an earlier move
            player.segmentCount = 2;
            // Select does not ask whose turn it is; green selects here although red is to move.
            player.Select(player.pieces[c.index].pickName);
            EXPECT_EQ(player.selected, &player.pieces[c.index]);
            EXPECT_TRUE(player.pieces[c.index].selected);
            EXPECT_EQ(player.movesLeft, c.moves) << "side " << side << " index " << c.index;
            EXPECT_EQ(player.stepCount, 0);
            EXPECT_EQ(player.segmentCount, 0);
        }
    }
}

TEST(Player, ReselectionBeforeTheFirstStepMovesTheSelection)
{
    NewMatch();
    CPlayer& red = players[RedSide];
    red.Select(19); // index 3, top 6
    red.Select(17); // index 1, top 1
    EXPECT_EQ(red.selected, &red.pieces[1]);
    // The flag on the old piece must be cleared along with the player's pointer, or two pieces
    // would be marked as selected.
    EXPECT_FALSE(red.pieces[3].selected);
    EXPECT_TRUE(red.pieces[1].selected);
    EXPECT_EQ(red.movesLeft, 1);
}

TEST(Player, NamesThatSelectNothingNewKeepTheSelection)
{
    NewMatch();
    CPlayer& red = players[RedSide];
    red.pieces[2].captured = true;
    // 18 is red's own captured die. FindPiece still returns it, so Select has to turn captured
    // pieces away itself.
    for (PickName name : {256, 260, 0, 18})
    {
        red.Select(name);
        EXPECT_EQ(red.selected, nullptr) << name;
        EXPECT_EQ(red.movesLeft, 0);
    }
    red.Select(19);
    // A wrong count is planted to show that a name which selects nothing new still recounts the
    // selected die from its top face, back to 6.
    red.movesLeft = 2;
    for (PickName name : {256, 0, 18})
    {
        red.Select(name);
        EXPECT_EQ(red.selected, &red.pieces[3]) << name;
        EXPECT_EQ(red.movesLeft, 6) << "the current selection is counted anew";
        EXPECT_FALSE(red.pieces[2].selected);
    }
}

TEST(Player, SelectionCountsTheFaceTheDieComesToRestOn)
{
    NewMatch();
    CPlayer& red = players[RedSide];
    CPiece& die = red.pieces[0]; // top 5, +z 6
    die.rollDir = NextColumn;
    FinishRoll(die); // top 6, on square 1
    // Setting rollDir by hand bypasses Step, so the board did not follow the die to square 1,
    // where the die with index 1 also stands. Clearing the others leaves this die alone there.
    ClearBoardExcept({&die});
    red.Select(16);
    EXPECT_EQ(red.movesLeft, 6) << "a die that has rolled counts its current top face";

    ASSERT_TRUE(game.Step(NextRow));
    FinishRoll(die);
    game.UndoStep(false); // rolls back toward top 6
    // With its only step taken back the move is no longer under way, so Select is open again even
    // though the die is still rolling.
    ASSERT_FALSE(red.moving);
    // The faces turn only when a roll ends, so the die still reads 3 on its way back to 6.
    // Counting from TopFace alone would give three moves.
    ASSERT_EQ(die.TopFace(), 3);
    red.Select(16);
    EXPECT_EQ(red.movesLeft, 6) << "counted from the face it will show, not the one mid-roll";
}

TEST(Player, SelectionIsFixedOnceTheMoveHasBegun)
{
    NewMatch();
    CPlayer& red = players[RedSide];
    red.Select(19); // index 3: 6 moves
    ASSERT_TRUE(game.Step(NextRow));
    red.Select(17);
    EXPECT_EQ(red.selected, &red.pieces[3]);
    EXPECT_FALSE(red.pieces[1].selected);
    // The selected die is not recounted either: it keeps the five moves left after its first step
    // instead of going back to 6.
    EXPECT_EQ(red.movesLeft, 5);
    EXPECT_EQ(red.stepCount, 1);
}

TEST(Player, ResetMoveStateClearsAnInterruptedMove)
{
    NewMatch();
    CPlayer& red = players[RedSide];
    red.Select(19);
    ASSERT_TRUE(game.Step(NextRow));
    ASSERT_TRUE(red.moving);
    // The roll from Step is left unfinished, and a second, unselected die is set rolling too, so
    // that resetting only the selected piece would not be enough.
    red.pieces[7].rollDir = PrevColumn;
    red.ResetMoveState();
    EXPECT_EQ(red.selected, nullptr);
    EXPECT_EQ(red.movesLeft, 0);
    EXPECT_EQ(red.stepCount, 0);
    EXPECT_EQ(red.segmentCount, 0);
    EXPECT_FALSE(red.moving);
    // Old directions must go as well, every entry of them, so that the next move starts with no
    // earlier step on record.
    for (StepDir d : red.history)
    {
        EXPECT_EQ(d, NoStep);
    }
    for (const CPiece& piece : red.pieces)
    {
        EXPECT_FALSE(piece.selected);
        EXPECT_EQ(piece.rollDir, NoStep);
    }
}
