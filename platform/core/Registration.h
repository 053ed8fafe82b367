#pragma once
#include <cstdint>
#include <memory>
#include <typeindex>

namespace platform {

class World;
class System;

/// Keeps one service registered in its world; unregisters it on destruction (or Reset) only if it is still the
/// registered one, and does nothing once the world is gone. Move-only.
class ServiceRegistration {
public:
    ServiceRegistration() = default;
    ServiceRegistration(std::weak_ptr<World*> world, std::type_index type, uint64_t id)
        : world_(std::move(world)), type_(type), id_(id) {}
    ~ServiceRegistration() { Reset(); }
    ServiceRegistration(ServiceRegistration&& other) noexcept { *this = std::move(other); }
    ServiceRegistration& operator=(ServiceRegistration&& other) noexcept;
    ServiceRegistration(const ServiceRegistration&) = delete;
    ServiceRegistration& operator=(const ServiceRegistration&) = delete;

    /// Unregisters now, if still registered.
    void Reset();
    /// True while this handle's service is the one the world serves for its type.
    [[nodiscard]] bool IsRegistered() const;

private:
    std::weak_ptr<World*> world_;
    std::type_index type_{typeid(void)};
    uint64_t id_ = 0;
};

/// Keeps one system in its world's frame loop; removes it on destruction (or Reset), and does nothing once the
/// world is gone. Move-only.
class SystemRegistration {
public:
    SystemRegistration() = default;
    SystemRegistration(std::weak_ptr<World*> world, System* system) : world_(std::move(world)), system_(system) {}
    ~SystemRegistration() { Reset(); }
    SystemRegistration(SystemRegistration&& other) noexcept { *this = std::move(other); }
    SystemRegistration& operator=(SystemRegistration&& other) noexcept;
    SystemRegistration(const SystemRegistration&) = delete;
    SystemRegistration& operator=(const SystemRegistration&) = delete;

    /// Removes the system from the loop now.
    void Reset();

private:
    std::weak_ptr<World*> world_;
    System* system_ = nullptr;
};

}  // namespace platform
