/*
 * Pins down who holds the static VFXSpawner::Instance: a spawner claims it on first load if it is
 * empty, keeps it against later ones, and leaves it empty when destroyed. Each test builds its own
 * world, but Instance is shared by both.
 */
#include "vehicle/camera/VFXSpawner.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"

TEST(VFXSpawnerTest, TheFirstLoadedSpawnerKeepsInstanceUntilItIsDestroyed) {
    platform::World world;
    world.CreateScene("Effects");
    auto& first = world.CreateObject("First").AddComponent<VFXSpawner>();
    EXPECT_EQ(VFXSpawner::Instance.Get(), &first);

    platform::SceneObject& later = world.CreateObject("Second");
    // Deactivated before the component is added, so the second spawner loads only at
    // SetActive(true), when the first already holds Instance.
    later.SetActive(false);
    auto& second = later.AddComponent<VFXSpawner>();
    later.SetActive(true);
    EXPECT_EQ(VFXSpawner::Instance.Get(), &first) << "a second spawner in the same run leaves the first";

    world.Destroy(&first.Owner());
    world.Frame(0.02f);
    EXPECT_EQ(VFXSpawner::Instance.Get(), nullptr) << "never handed on, but reads empty once its holder is gone";
    auto& third = world.CreateObject("Third").AddComponent<VFXSpawner>();
    EXPECT_EQ(VFXSpawner::Instance.Get(), &third);
    // The second spawner is still alive here, yet it was passed over: only a spawner that loads
    // while Instance is empty takes it.
    EXPECT_NE(VFXSpawner::Instance.Get(), &second);
}

TEST(VFXSpawnerTest, ASpawnerRegistersWhenItFirstLoadsNotWhileItsObjectIsStillInactive) {
    platform::World world;
    world.CreateScene("Effects");
    platform::SceneObject& holder = world.CreateObject("Holder");
    // A spawner is created and destroyed first so that Instance is known to be empty; the null
    // check on the dormant spawner would otherwise prove little.
    holder.AddComponent<VFXSpawner>();
    world.Destroy(&holder);
    world.Frame(0.02f);
    ASSERT_EQ(VFXSpawner::Instance.Get(), nullptr);

    platform::SceneObject& dormant = world.CreateObject("Dormant");
    dormant.SetActive(false);
    auto& spawner = dormant.AddComponent<VFXSpawner>();
    EXPECT_EQ(VFXSpawner::Instance.Get(), nullptr);
    dormant.SetActive(true);
    EXPECT_EQ(VFXSpawner::Instance.Get(), &spawner);
}
