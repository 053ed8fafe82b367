/*
 * Keeps one shared reference to a live spawner, claimed on waking.
 */
#include "vehicle/camera/VFXSpawner.h"
#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(VFXSpawner, "VFXSpawner") {}

platform::Ref<VFXSpawner> VFXSpawner::Instance;

void VFXSpawner::Awake() {
    if (!Instance) Instance = platform::Ref<VFXSpawner>(this);
}
