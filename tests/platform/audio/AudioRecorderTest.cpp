/*
 * Plays clips through an AudioSource and reads back what an AudioRecorder noted. Plays() lists the
 * requests, including muted ones and ones whose clip failed to load, while Voices() holds what is
 * sounding now. Frames move time on, which is how voices come to their end. The recorder is built
 * on the world before the source is added.
 */
#include "platform/audio/AudioRecorder.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/log/Logger.h"

using namespace platform;

namespace {

class AudioRecorderTest : public ::testing::Test {
protected:
    AudioClip& Clip(const char* name, float seconds) {
        auto& clip = world.Assets().Create<AudioClip>(name);
        // At 1000 samples per second the clip lasts the given time: 0.2 s becomes 200 samples.
        clip.SetSamples(std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 100), 1000);
        return clip;
    }
    World world;
    AudioRecorder recorder{world};
    SceneObject& speaker = world.CreateObject("Speaker");
    AudioSource& source = speaker.AddComponent<AudioSource>();
};

TEST_F(AudioRecorderTest, RecordsOneShotsWithTheSourceState) {
    AudioClip& pickup = Clip("Pickup", 0.2f);
    source.SetVolume(0.5f);
    source.PlayOneShot(&pickup, 0.8f);
    source.SetMute(true);
    source.PlayOneShot(&pickup);
    ASSERT_EQ(recorder.Plays().size(), 2u);
    const auto& first = recorder.Plays()[0];
    EXPECT_EQ(first.clip, "Pickup");
    EXPECT_EQ(first.source, "Speaker");
    EXPECT_TRUE(first.oneShot);
    // Source volume times the one-shot's own scale: 0.5 x 0.8 = 0.4. The entry keeps the state at
    // the moment of the call, so muting afterwards does not change it.
    EXPECT_FLOAT_EQ(first.volume, 0.4f);
    EXPECT_FALSE(first.muted);
    EXPECT_TRUE(first.loaded);
    EXPECT_TRUE(recorder.Plays()[1].muted) << "a muted source still plays, silently";
}

TEST_F(AudioRecorderTest, OneShotsLayerAndEndWithTheirClip) {
    AudioClip& crash = Clip("Crash", 0.5f);
    source.PlayOneShot(&crash);
    world.Frame(0.25f);
    source.PlayOneShot(&crash);
    EXPECT_EQ(recorder.Voices().size(), 2u) << "a second one-shot plays over the first";
    // At 0.55 s the first crash is over, while the second, started at 0.25 s, has played 0.3 of
    // its 0.5 s. The next step takes it to 0.6 s and ends it too.
    world.Frame(0.3f);
    EXPECT_EQ(recorder.Voices().size(), 1u);
    world.Frame(0.3f);
    EXPECT_TRUE(recorder.Voices().empty());
}

TEST_F(AudioRecorderTest, MuteSilencesWhatPlaysAndUnmuteRestoresIt) {
    AudioClip& win = Clip("Win", 1);
    source.PlayOneShot(&win);
    source.SetMute(true);
    ASSERT_EQ(recorder.Voices().size(), 1u);
    // Muting sets the gain to 0 but keeps the voice, so unmuting can bring it back in place.
    EXPECT_EQ(recorder.Voices()[0].gain, 0);
    source.SetMute(false);
    EXPECT_EQ(recorder.Voices()[0].gain, 1);
}

TEST_F(AudioRecorderTest, OwnClipReplacesItselfButNotOneShots) {
    AudioClip& music = Clip("Music", 10);
    AudioClip& blip = Clip("Blip", 1);
    source.SetClip(&music);
    source.Play();
    source.PlayOneShot(&blip);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(recorder.Voices().size(), 2u) << "the restarted clip replaced itself; the one-shot stayed";
    source.Stop();
    // IsPlaying speaks for the source's own clip only; the one-shot is still sounding and is the
    // voice counted below.
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(recorder.Voices().size(), 1u);
}

TEST_F(AudioRecorderTest, DisablingOrDestroyingTheSourceSilencesIt) {
    AudioClip& win = Clip("Win", 1);
    source.PlayOneShot(&win);
    source.SetEnabled(false);
    // Disabling takes effect at once, without a frame.
    EXPECT_TRUE(recorder.Voices().empty());
    source.SetEnabled(true);
    source.PlayOneShot(&win);
    world.Destroy(&speaker);
    // Destruction gets two frames to go through. They last 0.02 s in all, so the 1 s clip cannot
    // have ended by itself.
    world.Frame(0.01f);
    world.Frame(0.01f);
    EXPECT_TRUE(recorder.Voices().empty());
}

TEST_F(AudioRecorderTest, UnreadableClipIsReportedOnceAndPlaysNothing) {
    recorder.SetContentRoot("/nonexistent");
    auto& clip = world.Assets().Create<AudioClip>("Missing");
    clip.SetFile("missing.wav");
    LogCapture log;
    source.PlayOneShot(&clip);
    // The second request must not log the error again, yet it is still listed as a play.
    source.PlayOneShot(&clip);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("/nonexistent/audio/missing.wav: cannot read: no such file or directory"));
    ASSERT_EQ(recorder.Plays().size(), 2u);
    EXPECT_FALSE(recorder.Plays()[0].loaded);
    EXPECT_TRUE(recorder.Voices().empty());
}

TEST_F(AudioRecorderTest, ShippedClipsLoadFromTheContentFolder) {
    recorder.SetContentRoot(RACER_CONTENT_DIR);
    auto& clip = world.Assets().Create<AudioClip>("Pickup");
    clip.SetFile("pickup.wav");
    source.PlayOneShot(&clip);
    ASSERT_EQ(recorder.Plays().size(), 1u);
    EXPECT_TRUE(recorder.Plays()[0].loaded);
    // Read after the play, which is what loads the file.
    EXPECT_GT(clip.Length(), 0.05f);
}

}  // namespace
