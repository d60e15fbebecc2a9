// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/display_dialog.h"
#include "app/game_dialog.h"
#include "app/speed_test.h"
#include "common/match_state.h"
#include "common/settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Id = GameDialogId;

namespace
{
// Controls that matter only for a game at one computer; a network game and a running match both
// switch them off. The two radio buttons that choose the kind of game, LocalGame and NetworkGame,
// belong to neither list.
const int32_t LocalIds[] = {Id::RedName,     Id::RedAvatar,    Id::RedBrowse,   Id::RedFirst,
                            Id::RedPlayedBy, Id::GreenName,    Id::GreenAvatar, Id::GreenBrowse,
                            Id::GreenFirst,  Id::GreenPlayedBy};
// HostAddress is left out on purpose: it needs a network game and also "Join Game", so the tests
// check it apart from this list.
const int32_t NetworkIds[] = {Id::HostGame,    Id::JoinGame,    Id::Port,  Id::LocalName,
                              Id::LocalAvatar, Id::LocalBrowse, Id::Colour};

// The modes passed to RecordShaderMode, in call order. It outlives a single test, so SetUp clears
// it, and a test that loops over cases must clear it again before each case.
std::vector<int32_t> shaderCalls;

// Stores the mode in the settings as well as logging it, because the tests read the resulting
// shading from settings.shaderMode. It reports success each time, so a refused shader switch is
// not covered here.
bool RecordShaderMode(ShaderMode mode)
{
    shaderCalls.push_back(mode);
    settings.shaderMode = mode;
    return true;
}

// Fills only the first two members; the others, such as matchRunning and runSpeedTest, keep their
// defaults. A test that needs them sets them on the returned object.
GameDialogContext Context(bool inGameMenu)
{
    return {inGameMenu, RecordShaderMode};
}

// The array is taken by reference so that its length N is deduced: an id added to either list is
// checked without any count to update.
template <size_t N>
void ExpectEnabled(const DialogControls& controls, const int32_t (&ids)[N], bool enabled)
{
    for (const int32_t id : ids)
    {
        // The id is printed on failure, since one call covers many controls and the line number
        // alone would not tell which one is wrong.
        EXPECT_EQ(controls.at(id).enabled, enabled) << id;
    }
}

// Every field but the three graphics options is as in `before`.
void ExpectOnlyGraphicsChanged(const CSettings& before)
{
    // The fields are compared one by one, so a new field of CSettings is covered only once it is
    // added here by hand.
    EXPECT_EQ(settings.networkGame, before.networkGame);
    EXPECT_EQ(settings.hostGame, before.hostGame);
    EXPECT_EQ(settings.redIsLocal, before.redIsLocal);
    EXPECT_EQ(settings.greenIsLocal, before.greenIsLocal);
    EXPECT_EQ(settings.firstPlayer, before.firstPlayer);
    EXPECT_EQ(settings.port, before.port);
    EXPECT_EQ(settings.ipAddress, before.ipAddress);
    for (int side = 0; side < 2; ++side)
    {
        EXPECT_EQ(settings.playerNames[side], before.playerNames[side]);
        EXPECT_EQ(settings.avatarFiles[side], before.avatarFiles[side]);
    }
}

// The dialog functions work on the global settings and screen, so each test has to start from the
// same state, whatever ran before it.
class GameDialog : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        settings = CSettings();
        // A game choice confirmed during a match waits apart from the current settings. It is
        // dropped explicitly, or a later ApplyKeptForNextGame would bring in the choice of another
        // test.
        settings.ForgetKeptChoices();
        shaderCalls.clear();
        // The mode matters for OK: in the main menu a game choice is stored at once, while during
        // a match it is held back.
        screen.mode = MainMenu;
    }

    void TearDown() override
    {
        // Some tests leave the screen in Playing or InGameMenu and may end early on a failed
        // ASSERT, so the mode is put back here and not at their ends.
        screen.mode = MainMenu;
        settings.ForgetKeptChoices();
    }
};
} // namespace

