/*
 * Checks the searches for components across a whole world. FindComponents collects matches scene
 * by scene with a parent before its child, and FindComponent returns the first enabled match or
 * null.
 */
#include "platform/core/FindComponents.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class Marker : public Component {};

TEST(FindComponentsTest, WalksEveryLoadedSceneInOrder) {
    World world;
    Scene& a = world.CreateScene("A");
    Scene& b = world.CreateScene("B");
    SceneObject& root = a.CreateRoot("Root");
    Marker& first = root.AddComponent<Marker>();
    Marker& nested = root.CreateChild("Child").AddComponent<Marker>();
    Marker& other = b.CreateRoot("Other").AddComponent<Marker>();
    SceneObject& hidden = b.CreateRoot("Hidden");
    Marker& inactive = hidden.AddComponent<Marker>();
    hidden.SetActive(false);
    EXPECT_EQ(FindComponents<Marker>(world), (std::vector<Marker*>{&first, &nested, &other}));
    // The second argument lets in components on inactive objects. Hidden is the last root of the
    // last scene, so its marker comes last.
    EXPECT_EQ(FindComponents<Marker>(world, true), (std::vector<Marker*>{&first, &nested, &other, &inactive}));
}

TEST(FindComponentsTest, FirstSkipsDisabledComponents) {
    World world;
    Marker& off = world.CreateObject("Off").AddComponent<Marker>();
    // Created first, so it would be the result if disabled components counted.
    off.SetEnabled(false);
    Marker& on = world.CreateObject("On").AddComponent<Marker>();
    EXPECT_EQ(FindComponent<Marker>(world), &on);
    on.SetEnabled(false);
    EXPECT_EQ(FindComponent<Marker>(world), nullptr);
}

}  // namespace
