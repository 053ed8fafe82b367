/*
 * Checks that a result carries either a value or its diagnostics, that errors survive being passed
 * up to a caller with another return type, and how they are printed. Two small functions stand for
 * a failing step and its caller.
 */
#include "platform/core/Result.h"

#include <gtest/gtest.h>

#include <memory>

namespace platform {
namespace {

Result<int> ParsePositive(int value) {
    if (value <= 0) return Fail(ErrorCode::Usage, "--count", "must be positive, got " + std::to_string(value));
    return value;
}

Status Chain(int value) {
    auto parsed = ParsePositive(value);
    // Hands the diagnostics of a Result<int> on as a Status, so the caller sees the original code
    // and message. The empty braces below mean success.
    if (!parsed) return parsed.Forward();
    return {};
}

TEST(ResultTest, CarriesValueOrDiagnostics) {
    auto ok = ParsePositive(3);
    ASSERT_TRUE(ok.Ok());
    EXPECT_EQ(*ok, 3);
    EXPECT_TRUE(ok.Errors().empty());

    auto bad = ParsePositive(-1);
    ASSERT_FALSE(bad.Ok());
    EXPECT_EQ(bad.Code(), ErrorCode::Usage);
    EXPECT_EQ(bad.Errors().front().ToString(), "--count: must be positive, got -1");
}

TEST(ResultTest, ForwardKeepsEveryDiagnostic) {
    // Two errors in one status: both must survive Forward, in order, and print one per line.
    Status failed = Fail({{ErrorCode::NotFound, "a.json", "missing"}, {ErrorCode::Malformed, "b.json", "not JSON"}});
    ASSERT_FALSE(failed.Ok());
    Status forwarded = failed.Forward();
    EXPECT_EQ(forwarded.Errors(), failed.Errors());
    EXPECT_EQ(FormatDiagnostics(forwarded.Errors()), "a.json: missing\nb.json: not JSON\n");
    EXPECT_EQ(Chain(0).Code(), ErrorCode::Usage);
    EXPECT_TRUE(Chain(2).Ok());
}

TEST(ResultTest, HoldsMoveOnlyValues) {
    Result<std::unique_ptr<int>> r = std::make_unique<int>(7);
    ASSERT_TRUE(r);
    // A unique_ptr cannot be copied, so the value has to be taken from an rvalue result.
    std::unique_ptr<int> taken = std::move(r).Value();
    EXPECT_EQ(*taken, 7);
}

TEST(ResultTest, MessageWithoutPlace) {
    // With an empty place, the "place: " prefix is dropped as well.
    EXPECT_EQ((Diagnostic{ErrorCode::Unavailable, "", "no sound device"}).ToString(), "no sound device");
    EXPECT_STREQ(ErrorCodeName(ErrorCode::ContentInvalid), "content-invalid");
}

}  // namespace
}  // namespace platform
