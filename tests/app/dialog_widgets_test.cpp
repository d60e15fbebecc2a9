// SPDX-License-Identifier: GPL-3.0-or-later
// The two dialogs as real GTK widgets on the test display, worked the way a
// user works them: fields typed, entries chosen, buttons clicked.
#include "app/console_commands.h"
#include "app/display_dialog.h"
#include "app/game_dialog.h"
#include "app/settings_file.h"
#include "common/log.h"
#include "common/settings.h"
#include "input/screens_fixture.h"
#include "platform/sys_events.h"
#include "platform/sys_message_box.h"
#include "support/sound_fixture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// Works the display and game settings dialogs through the SysDialog calls and checks what they
// leave in the global settings. A test opens a dialog, changes controls by id, closes it with OK
// or Cancel and then compares the settings, or reads the controls back while it is still open. The
// settings, the message queue, the settings file and messageLog are shared by the whole program,
// so the tests reset or empty what they depend on. The menu test reaches the same game dialog by
// key presses.
class DialogWidgets : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        if (!SysDialogsAvailable())
        {
            // A skip raised in SetUp keeps the test body from running, so the tests of this
            // fixture need no display check of their own.
            GTEST_SKIP() << "needs a display";
        }
        // The tests compare against defaults such as width 800 and the name "Player1", which a
        // test run earlier may have changed.
        settings = CSettings();
    }
};

// Takes the waiting messages; true if an Enable message was among them.
bool EnablePosted()
{
    bool enable = false;
    SysMessage message;
    // Reads on after an Enable message until the queue is empty, so that nothing old is left to be
    // counted by a later call.
    while (SysPollMessage(&message))
    {
        enable = enable || message.type == SysMessageType::Enable;
    }
    return enable;
}
} // namespace

TEST_F(DialogWidgets, DisplayDialogOkStoresTheChosenEntries)
{
    namespace Id = DisplayDialogId;
    const SysDialogHandle dialog = CreateDisplayDialog();
    ASSERT_NE(dialog, 0);
    const DialogControls shown = SysDialogReadControls(dialog);
    EXPECT_EQ(shown.at(Id::Resolution).selection, 0);
    EXPECT_EQ(shown.at(Id::Filter).selection, 3);
    EXPECT_FALSE(shown.at(Id::Fullscreen).checked);

    SysDialogChoose(dialog, Id::Resolution, 2);
    SysDialogChoose(dialog, Id::Filter, 1);
    SysDialogClick(dialog, Id::Fullscreen);
    SysDialogClick(dialog, Id::Ok);
    EXPECT_FALSE(SysDialogIsOpen(dialog));
    // The click on OK has already closed the dialog, so the modal run has nothing to wait for and
    // gives the result it closed with.
    EXPECT_EQ(SysRunModalDialog(dialog), DisplayDialogAccepted);
    EXPECT_EQ(settings.screenWidth, 1280);
    EXPECT_EQ(settings.screenHeight, 1024);
    // Filter entry 1 sets two values: the minification filter works between mipmaps, while
    // magnification, which has no mipmaps, gets plain GL_LINEAR.
    EXPECT_EQ(settings.minFilter, uint32_t(GL_NEAREST_MIPMAP_LINEAR));
    EXPECT_EQ(settings.magFilter, uint32_t(GL_LINEAR));
    EXPECT_TRUE(settings.fullscreen);
    EXPECT_TRUE(EnablePosted());
}

TEST_F(DialogWidgets, DisplayDialogCancelKeepsTheSettings)
{
    namespace Id = DisplayDialogId;
    const SysDialogHandle dialog = CreateDisplayDialog();
    ASSERT_NE(dialog, 0);
    // Entry 1 would make the width 1024, so a width still at 800 after Cancel shows that the
    // choice was dropped.
    SysDialogChoose(dialog, Id::Resolution, 1);
    SysDialogClick(dialog, Id::Cancel);
    EXPECT_EQ(SysRunModalDialog(dialog), DisplayDialogCancelled);
    EXPECT_EQ(settings.screenWidth, 800);
}