TEST_F(GameDialog, FillFromDefaultsIsALocalGameWithRedFirstAndTheNetworkControlsOff)
{
    const DialogControls c = OpenGameDialogControls(false);
    EXPECT_TRUE(c.at(Id::LocalGame).checked);
    EXPECT_FALSE(c.at(Id::NetworkGame).checked);
    EXPECT_EQ(c.at(Id::RedName).text, "Player1");
    EXPECT_EQ(c.at(Id::GreenAvatar).text, "Avatars/quirro.tga");
    // The local player's fields mirror the side that is local. By default that is red, hence red's
    // name here and colour entry 0 below.
    EXPECT_EQ(c.at(Id::LocalName).text, "Player1");
    EXPECT_EQ(c.at(Id::Colour).selection, 0);
    EXPECT_EQ(c.at(Id::HostAddress).text, "127.0.0.1");
    EXPECT_EQ(c.at(Id::Port).text, "7777");
    EXPECT_TRUE(c.at(Id::RedFirst).checked);
    EXPECT_FALSE(c.at(Id::GreenFirst).checked);
    EXPECT_TRUE(c.at(Id::HostGame).checked);
    EXPECT_EQ(c.at(Id::Shader).selection, 0);
    ExpectEnabled(c, LocalIds, true);
    ExpectEnabled(c, NetworkIds, false);
    EXPECT_FALSE(c.at(Id::HostAddress).enabled);
    // Without the GL extensions the shading and the shadows are fixed.
    EXPECT_FALSE(c.at(Id::Shader).enabled);
    EXPECT_FALSE(c.at(Id::Shadows).enabled);
    EXPECT_TRUE(c.at(Id::Reflections).enabled);
}

TEST_F(GameDialog, FillOfANetworkGameShowsTheLocalSideAndTheConnection)
{
    // shaderMode is the stored value and shaderEntry the list entry expected for it; they differ
    // only where the stored value is out of range.
    struct Case
    {
        bool hostGame;
        int32_t shaderMode;
        int32_t shaderEntry;
        bool addressEnabled;
    };
    // The first case joins, so the address can be edited; the second hosts, so it cannot. The
    // second also stores mode 7, which must show as entry 2, the last one.
    const Case cases[] = {{false, 1, 1, true}, {true, 7, 2, false}};
    for (const Case& k : cases)
    {
        settings = CSettings();
        settings.glExtensions = true;
        settings.networkGame = true;
        // With red remote, green is the local side: the colour list shows entry 1, and the local
        // name and avatar come from index 1, "Player2" and its picture.
        settings.redIsLocal = false;
        settings.hostGame = k.hostGame;
        settings.firstPlayer = 1;
        // 7 is no mode: a damaged value the dialog shows as the nearest.
        settings.shaderMode = static_cast<ShaderMode>(k.shaderMode);
        settings.shadows = true;
        const DialogControls c = OpenGameDialogControls(false);
        EXPECT_TRUE(c.at(Id::NetworkGame).checked);
        EXPECT_EQ(c.at(Id::Colour).selection, 1);
        EXPECT_EQ(c.at(Id::LocalName).text, "Player2");
        EXPECT_EQ(c.at(Id::LocalAvatar).text, "Avatars/quirro.tga");
        EXPECT_TRUE(c.at(Id::GreenFirst).checked);
        EXPECT_FALSE(c.at(Id::RedFirst).checked);
        EXPECT_EQ(c.at(Id::JoinGame).checked, !k.hostGame);
        EXPECT_EQ(c.at(Id::Shader).selection, k.shaderEntry);
        EXPECT_TRUE(c.at(Id::Shadows).checked);
        EXPECT_TRUE(c.at(Id::Shader).enabled);
        ExpectEnabled(c, LocalIds, false);
        ExpectEnabled(c, NetworkIds, true);
        EXPECT_EQ(c.at(Id::HostAddress).enabled, k.addressEnabled);
    }
}

TEST_F(GameDialog, DuringAMatchOnlyTheGraphicsControlsAreEnabled)
{
    // Needed for the last loop: without the extensions Shader and Shadows would be off for a
    // reason that has nothing to do with the match.
    settings.glExtensions = true;
    settings.networkGame = true;
    // Joining a network game would normally enable the address, so finding it disabled below shows
    // that the running match takes precedence.
    settings.hostGame = false;
    const DialogControls c = OpenGameDialogControls(true);
    ExpectEnabled(c, LocalIds, false);
    ExpectEnabled(c, NetworkIds, false);
    for (const int32_t id : {Id::HostAddress, Id::LocalGame, Id::NetworkGame})
    {
        EXPECT_FALSE(c.at(id).enabled) << id;
    }
    for (const int32_t id : {Id::Shader, Id::Shadows, Id::Reflections})
    {
        EXPECT_TRUE(c.at(id).enabled) << id;
    }
}

