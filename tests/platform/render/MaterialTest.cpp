/*
 * Tests a material as a store of colours and textures under free-form property names. Shading does
 * not read fixed entries: it follows two configurable names, one for colour and one for texture,
 * so the same stored values can give a different look. A revision number rises with changes, which
 * lets a reader notice them by comparing numbers.
 */
#include "platform/render/Material.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"

using namespace platform;

namespace {

TEST(MaterialTest, MainColourExistsAndDefaultsToWhite) {
    Material m;
    EXPECT_TRUE(m.HasColor(Material::kMainColor));
    EXPECT_EQ(m.GetColor(Material::kMainColor), (Color{1, 1, 1, 1}));
    m.SetMainColor({0.5f, 0.25f, 0, 1});
    // The main colour is an ordinary named property too; "_Color" and MainColor reach the same
    // value.
    EXPECT_EQ(m.GetColor("_Color"), (Color{0.5f, 0.25f, 0, 1}));
    EXPECT_EQ(m.MainColor(), (Color{0.5f, 0.25f, 0, 1}));
}

TEST(MaterialTest, NamedColoursAreAddedThenReplaced) {
    Material m;
    // Absence shows only through HasColor, since GetColor answers white both for a missing
    // property and for a white one.
    EXPECT_FALSE(m.HasColor("Color_1419722C"));
    EXPECT_EQ(m.GetColor("Color_1419722C"), (Color{1, 1, 1, 1})) << "an absent property reads as white";
    m.SetColor("Color_1419722C", {1, 0, 0, 1});
    m.SetColor("Color_1419722C", {0, 1, 0, 1});
    EXPECT_TRUE(m.HasColor("Color_1419722C"));
    EXPECT_EQ(m.GetColor("Color_1419722C"), (Color{0, 1, 0, 1}));
    EXPECT_EQ(m.MainColor(), (Color{1, 1, 1, 1})) << "other properties leave the main colour alone";
}

TEST(MaterialTest, TextureSlotsHoldNamesAndCanBeCleared) {
    Material m;
    EXPECT_EQ(m.GetTexture("Texture2D_7500B967"), "");
    m.SetTexture("Texture2D_7500B967", "grass");
    EXPECT_EQ(m.GetTexture("Texture2D_7500B967"), "grass");
    m.SetTexture("Texture2D_7500B967", "");
    EXPECT_EQ(m.GetTexture("Texture2D_7500B967"), "");
}

TEST(MaterialTest, ShadingReadsTheConfiguredPropertyNames) {
    Material m;
    m.SetMainColor({0, 0, 1, 1});
    m.SetColor("Color_1419722C", {1, 0, 0, 1});
    m.SetTexture("Texture2D_7500B967", "sand");
    // The red and "sand" are stored but not yet used: shading still shows the blue main colour
    // until the names are switched below.
    EXPECT_EQ(m.ShadedColor(), (Color{0, 0, 1, 1}));
    EXPECT_EQ(m.ShadedTexture(), "");
    m.SetColorProperty("Color_1419722C");
    m.SetTextureProperty("Texture2D_7500B967");
    EXPECT_EQ(m.ShadedColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(m.ShadedTexture(), "sand");
}

TEST(MaterialTest, EveryChangeBumpsTheRevision) {
    Material m;
    uint64_t r = m.Revision();
    m.SetColor("a", {});
    // Only growth is checked, not a step of one, so callers should compare revisions and not count
    // changes.
    EXPECT_GT(m.Revision(), r);
    r = m.Revision();
    m.SetTexture("t", "x");
    EXPECT_GT(m.Revision(), r);
}

TEST(MaterialTest, IsAContentTypeWithItsFields) {
    const auto* type = reflect::TypeRegistry::Instance().Find("Material");
    ASSERT_NE(type, nullptr);
    for (const char* field : {"color", "colors", "textures", "colorProperty", "textureProperty"})
        EXPECT_NE(type->FindField(field), nullptr) << field;
}

}  // namespace
