/*
 * Samples camera shake frame by frame and compares whole sequences of offsets. Make builds
 * independent noise components with one shared profile and a chosen seed, and Shake steps one of
 * them and records its position offsets. The comparisons then show how gain, seed and frequency
 * affect the motion.
 */
#include "platform/render/CameraNoise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/World.h"

using namespace platform;

namespace {

// Advances before reading, so the first entry is the offset after one step of 1/60 s. The noise
// keeps its state, and a later call carries on from there.
std::vector<Vec3> Shake(CameraNoise& noise, int frames) {
    std::vector<Vec3> out;
    for (int i = 0; i < frames; ++i) {
        noise.Advance(1.0f / 60.0f);
        out.push_back(noise.PositionOffset());
    }
    return out;
}

class CameraNoiseTest : public ::testing::Test {
protected:
    CameraNoise& Make(int seed) {
        auto& n = world.CreateObject("Rig").AddComponent<CameraNoise>();
        n.SetSeed(seed);
        n.SetProfile({0.3f, 0.2f, 0.1f}, {2, 2, 3}, 5);
        return n;
    }
    World world;
};

TEST_F(CameraNoiseTest, GainZeroIsStill) {
    CameraNoise& n = Make(1);
    n.SetAmplitudeGain(0);
    // Exact equality is intended: a gain of 0 must leave no residue.
    for (Vec3 p : Shake(n, 120)) EXPECT_EQ(p, Vec3::Zero());
    EXPECT_EQ(n.RotationOffsetDegrees(), Vec3::Zero());
}

TEST_F(CameraNoiseTest, OffsetsScaleWithTheAmplitudeGainAndStayWithinTheProfile) {
    CameraNoise& a = Make(5);
    CameraNoise& b = Make(5);
    a.SetAmplitudeGain(1);
    b.SetAmplitudeGain(2.5f);
    std::vector<Vec3> pa = Shake(a, 300), pb = Shake(b, 300);
    float largest = 0;
    for (size_t i = 0; i < pa.size(); ++i) {
        // Equal seeds give both the same underlying motion, so only the gain differs: an x of 0.2
        // in one must be 0.5 in the other. The profile limits below apply at gain 1.
        EXPECT_NEAR(pb[i].x, pa[i].x * 2.5f, 1e-5);
        EXPECT_NEAR(pb[i].y, pa[i].y * 2.5f, 1e-5);
        EXPECT_LE(std::fabs(pa[i].x), 0.3f + 1e-6f);
        EXPECT_LE(std::fabs(pa[i].y), 0.2f + 1e-6f);
        EXPECT_LE(std::fabs(pa[i].z), 0.1f + 1e-6f);
        largest = std::max(largest, pa[i].Magnitude());
    }
    // Without this, offsets stuck at zero would pass all the checks above.
    EXPECT_GT(largest, 0.05f) << "a gain of 1 shakes";
}

TEST_F(CameraNoiseTest, DeterministicPerSeed) {
    CameraNoise& a = Make(9);
    CameraNoise& b = Make(9);
    CameraNoise& c = Make(10);
    for (CameraNoise* n : {&a, &b, &c}) n->SetAmplitudeGain(1);
    std::vector<Vec3> pa = Shake(a, 200), pb = Shake(b, 200), pc = Shake(c, 200);
    EXPECT_EQ(pa, pb);
    EXPECT_NE(pa, pc);
}

TEST_F(CameraNoiseTest, FrequencyGainZeroFreezesTheShake) {
    CameraNoise& n = Make(3);
    n.SetAmplitudeGain(1);
    // Runs the shake for a while first, so the freeze has to hold the offset reached at that
    // moment.
    Shake(n, 10);
    Vec3 held = n.PositionOffset();
    n.SetFrequencyGain(0);
    for (Vec3 p : Shake(n, 30)) EXPECT_EQ(p, held);
}

TEST_F(CameraNoiseTest, IsAContentTypeWithItsProfileFields) {
    const auto* type = reflect::TypeRegistry::Instance().Find("CameraNoise");
    ASSERT_NE(type, nullptr);
    for (const char* field :
         {"amplitudeGain", "frequencyGain", "positionAmplitude", "rotationAmplitude", "frequency", "seed"})
        EXPECT_NE(type->FindField(field), nullptr) << field;
}

}  // namespace
