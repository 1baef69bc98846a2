#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "canvas/scene/node_kinds.h"
#include "platform/core/ordered_map.h"

namespace quillora::inline platform {
struct XmlNode;
}

namespace quillora::canvas {

/// A canvas scene as read from its file and every file it includes: the design size, the layers that the stage
/// cameras draw, and the nodes from which the canvas builds its objects.
///
/// Nodes of the main file come first, then those of the later includes before the earlier ones, and a file's nodes
/// before those of the files it includes; so the first node of an id hides any later one.
class CanvasData {
public:
    using Node = SceneNode;

    struct Layer {
        std::string name;
        /// The stage camera in lower case, such as "background"; empty for none.
        std::string camera;
        float influence = 1.0f;
    };

    /// The root attributes of the main file.
    class GenericAttributes {
    public:
        bool Has(std::string_view key) const { return m_attributes.contains(std::string(key)); }
        std::optional<std::string> Get(std::string_view key) const;
        int GetInt(std::string_view key, int fallback) const;
        float GetFloat(std::string_view key, float fallback) const;
        void Set(std::string key, std::string value) {
            m_attributes.insert_or_assign(std::move(key), std::move(value));
        }
        void Clear() { m_attributes.clear(); }
        const OrderedMap<std::string, std::string>& All() const { return m_attributes; }

    private:
        OrderedMap<std::string, std::string> m_attributes;
    };

    /// What an editor changed, and by how much.
    class Modifications {
    public:
        using Value = std::variant<bool, float>;

        void Changed(const std::string& key) { m_data.insert_or_assign(key, true); }
        /// Adds to what is stored; a change below 0.00001 is no change. Throws when a flag is stored under the name.
        void ChangedFloat(const std::string& key, float delta);
        const OrderedMap<std::string, Value>& Changes() const { return m_data; }
        void Clear() { m_data.clear(); }

    private:
        OrderedMap<std::string, Value> m_data;
    };

    /// Replaces everything by the scene read from that resource and its includes. False when a file is missing, is
    /// not well-formed, has another root than `canvas`, or takes part in an include cycle. A value that does not
    /// convert to its field raises an Error that names the file.
    bool Load(const std::string& fileName);

    /// `w` and `h` of the main file's root as integers; 0 when missing or not integers.
    int Width() const { return m_attributes.GetInt("w", 0); }
    int Height() const { return m_attributes.GetInt("h", 0); }

    const std::vector<SceneNodePtr>& Nodes() const { return m_nodes; }
    /// The first top-level node of that id; child nodes are never found.
    SceneNodePtr GetNode(std::string_view id) const;
    /// Top-level nodes of that type, in order; every one without a type.
    std::vector<SceneNodePtr> GetNodes(std::optional<std::string_view> type = std::nullopt) const;

    bool HasAttribute(std::string_view name) const { return m_attributes.Has(name); }
    std::optional<std::string> Attribute(std::string_view name) const { return m_attributes.Get(name); }
    int AttributeInt(std::string_view name) const { return m_attributes.GetInt(name, 0); }
    void SetAttribute(std::string name, std::string value) { m_attributes.Set(std::move(name), std::move(value)); }

    /// The scene as canvas XML that reads back into the same nodes. Includes are left out, as their nodes are merged.
    std::string ToXml() const;
    std::string ToJson() const;

    /// A node with its subtree from an element; none for anything else.
    static SceneNodePtr ParseNode(const XmlNode& element);
    /// A node of the kind's class with its fields set from the attributes.
    static SceneNodePtr CreateNode(std::string kind, OrderedMap<std::string, std::string> attributes);

    std::vector<Layer> layers;
    /// Every included file that was read, in the order in which their reads finished.
    std::vector<std::string> includes;

private:
    bool ReadFile(const std::string& name, std::vector<XmlNode>& roots, std::vector<std::string>& reading);

    GenericAttributes m_attributes;
    std::vector<SceneNodePtr> m_nodes;
};

}  // namespace quillora::canvas
