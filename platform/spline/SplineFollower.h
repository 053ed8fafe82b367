#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/spline/SplinePath.h"

namespace platform {

/// The follower's placement relative to the spline: `offset.x` along the spline's right, `offset.y` along its up.
struct SplineMotion {
    RACER_STRUCT(SplineMotion)
    Vec2 offset;
    /// Also turn the body to the spline's direction (off: the body keeps its own rotation).
    bool applyRotation = false;
};

/// The track follower: while enabled it holds its object (its rigid body when it has one) on `spline` at
/// `motion.offset`, while the body's own motion carries it along. Each step it projects the body's world position
/// onto the spline and sets position = sample + right·offset.x + up·offset.y, keeping the along-track position;
/// past either end the body continues along the end tangent. The body's velocity across the track (along right and
/// up) is removed so that gravity or steering impulses do not build up while it is held.
/// Runs in LateUpdate by default (the offset written during the frame shows in the same frame), or in FixedUpdate.
class SplineFollower : public Component {
    RACER_OBJECT(SplineFollower, Component)

public:
    enum class UpdateMode : int32_t { LateUpdate, FixedUpdate };

    [[nodiscard]] SplinePath* Spline() const { return spline_.Get(); }
    void SetSpline(SplinePath* spline) { spline_ = spline; }
    [[nodiscard]] const SplineMotion& Motion() const { return motion_; }
    [[nodiscard]] SplineMotion& Motion() { return motion_; }
    /// The offset from the spline: x lateral, y vertical.
    [[nodiscard]] Vec2 Offset() const { return motion_.offset; }
    void SetOffset(Vec2 offset) { motion_.offset = offset; }
    [[nodiscard]] UpdateMode GetUpdateMode() const { return updateMode_; }
    void SetUpdateMode(UpdateMode mode) { updateMode_ = mode; }
    /// The spline sample of the last step (the projection of the body), percent 0 before the first.
    [[nodiscard]] const SplineSample& Result() const { return result_; }
    /// Projects and places the body at once; does nothing without a spline.
    void Follow();

    void FixedUpdate() override;
    void LateUpdate() override;

private:
    Ref<SplinePath> spline_;
    SplineMotion motion_;
    UpdateMode updateMode_ = UpdateMode::LateUpdate;
    SplineSample result_;
};

}  // namespace platform

template <>
struct platform::reflect::EnumNames<platform::SplineFollower::UpdateMode> {
    static std::vector<std::string> Get() { return {"LateUpdate", "FixedUpdate"}; }
};