TEST_F(DialogWidgets, GameDialogSetsUpANetworkGameThroughItsWidgets)
{
    namespace Id = GameDialogId;
    const SysDialogHandle dialog = OpenGameSettingsDialog(MainMenu);
    ASSERT_NE(dialog, 0);
    SysDialogClick(dialog, Id::NetworkGame);
    DialogControls shown = SysDialogReadControls(dialog);
    EXPECT_FALSE(shown.at(Id::RedName).enabled);
    EXPECT_TRUE(shown.at(Id::Port).enabled);
    // The address is of use to a joining player, so the field stays disabled until JoinGame is
    // clicked below.
    EXPECT_FALSE(shown.at(Id::HostAddress).enabled);

    SysDialogClick(dialog, Id::JoinGame);
    SysDialogTypeText(dialog, Id::HostAddress, "192.168.1.5");
    // One character that is no digit makes the field refuse the whole text: it reads back empty,
    // not as "80".
    SysDialogTypeText(dialog, Id::Port, "80x");
    EXPECT_EQ(SysDialogReadControls(dialog).at(Id::Port).text, "");
    SysDialogTypeText(dialog, Id::Port, "8080");
    // Twelve letters are typed; the last two, k and l, are cut off, and the shortened name is also
    // what OK stores.
    SysDialogTypeText(dialog, Id::LocalName, "Abcdefghijkl");
    SysDialogChoose(dialog, Id::Colour, 1);
    shown = SysDialogReadControls(dialog);
    EXPECT_TRUE(shown.at(Id::HostAddress).enabled);
    EXPECT_EQ(shown.at(Id::LocalName).text, "Abcdefghij"); // at most 10 characters

    SysDialogClick(dialog, Id::Ok);
    EXPECT_FALSE(SysDialogIsOpen(dialog));
    EXPECT_TRUE(settings.networkGame);
    EXPECT_FALSE(settings.hostGame);
    EXPECT_EQ(settings.ipAddress, "192.168.1.5");
    EXPECT_EQ(settings.port, 8080);
    // With colour entry 1 chosen the local player is green, so the local name goes to
    // playerNames[1], the index of green, and red is the remote side.
    EXPECT_FALSE(settings.redIsLocal);
    EXPECT_TRUE(settings.greenIsLocal);
    EXPECT_EQ(settings.playerNames[1], "Abcdefghij");
    EXPECT_EQ(settings.firstPlayer, 0); // the host, red, moves first
}

TEST_F(DialogWidgets, GameDialogFromTheInGameMenuChangesOnlyTheGraphics)
{
    namespace Id = GameDialogId;
    const SysDialogHandle dialog = OpenGameSettingsDialog(InGameMenu);
    ASSERT_NE(dialog, 0);
    const DialogControls shown = SysDialogReadControls(dialog);
    for (const int32_t id :
         {Id::LocalGame, Id::NetworkGame, Id::RedName, Id::Port, Id::Shader, Id::Shadows})
    {
        EXPECT_FALSE(shown.at(id).enabled) << id;
    }
    // Reflections can be changed in the middle of a match, unlike the players, the kind of game
    // and the port.
    EXPECT_TRUE(shown.at(Id::Reflections).enabled);
    // A disabled field still takes text given to it: OK must ignore it.
    SysDialogTypeText(dialog, Id::RedName, "Ann");
    SysDialogClick(dialog, Id::Reflections);
    SysDialogClick(dialog, Id::Ok);
    EXPECT_FALSE(SysDialogIsOpen(dialog));
    EXPECT_TRUE(settings.reflections);
    EXPECT_EQ(settings.playerNames[0], "Player1");
}

TEST_F(DialogWidgets, GameDialogOpensAgainAfterCancelAndReplacesAnOpenOne)
{
    namespace Id = GameDialogId;
    const SysDialogHandle first = OpenGameSettingsDialog(MainMenu);
    SysDialogTypeText(first, Id::RedName, "Ann");
    SysDialogClick(first, Id::Cancel);
    EXPECT_FALSE(SysDialogIsOpen(first));
    EXPECT_EQ(settings.playerNames[0], "Player1");

    const SysDialogHandle second = OpenGameSettingsDialog(MainMenu);
    // Opened while the second dialog is still up: the new one takes its place, and the old handle
    // no longer counts as open.
    const SysDialogHandle third = OpenGameSettingsDialog(MainMenu);
    EXPECT_FALSE(SysDialogIsOpen(second));
    ASSERT_TRUE(SysDialogIsOpen(third));
    // The open dialog lives on the frame loop's message poll.
    EnablePosted();
    SysDialogClick(third, Id::GreenFirst);
    // The two first-move buttons exclude each other, so choosing green clears red without a click
    // on it.
    EXPECT_FALSE(SysDialogReadControls(third).at(Id::RedFirst).checked);
    SysDialogClick(third, Id::Ok);
    EXPECT_EQ(settings.firstPlayer, 1);
}

