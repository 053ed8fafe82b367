/*
 * Fills a pool with hidden template copies at start, lends them out by template name and takes
 * them back on a timer. Start and later growth both create copies through MakeCopy, and every
 * InstantiateItem overload gets its copy from GetPooledItem and activates it last. From Start on,
 * pooledItems runs parallel to poolingItems, so one index serves both. Activating a copy is what
 * marks it as taken, and hiding it is what frees it.
 */
#include "framework/pooling/PoolingSystem.h"
#include "platform/reflect/TypeBuilder.h"

#include "platform/content/TemplateInstantiator.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/log/Require.h"

namespace ZentroFramework::Game::Utilities {

using platform::Quat;
using platform::Ref;
using platform::SceneObject;
using platform::Vec3;

RACER_DEFINE_TYPE(ZentroFramework::Game::Utilities::PoolingSystem::PoolingItems, "PoolingSystem.PoolingItems") {
    type.Field("prefab", &PoolingItems::prefab).Required();
    type.Field("amount", &PoolingItems::amount).Range(0, 1000);  // objects made at start
}

RACER_DEFINE_TYPE(ZentroFramework::Game::Utilities::PoolingSystem, "PoolingSystem") {
    type.Field("poolingItems", &PoolingSystem::poolingItems).Range(0, 256);
    type.Field("defaultPoolAmount", &PoolingSystem::defaultPoolAmount).Range(0, 1000);
    type.Field("poolExpand", &PoolingSystem::poolExpand);
    // The cast picks the name-only overload; the bare member name would be ambiguous among the
    // four.
    type.Operation("InstantiateItem",
                   static_cast<SceneObject* (PoolingSystem::*)(const std::string&)>(&PoolingSystem::InstantiateItem));
    type.Operation("GetPooledItem", &PoolingSystem::GetPooledItem);
    type.Operation("DestroyItem", &PoolingSystem::DestroyItem);
}

Ref<PoolingSystem> PoolingSystem::Instance;

void PoolingSystem::Awake() { Instance = this; }

void PoolingSystem::Start() {
    // The inner lists are sized once, before the first MakeCopy appends to them, so entries must
    // be added before this runs.
    pooledItems.assign(poolingItems.size(), {});
    started_ = true;
    for (size_t i = 0; i < poolingItems.size(); ++i) {
        // With the initial default of 10, an amount of 0 makes 10 copies and an amount of 3 makes
        // 3. The first failed copy ends the entry's loop, as the others would lack the same
        // template.
        const int count = poolingItems[i].amount > 0 ? poolingItems[i].amount : defaultPoolAmount;
        for (int k = 0; k < count; ++k)
            if (!MakeCopy(i)) break;
    }
}

SceneObject* PoolingSystem::MakeCopy(size_t entry) {
    SceneObject* prefab = poolingItems[entry].prefab.Get();
    platform::Scene* scene = Owner().GetScene();
    // Content loading refuses an entry without a template; one made in code is skipped, reported once.
    static platform::RequireSite missingTemplate;
    if (!platform::Check(*this, prefab && scene, "pool entry " + std::to_string(entry) + " has no template",
                         missingTemplate))
        return nullptr;
    // A root copy at the template's own placement wakes like a fresh instance, then hides under the pool.
    SceneObject& copy = platform::content::Instantiate(*scene, *prefab);
    copy.SetActive(false);
    pooledItems[entry].emplace_back(&copy);
    copy.SetParent(&Owner(), true);
    return &copy;
}

// The copy comes back still inactive and so still counts as free: a second call before it is
// activated can return the same object.
SceneObject* PoolingSystem::GetPooledItem(const std::string& itemType) {
    if (!started_) return nullptr;
    for (size_t i = 0; i < poolingItems.size(); ++i) {
        SceneObject* prefab = poolingItems[i].prefab.Get();
        // The name compared is the template's, not the copy's, and it must match exactly. Entries
        // whose template is gone are passed over.
        if (!prefab || prefab->Name() != itemType) continue;
        // Only the first entry of a name is consulted.
        for (const auto& item : pooledItems[i])
            if (SceneObject* o = item.Get(); o && !o->ActiveInHierarchy()) return o;
        return poolExpand ? MakeCopy(i) : nullptr;
    }
    return nullptr;
}

SceneObject* PoolingSystem::InstantiateItem(const std::string& itemType) {
    SceneObject* obj = GetPooledItem(itemType);
    if (obj) obj->SetActive(true);
    return obj;
}

SceneObject* PoolingSystem::InstantiateItem(const std::string& itemType, Vec3 itemPosition) {
    SceneObject* obj = GetPooledItem(itemType);
    if (!obj) return nullptr;
    // Placement comes before activation, so code that runs on activation already sees the new
    // position.
    obj->SetPosition(itemPosition);
    obj->SetActive(true);
    return obj;
}

SceneObject* PoolingSystem::InstantiateItem(const std::string& itemType, Vec3 itemPosition, Quat itemRotation) {
    SceneObject* obj = GetPooledItem(itemType);
    if (!obj) return nullptr;
    obj->SetPosition(itemPosition);
    obj->SetRotation(itemRotation);
    obj->SetActive(true);
    return obj;
}

SceneObject* PoolingSystem::InstantiateItem(const std::string& itemType, Vec3 itemPosition, Quat itemRotation,
                                            SceneObject* myParent) {
    SceneObject* obj = GetPooledItem(itemType);
    if (!obj) return nullptr;
    obj->SetPosition(itemPosition);
    obj->SetRotation(itemRotation);
    // The position and rotation are world values, so they are set first and the move under the new
    // parent then preserves them.
    obj->SetParent(myParent, true);
    obj->SetActive(true);
    return obj;
}

void PoolingSystem::DestroyItem(SceneObject* myObject, float duration) {
    if (!myObject) return;
    Ref<SceneObject> pool(&Owner());
    Ref<SceneObject> item(myObject);
    // The timer captures references instead of pointers because either object may be destroyed
    // during the wait.
    GetWorld().After(duration, [pool, item] {
        SceneObject* p = pool.Get();
        SceneObject* o = item.Get();
        // A pool object that is about to be destroyed may still resolve, so that state is tested
        // separately; the item is then left where it is.
        if (!p || !o || p->IsDestroyRequested()) return;
        o->SetParent(p, true);
        o->SetActive(false);
    });
}

std::vector<SceneObject*> PoolingSystem::PooledItems(size_t index) const {
    std::vector<SceneObject*> out;
    if (index >= pooledItems.size()) return out;
    // Destroyed copies are left out, so the result can be shorter than the stored list.
    for (const auto& item : pooledItems[index])
        if (SceneObject* o = item.Get()) out.push_back(o);
    return out;
}

void PoolingSystem::AddItem(SceneObject* prefab, int amount) {
    PoolingItems item;
    item.prefab = prefab;
    item.amount = amount;
    poolingItems.push_back(item);
}

}  // namespace ZentroFramework::Game::Utilities
