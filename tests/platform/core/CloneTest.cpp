/*
 * Clones object trees and checks what a copy takes over, what it re-links and what it leaves
 * behind. The test types register their fields and operations with the reflection system, and
 * cloning works from that registration. References into the cloned tree must lead to the matching
 * part of the copy, while those to objects outside it stay as they are. The remaining tests cover
 * when a copy becomes live and what happens to a component that cannot be created.
 */
#include "platform/core/Clone.h"
#include "platform/reflect/TypeBuilder.h"

#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "platform/log/Logger.h"
#include "platform/reflect/CallbackList.h"

using namespace platform;

namespace clone_test {

enum class Mode : int32_t { Off, On };

// Holds a reference inside a struct that is itself stored in a vector, so re-linking has to look
// into list elements and not just at direct fields.
struct Entry {
    RACER_STRUCT(Entry)
    int n = 0;
    Ref<SceneObject> target;
};

// A component with one registered field of every kind, plus one run-time value that is not registered.
class Rich : public Component {
    RACER_OBJECT(Rich, Component)
public:
    void Ping() {}
    bool b = false;
    int8_t small = 0;
    int64_t big = 0;
    float f = 0;
    double d = 0;
    std::string s;
    Vec2 v2;
    Vec3 v3;
    Vec4 v4;
    Quat q;
    Color c;
    Mode mode = Mode::Off;
    Ref<SceneObject> inside;
    Ref<SceneObject> outside;
    Ref<Rich> peer;
    std::vector<Entry> entries;
    std::vector<int> ints;
    CallbackList<> onHappened;
    int runtimeOnly = 0;
};

// A type the registry cannot create.
class Abstract : public Component {
    RACER_OBJECT(Abstract, Component)
public:
    virtual void Do() = 0;
};
// Has no RACER_OBJECT of its own, so it inherits the type information of Abstract, which cannot be
// instantiated.
class Concrete final : public Abstract {
public:
    void Do() override {}
};

}  // namespace clone_test

RACER_ENUM_NAMES(clone_test::Mode, "Off", "On");

RACER_DEFINE_TYPE(clone_test::Entry, "CloneTest.Entry") {
    type.Field("n", &Entry::n);
    type.Field("target", &Entry::target);
}

// A clone carries over only the fields listed here. A field added to Rich but not to this list
// would keep its default in the copy, as runtimeOnly does.
RACER_DEFINE_TYPE(clone_test::Rich, "CloneTest.Rich") {
    type.Field("b", &Rich::b).Field("small", &Rich::small).Field("big", &Rich::big).Field("f", &Rich::f);
    type.Field("d", &Rich::d).Field("s", &Rich::s).Field("v2", &Rich::v2).Field("v3", &Rich::v3).Field("v4", &Rich::v4);
    type.Field("q", &Rich::q).Field("c", &Rich::c).Field("mode", &Rich::mode).Field("inside", &Rich::inside);
    type.Field("outside", &Rich::outside).Field("peer", &Rich::peer).Field("entries", &Rich::entries);
    type.Field("ints", &Rich::ints).Field("onHappened", &Rich::onHappened);
    // Needed for FindOperation("Ping"), which the test uses to wire callbacks.
    type.Operation("Ping", &Rich::Ping);
}

RACER_DEFINE_TYPE(clone_test::Abstract, "CloneTest.Abstract") {}

using namespace clone_test;

