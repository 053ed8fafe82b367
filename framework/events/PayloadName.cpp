/*
 * Supplies the names and text forms of the payload types, which the events' and variables'
 * ToString and the variables' Type return. Names are stamped out of the two payload lists by
 * macro, while the text forms are written by hand. A type added to a list therefore gets its name
 * here automatically, but needs its own PayloadText specialization before a variable of that type
 * can link.
 */
#include "framework/events/PayloadName.h"
#include "framework/events/PayloadTypes.h"

#include <cstdio>

namespace ZentroFramework::Events {

using platform::Color;
using platform::Quat;
using platform::Ref;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

// The Int row becomes PayloadName<int32_t>() returning "Int32". A C++ type may appear only once
// across both lists, since a second row would define the same specialization twice; the Transform
// event shares Ref<SceneObject> with GameObject and so overrides PayloadTypeName instead.
#define ZENTRO_PAYLOAD_NAME(Prefix, Payload, Name, VariableKind) \
    template <>                                                  \
    const char* PayloadName<Payload>() {                         \
        return Name;                                             \
    }
ZENTRO_EVENT_PAYLOADS(ZENTRO_PAYLOAD_NAME)
ZENTRO_VARIABLE_ONLY_PAYLOADS(ZENTRO_PAYLOAD_NAME)
#undef ZENTRO_PAYLOAD_NAME

namespace {
std::string Format(const char* fmt, double a) {
    // The longest text comes from Floats: a negative float near the type's limit needs 43
    // characters under "%.2f" (sign, 39 digits, point, two decimals), so 64 bytes hold it.
    // snprintf would cut anything longer and still terminate it.
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, a);
    return buf;
}
std::string Floats(std::initializer_list<float> values) {
    std::string out = "(";
    bool first = true;
    // The separator goes before every value but the first: {1, 2.5} gives "(1.00, 2.50)".
    for (float v : values) {
        if (!first) out += ", ";
        first = false;
        out += Format("%.2f", v);
    }
    return out + ")";
}
}  // namespace

template <>
std::string PayloadText<bool>(const bool& v) {
    return v ? "True" : "False";
}
template <>
std::string PayloadText<uint8_t>(const uint8_t& v) {
    // to_string promotes the byte to int, so 65 reads "65" and not "A".
    return std::to_string(v);
}
template <>
std::string PayloadText<int8_t>(const int8_t& v) {
    return std::to_string(v);
}
template <>
std::string PayloadText<char16_t>(const char16_t& v) {
    // Only ASCII code units survive, so the result is exactly one byte: 'A' stays "A", while 233
    // becomes "?".
    return std::string(1, static_cast<char>(v < 128 ? v : '?'));
}
template <>
std::string PayloadText<int16_t>(const int16_t& v) {
    return std::to_string(v);
}
template <>
std::string PayloadText<uint16_t>(const uint16_t& v) {
    return std::to_string(v);
}
template <>
std::string PayloadText<int32_t>(const int32_t& v) {
    return std::to_string(v);
}
template <>
std::string PayloadText<uint32_t>(const uint32_t& v) {
    return std::to_string(v);
}
template <>
std::string PayloadText<int64_t>(const int64_t& v) {
    return std::to_string(v);
}
template <>
std::string PayloadText<uint64_t>(const uint64_t& v) {
    return std::to_string(v);
}
template <>
std::string PayloadText<float>(const float& v) {
    // "%g" keeps six significant digits, so the text can lose precision: 1234567 reads
    // "1.23457e+06".
    return Format("%g", v);
}
template <>
std::string PayloadText<double>(const double& v) {
    return Format("%g", v);
}
template <>
std::string PayloadText<std::string>(const std::string& v) {
    return v;
}
template <>
std::string PayloadText<Vec2>(const Vec2& v) {
    return Floats({v.x, v.y});
}
template <>
std::string PayloadText<Vec3>(const Vec3& v) {
    return Floats({v.x, v.y, v.z});
}
template <>
std::string PayloadText<Vec4>(const Vec4& v) {
    return Floats({v.x, v.y, v.z, v.w});
}
template <>
std::string PayloadText<Quat>(const Quat& v) {
    // These are the raw components, not angles in degrees.
    return Floats({v.x, v.y, v.z, v.w});
}
template <>
std::string PayloadText<Color>(const Color& v) {
    return "RGBA" + Floats({v.r, v.g, v.b, v.a});
}
template <>
std::string PayloadText<platform::Color32>(const platform::Color32& v) {
    return "RGBA(" + std::to_string(v.r) + ", " + std::to_string(v.g) + ", " + std::to_string(v.b) + ", " +
           std::to_string(v.a) + ")";
}
template <>
std::string PayloadText<platform::AnimationCurve>(const platform::AnimationCurve& v) {
    // Only the key count is shown, so different curves with three keys both read "AnimationCurve(3
    // keys)".
    return "AnimationCurve(" + std::to_string(v.keys.size()) + " keys)";
}
template <>
std::string PayloadText<Ref<platform::AudioClip>>(const Ref<platform::AudioClip>& v) {
    return v ? v->Name() : "null";
}
template <>
std::string PayloadText<platform::SceneReference>(const platform::SceneReference& v) {
    // An empty scene name gives empty text, not the "null" of an absent reference.
    return v.name;
}
template <>
std::string PayloadText<Ref<SceneObject>>(const Ref<SceneObject>& v) {
    return v ? v->Name() : "null";
}
template <>
std::string PayloadText<Ref<platform::Object>>(const Ref<platform::Object>& v) {
    return v ? v.Get()->Name() : "null";
}

}  // namespace ZentroFramework::Events
