/*
 * Checks how typed variable assets store, clamp, refuse and print values, and when they raise. The
 * fixture creates each variable in the world's asset store and hooks a counting listener onto it,
 * so a test can compare the stored value with the number of raises. The two are checked separately
 * because a write refused by the read-only flag still raises. The logger is a shared singleton, so
 * its enabled flag is saved before each test and put back afterwards.
 */
#include "framework/events/Variables.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/World.h"
#include "platform/log/Logger.h"

using namespace ZentroFramework::Events;
using platform::LogCapture;
using platform::LogLevel;

namespace {

class VariablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        wasEnabled_ = platform::Logger::Instance().IsEnabled();
        platform::Logger::Instance().SetEnabled(true);  // another test may have switched it off
    }
    void TearDown() override { platform::Logger::Instance().SetEnabled(wasEnabled_); }

    template <class V>
    V& Make(const std::string& name) {
        // The listener adds to one counter for the whole fixture, so a test with several variables
        // sees the sum of their raises.
        auto& v = world.Assets().Create<V>(name);
        v.AddListener(GameEventBase<>::Action([this] { ++raises; }));
        return v;
    }

    platform::World world;
    int raises = 0;

private:
    bool wasEnabled_ = true;
};

}  // namespace

TEST_F(VariablesTest, SettingAValueStoresItAndRaisesTheVariable) {
    auto& speed = Make<FloatVariable>("speed");
    int streamed = 0;
    // This counts the subscription route separately from the listener added by Make; one write has
    // to reach both.
    auto s = speed.Subscribe([&streamed](const Unit&) { ++streamed; });

    speed.SetValue(2.5f);

    EXPECT_EQ(speed.Value(), 2.5f);
    EXPECT_EQ(static_cast<float>(speed), 2.5f);
    EXPECT_EQ(raises, 1);
    EXPECT_EQ(streamed, 1);
}

TEST_F(VariablesTest, AClampedNumericVariableStoresTheNearestBoundAndRaises) {
    auto& v = Make<FloatVariable>("volume");
    // The arguments are, in order, read-only, warn on a refused write, clamp, lower bound and
    // upper bound.
    v.Configure(false, true, true, 0.0f, 1.0f);
    struct Case {
        float in;
        float stored;
    };
    // With bounds 0 and 1, an input of 1.7 is stored as 1.0 and -0.5 as 0.0, while 0.25 and the
    // bound 1.0 itself pass unchanged.
    const Case cases[] = {{1.7f, 1.0f}, {-0.5f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}};
    int expectedRaises = 0;
    for (const Case& c : cases) {
        v.SetValue(c.in);
        EXPECT_EQ(v.Value(), c.stored) << c.in;
        EXPECT_EQ(raises, ++expectedRaises) << c.in;
    }
    EXPECT_TRUE(v.IsClamped());
    EXPECT_TRUE(v.Clampable());
    EXPECT_EQ(v.MinClampValue(), 0.0f);
    EXPECT_EQ(v.MaxClampValue(), 1.0f);
}

TEST_F(VariablesTest, AnUnclampedVariableKeepsAnyValue) {
    auto& v = Make<IntVariable>("coins");
    // Bounds 0 and 10 are given but the clamp flag is off, so 99 is kept.
    v.Configure(false, true, false, 0, 10);
    v.SetValue(99);
    EXPECT_EQ(v.Value(), 99);
}

TEST_F(VariablesTest, NonNumericVariablesAreNotClampableAndReportZeroBounds) {
    auto& name = Make<StringVariable>("name");
    // Clamping is requested here, yet a string has no clamping: "zzz" is stored as it is, and the
    // bounds read back empty instead of "a" and "b".
    name.Configure(false, true, true, "a", "b");
    name.SetValue("zzz");
    EXPECT_EQ(name.Value(), "zzz");
    EXPECT_FALSE(name.Clampable());
    EXPECT_EQ(name.MinClampValue(), "");
    EXPECT_EQ(name.MaxClampValue(), "");
}

