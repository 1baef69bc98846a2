#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/codec/json.h"
#include "platform/core/math.h"

namespace quillora::canvas {

class SceneNode;
using SceneNodePtr = std::shared_ptr<SceneNode>;

/// One field of a node class as scene files, `SetAttribute` and both writers see it. Reading raises an Error for
/// text that does not convert; writing gives the text form, empty for an unset string.
struct NodeField {
    std::string_view name;
    std::function<void(SceneNode&, std::string_view text)> read;
    std::function<std::string(const SceneNode&)> write;
    std::function<Json(const SceneNode&)> json;
    /// Whether the value is the field's "unset": an empty string.
    std::function<bool(const SceneNode&)> isUnset;
};

/// A node of a canvas scene: where it sits, whether it shows and which child nodes it groups. Every kind of node
/// derives from it; the kinds add the files and looks that they show. Nodes are plain data, shared by every live
/// object that is built from them, and never changed once read.
class SceneNode {
public:
    virtual ~SceneNode() = default;

    /// The lower-case name of the node's class, such as "image"; "node" for this base.
    virtual std::string_view Kind() const { return "node"; }
    /// Base fields first, then the class's own, in declaration order.
    virtual const std::vector<NodeField>& Fields() const;

    /// Every resource name the subtree needs. Unset names give empty entries, which callers skip.
    virtual std::vector<std::string> GetAssetsList() const;

    Vec2 GetPos() const { return {x, y}; }
    void SetPos(float newX, float newY) {
        x = newX;
        y = newY;
    }

    /// Pre-order over the subtree.
    void ForEach(const std::function<void(const SceneNode&)>& action) const;
    /// Each node gets the origin and scale of its parent's frame, accumulated from `pos` and `scale`.
    void ForEach(const std::function<void(const SceneNode&, Vec2 pos, float scale)>& action, Vec2 pos,
                 float scale) const;

    /// The variants of the subtree by name, each with the names of its choices in first-seen order.
    std::vector<std::pair<std::string, std::vector<std::string>>> GetVars() const;

    /// Sets a field from text. False for "children", "kind", an unknown field or text that does not convert (which is
    /// logged); the field then keeps its value.
    bool SetAttribute(std::string_view fieldName, std::string_view value);
    /// Copies the base fields; the children list is shared.
    void CopyBaseFrom(const SceneNode* other);

    const NodeField* FindField(std::string_view fieldName) const;

    std::string id;
    std::string name;
    std::string type;
    std::string layer;
    bool visible = true;
    float x = 0.0f;
    float y = 0.0f;
    float scale = 1.0f;
    /// Absent when the element had no content at all.
    std::optional<std::vector<SceneNodePtr>> children;

protected:
    std::vector<std::string> ChildAssets() const;
};

/// Conversions of attribute text, shared by the scene and keyframe readers. They raise an Error naming the value.
namespace attribute_text {
int ToInt(std::string_view text);
float ToFloat(std::string_view text);
bool ToBool(std::string_view text);
std::string FromFloat(float value);
std::string FromBool(bool value);
}  // namespace attribute_text

/// Builds a field table: `Table<Image>(base, {Entry("path", &Image::path), ...})`.
template <class Node, class Value>
NodeField Entry(std::string_view name, Value Node::*member) {
    NodeField field{.name = name};
    field.read = [member](SceneNode& node, std::string_view text) {
        Value& value = static_cast<Node&>(node).*member;
        if constexpr (std::is_same_v<Value, std::string>) {
            value = std::string(text);
        } else if constexpr (std::is_same_v<Value, int>) {
            value = attribute_text::ToInt(text);
        } else if constexpr (std::is_same_v<Value, float>) {
            value = attribute_text::ToFloat(text);
        } else {
            value = attribute_text::ToBool(text);
        }
    };
    field.write = [member](const SceneNode& node) -> std::string {
        const Value& value = static_cast<const Node&>(node).*member;
        if constexpr (std::is_same_v<Value, std::string>) {
            return value;
        } else if constexpr (std::is_same_v<Value, int>) {
            return std::to_string(value);
        } else if constexpr (std::is_same_v<Value, float>) {
            return attribute_text::FromFloat(value);
        } else {
            return attribute_text::FromBool(value);
        }
    };
    field.json = [member](const SceneNode& node) -> Json {
        const Value& value = static_cast<const Node&>(node).*member;
        if constexpr (std::is_same_v<Value, std::string>) {
            return value.empty() ? Json() : Json(value);
        } else if constexpr (std::is_same_v<Value, float>) {
            return Json(static_cast<double>(value));
        } else {
            return Json(value);
        }
    };
    if constexpr (std::is_same_v<Value, std::string>) {
        field.isUnset = [member](const SceneNode& node) { return (static_cast<const Node&>(node).*member).empty(); };
    } else {
        field.isUnset = [](const SceneNode&) { return false; };
    }
    return field;
}

/// The base table followed by a class's own fields.
std::vector<NodeField> ExtendFields(std::vector<NodeField> own);

}  // namespace quillora::canvas
