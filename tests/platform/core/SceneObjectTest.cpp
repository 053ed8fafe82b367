/*
 * Checks the object tree: parent and child links, local and world poses, activity inherited from
 * ancestors, and lookups by path or component type. Tests build a small tree in a fresh world,
 * change it through the setters or by re-parenting, and read the outcome back from the objects.
 * The last two tests read between changes, so that a world pose or activity state remembered from
 * an earlier read would be caught if it went stale.
 */
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/World.h"

using namespace platform;

namespace {

// The default tolerance leaves room for rounding that builds up through parent transforms.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Same rotation, whatever the sign of the quaternion.
void ExpectSameRotation(Quat actual, Quat expected) { EXPECT_NEAR(std::fabs(Dot(actual, expected)), 1.0f, 1e-4f); }

// Logs just the two activity callbacks, so the destruction of an enabled recorder shows up as a
// single OnDisable.
class Recorder : public Component {
public:
    explicit Recorder(std::vector<std::string>& log) : log_(log) {}
    void OnEnable() override { log_.push_back(Owner().Name() + ".OnEnable"); }
    void OnDisable() override { log_.push_back(Owner().Name() + ".OnDisable"); }

private:
    std::vector<std::string>& log_;
};

// An empty type of its own, giving the lookups by type something to find.
class Marker : public Component {};

class SceneObjectTest : public ::testing::Test {
protected:
    // Must stay declared above world, because members are destroyed in reverse order.
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    World world;
    Scene& scene = world.CreateScene("Main");
};

}  // namespace

TEST_F(SceneObjectTest, HierarchyKeepsChildrenInOrderWithParentAndSiblingIndex) {
    SceneObject& root = scene.CreateRoot("root");
    SceneObject& a = root.CreateChild("a");
    SceneObject& b = root.CreateChild("b");
    SceneObject& b1 = b.CreateChild("b1");

    ASSERT_EQ(root.ChildCount(), 2u);
    EXPECT_EQ(root.Child(0), &a);
    EXPECT_EQ(root.Child(1), &b);
    // An index past the last child gives null, so callers can probe without checking the count.
    EXPECT_EQ(root.Child(2), nullptr);
    EXPECT_EQ(b1.Parent(), &b);
    EXPECT_EQ(root.Parent(), nullptr);
    EXPECT_EQ(b.SiblingIndex(), 1u);
    // b1 is a grandchild of root, so the relation covers deeper descendants and not just direct
    // children.
    EXPECT_TRUE(b1.IsChildOf(root));
    EXPECT_FALSE(root.IsChildOf(b1));
    EXPECT_EQ(b1.GetScene(), &scene);
    EXPECT_EQ(b1.GetWorld(), &world);
    EXPECT_EQ(root.Tag(), "Untagged");
    EXPECT_EQ(root.Layer(), 0);
}

TEST_F(SceneObjectTest, LayerIsClampedToTheThirtyTwoLayers) {
    SceneObject& o = scene.CreateRoot("o");
    // Values outside 0 to 31 move to the nearest end: -3 becomes 0 and 40 becomes 31.
    const std::pair<int, int> cases[] = {{7, 7}, {-3, 0}, {31, 31}, {40, 31}};
    for (auto [in, expected] : cases) {
        o.SetLayer(in);
        EXPECT_EQ(o.Layer(), expected) << in;
    }
}

TEST_F(SceneObjectTest, WorldPoseComposesParentTranslationRotationAndScale) {
    SceneObject& parent = scene.CreateRoot("parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotation(Quat::Euler(0, 90, 0));  // +z turns into +x
    parent.SetLocalScale({2, 2, 2});
    SceneObject& child = parent.CreateChild("child");
    child.SetLocalPosition({0, 0, 1});

    // Scale comes first, then rotation, then translation: (0, 0, 1) grows to (0, 0, 2), turns into
    // (2, 0, 0) and moves to (12, 0, 0).
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
    ExpectNear(parent.InverseTransformPoint(child.Position()), {0, 0, 1});

    // The way back: the offset from the parent is (0, 4, 0), the turn about y leaves it alone, and
    // the scale of 2 halves it.
    child.SetPosition({10, 4, 0});
    ExpectNear(child.LocalPosition(), {0, 2, 0});
}

TEST_F(SceneObjectTest, SetParentKeepsTheWorldPoseWhenAsked) {
    SceneObject& parent = scene.CreateRoot("parent");
    parent.SetLocalPosition({5, 1, -2});
    parent.SetLocalRotation(Quat::Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});
    SceneObject& mover = scene.CreateRoot("mover");
    mover.SetLocalPosition({1, 2, 3});
    mover.SetLocalRotation(Quat::Euler(0, 30, 0));
    Quat worldRotation = mover.Rotation();

    // The world pose stays, so the local one is recomputed: under a parent of scale 2, a world
    // scale of 1 needs a local 0.5. The object also leaves the scene's list of roots.
    ASSERT_TRUE(mover.SetParent(&parent, true));

    EXPECT_EQ(mover.Parent(), &parent);
    EXPECT_EQ(scene.RootObjects().size(), 1u);
    ExpectNear(mover.Position(), {1, 2, 3});
    ExpectSameRotation(mover.Rotation(), worldRotation);
    ExpectNear(mover.LossyScale(), {1, 1, 1});
    ExpectNear(mover.LocalScale(), {0.5f, 0.5f, 0.5f});
}

