/*
 * Checks that a failed RACER_REQUIRE leaves the calling method and logs one warning per object,
 * and that a passed one does nothing. A small component makes the check on its target, and a
 * LogCapture collects the entries written while it is alive.
 */
#include "platform/log/Require.h"

#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "platform/log/Logger.h"
#include "platform/reflect/TypeBuilder.h"

namespace require_test {

// Counts the work it did; without a target it skips the work through RACER_REQUIRE.
class Pointer : public platform::Component {
    RACER_OBJECT(Pointer, platform::Component)

public:
    void Point() {
        // With no target the macro returns from Point here, so the counter below stays unchanged.
        RACER_REQUIRE(target, "target is not set; nothing to point at");
        ++pointed;
    }
    platform::Ref<platform::SceneObject> target;
    int pointed = 0;
};

}  // namespace require_test

namespace require_test {
// This registered name, not the C++ class name, is what the log messages show in brackets.
RACER_DEFINE_TYPE(require_test::Pointer, "RequireTestPointer") {}
}  // namespace require_test

namespace {

using require_test::Pointer;

TEST(RequireTest, AFailedCheckSkipsAndLogsTheTypeAndObjectOncePerObject) {
    platform::World world;
    Pointer& first = world.CreateObject("Left").AddComponent<Pointer>();
    Pointer& second = world.CreateObject("Right").AddComponent<Pointer>();
    platform::LogCapture log;
    // Six failed calls pass through the same check in the source, yet only two entries follow: the
    // repeats are held back per object, so Left does not silence Right.
    for (int frame = 0; frame < 3; ++frame) {
        first.Point();
        second.Point();
    }
    EXPECT_EQ(first.pointed, 0);
    EXPECT_EQ(second.pointed, 0);
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].level, platform::LogLevel::Warning);
    EXPECT_EQ(log.Entries()[0].message, "[RequireTestPointer] Left: target is not set; nothing to point at");
    EXPECT_EQ(log.Entries()[1].message, "[RequireTestPointer] Right: target is not set; nothing to point at");
}

TEST(RequireTest, APassedCheckRunsOnAndLogsNothing) {
    platform::World world;
    platform::SceneObject& object = world.CreateObject("Dial");
    Pointer& pointer = object.AddComponent<Pointer>();
    pointer.target = &object;
    platform::LogCapture log;
    pointer.Point();
    EXPECT_EQ(pointer.pointed, 1);
    EXPECT_TRUE(log.Entries().empty());
    // The site remembers what has been reported. The passed check leaves it unused, the first
    // failure logs, and the second is silent for the same object even though its text differs.
    platform::RequireSite site;
    EXPECT_TRUE(platform::Check(pointer, true, "unused", site));
    EXPECT_FALSE(platform::Check(pointer, false, "reported", site));
    EXPECT_FALSE(platform::Check(pointer, false, "not again", site));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "[RequireTestPointer] Dial: reported");
}

}  // namespace