TEST_F(GameDialog, WhoPlaysEachSideAndShowMovesAreFilledAndShowMovesChangesDuringAMatch)
{
    // Only green is changed, so a mix-up of the two sides would show: red stays at entry 0, a
    // person, and green shows entry 2.
    settings.playedBy[1] = ComputerMedium;
    settings.showMoves = false;
    DialogControls c = OpenGameDialogControls(false);
    EXPECT_EQ(c.at(Id::RedPlayedBy).selection, 0);
    EXPECT_EQ(c.at(Id::GreenPlayedBy).selection, 2);
    EXPECT_FALSE(c.at(Id::ShowMoves).checked);

    // Back to the defaults, where moves are shown and a person plays each side; the in-match half
    // of the test starts from there.
    settings = CSettings();
    c = OpenGameDialogControls(true);
    EXPECT_TRUE(c.at(Id::ShowMoves).checked);
    EXPECT_TRUE(c.at(Id::ShowMoves).enabled);
    c[Id::ShowMoves].checked = false;
    // Entry 3 would be a valid choice before a match. Here it must be ignored without making OK
    // fail, because the dialog is applied as a whole.
    c[Id::RedPlayedBy].selection = 3;
    ASSERT_TRUE(ApplyGameDialog(c, Context(true)));
    EXPECT_FALSE(settings.showMoves);
    EXPECT_EQ(settings.playedBy[0], Person); // who plays is fixed for the match
}

TEST_F(GameDialog, TheComputersPaceAndThreatsAreFilledAndChangeDuringAMatch)
{
    settings.computerPace = FastPace;
    settings.showThreats = false;
    DialogControls c = OpenGameDialogControls(false);
    EXPECT_EQ(c.at(Id::ComputerPace).selection, FastPace);
    EXPECT_FALSE(c.at(Id::Threats).checked);

    // The dialog is filled again from the same settings, this time as during a match, so it starts
    // with the fast pace and the threats off.
    c = OpenGameDialogControls(true);
    EXPECT_TRUE(c.at(Id::ComputerPace).enabled);
    EXPECT_TRUE(c.at(Id::Threats).enabled);
    c[Id::ComputerPace].selection = NormalPace;
    c[Id::Threats].checked = true;
    ASSERT_TRUE(ApplyGameDialog(c, Context(true)));
    EXPECT_EQ(settings.computerPace, NormalPace);
    EXPECT_TRUE(settings.showThreats);
    // A pace outside the list is refused.
    c[Id::ComputerPace].selection = ComputerPaceCount;
    EXPECT_FALSE(ApplyGameDialog(c, Context(true)));
    // The refused entry leaves the pace that the previous OK stored, not the fast one the test
    // began with.
    EXPECT_EQ(settings.computerPace, NormalPace);
    settings = CSettings();
}

TEST_F(GameDialog, CommandsPairThePlaysFirstBoxesAndFollowTheKindOfGame)
{
    DialogControls c = OpenGameDialogControls(false);
    const GameDialogContext context = Context(false);

    // The test sets the box itself before sending the command, as a click would. The command's
    // part is to clear the other box, so that both are never checked together.
    c[Id::GreenFirst].checked = true;
    EXPECT_EQ(GameDialogCommand(Id::GreenFirst, c, context), DialogStaysOpen);
    EXPECT_FALSE(c[Id::RedFirst].checked);
    c[Id::RedFirst].checked = true;
    GameDialogCommand(Id::RedFirst, c, context);
    EXPECT_FALSE(c[Id::GreenFirst].checked);

    // The checked flags of the two radio buttons are not touched here: the id of the command alone
    // decides which group of controls is enabled.
    GameDialogCommand(Id::NetworkGame, c, context);
    ExpectEnabled(c, LocalIds, false);
    ExpectEnabled(c, NetworkIds, true);
    EXPECT_FALSE(c[Id::HostAddress].enabled); // "Host Game" is checked

    // The test changes both radio buttons itself; the command only has to bring the address field
    // in line with them.
    c[Id::HostGame].checked = false;
    c[Id::JoinGame].checked = true;
    GameDialogCommand(Id::JoinGame, c, context);
    EXPECT_TRUE(c[Id::HostAddress].enabled);

    // Back to a local game: the address goes off with the other network controls.
    GameDialogCommand(Id::LocalGame, c, context);
    ExpectEnabled(c, LocalIds, true);
    ExpectEnabled(c, NetworkIds, false);
    EXPECT_FALSE(c[Id::HostAddress].enabled);

    // "Join Game" is still checked from before the detour through a local game, so the address
    // comes back on together with the other network controls.
    GameDialogCommand(Id::NetworkGame, c, context);
    EXPECT_TRUE(c[Id::HostAddress].enabled);
    c[Id::HostGame].checked = true;
    c[Id::JoinGame].checked = false;
    GameDialogCommand(Id::HostGame, c, context);
    EXPECT_FALSE(c[Id::HostAddress].enabled);
}

