#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"

namespace platform::content {

// Reading and writing of the math types as content writes them. Readers return an empty string on success,
// otherwise what is wrong with the value.

/// `[x, y]`.
[[nodiscard]] std::string ReadVec2(const nlohmann::json& value, Vec2& out);
/// `[x, y, z]`.
[[nodiscard]] std::string ReadVec3(const nlohmann::json& value, Vec3& out);
/// `[x, y, z, w]`.
[[nodiscard]] std::string ReadVec4(const nlohmann::json& value, Vec4& out);
/// `[x, y, z]` euler degrees or `{"quat": [x, y, z, w]}`; a quaternion far from unit length is normalised.
[[nodiscard]] std::string ReadRotation(const nlohmann::json& value, Quat& out);
/// `[r, g, b]` or `[r, g, b, a]`.
[[nodiscard]] std::string ReadColor(const nlohmann::json& value, Color& out);
/// A JSON number that fits a 32-bit float.
[[nodiscard]] std::string ReadFloat(const nlohmann::json& value, float& out);

/// The JSON form of each plain value type of the value-type table (platform/reflect/ValueTraits.h) but `int`, whose
/// range depends on the field: one overload per type, which the field reader, writer and callback reader call.
[[nodiscard]] std::string ReadPlainValue(const nlohmann::json& value, bool& out);
[[nodiscard]] std::string ReadPlainValue(const nlohmann::json& value, float& out);
[[nodiscard]] std::string ReadPlainValue(const nlohmann::json& value, double& out);
[[nodiscard]] std::string ReadPlainValue(const nlohmann::json& value, std::string& out);
[[nodiscard]] std::string ReadPlainValue(const nlohmann::json& value, Vec2& out);
[[nodiscard]] std::string ReadPlainValue(const nlohmann::json& value, Vec3& out);
[[nodiscard]] std::string ReadPlainValue(const nlohmann::json& value, Vec4& out);
[[nodiscard]] std::string ReadPlainValue(const nlohmann::json& value, Quat& out);
[[nodiscard]] std::string ReadPlainValue(const nlohmann::json& value, Color& out);
/// A 32-bit colour is [r, g, b] or [r, g, b, a] of integers 0 to 255.
[[nodiscard]] std::string ReadPlainValue(const nlohmann::json& value, Color32& out);
[[nodiscard]] nlohmann::json WritePlainValue(bool v);
[[nodiscard]] nlohmann::json WritePlainValue(float v);
[[nodiscard]] nlohmann::json WritePlainValue(double v);
[[nodiscard]] nlohmann::json WritePlainValue(const std::string& v);
[[nodiscard]] nlohmann::json WritePlainValue(Vec2 v);
[[nodiscard]] nlohmann::json WritePlainValue(Vec3 v);
[[nodiscard]] nlohmann::json WritePlainValue(Vec4 v);
[[nodiscard]] nlohmann::json WritePlainValue(Quat v);
[[nodiscard]] nlohmann::json WritePlainValue(Color v);
[[nodiscard]] nlohmann::json WritePlainValue(Color32 v);

[[nodiscard]] nlohmann::json WriteVec2(Vec2 v);
[[nodiscard]] nlohmann::json WriteVec3(Vec3 v);
[[nodiscard]] nlohmann::json WriteVec4(Vec4 v);
/// Always the exact `{"quat": [...]}` form, so that saving and loading again gives the same bits.
[[nodiscard]] nlohmann::json WriteRotation(Quat q);
[[nodiscard]] nlohmann::json WriteColor(Color c);

}  // namespace platform::content
