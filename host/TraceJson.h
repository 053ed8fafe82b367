#pragma once
// The pieces a trace line is written from, shared by every part of the line so that numbers always read alike.
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/Math.h"

namespace trace_json {

/// Four fixed decimals; values that print as zero (negative zero too) as 0.0000, and non-finite ones as null.
inline void AppendNumber(std::string& out, double value) {
    if (std::fabs(value) < 5e-5) value = 0;
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%.4f", value);
    out += text;
}

/// `,"key":` after an earlier member.
inline void AppendKey(std::string& out, const char* key) {
    out += ",\"";
    out += key;
    out += "\":";
}

/// [x,y].
inline void AppendVec2(std::string& out, platform::Vec2 v) {
    out += '[';
    AppendNumber(out, v.x);
    out += ',';
    AppendNumber(out, v.y);
    out += ']';
}

/// [x,y,z].
inline void AppendVec3(std::string& out, platform::Vec3 v) {
    out += '[';
    AppendNumber(out, v.x);
    out += ',';
    AppendNumber(out, v.y);
    out += ',';
    AppendNumber(out, v.z);
    out += ']';
}

/// A quoted string with quotes and backslashes escaped and control characters dropped.
inline void AppendString(std::string& out, const std::string& s) {
    out += '"';
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) continue;
        out += c;
    }
    out += '"';
}

/// `,"key":true` or `,"key":false`.
inline void AppendBool(std::string& out, const char* key, bool value) {
    AppendKey(out, key);
    out += value ? "true" : "false";
}

/// What a racer holds, as the members carBody, tires, paramotor and saw.
inline void AppendHeld(std::string& out, bool carBody, bool tires, bool paramotor, bool saw) {
    AppendBool(out, "carBody", carBody);
    AppendBool(out, "tires", tires);
    AppendBool(out, "paramotor", paramotor);
    AppendBool(out, "saw", saw);
}

}  // namespace trace_json
