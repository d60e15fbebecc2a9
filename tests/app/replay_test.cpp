// SPDX-License-Identifier: GPL-3.0-or-later
// A finished match looked through in the program on a real window: the
// winner band's Replay and the console's `replay`, stepping forward (each
// move rolled by the animation in the frame loop) and back, playing at a
// pace, no press but the replay's changing the board, nothing saved, and a
// position played on as a new match. And the move list beside the board,
// off it at every window size.
#include "app/entry.h"
#include "app/match_autosave.h"
#include "app/replay_start.h"
#include "app/window_proc.h"
#include "common/frame_timer.h"
#include "common/replay_state.h"
#include "common/settings.h"
#include "input/replay_controls.h"
#include "input/screen_actions.h"
#include "input/screens_fixture.h"
#include "platform/keys.h"
#include "platform/sys_events.h"
#include "platform/sys_time.h"
#include "render/match_animation.h"
#include "support/picture.h"
#include "support/won_record.h"
#include "ui/hud_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
constexpr int MaxPasses = 5000;

void Resize(int width, int height)
{
    SysMessage message;
    message.type = SysMessageType::Size;
    message.a = width;
    message.b = height;
    MainWndProc(message);
}

class Replay : public Screens
{
  protected:
    void SetUp() override
    {
        Screens::SetUp();
        settings.network.networkGame = false;
        settings.SetPlayerName(RedSide, "Own");
        settings.SetPlayerName(GreenSide, "Other");
        record = WonRecord(28);
        positions.clear();
        CMatchReplay replay;
        ASSERT_TRUE(replay.Load(record.firstSide, record.moves));
        for (size_t k = 0; k <= record.moves.size(); ++k)
        {
            positions.push_back(replay.Position(k));
        }
        frameTimer.frameSeconds = 0.0f;
    }

    void TearDown() override
    {
        if (hud != nullptr)
        {
            CloseGame();
        }
        std::error_code ignored;
        std::filesystem::remove(SavedMatchPath(), ignored);
        std::filesystem::remove(LastMatchPath(), ignored);
        Screens::TearDown();
    }

    // A pass of the frame loop that finds 40 ms gone since the one before.
    void Pass()
    {
        frameTimer.lastTime = SysMilliseconds() - 40;
        loop.RunFrame();
    }

    // Passes until the replay and the board are at rest; whether a piece
    // was seen rolling on the way. Fails the test past MaxPasses.
    bool SettleSawRoll()
    {
        bool rolled = false;
        for (int i = 0; i < MaxPasses; ++i)
        {
            Pass();
            rolled = rolled || matchAnimation->Roll().Active();
            if (!ReplayBusy() && !matchAnimation->InMotion() && !matchSession->Rolling())
            {
                return rolled;
            }
        }
        ADD_FAILURE() << "the replay did not come to rest";
        return rolled;
    }

    static void Click(const HudRect& r)
    {
        OnLeftClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    CMatchRecord record;
    std::vector<CMatch> positions;
};
} // namespace

