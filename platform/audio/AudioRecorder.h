#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/core/Object.h"

namespace platform {

/// An AudioOutput without a device that writes down every play, for tests and headless runs; voices last as
/// long as their clip and follow their source's volume and mute.
class AudioRecorder : public AudioOutput {
public:
    /// One play request as it was made.
    struct PlayRecord {
        std::string clip;
        std::string source;  ///< the source's object name
        bool oneShot = false;
        float volume = 0;     ///< source volume times the one-shot scale
        bool muted = false;   ///< the source was muted: the play was silent
        bool loaded = false;  ///< the clip had samples to play
        double time = 0;      ///< world time of the request
    };
    /// Something still sounding.
    struct Voice {
        Ref<AudioSource> source;
        std::string clip;
        bool oneShot = false;
        float scale = 1;
        double remaining = 0;  ///< seconds left; looping voices never run out
        bool loop = false;
        float gain = 0;  ///< what is heard now: 0 when muted
    };

    explicit AudioRecorder(World& world) : AudioOutput(world) {}

    void Play(const AudioSource& source, AudioClip& clip, float volumeScale, bool oneShot) override;
    void Stop(const AudioSource& source) override;
    void Release(const AudioSource& source) override;
    void Refresh(const AudioSource& source) override;
    [[nodiscard]] bool IsPlaying(const AudioSource& source) const override;
    /// Ages voices by `dt` and drops finished ones.
    void Update(float dt) override;

    [[nodiscard]] const std::vector<PlayRecord>& Plays() const { return plays_; }
    [[nodiscard]] const std::vector<Voice>& Voices() const { return voices_; }
    void Clear() { plays_.clear(); }

private:
    std::vector<PlayRecord> plays_;
    std::vector<Voice> voices_;
};

}  // namespace platform
