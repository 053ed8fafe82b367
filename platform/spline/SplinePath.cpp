/*
 * Evaluates a curve through control points and answers length and nearest-point queries on it. A
 * percent is mapped to a segment and a position within it, the curve formula runs in local space,
 * and the owner's transform takes the result to world space. Distance and projection queries first
 * call EnsureTable, which keeps world-space samples and a box tree over them in mutable caches.
 * Project finds the nearest table segment through that tree, then refines the answer on the curve
 * itself.
 */
#include "platform/spline/SplinePath.h"
#include "platform/reflect/TypeBuilder.h"

#include <algorithm>
#include <cmath>

namespace platform {

RACER_DEFINE_TYPE(platform::SplinePath, "SplinePath") {
    type.Field("points", &SplinePath::points_).Range(0, 4096);  // every frame measures near the car
    type.Field("type", &SplinePath::type_);
    type.Field("samplesPerSegment", &SplinePath::samplesPerSegment_).Range(1, 256);
}

namespace {

constexpr float kTiny = 1e-12f;
constexpr size_t kSegmentsPerBox = 8;
// Segments on each side of the last nearest one that are measured before the boxes are asked.
constexpr size_t kLocalSegments = 24;

// On each axis the gap is zero between lo and hi, else the distance to the nearer face: lo.x 0,
// hi.x 2 and p.x 5 give max(-5, 0, 3) = 3.
float BoxDistanceSquared(Vec3 lo, Vec3 hi, Vec3 p) {
    const float dx = std::max({lo.x - p.x, 0.0f, p.x - hi.x});
    const float dy = std::max({lo.y - p.y, 0.0f, p.y - hi.y});
    const float dz = std::max({lo.z - p.z, 0.0f, p.z - hi.z});
    return dx * dx + dy * dy + dz * dz;
}

// A box may be skipped only when it is surely farther than the best segment: float rounding moves a segment's
// computed nearest point and distance by a few parts in ten million, so the margin is far above that.
bool SurelyFarther(float boxDistance, float bestDistance) { return boxDistance > bestDistance * 1.001f + 1e-6f; }

// Gives p1 at s = 0 and p2 at s = 1; p0 and p3 only shape the bend between them.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float s) {
    float s2 = s * s, s3 = s2 * s;
    return (p1 * 2.0f + (p2 - p0) * s + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * s2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * s3) *
           0.5f;
}
Vec3 CatmullRomDerivative(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float s) {
    return ((p2 - p0) + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * (2.0f * s) +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * (3.0f * s * s)) *
           0.5f;
}
Vec3 Bezier(Vec3 b0, Vec3 b1, Vec3 b2, Vec3 b3, float s) {
    float u = 1.0f - s;
    return b0 * (u * u * u) + b1 * (3.0f * u * u * s) + b2 * (3.0f * u * s * s) + b3 * (s * s * s);
}
Vec3 BezierDerivative(Vec3 b0, Vec3 b1, Vec3 b2, Vec3 b3, float s) {
    float u = 1.0f - s;
    return (b1 - b0) * (3.0f * u * u) + (b2 - b1) * (6.0f * u * s) + (b3 - b2) * (3.0f * s * s);
}
float MixF(float a, float b, float t) { return a + (b - a) * t; }
Color MixColor(Color a, Color b, float t) {
    return {MixF(a.r, b.r, t), MixF(a.g, b.g, t), MixF(a.b, b.b, t), MixF(a.a, b.a, t)};
}

}  // namespace

// Handles are stored as positions, not as offsets from their point, so they go through the full
// transform. Normals take the rotation alone, so the owner's scale does not tilt them.
std::vector<SplinePoint> SplinePath::GetPoints(Space space) const {
    if (space == Space::Local || !HasOwner()) return points_;
    std::vector<SplinePoint> out = points_;
    const SceneObject& o = Owner();
    Quat r = o.Rotation();
    for (auto& p : out) {
        p.position = o.TransformPoint(p.position);
        p.tangent = o.TransformPoint(p.tangent);
        p.tangent2 = o.TransformPoint(p.tangent2);
        p.normal = (r * p.normal).Normalized();
    }
    return out;
}

void SplinePath::SetPoints(const std::vector<SplinePoint>& points, Space space) {
    points_ = points;
    if (space == Space::World && HasOwner()) {
        const SceneObject& o = Owner();
        Quat inv = o.Rotation().Inverse();
        for (auto& p : points_) {
            p.position = o.InverseTransformPoint(p.position);
            p.tangent = o.InverseTransformPoint(p.tangent);
            p.tangent2 = o.InverseTransformPoint(p.tangent2);
            p.normal = (inv * p.normal).Normalized();
        }
    }
    ++revision_;
}

