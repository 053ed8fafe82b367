/*
 * Forwards a component's sound requests to the AudioOutput service of its owner's world. The
 * service is looked up anew on each call, so a source outside a world keeps its settings and
 * otherwise does nothing. The setters store the new value before calling Refresh, because the
 * output reads it back from the source.
 */
#include "platform/audio/AudioSource.h"
#include "platform/reflect/TypeBuilder.h"

#include <cmath>

#include "platform/audio/AudioOutput.h"

RACER_DEFINE_TYPE(platform::AudioSource, "AudioSource") {
    type.Field("clip", &platform::AudioSource::clip);
    type.Field("volume", &platform::AudioSource::volume);
    type.Field("mute", &platform::AudioSource::mute);
    type.Field("loop", &platform::AudioSource::loop);
    type.Field("playOnAwake", &platform::AudioSource::playOnAwake);
    type.Operation("Play", &platform::AudioSource::Play);
    type.Operation("Stop", &platform::AudioSource::Stop);
    type.Operation("SetMute", &platform::AudioSource::SetMute);
    type.Operation("SetVolume", &platform::AudioSource::SetVolume);
}

namespace platform {

// HasOwner comes first, so a detached component yields null instead of asking an absent owner for
// its world.
AudioOutput* AudioSource::Output() const {
    return HasOwner() && Owner().GetWorld() ? GetWorld().Service<AudioOutput>() : nullptr;
}

void AudioSource::SetVolume(float value) {
    // NaN compares false with everything and could slip through a clamp, so it becomes 0 first;
    // 1.7 becomes 1.
    volume = std::isnan(value) ? 0.0f : Clamp01(value);
    if (AudioOutput* out = Output()) out->Refresh(*this);
}

void AudioSource::SetMute(bool value) {
    mute = value;
    if (AudioOutput* out = Output()) out->Refresh(*this);
}

void AudioSource::Play() {
    AudioOutput* out = Output();
    if (out && clip) out->Play(*this, *clip, 1.0f, false);
}

void AudioSource::Stop() {
    if (AudioOutput* out = Output()) out->Stop(*this);
}

// The scale is floored at 0 but has no upper limit here: 2.0 is passed on as 2.0.
void AudioSource::PlayOneShot(AudioClip* oneShotClip, float volumeScale) {
    AudioOutput* out = Output();
    if (out && oneShotClip)
        out->Play(*this, *oneShotClip, std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale), true);
}

bool AudioSource::IsPlaying() const {
    AudioOutput* out = Output();
    return out && out->IsPlaying(*this);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

// Release also ends one-shots, which Stop leaves playing.
void AudioSource::OnDisable() {
    if (AudioOutput* out = Output()) out->Release(*this);
}

}  // namespace platform
