/*
 * Exposes MeshRenderer's private fields to the reflection system, which reaches them through
 * member pointers under names spelled like the members.
 */
#include "platform/render/MeshRenderer.h"
#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(platform::MeshRenderer, "MeshRenderer") {
    type.Field("shape", &platform::MeshRenderer::shape);
    type.Field("size", &platform::MeshRenderer::size);
    type.Field("center", &platform::MeshRenderer::center);
    type.Field("material", &platform::MeshRenderer::material);
    type.Field("cullDistance", &platform::MeshRenderer::cullDistance);
}
