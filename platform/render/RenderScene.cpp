/*
 * Flattens a world into a DrawList for one view. Collect finds the camera, fills in the sky, fog
 * and light values, builds a world-space frustum, then turns enabled components into items or
 * counts them in `culled`. The public overloads all end up in Collect and differ in whether a
 * StaticScenery may take over renderers. A list can be refilled call after call, but AddMesh
 * stores the address of its mesh, so that mesh has to outlive the list's use.
 */
#include "platform/render/RenderScene.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/StaticScenery.h"
#include "platform/render/TrackRenderer.h"
#include "platform/render/VirtualCameraBrain.h"
#include "platform/render/VisitComponents.h"

namespace platform {
namespace {

const Color kDefaultGrey{0.7f, 0.7f, 0.7f, 1.0f};

/// Clip-space test of a bounding sphere against the six frustum planes (Gribb-Hartmann extraction).
class Frustum {
public:
    // Adds and subtracts each of the first three matrix rows to and from the fourth, so i = 0 with
    // sign 1 gives the plane x + w >= 0. Inside is the positive side.
    explicit Frustum(const Matrix4& viewProjection) {
        const Matrix4& m = viewProjection;
        size_t n = 0;
        for (int i = 0; i < 3; ++i)
            for (int sign : {1, -1}) {
                Plane p{m.At(3, 0) + sign * m.At(i, 0), m.At(3, 1) + sign * m.At(i, 1), m.At(3, 2) + sign * m.At(i, 2),
                        m.At(3, 3) + sign * m.At(i, 3)};
                // With a unit normal the plane equation yields a distance, which Intersects can
                // compare with a radius. A zero normal stays as it is to avoid dividing by zero.
                float len = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
                if (len > 0) p = {p.a / len, p.b / len, p.c / len, p.d / len};
                planes_[n++] = p;
            }
    }
    // Conservative: a sphere just outside a frustum corner may still pass. A NaN centre also
    // passes, since its comparisons are all false.
    [[nodiscard]] bool Intersects(Vec3 c, float r) const {
        for (const Plane& p : planes_)
            if (p.a * c.x + p.b * c.y + p.c * c.z + p.d < -r) return false;
        return true;
    }

private:
    struct Plane {
        float a, b, c, d;
    };
    std::array<Plane, 6> planes_{};
};

// Overwrites the item's colour, so callers with their own tint or alpha set it afterwards. A null
// material leaves the texture fields at their defaults.
void SetMaterial(DrawItem& item, const Material* material) {
    item.material = material;
    if (!material) {
        item.color = kDefaultGrey;
        return;
    }
    item.color = material->ShadedColor();
    item.texture = material->ShadedTexture();
    item.textureTiling = material->TextureTiling();
}

// The bounds are tested untransformed and `model` is left at its default, so the vertices must
// already be in world space.
void AddMesh(DrawList& list, const Frustum& frustum, const Mesh& mesh, const Material* material, const Object* source) {
    if (mesh.Empty()) return;
    MeshBounds b = ComputeBounds(mesh);
    if (!frustum.Intersects(b.center, b.radius)) {
        ++list.culled;
        return;
    }
    DrawItem& item = list.items.emplace_back();
    item.mesh = &mesh;
    SetMaterial(item, material);
    item.source = source;
    item.boundsCenter = b.center;
    item.boundsRadius = b.radius;
}

void AddRenderer(DrawList& list, const Frustum& frustum, const MeshRenderer& r) {
    const SceneObject& o = r.Owner();
    Vec3 size = Scale(r.Size(), o.LossyScale());
    Vec3 centre = o.TransformPoint(r.Center());
    // Half the box's diagonal encloses the shape at any rotation: extents (2, 3, 6) give 3.5.
    float radius = 0.5f * size.Magnitude();
    const float far = r.CullDistance();
    // Squared distances avoid a root: with a limit of 50, a centre 60 away is dropped because 3600
    // > 2500.
    if (!frustum.Intersects(centre, radius) || (far > 0 && (centre - list.cameraPosition).SqrMagnitude() > far * far)) {
        ++list.culled;
        return;
    }
    DrawItem& item = list.items.emplace_back();
    item.shape = r.Shape();
    item.size = size;
    item.model = Matrix4::TRS(centre, o.Rotation(), size);
    SetMaterial(item, r.SharedMaterial());
    item.source = &r;
    item.boundsCenter = centre;
    item.boundsRadius = radius;
}

/// The shadow as a Plane lying on the ground, its colour's alpha faded with its owner's height; skipped when faded
/// out.
void AddShadow(DrawList& list, const Frustum& frustum, const BlobShadow& shadow) {
    const BlobShadowPose pose = shadow.Pose();
    // Written as negated comparisons so that NaN is rejected too.
    if (!(pose.alpha > 0.004f) || !(pose.size.x > 0) || !(pose.size.y > 0)) return;
    const Vec3 size{pose.size.x, 0, pose.size.y};
    const float radius = 0.5f * size.Magnitude();
    // An infinite radius would pass every plane test, hence the separate check.
    if (!std::isfinite(radius) || !frustum.Intersects(pose.position, radius)) {
        ++list.culled;
        return;
    }
    DrawItem& item = list.items.emplace_back();
    item.shape = PrimitiveShape::Plane;
    item.size = size;
    // Scaling y by 1 instead of the size's 0 keeps the matrix invertible; the flat plane looks the
    // same.
    item.model = Matrix4::TRS(pose.position, pose.rotation, {size.x, 1, size.z});
    SetMaterial(item, shadow.SharedMaterial());
    item.color.a = pose.alpha;
    item.source = &shadow;
    item.boundsCenter = pose.position;
    item.boundsRadius = radius;
}

float FiniteNonNegative(float value) { return std::isfinite(value) ? std::max(0.0f, value) : 0.0f; }

/// Each live particle as a primitive item tinted by its colour over life; fully faded ones are skipped.
void AddParticles(DrawList& list, const Frustum& frustum, const ParticleEmitter& emitter) {
    for (const Particle& p : emitter.Particles()) {
        Vec3 size = emitter.SizeOf(p);
        Color color = emitter.ColorOf(p);
        float radius = 0.5f * size.Magnitude();
        // Skipped particles do not count as culled.
        if (radius <= 0 || color.a <= 0.004f) continue;
        if (!frustum.Intersects(p.position, radius)) {
            ++list.culled;
            continue;
        }
        DrawItem& item = list.items.emplace_back();
        item.shape = emitter.Shape();
        item.size = size;
        item.model = Matrix4::TRS(p.position, emitter.RotationOf(p), size);
        SetMaterial(item, emitter.SharedMaterial());
        // Replaces the colour instead of multiplying it, because ColorOf already includes the
        // material's colour.
        item.color = color;
        item.source = &emitter;
        item.boundsCenter = p.position;
        item.boundsRadius = radius;
    }
}

void Collect(const World& world, float aspect, DrawList& list, StaticScenery* statics) {
    list.items.clear();
    list.culled = 0;
    list.hasCamera = false;
    Camera* camera = FindRenderingCamera(world);
    // Without a camera the remaining fields keep their values from an earlier call, so readers
    // must check `hasCamera` first.
    if (!camera) return;
    list.hasCamera = true;
    list.view = camera->ViewMatrix();
    list.projection = camera->ProjectionMatrix(camera->HasFixedAspect() ? camera->Aspect() : aspect);
    list.cameraPosition = camera->Owner().Position();
    const RenderSettings* settings = nullptr;
    // The visit goes on while the callback returns true, so the first enabled settings win.
    VisitActiveComponents<RenderSettings>(world, [&settings](const RenderSettings& s) {
        if (s.Enabled()) settings = &s;
        return settings == nullptr;
    });
    if (settings) {
        list.clearColor = settings->HorizonColor();
        list.skyZenithColor = settings->ZenithColor();
        const float exponent = settings->GradientExponent();
        list.skyGradientExponent = std::isfinite(exponent) && exponent > 0 ? exponent : 1.0f;
        list.fogDensity = FiniteNonNegative(settings->FogDensity());
    } else {
        list.clearColor = list.skyZenithColor = camera->BackgroundColor();
        list.skyGradientExponent = 1;
        list.fogDensity = FiniteNonNegative(camera->FogDensity());
    }
    // Restores the defaults in a reused list; otherwise a world without an enabled light would
    // keep the previous light.
    list.lightDirection = DrawList{}.lightDirection;
    list.lightColor = DrawList{}.lightColor;
    list.ambientColor = DrawList{}.ambientColor;
    VisitActiveComponents<DirectionalLight>(world, [&list](const DirectionalLight& light) {
        if (!light.Enabled()) return true;
        list.lightDirection = light.Direction();
        Color c = light.LightColor();
        float k = light.Intensity();
        list.lightColor = {c.r * k, c.g * k, c.b * k, 1};
        list.ambientColor = light.AmbientColor();
        return false;
    });
    // Projection times view maps world space to clip space, so the planes come out in world space
    // like the centres tested against them.
    const Frustum frustum(list.projection * list.view);
    if (statics) statics->BeginFrame();
    VisitActiveComponents<Component>(world, [&list, &frustum, statics](const Component& c) {
        if (!c.Enabled()) return true;
        if (const auto* r = dynamic_cast<const MeshRenderer*>(&c)) {
            // A claimed renderer is left to Finish; adding it here as well could draw it twice.
            if (!statics || !statics->Claim(*r)) AddRenderer(list, frustum, *r);
        } else if (const auto* t = dynamic_cast<const TrackRenderer*>(&c)) {
            AddMesh(list, frustum, t->RoadMesh(), t->RoadMaterial(), t);
            // Edges fall back to the road's material, while stripes without one get the default
            // grey.
            AddMesh(list, frustum, t->EdgeMesh(), t->EdgeMaterial() ? t->EdgeMaterial() : t->RoadMaterial(), t);
            AddMesh(list, frustum, t->EdgeStripeMesh(), t->EdgeStripeMaterial(), t);
        } else if (const auto* e = dynamic_cast<const ParticleEmitter*>(&c)) {
            AddParticles(list, frustum, *e);
        } else if (const auto* s = dynamic_cast<const BlobShadow*>(&c)) {
            AddShadow(list, frustum, *s);
        }
        return true;
    });
    // Runs after the visit, when all claims are in. The callbacks lend it this view's frustum test
    // and the ordinary path for single renderers.
    if (statics)
        statics->Finish(
            list, [&frustum](Vec3 centre, float radius) { return frustum.Intersects(centre, radius); },
            [&list, &frustum](const MeshRenderer& r) { AddRenderer(list, frustum, r); });
}

}  // namespace

void CollectRenderScene(const World& world, float aspect, DrawList& list) { Collect(world, aspect, list, nullptr); }

void CollectRenderScene(const World& world, float aspect, DrawList& list, StaticScenery& statics) {
    // Rebuilding comes first, so that Collect's claims are made against up-to-date scenery.
    if (statics.Dirty()) statics.Build(world);
    Collect(world, aspect, list, &statics);
}

DrawList CollectRenderScene(const World& world, float aspect) {
    DrawList list;
    CollectRenderScene(world, aspect, list);
    return list;
}

}  // namespace platform
