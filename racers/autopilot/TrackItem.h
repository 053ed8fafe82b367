#pragma once
#include <cstdint>
#include <string_view>

#include "platform/core/Math.h"

/// What the autopilot can meet on the track, told apart by tag.
enum class TrackItemKind : int32_t { CarBody, Tire, Paramotor, Saw, Obstacle };

/// The kind a tag names ("CarBody", "CarTire", "Paramotor", "Saw", "Obstacle"); false for any other tag.
[[nodiscard]] bool TrackItemKindFromTag(std::string_view tag, TrackItemKind& kind);

/// One pickup or obstacle as the autopilot sees it: where it is and how far it reaches sideways.
struct TrackItem {
    TrackItemKind kind = TrackItemKind::Obstacle;
    platform::Vec3 position;
    float halfWidth = 0.5f;  ///< half of its extent along world x
    float halfDepth = 0.5f;  ///< half of its extent along world z
    uint64_t id = 0;         ///< the scene object's instance id, stable for the run
};
