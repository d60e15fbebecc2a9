// SPDX-License-Identifier: GPL-3.0-or-later
// A scripted match heard through SDL's disk driver. The game runs on the
// mixer's clock: each frame waits for the mixer to move on and advances the
// game by exactly the stream time since the frame before, so that game time
// and stream time are one and a sound's place in the stream says when in
// the game it started. The frames come at uneven steps of one to three
// mixing passes, so that a sound tied to a frame count would drift from the
// moment it belongs to.
#include "audio/sound_player.h"

#include "common/frame_timer.h"
#include "common/match_state.h"
#include "common/settings.h"
#include "input/key_dispatch.h"
#include "input/press_queue.h"
#include "platform/keys.h"
#include "platform/sys_audio.h"
#include "render/frame.h"
#include "render/match_animation.h"
#include "support/art_fixture.h"
#include "support/match_steps.h"
#include "support/sound_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr size_t Frames(double seconds)
{
    return static_cast<size_t>(seconds * SoundRate);
}

// A roll lands once its quarter turn passes the commit angle.
constexpr double RollLandsAfter = RollSeconds * RollCommitDegrees / RollDegrees;
constexpr int FramePasses[] = {1, 3, 2};

// One frame as the test ran it: the mixer's clock the game advanced to,
// the clock once the frame was drawn, where the watched piece stands in the
// match, and whether a roll of it ended in this frame's update.
struct FrameRecord
{
    uint64_t clock;
    uint64_t drawn;
    SquareIndex square;
    bool landed;
};

// A piece of a side.
struct Watched
{
    int side;
    int index;

    SquareIndex Square() const { return matchSession.Match().Piece(side, index).square; }
    bool Rolling() const { return matchAnimation.Roll().Of(side, index); }
};

class MatchSound : public ArtMatchTest
{
  protected:
    void SetUp() override
    {
        ArtMatchTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
        {
            return;
        }
        StartSound();
        ASSERT_TRUE(SoundDeviceOpen()) << *log.begin();
        clock = SysAudioFramesMixed();
    }

    // One frame, `passes` mixing passes after the one before, as the frame
    // loop runs it: waiting presses first, the sound's service, the
    // animation's update, the drawing.
    void Frame(int passes, const Watched& watched)
    {
        const auto now = MixerPast(clock + (passes - 1) * SoundBufferFrames);
        ASSERT_TRUE(now) << "the mixer stopped";
        frameTimer.frameSeconds = static_cast<float>(*now - clock) / SoundRate;
        clock = *now;
        PlayWaitingPresses();
        ServiceSound();
        const bool wasRolling = watched.Rolling();
        matchAnimation.Update(frameTimer.frameSeconds, matchSession);
        const bool landed = wasRolling && !watched.Rolling();
        RenderFrame();
        frames.push_back({clock, SysAudioFramesMixed(), watched.Square(), landed});
    }

    // Frames until `done` holds, then `after` seconds more.
    template <typename Done> void RunUntil(Done done, double after, const Watched& watched)
    {
        for (size_t i = 0; !done() && i < 2000 && !HasFatalFailure(); ++i)
        {
            Frame(FramePasses[i % std::size(FramePasses)], watched);
        }
        ASSERT_TRUE(done());
        const uint64_t end = clock + Frames(after);
        for (size_t i = 0; clock < end && !HasFatalFailure(); ++i)
        {
            Frame(FramePasses[i % std::size(FramePasses)], watched);
        }
    }

    // The frames whose update ended a roll of the watched piece.
    std::vector<size_t> Landings() const
    {
        std::vector<size_t> landed;
        for (size_t i = 1; i < frames.size(); ++i)
        {
            if (frames[i].landed)
            {
                landed.push_back(i);
            }
        }
        return landed;
    }

    CDiskSound disk;
    uint64_t clock = 0;
    std::vector<FrameRecord> frames;
};

bool DarkSquare(SquareIndex square)
{
    return (square / BoardColumns + square % BoardColumns) % 2 == 0;
}
} // namespace

// Three steps of a die, pressed at once: one knock per step, each starting
// where its roll lands (within the frame that shows the landing and the
// mixing pass after it), on the marble the die lands on; none in between.
TEST_F(MatchSound, EachStepKnocksOnceAsItsRollLands)
{
    settings.masterVolume = 100;
    settings.effectsVolume = 100;
    ApplySoundSettings();
    CMatch start = matchSession.Match();
    start.Select(3);
    CMoveState move = start.Move();
    move.movesLeft = 3;
    start.SetMove(move);
    matchSession.Replace(start);
    matchAnimation.Update(0.0f, matchSession);
    const Watched die{RedSide, 3};
    frames.push_back({clock, clock, die.Square(), false});
    for (int press = 0; press < 3; ++press)
    {
        OnKeyDown(Key::Up, {});
    }
    RunUntil([&] { return die.Square() == 30 && !matchSession.Rolling(); }, 0.3, die);
    const std::vector<int16_t> stream = disk.Finish();

    const std::vector<size_t> landed = Landings();
    ASSERT_EQ(landed.size(), 3u);
    // The first roll starts from the press; each next one from the frame
    // that landed the one before, when the waiting press goes.
    uint64_t rollStart = frames[0].clock;
    std::vector<size_t> knocks;
    for (const size_t frame : landed)
    {
        const FrameRecord& landing = frames[frame];
        const uint64_t due = rollStart + Frames(RollLandsAfter);
        // The frame that shows the landing is the first past its moment.
        EXPECT_GE(landing.clock, due);
        EXPECT_LT(frames[frame - 1].clock, due);
        const SoundEffect knock =
            DarkSquare(landing.square) ? SoundEffect::KnockDark : SoundEffect::KnockLight;
        const FoundSound found = FindSound(stream, EffectSamples(knock), landing.clock,
                                           landing.drawn + SoundBufferFrames + 1);
        EXPECT_NEAR(found.gain, ChannelGain(100, 100), 0.05) << "square " << landing.square;
        // From the frame that shows the landing: after the game reached it,
        // before the pass after its drawing.
        EXPECT_GE(found.at, landing.clock);
        EXPECT_LE(found.at, landing.drawn + SoundBufferFrames);
        knocks.push_back(found.at);
        rollStart = landing.clock;
    }
    // Nothing sounds during a roll: one burst per step.
    EXPECT_EQ(PeakIn(stream, frames[0].clock, knocks[0]), 0);
    const std::vector<size_t> bursts = Bursts(stream, 300.0, Frames(0.3));
    ASSERT_GE(bursts.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_LT(bursts[i] > knocks[i] ? bursts[i] - knocks[i] : knocks[i] - bursts[i],
                  Frames(0.01))
            << i;
    }
    // The last step ends the turn: the board's sweep starts with its turn.
    const FoundSound sweep =
        FindSound(stream, EffectSamples(SoundEffect::BoardTurn), knocks[2] - SoundBufferFrames,
                  knocks[2] + 2 * SoundBufferFrames);
    EXPECT_GT(sweep.gain, 0.5);
}