SplinePoint SplinePath::GetPoint(size_t index, Space space) const {
    if (index >= points_.size()) return {};
    if (space == Space::Local || !HasOwner()) return points_[index];
    SplinePoint p = points_[index];
    const SceneObject& o = Owner();
    p.position = o.TransformPoint(p.position);
    p.tangent = o.TransformPoint(p.tangent);
    p.tangent2 = o.TransformPoint(p.tangent2);
    p.normal = (o.Rotation() * p.normal).Normalized();
    return p;
}

void SplinePath::SetPoint(size_t index, const SplinePoint& point, Space space) {
    if (index >= points_.size()) return;
    SplinePoint p = point;
    if (space == Space::World && HasOwner()) {
        const SceneObject& o = Owner();
        p.position = o.InverseTransformPoint(p.position);
        p.tangent = o.InverseTransformPoint(p.tangent);
        p.tangent2 = o.InverseTransformPoint(p.tangent2);
        p.normal = (o.Rotation().Inverse() * p.normal).Normalized();
    }
    points_[index] = p;
    ++revision_;
}

void SplinePath::SetSplineType(Type type) {
    type_ = type;
    ++revision_;
}

Vec3 SplinePath::ToWorldPoint(Vec3 local) const { return HasOwner() ? Owner().TransformPoint(local) : local; }

Vec3 SplinePath::ToWorldDirection(Vec3 local) const {
    if (!HasOwner()) return local;
    return Owner().Rotation() * Scale(local, Owner().LossyScale());
}

// The derivative is per unit of s within the segment, not per percent. Fewer than two points are
// handled first because SegmentAt needs a segment.
SplinePath::LocalSample SplinePath::EvaluateLocal(double percent) const {
    const size_t n = points_.size();
    if (n == 0) return {Vec3::Zero(), Vec3::Forward()};
    if (n == 1) return {points_[0].position, Vec3::Forward()};
    const Segment segment = SegmentAt(percent);
    const auto [i, s, p1, p2] = segment;
    LocalSample out;
    switch (type_) {
        case Type::Linear: out = {p1 + (p2 - p1) * s, p2 - p1}; break;
        case Type::Bezier:
            out = {Bezier(p1, points_[i].tangent2, points_[i + 1].tangent, p2, s),
                   BezierDerivative(p1, points_[i].tangent2, points_[i + 1].tangent, p2, s)};
            break;
        case Type::CatmullRom: {
            const auto [p0, p3] = CatmullRomNeighbours(segment);
            out = {CatmullRom(p0, p1, p2, p3, s), CatmullRomDerivative(p0, p1, p2, p3, s)};
            break;
        }
    }
    // Handles lying on their points (or repeated points) leave no derivative; fall back to the chord.
    if (out.derivative.SqrMagnitude() < kTiny) out.derivative = p2 - p1;
    // Coinciding end points leave no chord either; a fixed direction still gives callers a
    // non-zero vector.
    if (out.derivative.SqrMagnitude() < kTiny) out.derivative = Vec3::Forward();
    return out;
}

// RefineProjection calls this many times per query. The formulas must match those in
// EvaluateLocal, or the search would run on a different curve from the one Evaluate returns.
Vec3 SplinePath::LocalPosition(double percent) const {
    const size_t n = points_.size();
    if (n == 0) return Vec3::Zero();
    if (n == 1) return points_[0].position;
    const Segment segment = SegmentAt(percent);
    const auto [i, s, p1, p2] = segment;
    switch (type_) {
        case Type::Linear: return p1 + (p2 - p1) * s;
        case Type::Bezier: return Bezier(p1, points_[i].tangent2, points_[i + 1].tangent, p2, s);
        case Type::CatmullRom: {
            const auto [p0, p3] = CatmullRomNeighbours(segment);
            return CatmullRom(p0, p1, p2, p3, s);
        }
    }
    return p1;
}

// With 5 points, percent 0.6 gives u = 2.4, so index 2 and s = 0.4. At percent 1, u is 4 and the
// index is held at 3, which makes s = 1 and keeps index + 1 in range.
SplinePath::Segment SplinePath::SegmentAt(double percent) const {
    const size_t n = points_.size();
    percent = std::clamp(percent, 0.0, 1.0);
    const size_t segments = n - 1;
    double u = percent * static_cast<double>(segments);
    size_t i = std::min(static_cast<size_t>(u), segments - 1);
    auto s = static_cast<float>(u - static_cast<double>(i));
    return {i, s, points_[i].position, points_[i + 1].position};
}

