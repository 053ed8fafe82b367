/*
 * Converts between JSON and the plain value types used in content. The public readers share one
 * contract: an empty string means `out` was set, any other text says what is wrong and `out` keeps
 * its old value. Vectors, rotations and float colours pass through one helper that checks the
 * element count and then reads each element as a float. The ReadPlainValue and WritePlainValue
 * overloads give callers that work by type a single name, and many of them forward to the
 * functions for the math types.
 */
#include "platform/content/detail/ContentValues.h"

#include <cfloat>
#include <cmath>

#include "platform/content/ContentDocument.h"

namespace platform::content {

namespace {

// `out` needs room for `maxCount` floats. Elements the JSON does not give keep what the caller put
// there, which is how an optional alpha gets its default. A failure partway leaves earlier
// elements written, so callers pass a local array and copy it only on success.
std::string ReadNumbers(const nlohmann::json& value, size_t minCount, size_t maxCount, float* out, const char* shape) {
    if (!value.is_array() || value.size() < minCount || value.size() > maxCount)
        return std::string("expected ") + shape + ", got " + DescribeJson(value) +
               (value.is_array() ? " of " + std::to_string(value.size()) + " elements" : "");
    for (size_t i = 0; i < value.size(); ++i) {
        // Stops at the first bad element: [1, "a", 3] is reported as element 1.
        std::string why = ReadFloat(value[i], out[i]);
        if (!why.empty()) return "element " + std::to_string(i) + ": " + why;
    }
    return {};
}

// Every finite float is exact as a double, so narrowing it again in ReadFloat gives back the same
// value.
nlohmann::json Number(float f) { return static_cast<double>(f); }

}  // namespace

std::string ReadFloat(const nlohmann::json& value, float& out) {
    if (!value.is_number()) return "expected a number, got " + DescribeJson(value);
    // Read as a double so the range can be tested before narrowing: 1e39 is a valid double but
    // lies above FLT_MAX. A tiny number such as 1e-50 is accepted and becomes 0.
    double d = value.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) return "number out of range for a float";
    out = static_cast<float>(d);
    return {};
}

std::string ReadVec2(const nlohmann::json& value, Vec2& out) {
    float f[2] = {};
    std::string why = ReadNumbers(value, 2, 2, f, "[x, y]");
    if (why.empty()) out = {f[0], f[1]};
    return why;
}

std::string ReadVec3(const nlohmann::json& value, Vec3& out) {
    float f[3] = {};
    std::string why = ReadNumbers(value, 3, 3, f, "[x, y, z]");
    if (why.empty()) out = {f[0], f[1], f[2]};
    return why;
}

std::string ReadVec4(const nlohmann::json& value, Vec4& out) {
    float f[4] = {};
    std::string why = ReadNumbers(value, 4, 4, f, "[x, y, z, w]");
    if (why.empty()) out = {f[0], f[1], f[2], f[3]};
    return why;
}

std::string ReadRotation(const nlohmann::json& value, Quat& out) {
    // The JSON type selects the form: an object holds a quaternion, anything else is read as euler
    // degrees.
    if (value.is_object()) {
        // The size test also refuses an object with further keys beside "quat".
        if (value.size() != 1 || !value.contains("quat"))
            return "expected [x, y, z] euler degrees or {\"quat\": [x, y, z, w]}";
        float f[4] = {};
        std::string why = ReadNumbers(value["quat"], 4, 4, f, "{\"quat\": [x, y, z, w]}");
        if (!why.empty()) return why;
        Quat q{f[0], f[1], f[2], f[3]};
        // Summed in double because the square of a large float, such as 1e30, would overflow a
        // float.
        double n = std::sqrt(static_cast<double>(q.x) * q.x + static_cast<double>(q.y) * q.y +
                             static_cast<double>(q.z) * q.z + static_cast<double>(q.w) * q.w);
        // A length near zero gives no direction to normalise. The negated comparison would refuse
        // NaN too.
        if (!(n > 1e-6)) return "a rotation quaternion may not be zero";
        // Exact values are kept when already unit length, so saved files read back bit for bit.
        out = std::fabs(n - 1.0) > 1e-4 ? q.Normalized() : q;
        return {};
    }
    float f[3] = {};
    std::string why = ReadNumbers(value, 3, 3, f, "[x, y, z] euler degrees or {\"quat\": [x, y, z, w]}");
    if (why.empty()) out = Quat::Euler(f[0], f[1], f[2]);
    return why;
}

std::string ReadColor(const nlohmann::json& value, Color& out) {
    // Alpha starts at 1, so [0.5, 0, 0] reads as fully opaque. Channels are not limited to 0 to 1.
    float f[4] = {1, 1, 1, 1};
    std::string why = ReadNumbers(value, 3, 4, f, "[r, g, b] or [r, g, b, a]");
    if (why.empty()) out = {f[0], f[1], f[2], f[3]};
    return why;
}