TEST_F(GameDialog, OkClosesOnlyWithValidDataAndCancelLeavesTheSettings)
{
    DialogControls c = OpenGameDialogControls(false);
    c[Id::RedName].text = "Ann";
    // A command returns DialogStaysOpen, or a result that closes the dialog: 0 for Cancel and 1
    // for an accepted OK.
    EXPECT_EQ(GameDialogCommand(Id::Cancel, c, Context(false)), 0);
    EXPECT_EQ(settings.playerNames[0], "Player1");
    // The same controls are used again: Cancel did not touch the edited text, so OK now stores the
    // "Ann" that Cancel left out of the settings.
    EXPECT_EQ(GameDialogCommand(Id::Ok, c, Context(false)), 1);
    EXPECT_EQ(settings.playerNames[0], "Ann");
}

TEST_F(GameDialog, ApplyOfAGameAtOneComputer)
{
    // edit changes freshly filled controls before they are applied, and check looks at the
    // settings afterwards. For refused cases check also pins down which fields were stored before
    // the refusal.
    struct Case
    {
        const char* what;
        std::function<void(DialogControls&)> edit;
        bool accepted;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"names and avatars stored, red first",
         [](DialogControls& c)
         {
             c[Id::RedName].text = "Ann";
             c[Id::GreenAvatar].text = "/home/b/b.bmp";
         },
         true,
         []
         {
             EXPECT_EQ(settings.playerNames[0], "Ann");
             EXPECT_EQ(settings.avatarFiles[1], "/home/b/b.bmp");
             EXPECT_EQ(settings.firstPlayer, 0);
             EXPECT_FALSE(settings.networkGame);
         }},
        {"no plays-first box: green first",
         [](DialogControls& c) { c[Id::RedFirst].checked = false; }, true,
         [] { EXPECT_EQ(settings.firstPlayer, 1); }},
        {"green first",
         [](DialogControls& c)
         {
             c[Id::RedFirst].checked = false;
             c[Id::GreenFirst].checked = true;
         },
         true, [] { EXPECT_EQ(settings.firstPlayer, 1); }},
        {"an empty green name after the red fields were stored",
         [](DialogControls& c)
         {
             // Fields are checked and stored in order, red before green. The empty green name
             // stops the run, so "Ann" and "a.tga" stay stored while green keeps its defaults,
             // including the avatar "b.tga" that was valid by itself.
             c[Id::RedName].text = "Ann";
             c[Id::RedAvatar].text = "a.tga";
             c[Id::GreenName].text = "";
             c[Id::GreenAvatar].text = "b.tga";
         },
         false,
         []
         {
             EXPECT_EQ(settings.playerNames[0], "Ann");
             EXPECT_EQ(settings.avatarFiles[0], "a.tga");
             EXPECT_EQ(settings.playerNames[1], "Player2");
             EXPECT_EQ(settings.avatarFiles[1], "Avatars/quirro.tga");
         }},
        {"an empty red avatar", [](DialogControls& c) { c[Id::RedAvatar].text = ""; }, false,
         [] { EXPECT_EQ(settings.avatarFiles[0], "Avatars/tolvane.tga"); }},
        {"the computer plays green, Hard",
         [](DialogControls& c) { c[Id::GreenPlayedBy].selection = 3; }, true,
         []
         {
             EXPECT_EQ(settings.playedBy[0], Person);
             EXPECT_EQ(settings.playedBy[1], ComputerHard);
         }},
        {"computer against computer",
         [](DialogControls& c)
         {
             // The entry numbers are the levels in order: 0 is a person, 1 Easy, 2 Medium and 3
             // Hard. An entry of -1 means nothing is chosen and is refused.
             c[Id::RedPlayedBy].selection = 1;
             c[Id::GreenPlayedBy].selection = 2;
         },
         true,
         []
         {
             EXPECT_EQ(settings.playedBy[0], ComputerEasy);
             EXPECT_EQ(settings.playedBy[1], ComputerMedium);
         }},
        {"nobody chosen for red", [](DialogControls& c) { c[Id::RedPlayedBy].selection = -1; },
         false, [] {}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        settings = CSettings();
        settings.networkGame = true; // the dialog's radio decides, not the record
        // Starts from the wrong value so that the check of redIsLocal below proves that applying a
        // local game makes both sides local again.
        settings.redIsLocal = false;
        DialogControls c = OpenGameDialogControls(false);
        c[Id::LocalGame].checked = true;
        c[Id::NetworkGame].checked = false;
        k.edit(c);
        EXPECT_EQ(ApplyGameDialog(c, Context(false)), k.accepted);
        // This holds for the refused cases too: the kind of game and the local sides are stored
        // before any text field is checked.
        EXPECT_FALSE(settings.networkGame);
        EXPECT_TRUE(settings.redIsLocal);
        EXPECT_TRUE(settings.greenIsLocal);
        k.check();
    }
}

