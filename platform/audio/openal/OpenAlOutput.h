#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/core/Object.h"

namespace platform {

/// Plays sources through the default OpenAL device. Without a device (no sound hardware) it stays silent:
/// Open logs one information line and every call does nothing.
class OpenAlOutput : public AudioOutput {
public:
    explicit OpenAlOutput(World& world) : AudioOutput(world) {}
    ~OpenAlOutput() override;

    /// Opens the default device; false (silent mode) when there is none.
    bool Open();
    [[nodiscard]] bool HasDevice() const { return context_ != nullptr; }

    void Play(const AudioSource& source, AudioClip& clip, float volumeScale, bool oneShot) override;
    void Stop(const AudioSource& source) override;
    void Release(const AudioSource& source) override;
    void Refresh(const AudioSource& source) override;
    [[nodiscard]] bool IsPlaying(const AudioSource& source) const override;
    /// Frees the voices that finished or whose source is gone.
    void Update(float dt) override;

private:
    struct Voice {
        unsigned int alSource = 0;
        Ref<AudioSource> source;
        float scale = 1;
        bool oneShot = false;
    };
    struct Buffer {
        unsigned int alBuffer = 0;
        uint64_t revision = 0;
    };
    [[nodiscard]] unsigned int BufferFor(AudioClip& clip);
    void StopVoices(const AudioSource& source, bool includeOneShots);

    void* device_ = nullptr;
    void* context_ = nullptr;
    std::map<uint64_t, Buffer> buffers_;
    std::vector<Voice> voices_;
};

}  // namespace platform
