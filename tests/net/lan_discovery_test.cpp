// SPDX-License-Identifier: GPL-3.0-or-later
// Games found on the local network through a real Avahi daemon: each test
// makes a network of its own (mdns_network.sh: a namespace with a veth pair,
// a system bus in a folder of the test, the daemon on it), announces and
// browses through it, and takes it all down again. Needs root, as the
// namespace does; other users skip with a message.
#include "app/command_line.h"
#include "app/game_dialog.h"
#include "app/lan_browser.h"
#include "common/settings.h"
#include "net/lan_games.h"
#include "net/link_state.h"
#include "platform/sys_dialogs.h"
#include "platform/sys_mdns.h"
#include "platform/sys_message_box.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
constexpr auto LongWait = std::chrono::seconds(30);

// The folder of this process's test network, and the system bus's address
// in it. The bus library reads the address once per process, so it is set
// before anything runs and is the same for every test here; only these
// tests start a bus there. The folder is named before the tests begin too,
// in the temporary folder the process was started with: the test process
// later points TMPDIR at a scratch folder of its own, and the address must
// not move with it.
const std::string networkFolder =
    (std::filesystem::temp_directory_path() / ("valdoran_mdns_" + std::to_string(getpid())))
        .string();
std::string NetworkFolder()
{
    return networkFolder;
}
const bool busAddressSet =
    setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + NetworkFolder() + "/bus").c_str(), 1) == 0;

// Runs `step` until `done` holds or LongWait has passed; true when it held.
bool WaitFor(const std::function<void()>& step, const std::function<bool()>& done)
{
    const auto until = std::chrono::steady_clock::now() + LongWait;
    for (;;)
    {
        step();
        if (done())
        {
            return true;
        }
        if (std::chrono::steady_clock::now() > until)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// An announcement made by another program on the network: Avahi's own
// avahi-publish, with TXT strings as given.
std::unique_ptr<CChild> Publish(const std::string& name, uint16_t port,
                                const std::vector<std::string>& txt)
{
    std::vector<std::string> words = {"avahi-publish", "-s", name, LanServiceType,
                                      std::to_string(port)};
    words.insert(words.end(), txt.begin(), txt.end());
    return std::make_unique<CChild>(words);
}

std::string Script()
{
    return VALDORAN_MDNS_NETWORK;
}

class LanDiscovery : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(busAddressSet);
        if (geteuid() != 0)
        {
            GTEST_SKIP() << "needs root for a network namespace of its own";
        }
        static int made = 0;
        space = "vmdns" + std::to_string(getpid()) + "n" + std::to_string(made++);
        std::filesystem::remove_all(NetworkFolder());
        std::filesystem::create_directories(NetworkFolder());
        ASSERT_EQ(std::system(("sh '" + Script() + "' up " + space).c_str()), 0);
        bus = std::make_unique<CChild>(
            std::vector<std::string>{"sh", Script(), "bus", NetworkFolder()}, true);
        ASSERT_NE(bus->Line().find("unix:path="), std::string::npos);
    }
    void TearDown() override
    {
        ResetLanGames();
        if (space.empty())
        {
            return;
        }
        publishers.clear();
        avahi.reset();
        bus.reset();
        const int down = std::system(("sh '" + Script() + "' down " + space).c_str());
        EXPECT_EQ(down, 0);
        std::filesystem::remove_all(NetworkFolder());
    }

    void StartAvahi()
    {
        avahi = std::make_unique<CChild>(
            std::vector<std::string>{"sh", Script(), "avahi", NetworkFolder(), space});
    }

    // Takes the daemon's reports into `games`, noting every key reported.
    void Take()
    {
        for (const SysMdnsEvent& event : SysMdnsTakeEvents())
        {
            seen.insert(event.service.key);
            games.Apply(event);
        }
    }

    bool Listed(const std::string& name) const
    {
        for (const LanGame& game : games.Games())
        {
            if (game.name == name)
            {
                return true;
            }
        }
        return false;
    }

    bool Running() const { return SysMdnsCurrentState() == SysMdnsState::Running; }

    std::string space;
    std::unique_ptr<CChild> bus;
    std::unique_ptr<CChild> avahi;
    std::vector<std::unique_ptr<CChild>> publishers;
    CLanGames games;
    std::set<std::string> seen;
};
} // namespace