// At the start p0 becomes 2 * p1 - p2, so the tangent (p2 - p0) / 2 equals p2 - p1: for p1 at 0
// and p2 at 4, p0 is -4 and the tangent 4. The end works the same way with p3.
std::pair<Vec3, Vec3> SplinePath::CatmullRomNeighbours(const Segment& segment) const {
    const size_t i = segment.index;
    // Mirrored phantom points at the ends keep the end tangents along the end segments.
    return {i > 0 ? points_[i - 1].position : segment.p1 * 2.0f - segment.p2,
            i + 2 < points_.size() ? points_[i + 2].position : segment.p2 * 2.0f - segment.p1};
}

SplinePath::OwnerPose SplinePath::PoseOfOwner() const {
    OwnerPose pose;
    if (!HasOwner()) return pose;
    const SceneObject& owner = Owner();
    pose.owned = true;
    pose.position = owner.Position();
    pose.rotation = owner.Rotation();
    pose.scale = owner.LossyScale();
    return pose;
}

// Builds a frame of perpendicular axes around the tangent. Normal, size and colour are blended
// linearly between the segment's two points, whatever the curve type.
SplineSample SplinePath::Evaluate(double percent) const {
    percent = std::clamp(percent, 0.0, 1.0);
    SplineSample out;
    out.percent = percent;
    LocalSample local = EvaluateLocal(percent);
    out.position = ToWorldPoint(local.position);
    Vec3 forward = ToWorldDirection(local.derivative).Normalized();
    if (forward.SqrMagnitude() < 0.5f) forward = Vec3::Forward();
    out.forward = forward;

    Vec3 normal = Vec3::Up();
    const size_t n = points_.size();
    if (n >= 1) {
        size_t i = 0;
        float s = 0;
        if (n >= 2) {
            double u = percent * static_cast<double>(n - 1);
            i = std::min(static_cast<size_t>(u), n - 2);
            s = static_cast<float>(u - static_cast<double>(i));
        }
        const SplinePoint& a = points_[i];
        const SplinePoint& b = points_[std::min(i + 1, n - 1)];
        normal = a.normal + (b.normal - a.normal) * s;
        out.size = MixF(a.size, b.size, s);
        out.color = MixColor(a.color, b.color, s);
        if (HasOwner()) normal = Owner().Rotation() * normal;
    }
    // Removes the part of the normal along forward. If the normal runs parallel to forward nothing
    // is left, so Vec3::Up is tried, and on a vertical track, where that fails too, the cross
    // product with Vec3::Right.
    Vec3 up = (normal - forward * Dot(normal, forward)).Normalized();
    if (up.SqrMagnitude() < 0.5f) up = (Vec3::Up() - forward * Dot(Vec3::Up(), forward)).Normalized();
    if (up.SqrMagnitude() < 0.5f) up = Cross(forward, Vec3::Right()).Normalized();
    out.up = up;
    out.right = Cross(up, forward).Normalized();
    return out;
}

Vec3 SplinePath::EvaluatePosition(double percent) const { return ToWorldPoint(EvaluateLocal(percent).position); }

Vec3 SplinePath::EvaluateTangent(double percent) const { return Evaluate(percent).forward; }

// Rebuilds the table when the revision or the owner's pose differs from the stored key.
// tableRevision_ starts at 0 and revision_ at 1, so the first call builds. The samples are in
// world space, so a moving owner costs a rebuild at the next query after each move.
void SplinePath::EnsureTable() const {
    Vec3 pos = HasOwner() ? Owner().Position() : Vec3{};
    Quat rot = HasOwner() ? Owner().Rotation() : Quat{};
    Vec3 scale = HasOwner() ? Owner().LossyScale() : Vec3::One();
    if (tableRevision_ == revision_ && pos == tableOwnerPosition_ && rot == tableOwnerRotation_ &&
        scale == tableOwnerScale_)
        return;
    tableRevision_ = revision_;
    tableOwnerPosition_ = pos;
    tableOwnerRotation_ = rot;
    tableOwnerScale_ = scale;
    tablePercent_.clear();
    tableDistance_.clear();
    tablePosition_.clear();
    const size_t n = points_.size();
    const size_t segments = n >= 2 ? n - 1 : 0;
    const size_t perSegment = static_cast<size_t>(std::max(1, samplesPerSegment_));
    // One more sample than steps: 5 points at 24 samples give 4 * 24 + 1 = 97. Without a segment
    // the table still gets one entry, at distance 0.
    const size_t count = segments * perSegment + 1;
    tablePercent_.reserve(count);
    tableDistance_.reserve(count);
    tablePosition_.reserve(count);
    float distance = 0;
    for (size_t k = 0; k < count; ++k) {
        double percent = count > 1 ? static_cast<double>(k) / static_cast<double>(count - 1) : 0.0;
        Vec3 p = EvaluatePosition(percent);
        // Sums straight chords between samples, so the total approximates the arc length and never
        // decreases, as the binary search in PercentAtDistance requires.
        if (k > 0) distance += Distance(p, tablePosition_.back());
        tablePercent_.push_back(percent);
        tableDistance_.push_back(distance);
        tablePosition_.push_back(p);
    }
    BuildBoxes();
}

