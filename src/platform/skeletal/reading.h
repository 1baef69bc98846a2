#pragma once

#include "platform/codec/json.h"
#include "platform/skeletal/named.h"
#include "platform/skeletal/triangle_list.h"

// What the readers of both formats need from JSON. All of it throws for a value of the wrong kind or size.
namespace quillora::inline platform::skeletal {

/// A member that is a boolean, or 0 or 1.
bool ReadFlag(const Json& json, std::string_view key, bool fallback);

Vec2 ReadPair(const Json& json, std::string_view xKey, std::string_view yKey, float fallback = 0.0f);

std::vector<float> ReadFloats(const Json& json, std::string_view key);

/// A flat array of x, y pairs.
std::vector<Vec2> ReadPoints(const Json& json, std::string_view key);

/// The member "triangles" of a mesh with that many vertices.
std::vector<uint32_t> ReadTriangles(const Json& mesh, size_t vertexCount);

/// A deform key: a stretch of numbers, which may begin and end in the middle of a point, in a field of zeros.
Deformation ReadDeformation(const Json& key, size_t pointCount);

/// The members of a member; none when it is missing.
const Json::Members& MembersOf(const Json& json, std::string_view key);

/// Normal for a mode that cannot be drawn.
SlotBlend ReadBlend(const Json& slot, std::string_view key);

/// An index into a list of `count` items that are called `what`.
int ReadIndex(const Json& json, size_t count, std::string_view what);

/// Logs a picture that the atlas lacks, and answers null for it.
const AtlasRegion* FindRegion(const Atlas& atlas, const std::string& name);

/// Whether a version such as "3.8.99" is one of the major.minor versions given.
bool IsVersionAmong(std::string_view version, std::initializer_list<std::string_view> supported);

}  // namespace quillora::inline platform::skeletal
