/*
 * Gives each object its id and the shared handle its references read; the destructor clears that
 * handle, so references that outlive the object see null.
 */
#include "platform/core/Object.h"
#include "platform/reflect/TypeBuilder.h"

#include "platform/reflect/TypeInfo.h"

namespace platform {

namespace {
uint64_t g_nextInstanceId = 1;
}

Object::Object() : id_(g_nextInstanceId++), handle_(std::make_shared<ObjectHandle>()) { handle_->object = this; }

Object::~Object() { handle_->object = nullptr; }

const reflect::TypeInfo& Object::GetType() const { return StaticType(); }

RACER_DEFINE_TYPE(platform::Object, "Object") {}

}  // namespace platform