// Builds the tree that SearchBoxes walks from the top. 96 segments give 12 boxes at level 0, then
// 6, 3, 2 and 1; the single top box ends the loop.
void SplinePath::BuildBoxes() const {
    boxLevels_.clear();
    const size_t segments = tablePosition_.size() > 1 ? tablePosition_.size() - 1 : 0;
    if (segments == 0) return;
    std::vector<Box> level;
    level.reserve((segments + kSegmentsPerBox - 1) / kSegmentsPerBox);
    for (size_t first = 0; first < segments; first += kSegmentsPerBox) {
        Box box{tablePosition_[first], tablePosition_[first]};
        const size_t end = std::min(first + kSegmentsPerBox, segments);
        // Segment k joins samples k and k + 1, so the sample at end belongs here too, and
        // neighbouring boxes share it.
        for (size_t k = first + 1; k <= end; ++k) {
            const Vec3 p = tablePosition_[k];
            box.lo = {std::min(box.lo.x, p.x), std::min(box.lo.y, p.y), std::min(box.lo.z, p.z)};
            box.hi = {std::max(box.hi.x, p.x), std::max(box.hi.y, p.y), std::max(box.hi.z, p.z)};
        }
        // Grown by the rounding of the points computed inside it, so that it surely holds them.
        const float reach = std::max({std::fabs(box.lo.x), std::fabs(box.lo.y), std::fabs(box.lo.z),
                                      std::fabs(box.hi.x), std::fabs(box.hi.y), std::fabs(box.hi.z), 1.0f});
        // The margin grows with the coordinates, as float spacing does: at 1000 units it is 0.01,
        // and the floor of 1 keeps it from falling below 1e-5 near the origin.
        const Vec3 margin{reach * 1e-5f, reach * 1e-5f, reach * 1e-5f};
        level.push_back({box.lo - margin, box.hi + margin});
    }
    boxLevels_.push_back(std::move(level));
    while (boxLevels_.back().size() > 1) {
        const std::vector<Box>& below = boxLevels_.back();
        std::vector<Box> above;
        above.reserve((below.size() + 1) / 2);
        for (size_t i = 0; i < below.size(); i += 2) {
            Box box = below[i];
            // With an odd count the last box moves up unpaired, and SearchBoxes then finds no
            // right child for it.
            if (i + 1 < below.size()) {
                const Box& other = below[i + 1];
                box.lo = {std::min(box.lo.x, other.lo.x), std::min(box.lo.y, other.lo.y),
                          std::min(box.lo.z, other.lo.z)};
                box.hi = {std::max(box.hi.x, other.hi.x), std::max(box.hi.y, other.hi.y),
                          std::max(box.hi.z, other.hi.z)};
            }
            above.push_back(box);
        }
        // The reference below points into boxLevels_ and may dangle after this push, so it must
        // not be used past here.
        boxLevels_.push_back(std::move(above));
    }
}

// The percent is interpolated by the same fraction f as the position. A segment of almost no
// length uses its start, which avoids dividing by zero.
void SplinePath::ConsiderSegment(Vec3 worldPosition, size_t k, Nearest& best) const {
    const Vec3 a = tablePosition_[k];
    const Vec3 ab = tablePosition_[k + 1] - a;
    const float len2 = ab.SqrMagnitude();
    const float f = len2 > kTiny ? Clamp01(Dot(worldPosition - a, ab) / len2) : 0.0f;
    const float d = (a + ab * f - worldPosition).SqrMagnitude();
    // The lowest index wins a tie, as in a scan from the start.
    if (d < best.distance || (d == best.distance && k < best.segment))
        best = {d, k, tablePercent_[k] + (tablePercent_[k + 1] - tablePercent_[k]) * f};
}

