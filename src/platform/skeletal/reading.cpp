/*
 * Turns JSON members into floats, points, triangle corners, deformations and flags, and refuses
 * values whose count or range does not fit. ReadPoints and ReadDeformation build on ReadFloats,
 * and ReadTriangles sends each corner through ReadIndex. A check that fails here throws a
 * ValueError that refers to the offending value; ErrorIn later turns that reference into a member
 * path, so the JSON tree must still exist when ErrorIn runs.
 */
#include "platform/skeletal/reading.h"

#include "platform/core/log.h"
#include "platform/core/text.h"

namespace quillora::inline platform::skeletal {

// `root` is null when parsing itself failed or the source is not JSON. Then, as for a plain Error
// or a value with an empty path, the message gets the file name alone.
Error ErrorIn(std::string_view fileName, const Json* root, const Error& error) {
    const auto* valueError = dynamic_cast<const ValueError*>(&error);
    const std::optional<std::string> path = root && valueError ? root->PathTo(valueError->Value()) : std::nullopt;
    if (path && !path->empty()) {
        return Error("{}, at {}: {}", fileName, *path, error.what());
    }
    return Error("{}: {}", fileName, error.what());
}

bool ReadFlag(const Json& json, std::string_view key, bool fallback) {
    const Json* flag = json.Find(key);
    if (flag == nullptr || flag->IsNull()) {
        return fallback;
    }
    if (flag->IsNumber()) {
        return flag->AsDouble() != 0.0;
    }
    // Text has to parse as a boolean: a misspelt flag throws instead of passing for the fallback.
    if (flag->IsString()) {
        if (const std::optional<bool> written = ParseBool(flag->AsString())) {
            return *written;
        }
        throw ValueError(flag, "expected true or false but found other text");
    }
    return flag->AsBool();
}

// The fallback stands in for each coordinate separately: with only x = 2 present and a fallback of
// 1, the pair is (2, 1).
Vec2 ReadPair(const Json& json, std::string_view xKey, std::string_view yKey, float fallback) {
    return {json.GetFloat(xKey, fallback), json.GetFloat(yKey, fallback)};
}

std::vector<float> ReadFloats(const Json& json, std::string_view key) {
    std::vector<float> numbers;
    for (const Json& number : json.GetArray(key)) {
        numbers.push_back(number.AsFloat());
    }
    return numbers;
}

std::vector<Vec2> ReadPoints(const Json& json, std::string_view key) {
    const std::vector<float> numbers = ReadFloats(json, key);
    if (numbers.size() % 2 != 0) {
        throw ValueError(json.Find(key), fmt::format("\"{}\" ends in half a point", key));
    }
    std::vector<Vec2> points;
    for (size_t i = 0; i < numbers.size(); i += 2) {
        points.emplace_back(numbers[i], numbers[i + 1]);
    }
    return points;
}

std::vector<uint32_t> ReadTriangles(const Json& mesh, size_t vertexCount) {
    std::vector<uint32_t> corners;
    for (const Json& corner : mesh.GetArray("triangles")) {
        corners.push_back(ReadIndex(corner, vertexCount, "vertex"));
    }
    if (corners.size() % 3 != 0) {
        throw ValueError(mesh.Find("triangles"), "a mesh ends in the middle of a triangle");
    }
    return corners;
}

Deformation ReadDeformation(const Json& key, size_t pointCount) {
    const std::vector<float> numbers = ReadFloats(key, "vertices");
    if (numbers.empty()) {
        // Empty means undeformed, which OffsetAt reads the same way as a field of zeros.
        return {};
    }
    const int offset = key.GetInt32("offset");
    // The negative case is ruled out first, because the sum is taken in the unsigned size_t.
    if (offset < 0 || offset + numbers.size() > pointCount * 2) {
        throw ValueError(&key, fmt::format("a deform key reaches past the {} points of its shape", pointCount));
    }
    Deformation deformation(pointCount, Vec2(0.0f));
    for (size_t i = 0; i < numbers.size(); ++i) {
        // Even places are x and odd places y: offset 3 with two numbers sets the y of point 1 and
        // the x of point 2.
        const size_t place = offset + i;
        deformation[place / 2][static_cast<int>(place % 2)] = numbers[i];
    }
    return deformation;
}

const Json::Members& MembersOf(const Json& json, std::string_view key) {
    // The function returns a reference, so the empty case needs an object that outlives the call.
    static const Json::Members NONE;
    const Json* member = json.Find(key);
    return member == nullptr ? NONE : member->AsMap();
}

SlotBlend ReadBlend(const Json& slot, std::string_view key) {
    const std::string mode = slot.GetString(key);
    if (mode == "add" || mode == "additive") {
        return SlotBlend::ADD;
    }
    if (mode == "multiply") {
        return SlotBlend::MULTIPLY;
    }
    if (mode == "screen") {
        return SlotBlend::SCREEN;
    }
    return mode == "erase" ? SlotBlend::ERASE : SlotBlend::NORMAL;
}

int ReadIndex(const Json& json, size_t count, std::string_view what) {
    // Among the decimals of a vertex array, an index may be written as one too.
    const double index = json.AsDouble();
    // With a count of 3, 2.0 passes, while 3.0 and -1.0 throw. The range is checked before the
    // cast, since casting a double that int cannot hold is undefined.
    if (index < 0.0 || index >= static_cast<double>(count)) {
        throw ValueError(&json, fmt::format("there is no {} {}", what, index));
    }
    return static_cast<int>(index);
}

const AtlasRegion* FindRegion(const Atlas& atlas, const std::string& name) {
    const auto found = atlas.regions.find(name);
    if (found == atlas.regions.end()) {
        Log::Warning("The atlas has no picture \"{}\"", name);
        return nullptr;
    }
    // Points into `atlas`, so it is valid only as long as that entry is.
    return &found->second;
}

bool IsVersionAmong(std::string_view version, std::initializer_list<std::string_view> supported) {
    // The text is cut at the second dot: "3.10.2" gives "3.10", which does not match "3.1". With
    // one dot, `find` gives npos and the whole text stays; with none, npos + 1 wraps to 0 and the
    // outcome is the same.
    const std::string_view majorMinor = version.substr(0, version.find('.', version.find('.') + 1));
    return std::ranges::find(supported, majorMinor) != supported.end();
}

}  // namespace quillora::inline platform::skeletal
