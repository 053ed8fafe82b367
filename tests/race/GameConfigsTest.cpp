/*
 * Pins the tuning values of a new GameConfigs and the reflected names under which they can be set.
 * The first test reads the defaults through the getters, the second compares the reflected field
 * list and writes through a raw field address, and the third writes by name and reads back through
 * the getters. A changed default, a renamed field or a new declaration order therefore has to be
 * matched here.
 */
#include "race/GameConfigs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/reflect/FieldAccess.h"

using GameAssets::Scripts::GameConfigs;

TEST(GameConfigsTest, ANewAssetReportsEveryDefault) {
    platform::World world;
    const GameConfigs& c = world.Assets().Create<GameConfigs>("GameConfigs");
    // The name only labels a failure; the getter called beside it decides what is checked.
    // Whole-number literals are accepted in the float columns because they are constants that a
    // float holds exactly.
    struct Case {
        const char* name;
        float actual;
        float expected;
    };
    const Case cases[] = {
        {"HorizontalMovementSpeed", c.HorizontalMovementSpeed(), 10},
        {"PlayerHorizontalClampedXValue", c.PlayerHorizontalClampedXValue(), 13},
        {"WalkMinSpeed", c.WalkMinSpeed(), 5},
        {"WalkMaxSpeed", c.WalkMaxSpeed(), 10},
        {"AccelerateSpeed", c.AccelerateSpeed(), 0.005f},
        {"CarMinRotation", c.CarMinRotation(), -0.1f},
        {"CarMaxRotation", c.CarMaxRotation(), 0.1f},
        {"CarRotationSpeed", c.CarRotationSpeed(), 0.1f},
        {"TiltSpeed", c.TiltSpeed(), 0.2f},
        {"TiltClampedAngle", c.TiltClampedAngle(), 0.2f},
        {"JumpPower", c.JumpPower(), 3},
        {"JumpDuration", c.JumpDuration(), 0.4f},
        {"ObstacleCrashForce", c.ObstacleCrashForce(), 10},
        {"CarTireCrashForce", c.CarTireCrashForce(), 500},
        {"CarMinSpeed", c.CarMinSpeed(), 30},
        {"CarMaxSpeed", c.CarMaxSpeed(), 70},
        {"CarParamotorMinSpeed", c.CarParamotorMinSpeed(), 40},
        {"CarParamotorMaxSpeed", c.CarParamotorMaxSpeed(), 80},
        {"CameraShakeDuration", c.CameraShakeDuration(), 1},
        {"CameraShakeStrength", c.CameraShakeStrength(), 1},
        {"AIClampedTiltAngle", c.AIClampedTiltAngle(), 30},
        {"AIMaxDistanceToPlayer", c.AIMaxDistanceToPlayer(), 3},
        {"AIMinDistanceToPlayer", c.AIMinDistanceToPlayer(), 10},
    };
    for (const Case& k : cases) EXPECT_EQ(k.actual, k.expected) << k.name;  // exact single-precision values
    // The box size is a Vec3 and does not fit the table's float columns, so it is compared apart.
    EXPECT_EQ(c.OverlapBoxSize(), (platform::Vec3{3, 2.5f, 5}));
    // These two are not the ends of one interval: the "min" value, 10, is larger than the "max"
    // value, 3. The AI tests use 3 as the limit ahead of the player and 10 as the limit behind, so
    // swapping them to look orderly would change the band.
    EXPECT_GT(c.AIMinDistanceToPlayer(), c.AIMaxDistanceToPlayer());
}

TEST(GameConfigsTest, ContentFillsTheFieldsUnderTheirAuthoredNamesInDeclaredOrder) {
    std::vector<std::string> names;
    // Comparing whole vectors checks spelling, order and count together, so a field added to the
    // type fails here until it is listed.
    for (const auto* f : GameConfigs::StaticType().AllFields()) names.push_back(f->name);
    EXPECT_EQ(names, (std::vector<std::string>{"horizontalMovementSpeed",
                                               "playerHorizontalClampedXValue",
                                               "walkMinSpeed",
                                               "walkMaxSpeed",
                                               "accelerateSpeed",
                                               "carMinRotation",
                                               "carMaxRotation",
                                               "carRotationSpeed",
                                               "tiltSpeed",
                                               "tiltClampedAngle",
                                               "jumpPower",
                                               "jumpDuration",
                                               "obstacleCrashForce",
                                               "carTireCrashForce",
                                               "carMinSpeed",
                                               "carMaxSpeed",
                                               "carParamotorMinSpeed",
                                               "carParamotorMaxSpeed",
                                               "cameraShakeDuration",
                                               "cameraShakeStrength",
                                               "overlapBoxSize",
                                               "aiClampedTiltAngle",
                                               "aiMaxDistanceToPlayer",
                                               "aiMinDistanceToPlayer"}));

    // Reflection works on a plain local object; no world or asset store is needed.
    GameConfigs configs;
    // The address comes back untyped, so the cast to float has to agree with the field's declared
    // type; nothing checks it at run time.
    auto* field = GameConfigs::StaticType().FindField("walkMaxSpeed");
    *static_cast<float*>(field->address(static_cast<platform::Object*>(&configs))) = 12;
    EXPECT_EQ(configs.WalkMaxSpeed(), 12);
}

TEST(GameConfigsTest, FieldAccessChangesOnlyTheValueItSets) {
    GameConfigs configs;
    platform::FieldAccess fields(configs);
    // The values are passed in the fields' own types, a float rather than a double and a Vec3.
    EXPECT_TRUE(fields.Set("walkMinSpeed", 7.0f).Ok());
    EXPECT_TRUE(fields.Set("overlapBoxSize", platform::Vec3{1, 1, 1}).Ok());
    EXPECT_EQ(configs.WalkMinSpeed(), 7);
    // walkMaxSpeed is declared right after walkMinSpeed, so a write that reached the neighbouring
    // field would show here.
    EXPECT_EQ(configs.WalkMaxSpeed(), 10);
    EXPECT_EQ(configs.OverlapBoxSize(), (platform::Vec3{1, 1, 1}));
}
