#pragma once
// The live components of one type, so that a lookup made every frame need not walk the whole scene graph.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace platform {

class World;

/// Every awoken, not yet destroyed T of every world, in the order they awoke. A type joins from its Awake and
/// leaves from its destructor. Meant for types with a handful of live instances (cameras): leaving searches the list.
template <class T>
class ComponentRoster {
public:
    static void Join(T& component) {
        Leave(component);
        List().push_back(&component);
    }
    static void Leave(T& component) { std::erase(List(), &component); }

    /// Calls `visit(T&)` for each listed component that a walk of `world`'s loaded scenes would reach (one on an
    /// active object of a scene of `world`), in the order they awoke, not the scene graph's. `visit` must not
    /// create or destroy components of T.
    template <class Visit>
    static void VisitActive(const World& world, Visit&& visit) {
        for (T* component : List()) {
            if (!component->HasOwner()) continue;
            const SceneObject& owner = component->Owner();
            if (owner.GetWorld() == &world && owner.ActiveInHierarchy()) visit(*component);
        }
    }

private:
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
};

}  // namespace platform
