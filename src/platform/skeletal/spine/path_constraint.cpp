/*
 * Lines a chain of bones up along a curve of cubic Bézier pieces. The path's control points first
 * become a table of running distances, so that a distance can be turned into a point and a
 * tangent. The constraint then walks down the chain, adding one gap per bone, and mixes each
 * bone's world frame towards the place reached. Nothing is kept from one call to the next.
 */
#include "platform/skeletal/spine/skeleton_data.h"

namespace quillora::inline platform::skeletal::spine {
namespace {

constexpr size_t STEPS_PER_CURVE = 16;
constexpr float MIN_LENGTH = 1e-4f;

/// A path in figure space, addressed by the distance from its start.
class MeasuredPath {
public:
    struct Place {
        Vec2 point;
        Vec2 tangent;
    };

    /// `points` are triples of in-handle, knot and out-handle; there are at least two.
    MeasuredPath(const Attachment& path, std::span<const Vec2> points)
        : m_closed(path.closed), m_controls(points.begin() + 1, points.end()) {
        // The controls run from the first knot to the last, three per curve plus one. With 2
        // knots, a closed path appends the first in-handle and knot (5 + 2 = 7 controls, 2
        // curves), while an open one drops its last out-handle (4 controls, 1 curve).
        if (m_closed) {
            m_controls.insert(m_controls.end(), {points[0], points[1]});
        } else {
            m_controls.pop_back();
        }
        const size_t curves = m_controls.size() / 3;
        // Stored lengths give one distance per curve, so `m_stepsPerCurve` stays 1 and the curve
        // parameter grows linearly with distance inside a curve. Measuring in finer steps keeps
        // the speed nearly even, and also serves when too few lengths are stored.
        if (path.constantSpeed || path.lengths.size() < curves) {
            Measure(curves);
        } else {
            m_distances.insert(m_distances.end(), path.lengths.begin(),
                               path.lengths.begin() + std::ssize(m_controls) / 3);
        }
    }

    float Length() const { return m_distances.back(); }

    // A closed path wraps in both directions: -10 on a length of 100 becomes 90. An open path runs
    // on straight past its ends: 120 is clamped to 100, then moved 20 along the end tangent.
    Place At(float distance) const {
        if (m_closed && Length() > MIN_LENGTH) {
            distance -= std::floor(distance / Length()) * Length();
        }
        const float within = std::clamp(distance, 0.0f, std::max(Length(), 0.0f));
        Place place = OnPath(within);
        place.point += place.tangent * (distance - within);
        return place;
    }

private:
    void Measure(size_t curves) {
        m_stepsPerCurve = STEPS_PER_CURVE;
        Vec2 previous = m_controls.front();
        for (size_t curve = 0; curve < curves; ++curve) {
            for (size_t step = 1; step <= STEPS_PER_CURVE; ++step) {
                const Vec2 point = Cubic(&m_controls[curve * 3], static_cast<float>(step) / STEPS_PER_CURVE);
                m_distances.push_back(m_distances.back() + glm::distance(previous, point));
                previous = point;
            }
        }
    }

    Place OnPath(float distance) const {
        // The last entry is left out of the search, so that the path's end still falls in the last
        // step. With distances 0, 10, 30 and one step per curve, a distance of 15 gives step 1 and
        // t = (15 - 10) / 20 = 0.25 on the second curve.
        const size_t step =
            std::lower_bound(m_distances.begin() + 1, m_distances.end() - 1, distance) - m_distances.begin() - 1;
        const float stepLength = std::max(m_distances[step + 1] - m_distances[step], MIN_LENGTH);
        const float t = (static_cast<float>(step % m_stepsPerCurve) + (distance - m_distances[step]) / stepLength) /
                        static_cast<float>(m_stepsPerCurve);

        // A handle may lie on its knot, where the derivative vanishes; a short chord always has a direction.
        constexpr float CHORD = 0.002f;
        const Vec2* curve = &m_controls[step / m_stepsPerCurve * 3];
        const Vec2 chord = Cubic(curve, std::min(t + CHORD, 1.0f)) - Cubic(curve, std::max(t - CHORD, 0.0f));
        return {Cubic(curve, t), Direction(AngleOf(chord))};
    }