TEST_F(SceneObjectTest, SetParentWithoutWorldPositionStaysKeepsTheLocalPose) {
    SceneObject& parent = scene.CreateRoot("parent");
    parent.SetLocalPosition({5, 0, 0});
    SceneObject& mover = scene.CreateRoot("mover");
    mover.SetLocalPosition({1, 2, 3});

    // With false the local numbers stay and the world position shifts by the parent's 5, from x =
    // 1 to 6.
    ASSERT_TRUE(mover.SetParent(&parent, false));

    ExpectNear(mover.LocalPosition(), {1, 2, 3});
    ExpectNear(mover.Position(), {6, 2, 3});
}

TEST_F(SceneObjectTest, SetParentToNullMovesTheObjectToTheScenesRoots) {
    SceneObject& parent = scene.CreateRoot("parent");
    parent.SetLocalPosition({5, 0, 0});
    SceneObject& child = parent.CreateChild("child");
    child.SetLocalPosition({1, 0, 0});

    // A null parent makes the object a root, placed after the existing one. Its local position
    // becomes the former world position, 5 + 1 = 6.
    ASSERT_TRUE(child.SetParent(nullptr, true));

    EXPECT_EQ(child.Parent(), nullptr);
    EXPECT_EQ(parent.ChildCount(), 0u);
    ASSERT_EQ(scene.RootObjects().size(), 2u);
    EXPECT_EQ(scene.RootObjects()[1].get(), &child);
    ExpectNear(child.LocalPosition(), {6, 0, 0});
}

TEST_F(SceneObjectTest, SetParentRefusesCyclesAndLeavesTheHierarchyUnchanged) {
    SceneObject& root = scene.CreateRoot("root");
    SceneObject& mid = root.CreateChild("mid");
    SceneObject& leaf = mid.CreateChild("leaf");

    // Tried with the object itself, a grandchild and a direct child. Accepting one of these would
    // close a loop and cut the objects off from the scene's roots.
    EXPECT_FALSE(root.SetParent(&root));
    EXPECT_FALSE(root.SetParent(&leaf));
    EXPECT_FALSE(mid.SetParent(&leaf));

    EXPECT_EQ(root.Parent(), nullptr);
    EXPECT_EQ(mid.Parent(), &root);
    EXPECT_EQ(leaf.Parent(), &mid);
    EXPECT_EQ(scene.RootObjects().size(), 1u);
}

TEST_F(SceneObjectTest, SetParentMovesAnObjectWithItsSubtreeAcrossScenes) {
    Scene& level = world.CreateScene("Level1", 1);
    SceneObject& anchor = level.CreateRoot("anchor");
    SceneObject& mover = scene.CreateRoot("mover");
    SceneObject& child = mover.CreateChild("child");

    ASSERT_TRUE(mover.SetParent(&anchor));

    EXPECT_TRUE(scene.RootObjects().empty());
    // The child was not moved itself, yet it must report the new scene as well.
    EXPECT_EQ(mover.GetScene(), &level);
    EXPECT_EQ(child.GetScene(), &level);
    EXPECT_EQ(level.Find("anchor/mover/child"), &child);
}

TEST_F(SceneObjectTest, AnObjectMovedToAnotherSceneLivesAndDiesWithThatScene) {
    Scene& level = world.CreateScene("Level1", 1);
    SceneObject& saved = level.CreateRoot("saved");
    saved.AddComponent<Recorder>(log);
    SceneObject& doomed = scene.CreateRoot("doomed");
    doomed.AddComponent<Recorder>(log);
    Ref<SceneObject> savedRef(&saved);
    Ref<SceneObject> doomedRef(&doomed);
    log.clear();

    // The two objects trade scenes, so unloading the level has to free the one that moved in and
    // spare the one that moved out. Both stay active throughout, so the moves log nothing and the
    // single entry comes from the unload.
    ASSERT_TRUE(saved.SetParent(&scene.CreateRoot("keeper")));
    ASSERT_TRUE(doomed.SetParent(&level.CreateRoot("anchor")));
    world.UnloadScene(level);

    EXPECT_TRUE(savedRef);
    EXPECT_FALSE(doomedRef);
    EXPECT_EQ(log, (std::vector<std::string>{"doomed.OnDisable"}));
    // Runs a frame with the survivor, whose original scene no longer exists.
    world.Frame(0.1f);
}

