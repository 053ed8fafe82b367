#include "platform/audio/openal/OpenAlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cstdlib>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Logger.h"

namespace platform {
namespace {

constexpr size_t kMaxVoices = 32;  // well under every OpenAL implementation's source limit

ALCdevice* Device(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Context(void* p) { return static_cast<ALCcontext*>(p); }

[[maybe_unused]] void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

/// OpenAL probes ALSA, which prints each step of a failed probe to standard error (nine lines without a sound card),
/// and OpenAL adds a line of its own; the game says in one line that it runs silent, so both libraries keep quiet.
/// A log level the user set in ALSOFT_LOGLEVEL is kept.
void QuietenAudioLibraries() {
    static const bool done = [] {
        setenv("ALSOFT_LOGLEVEL", "0", /*overwrite=*/0);
#ifndef __EMSCRIPTEN__  // the browser's OpenAL is Web Audio: no ALSA, and no dlopen without dynamic linking
        // The library OpenAL loads for its ALSA backend; kept open so that both share the one error handler.
        if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
            using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
            if (auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
                setHandler(&IgnoreAlsaMessage);
        }
#endif
        return true;
    }();
    (void)done;
}

}  // namespace

OpenAlOutput::~OpenAlOutput() {
    if (!context_) return;
    // Sources go before buffers, because OpenAL refuses to delete a buffer that is still attached
    // to a source. The context must outlive both and is destroyed before its device is closed.
    for (Voice& v : voices_) {
        alSourceStop(v.alSource);
        alDeleteSources(1, &v.alSource);
    }
    for (auto& [id, b] : buffers_) alDeleteBuffers(1, &b.alBuffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Context(context_));
    alcCloseDevice(Device(device_));
}

bool OpenAlOutput::Open() {
    if (context_) return true;
    QuietenAudioLibraries();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        Logger::Instance().Info("audio: no sound device found; the game runs silent");
        return false;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        Logger::Instance().Info("audio: the sound device could not be started; the game runs silent");
        return false;
    }
    device_ = device;
    context_ = context;
    return true;
}

unsigned int OpenAlOutput::BufferFor(AudioClip& clip) {
    // A new entry starts with alBuffer 0, which stands for no buffer yet. When the clip's revision
    // changes, the same buffer name is filled again. Entries stay until the destructor runs.
    Buffer& b = buffers_[clip.InstanceId()];
    if (b.alBuffer && b.revision == clip.Revision()) return b.alBuffer;
    if (!b.alBuffer) alGenBuffers(1, &b.alBuffer);
    const auto& samples = clip.Samples();
    alBufferData(b.alBuffer, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
                 clip.SampleRate());
    b.revision = clip.Revision();
    return b.alBuffer;
}

void OpenAlOutput::Play(const AudioSource& source, AudioClip& clip, float volumeScale, bool oneShot) {
    if (!context_) return;
    // Replaces the source's main voice; this happens even if the clip then turns out to be empty
    // or fails to load.
    if (!oneShot) Stop(source);
    if (!clip.EnsureLoaded(ContentRoot()) || clip.Samples().empty()) return;
    // Sweeps out finished voices first, so that only live ones count against the limit.
    Update(0);
    if (voices_.size() >= kMaxVoices) {
        // The oldest one-shot makes room; a crowded mix loses nothing audible.
        auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.oneShot; });
        // Voices are appended and erased in order, so the first one-shot found is the oldest. If
        // all 32 voices are main voices, the new sound is dropped.
        if (oldest == voices_.end()) return;
        alSourceStop(oldest->alSource);
        alDeleteSources(1, &oldest->alSource);
        voices_.erase(oldest);
    }
    Voice v;
    alGenSources(1, &v.alSource);
    if (alGetError() != AL_NO_ERROR) return;
    v.source = &source;
    v.scale = volumeScale;
    v.oneShot = oneShot;
    alSourcei(v.alSource, AL_BUFFER, static_cast<ALint>(BufferFor(clip)));
    // A position of zero relative to the listener keeps the sound centred and free of distance
    // attenuation.
    alSourcei(v.alSource, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(v.alSource, AL_POSITION, 0, 0, 0);
    // One-shots never loop; Stop skips them, so a looping one would play on.
    alSourcei(v.alSource, AL_LOOPING, !oneShot && source.Loop() ? AL_TRUE : AL_FALSE);
    alSourcef(v.alSource, AL_GAIN, source.EffectiveVolume() * volumeScale);
    alSourcePlay(v.alSource);
    voices_.push_back(std::move(v));
}

void OpenAlOutput::StopVoices(const AudioSource& source, bool includeOneShots) {
    // Voice has no destructor that frees its OpenAL source, so the source is deleted in the same
    // pass that drops the voice.
    std::erase_if(voices_, [&](Voice& v) {
        if (v.source.Get() != &source || (v.oneShot && !includeOneShots)) return false;
        alSourceStop(v.alSource);
        alDeleteSources(1, &v.alSource);
        return true;
    });
}

void OpenAlOutput::Stop(const AudioSource& source) {
    if (context_) StopVoices(source, false);
}

void OpenAlOutput::Release(const AudioSource& source) {
    if (context_) StopVoices(source, true);
}

void OpenAlOutput::Refresh(const AudioSource& source) {
    if (!context_) return;
    for (Voice& v : voices_)
        if (v.source.Get() == &source) alSourcef(v.alSource, AL_GAIN, source.EffectiveVolume() * v.scale);
}

bool OpenAlOutput::IsPlaying(const AudioSource& source) const {
    for (const Voice& v : voices_) {
        if (v.oneShot || v.source.Get() != &source) continue;
        ALint state = 0;
        alGetSourcei(v.alSource, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) return true;
    }
    return false;
}

void OpenAlOutput::Update(float) {
    if (!context_) return;
    std::erase_if(voices_, [](Voice& v) {
        ALint state = 0;
        alGetSourcei(v.alSource, AL_SOURCE_STATE, &state);
        // Any state other than playing ends the voice, as does a source object that no longer
        // exists.
        if (v.source && state == AL_PLAYING) return false;
        alSourceStop(v.alSource);
        alDeleteSources(1, &v.alSource);
        return true;
    });
}

}  // namespace platform
