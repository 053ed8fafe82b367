/*
 * Checks how the components of a world become one flat draw list for a frame. The fixture holds a
 * world with one scene and a camera at (0, 2, -10) that looks along +z. A test adds renderers,
 * lights or settings, collects, and then reads the items, the cull count and the sky, fog and
 * light values. A test that changes a component after collecting has to collect again to see the
 * effect. Items are matched to their components by address, so the tests keep references to what
 * they add.
 */
#include "platform/render/RenderScene.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TrackRenderer.h"
#include "platform/spline/SplinePath.h"

using namespace platform;

namespace {

class RenderSceneTest : public ::testing::Test {
protected:
    // The scene belongs to the world and is held by reference, so world has to be declared before
    // scene: members are initialised in declaration order. The camera is the first root object,
    // which the kept-list test relies on when it picks roots by index.
    RenderSceneTest() : scene(world.CreateScene("Test")) {
        SceneObject& eye = scene.CreateRoot("Camera");
        eye.SetPosition({0, 2, -10});
        camera = &eye.AddComponent<Camera>();
    }
    MeshRenderer& AddRenderer(const char* name, Vec3 position, Material* material = nullptr,
                              PrimitiveShape shape = PrimitiveShape::Box, SceneObject* parent = nullptr) {
        // Without a parent the object becomes a root, so its local position is also its world
        // position.
        SceneObject& o = parent ? parent->CreateChild(name) : scene.CreateRoot(name);
        o.SetLocalPosition(position);
        auto& r = o.AddComponent<MeshRenderer>();
        r.SetShape(shape);
        r.SetSharedMaterial(material);
        return r;
    }
    // The aspect ratio is width over height, here a portrait 9:16 view, which makes the view
    // narrower than it is tall.
    [[nodiscard]] DrawList Collect() const { return CollectRenderScene(world, 9.0f / 16.0f); }

    World world;
    Scene& scene;
    Camera* camera = nullptr;
};

TEST_F(RenderSceneTest, WithoutACameraNothingIsDrawn) {
    World empty;
    Scene& s = empty.CreateScene("S");
    s.CreateRoot("Box").AddComponent<MeshRenderer>();
    // The fixture's own world has a camera, so this case needs a second world that has none. The
    // box in it shows that the list is empty for want of a camera and not for want of renderers.
    DrawList list = CollectRenderScene(empty, 1);
    EXPECT_FALSE(list.hasCamera);
    EXPECT_TRUE(list.items.empty());
}

TEST_F(RenderSceneTest, ListsVisibleRenderersInSceneOrderWithTheirPoseAndSize) {
    MeshRenderer& a = AddRenderer("A", {0, 0, 5});
    a.SetSize({2, 3, 4});
    // Scale and size multiply per axis: 2 * 2 = 4 along x, while y and z keep 3 and 4.
    a.Owner().SetLocalScale({2, 1, 1});
    MeshRenderer& b = AddRenderer("B", {1, 0, 8}, nullptr, PrimitiveShape::Sphere);
    DrawList list = Collect();
    ASSERT_TRUE(list.hasCamera);
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].source, &a);
    EXPECT_EQ(list.items[1].source, &b);
    EXPECT_EQ(list.items[1].shape, PrimitiveShape::Sphere);
    EXPECT_EQ(list.items[0].size, (Vec3{4, 3, 4})) << "the owner's scale multiplies the size";
    // The model matrix already contains the size, so a unit box corner lands on the real one: x =
    // 0.5 * 4 = 2, y = 0.5 * 3 = 1.5, z = 5 + 0.5 * 4 = 7.
    Vec3 corner = list.items[0].model.TransformPoint({0.5f, 0.5f, 0.5f});
    EXPECT_NEAR(corner.x, 2, 1e-5);
    EXPECT_NEAR(corner.y, 1.5f, 1e-5);
    EXPECT_NEAR(corner.z, 7, 1e-5);
    EXPECT_EQ(list.cameraPosition, (Vec3{0, 2, -10}));
    EXPECT_EQ(list.clearColor, camera->BackgroundColor());
}