nlohmann::json WriteVec2(Vec2 v) { return nlohmann::json::array({Number(v.x), Number(v.y)}); }
nlohmann::json WriteVec3(Vec3 v) { return nlohmann::json::array({Number(v.x), Number(v.y), Number(v.z)}); }
nlohmann::json WriteVec4(Vec4 v) { return nlohmann::json::array({Number(v.x), Number(v.y), Number(v.z), Number(v.w)}); }
nlohmann::json WriteRotation(Quat q) {
    // The outer braces hold one pair of string and value, which the JSON library turns into an
    // object with the single key that ReadRotation expects.
    return nlohmann::json{{"quat", nlohmann::json::array({Number(q.x), Number(q.y), Number(q.z), Number(q.w)})}};
}
nlohmann::json WriteColor(Color c) {
    return nlohmann::json::array({Number(c.r), Number(c.g), Number(c.b), Number(c.a)});
}

// Only a JSON boolean is accepted; 0 and 1 are refused.
std::string ReadPlainValue(const nlohmann::json& value, bool& out) {
    if (!value.is_boolean()) return "expected true or false, got " + DescribeJson(value);
    out = value.get<bool>();
    return {};
}
std::string ReadPlainValue(const nlohmann::json& value, float& out) { return ReadFloat(value, out); }
std::string ReadPlainValue(const nlohmann::json& value, double& out) {
    // Needs no range check like the one for float, since the target is already a double.
    if (!value.is_number()) return "expected a number, got " + DescribeJson(value);
    out = value.get<double>();
    return {};
}
std::string ReadPlainValue(const nlohmann::json& value, std::string& out) {
    if (!value.is_string()) return "expected a string, got " + DescribeJson(value);
    out = value.get<std::string>();
    return {};
}
std::string ReadPlainValue(const nlohmann::json& value, Vec2& out) { return ReadVec2(value, out); }
std::string ReadPlainValue(const nlohmann::json& value, Vec3& out) { return ReadVec3(value, out); }
std::string ReadPlainValue(const nlohmann::json& value, Vec4& out) { return ReadVec4(value, out); }
std::string ReadPlainValue(const nlohmann::json& value, Quat& out) { return ReadRotation(value, out); }
std::string ReadPlainValue(const nlohmann::json& value, Color& out) { return ReadColor(value, out); }
std::string ReadPlainValue(const nlohmann::json& value, Color32& out) {
    const char* shape = "[r, g, b] or [r, g, b, a] of integers 0 to 255";
    if (!value.is_array() || value.size() < 3 || value.size() > 4)
        return std::string("expected ") + shape + ", got " + DescribeJson(value);
    // A missing fourth channel means 255, the integer counterpart of the alpha default in
    // ReadColor.
    uint8_t c[4] = {255, 255, 255, 255};
    for (size_t i = 0; i < value.size(); ++i) {
        // 1.0 is refused because it is not a JSON integer, so channels given as fractions are not
        // mistaken for this form. An unsigned number too large for int64_t turns negative in the
        // conversion and is refused as well.
        if (!value[i].is_number_integer() || value[i].get<int64_t>() < 0 || value[i].get<int64_t>() > 255)
            return "channel " + std::to_string(i) + ": expected an integer 0 to 255, got " + value[i].dump();
        c[i] = static_cast<uint8_t>(value[i].get<int64_t>());
    }
    out = {c[0], c[1], c[2], c[3]};
    return {};
}

// A string literal would select this overload, because a pointer converts to bool ahead of
// std::string; text has to be passed as a std::string.
nlohmann::json WritePlainValue(bool v) { return v; }
nlohmann::json WritePlainValue(float v) { return static_cast<double>(v); }
nlohmann::json WritePlainValue(double v) { return v; }
nlohmann::json WritePlainValue(const std::string& v) { return v; }
nlohmann::json WritePlainValue(Vec2 v) { return WriteVec2(v); }
nlohmann::json WritePlainValue(Vec3 v) { return WriteVec3(v); }
nlohmann::json WritePlainValue(Vec4 v) { return WriteVec4(v); }
nlohmann::json WritePlainValue(Quat v) { return WriteRotation(v); }
nlohmann::json WritePlainValue(Color v) { return WriteColor(v); }
// The channels become JSON integers, as the reader requires, and alpha is written even when it is
// 255.
nlohmann::json WritePlainValue(Color32 v) { return nlohmann::json::array({v.r, v.g, v.b, v.a}); }

}  // namespace platform::content
