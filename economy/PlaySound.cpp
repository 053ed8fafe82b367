/*
 * Plays one-shot clips through one audio source whose mute follows a stored flag. The play methods
 * form a chain: PlayRandom picks an index, PlaySoundAtIndex checks it and resolves the clip, and
 * PlaySoundByClip hands the clip to the source. None of them reads the flag; the mute set by
 * Awake, EnableSound and DisableSound is what silences them.
 */
#include "economy/PlaySound.h"

#include "platform/core/World.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/settings/SettingsStore.h"

RACER_DEFINE_TYPE(PlaySound, "PlaySound") {
    type.Field("sounds", &PlaySound::sounds);
    type.Field("source", &PlaySound::source);
    type.Operation("PlayRandom", &PlaySound::PlayRandom);
    type.Operation("PlaySoundAtIndex", &PlaySound::PlaySoundAtIndex);
    type.Operation("PlaySoundByClip", &PlaySound::PlaySoundByClip);
    type.Operation("EnableSound", &PlaySound::EnableSound);
    type.Operation("DisableSound", &PlaySound::DisableSound);
}

void PlaySound::Awake() {
    if (IsActive()) EnableSound();
    else DisableSound();
}

void PlaySound::PlayRandom() {
    if (sounds.empty()) return;
    PlaySoundAtIndex(GetWorld().Rng().Range(0, static_cast<int>(sounds.size())));
}

void PlaySound::PlaySoundAtIndex(int index) {
    if (index < 0 || index >= static_cast<int>(sounds.size())) return;
    PlaySoundByClip(sounds[static_cast<size_t>(index)].Get());
}

void PlaySound::PlaySoundByClip(platform::AudioClip* clip) {
    if (auto* s = source.Get()) s->PlayOneShot(clip);
}

bool PlaySound::IsActive() const {
    const auto* store = GetWorld().Service<platform::SettingsStore>();
    // A stored 1 means off, against the sense of the key's name "sound-enabled".
    return !store || store->GetInt(soundKey, 0) == 0;
}

void PlaySound::EnableSound() {
    if (auto* s = source.Get()) s->SetMute(false);
    if (auto* store = GetWorld().Service<platform::SettingsStore>()) store->SetInt(soundKey, 0);
}

void PlaySound::DisableSound() {
    // The mute takes effect even without a store, though IsActive then still reports on.
    if (auto* s = source.Get()) s->SetMute(true);
    if (auto* store = GetWorld().Service<platform::SettingsStore>()) store->SetInt(soundKey, 1);
}