TEST_F(LanDiscovery, AnAnnouncedGameIsFoundWithItsRecordAndGoesWhenWithdrawn)
{
    StartAvahi();
    ASSERT_TRUE(SysMdnsOpen(LanServiceType));
    ASSERT_TRUE(WaitFor([] {}, [this] { return Running(); }));

    ASSERT_TRUE(SysMdnsAnnounce("Ann's game", 7788, LanAnnouncementTxt("Ann", 1, "1.2.3")));
    ASSERT_TRUE(WaitFor([this] { Take(); }, [this] { return Listed("Ann"); }));
    ASSERT_EQ(games.Games().size(), 1u);
    const LanGame& game = games.Games()[0];
    EXPECT_EQ(game.colour, 1);
    EXPECT_EQ(game.version, "1.2.3");
    EXPECT_EQ(game.address, "10.87.0.1");
    EXPECT_EQ(game.port, 7788);
    EXPECT_TRUE(WaitFor([] {}, [] { return SysMdnsAnnouncedName() == "Ann's game"; }));

    SysMdnsWithdraw();
    EXPECT_TRUE(WaitFor([this] { Take(); }, [this] { return games.Games().empty(); }));
    EXPECT_EQ(SysMdnsAnnouncedName(), "");
}

TEST_F(LanDiscovery, ForgedRecordsFromTheNetworkAreNotListedAndATakenNameIsChangedFrom)
{
    StartAvahi();
    // avahi-publish needs a running daemon.
    ASSERT_TRUE(SysMdnsOpen(LanServiceType));
    ASSERT_TRUE(WaitFor([] {}, [this] { return Running(); }));
    const std::vector<std::vector<std::string>> forged = {
        {"name=" + std::string(LanNameMaxBytes + 1, 'L'), "colour=red", "version=1"},
        {"name=Eve", "colour=blue", "version=1"},
        {"name=Eve", "colour=red"},
        {"name=Eve\x07", "colour=red", "version=1"},
        {"name=Eve", "colour=red", "version=1;rm"},
    };
    for (size_t i = 0; i < forged.size(); ++i)
    {
        publishers.push_back(Publish("Forged " + std::to_string(i), 7000, forged[i]));
    }
    publishers.push_back(Publish("Bo's game", 7001, {"name=Bo", "colour=red", "version=1"}));
    // Every announcement has reached this browser, the forged ones too.
    ASSERT_TRUE(WaitFor([this] { Take(); },
                        [&] { return seen.size() == publishers.size() && Listed("Bo"); }));
    ASSERT_EQ(games.Games().size(), 1u);
    EXPECT_EQ(games.Games()[0].port, 7001);

    // Bo's instance name is taken: this game's announcement takes another.
    ASSERT_TRUE(SysMdnsAnnounce("Bo's game", 7002, LanAnnouncementTxt("Cy", 0, "1")));
    ASSERT_TRUE(WaitFor([this] { Take(); }, [this] { return Listed("Cy"); }));
    EXPECT_EQ(SysMdnsAnnouncedName(), "Bo's game #2");

    publishers.pop_back();
    EXPECT_TRUE(WaitFor([this] { Take(); }, [this] { return !Listed("Bo"); }));
    EXPECT_TRUE(Listed("Cy"));
}

TEST_F(LanDiscovery, ADaemonThatComesLaterIsUsedAndOneThatGoesEmptiesTheList)
{
    // The bus runs, the daemon not yet.
    ASSERT_TRUE(SysMdnsOpen(LanServiceType));
    EXPECT_EQ(SysMdnsCurrentState(), SysMdnsState::NoDaemon);
    ASSERT_TRUE(SysMdnsAnnounce("Dee's game", 7003, LanAnnouncementTxt("Dee", 0, "1")));

    StartAvahi();
    ASSERT_TRUE(WaitFor([this] { Take(); }, [this] { return Listed("Dee"); }));

    avahi->Stop();
    ASSERT_TRUE(WaitFor([this] { Take(); }, [this] { return games.Games().empty(); }));
    EXPECT_EQ(SysMdnsCurrentState(), SysMdnsState::NoDaemon);

    // The announcement wished for comes back with the next daemon.
    StartAvahi();
    EXPECT_TRUE(WaitFor([this] { Take(); }, [this] { return Listed("Dee"); }));
}

