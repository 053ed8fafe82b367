#pragma once
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

/// Plays clips as one-shots on its audio source and mutes that source when the player switched sound off. The
/// switch is an off flag in the settings store (absent or 0 is on); waking rewrites it as 0 or 1 and sets the mute.
/// Muting is per component: another PlaySound takes up a change only when it next wakes.
class PlaySound final : public platform::Component {
    RACER_OBJECT(PlaySound, platform::Component)

public:
    static constexpr const char* soundKey = "sound-enabled";

    void Awake() override;
    /// A clip drawn by the world's generator; nothing with no clips.
    void PlayRandom();
    /// Out-of-range indexes play nothing.
    void PlaySoundAtIndex(int index);
    void PlaySoundByClip(platform::AudioClip* clip);
    [[nodiscard]] bool IsActive() const;
    /// Unmutes the source and stores 0.
    void EnableSound();
    /// Mutes the source and stores 1.
    void DisableSound();

    [[nodiscard]] platform::AudioSource* Source() const { return source.Get(); }

private:
    std::vector<platform::Ref<platform::AudioClip>> sounds;
    platform::Ref<platform::AudioSource> source;
};