// Depth-first search that drops a whole subtree when its box lies beyond the best distance so far.
// Ties are let through, so an equally near segment with a lower index can still win.
void SplinePath::SearchBoxes(Vec3 worldPosition, size_t level, size_t node, Nearest& best) const {
    const Box& box = boxLevels_[level][node];
    if (SurelyFarther(BoxDistanceSquared(box.lo, box.hi, worldPosition), best.distance)) return;
    if (level == 0) {
        const size_t end = std::min((node + 1) * kSegmentsPerBox, tablePosition_.size() - 1);
        for (size_t k = node * kSegmentsPerBox; k < end; ++k) ConsiderSegment(worldPosition, k, best);
        return;
    }
    const std::vector<Box>& below = boxLevels_[level - 1];
    const size_t left = node * 2, right = left + 1;
    if (right >= below.size()) {
        SearchBoxes(worldPosition, level - 1, left, best);
        return;
    }
    // The nearer child first, so the farther one is usually skipped.
    const bool leftFirst = BoxDistanceSquared(below[left].lo, below[left].hi, worldPosition) <=
                           BoxDistanceSquared(below[right].lo, below[right].hi, worldPosition);
    SearchBoxes(worldPosition, level - 1, leftFirst ? left : right, best);
    SearchBoxes(worldPosition, level - 1, leftFirst ? right : left, best);
}

// Needs at least two table samples, which Project checks. The local window supplies a tight
// starting distance that lets the tree search drop boxes early; the hint changes the cost, not the
// answer.
SplinePath::Nearest SplinePath::NearestTableSegment(Vec3 worldPosition) const {
    const size_t segments = tablePosition_.size() - 1;
    Nearest best{INFINITY, 0, 0.0};
    const bool finite =
        std::isfinite(worldPosition.x) && std::isfinite(worldPosition.y) && std::isfinite(worldPosition.z);
    if (!finite || boxLevels_.empty()) {
        for (size_t k = 0; k < segments; ++k) ConsiderSegment(worldPosition, k, best);
        return best;
    }
    // A moving body is almost always nearest to the segments it was nearest to last time.
    const size_t hint = std::min(lastNearestSegment_, segments - 1);
    // Given enough segments, a hint of 50 measures 26 to 74. The comparison avoids unsigned
    // wrap-round for small hints: 10 measures 0 to 34.
    const size_t from = hint > kLocalSegments ? hint - kLocalSegments : 0;
    const size_t to = std::min(hint + kLocalSegments + 1, segments);
    for (size_t k = from; k < to; ++k) ConsiderSegment(worldPosition, k, best);
    // Then every box that could still hold a nearer (or equally near, earlier) segment.
    SearchBoxes(worldPosition, boxLevels_.size() - 1, 0, best);
    lastNearestSegment_ = best.segment;
    return best;
}

float SplinePath::Length() const {
    EnsureTable();
    return tableDistance_.empty() ? 0.0f : tableDistance_.back();
}

// Samples are evenly spaced in percent, so the entry is found by arithmetic, not by search: with
// 97 entries, percent 0.5 gives u = 48.
float SplinePath::DistanceAt(double percent) const {
    EnsureTable();
    if (tableDistance_.size() < 2) return 0.0f;
    percent = std::clamp(percent, 0.0, 1.0);
    double u = percent * static_cast<double>(tableDistance_.size() - 1);
    size_t k = std::min(static_cast<size_t>(u), tableDistance_.size() - 2);
    auto f = static_cast<float>(u - static_cast<double>(k));
    return MixF(tableDistance_[k], tableDistance_[k + 1], f);
}

double SplinePath::PercentAtDistance(float distance) const {
    EnsureTable();
    if (tableDistance_.size() < 2 || distance <= 0) return 0.0;
    if (distance >= tableDistance_.back()) return 1.0;
    // Finds the first entry beyond distance; the checks above ensure that it exists and is not
    // entry 0. For distances 0, 2, 5 at percents 0, 0.5, 1, a distance of 3 gives k = 1, f = 1/3
    // and a percent of about 0.667.
    auto it = std::upper_bound(tableDistance_.begin(), tableDistance_.end(), distance);
    size_t k = static_cast<size_t>(it - tableDistance_.begin()) - 1;
    float span = tableDistance_[k + 1] - tableDistance_[k];
    double f = span > 0 ? (distance - tableDistance_[k]) / span : 0.0;
    return tablePercent_[k] + (tablePercent_[k + 1] - tablePercent_[k]) * f;
}

