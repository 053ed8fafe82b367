/*
 * Checks whether a point lies within reach of some viewer registered in a world. An Eye registers
 * itself and its `reach` field when it is enabled and withdraws when disabled, so switching
 * objects on and off, moving them or rewriting the field changes the answers. A world with no
 * registered viewer answers true.
 */
#include "platform/core/Viewers.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/reflect/TypeBuilder.h"

namespace viewers_test {
/// Looks on while enabled, out to `reach`.
class Eye : public platform::Component {
    RACER_OBJECT(Eye, platform::Component)

public:
    float reach = 10;
    void OnEnable() override { platform::viewers::Add(*this, reach); }
    void OnDisable() override { platform::viewers::Remove(*this); }
};
}  // namespace viewers_test
RACER_DEFINE_TYPE(viewers_test::Eye, "ViewersTestEye") {}

using namespace platform;
using viewers_test::Eye;

TEST(ViewersTest, APointIsSeenWithinSomeViewersReachOfItsOwnWorldOnly) {
    World world;
    World other;
    EXPECT_TRUE(viewers::AnyWithinReach(world, {0, 0, 5000})) << "no viewer at all: everything is seen";
    SceneObject& a = world.CreateObject("A");
    Eye& eye = a.AddComponent<Eye>();
    SceneObject& b = world.CreateObject("B");
    b.SetPosition({0, 0, 100});
    b.AddComponent<Eye>().reach = 20;
    struct Case {
        Vec3 point;
        bool seen;
    };
    // The eyes sit at z 0 with reach 10 and at z 100 with reach 20. (6, 0, 8) is exactly 10 away,
    // so the limit itself counts as seen; (0, 15, 88) is about 19.2 from the second eye.
    for (const Case& c : {Case{{0, 0, 0}, true}, Case{{6, 0, 8}, true}, Case{{0, 0, 10.01f}, false},
                          Case{{0, 0, 50}, false}, Case{{0, 15, 88}, true}, Case{{0, 0, 121}, false}})
        EXPECT_EQ(viewers::AnyWithinReach(world, c.point), c.seen) << c.point.y << " " << c.point.z;
    EXPECT_TRUE(viewers::AnyWithinReach(other, {0, 0, 50})) << "the other world has none of them";
    eye.reach = 60;  // read at each question
    EXPECT_TRUE(viewers::AnyWithinReach(world, {0, 0, 50}));
    a.SetPosition({0, 0, 1000});  // follows its object
    EXPECT_FALSE(viewers::AnyWithinReach(world, {0, 0, 0}));
    b.SetActive(false);
    a.SetActive(false);
    EXPECT_TRUE(viewers::AnyWithinReach(world, {0, 0, 0})) << "all switched off: everything is seen again";
}
