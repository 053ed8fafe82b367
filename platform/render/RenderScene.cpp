#include "platform/render/RenderScene.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FindComponents.h"
#include "platform/render/Camera.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TrackRenderer.h"
#include "platform/render/VirtualCameraBrain.h"

namespace platform {
namespace {

const Color kDefaultGrey{0.7f, 0.7f, 0.7f, 1.0f};

/// Clip-space test of a bounding sphere against the six frustum planes (Gribb-Hartmann extraction).
class Frustum {
public:
    explicit Frustum(const Matrix4& viewProjection) {
        const Matrix4& m = viewProjection;
        for (int i = 0; i < 3; ++i)
            for (int sign : {1, -1}) {
                Plane p{m.At(3, 0) + sign * m.At(i, 0), m.At(3, 1) + sign * m.At(i, 1), m.At(3, 2) + sign * m.At(i, 2),
                        m.At(3, 3) + sign * m.At(i, 3)};
                float len = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
                if (len > 0) p = {p.a / len, p.b / len, p.c / len, p.d / len};
                planes_.push_back(p);
            }
    }
    [[nodiscard]] bool Intersects(Vec3 c, float r) const {
        for (const Plane& p : planes_)
            if (p.a * c.x + p.b * c.y + p.c * c.z + p.d < -r) return false;
        return true;
    }

private:
    struct Plane {
        float a, b, c, d;
    };
    std::vector<Plane> planes_;
};

void AddMesh(DrawList& list, const Frustum& frustum, const Mesh& mesh, const Material* material, const Object* source) {
    if (mesh.Empty()) return;
    MeshBounds b = ComputeBounds(mesh);
    if (!frustum.Intersects(b.center, b.radius)) {
        ++list.culled;
        return;
    }
    DrawItem item;
    item.mesh = &mesh;
    item.color = material ? material->ShadedColor() : kDefaultGrey;
    if (material) {
        item.texture = material->ShadedTexture();
        item.textureTiling = material->TextureTiling();
    }
    item.material = material;
    item.source = source;
    item.boundsCenter = b.center;
    item.boundsRadius = b.radius;
    list.items.push_back(std::move(item));
}

/// Each live particle as a primitive item tinted by its colour over life; fully faded ones are skipped.
void AddParticles(DrawList& list, const Frustum& frustum, const ParticleEmitter& emitter) {
    const Material* m = emitter.SharedMaterial();
    for (const Particle& p : emitter.Particles()) {
        Vec3 size = emitter.SizeOf(p);
        Color color = emitter.ColorOf(p);
        float radius = 0.5f * size.Magnitude();
        if (radius <= 0 || color.a <= 0.004f) continue;
        if (!frustum.Intersects(p.position, radius)) {
            ++list.culled;
            continue;
        }
        DrawItem item;
        item.shape = emitter.Shape();
        item.size = size;
        item.model = Matrix4::TRS(p.position, emitter.RotationOf(p), size);
        item.color = color;
        if (m) {
            item.texture = m->ShadedTexture();
            item.textureTiling = m->TextureTiling();
        }
        item.material = m;
        item.source = &emitter;
        item.boundsCenter = p.position;
        item.boundsRadius = radius;
        list.items.push_back(std::move(item));
    }
}

}  // namespace

DrawList CollectRenderScene(const World& world, float aspect) {
    DrawList list;
    Camera* camera = FindRenderingCamera(world);
    if (!camera) return list;
    list.hasCamera = true;
    list.view = camera->ViewMatrix();
    list.projection = camera->ProjectionMatrix(camera->HasFixedAspect() ? camera->Aspect() : aspect);
    list.cameraPosition = camera->Owner().Position();
    list.clearColor = camera->BackgroundColor();
    list.fogDensity = std::isfinite(camera->FogDensity()) ? std::max(0.0f, camera->FogDensity()) : 0.0f;
    for (DirectionalLight* light : FindComponents<DirectionalLight>(world)) {
        if (!light->Enabled()) continue;
        list.lightDirection = light->Direction();
        Color c = light->LightColor();
        float k = light->Intensity();
        list.lightColor = {c.r * k, c.g * k, c.b * k, 1};
        list.ambientColor = light->AmbientColor();
        break;
    }
    const Frustum frustum(list.projection * list.view);

    for (Scene* scene : world.Scenes())
        for (const auto& root : scene->RootObjects()) {
            std::vector<Component*> components;
            root->GetComponentsInChildren(components);
            for (Component* c : components) {
                if (!c->Enabled()) continue;
                if (auto* r = dynamic_cast<MeshRenderer*>(c)) {
                    const SceneObject& o = r->Owner();
                    Vec3 scale = o.LossyScale();
                    Vec3 size = Scale(r->Size(), scale);
                    Vec3 centre = o.TransformPoint(r->Center());
                    float radius = 0.5f * size.Magnitude();
                    const float far = r->CullDistance();
                    if (!frustum.Intersects(centre, radius) ||
                        (far > 0 && (centre - list.cameraPosition).SqrMagnitude() > far * far)) {
                        ++list.culled;
                        continue;
                    }
                    DrawItem item;
                    item.shape = r->Shape();
                    item.size = size;
                    item.model = Matrix4::TRS(centre, o.Rotation(), size);
                    const Material* m = r->SharedMaterial();
                    item.color = m ? m->ShadedColor() : kDefaultGrey;
                    if (m) {
                        item.texture = m->ShadedTexture();
                        item.textureTiling = m->TextureTiling();
                    }
                    item.material = m;
                    item.source = r;
                    item.boundsCenter = centre;
                    item.boundsRadius = radius;
                    list.items.push_back(std::move(item));
                } else if (auto* t = dynamic_cast<TrackRenderer*>(c)) {
                    AddMesh(list, frustum, t->RoadMesh(), t->RoadMaterial(), t);
                    AddMesh(list, frustum, t->EdgeMesh(), t->EdgeMaterial() ? t->EdgeMaterial() : t->RoadMaterial(), t);
                    AddMesh(list, frustum, t->EdgeStripeMesh(), t->EdgeStripeMaterial(), t);
                } else if (auto* e = dynamic_cast<ParticleEmitter*>(c)) {
                    AddParticles(list, frustum, *e);
                }
            }
        }
    return list;
}

}  // namespace platform
