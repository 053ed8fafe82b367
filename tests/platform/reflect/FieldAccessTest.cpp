/*
 * Reads and writes component members through FieldAccess, which finds a field by its registered
 * name and checks the caller's C++ type against the member's. Gauge supplies the registered fields
 * and the fixture binds one FieldAccess to a live Gauge. The tests set values through the accessor
 * and then read the member directly, so a write has to reach the real object. Refused calls must
 * return an error and leave the member as it was.
 */
#include "platform/reflect/FieldAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "platform/reflect/CallbackList.h"
#include "platform/reflect/TypeBuilder.h"

using namespace platform;
using namespace platform::reflect;

namespace field_access_test {

// Holds one member for each kind of field the tests reach by name. level starts at 1 rather than
// 0, so a refused write that had zeroed it would show.
class Gauge : public Component {
    RACER_OBJECT(Gauge, Component)

public:
    float level = 1;
    int32_t count = 0;
    uint8_t small = 0;
    Vec3 offset;
    std::string label;
    Ref<Component> watched;
    CallbackList<int> onChange;
    std::vector<float> samples;
};

// A Component unrelated to Gauge, so the reference test can store a subclass of the field's
// declared type.
class Needle : public Component {
    RACER_OBJECT(Needle, Component)
};

}  // namespace field_access_test

namespace field_access_test {

RACER_DEFINE_TYPE(field_access_test::Gauge, "FieldAccessTestGauge") {
    type.Field("level", &Gauge::level);
    type.Field("count", &Gauge::count);
    type.Field("small", &Gauge::small);
    type.Field("offset", &Gauge::offset);
    type.Field("label", &Gauge::label);
    type.Field("watched", &Gauge::watched);
    type.Field("onChange", &Gauge::onChange);
    type.Field("samples", &Gauge::samples);
}

RACER_DEFINE_TYPE(field_access_test::Needle, "FieldAccessTestNeedle") {}

}  // namespace field_access_test

using field_access_test::Gauge;
using field_access_test::Needle;

namespace {

class FieldAccessTest : public ::testing::Test {
protected:
    // Declaration order matters: object comes from world, gauge from object and fields from gauge,
    // and C++ initialises members in the order written here.
    World world;
    SceneObject& object = world.CreateObject("Dial");
    Gauge& gauge = object.AddComponent<Gauge>();
    FieldAccess fields{gauge};
};

TEST_F(FieldAccessTest, SetsAndGetsFieldsOfEveryPlainTypeByName) {
    ASSERT_TRUE(fields.Set("level", 2.5f).Ok());
    ASSERT_TRUE(fields.Set("count", int32_t{-4}).Ok());
    // 200 fits an unsigned byte only; read back through a signed one it would be -56.
    ASSERT_TRUE(fields.Set("small", uint8_t{200}).Ok());
    ASSERT_TRUE(fields.Set("offset", Vec3{1, 2, 3}).Ok());
    ASSERT_TRUE(fields.Set("label", std::string("needle")).Ok());
    EXPECT_EQ(gauge.level, 2.5f);
    EXPECT_EQ(gauge.count, -4);
    EXPECT_EQ(gauge.small, 200);
    EXPECT_EQ(gauge.offset, (Vec3{1, 2, 3}));
    EXPECT_EQ(gauge.label, "needle");
    Result<float> level = fields.Get<float>("level");
    ASSERT_TRUE(level.Ok());
    EXPECT_EQ(*level, 2.5f);
}

TEST_F(FieldAccessTest, AReferenceFieldTakesAnObjectOfItsTypeAndRefusesOthers) {
    Needle& needle = object.AddComponent<Needle>();
    ASSERT_TRUE(fields.Set("watched", &needle).Ok());
    EXPECT_EQ(gauge.watched.Get(), &needle);

    Status wrong = fields.Set("watched", &object);  // a scene object is not a component
    ASSERT_FALSE(wrong.Ok());
    EXPECT_EQ(wrong.Code(), ErrorCode::Usage);
    EXPECT_NE(wrong.Errors()[0].message.find("reference to Component"), std::string::npos) << wrong.Errors()[0].message;
    EXPECT_EQ(gauge.watched.Get(), &needle);  // unchanged

    // The cast gives the null a pointer type, so this is a typed Component reference being
    // cleared.
    ASSERT_TRUE(fields.Set("watched", static_cast<Component*>(nullptr)).Ok());
    EXPECT_EQ(gauge.watched.Get(), nullptr);
}

TEST_F(FieldAccessTest, FailuresNameTheTypeTheFieldAndTheAlternatives) {
    struct Case {
        const char* name;
        Status status;
        ErrorCode code;
        std::string where;
        std::vector<std::string> mentions;
    };
    // All five accesses run while this array is built, before the loop looks at any status. The
    // value checks after the loop therefore cover every refused write together.
    const Case cases[] = {
        {"unknown name",
         fields.Set("levle", 1.0f),
         ErrorCode::NotFound,
         "FieldAccessTestGauge.levle",
         {"FieldAccessTestGauge has no field \"levle\"", "level", "count", "samples"}},
        {"int literal for a float field",
         fields.Set("level", 1),
         ErrorCode::Usage,
         "FieldAccessTestGauge.level",
         {"holds a float", "not a 32-bit signed integer", "fields of that type: count"}},
        {"wider integer than the member",
         fields.Set("small", int32_t{3}),
         ErrorCode::Usage,
         "FieldAccessTestGauge.small",
         {"8-bit unsigned integer", "count"}},
        {"object pointer for a plain field",
         fields.Set("level", &gauge),
         ErrorCode::Usage,
         "FieldAccessTestGauge.level",
         {"not a reference"}},
        {"get with the wrong type",
         fields.Get<double>("level").Ok() ? Status::Success() : Status(fields.Get<double>("level").Forward()),
         ErrorCode::Usage,
         "FieldAccessTestGauge.level",
         {"not a double", "it has none"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ASSERT rather than EXPECT, because the lines below index the first error, which a
        // success would not have.
        ASSERT_FALSE(c.status.Ok());
        EXPECT_EQ(c.status.Code(), c.code);
        EXPECT_EQ(c.status.Errors()[0].where, c.where);
        for (const std::string& m : c.mentions)
            EXPECT_NE(c.status.Errors()[0].message.find(m), std::string::npos)
                << c.status.Errors()[0].message << " lacks " << m;
    }
    // Still the initial values: neither the refused 1 and &gauge for level nor the 3 for small was
    // stored.
    EXPECT_EQ(gauge.level, 1.0f);
    EXPECT_EQ(gauge.small, 0);
}

TEST_F(FieldAccessTest, AddressReachesMembersWithoutACopy) {
    // The result holds a pointer to the member itself, so the push_back below shows up in
    // gauge.samples with no Set call.
    Result<std::vector<float>*> samples = fields.Address<std::vector<float>>("samples");
    ASSERT_TRUE(samples.Ok());
    (*samples)->push_back(0.5f);
    EXPECT_EQ(gauge.samples, std::vector<float>{0.5f});
    Result<CallbackList<int>*> list = fields.Address<CallbackList<int>>("onChange");
    ASSERT_TRUE(list.Ok());
    EXPECT_EQ(*list, &gauge.onChange);
    // The argument type is part of the match: a list of int callbacks is not handed out as a list
    // of float callbacks.
    EXPECT_FALSE(fields.Address<CallbackList<float>>("onChange").Ok());
}

}  // namespace
