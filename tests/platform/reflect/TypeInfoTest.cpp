/*
 * Checks the runtime type descriptions that the RACER macros and type definitions build: names,
 * base chains, factories, fields and operations. The probe classes below are registered in the
 * process-wide registry, and tests fetch their TypeInfo by name or through StaticType. From there
 * they follow a field to an address in a live object, or an operation to a call with a vector of
 * Value arguments. Tests about clashing names build a registry of their own, so their entries stay
 * out of the shared one.
 */
#include "platform/reflect/TypeBuilder.h"
#include "platform/reflect/TypeInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "platform/reflect/CallbackList.h"

using namespace platform;
using namespace platform::reflect;

namespace typeinfo_test {

// The fixed underlying type makes this four bytes wide; the field must still be reported as Enum,
// not Int.
enum class Mood : int32_t { Calm, Angry };

// A plain struct with no Object base, used on its own, as a member and as a list element. It is
// created through createStruct instead of the object factory.
struct Waypoint {
    RACER_STRUCT(Waypoint)
    float weight = 0;
    std::string label;
};

// Base half of the lookup tests: Ping and baseValue are registered here and must also be found
// from DerivedProbe. baseValue is protected, yet its member pointer is taken in the type
// definition, so that definition needs access to non-public members.
class Probe : public Component {
    RACER_OBJECT(Probe, Component)

public:
    void Ping() { ++pings; }
    int pings = 0;

protected:
    int baseValue = 0;
};

// Each operation stores what it was given, so a test can tell from the members whether a call
// arrived and with which values. The private members exist to have their field kinds deduced.
class DerivedProbe : public Probe {
    RACER_OBJECT(DerivedProbe, Probe)

public:
    void SetSpeed(float v) { speed = v; }
    void Rename(const std::string& n) { label = n; }
    void Pair(int a, bool b) {
        lastInt = a;
        lastBool = b;
    }
    // The counter separates a call made with null from a call that was dropped; aimed is null in
    // both cases.
    void Aim(SceneObject* o) {
        aimed = o;
        aimCalls++;
    }
    // Takes a reference, so unlike Aim there is no way to pass it null, and a null argument has to
    // stop the call.
    void Need(SceneObject& o) { needed = &o; }
    void Shift(Vec3 v) { offset = v; }

    float speed = 0;
    std::string label;
    int lastInt = 0;
    bool lastBool = false;
    SceneObject* aimed = nullptr;
    int aimCalls = 0;
    SceneObject* needed = nullptr;
    Vec3 offset;

private:
    uint8_t small = 0;
    int64_t big = 0;
    Mood mood = Mood::Calm;
    Ref<SceneObject> target;
    CallbackList<int> onHit;
    std::vector<Waypoint> waypoints;
    Waypoint home;
};

// Names a base it does not derive from; never defined, since defining it must not compile.
class MisdeclaredProbe : public Component {
    RACER_OBJECT(MisdeclaredProbe, Probe)
};

// Carries one required and one optional field. It is also registered under another name in the
// death test, which needs a complete class to define twice.
class Twin : public Component {
    RACER_OBJECT(Twin, Component)

public:
    int level = 0;
    std::string note;
};

// The pure virtual function makes this class impossible to instantiate, so its type can have no
// factory.
class AbstractProbe : public Component {
    RACER_OBJECT(AbstractProbe, Component)

public:
    virtual void Must() = 0;
};

}  // namespace typeinfo_test

// The names follow the order of the enumerators: Calm is 0 and Angry is 1.
RACER_ENUM_NAMES(typeinfo_test::Mood, "Calm", "Angry");

namespace typeinfo_test {

RACER_DEFINE_TYPE(typeinfo_test::Waypoint, "TypeInfoTestWaypoint") {
    type.Field("weight", &Waypoint::weight);
    type.Field("label", &Waypoint::label);
}

RACER_DEFINE_TYPE(typeinfo_test::Probe, "TypeInfoTestProbe") {
    type.Field("baseValue", &Probe::baseValue);
    type.Operation("Ping", &Probe::Ping);
}

RACER_DEFINE_TYPE(typeinfo_test::DerivedProbe, "TypeInfoTestDerivedProbe") {
    type.Field("speed", &DerivedProbe::speed);
    type.Field("small", &DerivedProbe::small);
    type.Field("big", &DerivedProbe::big);
    type.Field("mood", &DerivedProbe::mood);
    type.Field("target", &DerivedProbe::target);
    type.Field("onHit", &DerivedProbe::onHit);
    type.Field("waypoints", &DerivedProbe::waypoints);
    type.Field("home", &DerivedProbe::home);
    type.Operation("SetSpeed", &DerivedProbe::SetSpeed);
    type.Operation("Rename", &DerivedProbe::Rename);
    type.Operation("Pair", &DerivedProbe::Pair);
    type.Operation("Aim", &DerivedProbe::Aim);
    type.Operation("Need", &DerivedProbe::Need);
    type.Operation("Shift", &DerivedProbe::Shift);
}

RACER_DEFINE_TYPE(typeinfo_test::AbstractProbe, "TypeInfoTestAbstractProbe") {}

RACER_DEFINE_TYPE(typeinfo_test::Twin, "TypeInfoTestTwin") {
    // Required applies to the field just declared, so level is marked and note, on the next line,
    // is not.
    type.Field("level", &Twin::level).Required();
    type.Field("note", &Twin::note);
}

}  // namespace typeinfo_test

