// SPDX-License-Identifier: GPL-3.0-or-later
// The sound player heard through SDL's disk driver: each moment's effect on
// its group at its volume, from the pass after the call; the volumes and the
// mute switch at once; a match's end waiting for the landing.
#include "audio/sound_player.h"

#include "common/log.h"
#include "common/match_state.h"
#include "common/settings.h"
#include "platform/sys_audio.h"
#include "render/match_animation.h"
#include "support/sound_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{
// A frame count of the stream, from seconds.
constexpr size_t Frames(double seconds)
{
    return static_cast<size_t>(seconds * SoundRate);
}

// A call made while the mixer ran: its clock just before and just after.
// What it started or changed is in the stream from a pass in [before,
// after + one pass], and wholly in effect from `InEffect`.
struct Call
{
    uint64_t before = 0;
    uint64_t after = 0;

    size_t Earliest() const { return before; }
    size_t Latest() const { return after + SoundBufferFrames + 1; }
    size_t InEffect() const { return after + 2 * SoundBufferFrames; }
};

// The first `seconds` of an effect: what a test hears of it before it stops
// it.
std::vector<int16_t> Opening(SoundEffect effect, double seconds)
{
    std::vector<int16_t> sound = EffectSamples(effect);
    sound.resize(std::min(sound.size(), Frames(seconds)));
    return sound;
}

// The disk driver, the message log, and the sound player started on them.
class SoundPlayerTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        messageLog = &log;
        StartSound();
        ASSERT_TRUE(SoundDeviceOpen()) << *log.begin();
    }
    void TearDown() override
    {
        StopSound();
        messageLog = nullptr;
    }

    // Runs `play` and lets the mixer run on for `seconds`.
    Call PlayAndWait(const std::function<void()>& play, double seconds)
    {
        Call call;
        call.before = SysAudioFramesMixed();
        play();
        call.after = SysAudioFramesMixed();
        EXPECT_TRUE(MixerPast(call.after + Frames(seconds)));
        return call;
    }

    CLog log;
    CDiskSound disk;
};

struct HeardCase
{
    const char* what;
    std::function<void()> play;
    SoundEffect effect;
    int32_t group;
};

// Every moment, with the effect it is heard as and its group.
std::vector<HeardCase> EveryMoment()
{
    const auto event = [](SoundEvent e) { return [e] { PlaySound(e); }; };
    return {
        {"a die landing on square 0", [] { PlayRollLanded(RedPickBase + 1, 0); },
         SoundEffect::KnockDark, EffectsGroup},
        {"a die landing on square 13", [] { PlayRollLanded(GreenPickBase, 13); },
         SoundEffect::KnockLight, EffectsGroup},
        {"the red key landing", [] { PlayRollLanded(RedKeyName, 13); }, SoundEffect::KeySlide,
         EffectsGroup},
        {"the green key landing", [] { PlayRollLanded(GreenKeyName, 58); }, SoundEffect::KeySlide,
         EffectsGroup},
        {"a refusal", event(SoundEvent::Refused), SoundEffect::Refused, InterfaceGroup},
        {"a capture", event(SoundEvent::Capture), SoundEffect::Capture, EffectsGroup},
        {"a win", event(SoundEvent::Win), SoundEffect::Win, EffectsGroup},
        {"a loss", event(SoundEvent::Loss), SoundEffect::Loss, EffectsGroup},
        {"a draw", event(SoundEvent::Draw), SoundEffect::Draw, EffectsGroup},
        {"the board turning", event(SoundEvent::BoardTurn), SoundEffect::BoardTurn, EffectsGroup},
        {"a menu move", event(SoundEvent::MenuMove), SoundEffect::MenuMove, InterfaceGroup},
        {"a menu choice", event(SoundEvent::MenuChoose), SoundEffect::MenuChoose, InterfaceGroup},
        {"a chat line", event(SoundEvent::ChatLine), SoundEffect::ChatLine, InterfaceGroup},
        {"the connection up", event(SoundEvent::Connected), SoundEffect::Connected, InterfaceGroup},
        {"the connection lost", event(SoundEvent::ConnectionLost), SoundEffect::ConnectionLost,
         InterfaceGroup},
    };
}
} // namespace

