/*
 * Defines the reflected DataAsset type with an empty registration body.
 */
#include "platform/core/DataAsset.h"

namespace platform {

RACER_DEFINE_TYPE(platform::DataAsset, "DataAsset") {}

}  // namespace platform