TEST(CloneTest, CopiesTheTreeAndEveryRegisteredFieldRelinkingInnerReferences) {
    World world;
    SceneObject& elsewhere = world.CreateObject("elsewhere");
    // Built on the stack outside any scene: a source for cloning need not belong to a world.
    SceneObject root("Tire");
    root.SetTag("CarTire");
    root.SetLayer(8);
    root.SetLocalPosition({1, 2, 3});
    root.SetLocalRotation(Quat::Euler(0, 30, 0));
    root.SetLocalScale({2, 2, 2});
    SceneObject& model = root.CreateChild("model");
    // Inactive here and disabled below are both the opposite of the default, so a clone that
    // forgot these flags would be noticed.
    model.SetActive(false);
    Rich& rich = root.AddComponent<Rich>();
    Rich& other = model.AddComponent<Rich>();
    other.SetEnabled(false);
    rich.b = true;
    rich.small = -7;
    // 2 to the power of 40 does not fit in 32 bits, so a copy through a plain int would show.
    rich.big = 1LL << 40;
    rich.f = 1.5f;
    rich.d = 2.25;
    rich.s = "spin";
    rich.v2 = {1, 2};
    rich.v3 = {3, 4, 5};
    rich.v4 = {6, 7, 8, 9};
    rich.q = Quat::Euler(10, 20, 30);
    rich.c = {0.1f, 0.2f, 0.3f, 0.4f};
    rich.mode = Mode::On;
    rich.inside = &model;
    rich.outside = &elsewhere;
    rich.peer = &other;
    // One entry points into the tree and one out of it, so both rules are tried within the same
    // list.
    rich.entries = {{1, &model}, {2, &elsewhere}};
    rich.ints = {4, 5, 6};
    // Three wired calls: a target inside the tree, a target outside it with a plain argument, and
    // a call whose argument is itself an object of the tree.
    rich.onHappened.AddWired(&other, Rich::StaticType().FindOperation("Ping"));
    rich.onHappened.AddWired(&elsewhere, SceneObject::StaticType().FindOperation("SetActive"), reflect::Value(false));
    rich.onHappened.AddWired(&other, Rich::StaticType().FindOperation("Ping"),
                             reflect::Value(static_cast<Object*>(&model)));
    // A listener added at run time, unlike the wired calls, must not reach the copy: its
    // ListenerCount is 0 below.
    rich.onHappened.AddListener([] {});
    rich.runtimeOnly = 99;

    std::unique_ptr<SceneObject> copy = CloneSceneObject(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Tire");
    EXPECT_EQ(copy->Tag(), "CarTire");
    EXPECT_EQ(copy->Layer(), 8);
    EXPECT_EQ(copy->LocalPosition(), (Vec3{1, 2, 3}));
    EXPECT_EQ(copy->LocalRotation(), root.LocalRotation());
    EXPECT_EQ(copy->LocalScale(), (Vec3{2, 2, 2}));
    ASSERT_EQ(copy->ChildCount(), 1u);
    SceneObject* copiedModel = copy->Child(0);
    ASSERT_NE(copiedModel, nullptr);
    EXPECT_FALSE(copiedModel->ActiveSelf());

    Rich* r = copy->GetComponent<Rich>();
    Rich* o = copiedModel->GetComponent<Rich>();
    ASSERT_NE(r, nullptr);
    ASSERT_NE(o, nullptr);
    EXPECT_NE(r, &rich);
    EXPECT_FALSE(o->Enabled());
    EXPECT_TRUE(r->b);
    EXPECT_EQ(r->small, -7);
    EXPECT_EQ(r->big, 1LL << 40);
    EXPECT_EQ(r->f, 1.5f);
    EXPECT_EQ(r->d, 2.25);
    EXPECT_EQ(r->s, "spin");
    EXPECT_EQ(r->v2, rich.v2);
    EXPECT_EQ(r->v3, rich.v3);
    EXPECT_EQ(r->v4, rich.v4);
    EXPECT_EQ(r->q, rich.q);
    EXPECT_EQ(r->c, rich.c);
    EXPECT_EQ(r->mode, Mode::On);
    EXPECT_EQ(r->inside.Get(), copiedModel);  // re-linked into the copy
    EXPECT_EQ(r->outside.Get(), &elsewhere);  // kept
    EXPECT_EQ(r->peer.Get(), o);
    ASSERT_EQ(r->entries.size(), 2u);
    EXPECT_EQ(r->entries[0].n, 1);
    EXPECT_EQ(r->entries[0].target.Get(), copiedModel);
    EXPECT_EQ(r->entries[1].target.Get(), &elsewhere);
    EXPECT_EQ(r->ints, (std::vector<int>{4, 5, 6}));
    ASSERT_EQ(r->onHappened.Wired().size(), 3u);
    EXPECT_EQ(r->onHappened.Wired()[0].target.GetObject(), o);
    EXPECT_EQ(r->onHappened.Wired()[1].target.GetObject(), &elsewhere);
    EXPECT_EQ(r->onHappened.Wired()[1].fixedArgument, reflect::Value(false));
    EXPECT_EQ(r->onHappened.Wired()[2].fixedObject.GetObject(), copiedModel);  // fixed object arguments too
    // The object argument is held in two places, fixedObject and fixedArgument. Both must be
    // re-linked, or the copy's call could still be handed the original model.
    EXPECT_EQ(r->onHappened.Wired()[2].fixedArgument, reflect::Value(static_cast<Object*>(copiedModel)));
    EXPECT_EQ(r->onHappened.ListenerCount(), 0u);
    EXPECT_EQ(r->runtimeOnly, 0);
    EXPECT_EQ(rich.inside.Get(), &model);  // the source is untouched
}

TEST(CloneTest, TheCopyIsDetachedAndWakesWhenItJoinsAScene) {
    World world;
    SceneObject prototype("proto");
    prototype.AddComponent<Rich>();
    auto copy = CloneSceneObject(prototype);
    EXPECT_FALSE(copy->IsLive());
    // The scene takes ownership and copy is empty afterwards, so the test goes on with the
    // returned reference.
    SceneObject& live = world.ActiveScene().AddRoot(std::move(copy));
    EXPECT_TRUE(live.IsLive());
    EXPECT_FALSE(prototype.IsLive());
}

TEST(CloneTest, ComponentsThatCannotBeCreatedAreSkippedWithAnError) {
    SceneObject prototype("proto");
    prototype.AddComponent<Concrete>();  // reports the abstract registered type
    prototype.AddComponent<Rich>();
    // Started after the components are added, so it counts only what the cloning logs.
    LogCapture capture;
    auto copy = CloneSceneObject(prototype);
    // Two components went in and one comes out. The failure on Concrete must not stop Rich, which
    // follows it, from being copied.
    EXPECT_EQ(copy->Components().size(), 1u);
    EXPECT_NE(copy->GetComponent<Rich>(), nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}
