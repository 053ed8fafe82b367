/*
 * Implements move and release for the two handles that tie a service or a system to its world.
 * Each holds a weak pointer, so once the world's side has expired a release only clears the
 * handle.
 */
#include "platform/core/Registration.h"

#include "platform/core/World.h"

namespace platform {

ServiceRegistration& ServiceRegistration::operator=(ServiceRegistration&& other) noexcept {
    if (this == &other) return *this;
    // Gives up the current registration first; overwritten, it would have no handle left to remove
    // it.
    Reset();
    world_ = std::move(other.world_);
    type_ = other.type_;
    id_ = other.id_;
    other.world_.reset();
    // An id of 0 marks an empty handle, so the moved-from one unregisters nothing.
    other.id_ = 0;
    return *this;
}

void ServiceRegistration::Reset() {
    if (id_ == 0) return;
    if (auto world = world_.lock()) (*world)->UnregisterService(type_, id_);
    world_.reset();
    id_ = 0;
}

bool ServiceRegistration::IsRegistered() const {
    auto world = world_.lock();
    return world && id_ != 0 && (*world)->IsServiceRegistration(type_, id_);
}

SystemRegistration& SystemRegistration::operator=(SystemRegistration&& other) noexcept {
    if (this == &other) return *this;
    Reset();
    world_ = std::move(other.world_);
    system_ = other.system_;
    other.world_.reset();
    other.system_ = nullptr;
    return *this;
}

void SystemRegistration::Reset() {
    if (!system_) return;
    if (auto world = world_.lock()) (*world)->RemoveSystem(system_);
    world_.reset();
    system_ = nullptr;
}

}  // namespace platform
