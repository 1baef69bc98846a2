#pragma once

#include "content/storage/binary_io.h"
#include "content/storage/json_item.h"
#include "platform/animation/curve.h"
#include "platform/core/math.h"

namespace quillora::inline platform {
class Object;
class RectTransform;
}  // namespace quillora::inline platform

namespace quillora::content {

/// A box in space: its centre and its size.
struct Bounds {
    Vec3 center{};
    Vec3 size{};
    bool operator==(const Bounds&) const = default;
};

/// Values of the scene in records: each a run of floats in a fixed order.
namespace BinaryIOExtensions {

/// The object's compact JSON text as one string.
void WriteJson(BinaryWriter& writer, const JsonItem& obj);
/// Reads such a string and hands it to the object. Text that is not JSON raises an Error.
void ReadJson(BinaryReader& reader, JsonItem& obj);

/// x, y; x, y, z; x, y, z, w.
void Write(BinaryWriter& writer, Vec2 vector);
void Write(BinaryWriter& writer, Vec3 vector);
void Write(BinaryWriter& writer, Vec4 vector);
void Write(BinaryWriter& writer, Quat quaternion);
/// r, g, b, a.
void Write(BinaryWriter& writer, const Color& color);
/// x-min, y-min, width, height.
void Write(BinaryWriter& writer, const Rect& rect);
/// The centre, then the size.
void Write(BinaryWriter& writer, const Bounds& bounds);
/// Curves have no form in records: this raises an Error.
void Write(BinaryWriter& writer, const Curve& animationCurve);

Vec2 ReadVector2(BinaryReader& reader);
Vec3 ReadVector3(BinaryReader& reader);
Vec4 ReadVector4(BinaryReader& reader);
Quat ReadQuaternion(BinaryReader& reader);
Color ReadColor(BinaryReader& reader);
Rect ReadRect(BinaryReader& reader);
Bounds ReadBounds(BinaryReader& reader);

/// The local position, the local angles in degrees and the local scale.
void WriteLocalTransform(BinaryWriter& writer, const Object& object);
void ReadLocalTransform(BinaryReader& reader, Object& object);
/// The local transform of the rectangle's object, then its anchored position with the object's local z, its anchors'
/// minimum and maximum, its size delta and its pivot.
void WriteRectTransfom(BinaryWriter& writer, const RectTransform& rect);
void ReadRectTransfom(BinaryReader& reader, RectTransform& rect);

}  // namespace BinaryIOExtensions

}  // namespace quillora::content