    bool m_closed;
    std::vector<Vec2> m_controls;
    size_t m_stepsPerCurve = 1;
    std::vector<float> m_distances{0.0f};
};

/// The distance along the path from a bone to the next.
float GapAfter(PathConstraint::Spacing mode, float spacing, float boneLength, float boneScale, float pathLength) {
    // For a bone of length 10 and scale 1.5 with a spacing of 2, LENGTH gives (10 + 2) * 1.5 = 18
    // and FIXED gives 3.
    switch (mode) {
        case PathConstraint::Spacing::PERCENT:
            return spacing * pathLength;
        case PathConstraint::Spacing::FIXED:
            return spacing * boneScale;
        default:
            return (boneLength + spacing) * boneScale;
    }
}

}  // namespace

PathSettings Mix(const PathSettings& from, const PathSettings& to, float amount) {
    return {std::lerp(from.position, to.position, amount), std::lerp(from.spacing, to.spacing, amount),
            glm::mix(from.mixes, to.mixes, amount)};
}

void PathConstraint::Apply(Rig& rig, const PathSettings& settings, const Attachment& path, std::span<const Vec2> points,
                           const Affine& pathFrame) const {
    if (settings.mixes == Vec2(0.0f)) {
        return;
    }
    const float rotateMix = settings.mixes.x;
    const MeasuredPath measured(path, points);
    float distance = settings.position * (positionIsFraction ? measured.Length() : 1.0f);
    MeasuredPath::Place place = measured.At(distance);

    // Placing one bone of a chain moves the next, but each must start from its unconstrained frame.
    std::vector<Affine> frames;
    frames.reserve(bones.size());
    for (const int bone : bones) {
        frames.push_back(rig.World(bone));
    }
    for (size_t i = 0; i < bones.size(); ++i) {
        Affine world = frames[i];
        const float length = rig.Data(bones[i]).length;
        const float scale = glm::length(world.xAxis);
        // `place` is where this bone goes and `next` where the following one will. The last bone
        // gets a `next` too, so that it has something to aim at.
        distance += GapAfter(spacing, settings.spacing, length, scale, measured.Length());
        MeasuredPath::Place next = measured.At(distance);

        const Vec2 toNext = next.point - place.point;
        const bool aimsAtNext = turning != Turning::TANGENT && glm::length(toNext) > MIN_LENGTH;
        if (turning == Turning::CHAIN_SCALE && length * scale > MIN_LENGTH) {
            // Stretches the bone so that its tip reaches the next point: a length of 10 at scale 1
            // and a gap of 15 give a factor of 1.5, or 1.25 at a mix of 0.5.
            world.xAxis *= std::lerp(1.0f, glm::length(toNext) / (length * scale), rotateMix);
        }
        const float heading = AngleOf(aimsAtNext ? toNext : place.tangent);
        if (turning == Turning::CHAIN && rotationOffset == 0.0f) {
            // A rigid chain stays joined: the next bone starts at this one's tip, even if that is off the path.
            next.point = glm::mix(next.point, place.point + Direction(heading) * (length * scale), rotateMix);
        }

        // The turn is wrapped before it is mixed, so that a partial mix goes the short way: from
        // 170 to -170 degrees is a turn of 20, not of -340.
        const float turn = WrapDegrees(heading + rotationOffset * pathFrame.Handedness() - AngleOf(world.xAxis));
        world = Affine::Rotation(turn * rotateMix) * world;
        // The rotation above swings the origin along with the axes, so the mix starts from the
        // saved origin instead.
        world.origin = glm::mix(frames[i].origin, place.point, settings.mixes.y);
        rig.SetWorld(bones[i], world);
        place = next;
    }
}

}  // namespace quillora::inline platform::skeletal::spine