TEST_F(GameDialog, ApplyOfANetworkGameLetsTheHostMoveFirst)
{
    // colour is the side of the local player, 0 for red and 1 for green; firstPlayer uses the same
    // numbers.
    struct Case
    {
        bool host;
        int32_t colour;
        int32_t firstPlayer;
    };
    // Joining as red and hosting as green both let green move first.
    const Case cases[] = {{false, 0, 1}, {true, 1, 1}, {true, 0, 0}, {false, 1, 0}};
    // The host's side moves first. Hosting as red gives 0; joining as red means that the host is
    // green, which gives 1.
    for (const Case& k : cases)
    {
        settings = CSettings();
        DialogControls c = OpenGameDialogControls(false);
        c[Id::NetworkGame].checked = true;
        c[Id::LocalGame].checked = false;
        c[Id::HostGame].checked = k.host;
        c[Id::JoinGame].checked = !k.host;
        c[Id::Colour].selection = k.colour;
        c[Id::HostAddress].text = "game.example";
        c[Id::Port].text = "9000";
        c[Id::LocalName].text = "Cleo";
        c[Id::LocalAvatar].text = "c.tga";
        ASSERT_TRUE(ApplyGameDialog(c, Context(false)));
        EXPECT_TRUE(settings.networkGame);
        EXPECT_EQ(settings.hostGame, k.host);
        EXPECT_EQ(settings.firstPlayer, k.firstPlayer);
        EXPECT_EQ(settings.redIsLocal, k.colour == 0);
        EXPECT_EQ(settings.greenIsLocal, k.colour == 1);
        EXPECT_EQ(settings.port, 9000);
        EXPECT_EQ(settings.playerNames[k.colour], "Cleo");
        EXPECT_EQ(settings.avatarFiles[k.colour], "c.tga");
        // The dialog knows only the local player's name, so the other side keeps its default:
        // "Player2" when the local player is red, "Player1" when green.
        EXPECT_EQ(settings.playerNames[1 - k.colour], k.colour == 0 ? "Player2" : "Player1");
        // A host needs no address: the stored one stays.
        EXPECT_EQ(settings.ipAddress, k.host ? "127.0.0.1" : "game.example");
    }
}

TEST_F(GameDialog, ApplyOfANetworkGameChecksTheAddressAndThePort)
{
    // storedPort is the port expected afterwards. The default 7777 in a refused case means that
    // the setting was left alone.
    struct Case
    {
        const char* address;
        const char* port;
        bool accepted;
        uint16_t storedPort;
    };
    // The valid range is 1 to 65535. 65536 and 70000 must be refused before they are narrowed to
    // 16 bits, where they would become 0 and 4464. "00080" is read as decimal 80. In the last case
    // the port is valid, but the empty address stops the run before it is stored.
    const Case cases[] = {
        {"10.0.0.2", "0", false, 7777},     {"10.0.0.2", "", false, 7777},
        {"10.0.0.2", "70000", false, 7777}, {"10.0.0.2", "65536", false, 7777},
        {"10.0.0.2", "65535", true, 65535}, {"10.0.0.2", "00080", true, 80},
        {"10.0.0.2", "1", true, 1},         {"", "9000", false, 7777},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(std::string(k.address) + " : " + k.port);
        settings = CSettings();
        DialogControls c = OpenGameDialogControls(false);
        c[Id::NetworkGame].checked = true;
        c[Id::LocalGame].checked = false;
        c[Id::HostGame].checked = false;
        c[Id::JoinGame].checked = true;
        c[Id::HostAddress].text = k.address;
        c[Id::Port].text = k.port;
        c[Id::LocalName].text = "Cleo";
        EXPECT_EQ(ApplyGameDialog(c, Context(false)), k.accepted);
        EXPECT_EQ(settings.port, k.storedPort);
        // The fields before the invalid one are stored; those after it are not.
        EXPECT_TRUE(settings.networkGame);
        EXPECT_FALSE(settings.hostGame);
        // The name comes after the address and the port in the order of checks, so "Cleo" is
        // stored only when both were valid.
        EXPECT_EQ(settings.playerNames[0], k.accepted ? "Cleo" : "Player1");
    }
}

