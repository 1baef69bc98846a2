/*
 * Binds the attribute names of each node kind to its members, lists the files a node needs, and
 * picks the class for a kind name. Each Fields method builds its table once, through ExtendFields,
 * and returns the same static vector from then on, so pointers into it stay valid. The
 * GetAssetsList overrides start from the node's own paths; some add those of the children, while
 * the skeletal kinds open their atlas to find the page images beside it.
 */
#include "canvas/scene/node_kinds.h"

#include "content/resources/resources_provider.h"
#include "platform/core/text.h"

namespace quillora::canvas {
namespace {

// Shared by ImageNode and VideoNode, so a field added here reaches both. It leaves out the base
// fields, which the callers add through ExtendFields.
std::vector<NodeField> ImageFields() {
    return {Entry("path", &ImageNode::path), Entry("px", &ImageNode::px), Entry("py", &ImageNode::py),
            Entry("w", &ImageNode::w),       Entry("h", &ImageNode::h),   Entry("r", &ImageNode::r),
            Entry("g", &ImageNode::g),       Entry("b", &ImageNode::b),   Entry("a", &ImageNode::a)};
}

// Gives the part before the last slash, without the slash: "spine/hero.atlas" gives "spine", and a
// bare file name gives an empty string.
std::string DirectoryOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

}  // namespace

// "spine/hero.atlas" with "hero.png" gives "spine/hero.png". A name that starts with a slash is
// returned unchanged, as is any name when the base has no directory.
std::string JoinBeside(std::string_view base, std::string_view name) {
    const std::string directory = DirectoryOf(base);
    if (directory.empty() || name.starts_with('/')) {
        return std::string(name);
    }
    return directory + "/" + std::string(name);
}

// The base fields come first in the table and lookup takes the first match, so a field of a kind
// must not reuse a base name such as "scale" or "name".
const std::vector<NodeField>& ImageNode::Fields() const {
    static const std::vector<NodeField> fields = ExtendFields(ImageFields());
    return fields;
}

// The path goes in even when it is empty, so callers must expect empty entries. VideoNode inherits
// this method, which lists its video file in the same way.
std::vector<std::string> ImageNode::GetAssetsList() const {
    std::vector<std::string> assets{path};
    std::vector<std::string> more = ChildAssets();
    assets.insert(assets.end(), more.begin(), more.end());
    return assets;
}

const std::vector<NodeField>& VideoNode::Fields() const {
    static const std::vector<NodeField> fields = [] {
        // Starts from the image's entries because the table of a derived class replaces the
        // inherited one; without them a video would lose its size, pivot and colour attributes.
        std::vector<NodeField> own = ImageFields();
        own.push_back(Entry("loop", &VideoNode::loop));
        own.push_back(Entry("separateAlpha", &VideoNode::separateAlpha));
        return ExtendFields(std::move(own));
    }();
    return fields;
}

const std::vector<NodeField>& TextNode::Fields() const {
    static const std::vector<NodeField> fields =
        ExtendFields({Entry("text", &TextNode::text), Entry("size", &TextNode::size), Entry("r", &TextNode::r),
                      Entry("g", &TextNode::g), Entry("b", &TextNode::b), Entry("a", &TextNode::a)});
    return fields;
}

const std::vector<NodeField>& SpineNode::Fields() const {
    static const std::vector<NodeField> fields =
        ExtendFields({Entry("path", &SpineNode::path), Entry("atlas", &SpineNode::atlas),
                      Entry("animation", &SpineNode::animation), Entry("skin", &SpineNode::skin)});
    return fields;
}

// The skeleton and the atlas are listed before the atlas is opened, so an atlas that cannot be
// loaded still appears and only its page images are left out.
std::vector<std::string> SpineNode::GetAssetsList() const {
    std::vector<std::string> assets{path, atlas};
    if (const std::optional<std::string> text = content::ResourcesProvider::LoadText(atlas)) {
        std::vector<std::string> pages = SpineAtlasPages(atlas, *text);
        assets.insert(assets.end(), pages.begin(), pages.end());
    }
    return assets;
}

std::vector<std::string> SpineAtlasPages(std::string_view atlasName, std::string_view atlasText) {
    std::string text(atlasText);
    std::erase(text, '\r');
    const std::vector<std::string> lines = Split(text, '\n');
    std::vector<std::string> pages;
    // A page's name follows a blank line, so a page named on the very first line is not one.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (Trim(lines[i]).empty()) {
            pages.push_back(JoinBeside(atlasName, Trim(lines[i + 1])));
        }
    }
    return pages;
}