// Gives the menu test a suite of its own on the Screens fixture, whose screen, menu and Press it
// uses.
class MenuSettingsEntry : public Screens
{
};

TEST_F(MenuSettingsEntry, OpensTheGameDialogFromBothMenus)
{
    // Screens is the base here, not DialogWidgets, so the check for a display has to be made in
    // the test itself.
    if (!SysDialogsAvailable())
    {
        GTEST_SKIP() << "needs a display";
    }
    namespace Id = GameDialogId;
    screen.mode = MainMenu;
    // One step down selects the settings entry. The selection is not moved again before the second
    // Enter, which opens the dialog from the in-game menu.
    menu->MoveDown();
    Press(Key::Enter);
    const SysDialogHandle fromMainMenu = CurrentGameSettingsDialog();
    ASSERT_NE(fromMainMenu, 0);
    EXPECT_TRUE(SysDialogReadControls(fromMainMenu).at(Id::RedName).enabled);

    screen.mode = InGameMenu;
    Press(Key::Enter);
    const SysDialogHandle fromInGameMenu = CurrentGameSettingsDialog();
    ASSERT_NE(fromInGameMenu, 0);
    // The dialog from the main menu was left open, and opening the one for the match closed it.
    EXPECT_FALSE(SysDialogIsOpen(fromMainMenu));
    EXPECT_FALSE(SysDialogReadControls(fromInGameMenu).at(Id::RedName).enabled);
    EXPECT_EQ(screen.mode, InGameMenu);
    SysDialogClick(fromInGameMenu, Id::Cancel);
    // Once the dialog is closed the current handle is back to 0, so 0 can be read as no dialog
    // open.
    EXPECT_EQ(CurrentGameSettingsDialog(), 0);
}

TEST_F(DialogWidgets, GameDialogOkIsRememberedInTheSettingsFileAndInAMatchOnlyItsGraphics)
{
    namespace Id = GameDialogId;
    // OK writes the remembered settings, not simply the live ones, so they start from the defaults
    // here.
    SetRememberedSettings(CSettings());
    SysDialogHandle dialog = OpenGameSettingsDialog(MainMenu);
    ASSERT_NE(dialog, 0);
    SysDialogTypeText(dialog, Id::RedName, "Saved");
    SysDialogClick(dialog, Id::Ok);
    CSettings read;
    LoadSettingsFile(read);
    EXPECT_EQ(read.playerNames[0], "Saved");

    // During a match the live record's names are the match's; only the
    // reflections chosen here are remembered.
    settings.playerNames[1] = "Remote";
    dialog = OpenGameSettingsDialog(InGameMenu);
    ASSERT_NE(dialog, 0);
    SysDialogClick(dialog, Id::Reflections);
    SysDialogClick(dialog, Id::Ok);
    // Starts from the defaults again, so that the reflections found below come from the file and
    // not from the earlier load.
    read = CSettings();
    LoadSettingsFile(read);
    EXPECT_TRUE(read.reflections);
    // "Player2" is the default name: "Remote" was in the live settings when OK was clicked, yet it
    // did not reach the file.
    EXPECT_EQ(read.playerNames[1], "Player2");

    // The file and the remembered record both outlive the test, so both are put back for the tests
    // that follow.
    std::filesystem::remove(SettingsFilePath());
    SetRememberedSettings(CSettings());
}

// A console command shows at once in an open game settings dialog.
TEST_F(DialogWidgets, ConsoleCommandsShowInAnOpenGameDialog)
{
    namespace Id = GameDialogId;
    CLog log;
    messageLog = &log;
    // Both settings start opposite to what the commands will set, so each command has a visible
    // change to make.
    settings.reflections = false;
    settings.showMoves = true;
    const SysDialogHandle dialog = OpenGameSettingsDialog(MainMenu);
    ASSERT_NE(dialog, 0);
    SysDialogTypeText(dialog, Id::RedName, "Ann"); // typed, not yet applied
    ExecuteCommand("Reflections");
    ExecuteCommand("hidemoves");
    const DialogControls shown = SysDialogReadControls(dialog);
    EXPECT_TRUE(shown.at(Id::Reflections).checked);
    EXPECT_FALSE(shown.at(Id::ShowMoves).checked);
    EXPECT_EQ(shown.at(Id::RedName).text, "Ann"); // what the player typed stays
    SysDestroyDialog(dialog);
    // The log is a local object, so the global pointer is cleared before it goes out of scope.
    messageLog = nullptr;
}

