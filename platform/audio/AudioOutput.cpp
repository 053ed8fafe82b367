/*
 * Stores the world that the header's registration members need when they initialize.
 */
#include "platform/audio/AudioOutput.h"

namespace platform {

AudioOutput::AudioOutput(World& world) : world_(world) {}

}  // namespace platform
