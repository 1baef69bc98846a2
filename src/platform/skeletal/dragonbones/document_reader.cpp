/*
 * Reads the two files of an export: the atlas into regions measured for upright pictures, and the
 * skeleton data into a shared, constant document. Each armature gets a fresh `ArmatureReader`.
 * Nesting is checked once all armatures are stored, because displays refer to them by index and
 * may point forwards.
 */
#include "platform/skeletal/dragonbones/armature_reader.h"

namespace quillora::inline platform::skeletal::dragonbones {
namespace {

constexpr int MAX_NESTING = 32;
constexpr int MAX_NESTED_ARMATURES = 4096;

/// Refuses an armature that contains itself, or that would be too large to build.
void CheckNesting(const Document& document, int armature, int depth, int& count) {
    // The depth limit stops cycles, and the count stops wide trees, where an armature is counted
    // again at each place it appears. If each armature nests the next one twice, levels 0 to 11
    // make 4095 and pass, while level 12 goes over the limit.
    if (depth > MAX_NESTING || ++count > MAX_NESTED_ARMATURES) {
        throw Error("the armature \"{}\" is nested without end", document.armatures[armature].name);
    }
    for (const SlotData& slot : document.armatures[armature].slots) {
        for (const Display& display : slot.displays) {
            if (display.type == Display::Type::ARMATURE) {
                CheckNesting(document, display.armature, depth + 1, count);
            }
        }
    }
}

AtlasRegion ReadRegion(const Json& entry) {
    AtlasRegion region;
    region.corner = ReadPair(entry, "x", "y");
    const bool turned = ReadFlag(entry, "rotated", false);
    region.degrees = turned ? 270 : 0;
    // The entry gives the size as it lies on the page, so a turned region of 20 by 50 is a picture
    // of 50 by 20.
    region.keptSize = turned ? ReadPair(entry, "height", "width") : ReadPair(entry, "width", "height");
    region.wholeSize = region.keptSize;
    // A trimmed picture also states its full size. The frame's corner is negated to give the
    // offset of the kept part: `frameX` -5 becomes 5.
    if (const Vec2 whole = ReadPair(entry, "frameWidth", "frameHeight"); whole.x > 0.0f && whole.y > 0.0f) {
        region.wholeSize = whole;
        region.keptOffset = -ReadPair(entry, "frameX", "frameY");
    }
    return region;
}

}  // namespace

Atlas ReadAtlas(std::string_view json, std::string_view fileName) {
    return ReadJsonFile(fileName, json, [](const Json& root) {
        Atlas atlas;
        atlas.pages.push_back({root.GetString("imagePath"), ReadPair(root, "width", "height")});
        atlas.scale = root.GetFloat("scale", 1.0f);
        // `ReadDisplay` divides by the scale, so it has to be above 0.
        if (!root.IsMap() || atlas.scale <= 0.0f) {
            throw Error("this is not a texture atlas");
        }
        for (const Json& entry : root.GetArray("SubTexture")) {
            atlas.regions.emplace(entry.GetString("name"), ReadRegion(entry));
        }
        return atlas;
    });
}

std::shared_ptr<const Document> ReadDocument(std::string_view json, const Atlas& atlas, std::string_view fileName) {
    return ReadJsonFile(fileName, json, [&](const Json& root) {
        const std::string version = root.GetString("version");
        if (!IsVersionAmong(version, {"4.5", "5.0", "5.5"})) {
            throw Error("DragonBones data of version \"{}\" cannot be played; export it as 4.5, 5.0 or 5.5", version);
        }
        auto document = std::make_shared<Document>();
        for (const Json& armature : root.GetArray("armature")) {
            document->armatures.push_back(ArmatureReader(root, atlas).Read(armature));
        }
        for (int armature = 0; armature < std::ssize(document->armatures); ++armature) {
            // Starts anew for each armature, as the limit holds for what building that one alone
            // would create.
            int count = 0;
            CheckNesting(*document, armature, 0, count);
        }
        return std::shared_ptr<const Document>(std::move(document));
    });
}

}  // namespace quillora::inline platform::skeletal::dragonbones