// The sound's sliders and Mute act as soon as they are moved, also in the
// dialog of the in-game menu and whichever button closes it; the console's
// sound commands show in the open dialog.
TEST_F(DialogWidgets, TheSoundSlidersActAtOnceAndShowTheConsolesSoundCommands)
{
    namespace Id = GameDialogId;
    CLog log;
    messageLog = &log;
    // SDL picks its audio backend by this variable. A name that no backend has keeps the test off
    // real sound hardware, and the settings must change all the same.
    const CScopedVariable driver("SDL_AUDIODRIVER", "valdoran_no_such_driver");
    SysDialogHandle dialog = OpenGameSettingsDialog(InGameMenu);
    ASSERT_NE(dialog, 0);
    SysDialogSlide(dialog, Id::MasterVolume, 30);
    EXPECT_EQ(settings.masterVolume, 30);
    SysDialogSlide(dialog, Id::InterfaceVolume, 5);
    EXPECT_EQ(settings.interfaceVolume, 5);
    SysDialogClick(dialog, Id::Mute);
    EXPECT_TRUE(settings.soundMuted);
    // Cancel drops the other controls' changes, but the sound was stored as it was moved: the
    // volume stays 30 and Mute stays on.
    SysDialogClick(dialog, Id::Cancel);
    EXPECT_FALSE(SysDialogIsOpen(dialog));
    EXPECT_EQ(settings.masterVolume, 30);
    EXPECT_TRUE(settings.soundMuted);

    dialog = OpenGameSettingsDialog(MainMenu);
    ASSERT_NE(dialog, 0);
    EXPECT_EQ(SysDialogReadControls(dialog).at(Id::MasterVolume).value, 30);
    // Giving a volume also ends the mute: the sound was still muted from the first dialog, and
    // afterwards the box is clear.
    ExecuteCommand("sound 65");
    DialogControls shown = SysDialogReadControls(dialog);
    EXPECT_EQ(shown.at(Id::MasterVolume).value, 65);
    EXPECT_FALSE(shown.at(Id::Mute).checked);
    ExecuteCommand("sound off");
    EXPECT_TRUE(SysDialogReadControls(dialog).at(Id::Mute).checked);
    SysDestroyDialog(dialog);
    messageLog = nullptr;
}

// The speed test's bar and table are widgets the dialog writes and reads
// like any other: the bar by its percentage, the table by its text.
TEST_F(DialogWidgets, GameDialogShowsTheSpeedTestsBarAndTable)
{
    namespace Id = GameDialogId;
    const SysDialogHandle dialog = OpenGameSettingsDialog(MainMenu);
    ASSERT_NE(dialog, 0);
    DialogControls shown = SysDialogReadControls(dialog);
    EXPECT_EQ(shown.at(Id::SpeedTestProgress).selection, 0);
    EXPECT_EQ(shown.at(Id::SpeedTestTable).text, "");
    DialogControls progress;
    // The bar carries its percentage in selection, whereas the volume sliders use value.
    progress[Id::SpeedTestProgress].selection = 43;
    SysDialogShowProgress(dialog, progress);
    EXPECT_EQ(SysDialogReadControls(dialog).at(Id::SpeedTestProgress).selection, 43);
    DialogControls table;
    table[Id::SpeedTestTable].text = "fixed: 120 fps\nphong: 90 fps";
    table[Id::SpeedTestProgress].selection = 100;
    SysDialogWriteControls(dialog, table);
    shown = SysDialogReadControls(dialog);
    EXPECT_EQ(shown.at(Id::SpeedTestTable).text, "fixed: 120 fps\nphong: 90 fps");
    EXPECT_EQ(shown.at(Id::SpeedTestProgress).selection, 100);
    SysDestroyDialog(dialog);
    // Empties the message queue, so that nothing this dialog posted is left for the next test.
    EnablePosted();
}