TEST_F(GameDialog, DuringAMatchOkChangesOnlyShadingShadowsAndReflections)
{
    // Without the extensions the shading and the shadows could not change, and the test would show
    // nothing about them.
    settings.glExtensions = true;
    const CSettings before = settings;
    DialogControls c = OpenGameDialogControls(true);
    // The edits from here to the colour are values that would be accepted in the main menu; each
    // must be ignored because the dialog is applied during a match.
    c[Id::NetworkGame].checked = true;
    c[Id::LocalGame].checked = false;
    c[Id::RedName].text = "Ann";
    c[Id::LocalName].text = "Cleo";
    c[Id::Port].text = "1";
    c[Id::Colour].selection = 1;
    c[Id::Shader].selection = 2;
    c[Id::Shadows].checked = true;
    c[Id::Reflections].checked = true;
    ASSERT_TRUE(ApplyGameDialog(c, Context(true)));
    EXPECT_EQ(settings.shaderMode, 2);
    EXPECT_TRUE(settings.shadows);
    EXPECT_TRUE(settings.reflections);
    ExpectOnlyGraphicsChanged(before);
}

TEST_F(GameDialog, ApplyOfTheGraphicsOptions)
{
    // calls is the exact sequence of shader modes expected, shaderMode and storedShadows what the
    // settings hold in the end. An empty sequence means that the shader must not be switched at
    // all.
    struct Case
    {
        bool extensions;
        int32_t shaderEntry;
        bool shadows;
        bool accepted;
        std::vector<int32_t> calls;
        int32_t shaderMode;
        bool storedShadows;
    };
    const Case cases[] = {
        {true, 1, false, true, {1}, 1, false},
        {true, 2, true, true, {2}, 2, true},
        // Shadows need a shader program: Phong replaces fixed-function lighting.
        {true, 0, true, true, {0, 1}, 1, true},
        {true, NoSelection, true, false, {}, 0, false},
        // Without the extensions neither the shading nor the shadows change.
        {false, 2, true, true, {}, 0, false},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(::testing::Message() << k.extensions << " " << k.shaderEntry);
        settings = CSettings();
        // Set before the dialog is filled and applied, since both the enabled controls and the
        // handling of shading depend on it.
        settings.glExtensions = k.extensions;
        shaderCalls.clear();
        DialogControls c = OpenGameDialogControls(false);
        c[Id::Shader].selection = k.shaderEntry;
        c[Id::Shadows].checked = k.shadows;
        c[Id::Reflections].checked = true;
        EXPECT_EQ(ApplyGameDialog(c, Context(false)), k.accepted);
        EXPECT_EQ(shaderCalls, k.calls);
        EXPECT_EQ(settings.shaderMode, k.shaderMode);
        EXPECT_EQ(settings.shadows, k.storedShadows);
        // The box is checked in each case, so the setting shows whether the run got that far: a
        // missing shading entry is refused before the reflections are stored. Without the
        // extensions they are still stored.
        EXPECT_EQ(settings.reflections, k.accepted);
    }
}

