#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/render/Material.h"
#include "platform/render/PrimitiveShape.h"

namespace platform {

/// One live particle, in world space.
struct Particle {
    Vec3 position;
    Vec3 velocity;
    Vec3 spinAxis{0, 1, 0};
    float spin = 0;   ///< degrees per second
    float angle = 0;  ///< degrees about spinAxis
    float age = 0;    ///< seconds since emission
    float lifetime = 1;
};

/// Short-lived drawn shapes thrown from the owner: a burst on Emit, a steady stream while `emitting` (per second
/// and per metre the owner moves). Each particle flies under gravity and drag, and its size and colour go from the
/// start to the end values over its life; it is drawn like a MeshRenderer with the shared material, tinted.
/// Purely visual: no colliders, no physics, and its randomness comes from a generator of its own seeded from the
/// world's seed (never drawn from the world's generator), so races do not change when effects play.
class ParticleEmitter : public Component {
    RACER_OBJECT(ParticleEmitter, Component)

public:
    static constexpr int kMaxParticlesLimit = 1024;

    void Awake() override;
    void OnEnable() override;
    /// Stops drawing what is in flight: a hidden emitter shows nothing when it comes back.
    void OnDisable() override;
    void Update() override;

    /// Throws `count` particles at once (bounded by `maxParticles`, the oldest make room); negatives do nothing.
    void Emit(int count);
    /// Throws the authored `burstCount` particles: what game code calls on an event.
    void EmitBurst() { Emit(burstCount); }
    /// Starts the steady stream.
    void Play() {
        emitting = true;
        Wake();
    }
    /// Stops the steady stream; particles in flight live out their lives.
    void Stop() { emitting = false; }
    /// Removes every particle in flight.
    void Clear() { particles_.clear(); }
    /// Advances the particles by `dt` seconds and emits the stream's share; Update calls it with the frame time.
    void Simulate(float dt);

    [[nodiscard]] const std::vector<Particle>& Particles() const { return particles_; }
    /// The drawn full extents of `p` at its age: `shapeSize` times the size over life.
    [[nodiscard]] Vec3 SizeOf(const Particle& p) const;
    /// The tint of `p` at its age: the material's colour times the colour over life.
    [[nodiscard]] Color ColorOf(const Particle& p) const;
    [[nodiscard]] Quat RotationOf(const Particle& p) const;

    [[nodiscard]] PrimitiveShape Shape() const { return shape; }
    [[nodiscard]] Material* SharedMaterial() const { return material.Get(); }
    void SetSharedMaterial(Material* value) { material = value; }
    [[nodiscard]] bool IsEmitting() const { return emitting; }
    void SetRatePerSecond(float value) { ratePerSecond = value; }
    void SetRatePerMetre(float value) {
        ratePerMetre = value;
        Wake();
    }
    void SetLifetime(Vec2 minMax) { lifetime = minMax; }
    void SetSpeed(Vec2 minMax) { speed = minMax; }
    void SetDirection(Vec3 value) { direction = value; }
    void SetSpreadDegrees(float value) { spreadDegrees = value; }
    void SetGravity(Vec3 value) { gravity = value; }
    void SetDrag(float value) { drag = value; }
    void SetSizeOverLife(float start, float end) {
        startSize = start;
        endSize = end;
    }
    void SetColorOverLife(Color start, Color end) {
        startColor = start;
        endColor = end;
    }
    void SetMaxParticles(int value) {
        maxParticles = value;
        particles_.reserve(static_cast<size_t>(Capacity()));
    }
    void SetBurstCount(int value) { burstCount = value; }
    void SetEmitBox(Vec3 value) { emitBox = value; }

private:
    void Spawn();
    [[nodiscard]] int Capacity() const;

    PrimitiveShape shape = PrimitiveShape::Sphere;
    Ref<Material> material;
    Vec3 shapeSize = Vec3::One();
    float startSize = 0.3f;
    float endSize = 0.0f;
    Color startColor;
    Color endColor{1, 1, 1, 0};
    Vec2 lifetime{0.6f, 1.0f};
    Vec2 speed{1.0f, 3.0f};
    /// Local-space main direction of flight; particles spread around it by up to `spreadDegrees`.
    Vec3 direction{0, 1, 0};
    float spreadDegrees = 30;
    Vec3 gravity{0, -9.81f, 0};
    /// Fraction of velocity lost per second.
    float drag = 0;
    /// Degrees per second, the most a particle spins.
    float spinDegrees = 0;
    /// Local-space box particles start in (full extents); zero starts them all at the owner's position.
    Vec3 emitBox;
    bool emitting = false;
    float ratePerSecond = 0;
    float ratePerMetre = 0;
    int maxParticles = 128;
    int burstCount = 20;

    std::vector<Particle> particles_;
    Random random_;
    float pending_ = 0;  ///< fractional particles owed by the stream
    Vec3 lastPosition_;
    bool hasLastPosition_ = false;
};

}  // namespace platform
