/*
 * Registers DataAsset with the reflection system as an abstract type.
 */
#include "platform/core/DataAsset.h"
#include "platform/reflect/TypeBuilder.h"

namespace platform {

RACER_DEFINE_TYPE(platform::DataAsset, "DataAsset") { type.Abstract(); }

}  // namespace platform
