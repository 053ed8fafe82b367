#pragma once
#include <string>

#include "platform/core/World.h"

namespace platform {

class AudioClip;
class AudioSource;

/// Where AudioSources send their sound: a device backend or a recorder. Constructing one adds it to the world's
/// loop and registers it as the world's AudioOutput service; sources with no output play nothing.
class AudioOutput : public System {
public:
    explicit AudioOutput(World& world);
    ~AudioOutput() override = default;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    /// Starts `clip` for `source`: its own clip (replacing it) or a one-shot layered over whatever plays.
    virtual void Play(const AudioSource& source, AudioClip& clip, float volumeScale, bool oneShot) = 0;
    /// Stops the source's own clip; one-shots play on.
    virtual void Stop(const AudioSource& source) = 0;
    /// Stops everything the source plays (it is being disabled or destroyed).
    virtual void Release(const AudioSource& source) = 0;
    /// Re-reads the source's volume and mute for everything it plays.
    virtual void Refresh(const AudioSource& source) = 0;
    /// True while the source's own clip plays.
    [[nodiscard]] virtual bool IsPlaying(const AudioSource& source) const = 0;

    /// Folder that holds audio/ (the content folder); clips load their files from there.
    void SetContentRoot(std::string root) { contentRoot_ = std::move(root); }
    [[nodiscard]] const std::string& ContentRoot() const { return contentRoot_; }

protected:
    [[nodiscard]] World& GetWorld() const { return world_; }

private:
    World& world_;
    std::string contentRoot_ = "content";
    SystemRegistration system_ = world_.AddSystem(*this);
    ServiceRegistration service_ = world_.RegisterService<AudioOutput>(*this);
};

}  // namespace platform
