/*
 * Ties an output to its world: construction adds the system and service, destruction withdraws
 * them, leaving a successor's service alone.
 */
#include "platform/audio/AudioOutput.h"

namespace platform {

AudioOutput::AudioOutput(World& world) : world_(world) {
    world_.AddSystem(this);
    world_.SetService<AudioOutput>(this);
}

AudioOutput::~AudioOutput() {
    world_.RemoveSystem(this);
    if (world_.Service<AudioOutput>() == this) world_.SetService<AudioOutput>(nullptr);
}

}  // namespace platform
