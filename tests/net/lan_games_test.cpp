// SPDX-License-Identifier: GPL-3.0-or-later
// The list of games found on the local network read from what the network
// sent: TXT records that anyone may forge are taken only in their strict
// form, and what is shown is escaped.
#include "net/lan_games.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Builds services and browse events by hand, so that no daemon or network is needed, and gives
// them either straight to ReadLanGame or through CLanGames::Apply. Service and Found share a
// default key, address and port; a test passes keys of its own where several entries must be told
// apart, since the list goes by key and not by player name. Apply returns whether the list
// changed, and Games() is then read to see what is left in it.
SysMdnsService Service(std::vector<std::string> txt, const std::string& key = "2/0/Ann/local")
{
    SysMdnsService service;
    service.key = key;
    service.address = "10.0.0.7";
    service.port = 7777;
    service.txt = std::move(txt);
    return service;
}

SysMdnsEvent Found(std::vector<std::string> txt, const std::string& key = "2/0/Ann/local")
{
    return SysMdnsEvent{SysMdnsChange::Found, Service(std::move(txt), key)};
}

// Green reads as 1 and red as 0. The '+' and dots in the version must stay allowed, or this record
// stops being a good one.
const std::vector<std::string> GoodTxt = {"name=Ann", "colour=green", "version=1.2.0+3.g0a"};
} // namespace

TEST(LanGames, AStrictRecordIsReadWithItsAddressAndPort)
{
    LanGame game;
    ASSERT_TRUE(ReadLanGame(Service(GoodTxt), &game));
    EXPECT_EQ(game.name, "Ann");
    EXPECT_EQ(game.colour, 1);
    EXPECT_EQ(game.version, "1.2.0+3.g0a");
    EXPECT_EQ(game.address, "10.0.0.7");
    EXPECT_EQ(game.port, 7777);
    EXPECT_EQ(LanGameLine(game), "Ann (Green) at 10.0.0.7:7777, version 1.2.0+3.g0a");

    // Keys in any case, unknown keys and strings without '=' are passed over.
    ASSERT_TRUE(
        ReadLanGame(Service({"NAME=Bo b", "x=1", "flag", "Colour=red", "VERSION=2"}), &game));
    // A name may hold a space, though a version may not.
    EXPECT_EQ(game.name, "Bo b");
    EXPECT_EQ(game.colour, 0);
}

TEST(LanGames, AForgedOrOversizedRecordIsRefused)
{
    const std::string longest(LanNameMaxBytes, 'n');
    LanGame game;
    // The cap is inclusive: exactly LanNameMaxBytes bytes are read, and one byte more is refused
    // in the cases below.
    EXPECT_TRUE(ReadLanGame(Service({"name=" + longest, "colour=red", "version=1"}), &game));

    struct Case
    {
        const char* what;
        std::vector<std::string> txt;
    };
    // The name with a NUL gives its length, 8, because a string made from the bare literal would
    // end at the NUL and leave the valid "name=A".
    const Case cases[] = {
        {"no name", {"colour=red", "version=1"}},
        {"empty name", {"name=", "colour=red", "version=1"}},
        {"name over the cap", {"name=" + longest + "n", "colour=red", "version=1"}},
        {"control byte in the name", {std::string("name=A\x1b[2J", 9), "colour=red", "version=1"}},
        {"NUL in the name", {std::string("name=A\0B", 8), "colour=red", "version=1"}},
        {"two names", {"name=A", "name=B", "colour=red", "version=1"}},
        {"no colour", {"name=A", "version=1"}},
        {"unknown colour", {"name=A", "colour=blue", "version=1"}},
        {"colour in capitals", {"name=A", "colour=RED", "version=1"}},
        {"no version", {"name=A", "colour=red"}},
        {"version with a space", {"name=A", "colour=red", "version=1 2"}},
        {"version over the cap",
         {"name=A", "colour=red", "version=" + std::string(LanVersionMaxBytes + 1, '1')}},
        {"too many strings", std::vector<std::string>(LanTxtMaxStrings + 1, "name=A")},
    };
    for (const Case& c : cases)
    {
        // Set again for each case, so that a reader which stored the name before it met a fault
        // further on would be caught.
        game.name = "kept";
        EXPECT_FALSE(ReadLanGame(Service(c.txt), &game)) << c.what;
        EXPECT_EQ(game.name, "kept") << c.what;
    }

    // The record is good here, so the refusal can come only from the port.
    SysMdnsService noPort = Service(GoodTxt);
    noPort.port = 0;
    EXPECT_FALSE(ReadLanGame(noPort, &game));
}