TEST_F(RenderSceneTest, SkipsDisabledRenderersAndInactiveObjects) {
    AddRenderer("Disabled", {0, 0, 5}).SetEnabled(false);
    // This is a root object despite its name, since no parent is passed. It is the one renderer
    // here that should be drawn.
    MeshRenderer& child = AddRenderer("Child", {0, 0, 5});
    SceneObject& parent = scene.CreateRoot("Parent");
    AddRenderer("UnderInactive", {0, 0, 5}, nullptr, PrimitiveShape::Box, &parent);
    // Only the parent is switched off. The renderer and its own object stay as they were, so the
    // skip has to come from the state of the ancestor.
    parent.SetActive(false);
    DrawList list = Collect();
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].source, &child);
}

TEST_F(RenderSceneTest, CullsWhatLiesOutsideTheView) {
    // The three objects fail for different reasons, seen from z = -10: the first is 20 units
    // behind the camera, the second 500 to the side at a depth of only 20, and the third 2010
    // ahead, past the far plane.
    AddRenderer("Behind", {0, 2, -30});
    AddRenderer("FarLeft", {-500, 2, 10});
    AddRenderer("BeyondFar", {0, 2, 2000});
    MeshRenderer& ahead = AddRenderer("Ahead", {0, 2, 10});
    DrawList list = Collect();
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].source, &ahead);
    EXPECT_EQ(list.culled, 3u);
}

TEST_F(RenderSceneTest, SharedMaterialChangesEveryRendererUsingIt) {
    auto& paint = world.Assets().Create<Material>("Paint");
    paint.SetMainColor({1, 0, 0, 1});
    AddRenderer("A", {0, 0, 5}, &paint);
    AddRenderer("B", {2, 0, 5}, &paint);
    AddRenderer("Plain", {-2, 0, 5});
    // The colour changes after the material was handed to both renderers. Both items must show
    // blue, so the colour is read from the shared material when collecting and not copied at
    // assignment.
    paint.SetMainColor({0, 0, 1, 1});
    DrawList list = Collect();
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[0].color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(list.items[1].color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(list.items[0].material, &paint);
    EXPECT_EQ(list.items[2].material, nullptr);
    EXPECT_NE(list.items[2].color, (Color{0, 0, 1, 1}));
}

TEST_F(RenderSceneTest, ZoneStyleMaterialShowsItsNamedColourAndTexture) {
    auto& ground = world.Assets().Create<Material>("Ground");
    // These two calls tell the material which named properties supply its main colour and texture.
    // The values are then stored under the same names, and a mismatch in a name would leave the
    // item without them.
    ground.SetColorProperty("Color_1419722C");
    ground.SetTextureProperty("Texture2D_7500B967");
    AddRenderer("Ground", {0, 0, 5}, &ground, PrimitiveShape::Plane);
    ground.SetColor("Color_1419722C", {0.2f, 0.8f, 0.2f, 1});
    ground.SetTexture("Texture2D_7500B967", "grass");
    ground.SetTextureTiling({4, 30});
    DrawList list = Collect();
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].color, (Color{0.2f, 0.8f, 0.2f, 1}));
    EXPECT_EQ(list.items[0].texture, "grass");
    EXPECT_EQ(list.items[0].textureTiling, (Vec2{4, 30}));
}

TEST_F(RenderSceneTest, TheHighestDepthCameraDrawsAndTheFirstLightShines) {
    SceneObject& second = scene.CreateRoot("Overlay");
    second.SetPosition({0, 50, 0});
    // Depth decides which camera draws, not creation order: this one comes later than the
    // fixture's camera but has the greater depth, so the list takes its position (0, 50, 0).
    second.AddComponent<Camera>().SetDepth(5);
    SceneObject& sun = scene.CreateRoot("Sun");
    sun.SetLocalEulerAngles({90, 0, 0});
    auto& light = sun.AddComponent<DirectionalLight>();
    light.SetIntensity(2);
    light.SetLightColor({0.5f, 0.5f, 0.5f, 1});
    // A second light, added later and much weaker. It must neither replace the first one nor add
    // to it.
    scene.CreateRoot("Moon").AddComponent<DirectionalLight>().SetIntensity(0.1f);
    DrawList list = Collect();
    EXPECT_EQ(list.cameraPosition, (Vec3{0, 50, 0}));
    EXPECT_NEAR(list.lightDirection.y, -1, 1e-5) << "pitched 90 degrees the light shines straight down";
    // Intensity is multiplied into the colour: 0.5 * 2 = 1.
    EXPECT_NEAR(list.lightColor.r, 1.0f, 1e-5);
}