using typeinfo_test::DerivedProbe;
using typeinfo_test::Probe;

namespace {

// Looks the operation up on the object's dynamic type, so a DerivedProbe passed as Object finds
// its own operations and inherited ones. A failed ASSERT leaves only this helper, and the calling
// test carries on. The invocation reports nothing back; callers judge it by the target's members.
void Call(Object& target, std::string_view op, std::vector<Value> args) {
    const OperationInfo* info = target.GetType().FindOperation(op);
    ASSERT_NE(info, nullptr) << op;
    info->invoke(target, args);
}

}  // namespace

TEST(TypeInfoTest, TypesAreRegisteredByNameWithTheirBaseChain) {
    const TypeInfo* derived = TypeRegistry::Instance().Find("TypeInfoTestDerivedProbe");
    // Compares addresses: a type has a single TypeInfo, and the registry and StaticType must give
    // the same one.
    ASSERT_EQ(derived, &DerivedProbe::StaticType());
    EXPECT_EQ(derived->base, &Probe::StaticType());
    EXPECT_EQ(Probe::StaticType().base, &Component::StaticType());
    EXPECT_TRUE(derived->IsA(Object::StaticType()));
    // IsA runs from derived to base only, so the base is not a DerivedProbe.
    EXPECT_FALSE(Probe::StaticType().IsA(*derived));
    EXPECT_EQ(TypeRegistry::Instance().Find("NoSuchType"), nullptr);

    DerivedProbe probe;
    // Read through the base class, GetType still has to give the derived type.
    const Object& asObject = probe;
    EXPECT_EQ(&asObject.GetType(), derived);
}

TEST(TypeInfoTest, FactoriesCreateConcreteTypesAndAbstractOnesHaveNone) {
    const TypeInfo& derived = DerivedProbe::StaticType();
    ASSERT_TRUE(derived.create);
    std::unique_ptr<Object> made = derived.create();
    EXPECT_EQ(&made->GetType(), &derived);

    const TypeInfo& abstract = typeinfo_test::AbstractProbe::StaticType();
    EXPECT_TRUE(abstract.isAbstract);
    EXPECT_FALSE(abstract.create);

    const TypeInfo& waypoint = typeinfo_test::Waypoint::StaticType();
    EXPECT_TRUE(waypoint.isStruct);
    ASSERT_TRUE(waypoint.createStruct);
    // createStruct returns an untyped pointer that the caller owns. It is cast back to Waypoint
    // before delete, since deleting a void pointer would not run the destructor.
    delete static_cast<typeinfo_test::Waypoint*>(waypoint.createStruct());
}

TEST(TypeInfoTest, FieldsKeepDeclaredOrderBasesFirstWithKindsDeducedFromMembers) {
    std::vector<std::string> names;
    std::vector<Kind> kinds;
    // AllFields puts inherited fields first, so baseValue leads, followed by DerivedProbe's own in
    // the order they were registered.
    for (const FieldInfo* f : DerivedProbe::StaticType().AllFields()) {
        names.push_back(f->name);
        kinds.push_back(f->slot.kind);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"baseValue", "speed", "small", "big", "mood", "target", "onHit",
                                               "waypoints", "home"}));
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Int, Kind::Float, Kind::Int, Kind::Int, Kind::Enum, Kind::Ref,
                                        Kind::CallbackList, Kind::List, Kind::Struct}));

    const TypeInfo& type = DerivedProbe::StaticType();
    // Both integers share Kind::Int; width and sign tell them apart, here 1 byte unsigned against
    // 8 bytes.
    EXPECT_EQ(type.FindField("small")->slot.intBytes, 1);
    EXPECT_FALSE(type.FindField("small")->slot.intSigned);
    EXPECT_EQ(type.FindField("big")->slot.intBytes, 8);
    EXPECT_EQ(type.FindField("mood")->slot.enumNames, (std::vector<std::string>{"Calm", "Angry"}));
    // refType is called to get the type. It serves references and nested structs alike, as the
    // check on home below shows.
    EXPECT_EQ(&type.FindField("target")->slot.refType(), &SceneObject::StaticType());
    EXPECT_EQ(type.FindField("onHit")->slot.callbackArgs, (std::vector<Kind>{Kind::Int}));
    // A list slot describes its items through a nested slot, here one of kind Struct.
    EXPECT_EQ(type.FindField("waypoints")->slot.element->kind, Kind::Struct);
    EXPECT_EQ(&type.FindField("home")->slot.refType(), &typeinfo_test::Waypoint::StaticType());
}

