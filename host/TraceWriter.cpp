#include "host/TraceWriter.h"

#include <cmath>
#include <cstdio>

namespace {

void AppendNumber(std::string& out, double value) {
    char text[48];
    // Negative zero prints as zero so that equal positions always read alike.
    if (std::fabs(value) < 5e-5) value = 0;
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    std::snprintf(text, sizeof text, "%.4f", value);
    out += text;
}

void AppendVec3(std::string& out, platform::Vec3 v) {
    out += '[';
    AppendNumber(out, v.x);
    out += ',';
    AppendNumber(out, v.y);
    out += ',';
    AppendNumber(out, v.z);
    out += ']';
}

void AppendString(std::string& out, const std::string& s) {
    out += '"';
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) continue;
        out += c;
    }
    out += '"';
}

void AppendBool(std::string& out, const char* key, bool value) {
    out += ",\"";
    out += key;
    out += "\":";
    out += value ? "true" : "false";
}

}  // namespace

std::string TraceWriter::Format(const TraceFrame& f) {
    std::string out = "{\"race\":" + std::to_string(f.race) + ",\"frame\":" + std::to_string(f.frame) + ",\"t\":";
    AppendNumber(out, f.time);
    out += ",\"state\":";
    AppendString(out, f.state);
    out += ",\"mode\":";
    AppendString(out, f.mode);
    out += ",\"pos\":";
    AppendVec3(out, f.position);
    out += ",\"vel\":";
    AppendVec3(out, f.velocity);
    AppendBool(out, "carBody", f.carBody);
    AppendBool(out, "tires", f.tires);
    AppendBool(out, "paramotor", f.paramotor);
    AppendBool(out, "saw", f.saw);
    out += ",\"drag\":[";
    AppendNumber(out, f.drag.x);
    out += ',';
    AppendNumber(out, f.drag.y);
    out += ']';
    if (f.hasTarget) {
        out += ",\"targetX\":";
        AppendNumber(out, f.targetX);
    }
    if (f.ai) out += "," + FormatOpponentFrame(*f.ai);
    out += ",\"events\":[";
    for (size_t i = 0; i < f.events.size(); ++i) {
        if (i) out += ',';
        AppendString(out, f.events[i]);
    }
    out += "]}";
    return out;
}

void TraceWriter::Write(const TraceFrame& frame) { out_ << Format(frame) << '\n'; }