const std::vector<NodeField>& SpineSkinNode::Fields() const {
    static const std::vector<NodeField> fields =
        ExtendFields({Entry("target", &SpineSkinNode::target), Entry("skin", &SpineSkinNode::skin)});
    return fields;
}

// Of the colour channels only `a` is a field here, so setting "r", "g" or "b" on such a node finds
// no field and is refused.
const std::vector<NodeField>& DragonBonesNode::Fields() const {
    static const std::vector<NodeField> fields =
        ExtendFields({Entry("path", &DragonBonesNode::path), Entry("armature", &DragonBonesNode::armature),
                      Entry("animation", &DragonBonesNode::animation), Entry("a", &DragonBonesNode::a),
                      Entry("slotTags", &DragonBonesNode::slotTags)});
    return fields;
}

// Derives the atlas name from the skeleton's, then reads the atlas to learn its image:
// "x/hero_ske.json" gives "x/hero_tex.json", and an `imagePath` of "hero.png" in it adds
// "x/hero.png".
std::vector<std::string> DragonBonesNode::GetAssetsList() const {
    std::vector<std::string> assets{path};
    const size_t ske = path.rfind("_ske.json");
    // Without the suffix, or with nothing before it, no atlas name can be derived, and the list
    // holds just the path as written.
    if (path.empty() || ske == std::string::npos || ske == 0) {
        return assets;
    }
    const std::string atlasPath = path.substr(0, ske) + "_tex.json";
    assets.push_back(atlasPath);
    const std::optional<std::string> text = content::ResourcesProvider::LoadText(atlasPath);
    // Parsed with TryParse so that a broken atlas shortens the list instead of throwing; the same
    // goes for an atlas that is not a map or whose image is not a string.
    const std::optional<Json> atlas = text ? Json::TryParse(*text) : std::nullopt;
    if (atlas && atlas->IsMap()) {
        if (const Json* image = atlas->Find("imagePath"); image && image->IsString()) {
            assets.push_back(JoinBeside(atlasPath, image->AsString()));
        }
    }
    return assets;
}

const std::vector<NodeField>& DragonBonesTagsNode::Fields() const {
    static const std::vector<NodeField> fields =
        ExtendFields({Entry("target", &DragonBonesTagsNode::target), Entry("tags", &DragonBonesTagsNode::tags)});
    return fields;
}

const std::vector<NodeField>& AnimationNode::Fields() const {
    static const std::vector<NodeField> fields = ExtendFields({Entry("path", &AnimationNode::path)});
    return fields;
}

// Lists the keyframe file first, then whatever the children need, since the children are the nodes
// it moves.
std::vector<std::string> AnimationNode::GetAssetsList() const {
    std::vector<std::string> assets{path};
    std::vector<std::string> more = ChildAssets();
    assets.insert(assets.end(), more.begin(), more.end());
    return assets;
}

const std::vector<NodeField>& AnimationVariantNode::Fields() const {
    static const std::vector<NodeField> fields = ExtendFields(
        {Entry("target", &AnimationVariantNode::target), Entry("animation", &AnimationVariantNode::animation),
         Entry("track", &AnimationVariantNode::track), Entry("weight", &AnimationVariantNode::weight),
         Entry("speed", &AnimationVariantNode::speed), Entry("mix", &AnimationVariantNode::mix),
         Entry("loop", &AnimationVariantNode::loop)});
    return fields;
}

// `scalex` and `scaley` are separate from the base field `scale`, which places the node itself and
// its children.
const std::vector<NodeField>& ScrollNode::Fields() const {
    static const std::vector<NodeField> fields =
        ExtendFields({Entry("speedx", &ScrollNode::speedx), Entry("speedy", &ScrollNode::speedy),
                      Entry("perspx", &ScrollNode::perspx), Entry("perspy", &ScrollNode::perspy),
                      Entry("scalex", &ScrollNode::scalex), Entry("scaley", &ScrollNode::scaley)});
    return fields;
}

