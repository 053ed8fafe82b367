#pragma once
#include "platform/render/DrawList.h"

namespace platform {

class World;

/// Walks the loaded scenes into a draw list for a viewport of `aspect` (width / height), without touching the
/// GPU: the rendering camera's view and projection, the first live DirectionalLight, and every enabled
/// MeshRenderer, TrackRenderer and live particle of a ParticleEmitter on an active object whose bounds reach into the
/// view. Without a camera the list has no items. The list points into the scene (meshes, materials): use it before the
/// scene changes.
[[nodiscard]] DrawList CollectRenderScene(const World& world, float aspect);

}  // namespace platform