TEST_F(SoundPlayerTest, OpeningSaysOnceWhichDriverItFound)
{
    EXPECT_EQ(LinesStartingWith(log, "Sound through the disk driver: 48000 Hz, mixed 512 frames"),
              1);
    EXPECT_EQ(log.Count(), 1);
    EXPECT_NE(SoundStatusText().find("the disk driver"), std::string::npos) << SoundStatusText();
}

// Each moment is heard as its own effect, and only it, from the pass after
// the call, at its group's volume: the effects at full, the interface at
// half.
TEST_F(SoundPlayerTest, EveryMomentIsHeardAsItsEffectOnItsGroup)
{
    settings.masterVolume = 100;
    settings.effectsVolume = 100;
    settings.interfaceVolume = 50;
    ApplySoundSettings();
    // Each sound is heard for a while, then stopped before the next.
    constexpr double Heard = 0.3;
    std::vector<Call> starts;
    const std::vector<HeardCase> cases = EveryMoment();
    for (const HeardCase& c : cases)
    {
        starts.push_back(PlayAndWait(c.play, Heard));
        SysStopSounds();
    }
    const std::vector<int16_t> stream = disk.Finish();
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const HeardCase& c = cases[i];
        const std::vector<int16_t> sound = Opening(c.effect, Heard - 0.05);
        ASSERT_FALSE(sound.empty()) << c.what;
        const FoundSound found = FindSound(stream, sound, starts[i].Earliest(), starts[i].Latest());
        EXPECT_NEAR(found.gain, ChannelGain(100, c.group == EffectsGroup ? 100 : 50), 0.02)
            << c.what;
        EXPECT_GT(found.likeness, 0.99) << c.what;
        // Nothing of it before the pass it starts with.
        EXPECT_EQ(PeakIn(stream, starts[i].Earliest(), found.at), 0) << c.what;
        // The other effects are not in it (a knock is like the other knock).
        for (int e = 0; e < SoundEffectCount; ++e)
        {
            const auto other = static_cast<SoundEffect>(e);
            const bool knocks =
                (c.effect == SoundEffect::KnockDark || c.effect == SoundEffect::KnockLight) &&
                (other == SoundEffect::KnockDark || other == SoundEffect::KnockLight);
            if (other == c.effect || knocks)
            {
                continue;
            }
            std::vector<int16_t> wrong = EffectSamples(other);
            wrong.resize(std::min(wrong.size(), sound.size()));
            EXPECT_LT(std::abs(Likeness(stream, found.at, wrong)), 0.3)
                << c.what << " sounds like " << SoundEffectFiles[e];
        }
    }
}

