#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/reflect/TypeInfo.h"

/// Tells the front crew member from the back one; selects the member's carry and default Z.
enum class CharacterType : int32_t { Front = 0, Back = 1 };

RACER_ENUM_NAMES(CharacterType, "Front", "Back");