TEST(LanGames, ShownTextIsEscaped)
{
    struct Case
    {
        std::string bytes;
        const char* shown;
    };
    // A backslash is doubled so that a name spelling out \xC3 in letters cannot pass for an
    // escaped byte. Escapes are made byte by byte with capital digits: the two bytes C3 A9 become
    // eight characters. 7F is ASCII but not printable, so it is escaped too.
    const Case cases[] = {
        {"Ann ~!", "Ann ~!"},
        {"a\\b", "a\\\\b"},
        {"\xc3\xa9t\xc3\xa9", "\\xC3\\xA9t\\xC3\\xA9"},
        {"\x7f\x80", "\\x7F\\x80"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(EscapeForDisplay(c.bytes), c.shown);
    }
    LanGame game;
    ASSERT_TRUE(ReadLanGame(Service({"name=\xe2\x98\x83<b>", "colour=red", "version=1"}), &game));
    EXPECT_EQ(LanGameLine(game), "\\xE2\\x98\\x83<b> (Red) at 10.0.0.7:7777, version 1");
}

TEST(LanGames, OwnAnnouncementReadsBackWithItsNameCut)
{
    LanGame game;
    ASSERT_TRUE(ReadLanGame(Service(LanAnnouncementTxt("Ann", 0, "1.0.0")), &game));
    EXPECT_EQ(game.name, "Ann");
    EXPECT_EQ(game.colour, 0);
    EXPECT_EQ(game.version, "1.0.0");
    // The announcing side has to cut the name to the cap, because ReadLanGame refuses a longer one
    // and the game would then be listed nowhere.
    ASSERT_TRUE(ReadLanGame(Service(LanAnnouncementTxt(std::string(100, 'x'), 1, "1.0.0")), &game));
    EXPECT_EQ(game.name, std::string(LanNameMaxBytes, 'x'));
    EXPECT_EQ(game.colour, 1);
}

TEST(LanGames, TheListFollowsWhatComesAndGoes)
{
    CLanGames list;
    EXPECT_TRUE(list.Apply(Found(GoodTxt, "a")));
    EXPECT_TRUE(list.Apply(Found({"name=Bo", "colour=red", "version=1"}, "b")));
    ASSERT_EQ(list.Games().size(), 2u);

    // A changed record replaces the game in its place.
    EXPECT_TRUE(list.Apply(Found({"name=Cy", "colour=red", "version=1"}, "a")));
    ASSERT_EQ(list.Games().size(), 2u);
    EXPECT_EQ(list.Games()[0].name, "Cy");

    // A record changed into a forged one takes its game away; a forged
    // newcomer changes nothing.
    EXPECT_TRUE(list.Apply(Found({"name=Cy", "colour=pink", "version=1"}, "a")));
    EXPECT_FALSE(list.Apply(Found({"name=Dee"}, "d")));
    ASSERT_EQ(list.Games().size(), 1u);
    EXPECT_EQ(list.Games()[0].name, "Bo");

    // Only the key matters for a loss, so the service carries no TXT strings; a key that is not
    // listed changes nothing.
    EXPECT_FALSE(list.Apply(SysMdnsEvent{SysMdnsChange::Lost, Service({}, "unknown")}));
    EXPECT_TRUE(list.Apply(SysMdnsEvent{SysMdnsChange::Lost, Service({}, "b")}));
    EXPECT_TRUE(list.Games().empty());

    list.Apply(Found(GoodTxt, "a"));
    EXPECT_TRUE(list.Apply(SysMdnsEvent{SysMdnsChange::Cleared, {}}));
    EXPECT_TRUE(list.Games().empty());
}

TEST(LanGames, AFloodOfGamesIsCappedUntilSomeGo)
{
    CLanGames list;
    // The same record comes under ten keys more than the list may hold, so it is the number of
    // entries that is capped.
    for (size_t i = 0; i < LanGamesMax + 10; ++i)
    {
        list.Apply(Found(GoodTxt, std::string("k").append(std::to_string(i))));
    }
    EXPECT_EQ(list.Games().size(), LanGamesMax);
    // Losing k0 frees one place, and the newcomer is put at the end.
    list.Apply(SysMdnsEvent{SysMdnsChange::Lost, Service({}, "k0")});
    list.Apply(Found(GoodTxt, "late"));
    EXPECT_EQ(list.Games().back().key, "late");
}

TEST(LanGames, TheSearchLineSaysWhyTheListIsEmpty)
{
    EXPECT_EQ(LanSearchLine(SysMdnsState::Running), "");
    const std::string none = LanSearchLine(SysMdnsState::NoDaemon);
    // Only two parts of the wording are fixed here; the last check keeps it to one line.
    EXPECT_NE(none.find("No Avahi daemon"), std::string::npos);
    EXPECT_NE(none.find("type the host's address"), std::string::npos);
    EXPECT_EQ(none.find('\n'), std::string::npos);
}