double SplinePath::Project(Vec3 worldPosition) const {
    EnsureTable();
    if (tablePosition_.size() < 2) return 0.0;
    // Nearest point of the sampled polyline, then a golden-section search on the curve around it.
    const Nearest nearest = NearestTableSegment(worldPosition);
    const size_t best = nearest.segment;
    const double bestPercent = nearest.percent;
    // The window spans the nearest table segment and one on each side, as the curve's closest
    // point may lie just outside the chord's range. Segment 10 of 96 gives 9/96 to 12/96.
    double lo = tablePercent_[best > 0 ? best - 1 : 0];
    double hi = tablePercent_[std::min(best + 2, tablePercent_.size() - 1)];
    double refined = RefineProjection(worldPosition, lo, hi);
    float refinedDistance = (EvaluatePosition(refined) - worldPosition).SqrMagnitude();
    // The search can settle on a lesser dip if the window holds several, so the table's own answer
    // is kept when it is nearer.
    float coarseDistance = (EvaluatePosition(bestPercent) - worldPosition).SqrMagnitude();
    double result = PolishProjection(worldPosition, refinedDistance <= coarseDistance ? refined : bestPercent, lo, hi);
    // Snap rounding noise at the ends, so callers can tell that the nearest point is an end.
    if (result < 1e-9) return 0.0;
    if (result > 1.0 - 1e-9) return 1.0;
    return result;
}

double SplinePath::PolishProjection(Vec3 worldPosition, double percent, double lo, double hi) const {
    // Distance is flat at its minimum, so float noise hides the exact foot point; the foot is where the offset is
    // perpendicular to the tangent, which a few Gauss-Newton steps on (p - x)·p' find to position precision.
    const double segments = static_cast<double>(points_.size() > 1 ? points_.size() - 1 : 1);
    const OwnerPose pose = PoseOfOwner();
    for (int iteration = 0; iteration < 6; ++iteration) {
        LocalSample local = EvaluateLocal(percent);
        Vec3 offset = pose.Point(local.position) - worldPosition;
        Vec3 d = pose.Direction(local.derivative);
        // The derivative is per s, and s runs segments times faster than percent. With 4 segments,
        // a derivative of length 10 and a foot point 2 units ahead, slope is 400 and the step 20 /
        // 400 = 0.05, which is 0.2 of a segment, or 2 units.
        double slope = static_cast<double>(Dot(d, d)) * segments;
        if (slope <= 1e-12) break;
        // Clamping keeps a poor step inside the window Project chose, so polishing cannot jump to
        // another part of the track.
        double next = std::clamp(percent - static_cast<double>(Dot(offset, d)) / slope, lo, hi);
        if (std::fabs(next - percent) < 1e-12) break;
        percent = next;
    }
    return percent;
}

// Golden-section search: a and b bracket the minimum, and c and d are the two probes inside. Each
// round drops the outer part beside the worse probe and keeps 0.618 of the width.
double SplinePath::RefineProjection(Vec3 worldPosition, double lo, double hi) const {
    constexpr double kInvPhi = 0.6180339887498949;
    // The owner's pose is read once and each point's derivative is not worked out: the same points, sooner.
    const OwnerPose pose = PoseOfOwner();
    auto cost = [&](double p) {
        return static_cast<double>((pose.Point(LocalPosition(p)) - worldPosition).SqrMagnitude());
    };
    double a = lo, b = hi;
    // For 0 to 1 the probes are 0.382 and 0.618. If b moves to 0.618, the new d would be 0.618 *
    // 0.618 = 0.382, which is the old c, so each round needs just one new cost.
    double c = b - (b - a) * kInvPhi, d = a + (b - a) * kInvPhi;
    double fc = cost(c), fd = cost(d);
    // A window of 3/96 shrinks below 1e-9 after 36 rounds; the cap of 40 bounds the work for wider
    // ones.
    for (int iteration = 0; iteration < 40 && b - a > 1e-9; ++iteration) {
        if (fc < fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - (b - a) * kInvPhi;
            fc = cost(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + (b - a) * kInvPhi;
            fd = cost(d);
        }
    }
    double best = (a + b) * 0.5;
    // The ends are candidates too: the search interval excludes them by construction.
    if (cost(lo) < cost(best)) best = lo;
    if (cost(hi) < cost(best)) best = hi;
    return best;
}

}  // namespace platform
