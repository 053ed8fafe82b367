#pragma once
// The one list of event payload types. Typed events, their listeners, variables, payload names and every
// registration are generated from it; the registered names (`<Prefix>GameEvent`, `<Prefix>GameEventListener`,
// `<Prefix>Variable`) are what content uses, so a prefix never changes once shipped.
#include <cstdint>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/AnimationCurve.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneReference.h"

/// X(Prefix, C++ type, payload name, variable kind) for the payloads that have an event, a listener and a variable.
/// The variable kind is `NumericVariable` (clampable) or `BaseVariable`.
#define ZENTRO_EVENT_PAYLOADS(X)                                                    \
    X(Bool, bool, "Boolean", BaseVariable)                                          \
    X(Byte, uint8_t, "Byte", NumericVariable)                                       \
    X(SByte, int8_t, "SByte", NumericVariable)                                      \
    X(Char, char16_t, "Char", BaseVariable)                                         \
    X(Short, int16_t, "Int16", NumericVariable)                                     \
    X(UShort, uint16_t, "UInt16", NumericVariable)                                  \
    X(Int, int32_t, "Int32", NumericVariable)                                       \
    X(UInt, uint32_t, "UInt32", NumericVariable)                                    \
    X(Long, int64_t, "Int64", NumericVariable)                                      \
    X(ULong, uint64_t, "UInt64", NumericVariable)                                   \
    X(Float, float, "Single", NumericVariable)                                      \
    X(Double, double, "Double", NumericVariable)                                    \
    X(String, std::string, "String", BaseVariable)                                  \
    X(Vector2, platform::Vec2, "Vector2", BaseVariable)                             \
    X(Vector3, platform::Vec3, "Vector3", BaseVariable)                             \
    X(Vector4, platform::Vec4, "Vector4", BaseVariable)                             \
    X(Quaternion, platform::Quat, "Quaternion", BaseVariable)                       \
    X(GameObject, platform::Ref<platform::SceneObject>, "GameObject", BaseVariable) \
    X(Object, platform::Ref<platform::Object>, "Object", BaseVariable)

/// Payloads that only have a variable (no event or listener).
#define ZENTRO_VARIABLE_ONLY_PAYLOADS(X)                                        \
    X(Color, platform::Color, "Color", BaseVariable)                            \
    X(Color32, platform::Color32, "Color32", BaseVariable)                      \
    X(AnimationCurve, platform::AnimationCurve, "AnimationCurve", BaseVariable) \
    X(AudioClip, platform::Ref<platform::AudioClip>, "AudioClip", BaseVariable) \
    X(Scene, platform::SceneReference, "Scene", BaseVariable)

/// A transform is its scene object: the Transform event, listener and variable carry `Ref<SceneObject>` under the
/// name "Transform"; they are written out next to the generated ones.