// The volumes scale what is heard, also of a sound already playing; mute
// and a volume of 0 give silence.
TEST_F(SoundPlayerTest, VolumesScaleTheSoundAtOnceAndMuteOrZeroIsSilence)
{
    settings.masterVolume = 100;
    settings.effectsVolume = 100;
    ApplySoundSettings();
    const std::vector<int16_t> win = EffectSamples(SoundEffect::Win);
    ASSERT_GT(win.size(), Frames(1.2));
    const Call start = PlayAndWait([] { PlaySound(SoundEvent::Win); }, 0.5);
    // Half the effects' volume while it plays.
    const Call halved = PlayAndWait(
        []
        {
            settings.effectsVolume = 50;
            ApplySoundSettings();
        },
        0.4);
    // Master at a quarter: the effects at 25 x 50 percent.
    const Call quartered = PlayAndWait(
        []
        {
            settings.masterVolume = 25;
            ApplySoundSettings();
        },
        0.3);
    SysStopSounds();

    // Muted, or at a volume of 0, nothing plays and nothing is heard.
    std::vector<std::pair<const char*, Call>> silent;
    settings.masterVolume = 100;
    SetSoundMuted(true);
    silent.push_back({"muted", PlayAndWait([] { PlaySound(SoundEvent::Capture); }, 0.3)});
    SetSoundMuted(false);
    settings.masterVolume = 0;
    ApplySoundSettings();
    silent.push_back({"master 0", PlayAndWait([] { PlaySound(SoundEvent::Capture); }, 0.3)});
    settings.masterVolume = 100;
    settings.effectsVolume = 0;
    ApplySoundSettings();
    silent.push_back({"effects 0", PlayAndWait([] { PlaySound(SoundEvent::Capture); }, 0.3)});
    EXPECT_EQ(SysSoundsPlaying(EffectsGroup), 0);
    // Muting stops what plays.
    settings.effectsVolume = 100;
    ApplySoundSettings();
    PlaySound(SoundEvent::Win);
    const Call muting = PlayAndWait([] { SetSoundMuted(true); }, 0.3);
    const std::vector<int16_t> stream = disk.Finish();

    const FoundSound found = FindSound(stream, win, start.Earliest(), start.Latest());
    // The gain from one change being in effect to the next one's call.
    const auto gainBetween = [&](size_t from, size_t to)
    {
        std::vector<int16_t> part(win.begin() + static_cast<long>(from - found.at),
                                  win.begin() + static_cast<long>(to - found.at));
        return GainAt(stream, from, part);
    };
    EXPECT_NEAR(gainBetween(found.at, halved.before), ChannelGain(100, 100), 0.02);
    EXPECT_NEAR(gainBetween(halved.InEffect(), quartered.before), ChannelGain(100, 50), 0.02);
    EXPECT_NEAR(gainBetween(quartered.InEffect(), quartered.after + Frames(0.25)),
                ChannelGain(25, 50), 0.02);
    for (const auto& [what, call] : silent)
    {
        EXPECT_EQ(PeakIn(stream, call.Earliest(), call.after + Frames(0.3)), 0) << what;
    }
    EXPECT_EQ(PeakIn(stream, muting.InEffect(), muting.after + Frames(0.3)), 0);
}

// The match's end waits for the winning piece's landing and comes with its
// knock; a game that closes first drops it.
TEST_F(SoundPlayerTest, AMatchEndWaitsForTheLandingOfTheMoveThatEndedIt)
{
    const std::vector<int16_t> win = Opening(SoundEffect::Win, 0.3);
    const std::vector<int16_t> loss = Opening(SoundEffect::Loss, 0.3);
    const Call decided = PlayAndWait([] { PlayMatchEnd(SoundEvent::Win, true); }, 0.2);
    const Call landed = PlayAndWait([] { PlayRollLanded(RedPickBase, 12); }, 0.4);
    SysStopSounds();
    const Call dropped = PlayAndWait(
        []
        {
            PlayMatchEnd(SoundEvent::Loss, true);
            ForgetWaitingSounds();
        },
        0.1);
    const Call later = PlayAndWait([] { PlayRollLanded(RedPickBase, 12); }, 0.4);
    const std::vector<int16_t> stream = disk.Finish();

    EXPECT_EQ(PeakIn(stream, decided.Earliest(), landed.Earliest()), 0);
    const FoundSound heard = FindSound(stream, win, landed.Earliest(), landed.Latest());
    EXPECT_NEAR(heard.gain, ChannelGain(80, 100), 0.05);
    EXPECT_EQ(PeakIn(stream, dropped.Earliest(), later.Earliest()), 0);
    EXPECT_LT(std::abs(FindSound(stream, loss, later.Earliest(), later.Latest()).gain), 0.1);
}