TEST_F(LanDiscovery, TheJoinListShowsAHostedGameAndUseFillsItsAddressAndPort)
{
    if (!SysDialogsAvailable())
    {
        GTEST_SKIP() << "needs a display";
    }
    namespace Id = GameDialogId;
    StartAvahi();
    const SysDialogHandle dialog = OpenGameSettingsDialog(MainMenu);
    ASSERT_NE(dialog, 0);
    SysDialogClick(dialog, Id::NetworkGame);
    SysDialogClick(dialog, Id::JoinGame);

    // This computer hosts too, waiting for its joiner: its game is announced
    // with its player's name and colour.
    settings.network.networkGame = true;
    settings.network.hostGame = true;
    settings.players.redIsLocal = false;
    settings.players.playerNames[1] = "Flo";
    settings.network.port = 7010;
    netLink->state = Connecting;
    // The dialog's search runs once the daemon is up; then another host
    // announces a game.
    ASSERT_TRUE(WaitFor([] { ServiceLanGames(); }, [this] { return Running(); }));
    publishers.push_back(
        Publish("Gus's game", 7011, {"name=Gus\xc3\xa9", "colour=red", "version=1.0"}));
    ASSERT_TRUE(
        WaitFor([] { ServiceLanGames(); }, [] { return LanGamesFound().Games().size() == 2; }));
    EXPECT_EQ(SysDialogReadControls(dialog).at(Id::LanSearch).text, "");
    EXPECT_EQ(
        LanAnnouncement(),
        LanAnnouncementTxt("Flo", 1, VersionText().substr(std::string("Valdoran3D ").size())));

    int32_t gus = LanGamesFound().Games()[0].name == "Flo" ? 1 : 0;
    SysDialogChoose(dialog, Id::LanGames, gus);
    EXPECT_EQ(SysDialogReadControls(dialog).at(Id::LanGames).text,
              "Gus\\xC3\\xA9 (Red) at 10.87.0.1:7011, version 1.0");
    SysDialogClick(dialog, Id::UseLanGame);
    const DialogControls shown = SysDialogReadControls(dialog);
    EXPECT_EQ(shown.at(Id::HostAddress).text, "10.87.0.1");
    EXPECT_EQ(shown.at(Id::Port).text, "7011");

    // The host's game goes from the list once its joiner has come.
    netLink->state = Connected;
    EXPECT_TRUE(
        WaitFor([] { ServiceLanGames(); }, [] { return LanGamesFound().Games().size() == 1; }));
    netLink->state = Idle;
}

// Without any system bus, or with one where no daemon runs, the list says
// so in one line and an address typed by hand is taken as before.
TEST(LanDiscoveryWithout, ADaemonTheListSaysSoAndATypedAddressWorks)
{
    if (!SysDialogsAvailable())
    {
        GTEST_SKIP() << "needs a display";
    }
    namespace Id = GameDialogId;
    // No bus listens at this process's address outside LanDiscovery's tests.
    ASSERT_FALSE(std::filesystem::exists(NetworkFolder() + "/bus"));
    const SysDialogHandle dialog = OpenGameSettingsDialog(MainMenu);
    ASSERT_NE(dialog, 0);
    ServiceLanGames();
    EXPECT_EQ(SysDialogReadControls(dialog).at(Id::LanSearch).text,
              LanSearchLine(SysMdnsState::NoDaemon));
    EXPECT_TRUE(LanGamesFound().Games().empty());

    SysDialogClick(dialog, Id::NetworkGame);
    SysDialogClick(dialog, Id::JoinGame);
    SysDialogClick(dialog, Id::UseLanGame); // nothing chosen: nothing changes
    SysDialogTypeText(dialog, Id::HostAddress, "192.168.1.9");
    SysDialogTypeText(dialog, Id::Port, "7020");
    SysDialogClick(dialog, Id::Ok);
    EXPECT_FALSE(SysDialogIsOpen(dialog));
    EXPECT_EQ(settings.network.ipAddress, "192.168.1.9");
    EXPECT_EQ(settings.network.port, 7020);
    ResetLanGames();
}
