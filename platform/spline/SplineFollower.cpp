/*
 * Holds an object on a spline at a set sideways and upward offset while its own motion carries it
 * along. FixedUpdate and LateUpdate both lead to Follow, and updateMode_ lets just one of them
 * through. Follow projects the current position, corrects it beyond the ends, then writes the
 * placement back and keeps the sample in result_.
 */
#include "platform/spline/SplineFollower.h"
#include "platform/reflect/TypeBuilder.h"

#include "platform/physics/Rigidbody.h"

namespace platform {

RACER_DEFINE_TYPE(platform::SplineMotion, "SplineMotion") {
    type.Field("offset", &SplineMotion::offset);
    type.Field("applyRotation", &SplineMotion::applyRotation);
}

RACER_DEFINE_TYPE(platform::SplineFollower, "SplineFollower") {
    type.Field("spline", &SplineFollower::spline_);
    type.Field("motion", &SplineFollower::motion_);
    type.Field("updateMode", &SplineFollower::updateMode_);
    type.Operation("Follow", &SplineFollower::Follow);
}

void SplineFollower::FixedUpdate() {
    if (updateMode_ == UpdateMode::FixedUpdate) Follow();
}

void SplineFollower::LateUpdate() {
    if (updateMode_ == UpdateMode::LateUpdate) Follow();
}

void SplineFollower::Follow() {
    SplinePath* spline = spline_.Get();
    // An early return leaves result_ as the previous step set it.
    if (!spline || spline->PointCount() == 0 || !HasOwner()) return;
    SceneObject& body = Owner();
    Rigidbody* rigidbody = body.GetComponent<Rigidbody>();
    const Vec3 position = rigidbody ? rigidbody->Position() : body.Position();
    SplineSample sample = spline->ProjectSample(position);
    Vec3 base = sample.position;
    // Past an end, the nearest curve point sticks near it; keep the body's own travel along the end tangent.
    const size_t segments = spline->PointCount() > 1 ? spline->PointCount() - 1 : 1;
    // With 5 points there are 4 segments, so the end tests begin at percent 0.75 and 0.25. A
    // single segment gives 0 and 1, so both tests run on it.
    const double lastSegment = 1.0 - 1.0 / static_cast<double>(segments);
    const double firstSegment = 1.0 / static_cast<double>(segments);
    if (sample.percent >= lastSegment) {
        SplineSample end = spline->Evaluate(1.0);
        float along = Dot(position - end.position, end.forward);
        if (along > 0) {
            sample = end;
            base = end.position + end.forward * along;
        }
    }
    if (sample.percent <= firstSegment) {
        SplineSample start = spline->Evaluate(0.0);
        float along = Dot(position - start.position, start.forward);
        if (along < 0) {
            sample = start;
            base = start.position + start.forward * along;
        }
    }
    const Vec3 target = base + sample.right * motion_.offset.x + sample.up * motion_.offset.y;
    if (rigidbody) {
        rigidbody->SetPosition(target);
        if (!rigidbody->IsKinematic()) {
            Vec3 v = rigidbody->Velocity();
            // Taking out the right and up parts leaves the speed along the track: a body moving 10
            // forward and 3 sideways keeps the 10.
            rigidbody->SetVelocity(v - sample.right * Dot(v, sample.right) - sample.up * Dot(v, sample.up));
        }
        if (motion_.applyRotation) rigidbody->SetRotation(sample.Rotation());
    } else {
        body.SetPosition(target);
        if (motion_.applyRotation) body.SetRotation(sample.Rotation());
    }
    result_ = sample;
}

}  // namespace platform
