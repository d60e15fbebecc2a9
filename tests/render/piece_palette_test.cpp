// SPDX-License-Identifier: GPL-3.0-or-later
// The colour-blind palette's pieces: with it on, a match shows the blue and
// orange models; switched during a match, the pieces on show change at once.
#include "app/console_commands.h"
#include "common/settings.h"
#include "input/screens_fixture.h"
#include "render/placed_model.h"
#include "render/scene.h"

#include <gtest/gtest.h>

namespace
{
class PiecePalette : public Screens
{
};
} // namespace

TEST_F(PiecePalette, ThePaletteChoosesThePiecesModelsAndSwitchesThemDuringAMatch)
{
    struct Case
    {
        bool colourBlind;
        const char* die[2];
        const char* key[2];
    };
    for (const Case& c : {Case{false,
                               {"Assets/reddie.3ds", "Assets/greendie.3ds"},
                               {"Assets/redkey.3ds", "Assets/greenkey.3ds"}},
                          Case{true,
                               {"Assets/bluedie.3ds", "Assets/orangedie.3ds"},
                               {"Assets/bluekey.3ds", "Assets/orangekey.3ds"}}})
    {
        settings.graphics.colourBlindPalette = c.colourBlind;
        for (const int side : {RedSide, GreenSide})
        {
            EXPECT_STREQ(DieModelFile(side), c.die[side]);
            EXPECT_STREQ(KeyModelFile(side), c.key[side]);
        }
    }

    settings.graphics.colourBlindPalette = true;
    settings.network.networkGame = false;
    StartGame();
    ASSERT_EQ(screen->mode, Playing);
    EXPECT_TRUE(Logged("Loading model: Assets/bluedie.3ds"));
    EXPECT_TRUE(Logged("Loading model: Assets/orangekey.3ds"));
    EXPECT_FALSE(Logged("Loading model: Assets/reddie.3ds"));

    // Off during the match: the ordinary pieces come at once.
    ExecuteCommand("colourblind off");
    EXPECT_FALSE(settings.graphics.colourBlindPalette);
    EXPECT_TRUE(Logged("Loading model: Assets/reddie.3ds"));
    EXPECT_TRUE(Logged("Loading model: Assets/greenkey.3ds"));
    CloseGame();

    // With no match on show nothing is loaded until the next one.
    messageLog->RemoveAll();
    ExecuteCommand("colourblind on");
    EXPECT_TRUE(ShowPiecePalette());
    EXPECT_FALSE(Logged("Loading model: Assets/bluedie.3ds"));
}
