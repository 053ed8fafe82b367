/*
 * Simulates playback by keeping a log of requests and a list of sounding voices. Play adds to
 * both, Stop and Release remove voices by source, and Update ages them by the frame time.
 */
#include "platform/audio/AudioRecorder.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

namespace platform {

void AudioRecorder::Play(const AudioSource& source, AudioClip& clip, float volumeScale, bool oneShot) {
    bool loaded = clip.EnsureLoaded(ContentRoot());
    // Logged before the loaded check, so failed plays are recorded too. Mute is stored apart and
    // does not lower the logged volume.
    plays_.push_back({clip.Name(), source.Owner().Name(), oneShot, source.Volume() * volumeScale, source.Mute(), loaded,
                      GetWorld().Time().time});
    // Runs even if the new clip failed to load: the source's previous clip is cut either way.
    if (!oneShot) Stop(source);
    if (!loaded) return;
    Voice v;
    v.source = &source;
    v.clip = clip.Name();
    v.oneShot = oneShot;
    v.scale = volumeScale;
    v.remaining = clip.Length();
    v.loop = !oneShot && source.Loop();
    v.gain = source.EffectiveVolume() * volumeScale;
    voices_.push_back(std::move(v));
}

void AudioRecorder::Stop(const AudioSource& source) {
    std::erase_if(voices_, [&](const Voice& v) { return !v.oneShot && v.source.Get() == &source; });
}

void AudioRecorder::Release(const AudioSource& source) {
    std::erase_if(voices_, [&](const Voice& v) { return v.source.Get() == &source; });
}

void AudioRecorder::Refresh(const AudioSource& source) {
    // The stored scale is reapplied, so a one-shot started at half scale stays at half the
    // source's new volume.
    for (Voice& v : voices_)
        if (v.source.Get() == &source) v.gain = source.EffectiveVolume() * v.scale;
}

bool AudioRecorder::IsPlaying(const AudioSource& source) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return !v.oneShot && v.source.Get() == &source; });
}

void AudioRecorder::Update(float dt) {
    for (Voice& v : voices_)
        if (!v.loop) v.remaining -= dt;
    // A voice whose source is gone falls silent with it.
    std::erase_if(voices_, [](const Voice& v) { return !v.source || (!v.loop && v.remaining <= 0); });
}

}  // namespace platform
