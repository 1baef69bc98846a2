/*
 * Builds the mixer's group tree from XML as a flat list, in which each group holds its parent's
 * index and the top group holds -1. Groups are added depth first, parent before children, and the
 * mixer relies on that order to work out gains in one pass. Any fault in the file throws an Error
 * naming the source.
 */
#include "platform/media/mixer/mixer_layout.h"

#include <algorithm>

#include "platform/codec/xml.h"
#include "platform/core/error.h"
#include "platform/scene/resources.h"

namespace quillora::inline platform {
namespace {

void AddGroup(MixerLayout& layout, const XmlNode& node, int parent, std::string_view source) {
    if (node.name != "Group") {
        throw Error("{}:{}: <{}> is not a mixer group", source, node.line, node.name);
    }
    MixerLayout::Group group{.name = node.GetString("name"), .parent = parent};
    if (group.name.empty()) {
        throw Error("{}:{}: the group has no name", source, node.line);
    }
    // Names must be unique across the whole tree, not just among siblings, because the mixer finds
    // groups by name alone and takes the first match.
    if (std::ranges::any_of(layout.groups, [&](const auto& other) { return other.name == group.name; })) {
        throw Error("{}:{}: a second group is named {}", source, node.line, group.name);
    }
    try {
        group.volume = node.GetFloat("volume", 0.0f);
    } catch (const Error& error) {
        throw Error("{}: {}", source, error.what());
    }
    // Taken before the push, this is the new group's own place. If A holds B and C follows A under
    // the top, the parents read -1, 0, 1, 0.
    const int index = static_cast<int>(layout.groups.size());
    layout.groups.push_back(std::move(group));
    for (const XmlNode* child : node.Elements()) {
        AddGroup(layout, *child, index, source);
    }
}

}  // namespace

MixerLayout MixerLayout::Parse(std::string_view text, std::string_view source) {
    const XmlNode root = XmlNode::Parse(text, source);
    if (root.name != "Mixer") {
        throw Error("{}:{}: a mixer file begins with <Mixer>, not <{}>", source, root.line, root.name);
    }
    const std::vector<const XmlNode*> tops = root.Elements();
    if (tops.size() != 1) {
        throw Error("{}:{}: a mixer has one top group, which all others are under", source, root.line);
    }
    MixerLayout layout;
    AddGroup(layout, *tops.front(), -1, source);
    return layout;
}

std::shared_ptr<MixerLayout> MixerLayout::LoadResource(const std::string& path) {
    const std::optional<std::string> text = Resources::LoadText(path);
    // Only absent text answers null; text that does not parse throws.
    return text ? std::make_shared<MixerLayout>(Parse(*text, path + ".xml")) : nullptr;
}

}  // namespace quillora::inline platform
