/*
 * Checks the sound switch, the muting and the clip choice of PlaySound components that share one
 * settings store. A component reads the stored flag as it wakes, writes it back as 0 or 1 and sets
 * the mute on its own source. Switching later changes the store and that one source. A recorder on
 * the world captures the plays, muted ones included, so the tests can check their clip, order and
 * mute.
 */
#include "economy/PlaySound.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/AudioRecorder.h"
#include "platform/core/World.h"
#include "platform/reflect/FieldAccess.h"
#include "platform/settings/MemorySettingsStore.h"

namespace {

// PlaySound components on a world with a settings store and three clips; `Make` wakes one on its own source.
struct SoundRig {
    explicit SoundRig(std::optional<int32_t> stored = std::nullopt) {
        // Has to be stored before Make is called, since the flag is taken up when a component
        // wakes.
        if (stored) store.SetInt("sound-enabled", *stored);
    }
    PlaySound& Make(const std::string& name) {
        platform::SceneObject& o = world.CreateObject(name);
        // Waking sets the mute on the source, so the object stays inactive until the source and
        // the clips are assigned.
        o.SetActive(false);
        auto& source = o.AddComponent<platform::AudioSource>();
        auto& sound = o.AddComponent<PlaySound>();
        platform::FieldAccess fields(sound);
        EXPECT_TRUE(fields.Set("source", &source).Ok());
        // The order fixes the indexes the tests use: 0 is a, 1 is b, 2 is c.
        std::vector<platform::Ref<platform::AudioClip>> sounds = {&a, &b, &c};
        EXPECT_TRUE(fields.Set("sounds", sounds).Ok());
        o.SetActive(true);
        return sound;
    }
    platform::World world;
    platform::MemorySettingsStore store;
    platform::ServiceRegistration storeService = world.RegisterService<platform::SettingsStore>(store);
    platform::AudioClip& a = world.Assets().Create<platform::AudioClip>("a");
    platform::AudioClip& b = world.Assets().Create<platform::AudioClip>("b");
    platform::AudioClip& c = world.Assets().Create<platform::AudioClip>("c");
};

// True when the component's source exists and is muted.
[[nodiscard]] bool Muted(const PlaySound& sound) {
    const platform::AudioSource* source = sound.Source();
    return source != nullptr && source->Mute();
}

}  // namespace

TEST(PlaySoundTest, WakingRewritesTheFlagAndSetsTheMute) {
    struct Case {
        std::optional<int32_t> stored;
        bool muted;
        int32_t rewritten;
    };
    // The flag is inverted, so 0 means sound on. The values 2 and -3 are written back as 1, and an
    // absent flag becomes a stored 0.
    for (const Case& c :
         std::vector<Case>{{std::nullopt, false, 0}, {0, false, 0}, {1, true, 1}, {2, true, 1}, {-3, true, 1}}) {
        SoundRig rig(c.stored);
        PlaySound& sound = rig.Make("Sfx");
        EXPECT_EQ(Muted(sound), c.muted) << (c.stored ? *c.stored : -99);
        EXPECT_EQ(rig.store.GetInt("sound-enabled", 99), c.rewritten);
        EXPECT_EQ(sound.IsActive(), !c.muted);
    }
}

TEST(PlaySoundTest, SwitchingOffMutesOnlyItsOwnSourceUntilTheOtherWakesAgain) {
    SoundRig rig;
    PlaySound& first = rig.Make("First");
    PlaySound& second = rig.Make("Second");
    first.DisableSound();
    EXPECT_TRUE(Muted(first));
    EXPECT_FALSE(Muted(second)) << "the other source keeps playing audibly";
    // IsActive follows the shared store while the mute belongs to a single source, so the two can
    // disagree until a component wakes again.
    EXPECT_FALSE(second.IsActive()) << "but the stored switch is off for everyone";
    PlaySound& third = rig.Make("Third");
    EXPECT_TRUE(Muted(third)) << "a component that wakes later takes up the choice";
    first.EnableSound();
    EXPECT_FALSE(Muted(first));
    EXPECT_EQ(rig.store.GetInt("sound-enabled", 99), 0);
}

TEST(PlaySoundTest, OneShotsPlayTheChosenClipsOverTheSourcesOwnClip) {
    SoundRig rig;
    PlaySound& sound = rig.Make("Sfx");
    // Created before the first play, so that the recorded positions match the order of the calls.
    platform::AudioRecorder recorder(rig.world);
    sound.PlaySoundAtIndex(1);
    sound.PlaySoundByClip(&rig.c);
    sound.PlaySoundAtIndex(3);   // out of range: nothing
    sound.PlaySoundAtIndex(-1);  // out of range: nothing
    // Four calls leave two records. The assertion stops the test here because the next lines index
    // into the list.
    ASSERT_EQ(recorder.Plays().size(), 2u);
    EXPECT_EQ(recorder.Plays()[0].clip, "b");
    EXPECT_EQ(recorder.Plays()[1].clip, "c");
    for (const auto& play : recorder.Plays()) {
        EXPECT_TRUE(play.oneShot);
        EXPECT_FALSE(play.muted);
    }
    sound.DisableSound();
    sound.PlaySoundAtIndex(0);
    ASSERT_EQ(recorder.Plays().size(), 3u) << "a muted source still plays, silently";
    EXPECT_TRUE(recorder.Plays()[2].muted);
}

TEST(PlaySoundTest, PlayRandomReachesEveryIndexAndNoneBeyond) {
    SoundRig rig;
    PlaySound& sound = rig.Make("Sfx");
    platform::AudioRecorder recorder(rig.world);
    // With three equally likely clips, the chance that 200 draws miss a given one is (2/3)^200,
    // about 6e-36.
    for (int i = 0; i < 200; ++i) sound.PlayRandom();
    std::set<std::string> heard;
    for (const auto& shot : recorder.Plays()) heard.insert(shot.clip);
    EXPECT_EQ(heard, (std::set<std::string>{"a", "b", "c"}));
    // An index out of range plays nothing, so a full count of 200 shows that no draw fell outside
    // the list.
    EXPECT_EQ(recorder.Plays().size(), 200u);
}