TEST_F(VariablesTest, AReadOnlyVariableKeepsItsValueWarnsOncePerWriteAndStillRaises) {
    auto& v = Make<FloatVariable>("lockedSpeed");
    v.SetValue(3.0f);
    // The 3.0 has to be stored before the lock goes on, since later writes are refused. The
    // counter is then reset to drop the raise from that first write.
    v.Configure(true, true, false, 0, 0);
    raises = 0;
    LogCapture capture;

    v.SetValue(8.0f);
    v.SetValue(9.0f);

    EXPECT_EQ(v.Value(), 3.0f);
    EXPECT_EQ(raises, 2);
    ASSERT_EQ(capture.Count(LogLevel::Warning), 2);
    for (const auto& entry : capture.Entries()) {
        EXPECT_EQ(entry.message, "Tried to set value on lockedSpeed, but value is readonly!");
        EXPECT_EQ(entry.contextName, "lockedSpeed");
    }
    EXPECT_TRUE(v.ReadOnly());
}

TEST_F(VariablesTest, AReadOnlyVariableWithoutWarningsIsSilentButStillRaises) {
    auto& v = Make<IntVariable>("quiet");
    // Locked before any write, so the value stays at the default 0.
    v.Configure(true, false, false, 0, 0);
    LogCapture capture;
    v.SetValue(4);
    EXPECT_EQ(v.Value(), 0);
    EXPECT_EQ(raises, 1);
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(VariablesTest, SettingFromAnotherVariableCopiesItsValue) {
    auto& a = Make<IntVariable>("a");
    auto& b = Make<IntVariable>("b");
    b.SetValue(12);
    a.SetValue(b);
    EXPECT_EQ(a.Value(), 12);
    // One raise comes from writing 12 to b and one from copying it into a.
    EXPECT_EQ(raises, 2);
}

TEST_F(VariablesTest, TheUntypedValueRoundTripsAndIgnoresTheWrongType) {
    auto& v = Make<FloatVariable>("f");
    v.SetBaseValue(platform::reflect::Value(0.5f));
    EXPECT_EQ(v.Value(), 0.5f);
    EXPECT_EQ(std::get<float>(v.BaseValue()), 0.5f);

    // A value of another type is dropped before the write: nothing is stored and the raise count
    // stays at 1.
    v.SetBaseValue(platform::reflect::Value(std::string("nope")));
    EXPECT_EQ(v.Value(), 0.5f);
    EXPECT_EQ(raises, 1);
    // "Single" is the .NET name for a 32-bit float.
    EXPECT_STREQ(v.Type(), "Single");
}

TEST_F(VariablesTest, TheTextFormIsTheValuesOwnOrNullForAnAbsentReference) {
    auto& i = Make<IntVariable>("i");
    i.SetValue(42);
    auto& b = Make<BoolVariable>("b");
    b.SetValue(true);
    auto& s = Make<StringVariable>("s");
    s.SetValue("hello");
    auto& o = Make<GameObjectVariable>("o");

    EXPECT_EQ(i.ToString(), "42");
    EXPECT_EQ(b.ToString(), "True");
    EXPECT_EQ(s.ToString(), "hello");
    EXPECT_EQ(o.ToString(), "null");

    // Once the reference is set, the text form is the name of the object it points to.
    platform::SceneObject& target = world.CreateObject("Target");
    o.SetValue(platform::Ref<platform::SceneObject>(&target));
    EXPECT_EQ(o.ToString(), "Target");
}

TEST_F(VariablesTest, ExactlyTheNumericVariablesAreClampable) {
    auto& assets = world.Assets();
    EXPECT_TRUE(assets.Create<ByteVariable>("a").Clampable());
    EXPECT_TRUE(assets.Create<SByteVariable>("b").Clampable());
    EXPECT_TRUE(assets.Create<ShortVariable>("c").Clampable());
    EXPECT_TRUE(assets.Create<UShortVariable>("d").Clampable());
    EXPECT_TRUE(assets.Create<UIntVariable>("e").Clampable());
    EXPECT_TRUE(assets.Create<LongVariable>("f").Clampable());
    EXPECT_TRUE(assets.Create<ULongVariable>("g").Clampable());
    EXPECT_TRUE(assets.Create<DoubleVariable>("h").Clampable());
    EXPECT_FALSE(assets.Create<BoolVariable>("i").Clampable());
    EXPECT_FALSE(assets.Create<Vector3Variable>("j").Clampable());
    EXPECT_FALSE(assets.Create<ColorVariable>("k").Clampable());
    EXPECT_FALSE(assets.Create<ObjectVariable>("l").Clampable());
}
