/*
 * Holds what all scene nodes share: strict conversion of attribute text, the table of base fields,
 * walks over the subtree, and the setting of single fields by name. Fields is virtual, so
 * FindField and SetAttribute work on the table of the node's actual class. The conversions throw
 * on bad text, and SetAttribute turns such a failure into a warning and a false result.
 */
#include "canvas/scene/scene_node.h"

#include <algorithm>

#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/core/text.h"

namespace quillora::canvas {

namespace attribute_text {

int ToInt(std::string_view text) {
    if (const std::optional<int> value = ParseInt(text)) {
        return *value;
    }
    throw Error("\"{}\" is not an integer", text);
}

float ToFloat(std::string_view text) {
    if (const std::optional<float> value = ParseFloat(text)) {
        return *value;
    }
    throw Error("\"{}\" is not a number", text);
}

// Blanks around the word are trimmed before parsing, while the error quotes the text as it was
// given.
bool ToBool(std::string_view text) {
    if (const std::optional<bool> value = ParseBool(Trim(text))) {
        return *value;
    }
    throw Error("\"{}\" is neither true nor false", text);
}

std::string FromFloat(float value) {
    return FormatNumber(value);
}

std::string FromBool(bool value) {
    return value ? "True" : "False";
}

}  // namespace attribute_text

// Puts the base fields before the given ones. It asks a plain SceneNode for them, not the calling
// class, whose own table is still being built at that moment; calling back into that would
// re-enter its static initialiser.
std::vector<NodeField> ExtendFields(std::vector<NodeField> own) {
    static const SceneNode base;
    std::vector<NodeField> fields = base.Fields();
    fields.insert(fields.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
    return fields;
}

const std::vector<NodeField>& SceneNode::Fields() const {
    static const std::vector<NodeField> fields = {
        Entry("id", &SceneNode::id),       Entry("name", &SceneNode::name),       Entry("type", &SceneNode::type),
        Entry("layer", &SceneNode::layer), Entry("visible", &SceneNode::visible), Entry("x", &SceneNode::x),
        Entry("y", &SceneNode::y),         Entry("scale", &SceneNode::scale),
    };
    return fields;
}

// Null when no field has that name. The pointer leads into a static table, so it outlives the
// node.
const NodeField* SceneNode::FindField(std::string_view fieldName) const {
    const std::vector<NodeField>& fields = Fields();
    const auto found = std::ranges::find(fields, fieldName, &NodeField::name);
    return found == fields.end() ? nullptr : &*found;
}

std::vector<std::string> SceneNode::ChildAssets() const {
    std::vector<std::string> assets;
    if (children) {
        for (const SceneNodePtr& child : *children) {
            std::vector<std::string> more = child->GetAssetsList();
            assets.insert(assets.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
        }
    }
    return assets;
}

std::vector<std::string> SceneNode::GetAssetsList() const {
    return ChildAssets();
}

void SceneNode::ForEach(const std::function<void(const SceneNode&)>& action) const {
    action(*this);
    if (children) {
        for (const SceneNodePtr& child : *children) {
            child->ForEach(action);
        }
    }
}

// The action receives the parent's frame, without the node's own x, y and scale. Starting at (0,
// 0) with scale 1, a node at x 100 with scale 2 passes (100, 0) and 2 to its children; a child at
// x 10 then passes on x 100 + 10 * 2 = 120.
void SceneNode::ForEach(const std::function<void(const SceneNode&, Vec2, float)>& action, Vec2 pos,
                        float parentScale) const {
    action(*this, pos, parentScale);
    if (children) {
        for (const SceneNodePtr& child : *children) {
            child->ForEach(action, pos + Vec2(x, y) * parentScale, scale * parentScale);
        }
    }
}

// Merges nodes of the same name, in order of first appearance: two "face" nodes with children a, b
// and b, c give one entry with a, b, c. A node without children still adds its name, with no
// choices.
std::vector<std::pair<std::string, std::vector<std::string>>> SceneNode::GetVars() const {
    std::vector<std::pair<std::string, std::vector<std::string>>> vars;
    ForEach([&](const SceneNode& node) {
        if (node.Kind() != "variants" || node.name.empty()) {
            return;
        }
        auto entry = std::ranges::find(vars, node.name, &decltype(vars)::value_type::first);
        if (entry == vars.end()) {
            vars.emplace_back(node.name, std::vector<std::string>{});
            // Adding an element can move the vector's storage, so the iterator has to be taken
            // anew.
            entry = std::prev(vars.end());
        }
        if (node.children) {
            for (const SceneNodePtr& child : *node.children) {
                if (!child->name.empty() && std::ranges::find(entry->second, child->name) == entry->second.end()) {
                    entry->second.push_back(child->name);
                }
            }
        }
    });
    return vars;
}

bool SceneNode::SetAttribute(std::string_view fieldName, std::string_view value) {
    // The structure and the class of a node cannot be changed through text.
    if (fieldName.empty() || fieldName == "children" || fieldName == "kind") {
        return false;
    }
    const NodeField* field = FindField(fieldName);
    if (!field) {
        return false;
    }
    try {
        field->read(*this, value);
        return true;
    } catch (const std::exception& failure) {
        Log::Warning("The field {} of {} stays as it was: {}", fieldName, id, failure.what());
        return false;
    }
}

// Copies just the base fields; those of a derived class keep their values. A field added to the
// base must be added here too.
void SceneNode::CopyBaseFrom(const SceneNode* other) {
    if (!other) {
        return;
    }
    id = other->id;
    name = other->name;
    type = other->type;
    layer = other->layer;
    visible = other->visible;
    x = other->x;
    y = other->y;
    scale = other->scale;
    // This copies pointers, not nodes, so both parents share the same children and a change to one
    // shows under both.
    children = other->children;
}

}  // namespace quillora::canvas
