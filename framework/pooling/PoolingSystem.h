#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

namespace ZentroFramework::Game::Utilities {

/// Keeps ready-made hidden copies of templates under its own scene object and hands them out by template name.
/// A pooled copy is free while it is not active in the hierarchy and in use otherwise; the pool keeps no other record.
/// Templates are scene objects (usually detached prototypes that content holds); copies are made with
/// platform::content::Instantiate. Requests before the pool started return none.
class PoolingSystem : public platform::Component {
    RACER_OBJECT(PoolingSystem, platform::Component)

public:
    /// One pool entry: the template and how many copies to make at start (0 or less: `defaultPoolAmount`).
    struct PoolingItems {
        RACER_STRUCT(PoolingItems)
        platform::Ref<platform::SceneObject> prefab;
        int amount = 0;

        [[nodiscard]] platform::SceneObject* Prefab() const { return prefab.Get(); }
        [[nodiscard]] int Amount() const { return amount; }
    };

    /// The pool that woke last; never cleared (it reads null once that pool is freed).
    static platform::Ref<PoolingSystem> Instance;

    /// A free copy of the first entry whose template is named `itemType`, activated; none when no entry matches or
    /// the pool is dry and may not grow.
    platform::SceneObject* InstantiateItem(const std::string& itemType);
    /// The same, first placed at the world position.
    platform::SceneObject* InstantiateItem(const std::string& itemType, platform::Vec3 itemPosition);
    /// The same, first placed at the world position, then the world rotation.
    platform::SceneObject* InstantiateItem(const std::string& itemType, platform::Vec3 itemPosition,
                                           platform::Quat itemRotation);
    /// The same, placed, then moved under `myParent` keeping that world placement.
    platform::SceneObject* InstantiateItem(const std::string& itemType, platform::Vec3 itemPosition,
                                           platform::Quat itemRotation, platform::SceneObject* myParent);
    /// A free copy, not activated by this call; grows the pool by one copy when all are in use and `poolExpand`.
    platform::SceneObject* GetPooledItem(const std::string& itemType);
    /// After `duration` seconds puts `myObject` back under the pool (keeping its world placement) and hides it;
    /// nothing happens if the pool's object or `myObject` is gone by then.
    void DestroyItem(platform::SceneObject* myObject, float duration);

    [[nodiscard]] const std::vector<PoolingItems>& Items() const { return poolingItems; }
    /// Pooled copies of entry `index` (empty before start or for an index out of range).
    [[nodiscard]] std::vector<platform::SceneObject*> PooledItems(size_t index) const;
    [[nodiscard]] bool HasStarted() const { return started_; }
    [[nodiscard]] int DefaultPoolAmount() const { return defaultPoolAmount; }
    [[nodiscard]] bool PoolExpand() const { return poolExpand; }

    /// Code-side authoring, for tests and tools; takes effect at start.
    void AddItem(platform::SceneObject* prefab, int amount);
    void SetDefaultPoolAmount(int amount) { defaultPoolAmount = amount; }
    void SetPoolExpand(bool expand) { poolExpand = expand; }

    void Awake() override;
    void Start() override;

private:
    platform::SceneObject* MakeCopy(size_t entry);

    std::vector<PoolingItems> poolingItems;
    std::vector<std::vector<platform::Ref<platform::SceneObject>>> pooledItems;
    int defaultPoolAmount = 10;
    bool poolExpand = true;
    bool started_ = false;
};

}  // namespace ZentroFramework::Game::Utilities