// The match just won is replayed from the winner band's R: Right rolls each
// move into the next recorded position in the frame loop, a second Right
// ends the move under way at once, Left and the Back button step back at
// rest, Space plays on at the pace, presses and clicks that would move a
// piece move nothing, nothing is saved; Enter plays on from the position
// shown as a new match of the record's players, saved from then on.
TEST_F(Replay, StepsThroughTheMatchJustWonInTheFrameLoop)
{
    settings.players.playedBy[RedSide] = Person;
    settings.players.playedBy[GreenSide] = ComputerMedium;
    settings.players.firstPlayer = record.firstSide;
    StartGame();
    ASSERT_EQ(screen->mode, Playing);
    ASSERT_TRUE(matchSession->BeginAfter(record.firstSide, record.moves, Person, ComputerMedium,
                                        true, true));
    ASSERT_TRUE(matchSession->Match().IsOver());
    Pass();
    const std::string lastMatch = LastMatchPath();
    std::filesystem::remove(lastMatch);
    // A match put aside earlier waits to be resumed; the replay leaves it.
    CMatchRecord aside = record;
    aside.moves.resize(3);
    CMatch reached;
    ASSERT_TRUE(ReplayMoves(aside.firstSide, aside.moves, &reached, &aside.winner, &aside.ending));
    const std::string asideText = FormatMatchRecord(aside);
    {
        std::ofstream(SavedMatchPath()) << asideText;
    }
    const auto savedText = []
    {
        std::ifstream in(SavedMatchPath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };

    Press(ReplayKey);
    ASSERT_TRUE(replayState.active);
    ASSERT_EQ(screen->mode, Playing);
    EXPECT_EQ(replayState.replay.MoveCount(), record.moves.size());
    EXPECT_EQ(matchSession->Match(), positions[0]);
    EXPECT_EQ(settings.GetPlayerName(RedSide), "Own");

    // Nothing but the replay moves a piece.
    for (int key : {Key::Up, Key::Down, Key::Delete, Key::A + ('S' - 'A')})
    {
        Press(key);
    }
    OnLeftClick(400, 300);
    OnLeftClick(400, 250);
    Pass();
    EXPECT_EQ(matchSession->Match(), positions[0]);

    Press(Key::Right);
    EXPECT_TRUE(SettleSawRoll()) << "the move is rolled as in play";
    EXPECT_EQ(replayState.replay.Shown(), 1u);
    EXPECT_EQ(matchSession->Match(), positions[1]);

    Press(Key::Right);
    Pass();
    Press(Key::Right);
    SettleSawRoll();
    EXPECT_EQ(replayState.replay.Shown(), 3u);
    EXPECT_EQ(matchSession->Match(), positions[3]);

    Press(Key::Left);
    EXPECT_EQ(matchSession->Match(), positions[2]) << "a step back is at once";
    EXPECT_FALSE(matchAnimation->InMotion());

    replayState.pace = 0;
    Press(Key::Space);
    EXPECT_TRUE(replayState.playing);
    size_t seen = 2;
    for (int i = 0; i < MaxPasses && replayState.replay.Shown() < 5; ++i)
    {
        Pass();
        if (replayState.replay.Shown() != seen)
        {
            // Each move starts from the position the one before reached.
            EXPECT_EQ(replayState.replay.Shown(), seen + 1);
            seen = replayState.replay.Shown();
        }
    }
    Press(Key::Space);
    EXPECT_FALSE(replayState.playing);
    SettleSawRoll();
    ASSERT_EQ(replayState.replay.Shown(), 5u);
    EXPECT_EQ(matchSession->Match(), positions[5]);

    ASSERT_NE(hud, nullptr);
    Click(hud->layout.replayButtons[ReplayBackButton]);
    EXPECT_EQ(matchSession->Match(), positions[4]);
    EXPECT_EQ(savedText(), asideText) << "a replay is never saved";
    EXPECT_FALSE(std::filesystem::exists(lastMatch));

    Press(Key::Enter);
    EXPECT_FALSE(replayState.active);
    ASSERT_EQ(screen->mode, Playing);
    EXPECT_EQ(matchSession->Match(), positions[4]);
    EXPECT_EQ(matchSession->Moves(),
              std::vector<CRecordedMove>(record.moves.begin(), record.moves.begin() + 4));
    EXPECT_TRUE(matchSession->PersonPlays(RedSide));
    EXPECT_TRUE(matchSession->ComputerPlays(GreenSide));
    EXPECT_EQ(settings.GetPlayerName(GreenSide), "Other");
    EXPECT_TRUE(AutosaveMatch());
    CMatchRecord saved;
    ASSERT_TRUE(FindResumableMatch(&saved));
    EXPECT_EQ(saved.moves.size(), 4u);
}

// `replay FILE` takes the path as typed; `replay` the last finished match.
// A damaged record is refused with its line and column, and nothing starts.
// Two people play on from the end of a record only once stepped back.
TEST_F(Replay, ConsoleReplaysARecordFileOrTheLastMatch)
{
    const std::filesystem::path folder = std::filesystem::path(LastMatchPath()).parent_path();
    std::filesystem::create_directories(folder / "Records");
    const std::string path = (folder / "Records" / "Ada-Bert.txt").string();
    {
        std::ofstream(path) << FormatMatchRecord(record);
    }
    std::filesystem::remove(LastMatchPath());
    ExecuteCommand("replay");
    EXPECT_TRUE(Logged("No finished match to replay"));
    EXPECT_FALSE(replayState.active);

    std::string damaged = FormatMatchRecord(record);
    damaged.insert(damaged.find("\n\n") + 2, "R9 U\n");
    {
        std::ofstream(path) << damaged;
    }
    ExecuteCommand("replay " + path);
    EXPECT_FALSE(replayState.active);
    EXPECT_EQ(screen->mode, MainMenu);
    const auto refused = std::find_if(messageLog->begin(), messageLog->end(),
                                      [&](const std::string& line)
                                      { return line.rfind("Cannot replay " + path + ": line 12", 0) == 0; });
    EXPECT_NE(refused, messageLog->end());

    {
        std::ofstream(LastMatchPath()) << FormatMatchRecord(record);
    }
    ExecuteCommand("replay");
    ASSERT_TRUE(replayState.active);
    EXPECT_EQ(screen->mode, Playing);
    EXPECT_EQ(settings.GetPlayerName(RedSide), "Ada");
    replayState.replay.Seek(record.moves.size());
    ReplayForward();
    EXPECT_FALSE(PlayOnFromReplay(false)) << "the position is won";
    EXPECT_TRUE(replayState.active);
    ReplayBack();
    EXPECT_EQ(matchSession->Match(), positions[record.moves.size() - 1]);
    ASSERT_TRUE(PlayOnFromReplay(false));
    EXPECT_TRUE(matchSession->PersonPlays(RedSide));
    EXPECT_TRUE(matchSession->PersonPlays(GreenSide));
    EXPECT_EQ(matchSession->Match(), positions[record.moves.size() - 1]);
    std::filesystem::remove_all(folder / "Records");
}

// The move list, shown by L, lies beside the board at every window size
// the HUD is tried at, off the board from either side's view and apart from
// every other part; its latest move's line is lit, and nothing of it is
// drawn outside its place.
TEST_F(Replay, MoveListStaysOffTheBoardAtEveryWindowSize)
{
    settings.players.playedBy[RedSide] = Person;
    settings.players.playedBy[GreenSide] = Person;
    StartGame();
    ASSERT_EQ(screen->mode, Playing);
    const std::vector<CRecordedMove> some(record.moves.begin(), record.moves.begin() + 7);
    ASSERT_TRUE(matchSession->BeginAfter(record.firstSide, some, Person, Person, true, true));
    matchAnimation->Update(0.0f, *matchSession);
    EXPECT_FALSE(moveListShown);
    Press(MoveListKey);
    EXPECT_TRUE(moveListShown);
    const uint8_t lit[3] = {190, 90, 20};
    const auto litIn = [&](const Picture& picture, const HudRect& r)
    {
        int count = 0;
        for (int y = std::max(r.top, 0); y < std::min(r.bottom, picture.height); ++y)
        {
            for (int x = std::max(r.left, 0); x < std::min(r.right, picture.width); ++x)
            {
                const uint8_t* p = picture.At(x, y);
                count += p[0] == lit[0] && p[1] == lit[1] && p[2] == lit[2];
            }
        }
        return count;
    };
    for (const auto& [w, h] :
         {std::pair{640, 480}, {1024, 768}, {800, 1000}, {1280, 600}, {1920, 1080}, {800, 600}})
    {
        Resize(w, h);
        ASSERT_NE(hud, nullptr);
        const HudLayout& layout = hud->layout;
        const HudRect& list = layout.moveListArea;
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + ": list " +
                     std::to_string(list.left) + "," + std::to_string(list.top) + " to " +
                     std::to_string(list.right) + "," + std::to_string(list.bottom));
        // Room for the title and four moves at the least.
        EXPECT_GE(list.right - list.left, 100);
        EXPECT_GE(list.bottom - list.top, 5 * (hud->listFont->ascent + hud->listFont->descent + 2));
        EXPECT_FALSE(Overlaps(list, BoardOutline({-52.0f, 62.0f, 0.0f}, w, h)));
        EXPECT_FALSE(Overlaps(list, BoardOutline({52.0f, 62.0f, 0.0f}, w, h)));
        for (const HudRect& other : {layout.redPanel, layout.greenPanel, layout.turnArea,
                                     layout.statusArea, layout.chatArea})
        {
            EXPECT_TRUE(list.right <= other.left || other.right <= list.left ||
                        list.bottom <= other.top || other.bottom <= list.top);
        }
    }
    // The window itself is 800 x 600: the picture is taken at that size.
    const HudRect list = hud->layout.moveListArea;
    const Picture picture = RenderPicture("");
    const int inside = litIn(picture, list);
    EXPECT_GT(inside, 50) << "the latest move's line is lit";
    EXPECT_EQ(litIn(picture, {0, 800, 0, 600}), inside) << "and nothing outside the list";
    // Its text lies inside too: the HUD's yellow outside the list is what
    // the panels, the turn line and the status line hold without it.
    Press(MoveListKey);
    EXPECT_FALSE(moveListShown);
    const Picture without = RenderPicture("");
    const int changed = CountDifferentPixels(picture, without);
    int changedInside = 0;
    for (int y = list.top; y < list.bottom; ++y)
    {
        for (int x = list.left; x < list.right; ++x)
        {
            changedInside += std::equal(picture.At(x, y), picture.At(x, y) + 3, without.At(x, y)) ? 0 : 1;
        }
    }
    EXPECT_GT(changedInside, 500);
    EXPECT_EQ(changed, changedInside) << "the list draws nothing outside its place";
}

