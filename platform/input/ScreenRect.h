#pragma once
#include "platform/core/Math.h"
#include "platform/reflect/TypeInfo.h"

namespace platform {

/// An axis-aligned rectangle on the screen, in pixels from the bottom-left corner.
struct ScreenRect {
    RACER_STRUCT(ScreenRect)
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    /// Edges included; an empty or negative-sized rectangle contains nothing.
    [[nodiscard]] bool Contains(Vec2 p) const {
        return width > 0 && height > 0 && p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    [[nodiscard]] Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

}  // namespace platform
