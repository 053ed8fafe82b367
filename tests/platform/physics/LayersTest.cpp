/*
 * Checks the table of layer names, the masks built from names or numbers, and the matrix that
 * tells which layers collide. The names are reached through static calls and shared by the whole
 * process, so the first test resets them at its start and end; masks and matrices are separate
 * objects.
 */
#include "platform/physics/Layers.h"

#include <gtest/gtest.h>

using platform::LayerCollisionMatrix;
using platform::LayerMask;
using platform::LayerNames;

TEST(LayersTest, NamesHaveDefaultsAndCanBeSetFromTheProject) {
    LayerNames::Reset();
    EXPECT_EQ(LayerNames::Get(0), "Default");
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Interactable"), -1);
    EXPECT_EQ(LayerNames::Get(40), "");
    LayerNames::SetAll(
        {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "Player", "PlayerParts", "Interactable"});
    EXPECT_EQ(LayerMask::NameToLayer("Interactable"), 8);
    EXPECT_EQ(LayerMask::LayerToName(6), "Player");
    EXPECT_EQ(LayerMask::GetMask({"Interactable"}), 1 << 8);
    // Bits 6 and 8 give 64 + 256 = 320; the unknown name adds no bit.
    EXPECT_EQ(LayerMask::GetMask({"Player", "Interactable", "Missing"}), (1 << 6) | (1 << 8));
    EXPECT_EQ(LayerMask::GetMask(std::vector<std::string>{"Default", "UI"}), 1 | (1 << 5));
    EXPECT_EQ(LayerMask::NameToLayer(""), -1) << "unnamed layers are not found by an empty name";
    LayerNames::Set(31, "Top");
    // Layer 31 is the top bit of a 32-bit mask, so the shift is done unsigned and the result is a
    // negative int.
    EXPECT_EQ(LayerMask::GetMask({"Top"}), static_cast<int>(1u << 31));
    LayerNames::Set(32, "Nowhere");
    EXPECT_EQ(LayerMask::NameToLayer("Nowhere"), -1);
    LayerNames::Reset();
    EXPECT_EQ(LayerMask::NameToLayer("Interactable"), -1);
}

TEST(LayersTest, MaskValuesTestTheirLayers) {
    LayerMask mask{LayerMask::Of(3) | LayerMask::Of(7)};
    EXPECT_TRUE(mask.Contains(3));
    EXPECT_FALSE(mask.Contains(4));
    // Numbers outside 0 to 31 give an empty mask.
    EXPECT_EQ(LayerMask::Of(-1), 0);
    EXPECT_EQ(LayerMask::Of(32), 0);
}

TEST(LayersTest, TheMatrixIsSymmetricAndCountsRealChanges) {
    LayerCollisionMatrix m;
    EXPECT_TRUE(m.Collides(6, 7));
    m.Ignore(6, 7);
    EXPECT_FALSE(m.Collides(7, 6));
    EXPECT_TRUE(m.Collides(6, 6));
    m.Ignore(6, 6);
    EXPECT_FALSE(m.Collides(6, 6));
    EXPECT_TRUE(m.Collides(7, 7));
    EXPECT_EQ(m.MaskFor(6) & ((1 << 6) | (1 << 7)), 0);
    const auto revision = m.Revision();
    m.Ignore(6, 7);
    EXPECT_EQ(m.Revision(), revision) << "no change, no new revision";
    m.Ignore(7, 6, false);
    EXPECT_TRUE(m.Collides(6, 7));
    EXPECT_GT(m.Revision(), revision);
    m.Ignore(-1, 3);
    m.Ignore(3, 40);
    // A layer number out of range collides with nothing, and ignoring it above changed nothing.
    EXPECT_FALSE(m.Collides(-1, 3));
    m.Reset();
    EXPECT_TRUE(m.Collides(6, 6));
}
