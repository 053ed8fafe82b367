#pragma once
#include "platform/render/DrawList.h"

namespace platform {

class StaticScenery;
class World;

/// Walks the loaded scenes into `list` for a viewport of `aspect` (width / height), without touching the GPU: the
/// rendering camera's view and projection, the sky and fog (the first enabled RenderSettings, else the camera's
/// background colour and fog density), the first live DirectionalLight, and every enabled MeshRenderer, BlobShadow,
/// TrackRenderer and live ParticleEmitter particle on an active object whose bounds reach into the view. Without a
/// camera the list has no items. Reuses the list's storage, so a list kept from frame to frame stops allocating once it
/// is big enough. The list points into the scene (meshes, materials): use it before the scene changes.
void CollectRenderScene(const World& world, float aspect, DrawList& list);
/// The same, with the renderers that `statics` merged drawn as its chunks (see StaticScenery); builds `statics`
/// first when it is dirty. The picture is the one without it, but for parts a chunk's width beyond their cull
/// distance.
void CollectRenderScene(const World& world, float aspect, DrawList& list, StaticScenery& statics);
[[nodiscard]] DrawList CollectRenderScene(const World& world, float aspect);

}  // namespace platform