TEST_F(SceneObjectTest, SetParentUnderAnInactiveParentDisablesAndBackEnables) {
    SceneObject& hidden = scene.CreateRoot("hidden");
    hidden.SetActive(false);
    SceneObject& mover = scene.CreateRoot("mover");
    mover.AddComponent<Recorder>(log);
    log.clear();

    // The mover's own flag is not touched; its activity changes purely through the new parent, and
    // the component is told both times.
    ASSERT_TRUE(mover.SetParent(&hidden));
    EXPECT_FALSE(mover.ActiveInHierarchy());
    ASSERT_TRUE(mover.SetParent(nullptr));
    EXPECT_TRUE(mover.ActiveInHierarchy());

    EXPECT_EQ(log, (std::vector<std::string>{"mover.OnDisable", "mover.OnEnable"}));
}

TEST_F(SceneObjectTest, EulerAnglesAreReportedInZeroTo360) {
    SceneObject& o = scene.CreateRoot("o");
    const std::pair<Vec3, Vec3> cases[] = {
        {{-90, 0, 0}, {270, 0, 0}}, {{0, -45, 0}, {0, 315, 0}}, {{0, 0, -1}, {0, 0, 359}}, {{0, 360, 0}, {0, 0, 0}}};
    for (auto [in, expected] : cases) {
        o.SetEulerAngles(in);
        Vec3 e = o.EulerAngles();
        for (float angle : {e.x, e.y, e.z}) {
            // The range is half open: an input of 360 has to come back below 360.
            EXPECT_GE(angle, 0.0f);
            EXPECT_LT(angle, 360.0f);
        }
        // 360 and 0 are the same angle; compare on the circle.
        auto circular = [](float a, float b) { return std::fabs(std::remainder(a - b, 360.0f)); };
        EXPECT_LT(circular(e.x, expected.x), 1e-3f) << in.x;
        EXPECT_LT(circular(e.y, expected.y), 1e-3f) << in.y;
        EXPECT_LT(circular(e.z, expected.z), 1e-3f) << in.z;
    }
}

TEST_F(SceneObjectTest, FindFollowsAPathOfNames) {
    SceneObject& root = scene.CreateRoot("Car");
    SceneObject& body = root.CreateChild("Body");
    SceneObject& wheel = body.CreateChild("Wheel");
    root.CreateChild("Body2");

    EXPECT_EQ(root.Find("Body"), &body);
    EXPECT_EQ(root.Find("Body/Wheel"), &wheel);
    // The first name is matched against direct children only, and Wheel is a grandchild.
    EXPECT_EQ(root.Find("Wheel"), nullptr);
    EXPECT_EQ(root.Find("Body/Missing"), nullptr);
    // A trailing slash asks for a child with an empty name, which does not exist, so the result is
    // null and not Body.
    EXPECT_EQ(root.Find("Body/"), nullptr);
    // Searching from the scene, the path begins with the name of a root.
    EXPECT_EQ(scene.Find("Car/Body/Wheel"), &wheel);
    EXPECT_EQ(scene.Find("Car"), &root);
    EXPECT_EQ(scene.Find("Nope/Body"), nullptr);
}

TEST_F(SceneObjectTest, FindSearchesOnPastAFirstNameMatchWithoutThePath) {
    SceneObject& root = scene.CreateRoot("root");
    root.CreateChild("slot");
    SceneObject& second = root.CreateChild("slot");
    SceneObject& item = second.CreateChild("item");

    // Two children are called "slot" and the first has no "item". Stopping at the first match
    // would give null.
    EXPECT_EQ(root.Find("slot/item"), &item);
}

TEST_F(SceneObjectTest, ActiveInHierarchyFollowsEveryAncestor) {
    SceneObject& root = scene.CreateRoot("root");
    SceneObject& mid = root.CreateChild("mid");
    SceneObject& leaf = mid.CreateChild("leaf");

    root.SetActive(false);
    // ActiveSelf is the object's own flag and ignores its ancestors; ActiveInHierarchy needs the
    // whole chain to be on.
    EXPECT_TRUE(leaf.ActiveSelf());
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    EXPECT_FALSE(mid.ActiveInHierarchy());

    root.SetActive(true);
    mid.SetActive(false);
    EXPECT_TRUE(root.ActiveInHierarchy());
    EXPECT_FALSE(leaf.ActiveInHierarchy());
}

