#pragma once
#include <string>

#include "platform/reflect/TypeInfo.h"

/// One opponent identity authored on the AI racer: the display name and the flag picture (a texture name under
/// content/textures, as an Image's sprite).
struct Property {
    RACER_STRUCT(Property)
    std::string Name;
    std::string Flag;
};
