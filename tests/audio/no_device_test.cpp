// SPDX-License-Identifier: GPL-3.0-or-later
// Without a sound device the game plays on silently: opening says once in
// the log which driver it found and why there is no sound, and a device
// that goes away during a match says so once, while the match goes on.
#include "audio/sound_player.h"

#include "common/frame_timer.h"
#include "common/log.h"
#include "common/match_state.h"
#include "input/key_dispatch.h"
#include "platform/keys.h"
#include "platform/sys_audio.h"
#include "render/frame.h"
#include "render/match_animation.h"
#include "support/art_fixture.h"
#include "support/sound_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class NoSoundDevice : public ArtMatchTest
{
  protected:
    // A step of red's die 3 with every moment's sound asked for, rolled to
    // its end in frames of 0.1 s as the frame loop runs them.
    void PlayAStep()
    {
        CMatch start = matchSession.Match();
        start.Select(3);
        CMoveState move = start.Move();
        move.movesLeft = 1;
        start.SetMove(move);
        matchSession.Replace(start);
        matchAnimation.Update(0.0f, matchSession);
        OnKeyDown(Key::Up, {});
        ASSERT_TRUE(matchSession.Rolling());
        for (int frame = 0; frame < 20 && matchSession.Rolling(); ++frame)
        {
            frameTimer.frameSeconds = 0.1f;
            ServiceSound();
            matchAnimation.Update(frameTimer.frameSeconds, matchSession);
            RenderFrame();
        }
        EXPECT_FALSE(matchSession.Rolling());
        EXPECT_EQ(matchSession.Match().Piece(RedSide, 3).square, 12);
        EXPECT_EQ(matchSession.Match().SideToMove(), GreenSide);
        for (int e = 0; e <= static_cast<int>(SoundEvent::ConnectionLost); ++e)
        {
            PlaySound(static_cast<SoundEvent>(e));
        }
        SetSoundMuted(true);
        SetSoundMuted(false);
    }
};
} // namespace

TEST_F(NoSoundDevice, ADriverThatWillNotStartLeavesTheMatchSilentAndSaysSoOnce)
{
    const CScopedVariable driver("SDL_AUDIODRIVER", "valdoran_no_such_driver");
    StartSound();
    EXPECT_FALSE(SoundDeviceOpen());
    EXPECT_EQ(LinesStartingWith(log, "No sound: no audio driver would start ("), 1) << *log.begin();
    EXPECT_NE(log.begin()->find("valdoran_no_such_driver"), std::string::npos) << *log.begin();
    EXPECT_NE(log.begin()->find("the game plays on silently"), std::string::npos);
    PlayAStep();
    EXPECT_EQ(LinesStartingWith(log, "No sound"), 1);
    EXPECT_NE(SoundStatusText().find("no device"), std::string::npos) << SoundStatusText();
}

TEST_F(NoSoundDevice, ADeviceThatCannotOpenNamesItsDriverAndWhy)
{
    const CScopedVariable driver("SDL_AUDIODRIVER", "disk");
    const CScopedVariable file("SDL_DISKAUDIOFILE", "/valdoran_no_such_folder/mixed.raw");
    StartSound();
    EXPECT_FALSE(SoundDeviceOpen());
    EXPECT_EQ(LinesStartingWith(log, "No sound: the disk audio driver found no device ("), 1)
        << *log.begin();
    PlayAStep();
    EXPECT_EQ(LinesStartingWith(log, "No sound"), 1);
}

// The disk driver writing into a full device stops taking sound at its
// first write: the device has gone away after it opened.
TEST_F(NoSoundDevice, ADeviceThatGoesAwayDuringTheMatchIsSaidOnceAndTheMatchGoesOn)
{
    CDiskSound full("/dev/full");
    StartSound();
    ASSERT_TRUE(SoundDeviceOpen()) << *log.begin();
    uint64_t clock = 0;
    while (SoundDeviceOpen())
    {
        const auto next = MixerPast(clock);
        ASSERT_TRUE(next) << "the device neither plays nor goes away";
        clock = *next;
        ServiceSound();
    }
    EXPECT_EQ(LinesStartingWith(log, "The sound device went away (the disk driver); the game plays "
                                     "on silently"),
              1)
        << *log.begin();
    PlayAStep();
    EXPECT_EQ(LinesStartingWith(log, "The sound device went away"), 1);
    EXPECT_NE(SoundStatusText().find("went away"), std::string::npos) << SoundStatusText();
}
