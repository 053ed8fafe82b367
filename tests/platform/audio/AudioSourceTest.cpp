/*
 * Drives an audio source through its calls in a world with no sound output and checks that it ends
 * up not playing, and that its volume is held within 0 to 1.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/World.h"

using namespace platform;

namespace {

// Headless runs have no audio output: sources must stay quiet and harmless.
TEST(AudioSourceTest, WithoutAnOutputEverythingIsANoOp) {
    World world;
    auto& source = world.CreateObject("Speaker").AddComponent<AudioSource>();
    auto& clip = world.Assets().Create<AudioClip>("Blip");
    clip.SetSamples({1, 2, 3}, 8000);
    source.SetClip(&clip);
    source.Play();
    source.PlayOneShot(&clip);
    source.PlayOneShot(nullptr);
    source.SetMute(true);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.Mute());
    EXPECT_EQ(source.EffectiveVolume(), 0);
}

TEST(AudioSourceTest, VolumeIsClamped) {
    AudioSource source;
    source.SetVolume(3);
    EXPECT_EQ(source.Volume(), 1);
    source.SetVolume(-1);
    EXPECT_EQ(source.Volume(), 0);
    // NaN compares false with every number, so a range check alone may let it through; it must
    // read back as 0.
    source.SetVolume(NAN);
    EXPECT_EQ(source.Volume(), 0);
}

}  // namespace
