/*
 * Builds each trace line by appending JSON members in a fixed order, then writes it with a
 * newline. The steering target and the AI racer are left out entirely, not written as null, when
 * the frame has none.
 */
#include "host/TraceWriter.h"

#include "host/TraceJson.h"

using namespace trace_json;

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
    // No comma is added here because AppendHeld puts one before each of its members.
    AppendHeld(out, f.carBody, f.tires, f.paramotor, f.saw);
    out += ",\"drag\":";
    AppendVec2(out, f.drag);
    if (f.hasTarget) {
        out += ",\"targetX\":";
        AppendNumber(out, f.targetX);
    }
    if (f.ai) out += "," + FormatOpponentFrame(*f.ai);
    out += ",\"events\":[";
    for (size_t i = 0; i < f.events.size(); ++i) {
        // A comma precedes each name but the first, so a frame without events gives an empty
        // array.
        if (i) out += ',';
        AppendString(out, f.events[i]);
    }
    out += "]}";
    return out;
}

void TraceWriter::Write(const TraceFrame& frame) { out_ << Format(frame) << '\n'; }