TEST_F(RenderSceneTest, TrackRendererAddsItsRibbonAndKerbs) {
    SceneObject& track = scene.CreateRoot("Track");
    auto& spline = track.AddComponent<SplinePath>();
    // A straight path 40 units long, enough to give all three meshes some geometry.
    spline.SetPoints({SplinePoint::At({0, 0, 0}), SplinePoint::At({0, 0, 20}), SplinePoint::At({0, 0, 40})});
    auto& road = world.Assets().Create<Material>("Road");
    auto& kerb = world.Assets().Create<Material>("Kerb");
    auto& stripe = world.Assets().Create<Material>("Stripe");
    auto& renderer = track.AddComponent<TrackRenderer>();
    renderer.SetMaterials(&road, &kerb, &stripe);
    DrawList list = Collect();
    // One component yields three items, in the order in which SetMaterials takes its materials.
    // They share the same source, so the material is what tells them apart.
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[0].material, &road);
    EXPECT_EQ(list.items[1].material, &kerb);
    EXPECT_EQ(list.items[2].material, &stripe);
    for (const auto& item : list.items) {
        ASSERT_NE(item.mesh, nullptr);
        EXPECT_FALSE(item.mesh->Empty());
        EXPECT_EQ(item.source, &renderer);
    }
}

TEST_F(RenderSceneTest, WithoutRenderSettingsTheCameraGivesAFlatSkyAndItsFog) {
    camera->SetBackgroundColor({0.1f, 0.2f, 0.3f, 1});
    camera->SetFogDensity(0.01f);
    DrawList list = Collect();
    EXPECT_EQ(list.clearColor, (Color{0.1f, 0.2f, 0.3f, 1}));
    // With one colour for both horizon and zenith there is no gradient, which is what FlatSky
    // reports.
    EXPECT_EQ(list.skyZenithColor, list.clearColor);
    EXPECT_TRUE(list.FlatSky());
    EXPECT_FLOAT_EQ(list.fogDensity, 0.01f);
}

TEST_F(RenderSceneTest, TheFirstEnabledRenderSettingsGivesTheSkyAndTheFog) {
    SceneObject& disabledZone = scene.CreateRoot("OffZone");
    auto& off = disabledZone.AddComponent<RenderSettings>();
    off.SetHorizonColor({1, 0, 0, 1});
    // The disabled and the inactive settings come first in the scene on purpose: taking simply the
    // first settings found would give red or green here.
    off.SetEnabled(false);
    SceneObject& inactiveZone = scene.CreateRoot("HiddenZone");
    inactiveZone.AddComponent<RenderSettings>().SetHorizonColor({0, 1, 0, 1});
    inactiveZone.SetActive(false);
    SceneObject& zone = scene.CreateRoot("Zone");
    auto& settings = zone.AddComponent<RenderSettings>();
    settings.SetHorizonColor({0.9f, 0.8f, 0.7f, 1});
    settings.SetZenithColor({0.1f, 0.3f, 0.8f, 1});
    settings.SetGradientExponent(0.5f);
    settings.SetFogDensity(0.02f);
    scene.CreateRoot("LaterZone").AddComponent<RenderSettings>().SetHorizonColor({0, 0, 1, 1});
    DrawList list = Collect();
    EXPECT_EQ(list.clearColor, (Color{0.9f, 0.8f, 0.7f, 1})) << "the horizon clears the frame and colours the fog";
    EXPECT_EQ(list.skyZenithColor, (Color{0.1f, 0.3f, 0.8f, 1}));
    EXPECT_FALSE(list.FlatSky());
    EXPECT_FLOAT_EQ(list.skyGradientExponent, 0.5f);
    EXPECT_FLOAT_EQ(list.fogDensity, 0.02f);

    settings.SetEnabled(false);
    list = Collect();
    EXPECT_EQ(list.clearColor, (Color{0, 0, 1, 1})) << "the next one takes over";
}

