#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/spline/SplinePoint.h"
#include "platform/spline/SplineSample.h"

namespace platform {

/// The track spline: an open curve through authored control points, stored in the owner's local space.
/// Uniform Catmull-Rom (the default) passes through every point and ignores the handles; Bezier runs point to point
/// shaped by tangent2 of the first and tangent of the second; Linear joins the points with straight lines.
/// The parameter `percent` in [0, 1] spreads evenly over the segments (not over length); distances are arc length
/// in world units, from a sampled table rebuilt when the points or the owner's transform change.
class SplinePath : public Component {
    RACER_OBJECT(SplinePath, Component)

public:
    enum class Type : int32_t { CatmullRom, Bezier, Linear };
    enum class Space : int32_t { World, Local };

    // Control points.
    [[nodiscard]] size_t PointCount() const { return points_.size(); }
    /// Every control point, in point order, in the requested space (positions, normals and handles converted).
    [[nodiscard]] std::vector<SplinePoint> GetPoints(Space space = Space::World) const;
    /// Replaces every control point; the given records are interpreted in `space`.
    void SetPoints(const std::vector<SplinePoint>& points, Space space = Space::World);
    /// One point, or a default record for an index out of range.
    [[nodiscard]] SplinePoint GetPoint(size_t index, Space space = Space::World) const;
    /// Replaces one point; an index out of range is ignored.
    void SetPoint(size_t index, const SplinePoint& point, Space space = Space::World);
    [[nodiscard]] Type GetSplineType() const { return type_; }
    void SetSplineType(Type type);
    /// Bumped whenever the points or the curve type change.
    [[nodiscard]] uint64_t Revision() const { return revision_; }

    // Evaluation, in world space. With no points everything is at the owner's origin; one point is a dot.
    /// Position, frame, size and colour at `percent` (clamped to [0, 1]).
    [[nodiscard]] SplineSample Evaluate(double percent) const;
    [[nodiscard]] Vec3 EvaluatePosition(double percent) const;
    /// Unit tangent at `percent`.
    [[nodiscard]] Vec3 EvaluateTangent(double percent) const;
    /// World length of the whole curve.
    [[nodiscard]] float Length() const;
    /// Arc length from the start to `percent`.
    [[nodiscard]] float DistanceAt(double percent) const;
    /// The parameter at `distance` along the curve from the start (clamped to the curve).
    [[nodiscard]] double PercentAtDistance(float distance) const;
    [[nodiscard]] SplineSample EvaluateAtDistance(float distance) const {
        return Evaluate(PercentAtDistance(distance));
    }
    /// The parameter of the curve point nearest to `worldPosition`. Searches near the last answer first and proves it
    /// against bounding boxes of the rest, so the cost per call hardly grows with the number of points; the answer is
    /// always the one a scan of every segment gives.
    [[nodiscard]] double Project(Vec3 worldPosition) const;
    /// The sample at the nearest curve point.
    [[nodiscard]] SplineSample ProjectSample(Vec3 worldPosition) const { return Evaluate(Project(worldPosition)); }

private:
    struct LocalSample {
        Vec3 position;
        Vec3 derivative;
    };
    [[nodiscard]] LocalSample EvaluateLocal(double percent) const;
    /// The segment a percent falls in, its end points and the position along it; needs two points or more.
    struct Segment {
        size_t index;
        float s;
        Vec3 p1, p2;
    };
    [[nodiscard]] Segment SegmentAt(double percent) const;
    /// A segment's Catmull-Rom neighbours before p1 and after p2, mirrored at the ends of the path.
    [[nodiscard]] std::pair<Vec3, Vec3> CatmullRomNeighbours(const Segment& segment) const;
    /// EvaluateLocal's position alone, worked out the same way.
    [[nodiscard]] Vec3 LocalPosition(double percent) const;
    /// The owner's world pose read once, for the many points a projection transforms.
    struct OwnerPose {
        bool owned = false;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
        /// As SceneObject::TransformPoint, or the point itself without an owner.
        [[nodiscard]] Vec3 Point(Vec3 local) const { return owned ? position + rotation * Scale(scale, local) : local; }
        /// As ToWorldDirection.
        [[nodiscard]] Vec3 Direction(Vec3 local) const { return owned ? rotation * Scale(local, scale) : local; }
    };
    [[nodiscard]] OwnerPose PoseOfOwner() const;
    [[nodiscard]] Vec3 ToWorldPoint(Vec3 local) const;
    [[nodiscard]] Vec3 ToWorldDirection(Vec3 local) const;
    void EnsureTable() const;
    struct Nearest {
        float distance;  // squared
        size_t segment;
        double percent;
    };
    struct Box {
        Vec3 lo, hi;
    };
    [[nodiscard]] Nearest NearestTableSegment(Vec3 worldPosition) const;
    void ConsiderSegment(Vec3 worldPosition, size_t segment, Nearest& best) const;
    void SearchBoxes(Vec3 worldPosition, size_t level, size_t node, Nearest& best) const;
    void BuildBoxes() const;
    [[nodiscard]] double RefineProjection(Vec3 worldPosition, double lo, double hi) const;
    [[nodiscard]] double PolishProjection(Vec3 worldPosition, double percent, double lo, double hi) const;

    // Authored.
    std::vector<SplinePoint> points_;  // local space
    Type type_ = Type::CatmullRom;
    int samplesPerSegment_ = 24;

    uint64_t revision_ = 1;
    // Arc-length table in world space: percent and cumulative distance per sample.
    mutable std::vector<double> tablePercent_;
    mutable std::vector<float> tableDistance_;
    mutable std::vector<Vec3> tablePosition_;
    mutable uint64_t tableRevision_ = 0;
    mutable Vec3 tableOwnerPosition_;
    mutable Quat tableOwnerRotation_;
    mutable Vec3 tableOwnerScale_;
    // Bounding boxes of the table's segments: level 0 holds one box per kSegmentsPerBox segments, each level above
    // one box per two below, up to a single box.
    mutable std::vector<std::vector<Box>> boxLevels_;
    mutable size_t lastNearestSegment_ = 0;
};

}  // namespace platform

template <>
struct platform::reflect::EnumNames<platform::SplinePath::Type> {
    static std::vector<std::string> Get() { return {"CatmullRom", "Bezier", "Linear"}; }
};
