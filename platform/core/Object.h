#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

namespace reflect {
class TypeInfo;
template <class C>
class TypeBuilder;
}  // namespace reflect

class Object;

/// Shared between an object and every reference to it; cleared when the object is freed.
struct ObjectHandle {
    Object* object = nullptr;
};

/// Base of every engine object that content can name: scene objects, components and data assets.
/// Non-copyable; references to it are held as `Ref<T>`, which reads as null once the object is gone.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    [[nodiscard]] const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// Unique per run, in creation order.
    [[nodiscard]] uint64_t InstanceId() const { return id_; }
    [[nodiscard]] const std::shared_ptr<ObjectHandle>& Handle() const { return handle_; }

    /// The registered type of the most derived class.
    [[nodiscard]] virtual const reflect::TypeInfo& GetType() const;
    static const reflect::TypeInfo& StaticType();
    using Super = void;
    static void DescribeType(reflect::TypeBuilder<Object>& type);

    /// Called after a field of this object was written by name (reflection); a class whose fields feed a cache
    /// notes the change here. The base does nothing.
    virtual void FieldWritten(std::string_view field) { (void)field; }

    /// True from the moment destruction was requested until the object is freed.
    [[nodiscard]] bool IsDestroyRequested() const { return destroyRequested_; }

protected:
    void MarkDestroyRequested() { destroyRequested_ = true; }
    friend class World;

private:
    std::string name_;
    uint64_t id_;
    bool destroyRequested_ = false;
    std::shared_ptr<ObjectHandle> handle_;
};

/// Untyped weak reference to an object; null once the object is freed.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* object) { Reset(object); }
    void Reset(const Object* object = nullptr) { handle_ = object ? object->Handle() : nullptr; }
    [[nodiscard]] Object* GetObject() const { return handle_ ? handle_->object : nullptr; }
    explicit operator bool() const { return GetObject() != nullptr; }
    bool operator==(const RefBase& o) const { return GetObject() == o.GetObject(); }

private:
    std::shared_ptr<ObjectHandle> handle_;
};

/// Weak typed reference to an engine object, as authored fields hold them.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* object) : RefBase(object) {}
    [[nodiscard]] T* Get() const { return static_cast<T*>(GetObject()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    operator T*() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
};

}  // namespace platform
