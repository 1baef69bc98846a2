/*
 * Writes scene values as runs of floats and reads them back, and carries JSON objects as strings.
 * Larger values are built from smaller ones, down to the two floats of a Vec2. No type tags or
 * lengths are stored for the float values, so a change of order or count on one side shifts
 * everything read after it.
 */
#include "content/storage/binary_values.h"

#include "platform/core/error.h"
#include "platform/scene/object.h"
#include "platform/widgets/rect_transform.h"

namespace quillora::content::BinaryIOExtensions {

void WriteJson(BinaryWriter& writer, const JsonItem& obj) {
    writer.WriteString(obj.ToJson().ToJson());
}

void ReadJson(BinaryReader& reader, JsonItem& obj) {
    obj.FromJson(Json::Parse(reader.ReadString()));
}

void Write(BinaryWriter& writer, Vec2 vector) {
    writer.WriteFloat(vector.x);
    writer.WriteFloat(vector.y);
}

void Write(BinaryWriter& writer, Vec3 vector) {
    Write(writer, Vec2(vector));
    writer.WriteFloat(vector.z);
}

void Write(BinaryWriter& writer, Vec4 vector) {
    Write(writer, Vec3(vector));
    writer.WriteFloat(vector.w);
}

void Write(BinaryWriter& writer, Quat quaternion) {
    Write(writer, Vec4(quaternion.x, quaternion.y, quaternion.z, quaternion.w));
}

void Write(BinaryWriter& writer, const Color& color) {
    Write(writer, Vec4(color.r, color.g, color.b, color.a));
}

void Write(BinaryWriter& writer, const Rect& rect) {
    // The size is stored, not the far corner: a rectangle from (10, 20) to (40, 60) becomes 10,
    // 20, 30, 40. ReadRect adds the size to the corner to get (40, 60) back.
    Write(writer, Vec4(rect.min, rect.Size()));
}

void Write(BinaryWriter& writer, const Bounds& bounds) {
    Write(writer, bounds.center);
    Write(writer, bounds.size);
}

void Write(BinaryWriter& /*writer*/, const Curve& /*animationCurve*/) {
    // Raised before anything is written, so the record gains no bytes from the call.
    throw Error("an animation curve cannot be written to a record");
}

Vec2 ReadVector2(BinaryReader& reader) {
    const float x = reader.ReadFloat();
    return {x, reader.ReadFloat()};
}

Vec3 ReadVector3(BinaryReader& reader) {
    const Vec2 xy = ReadVector2(reader);
    return {xy, reader.ReadFloat()};
}

Vec4 ReadVector4(BinaryReader& reader) {
    const Vec3 xyz = ReadVector3(reader);
    return {xyz, reader.ReadFloat()};
}

Quat ReadQuaternion(BinaryReader& reader) {
    const Vec4 xyzw = ReadVector4(reader);
    // The record holds x, y, z, w, but this constructor takes w first.
    return Quat(xyzw.w, xyzw.x, xyzw.y, xyzw.z);
}

Color ReadColor(BinaryReader& reader) {
    const Vec4 rgba = ReadVector4(reader);
    return {rgba.x, rgba.y, rgba.z, rgba.w};
}

Rect ReadRect(BinaryReader& reader) {
    const Vec4 rect = ReadVector4(reader);
    return {Vec2(rect.x, rect.y), Vec2(rect.x + rect.z, rect.y + rect.w)};
}

Bounds ReadBounds(BinaryReader& reader) {
    const Vec3 center = ReadVector3(reader);
    return {center, ReadVector3(reader)};
}

// Nine floats, or 36 bytes. ReadLocalTransform takes them in separate statements, which fixes the
// order of the reads.
void WriteLocalTransform(BinaryWriter& writer, const Object& object) {
    Write(writer, object.LocalPosition());
    Write(writer, object.LocalEulerAngles());
    Write(writer, object.LocalScale());
}

void ReadLocalTransform(BinaryReader& reader, Object& object) {
    object.SetLocalPosition(ReadVector3(reader));
    object.SetLocalEulerAngles(ReadVector3(reader));
    object.SetLocalScale(ReadVector3(reader));
}

void WriteRectTransfom(BinaryWriter& writer, const RectTransform& rect) {
    WriteLocalTransform(writer, rect.Owner());
    // The object's z is written a second time here, after the one in its local position. The whole
    // record is 20 floats: 9 for the transform, 3 here and 8 for the four pairs below.
    Write(writer, Vec3(rect.AnchoredPosition(), rect.Owner().LocalPosition().z));
    Write(writer, rect.AnchorMin());
    Write(writer, rect.AnchorMax());
    Write(writer, rect.SizeDelta());
    Write(writer, rect.Pivot());
}

void ReadRectTransfom(BinaryReader& reader, RectTransform& rect) {
    Object& object = rect.Owner();
    ReadLocalTransform(reader, object);
    const Vec3 anchored = ReadVector3(reader);
    rect.SetAnchoredPosition(Vec2(anchored));
    // The position is fetched again after the anchored position is set, so that x and y stay as
    // they are by then and just z comes from the record.
    const Vec3 local = object.LocalPosition();
    object.SetLocalPosition(Vec3(local.x, local.y, anchored.z));
    // These four reads must follow the order of the writes above; all four are pairs of floats, so
    // a swap would raise no error and just mix up the values.
    rect.SetAnchorMin(ReadVector2(reader));
    rect.SetAnchorMax(ReadVector2(reader));
    rect.SetSizeDelta(ReadVector2(reader));
    rect.SetPivot(ReadVector2(reader));
}

}  // namespace quillora::content::BinaryIOExtensions
