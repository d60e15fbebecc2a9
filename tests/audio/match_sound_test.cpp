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
#include "common/settings.h"
#include "game/game.h"
#include "game/player.h"
#include "input/key_dispatch.h"
#include "input/press_queue.h"
#include "platform/keys.h"
#include "platform/sys_audio.h"
#include "render/frame.h"
#include "render/piece_draw.h"
#include "support/art_fixture.h"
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
// the clock once the frame was drawn, and where the rolled die stood.
struct FrameRecord
{
    uint64_t clock;
    uint64_t drawn;
    SquareIndex square;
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
    // loop runs it: waiting presses first, the sound's service, the drawing.
    void Frame(int passes, const CPiece& watched)
    {
        const auto now = MixerPast(clock + (passes - 1) * SoundBufferFrames);
        ASSERT_TRUE(now) << "the mixer stopped";
        frameTimer.frameSeconds = static_cast<float>(*now - clock) / SoundRate;
        clock = *now;
        PlayWaitingPresses();
        ServiceSound();
        RenderFrame();
        frames.push_back({clock, SysAudioFramesMixed(), watched.square});
    }

    // Frames until `done` holds, then `after` seconds more.
    template <typename Done> void RunUntil(Done done, double after, const CPiece& watched)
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

    // The frames at which the watched piece arrived on another square.
    std::vector<size_t> Landings() const
    {
        std::vector<size_t> landed;
        for (size_t i = 1; i < frames.size(); ++i)
        {
            if (frames[i].square != frames[i - 1].square)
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
    CPlayer& red = players[RedSide];
    CPiece& die = red.pieces[3];
    red.Select(die.pickName);
    red.movesLeft = 3;
    frames.push_back({clock, clock, die.square});
    for (int press = 0; press < 3; ++press)
    {
        OnKeyDown(Key::Up, {});
    }
    RunUntil([&] { return die.square == 30 && die.rollDir == NoStep; }, 0.3, die);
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
    CPlayer& red = players[RedSide];
    CPiece& die = red.pieces[3];
    CPiece& key = players[GreenSide].pieces[KeyIndex];
    game.board[key.square] = EmptySquare;
    key.square = 12; // in front of red's die 3
    key.x = die.x + SquareSize;
    key.z = die.z;
    game.board[12] = key.pickName;
    red.Select(die.pickName);
    red.movesLeft = 1;
    frames.push_back({clock, clock, die.square});
    OnKeyDown(Key::Up, {});
    ASSERT_TRUE(key.captured);
    ASSERT_EQ(game.winner, RedSide);
    RunUntil([&] { return key.sinkProgress >= 1.0f; }, 0.2, die);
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
