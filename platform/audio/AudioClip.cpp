/*
 * Holds a clip's samples and loads them on demand. EnsureLoaded tries a file once and passes the
 * result to SetSamples, the same path code-made sounds take; SetFile allows another try after a
 * failure.
 */
#include "platform/audio/AudioClip.h"
#include "platform/reflect/TypeBuilder.h"

#include "platform/audio/WavFile.h"
#include "platform/log/Logger.h"

RACER_DEFINE_TYPE(platform::AudioClip, "AudioClip") { type.Field("file", &platform::AudioClip::file).FileIn("audio"); }

namespace platform {

void AudioClip::SetFile(std::string name) {
    file = std::move(name);
    loadAttempted_ = false;
    loadError_.clear();
}

void AudioClip::SetSamples(std::vector<int16_t> samples, int sampleRate) {
    samples_ = std::move(samples);
    // A zero or negative rate falls back to 22050, so Length never divides by zero.
    sampleRate_ = sampleRate > 0 ? sampleRate : 22050;
    loaded_ = true;
    loadAttempted_ = true;
    loadError_.clear();
    ++revision_;
}

bool AudioClip::EnsureLoaded(const std::string& contentRoot) {
    if (loaded_ || loadAttempted_) return loaded_;
    // Set before trying, so that a failure is logged once and later calls return false without
    // touching the disk.
    loadAttempted_ = true;
    if (file.empty()) {
        loadError_ = "audio clip '" + Name() + "' has no file";
    } else if (file.find("..") != std::string::npos || file.front() == '/') {
        loadError_ = "audio clip '" + Name() + "': file '" + file + "' must lie under content/audio/";
    } else {
        Result<WavSound> r = LoadWav(contentRoot + "/audio/" + file);
        if (r.Ok()) {
            SetSamples(std::move(r->samples), r->sampleRate);
            return true;
        }
        loadError_ = "audio clip '" + Name() + "': " + r.Errors().front().ToString();
    }
    Logger::Instance().Error(loadError_, this);
    return false;
}

float AudioClip::Length() const {
    // 44100 samples at 22050 per second last 2 seconds.
    return loaded_ && sampleRate_ > 0 ? static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_) : 0.0f;
}

}  // namespace platform