// The invalid-data message names the field at fault.
TEST_F(GameDialog, TheInvalidDataMessageNamesTheFieldAtFault)
{
    // emptied is the one field cleared in the case; the rest stay valid, so the message can only
    // be about that field.
    struct Case
    {
        bool network;
        int32_t emptied;
        const char* name;
    };
    const Case cases[] = {
        {false, Id::RedName, "Red player's name"},
        {false, Id::GreenAvatar, "Green player's picture"},
        {true, Id::Port, "Port (1 to 65535)"},
        {true, Id::HostAddress, "Host address"},
        {true, Id::LocalName, "Your name"},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        settings = CSettings();
        DialogControls c = OpenGameDialogControls(false);
        c[Id::NetworkGame].checked = k.network;
        c[Id::LocalGame].checked = !k.network;
        c[Id::HostGame].checked = false;
        // Joining makes the address a required field; for a host an empty one would not be an
        // error.
        c[Id::JoinGame].checked = true;
        // The address is filled first and may then be emptied by the next line, so the same setup
        // serves the address case and the others.
        c[Id::HostAddress].text = "10.0.0.2";
        c[k.emptied].text = "";
        EXPECT_FALSE(ApplyGameDialog(c, Context(false)));
        EXPECT_STREQ(InvalidFieldName(), k.name);
        EXPECT_EQ(InvalidDataText(k.name),
                  std::string("Please fill all fields with valid data.\n") + k.name +
                      " is empty or not valid.");
    }
    // An accepted OK must clear the name left by the last refused case; otherwise an old field
    // would still be reported.
    settings = CSettings();
    EXPECT_TRUE(ApplyGameDialog(OpenGameDialogControls(false), Context(false)));
    EXPECT_STREQ(InvalidFieldName(), "");
}

// The dialog is modeless: opened in the main menu, it may still be open when
// a local match has begun. Its OK then changes the graphics at once and keeps
// the game choice (here a network game as green) until the match closes.
TEST_F(GameDialog, OkOfADialogOpenedBeforeTheMatchWaitsForTheMatchToClose)
{
    settings.glExtensions = true;
    const CSettings before = settings;
    DialogControls c = OpenGameDialogControls(false);
    // The mode changes after the controls were filled, so they still offer the full choice of game
    // although a match is now running. The context is also the one of the main menu, so only the
    // screen tells OK about the match.
    screen.mode = Playing;
    c[Id::NetworkGame].checked = true;
    c[Id::LocalGame].checked = false;
    c[Id::Colour].selection = 1;
    c[Id::Reflections].checked = true;
    ASSERT_EQ(GameDialogCommand(Id::Ok, c, Context(false)), 1); // accepted and closed
    EXPECT_TRUE(settings.reflections);
    // The network game and the colour were accepted but are not in the settings yet, because the
    // running match still depends on the current values.
    ExpectOnlyGraphicsChanged(before);

    // The in-game menu's screen changes nothing of this either.
    screen.mode = InGameMenu;
    ExpectOnlyGraphicsChanged(before);

    settings.ApplyKeptForNextGame(); // what closing the match does
    EXPECT_TRUE(settings.networkGame);
    EXPECT_FALSE(settings.redIsLocal);
    EXPECT_TRUE(settings.greenIsLocal);
    settings.ApplyKeptForNextGame(); // kept once only
    EXPECT_TRUE(settings.greenIsLocal);
}

TEST_F(GameDialog, AnInvalidChoiceDuringAMatchKeepsNothing)
{
    const CSettings before = settings;
    DialogControls c = OpenGameDialogControls(false);
    screen.mode = Playing;
    c[Id::RedName].text = "Ann";
    c[Id::GreenName].text = ""; // invalid
    // ApplyGameDialog is called directly here, so the test states in the context that a match is
    // running.
    GameDialogContext running = Context(false);
    running.matchRunning = true;
    EXPECT_FALSE(ApplyGameDialog(c, running));
    ExpectOnlyGraphicsChanged(before);
    // In the main menu the valid red name would have been stored before the empty green one was
    // refused. During a match the choice is kept as a whole or not at all, so there is no "Ann" to
    // apply here.
    settings.ApplyKeptForNextGame();
    EXPECT_EQ(settings.playerNames[0], before.playerNames[0]);
}