// Red's die takes green's key: the knock, the capture as the key starts to
// sink and the win, all as the die lands, and nothing while it rolls.
TEST_F(MatchSound, TheCaptureAndTheWinSoundAsTheWinningDieLands)
{
    settings.masterVolume = 60; // three sounds at once stay below full scale
    settings.effectsVolume = 100;
    ApplySoundSettings();
    CMatch start = matchSession.Match();
    CPieceState key = start.Piece(GreenSide, KeyIndex);
    key.square = 12; // in front of red's die 3
    start.SetPiece(GreenSide, KeyIndex, key);
    start.Select(3);
    CMoveState move = start.Move();
    move.movesLeft = 1;
    start.SetMove(move);
    matchSession.Replace(start);
    matchAnimation.Update(0.0f, matchSession);
    const Watched die{RedSide, 3};
    frames.push_back({clock, clock, die.Square(), false});
    OnKeyDown(Key::Up, {});
    ASSERT_TRUE(matchSession.Match().Piece(GreenSide, KeyIndex).captured);
    ASSERT_EQ(matchSession.Match().Winner(), RedSide);
    RunUntil([&] { return matchAnimation.Sink(GreenSide, KeyIndex) >= 1.0f; }, 0.2, die);
    const std::vector<int16_t> stream = disk.Finish();

    const std::vector<size_t> landed = Landings();
    ASSERT_EQ(landed.size(), 1u);
    const FrameRecord& landing = frames[landed[0]];
    EXPECT_EQ(PeakIn(stream, frames[0].clock, landing.clock), 0);
    const double gain = ChannelGain(60, 100);
    for (const SoundEffect effect :
         {SoundEffect::KnockDark, SoundEffect::Capture, SoundEffect::Win})
    {
        const FoundSound found = FindSound(stream, EffectSamples(effect), landing.clock,
                                           landing.drawn + SoundBufferFrames + 1);
        EXPECT_NEAR(found.gain, gain, 0.1) << SoundEffectFiles[static_cast<int>(effect)];
        EXPECT_GE(found.at, landing.clock);
    }
    const FoundSound loss = FindSound(stream, EffectSamples(SoundEffect::Loss), landing.clock,
                                      landing.drawn + SoundBufferFrames + 1);
    EXPECT_LT(std::abs(loss.gain), 0.2 * gain);
}

// The computer's green die takes the key of the person here: the loss is
// heard as the die lands, and no win.
TEST_F(MatchSound, TheComputerWinningIsHeardAsALossAsItsDieLands)
{
    settings.masterVolume = 60;
    settings.effectsVolume = 100;
    ApplySoundSettings();
    CMatch start = CMatch::Starting(GreenSide);
    CPieceState die = start.Piece(GreenSide, 3);
    die.square = RedKeyStart + BoardColumns; // in front of red's key
    start.SetPiece(GreenSide, 3, die);
    start.Select(3);
    CMoveState move = start.Move();
    move.movesLeft = 1;
    start.SetMove(move);
    matchSession.Begin(start, Person, ComputerMedium, true, true);
    matchAnimation.Reset();
    matchAnimation.Update(0.0f, matchSession);
    const Watched watched{GreenSide, 3};
    frames.push_back({clock, clock, watched.Square(), false});
    ASSERT_EQ(
        matchSession.Submit({CommandKind::Step, CommandOrigin::Computer, GreenSide, 3, PrevRow}),
        StepAllowed);
    ASSERT_EQ(matchSession.Match().Winner(), GreenSide);
    RunUntil([&] { return matchAnimation.Sink(RedSide, KeyIndex) >= 1.0f; }, 0.2, watched);
    const std::vector<int16_t> stream = disk.Finish();

    const std::vector<size_t> landed = Landings();
    ASSERT_EQ(landed.size(), 1u);
    const FrameRecord& landing = frames[landed[0]];
    EXPECT_EQ(PeakIn(stream, frames[0].clock, landing.clock), 0);
    const double gain = ChannelGain(60, 100);
    const size_t latest = landing.drawn + SoundBufferFrames + 1;
    const FoundSound loss =
        FindSound(stream, EffectSamples(SoundEffect::Loss), landing.clock, latest);
    EXPECT_NEAR(loss.gain, gain, 0.1);
    EXPECT_GE(loss.at, landing.clock);
    const FoundSound win =
        FindSound(stream, EffectSamples(SoundEffect::Win), landing.clock, latest);
    EXPECT_LT(std::abs(win.gain), 0.2 * gain);
}
