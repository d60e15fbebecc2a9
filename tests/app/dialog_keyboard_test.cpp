// SPDX-License-Identifier: GPL-3.0-or-later
// Both dialogs work without the mouse, through the real GTK widgets: each
// control the player sets has its own Alt+letter (the player boxes share
// theirs, GTK going from one to the next), and the letter reaches the
// control it names.
#include "app/display_dialog.h"
#include "app/game_dialog.h"
#include "common/settings.h"
#include "platform/sys_dialogs.h"
#include "platform/sys_message_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace
{
class DialogKeyboard : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        if (!SysDialogsAvailable())
        {
            GTEST_SKIP() << "needs a display";
        }
        settings = CSettings();
    }
    void TearDown() override { CloseGameSettingsDialog(); }
};

// Every letter of an enabled control reaches a control that bears it:
// pressed once, the focus lands on one of the controls with that letter (a
// check box may take it as a click instead, so its state or the focus
// tells). A disabled control's letter does nothing; `skipped` are buttons
// whose click would start work of their own.
void ExpectEachLetterReachesItsControl(SysDialogHandle dialog, const std::set<int32_t>& skipped)
{
    const std::map<int32_t, char> letters = SysDialogMnemonics(dialog);
    const DialogControls shown = SysDialogReadControls(dialog);
    std::map<char, std::set<int32_t>> byLetter;
    for (const auto& [id, letter] : letters)
    {
        if (shown.at(id).enabled && skipped.count(id) == 0)
        {
            byLetter[letter].insert(id);
        }
    }
    EXPECT_GE(byLetter.size(), 4u);
    for (const auto& [letter, ids] : byLetter)
    {
        SCOPED_TRACE(std::string("Alt+") + letter);
        const DialogControls before = SysDialogReadControls(dialog);
        EXPECT_TRUE(SysDialogPressMnemonic(dialog, letter));
        const DialogControls after = SysDialogReadControls(dialog);
        const int32_t focused = SysDialogFocused(dialog);
        bool reached = ids.count(focused) > 0;
        for (const int32_t id : ids)
        {
            reached = reached || before.at(id).checked != after.at(id).checked;
        }
        EXPECT_TRUE(reached) << "focus on " << focused;
    }
}
} // namespace

TEST_F(DialogKeyboard, TheDisplayDialogsControlsHaveTheirLetters)
{
    namespace Id = DisplayDialogId;
    const SysDialogHandle dialog = CreateDisplayDialog();
    ASSERT_NE(dialog, 0);
    const std::map<int32_t, char> letters = SysDialogMnemonics(dialog);
    const std::map<int32_t, char> want = {
        {Id::Resolution, 'r'}, {Id::Filter, 't'}, {Id::Fullscreen, 'f'}, {Id::DontAskAgain, 'd'}};
    EXPECT_EQ(letters, want) << "OK and Cancel are Enter and Esc";
    ExpectEachLetterReachesItsControl(dialog, {});
    SysDestroyDialog(dialog);
}

TEST_F(DialogKeyboard, TheGameDialogsControlsHaveTheirLetters)
{
    namespace Id = GameDialogId;
    settings.graphics.glExtensions = true; // the shading's controls are enabled too
    const SysDialogHandle dialog = OpenGameSettingsDialog(MainMenu);
    ASSERT_NE(dialog, 0);
    const std::map<int32_t, char> letters = SysDialogMnemonics(dialog);
    // The three player boxes share their fields' letters; everything else
    // has one of its own.
    const std::set<int32_t> shared = {
        Id::RedName,     Id::RedAvatar,  Id::RedFirst,      Id::RedPlayedBy, Id::GreenName,
        Id::GreenAvatar, Id::GreenFirst, Id::GreenPlayedBy, Id::LocalName,   Id::LocalAvatar};
    std::map<char, int> uses;
    for (const auto& [id, letter] : letters)
    {
        if (shared.count(id) == 0)
        {
            EXPECT_EQ(++uses[letter], 1) << "letter " << letter << " of " << id;
        }
    }
    for (const int32_t id :
         {Id::LocalGame,       Id::NetworkGame, Id::RedName,   Id::RedAvatar,    Id::RedFirst,
          Id::RedPlayedBy,     Id::HostGame,    Id::JoinGame,  Id::HostAddress,  Id::Port,
          Id::Colour,          Id::Shader,      Id::Shadows,   Id::Reflections,  Id::ShowMoves,
          Id::Threats,         Id::ColourBlind, Id::SpeedTest, Id::MasterVolume, Id::EffectsVolume,
          Id::InterfaceVolume, Id::Mute})
    {
        EXPECT_EQ(letters.count(id), 1u) << "control " << id << " has a letter";
    }
    EXPECT_EQ(letters.at(Id::RedName), letters.at(Id::GreenName));

    ExpectEachLetterReachesItsControl(dialog, {Id::SpeedTest});
}
