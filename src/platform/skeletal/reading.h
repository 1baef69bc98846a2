#pragma once

#include <optional>
#include <utility>

#include "platform/codec/json.h"
#include "platform/skeletal/named.h"
#include "platform/skeletal/triangle_list.h"

// What the readers of both formats need from JSON. All of it throws for a value of the wrong kind or size.
namespace quillora::inline platform::skeletal {

/// `error` raised again so that it names the file and, when it concerns one value of `root`, that value's place.
Error ErrorIn(std::string_view fileName, const Json* root, const Error& error);

/// Parses the JSON file `fileName` and hands it to `read`. Every Error on the way names the file and, where it
/// concerns one value, the member path of that value.
template <class Read>
auto ReadJsonFile(std::string_view fileName, std::string_view text, Read&& read) {
    std::optional<Json> root;
    try {
        root.emplace(Json::Parse(text));
        return std::forward<Read>(read)(std::as_const(*root));
    } catch (const Error& error) {
        throw ErrorIn(fileName, root ? &*root : nullptr, error);
    }
}

/// Runs `read`. An Error from it that does not say where it arose is raised again as one about `where`.
template <class Read>
auto ReadAt(const Json& where, Read&& read) {
    try {
        return std::forward<Read>(read)();
    } catch (const ValueError&) {
        throw;
    } catch (const Error& error) {
        throw ValueError(&where, error.what());
    }
}

/// The index of the item called `name` among `items`, which are called `what`. An error points at `where`, the value
/// that gave the name.
template <typename Items>
int ReadNamed(const Items& items, std::string_view name, std::string_view what, const Json& where) {
    const int index = FindNamed(items, name);
    if (index == NO_INDEX) {
        throw ValueError(&where, fmt::format("there is no {} \"{}\"", what, name));
    }
    return index;
}

/// A member that is a boolean, a number (0 is false) or the text "true" or "false", as exporters write them.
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
