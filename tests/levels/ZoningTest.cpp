/*
 * Applies numbered zone variants to materials and checks the texture and colour each one ends up
 * with. Most cases build elements in memory that point at materials in a test world, call the
 * zoning, then read the materials back. The last case does the same with the game's own content,
 * where one index has to change ground, road and kerb together.
 */
#include "levels/Zoning.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "host/GameHost.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/World.h"

using ZentroFramework::Game::Level::ZoneElement;
using ZentroFramework::Game::Level::Zoning;

namespace {

constexpr const char* kTex = "Texture2D_7500B967";
constexpr const char* kCol = "Color_1419722C";

// Two elements: one with three textures and no colours, one with two colours and its colour switch on.
struct ZoningRig {
    ZoningRig() {
        ZoneElement ground;
        ground.material = &groundMaterial;
        // Three textures give the largest index, 2. The texture switch keeps its default, which
        // the expected g0 to g2 show to be on.
        ground.materialProps.textures = {"g0", "g1", "g2"};
        ZoneElement stripe;
        stripe.material = &stripeMaterial;
        stripe.materialProps.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}};
        stripe.materialProps.colorChangeIsActive = true;
        // On although this element has no textures, so the tests can show that a missing texture
        // is skipped.
        stripe.materialProps.textureChangeIsActive = true;
        zoning.Elements() = {ground, stripe};
    }
    // Must stay ahead of the references below, which are initialised from its assets in
    // declaration order.
    platform::World world;
    platform::Material& groundMaterial = world.Assets().Create<platform::Material>("Ground");
    platform::Material& stripeMaterial = world.Assets().Create<platform::Material>("Stripe");
    Zoning& zoning = world.Assets().Create<Zoning>("Zoning");
};

}  // namespace

TEST(ZoningTest, VariantsAreClampedToTheLargestIndexAnyListHoldsAndMissingColoursAreWhite) {
    struct Case {
        int requested;
        int applied;
        const char* groundTexture;
        platform::Color stripeColor;
    };
    // Requests are clamped to 0..2: 7 becomes 2, where the ground has g2 but the stripe's two
    // colours end at index 1, so it turns white. The cases share one rig, so -1 also shows red
    // coming back after white.
    const std::vector<Case> cases = {
        {0, 0, "g0", {1, 0, 0, 1}}, {1, 1, "g1", {0, 1, 0, 1}},  {2, 2, "g2", {1, 1, 1, 1}},
        {7, 2, "g2", {1, 1, 1, 1}}, {-1, 0, "g0", {1, 0, 0, 1}},
    };
    ZoningRig rig;
    ASSERT_EQ(rig.zoning.Max(), 2);
    for (const Case& c : cases) {
        rig.zoning.SetZoningByIndex(c.requested);
        EXPECT_EQ(rig.zoning.LastApplied(), c.applied);
        EXPECT_EQ(rig.groundMaterial.GetTexture(kTex), c.groundTexture) << c.requested;
        // Red and green alone tell the three expected colours apart: (1,0), (0,1) and (1,1).
        const platform::Color got = rig.stripeMaterial.GetColor(kCol);
        EXPECT_EQ(got.r, c.stripeColor.r) << c.requested;
        EXPECT_EQ(got.g, c.stripeColor.g) << c.requested;
        EXPECT_FALSE(rig.groundMaterial.HasColor(kCol)) << "the colour switch is off by default";
        EXPECT_TRUE(rig.stripeMaterial.GetTexture(kTex).empty()) << "no texture for this variant: none is set";
    }
}

TEST(ZoningTest, EmptyListsGiveVariantZeroWhiteAndNoTexture) {
    platform::World world;
    auto& material = world.Assets().Create<platform::Material>("M");
    // Neither value is one the zoning would produce here, so a white colour proves a write and
    // "kept" proves that the texture was left alone.
    material.SetColor(kCol, {0.2f, 0.3f, 0.4f, 1});
    material.SetTexture(kTex, "kept");
    auto& zoning = world.Assets().Create<Zoning>("Zoning");
    ZoneElement colourOn;
    colourOn.material = &material;
    colourOn.materialProps.colorChangeIsActive = true;
    zoning.Elements() = {colourOn};
    EXPECT_EQ(zoning.Max(), 0);
    zoning.Select();
    EXPECT_EQ(material.GetColor(kCol).r, 1.0f);
    EXPECT_EQ(material.GetColor(kCol).b, 1.0f);
    EXPECT_EQ(material.GetTexture(kTex), "kept");
}

TEST(ZoningTest, ATextureSwitchThatIsOffNeverChangesTheTexture) {
    ZoningRig rig;
    rig.zoning.Elements()[0].materialProps.textureChangeIsActive = false;
    for (int i : {0, 1, 2}) {
        rig.zoning.SetZoningByIndex(i);
        EXPECT_TRUE(rig.groundMaterial.GetTexture(kTex).empty());
    }
}

TEST(ZoningTest, RandomZoningReachesEveryVariantFromTheWorldsGenerator) {
    ZoningRig rig;
    std::set<int> seen;
    // With even draws, the chance that 200 of them miss one of the three variants is below 1e-34.
    for (int i = 0; i < 200; ++i) {
        rig.zoning.SelectRandomZoning();
        seen.insert(rig.zoning.LastApplied());
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST(ZoningTest, TheShippedLevelWearsItsZoneAndEveryLookReachesTheShadedMaterials) {
    GameHost::Options o;
    o.contentDir = RACER_CONTENT_DIR;
    GameHost game(o);
    ASSERT_TRUE(game.LoadLevel(1).Ok());
    game.GetWorld().RunFrames(2, 1.0f / 60.0f);
    platform::content::ContentErrors errors;
    auto* zoning = game.Loader().LoadAsset<Zoning>("levels/Zoning", errors);
    auto* ground = game.Loader().LoadAsset<platform::Material>("levels/materials/Grass", errors);
    auto* road = game.Loader().LoadAsset<platform::Material>("levels/materials/Road", errors);
    auto* kerb = game.Loader().LoadAsset<platform::Material>("levels/materials/Kerb", errors);
    ASSERT_TRUE(zoning && ground && road && kerb);
    EXPECT_EQ(zoning->LastApplied(), 0) << "Level1 applies the grass look when it wakes";
    EXPECT_EQ(zoning->Max(), 2);
    const std::vector<std::string> looks = {"grass", "desert", "snow"};
    // These checks pass only if the zone's elements point at the very material objects loaded
    // above, so the loader has to share one instance per path. Index 1, for example, expects
    // "zones/desert-ground" on the ground.
    for (int i = 0; i < 3; ++i) {
        zoning->SetZoningByIndex(i);
        EXPECT_EQ(ground->ShadedTexture(), "zones/" + looks[static_cast<size_t>(i)] + "-ground");
        EXPECT_EQ(road->ShadedTexture(), "zones/" + looks[static_cast<size_t>(i)] + "-road");
        EXPECT_EQ(kerb->ShadedTexture(), "zones/" + looks[static_cast<size_t>(i)] + "-kerb");
    }
}
