#pragma once
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Object.h"
#include "platform/core/Result.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/reflect/TypeInfo.h"

namespace platform::reflect {

/// Reads and writes the authored fields of one object by name, through the registry, for tests and tools that build
/// objects in code: the same fields content sets, with no setter per class. A field name the type does not have, or
/// a value of another C++ type than the member's, is a failure naming the type, the field and the alternatives.
/// A reference field also takes a plain pointer to an object of (a subclass of) its referenced type.
class FieldAccess {
public:
    explicit FieldAccess(Object& object) : object_(object) {}

    template <class T>
    Status Set(std::string_view field, const T& value) {
        using D = std::remove_cvref_t<T>;
        if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<D>>>) {
            return SetReference(field, value);
        } else {
            Result<void*> address = Locate(field, CppTypeId<D>(), MakeSlot<D>());
            if (!address) return address.Forward();
            *static_cast<D*>(*address) = value;
            object_.FieldWritten(field);
            return Status::Success();
        }
    }

    template <class T>
    [[nodiscard]] Result<T> Get(std::string_view field) const {
        Result<void*> address = Locate(field, CppTypeId<T>(), MakeSlot<T>());
        if (!address) return address.Forward();
        return *static_cast<const T*>(*address);
    }

    /// The member itself, for fields with no copy (callback lists) or for changing a list in place.
    template <class T>
    [[nodiscard]] Result<T*> Address(std::string_view field) {
        Result<void*> address = Locate(field, CppTypeId<T>(), MakeSlot<T>());
        if (!address) return address.Forward();
        return static_cast<T*>(*address);
    }

private:
    [[nodiscard]] Result<void*> Locate(std::string_view field, const void* cppType, const SlotInfo& wanted) const;
    Status SetReference(std::string_view field, const Object* target);

    Object& object_;
};

/// The slot's type as messages name it ("float", "32-bit signed integer", "reference to Collider").
[[nodiscard]] std::string SlotTypeName(const SlotInfo& slot);

}  // namespace platform::reflect

namespace platform {
using reflect::FieldAccess;
}
