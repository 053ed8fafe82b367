/*
 * Duplicates a scene-object tree in two passes that share one map from originals to copies.
 * CopyTree builds the objects and components, fills the map and queues each component pair.
 * CloneSceneObject then copies the registered fields of those pairs through CopySlot, which
 * recurses into lists and structs and sends references through Relink. The map has to be complete
 * before any field is copied, since a field may refer to something later in the tree.
 */
#include "platform/core/Clone.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/log/Logger.h"
#include "platform/reflect/CallbackList.h"

namespace platform {

namespace {

using reflect::Kind;
using reflect::SlotInfo;
using Remap = std::unordered_map<const Object*, Object*>;

// A target missing from the map lies outside the copied tree, or its component could not be
// created, so the original pointer is kept.
Object* Relink(Object* target, const Remap& remap) {
    auto it = remap.find(target);
    return it == remap.end() ? target : it->second;
}

template <class T>
void CopyAs(const void* src, void* dst) {
    *static_cast<T*>(dst) = *static_cast<const T*>(src);
}

/// A field of one of the value-type table's types; integers keep the field's own width.
template <class T>
void CopyPlain(const SlotInfo& slot, const void* src, void* dst) {
    // Copying just intBytes keeps a narrow integer from overwriting the member next to it: a
    // two-byte field moves two bytes.
    if constexpr (std::is_same_v<T, reflect::Integer>) std::memcpy(dst, src, slot.intBytes);
    else CopyAs<T>(src, dst);
}

void CopySlot(const SlotInfo& slot, const void* src, void* dst, const Remap& remap) {
    switch (slot.kind) {
#define RACER_COPY_PLAIN_SLOT(K, Type, name, how) \
    case Kind::K: CopyPlain<Type>(slot, src, dst); break;
        RACER_VALUE_TYPES(RACER_COPY_PLAIN_SLOT)
#undef RACER_COPY_PLAIN_SLOT
        case Kind::Enum: std::memcpy(dst, src, sizeof(int32_t)); break;
        case Kind::Ref: {
            Object* target = static_cast<const RefBase*>(src)->GetObject();
            static_cast<RefBase*>(dst)->Reset(target ? Relink(target, remap) : nullptr);
            break;
        }
        case Kind::CallbackList: {
            const auto& from = *static_cast<const reflect::CallbackListBase*>(src);
            auto& to = *static_cast<reflect::CallbackListBase*>(dst);
            // The assignment brings over calls that still point at the originals; the loop below
            // redirects them one by one.
            to.Wired() = from.Wired();
            for (auto& call : to.Wired()) {
                if (Object* target = call.target.GetObject()) call.target.Reset(Relink(target, remap));
                // An object argument is held twice, in fixedObject and in the fixedArgument
                // variant, so both change together. When the variant holds another type, it must
                // not be replaced by a pointer.
                if (Object* fixed = call.fixedObject.GetObject();
                    fixed && std::holds_alternative<Object*>(call.fixedArgument)) {
                    Object* relinked = Relink(fixed, remap);
                    call.fixedObject.Reset(relinked);
                    call.fixedArgument = relinked;
                }
            }
            break;
        }
        case Kind::List: {
            if (!slot.element || !slot.listSize || !slot.listResize || !slot.listAt) break;
            const size_t n = slot.listSize(src);
            // Resizing first gives every index a destination element and drops surplus ones the
            // new component's constructor may have put there.
            slot.listResize(dst, n);
            auto* source = const_cast<void*>(src);  // listAt only reads through it here
            for (size_t i = 0; i < n; ++i) CopySlot(*slot.element, slot.listAt(source, i), slot.listAt(dst, i), remap);
            break;
        }
        case Kind::Struct: {
            if (!slot.refType) break;
            for (const reflect::FieldInfo* f : slot.refType().AllFields())
                CopySlot(f->slot, f->address(const_cast<void*>(src)), f->address(dst), remap);
            break;
        }
        default: break;
    }
}

struct PendingComponent {
    const Component* source;
    Component* copy;
};

std::unique_ptr<SceneObject> CopyTree(const SceneObject& source, Remap& remap, std::vector<PendingComponent>& pending) {
    auto copy = std::make_unique<SceneObject>(source.Name());
    copy->SetTag(source.Tag());
    copy->SetLayer(source.Layer());
    copy->SetActive(source.ActiveSelf());
    copy->SetLocalPosition(source.LocalPosition());
    copy->SetLocalRotation(source.LocalRotation());
    copy->SetLocalScale(source.LocalScale());
    remap[&source] = copy.get();
    for (const auto& component : source.Components()) {
        const reflect::TypeInfo& type = component->GetType();
        std::unique_ptr<Object> made = type.create ? type.create() : nullptr;
        // The cast is tested while made still owns the object, so one that is not a Component is
        // freed on the continue; ownership is released only after success.
        auto* asComponent = dynamic_cast<Component*>(made.get());
        if (!asComponent) {
            Logger::Instance().Error("Cannot copy component of type " + type.name + ": the type cannot be created",
                                     &source);
            continue;
        }
        made.release();
        asComponent->SetName(component->Name());
        // The copy has no owner yet, so this stores the flag without running OnEnable or
        // OnDisable.
        asComponent->SetEnabled(component->Enabled());
        Component& added = copy->AddComponent(std::unique_ptr<Component>(asComponent));
        remap[component.get()] = &added;
        pending.push_back({component.get(), &added});
    }
    for (const auto& child : source.Children()) copy->AddChild(CopyTree(*child, remap, pending));
    return copy;
}

}  // namespace

std::unique_ptr<SceneObject> CloneSceneObject(const SceneObject& source) {
    Remap remap;
    std::vector<PendingComponent> pending;
    std::unique_ptr<SceneObject> copy = CopyTree(source, remap, pending);
    // Fields last, once every object of the copy exists to be linked to.
    for (const auto& [from, to] : pending) {
        const reflect::TypeInfo& type = from->GetType();
        // A void pointer carries no type, so both sides go through Object* first to give the field
        // accessors the same base address.
        void* src = static_cast<Object*>(const_cast<Component*>(from));
        void* dst = static_cast<Object*>(to);
        for (const reflect::FieldInfo* f : type.AllFields()) CopySlot(f->slot, f->address(src), f->address(dst), remap);
    }
    return copy;
}

}  // namespace platform