// The list's window of lines keeps the latest in sight with the one after.
TEST(MoveList, KeepsTheLatestMoveInSight)
{
    struct Case
    {
        int32_t count, latest, visible, first;
    };
    const Case cases[] = {
        {5, 4, 10, 0}, {30, 29, 10, 20}, {30, 9, 10, 1},
        {30, -1, 10, 0}, {30, 0, 10, 0}, {30, 15, 0, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CHud::MoveListFirst(c.count, c.latest, c.visible), c.first)
            << c.count << " moves, latest " << c.latest << ", " << c.visible << " lines";
    }
    CRecordedMove move;
    move.index = 3;
    move.steps = 2;
    move.path[0] = NextRow;
    move.path[1] = NextColumn;
    move.takes = true;
    EXPECT_EQ(CHud::MoveListLine(12, GreenSide, move), "12. G4 UL x");
}

// The winner band offers the replay by its button and by R, and a replay
// of the match just won names its players as the match did.
TEST_F(Replay, TheWinnerBandsButtonAndRStartTheReplay)
{
    settings.players.playedBy[RedSide] = Person;
    settings.players.playedBy[GreenSide] = Person;
    struct Case
    {
        const char* what;
        void (*press)();
    };
    const Case cases[] = {
        {"R", [] { OnKeyDown(ReplayKey, TypedCharacter{'r', 1}); }},
        {"the button", [] { Click(hud->replayButton); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        StartGame();
        ASSERT_EQ(screen->mode, Playing);
        ASSERT_TRUE(
            matchSession->BeginAfter(record.firstSide, record.moves, Person, Person, true, true));
        Pass();
        ASSERT_NE(hud, nullptr);
        c.press();
        ASSERT_TRUE(replayState.active);
        EXPECT_EQ(replayState.names[RedSide], "Own");
        EXPECT_EQ(replayState.names[GreenSide], "Other");
        EXPECT_EQ(replayState.replay.Moves(), record.moves);
        EXPECT_EQ(matchSession->Match(), positions[0]);
        LeaveToMainMenu();
        EXPECT_FALSE(replayState.active);
        EXPECT_EQ(screen->mode, MainMenu);
    }
}
