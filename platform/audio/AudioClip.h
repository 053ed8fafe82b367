#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/DataAsset.h"

namespace platform {

/// A sound: mono 16-bit samples, from a WAV file `file` under content/audio/ (read on first play) or set in code.
/// A file that cannot be read leaves the clip silent and is reported once.
class AudioClip : public DataAsset {
    RACER_OBJECT(AudioClip, DataAsset)

public:
    [[nodiscard]] const std::string& File() const { return file; }
    void SetFile(std::string name);
    /// Replaces the samples (and marks the clip loaded).
    void SetSamples(std::vector<int16_t> samples, int sampleRate);
    /// Reads `file` from `<contentRoot>/audio/` unless already loaded or already failed; returns IsLoaded().
    bool EnsureLoaded(const std::string& contentRoot);
    [[nodiscard]] bool IsLoaded() const { return loaded_; }
    /// The load error, empty when none.
    [[nodiscard]] const std::string& LoadError() const { return loadError_; }
    [[nodiscard]] const std::vector<int16_t>& Samples() const { return samples_; }
    [[nodiscard]] int SampleRate() const { return sampleRate_; }
    /// Seconds of sound; 0 when not loaded.
    [[nodiscard]] float Length() const;
    /// Bumped when the samples change, so backends refresh their copies.
    [[nodiscard]] uint64_t Revision() const { return revision_; }

private:
    std::string file;
    std::vector<int16_t> samples_;
    int sampleRate_ = 0;
    bool loaded_ = false;
    bool loadAttempted_ = false;
    std::string loadError_;
    uint64_t revision_ = 1;
};

}  // namespace platform
