#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import3d/vmd_animation.h"
#include "platform/core/bytes.h"

namespace quillora::import3d {

/// Reads motions (VMD, "Vocaloid Motion Data 0002") and still poses (VPD, "Vocaloid Pose Data file") into curves. A
/// motion keys each bone at some frames and gives each key the easing of the segment that ends at it; the easings are
/// sampled into extra keys with straight tangents, so that plain curve evaluation plays them with nearly their timing.
class VmdLoader {
public:
    static constexpr std::string_view VpdMagic = "Vocaloid Pose Data file";
    static constexpr std::string_view VmdMagic = "Vocaloid Motion Data 0002";
    /// Each eased segment is cut into this many equal steps of its parameter.
    static constexpr int InterpolationSamples = 8;
    /// The tangent mode of keys whose two tangents are independent straight lines.
    static constexpr int LINEAR_TANGENTS = 21;

    /// One bone key.
    struct VMDFrame {
        std::uint32_t utime = 0;
        /// Seconds.
        float time = 0.0f;
        /// Position x, y, z, then the rotation quaternion x, y, z, w.
        std::array<float, 7> posRot{};
        /// Absent for a pose.
        std::optional<std::array<std::uint8_t, 64>> interpolation;

        Quat Rot() const { return {posRot[6], posRot[3], posRot[4], posRot[5]}; }
        /// Channel 0 to 2 for the position, 3 for the rotation.
        bool IsLinear(int type) const;
        /// The first (ab 0) or second (ab 1) handle of the channel's easing, in [0, 1].
        Vec2 GetTangent(int type, int ab) const;
    };

    struct MorphFrame {
        float time = 0.0f;
        float value = 0.0f;
    };

    /// Loads through the current resource provider, as a pose when the data begins like one and else as a motion.
    /// Nothing for a missing file or a signature that does not fit. Data that breaks off or holds a bad number throws
    /// an Error that names it.
    static std::shared_ptr<VMDAnimation> Load(const std::string& path);
    static std::shared_ptr<VMDAnimation> LoadVmd(const std::string& path);
    static std::shared_ptr<VMDAnimation> LoadVpd(const std::string& path);
    static std::shared_ptr<VMDAnimation> LoadVmd(ByteView data, const std::string& name);
    static std::shared_ptr<VMDAnimation> LoadVpd(ByteView data, const std::string& name);

    static bool CheckMagic(ByteView data, std::string_view magic);
    static std::string ReadString(ByteReader& reader, std::size_t count);
    /// The text before the first zero byte, without line feeds.
    static std::string ShiftJISToString(ByteView bytes);

    static VMDAnimation::BoneCurves FramesToBoneCurves(std::vector<VMDFrame> frames);
    /// One channel of the frames as a plain curve: a key a frame, in list order, with level tangents.
    static Curve FramesToCurve(const std::vector<VMDFrame>& frames, int idx);
    /// A negative angle in degrees moved up by one turn.
    static float Mod360(float angle) { return angle < 0.0f ? angle + 360.0f : angle; }
    static std::vector<std::pair<float, float>> SampleFloatCurve(const std::vector<VMDFrame>& frames, int idx);
    static std::vector<std::pair<float, Quat>> SampleRotCurve(const std::vector<VMDFrame>& frames);
    /// The point at `t` of the cubic from (0, 0) over `a` and `b` to (1, 1).
    static Vec2 SampleBezier(Vec2 a, Vec2 b, float t);

    static void LinearizeTangents(std::vector<Keyframe>& keys);
    /// The same, along the shorter way round between angles in degrees.
    static void LinearizeRotTangents(std::vector<Keyframe>& keys);
    static float GetLinearTangentForRotation(const Keyframe& from, const Keyframe& to);
    /// A single key becomes two, the second a sixty-thousandth of a second later, so that the curve has a length.
    static void AddDummyKeyframe(std::vector<Keyframe>& keys);
};

}  // namespace quillora::import3d