// The "Speed Test" button shows the suggested shading in the graphics
// controls; OK applies it like any other choice.
TEST_F(GameDialog, SpeedTestButtonShowsTheSuggestionForOk)
{
    const CSettings before = settings;
    DialogControls c = OpenGameDialogControls(true);
    GameDialogContext context = Context(true);
    // Takes the place of the real measurement with fixed figures: 100, 90, 80 and so on, 10 less
    // for each configuration. It never calls the progress callback, so the full bar checked below
    // has to come from the command itself.
    context.runSpeedTest = [](SpeedTestFps& fps, SpeedTestProgress)
    {
        for (int i = 0; i < ShadingConfigurationCount; ++i)
        {
            fps[i] = 100.0 - 10.0 * i;
        }
        // The result is an index into ShadingConfigurations, not a shader mode; the command looks
        // up the mode and the shadows belonging to it.
        return 3; // "phong + shadows"
    };
    EXPECT_EQ(GameDialogCommand(Id::SpeedTest, c, context), DialogStaysOpen);
    // The table names every configuration with its figure; the bar is full.
    const std::string& table = c[Id::SpeedTestTable].text;
    for (int i = 0; i < ShadingConfigurationCount; ++i)
    {
        // Figures appear as whole numbers: configuration 3, for example, must have a row that ends
        // in ": 70 fps".
        const std::string row = std::string(ShadingConfigurations[i].name) + ": " +
                                std::to_string(100 - 10 * i) + " fps";
        EXPECT_NE(table.find(row), std::string::npos) << row << " in\n" << table;
    }
    EXPECT_EQ(c[Id::SpeedTestProgress].selection, 100);
    EXPECT_EQ(c[Id::Shader].selection, ShadingConfigurations[3].shaderMode);
    EXPECT_TRUE(c[Id::Shadows].checked);
    EXPECT_FALSE(c[Id::Reflections].checked);
    EXPECT_EQ(settings.shaderMode, before.shaderMode); // nothing applied yet

    // A copy, because the second run works on c itself and the suggestion must be compared with
    // what was shown before.
    const DialogControls shown = c;
    context.runSpeedTest = [](SpeedTestFps&, SpeedTestProgress) { return -1; }; // nothing measured
    GameDialogCommand(Id::SpeedTest, c, context);
    EXPECT_EQ(c[Id::Shader].selection, shown.at(Id::Shader).selection);
    EXPECT_EQ(c[Id::Shadows].checked, shown.at(Id::Shadows).checked);
}

// The sound's controls show the settings, stay enabled during a match, and
// act at once when moved: Cancel keeps what they set. A slider's value is
// held to 0 to 100.
TEST_F(GameDialog, TheSoundControlsActAtOnceAlsoDuringAMatch)
{
    // Three different values, none shared, so a slider tied to the wrong setting would show.
    settings.masterVolume = 55;
    settings.effectsVolume = 65;
    settings.interfaceVolume = 75;
    settings.soundMuted = true;
    DialogControls c = OpenGameDialogControls(true);
    EXPECT_EQ(c.at(Id::MasterVolume).value, 55);
    EXPECT_EQ(c.at(Id::EffectsVolume).value, 65);
    EXPECT_EQ(c.at(Id::InterfaceVolume).value, 75);
    EXPECT_TRUE(c.at(Id::Mute).checked);
    for (const int32_t id : {Id::MasterVolume, Id::EffectsVolume, Id::InterfaceVolume, Id::Mute})
    {
        EXPECT_TRUE(c.at(id).enabled) << id;
    }

    // field points to the member of CSettings that the slider controls, so one loop can check all
    // three volumes; stored is the value expected there after limiting.
    struct Case
    {
        int32_t id;
        int32_t value;
        int32_t CSettings::*field;
        int32_t stored;
    };
    const Case cases[] = {
        {Id::MasterVolume, 20, &CSettings::masterVolume, 20},
        {Id::EffectsVolume, 0, &CSettings::effectsVolume, 0},
        {Id::InterfaceVolume, 100, &CSettings::interfaceVolume, 100},
        {Id::MasterVolume, 150, &CSettings::masterVolume, 100},
        {Id::EffectsVolume, -3, &CSettings::effectsVolume, 0},
    };
    for (const Case& k : cases)
    {
        // The new value is put into the control before the command is sent; the command then reads
        // it, limits it and stores it at once, without waiting for OK. So 150 becomes 100 and -3
        // becomes 0.
        c[k.id].value = k.value;
        EXPECT_EQ(GameDialogCommand(k.id, c, Context(true)), DialogStaysOpen);
        EXPECT_EQ(settings.*k.field, k.stored) << k.id << " " << k.value;
    }
    c[Id::Mute].checked = false;
    GameDialogCommand(Id::Mute, c, Context(true));
    EXPECT_FALSE(settings.soundMuted);
    EXPECT_NE(GameDialogCommand(Id::Cancel, c, Context(true)), DialogStaysOpen);
    // The master volume was last moved to 150, which was stored as 100. Cancel restores neither
    // the 55 from the start nor the mute.
    EXPECT_EQ(settings.masterVolume, 100);
    EXPECT_FALSE(settings.soundMuted);
    // Sound commands and Cancel must not reach the shader switch, which only applying the graphics
    // options may call.
    EXPECT_TRUE(shaderCalls.empty());
}
