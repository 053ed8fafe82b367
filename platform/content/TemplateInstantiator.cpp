/*
 * Copies an object tree and makes the copy refer to itself. The tree is cloned, each original is
 * paired with its copy in a map, and the fields of the copied components are then searched for
 * callback arguments that still point at an original. The last step looks targets up in the map,
 * so the pairing has to be complete before it starts. The Instantiate overloads decide where the
 * finished copy is attached.
 */
#include "platform/content/TemplateInstantiator.h"

#include "platform/core/Clone.h"
#include "platform/core/Component.h"
#include "platform/reflect/CallbackList.h"

namespace platform::content {

namespace {

using reflect::Kind;
using reflect::SlotInfo;

// Pairs each original with its copy; the copy has the same shape (every template component is creatable).
void MapTrees(const SceneObject& original, SceneObject& copy, CopyMap& copies) {
    copies[&original] = &copy;
    const auto& from = original.Components();
    const auto& to = copy.Components();
    // Two indexes let the copy lack components: with originals A, B, C and copies A, C, B is
    // passed over while j stays at 1, and C then meets C. A component passed over gets no map
    // entry.
    for (size_t i = 0, j = 0; i < from.size() && j < to.size(); ++i) {
        if (&from[i]->GetType() != &to[j]->GetType()) continue;  // a component the copy could not make
        copies[from[i].get()] = to[j].get();
        ++j;
    }
    for (size_t i = 0; i < original.ChildCount() && i < copy.ChildCount(); ++i)
        MapTrees(*original.Child(i), *copy.Child(i), copies);
}

// Fixed object arguments of wired callbacks are references too: point them at the copy when they point inside.
void RelinkArguments(const SlotInfo& slot, void* address, const CopyMap& copies) {
    switch (slot.kind) {
        case Kind::CallbackList:
            for (auto& call : static_cast<reflect::CallbackListBase*>(address)->Wired()) {
                if (!std::holds_alternative<Object*>(call.fixedArgument)) continue;
                Object* target = call.fixedObject.GetObject();
                auto it = target ? copies.find(target) : copies.end();
                // A null target, or one outside the copied tree, is left as it is.
                if (it == copies.end()) continue;
                // The argument and its object handle are changed together so that both name the
                // same copy.
                call.fixedArgument = it->second;
                call.fixedObject.Reset(it->second);
            }
            break;
        case Kind::List:
            // Lists and structs are searched recursively, since a callback list can sit inside
            // either. A slot without the needed access functions is skipped.
            if (!slot.element || !slot.listSize || !slot.listAt) break;
            for (size_t i = 0, n = slot.listSize(address); i < n; ++i)
                RelinkArguments(*slot.element, slot.listAt(address, i), copies);
            break;
        case Kind::Struct:
            if (!slot.refType) break;
            for (const reflect::FieldInfo* f : slot.refType().AllFields())
                RelinkArguments(f->slot, f->address(address), copies);
            break;
        default: break;
    }
}

}  // namespace

std::unique_ptr<SceneObject> CopyTemplate(const SceneObject& prototype, CopyMap& copies) {
    std::unique_ptr<SceneObject> copy = CloneSceneObject(prototype);
    MapTrees(prototype, *copy, copies);
    // Visits every entry of `copies`, including any the caller had put there beforehand.
    for (const auto& [original, made] : copies) {
        auto* component = dynamic_cast<Component*>(made);
        if (!component) continue;
        // The untyped address is taken from the Object base; taken from the Component pointer it
        // could differ if the two bases lie apart in memory.
        void* instance = static_cast<Object*>(component);
        for (const reflect::FieldInfo* f : component->GetType().AllFields())
            RelinkArguments(f->slot, f->address(instance), copies);
    }
    return copy;
}

SceneObject& Instantiate(World& world, const SceneObject& prototype, SceneObject* parent) {
    // With a parent given, the world is not consulted at all.
    if (parent) {
        CopyMap copies;
        return parent->AddChild(CopyTemplate(prototype, copies));
    }
    return Instantiate(world.ActiveScene(), prototype);
}

SceneObject& Instantiate(Scene& scene, const SceneObject& prototype) {
    CopyMap copies;
    return scene.AddRoot(CopyTemplate(prototype, copies));
}

}  // namespace platform::content
