/*
 * Keeps one process-wide tally of searches, which nothing here resets.
 */
#include "platform/core/SceneWalkCount.h"

namespace platform {

namespace {
uint64_t walks = 0;
}  // namespace

uint64_t SceneWalkCount() { return walks; }

void NoteSceneWalk() { ++walks; }

}  // namespace platform