TEST_F(SceneObjectTest, ComponentLookupsWalkUpOrDownTheHierarchy) {
    SceneObject& root = scene.CreateRoot("root");
    Marker& onRoot = root.AddComponent<Marker>();
    SceneObject& child = root.CreateChild("child");
    SceneObject& hidden = root.CreateChild("hidden");
    Marker& onHidden = hidden.AddComponent<Marker>();
    hidden.SetActive(false);

    EXPECT_EQ(child.GetComponent<Marker>(), nullptr);
    // The object itself has no Marker, so the search goes on to the parent.
    EXPECT_EQ(child.GetComponentInParent<Marker>(), &onRoot);

    std::vector<Marker*> active;
    // The starting object is included in the results. Inactive objects are left out unless the
    // second argument is true.
    root.GetComponentsInChildren(active);
    EXPECT_EQ(active, (std::vector<Marker*>{&onRoot}));
    std::vector<Marker*> all;
    root.GetComponentsInChildren(all, true);
    EXPECT_EQ(all, (std::vector<Marker*>{&onRoot, &onHidden}));
}

// World poses are cached: every way of changing a transform or the hierarchy after a read must show in the next read.
TEST_F(SceneObjectTest, CachedWorldPosesFollowEveryChangeAboveThem) {
    SceneObject& root = scene.CreateRoot("Root");
    SceneObject& mid = root.CreateChild("Mid");
    SceneObject& leaf = mid.CreateChild("Leaf");
    SceneObject& other = scene.CreateRoot("Other");
    leaf.SetLocalPosition({1, 0, 0});
    struct Case {
        const char* change;
        std::function<void()> apply;
        Vec3 leafPosition;
    };
    // The cases build on one another and have to keep this order: each expected position assumes
    // the changes before it.
    const Case cases[] = {
        {"root moves",
         [&] {
             root.SetLocalPosition({0, 0, 10});
         },
         {1, 0, 10}},
        {"mid turns",
         [&] {
             // A quarter turn about y takes +x into -z, so the leaf's offset of 1 lowers z from 10
             // to 9.
             mid.SetLocalRotation(Quat::Euler({0, 90, 0}));
         },
         {0, 0, 9}},
        {"root scales",
         [&] {
             // The offset doubles to -2 while the root stays at 10, giving 8.
             root.SetLocalScale({2, 2, 2});
         },
         {0, 0, 8}},
        {"mid set by world position",
         [&] {
             // Under a root at z = 10 with scale 2, this gives mid a local z of -5. The
             // re-parenting case below keeps that local value and so expects -5.
             mid.SetPosition({0, 0, 0});
         },
         {0, 0, -2}},
        {"leaf moves itself",
         [&] {
             leaf.SetLocalPosition({0, 0, 0});
         },
         {0, 0, 0}},
        {"mid re-parented keeping its local pose", [&] { mid.SetParent(&other, false); }, {0, 0, -5}},
        {"other moves",
         [&] {
             other.SetPosition({5, 0, 0});
         },
         {5, 0, -5}},
        {"leaf moves to the roots keeping its pose", [&] { leaf.SetParent(nullptr); }, {5, 0, -5}},
        {"old parent moves without it",
         [&] {
             // The leaf is a root by now, so neither its position nor its version may change.
             other.SetPosition({-5, 0, 0});
         },
         {5, 0, -5}},
    };
    for (const Case& c : cases) {
        // The version is compared as well as the position. It must change even when the leaf moves
        // to the roots, although its world position stays the same there.
        const uint64_t before = leaf.PoseVersion();
        (void)leaf.Position();  // cached before the change
        c.apply();
        SCOPED_TRACE(c.change);
        ExpectNear(leaf.Position(), c.leafPosition);
        // Picks out the last case by its text, so renaming that case would turn the expectation
        // round.
        if (std::string(c.change) != "old parent moves without it") EXPECT_NE(leaf.PoseVersion(), before);
        else EXPECT_EQ(leaf.PoseVersion(), before);
    }
}

TEST_F(SceneObjectTest, CachedActivityFollowsAncestorsAndReparenting) {
    SceneObject& root = scene.CreateRoot("Root");
    SceneObject& mid = root.CreateChild("Mid");
    SceneObject& leaf = mid.CreateChild("Leaf");
    SceneObject& hidden = scene.CreateRoot("Hidden");
    hidden.SetActive(false);
    // The reads between the changes matter: they give a cached answer the chance to go stale
    // before the next change.
    EXPECT_TRUE(leaf.ActiveInHierarchy());
    root.SetActive(false);
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    root.SetActive(true);
    EXPECT_TRUE(leaf.ActiveInHierarchy());
    // Takes the leaf along under the inactive parent, though the leaf's own parent is unchanged.
    mid.SetParent(&hidden);
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    // Moves the leaf alone; mid stays under hidden and becomes active with it below.
    leaf.SetParent(&root);
    EXPECT_TRUE(leaf.ActiveInHierarchy());
    hidden.SetActive(true);
    EXPECT_TRUE(mid.ActiveInHierarchy());
}
