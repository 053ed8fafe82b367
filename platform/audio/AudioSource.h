#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace platform {

class AudioOutput;

/// Plays sound through the world's AudioOutput: its own `clip` (Play / Stop, optionally looping, optionally on
/// enable) and one-shots layered over it. A muted source keeps playing in silence; un-muting makes what still
/// plays audible again. Disabling the source silences all of it. Without an output nothing is heard and nothing
/// fails.
class AudioSource : public Component {
    RACER_OBJECT(AudioSource, Component)

public:
    [[nodiscard]] AudioClip* Clip() const { return clip.Get(); }
    void SetClip(AudioClip* value) { clip = value; }
    [[nodiscard]] float Volume() const { return volume; }
    /// Clamped to [0, 1].
    void SetVolume(float value);
    [[nodiscard]] bool Mute() const { return mute; }
    void SetMute(bool value);
    [[nodiscard]] bool Loop() const { return loop; }
    void SetLoop(bool value) { loop = value; }

    /// Starts the own clip from the beginning; does nothing without a clip.
    void Play();
    void Stop();
    /// Plays `oneShotClip` over whatever plays, at `volumeScale` times the source volume; null does nothing.
    void PlayOneShot(AudioClip* oneShotClip, float volumeScale = 1.0f);
    [[nodiscard]] bool IsPlaying() const;
    /// Volume actually heard: 0 when muted.
    [[nodiscard]] float EffectiveVolume() const { return mute ? 0.0f : volume; }

    void OnEnable() override;
    void OnDisable() override;

private:
    [[nodiscard]] AudioOutput* Output() const;

    Ref<AudioClip> clip;
    float volume = 1.0f;
    bool mute = false;
    bool loop = false;
    bool playOnAwake = false;
};

}  // namespace platform
