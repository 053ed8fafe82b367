/*
 * Runs one check over a table of texts that fixes what the parser accepts: a plain decimal number
 * filling the whole text.
 */
#include "platform/core/ParseFloat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    std::string text;
    bool ok;
    // Not read when ok is false.
    float value;
};

class ParseFloatTest : public testing::TestWithParam<Case> {};

TEST_P(ParseFloatTest, ReadsWholeDecimalNumbersOnly) {
    const Case& c = GetParam();
    // No accepted case has the value 99, so a write on failure would show.
    float out = 99.0f;
    EXPECT_EQ(platform::ParseFloat(c.text, out), c.ok) << "'" << c.text << "'";
    // A rejected text leaves the output as it was.
    EXPECT_FLOAT_EQ(out, c.ok ? c.value : 99.0f) << "'" << c.text << "'";
}

// "1 " and "12px" begin with a valid number and fail for what follows it. "1e99" is beyond the
// largest float, about 3.4e38, and is refused rather than read as infinity.
INSTANTIATE_TEST_SUITE_P(Texts, ParseFloatTest,
                         testing::Values(Case{"12", true, 12.0f}, Case{"-0.5", true, -0.5f}, Case{".25", true, 0.25f},
                                         Case{"1e3", true, 1000.0f}, Case{"3.", true, 3.0f}, Case{"", false, 0},
                                         Case{" 1", false, 0}, Case{"+1", false, 0}, Case{"1 ", false, 0},
                                         Case{"0x10", false, 0}, Case{"inf", false, 0}, Case{"nan", false, 0},
                                         Case{"1e99", false, 0}, Case{"1.2.3", false, 0}, Case{"-", false, 0},
                                         Case{"e5", false, 0}, Case{"12px", false, 0}));

}  // namespace