TEST(TypeInfoTest, FieldLookupWalksTheBaseChain) {
    const TypeInfo& type = DerivedProbe::StaticType();
    EXPECT_NE(type.FindField("baseValue"), nullptr);
    EXPECT_EQ(Probe::StaticType().FindField("speed"), nullptr);
    EXPECT_EQ(type.FindField("missing"), nullptr);
}

TEST(TypeInfoTest, FieldAddressesReachTheMembers) {
    DerivedProbe probe;
    Object* asObject = &probe;
    const TypeInfo& type = DerivedProbe::StaticType();
    *static_cast<float*>(type.FindField("speed")->address(asObject)) = 4.5f;
    EXPECT_EQ(probe.speed, 4.5f);

    const SlotInfo& list = type.FindField("waypoints")->slot;
    // The list functions work on an untyped address. After a resize to 2, index 1 is the last
    // valid element, and the caller must cast it to the real element type.
    void* waypoints = type.FindField("waypoints")->address(asObject);
    list.listResize(waypoints, 2);
    static_cast<typeinfo_test::Waypoint*>(list.listAt(waypoints, 1))->label = "second";
    EXPECT_EQ(list.listSize(waypoints), 2u);

    // For a struct field the address is computed from the struct itself, with no Object involved.
    typeinfo_test::Waypoint point;
    *static_cast<std::string*>(typeinfo_test::Waypoint::StaticType().FindField("label")->address(&point)) = "here";
    EXPECT_EQ(point.label, "here");
}

TEST(TypeInfoTest, OperationsAreFoundThroughTheBaseChainAndInvokedWithTheirArguments) {
    World world;
    SceneObject& o = world.CreateObject("o");
    auto& probe = o.AddComponent<DerivedProbe>();

    // Ping belongs to Probe, so this call passes only if the search goes on into the base.
    Call(probe, "Ping", {});
    Call(probe, "SetSpeed", {2.5f});
    Call(probe, "Rename", {std::string("fast")});
    Call(probe, "Pair", {7, true});
    // Object arguments travel as Object pointers; the operation needs a SceneObject, so the
    // invoker has to convert back before calling Aim or Need.
    Call(probe, "Aim", {static_cast<Object*>(&o)});
    Call(probe, "Need", {static_cast<Object*>(&o)});
    Call(probe, "Shift", {Vec3{1, 2, 3}});

    EXPECT_EQ(probe.pings, 1);
    EXPECT_EQ(probe.speed, 2.5f);
    EXPECT_EQ(probe.label, "fast");
    EXPECT_EQ(probe.lastInt, 7);
    EXPECT_TRUE(probe.lastBool);
    EXPECT_EQ(probe.aimed, &o);
    EXPECT_EQ(probe.needed, &o);
    EXPECT_EQ(probe.offset, (Vec3{1, 2, 3}));
    EXPECT_EQ(DerivedProbe::StaticType().FindOperation("Pair")->params.size(), 2u);
    EXPECT_EQ(DerivedProbe::StaticType().FindOperation("Missing"), nullptr);
}

TEST(TypeInfoTest, AnIntArgumentIsAcceptedForAFloatParameter) {
    DerivedProbe probe;
    // The literal 3 is stored as an int and widened to 3.0f for the parameter. The opposite
    // mismatches, such as a string for a float, are covered in the next test.
    Call(probe, "SetSpeed", {3});
    EXPECT_EQ(probe.speed, 3.0f);
}

