/*
 * Pins the trace format as exact text, then writes the same frame twice through a stream and reads
 * it back line by line. The second copy has no target and no events, which shows how the optional
 * field drops out.
 */
#include "host/TraceWriter.h"

#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

TEST(TraceWriterTest, WritesOneJsonLinePerFrameWithFixedDecimals) {
    TraceFrame f;
    f.race = 2;
    f.frame = 61;
    // 61 / 60 is 1.01666..., written with four decimals as 1.0167.
    f.time = 61.0 / 60.0;
    f.state = "running";
    f.mode = "driving";
    // The tiny negative x rounds to zero and must appear as 0.0000 without a minus sign; 12.345678
    // becomes 12.3457.
    f.position = {-0.00001f, 0.5f, 12.345678f};
    f.velocity = {0, 0, 30};
    f.carBody = f.tires = true;
    f.drag = {1.5f, 0};
    f.hasTarget = true;
    f.targetX = -2.25f;
    f.events = {"took-saw:Saw1", "say \"hi\""};
    EXPECT_EQ(TraceWriter::Format(f),
              "{\"race\":2,\"frame\":61,\"t\":1.0167,\"state\":\"running\",\"mode\":\"driving\","
              "\"pos\":[0.0000,0.5000,12.3457],\"vel\":[0.0000,0.0000,30.0000],\"carBody\":true,\"tires\":true,"
              "\"paramotor\":false,\"saw\":false,\"drag\":[1.5000,0.0000],\"targetX\":-2.2500,"
              "\"events\":[\"took-saw:Saw1\",\"say \\\"hi\\\"\"]}");
    std::ostringstream out;
    TraceWriter writer(out);
    writer.Write(f);
    f.hasTarget = false;
    f.events.clear();
    writer.Write(f);
    std::istringstream lines(out.str());
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        const auto parsed = nlohmann::json::parse(line);  // each line is valid JSON on its own
        EXPECT_EQ(parsed["frame"], 61);
        ++count;
    }
    EXPECT_EQ(count, 2);
    // The search starts at the first newline, so it covers the second line only. Without a target
    // the key is left out altogether.
    EXPECT_EQ(out.str().find("targetX", out.str().find('\n')), std::string::npos);
}
