#pragma once
// Whole-world searches are cheap to write and cost the level's size on every call: they are counted, so that a
// test can tell a steady frame that searches from one that does not.
#include <cstdint>

namespace platform {

/// How many whole-world searches (FindComponents, VisitActiveComponents over a World) ran in this process.
[[nodiscard]] uint64_t SceneWalkCount();
/// Counts one search; called by the searches themselves.
void NoteSceneWalk();

}  // namespace platform