// Who won, as the player here hears it: a person here beaten by the
// computer hears the loss; two people at one computer hear a win.
TEST_F(SoundPlayerTest, TheComputerBeatingThePersonHereIsHeardAsALoss)
{
    const std::vector<int16_t> win = Opening(SoundEffect::Win, 0.3);
    const std::vector<int16_t> loss = Opening(SoundEffect::Loss, 0.3);
    struct Case
    {
        SidePlayer green;
        int winner;
        bool heardAsLoss;
    };
    const Case cases[] = {
        {Person, GreenSide, false},
        {ComputerMedium, GreenSide, true},
        {ComputerMedium, RedSide, false},
    };
    std::vector<Call> starts;
    for (const Case& c : cases)
    {
        matchSession.Begin(CMatch::Starting(RedSide), Person, c.green, true, true);
        starts.push_back(
            PlayAndWait([&] { PlayMatchEnd(MatchEndHeard(matchSession, c.winner), false); }, 0.4));
        SysStopSounds();
    }
    const std::vector<int16_t> stream = disk.Finish();
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const double wonGain =
            FindSound(stream, win, starts[i].Earliest(), starts[i].Latest()).gain;
        const double lostGain =
            FindSound(stream, loss, starts[i].Earliest(), starts[i].Latest()).gain;
        EXPECT_GT(cases[i].heardAsLoss ? lostGain : wonGain, 0.7) << i;
        EXPECT_LT(std::abs(cases[i].heardAsLoss ? wonGain : lostGain), 0.2) << i;
    }
}

namespace
{
// A data folder of its own for the test's lifetime (the working directory
// moves there), with the generated bank copied into its Sounds/.
class DamagedBank : public testing::Test
{
  protected:
    void SetUp() override
    {
        previous = std::filesystem::current_path();
        std::filesystem::create_directories(scratch.Path(SoundFolder));
        for (int i = 0; i < SoundEffectCount; ++i)
        {
            const std::string file = std::string(SoundFolder) + "/" + SoundEffectFiles[i];
            std::filesystem::copy_file(file, scratch.Path(file));
        }
        std::filesystem::current_path(scratch.Path(""));
        messageLog = &log;
    }
    void TearDown() override
    {
        StopSound();
        std::filesystem::current_path(previous);
        messageLog = nullptr;
    }

    // Replaces an effect's file with `bytes`.
    void Damage(SoundEffect effect, const std::string& bytes) const
    {
        std::ofstream(std::string(SoundFolder) + "/" + SoundEffectFiles[static_cast<int>(effect)],
                      std::ios::binary | std::ios::trunc)
            << bytes;
    }

    CTempDir scratch;
    CDiskSound disk;
    std::filesystem::path previous;
    CLog log;
};
} // namespace

// A sound file that is cut short, not a WAV file or missing leaves its
// effect silent; the log says how many and why, once, and the others play.
TEST_F(DamagedBank, AnUnreadableSoundFileLeavesOnlyItsEffectSilent)
{
    const std::vector<int16_t> knock = EffectSamples(SoundEffect::KnockDark);
    Damage(SoundEffect::Capture, "RIFF\x24\x00\x00\x00WAVEfmt ");
    Damage(SoundEffect::Win, std::string(4000, 'x'));
    std::filesystem::remove(std::string(SoundFolder) + "/" + SoundEffectFiles[2]);
    StartSound();
    ASSERT_TRUE(SoundDeviceOpen());
    ASSERT_EQ(log.Count(), 1);
    EXPECT_NE(log.begin()->find("; 3 of 14 sounds in Sounds/ could not be read, they stay silent "
                                "(key_slide.wav: "),
              std::string::npos)
        << *log.begin();

    const uint64_t silent = SysAudioFramesMixed();
    PlaySound(SoundEvent::Capture);
    PlaySound(SoundEvent::Win);
    PlayRollLanded(RedKeyName, 13);
    ASSERT_TRUE(MixerPast(silent + Frames(0.2)));
    const uint64_t heard = SysAudioFramesMixed();
    PlayRollLanded(RedPickBase, 0);
    const uint64_t played = SysAudioFramesMixed();
    ASSERT_TRUE(MixerPast(played + Frames(0.2)));
    const std::vector<int16_t> stream = disk.Finish();
    EXPECT_EQ(PeakIn(stream, silent, heard), 0);
    EXPECT_GT(FindSound(stream, knock, heard, played + SoundBufferFrames + 1).likeness, 0.99);
}