TEST(TypeInfoTest, ArgumentsOfTheWrongTypeOrCountAreIgnored) {
    World world;
    SceneObject& o = world.CreateObject("o");
    auto& probe = o.AddComponent<DerivedProbe>();
    probe.speed = 1;
    probe.label = "kept";
    // Typed as Object so that it fits a Value, while its dynamic type is a component. Aim must
    // look at the real type to refuse it.
    Object* notASceneObject = &probe;

    struct Case {
        const char* op;
        std::vector<Value> args;
    };
    // The cases cover a wrong type, too few and too many arguments, swapped arguments, an object
    // of the wrong class, null for a reference and a vector of the wrong size. Pair with {true, 7}
    // shows that a bool is not taken for an int: lastInt would become 1.
    const Case cases[] = {
        {"SetSpeed", {std::string("fast")}},
        {"SetSpeed", {}},
        {"SetSpeed", {1.0f, 2.0f}},
        {"Rename", {5}},
        {"Pair", {true, 7}},
        {"Aim", {notASceneObject}},
        {"Need", {std::monostate{}}},
        {"Need", {static_cast<Object*>(nullptr)}},
        {"Shift", {Vec2{1, 2}}},
    };
    // Call asserts that the operation exists, so an unchanged member below means the arguments
    // were refused, not that the name was missing.
    for (const Case& c : cases) Call(probe, c.op, c.args);

    EXPECT_EQ(probe.speed, 1.0f);
    EXPECT_EQ(probe.label, "kept");
    EXPECT_EQ(probe.lastInt, 0);
    EXPECT_EQ(probe.aimCalls, 0);
    EXPECT_EQ(probe.needed, nullptr);
    EXPECT_EQ(probe.offset, Vec3{});
}

TEST(TypeInfoTest, ANullPointerArgumentIsPassedAsNull) {
    DerivedProbe probe;
    // An empty Value stands for null where a pointer is expected. The count of 1 proves that Aim
    // ran.
    Call(probe, "Aim", {std::monostate{}});
    EXPECT_EQ(probe.aimCalls, 1);
    EXPECT_EQ(probe.aimed, nullptr);
}

TEST(TypeInfoTest, TheDeclaredBaseIsCheckedAtCompileTime) {
    // Define<C> static_asserts this trait, so MisdeclaredProbe cannot be registered.
    static_assert(kDeclaredBaseIsBase<typeinfo_test::DerivedProbe>);
    // A struct that declares no base must satisfy the trait too.
    static_assert(kDeclaredBaseIsBase<typeinfo_test::Waypoint>);
    static_assert(!kDeclaredBaseIsBase<typeinfo_test::MisdeclaredProbe>);
    SUCCEED();
}

TEST(TypeInfoTest, AddingATakenTypeNameFailsInsteadOfMerging) {
    // A local registry keeps this name out of the shared one.
    TypeRegistry registry;
    Result<TypeInfo*> first = registry.Add("Twin");
    ASSERT_TRUE(first.Ok());
    (*first)->fields.push_back(FieldInfo{"kept", {}, nullptr, false, nullptr});
    Result<TypeInfo*> second = registry.Add("Twin");
    ASSERT_FALSE(second.Ok());
    EXPECT_NE(second.Errors()[0].message.find("\"Twin\" is registered twice"), std::string::npos);
    ASSERT_NE(registry.Find("Twin"), nullptr);
    // The single marker field shows that the first entry survived; a replacement would have none,
    // and a repeated entry might have been merged into it.
    EXPECT_EQ(registry.Find("Twin")->fields.size(), 1u);
}

// EXPECT_DEATH runs its statement in a child process, so the abort there leaves this process
// running. The first Define must succeed here, otherwise the second would not be a duplicate.
// GoogleTest runs suites whose names end in DeathTest before the others.
TEST(TypeInfoDeathTest, DefiningTwoClassesUnderOneNameStopsAtStartUp) {
    TypeRegistry registry;
    registry.Define<typeinfo_test::Twin>("SharedName");
    EXPECT_DEATH(registry.Define<typeinfo_test::Twin>("SharedName"), "\"SharedName\" is registered twice");
}

TEST(TypeInfoTest, EnumNamesDeclaredWithTheEnumReachTheFieldSlot) {
    const FieldInfo* mood = typeinfo_test::DerivedProbe::StaticType().FindField("mood");
    ASSERT_NE(mood, nullptr);
    EXPECT_EQ(mood->slot.kind, Kind::Enum);
    EXPECT_EQ(mood->slot.enumNames, (std::vector<std::string>{"Calm", "Angry"}));
}

TEST(TypeInfoTest, RequiredMarksTheFieldDeclaredLast) {
    const TypeInfo& type = typeinfo_test::Twin::StaticType();
    ASSERT_NE(type.FindField("level"), nullptr);
    EXPECT_TRUE(type.FindField("level")->required);
    EXPECT_FALSE(type.FindField("note")->required);
}
