/*
 * Covers sound from synthesis to playback. The mixer tests use an AudioSystem without a device and
 * move its clock with Advance, so levels, ducks and clip ends are exact and need no waiting. The
 * synthesis test measures the samples of the generated clips, and the source test checks that a
 * component in a running game starts and stops voices in the same system. The last test opens a
 * real device if there is one and expects the same bookkeeping either way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Scene.h"
#include "tests/support/Harness.h"

namespace Engine {
namespace {

TEST(AudioMixer, GroupLevelsInDecibelsScaleEveryVoice) {
    AudioSystem audio(false);
    EXPECT_TRUE(audio.Silent());
    const ClipPtr clip = audio.Clip("block_place");
    // Both voices loop, so neither can end while its gain is being read.
    const VoiceId block = audio.Play(clip, "Block", 1.0f, true);
    const VoiceId music = audio.Play(audio.Clip("music_loop"), "Music", 0.5f, true);
    struct Case {
        float decibels;
        float gain;
    };
    // Gain is 10^(dB / 20): -20 dB gives 0.1 and -6.0206 dB gives 0.5. The last case lies below
    // the floor and leaves the group at the clamped level checked after the loop.
    const Case cases[] = {{0.0f, 1.0f}, {-6.0206f, 0.5f}, {-20.0f, 0.1f}, {-80.0f, 0.0f}, {-200.0f, 0.0f}};
    for (const Case& c : cases) {
        audio.SetGroupDecibels("Block", c.decibels);
        EXPECT_NEAR(audio.GroupGain("Block"), c.gain, 1e-3f) << c.decibels;
        EXPECT_NEAR(audio.VoiceGain(block), c.gain, 1e-3f) << c.decibels;
    }
    EXPECT_FLOAT_EQ(audio.GroupDecibels("Block"), -80.0f);  // clamped to silence
    // The voice's own volume of 0.5 times an untouched group gain of 1.
    EXPECT_NEAR(audio.VoiceGain(music), 0.5f, 1e-4f);        // other groups untouched
    // The master volume multiplies on top and is not stored in the voices, so restoring it brings
    // back the earlier gain.
    audio.SetMasterVolume(0.0f);                             // muted for an ad
    EXPECT_FLOAT_EQ(audio.VoiceGain(music), 0.0f);
    audio.SetMasterVolume(1.0f);
    EXPECT_NEAR(audio.VoiceGain(music), 0.5f, 1e-4f);
    EXPECT_NEAR(DecibelsToLinear(LinearToDecibels(0.25f)), 0.25f, 1e-4f);
}

TEST(AudioMixer, ADuckLowersAGroupForItsTimeOnTopOfItsLevel) {
    AudioSystem audio(false);
    const VoiceId music = audio.Play(audio.Clip("music_loop"), "Music", 1.0f, true);
    // The duck is kept apart from the group's level, so it can run out without anyone having to
    // remember what the level was. A cut of 16 dB leaves a gain of about 0.158.
    audio.DuckGroup("Music", -16.0f, 0.5f);
    EXPECT_FLOAT_EQ(audio.GroupDecibels("Music"), 0.0f) << "the level itself is left as set";
    EXPECT_FLOAT_EQ(audio.EffectiveGroupDecibels("Music"), -16.0f);
    EXPECT_NEAR(audio.VoiceGain(music), DecibelsToLinear(-16.0f), 1e-4f);
    // A shallower duck meanwhile keeps the deeper cut and the later end.
    audio.Advance(0.3f);
    // The first duck would end at 0.5 s and this one ends at 0.7 s. The level is therefore still
    // down at 0.6 s and back at 0.8 s, and the shallower -6 dB never shows.
    audio.DuckGroup("Music", -6.0f, 0.4f);
    EXPECT_FLOAT_EQ(audio.EffectiveGroupDecibels("Music"), -16.0f);
    audio.Advance(0.3f);
    EXPECT_FLOAT_EQ(audio.EffectiveGroupDecibels("Music"), -16.0f) << "0.4 s from the second duck";
    audio.Advance(0.2f);
    EXPECT_FLOAT_EQ(audio.EffectiveGroupDecibels("Music"), 0.0f);
    EXPECT_NEAR(audio.VoiceGain(music), 1.0f, 1e-4f);
    // Music switched off stays off under a duck and after it.
    audio.SetGroupDecibels("Music", -80.0f);
    // Silence must win over the duck: the gain stays exactly 0, and the end of the duck must bring
    // back -80 dB and not 0.
    audio.DuckGroup("Music", -16.0f, 0.5f);
    EXPECT_FLOAT_EQ(audio.VoiceGain(music), 0.0f);
    audio.Advance(1.0f);
    EXPECT_FLOAT_EQ(audio.EffectiveGroupDecibels("Music"), -80.0f);
    EXPECT_FLOAT_EQ(audio.EffectiveGroupDecibels("Block"), 0.0f) << "other groups untouched";
}

TEST(AudioMixer, OneShotsEndWithTheirClipAndLoopsKeepGoing) {
    AudioSystem audio(false);
    const ClipPtr click = audio.Clip("click");
    const VoiceId once = audio.Play(click, "Block", 1.0f, false);
    const VoiceId loop = audio.Play(audio.Clip("footstep_grass"), "Block", 1.0f, true);
    EXPECT_TRUE(audio.IsPlaying(once));
    // Goes just past the end of the clip, so the check does not hang on rounding at the exact last
    // sample.
    audio.Advance(click->Seconds() + 0.01f);
    EXPECT_FALSE(audio.IsPlaying(once));
    audio.Advance(10.0f);
    EXPECT_TRUE(audio.IsPlaying(loop));
    audio.Stop(loop);
    EXPECT_EQ(audio.PlayingCount(), 0u);
    // Id 0 means that no voice was started. An unknown clip name gives null, so a missing sound
    // leads here without an error.
    EXPECT_EQ(audio.Play(nullptr, "Block", 1.0f, false), 0u);
    EXPECT_EQ(audio.Clip("no such sound"), nullptr);
}

TEST(SoundSynth, EverySoundIsMadeAndAudible) {
    const auto names = SynthesisedClipNames();
    for (const char* wanted : {"click", "building_placed", "building_completed", "level_up", "coins", "block_place",
                               "block_break", "water_splash", "music_loop", "out_of_reach", "cancel", "footstep_stone",
                               "landing_sand"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
    }
    for (const std::string& name : names) {
        const ClipPtr clip = SynthesiseClip(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->Seconds(), 0.03f) << name;
        // Sums the squares for a root mean square level. It is a double because one loud sample
        // squared is already about 1.07e9, and two or three would overflow an int.
        double energy = 0.0;
        int peak = 0;
        for (std::int16_t s : clip->Samples) {
            energy += static_cast<double>(s) * s;
            // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        // A clip swinging evenly between -300 and 300 would have a level of exactly 300 and just
        // fail, so near-silent sounds are caught.
        EXPECT_GT(std::sqrt(energy / static_cast<double>(clip->Samples.size())), 300.0) << name;
        // A sample at full scale counts as clipping, so the peak has to stay below 32767.
        EXPECT_LT(peak, 32767) << name << " clips";
    }
    // The loop is long enough to be music and different surfaces sound different.
    EXPECT_GT(SynthesiseClip("music_loop")->Seconds(), 10.0f);
    // Guards against two surfaces falling back to the same sound.
    EXPECT_NE(SynthesiseClip("footstep_grass")->Samples, SynthesiseClip("footstep_stone")->Samples);
}

TEST(AudioSources, PlayThroughTheGameAndStopWhenDisabled) {
    Brickvale::Testing::Harness game("GameScene");
    auto* audio = AudioSystem::Find();
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->Silent());  // headless runs have no sound device
    GameObject& object = game.Scene().CreateObject("Music");
    // Switched off while it is set up, so that PlayOnAwake takes effect only when the object is
    // activated below, with clip, group and loop already in place.
    object.SetActive(false);
    auto& source = object.AddComponent<AudioSource>();
    source.Clip = audio->Clip("music_loop");
    source.OutputGroup = "Music";
    source.Loop = true;
    source.PlayOnAwake = true;
    object.SetActive(true);
    game.Frames(30);
    EXPECT_TRUE(source.IsPlaying());
    // A one-shot gets a voice of its own beside the loop, and a second later only the loop is
    // left.
    source.PlayOneShot(audio->Clip("coins"));
    EXPECT_EQ(audio->PlayingCount(), 2u);
    game.Seconds(1.0f);
    EXPECT_EQ(audio->PlayingCount(), 1u);
    // Deactivating the object must stop the loop, which would otherwise go on with nothing left to
    // end it.
    object.SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(audio->PlayingCount(), 0u);
}

TEST(AudioDevice, OpensTheDummyDriverOrCarriesOnSilently) {
    // CI sets SDL_AUDIODRIVER=dummy; with no device at all the system stays silent.
    AudioSystem audio(true);
    const VoiceId voice = audio.Play(audio.Clip("click"), "Block", 1.0f, false);
    // A voice is handed out even when no device could be opened, so game code need not ask whether
    // there is sound.
    EXPECT_NE(voice, 0u);
    EXPECT_TRUE(audio.IsPlaying(voice));
    audio.SetGroupDecibels("Block", -10.0f);
    EXPECT_NEAR(audio.VoiceGain(voice), DecibelsToLinear(-10.0f), 1e-4f);
}

}  // namespace
}  // namespace Engine
