#include "platform/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/World.h"
#include "platform/reflect/TypeBuilder.h"

RACER_DEFINE_TYPE(platform::ParticleEmitter, "ParticleEmitter") {
    using P = platform::ParticleEmitter;
    type.Field("shape", &P::shape);
    type.Field("material", &P::material);
    type.Field("shapeSize", &P::shapeSize);
    type.Field("startSize", &P::startSize);
    type.Field("endSize", &P::endSize);
    type.Field("startColor", &P::startColor);
    type.Field("endColor", &P::endColor);
    type.Field("lifetime", &P::lifetime);
    type.Field("speed", &P::speed);
    type.Field("direction", &P::direction);
    type.Field("spreadDegrees", &P::spreadDegrees);
    type.Field("gravity", &P::gravity);
    type.Field("drag", &P::drag);
    type.Field("spinDegrees", &P::spinDegrees);
    type.Field("emitBox", &P::emitBox);
    type.Field("emitting", &P::emitting);
    type.Field("ratePerSecond", &P::ratePerSecond).Range(0, 1000);
    type.Field("ratePerMetre", &P::ratePerMetre).Range(0, 100);
    type.Field("maxParticles", &P::maxParticles).Range(0, P::kMaxParticlesLimit);
    type.Field("burstCount", &P::burstCount).Range(0, P::kMaxParticlesLimit);
    type.Operation("Emit", &P::Emit);
    type.Operation("EmitBurst", &P::EmitBurst);
    type.Operation("Play", &P::Play);
    type.Operation("Stop", &P::Stop);
    type.Operation("Clear", &P::Clear);
}

namespace platform {
namespace {

/// A finite value, or `fallback` for NaN and infinities.
float Finite(float value, float fallback = 0) { return std::isfinite(value) ? value : fallback; }

/// The float's bits; memcpy because the browser build's library has no std::bit_cast.
uint32_t BitsOf(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

}  // namespace

void ParticleEmitter::Awake() {
    // Own generator: the world's seed, the emitter's name and where it woke. The world's generator is only read.
    uint64_t h = Mix(0xC0FFEE5EEDull, GetWorld().Rng().CurrentSeed());
    for (char c : Owner().Name()) h = Mix(h, static_cast<unsigned char>(c));
    Vec3 p = Owner().Position();
    h = Mix(Mix(Mix(h, BitsOf(p.x)), BitsOf(p.y)), BitsOf(p.z));
    // Emitters side by side on one object throw different particles.
    const auto& siblings = Owner().Components();
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) h = Mix(h, i);
    random_.Seed(h);
    particles_.reserve(static_cast<size_t>(Capacity()));  // frames then never allocate
}

void ParticleEmitter::OnEnable() {
    hasLastPosition_ = false;
    pending_ = 0;
}

void ParticleEmitter::OnDisable() { particles_.clear(); }

void ParticleEmitter::Update() {
    // An idle burst emitter (no particles, not emitting, nothing owed per metre) has nothing to advance: most of a
    // level's emitters wait like this for a hit or a pickup, and must not cost a look at their pose every frame.
    if (particles_.empty() && !emitting && !(Finite(ratePerMetre) > 0)) {
        hasLastPosition_ = false;
        Sleep();  // until Emit, Play or a rate per metre gives it something to do
        return;
    }
    Simulate(GetWorld().Time().deltaTime);
}

int ParticleEmitter::Capacity() const { return std::clamp(maxParticles, 0, kMaxParticlesLimit); }

void ParticleEmitter::Simulate(float dt) {
    dt = std::max(0.0f, Finite(dt));
    const float keep = std::clamp(1.0f - Finite(drag) * dt, 0.0f, 1.0f);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return !(p.age < p.lifetime); });

    const Vec3 here = Owner().Position();
    float moved = hasLastPosition_ ? Distance(here, lastPosition_) : 0;
    lastPosition_ = here;
    hasLastPosition_ = true;
    if (!emitting) return;
    pending_ += std::max(0.0f, Finite(ratePerSecond)) * dt + std::max(0.0f, Finite(ratePerMetre)) * Finite(moved);
    // A jump (a teleport, a long stall) owes at most one full set, never a flood.
    pending_ = std::min(pending_, static_cast<float>(Capacity()));
    int due = static_cast<int>(pending_);
    pending_ -= static_cast<float>(due);
    Emit(due);
}

void ParticleEmitter::Emit(int count) {
    const int capacity = Capacity();
    count = std::min(count, capacity);
    if (count <= 0) return;
    const size_t room = static_cast<size_t>(capacity - count);
    if (particles_.size() > room)
        particles_.erase(particles_.begin(),
                         particles_.begin() + static_cast<std::ptrdiff_t>(particles_.size() - room));
    for (int i = 0; i < count; ++i) Spawn();
    Wake();
}

void ParticleEmitter::Spawn() {
    const SceneObject& o = Owner();
    Particle p;
    Vec3 offset{emitBox.x * (random_.Value() - 0.5f), emitBox.y * (random_.Value() - 0.5f),
                emitBox.z * (random_.Value() - 0.5f)};
    p.position = o.TransformPoint(offset);
    // A direction inside the cone of half-angle `spreadDegrees` around the main direction.
    Vec3 main = o.Rotation() * (direction.Magnitude() > 1e-6f ? direction.Normalized() : Vec3{0, 1, 0});
    Vec3 side = Cross(main, std::abs(main.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0}).Normalized();
    float tilt = std::clamp(Finite(spreadDegrees), 0.0f, 180.0f) * random_.Value();
    float turn = 360.0f * random_.Value();
    Vec3 dir = Quat::AngleAxis(turn, main) * (Quat::AngleAxis(tilt, side) * main);
    float lo = Finite(speed.x), hi = Finite(speed.y, lo);
    p.velocity = dir * random_.Range(std::min(lo, hi), std::max(lo, hi));
    float lifeLo = std::max(0.01f, Finite(lifetime.x, 1)), lifeHi = std::max(0.01f, Finite(lifetime.y, lifeLo));
    p.lifetime = random_.Range(std::min(lifeLo, lifeHi), std::max(lifeLo, lifeHi));
    p.spinAxis = random_.OnUnitSphere();
    p.spin = Finite(spinDegrees) * random_.Range(-1.0f, 1.0f);
    p.angle = 360.0f * random_.Value();
    particles_.push_back(p);
}

Vec3 ParticleEmitter::SizeOf(const Particle& p) const {
    float t = p.lifetime > 0 ? p.age / p.lifetime : 1;
    return shapeSize * std::max(0.0f, Lerp(Finite(startSize), Finite(endSize), t));
}

Color ParticleEmitter::ColorOf(const Particle& p) const {
    float t = Clamp01(p.lifetime > 0 ? p.age / p.lifetime : 1);
    Color base = material ? material->ShadedColor() : Color{};
    return {base.r * Lerp(startColor.r, endColor.r, t), base.g * Lerp(startColor.g, endColor.g, t),
            base.b * Lerp(startColor.b, endColor.b, t), base.a * Lerp(startColor.a, endColor.a, t)};
}

Quat ParticleEmitter::RotationOf(const Particle& p) const {
    return p.spin == 0 && p.angle == 0 ? Quat::Identity() : Quat::AngleAxis(p.angle, p.spinAxis);
}

}  // namespace platform