TEST_F(RenderSceneTest, BadSkyAndFogValuesDrawSafely) {
    auto& settings = scene.CreateRoot("Zone").AddComponent<RenderSettings>();
    struct Case {
        float exponent, fog;
        float drawnExponent, drawnFog;
    };
    // An exponent that is zero, negative or not a number is drawn as 1, and a fog density that is
    // negative or not finite as 0. The last case shows that valid values pass through unchanged.
    for (const Case& c : {Case{0, -1, 1, 0}, Case{-2, NAN, 1, 0}, Case{NAN, INFINITY, 1, 0}, Case{3, 0.5f, 3, 0.5f}}) {
        settings.SetGradientExponent(c.exponent);
        settings.SetFogDensity(c.fog);
        DrawList list = Collect();
        EXPECT_FLOAT_EQ(list.skyGradientExponent, c.drawnExponent) << c.exponent;
        EXPECT_FLOAT_EQ(list.fogDensity, c.drawnFog) << c.fog;
    }
}

// The game keeps one list from frame to frame: collecting into it again gives what a fresh list would.
TEST_F(RenderSceneTest, CollectingIntoAKeptListMatchesAFreshOne) {
    auto& paint = world.Assets().Create<Material>("Paint");
    paint.SetTexture(Material::kMainTexture, "grass");
    // Six boxes at x = -3 to 2. The camera is root 0, so they are roots 1 to 6, and switching off
    // roots 1 to 4 further down leaves the two at x = 1 and x = 2.
    for (int i = 0; i < 6; ++i) AddRenderer("Box", {static_cast<float>(i) - 3, 0, 10}, &paint);
    AddRenderer("Behind", {0, 0, -40});
    DrawList kept;
    CollectRenderScene(world, 9.0f / 16.0f, kept);
    ASSERT_EQ(kept.items.size(), 6u);
    // Fewer things in view, and another sky: nothing of the last frame may stay behind.
    for (int i = 0; i < 4; ++i) scene.RootObjects()[static_cast<size_t>(i) + 1]->SetActive(false);
    scene.CreateRoot("Zone").AddComponent<RenderSettings>().SetZenithColor({0, 0, 0.5f, 1});
    CollectRenderScene(world, 9.0f / 16.0f, kept);
    const DrawList fresh = Collect();
    ASSERT_EQ(kept.items.size(), fresh.items.size());
    ASSERT_EQ(kept.items.size(), 2u);
    for (size_t i = 0; i < kept.items.size(); ++i) {
        EXPECT_EQ(kept.items[i].source, fresh.items[i].source);
        // Exact equality is right here, as both lists are worked out from the same unchanged
        // poses.
        EXPECT_EQ(kept.items[i].model.m, fresh.items[i].model.m);
        EXPECT_EQ(kept.items[i].texture, "grass");
    }
    EXPECT_EQ(kept.culled, fresh.culled);
    EXPECT_EQ(kept.skyZenithColor, (Color{0, 0, 0.5f, 1}));
}

}  // namespace

TEST_F(RenderSceneTest, ARendererWithACullDistanceIsDrawnOnlyWithinItOfTheCamera) {
    struct Case {
        float cullDistance;
        bool drawn;
    };
    // The renderer stands 50 m in front of the camera.
    MeshRenderer& r = AddRenderer("Far", {0, 2, 40});
    // Zero and negative distances mean no limit. At 50 units from the camera the renderer is
    // within 60 but beyond 49, and in the latter case it must also be counted as culled.
    for (Case c : {Case{0, true}, Case{60, true}, Case{49, false}, Case{-5, true}}) {
        r.SetCullDistance(c.cullDistance);
        DrawList list = Collect();
        EXPECT_EQ(list.items.size(), c.drawn ? 1u : 0u) << "cull distance " << c.cullDistance;
        EXPECT_EQ(list.culled, c.drawn ? 0u : 1u) << "cull distance " << c.cullDistance;
    }
}