// `times` is stored as plain text; splitting it into durations is left to the code that uses the
// node.
const std::vector<NodeField>& SequenceNode::Fields() const {
    static const std::vector<NodeField> fields =
        ExtendFields({Entry("loop", &SequenceNode::loop), Entry("times", &SequenceNode::times)});
    return fields;
}

const std::vector<NodeField>& BreathNode::Fields() const {
    static const std::vector<NodeField> fields = ExtendFields({
        Entry("heightmap", &BreathNode::heightmap),
        Entry("weightRX", &BreathNode::weightRX),
        Entry("weightRY", &BreathNode::weightRY),
        Entry("weightGX", &BreathNode::weightGX),
        Entry("weightGY", &BreathNode::weightGY),
        Entry("weightBX", &BreathNode::weightBX),
        Entry("weightBY", &BreathNode::weightBY),
        Entry("weightAX", &BreathNode::weightAX),
        Entry("weightAY", &BreathNode::weightAY),
        Entry("speedR", &BreathNode::speedR),
        Entry("speedG", &BreathNode::speedG),
        Entry("speedB", &BreathNode::speedB),
        Entry("speedA", &BreathNode::speedA),
    });
    return fields;
}

// The height map is needed besides the child images it displaces, so both go into the list.
std::vector<std::string> BreathNode::GetAssetsList() const {
    std::vector<std::string> assets{heightmap};
    std::vector<std::string> more = ChildAssets();
    assets.insert(assets.end(), more.begin(), more.end());
    return assets;
}

const std::vector<NodeField>& CameraAlphaNode::Fields() const {
    static const std::vector<NodeField> fields = ExtendFields(
        {Entry("scaleFrom", &CameraAlphaNode::scaleFrom), Entry("scaleAlphaFrom", &CameraAlphaNode::scaleAlphaFrom),
         Entry("scaleTo", &CameraAlphaNode::scaleTo), Entry("scaleAlphaTo", &CameraAlphaNode::scaleAlphaTo)});
    return fields;
}

const std::vector<NodeField>& VariantsNode::Fields() const {
    // The attribute is "default", a reserved word in C++, hence the different name of the member.
    static const std::vector<NodeField> fields = ExtendFields({Entry("default", &VariantsNode::defaultChoice)});
    return fields;
}

// Names are compared exactly, case included. The node comes back with its default values; its
// fields and children are set afterwards. A new kind needs a branch here as well as its class, or
// its elements become plain nodes that lack its fields.
SceneNodePtr CreateNodeOfKind(std::string_view kind) {
    if (kind == "image") {
        return std::make_shared<ImageNode>();
    }
    if (kind == "text") {
        return std::make_shared<TextNode>();
    }
    if (kind == "video") {
        return std::make_shared<VideoNode>();
    }
    if (kind == "spine") {
        return std::make_shared<SpineNode>();
    }
    if (kind == "spineskin") {
        return std::make_shared<SpineSkinNode>();
    }
    if (kind == "dragonbones") {
        return std::make_shared<DragonBonesNode>();
    }
    if (kind == "dragonbonestags") {
        return std::make_shared<DragonBonesTagsNode>();
    }
    if (kind == "animation") {
        return std::make_shared<AnimationNode>();
    }
    if (kind == "animationvariant") {
        return std::make_shared<AnimationVariantNode>();
    }
    if (kind == "scroll") {
        return std::make_shared<ScrollNode>();
    }
    if (kind == "sequence") {
        return std::make_shared<SequenceNode>();
    }
    if (kind == "breath") {
        return std::make_shared<BreathNode>();
    }
    if (kind == "cameraalpha") {
        return std::make_shared<CameraAlphaNode>();
    }
    if (kind == "anchor") {
        return std::make_shared<AnchorNode>();
    }
    // Both names give the same class, whose Kind() is "variants", so code that tests the kind,
    // such as GetVars, treats them alike.
    if (kind == "variants" || kind == "parts") {
        return std::make_shared<VariantsNode>();
    }
    // An unknown kind is no error: the node keeps the base fields and can still hold children.
    // "include" also ends here, as it has no branch above.
    return std::make_shared<SceneNode>();
}

}  // namespace quillora::canvas
