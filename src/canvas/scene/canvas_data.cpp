/*
 * Reads a canvas scene from XML, merges the files it includes, and writes the result back as XML
 * or JSON. Load gathers the root of each file through ReadFile, then turns their elements into
 * layers and a list of top-level nodes, each of which owns its children. ParseNode settles a
 * node's kind, id and name, and CreateNode fills the fields through the kind's own field table.
 * The writers use that same table, so a field listed there is both read and written.
 */
#include "canvas/scene/canvas_data.h"

#include <algorithm>
#include <cmath>

#include "content/resources/resources_provider.h"
#include "platform/codec/xml.h"
#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/text.h"

namespace quillora::canvas {
namespace {

/// Ids for unnamed nodes, counted over the whole run so that no two loads hand out the same one.
struct GeneratedIds {
    int next = 0;
};

std::string DirectoryOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

std::optional<std::string> ReadAttribute(const XmlNode& element, std::string_view key) {
    return element.IsElement() ? element.Attribute(key) : std::nullopt;
}

Json NodeToJson(const SceneNode& node) {
    Json json = Json::Map();
    for (const NodeField& field : node.Fields()) {
        json.Set(field.name, field.json(node));
    }
    json.Set("kind", Json(node.Kind()));
    if (node.children) {
        Json children = Json::Array();
        for (const SceneNodePtr& child : *node.children) {
            children.Add(NodeToJson(*child));
        }
        json.Set("children", std::move(children));
    } else {
        // Null marks a node without a child list, as opposed to an empty array for a list that
        // holds nothing.
        json.Set("children", Json());
    }
    return json;
}

// Leaves out what the reader can work out again: unset fields, default values, and a layer equal
// to the one passed down from the parent.
XmlNode NodeToXml(const SceneNode& node, const std::string& inheritedLayer) {
    XmlNode element = XmlNode::Element(node.type);
    // The element name carries the type, so "as" is needed only where the kind differs from it.
    if (node.type != node.Kind() && node.Kind() != "node") {
        element.SetAttribute("as", std::string(node.Kind()));
    }
    for (const NodeField& field : node.Fields()) {
        if (field.name == "type" || field.isUnset(node)) {
            continue;
        }
        const std::string text = field.write(node);
        if (text.empty() || (field.name == "visible" && node.visible) ||
            ((field.name == "x" || field.name == "y") && text == "0") ||
            (field.name == "layer" && text == inheritedLayer)) {
            continue;
        }
        // Undoes the renaming in ParseNode: in the XML, "name" holds the id and "uiname" the
        // display name.
        const std::string_view attribute = field.name == "name" ? "uiname" : field.name == "id" ? "name" : field.name;
        element.SetAttribute(attribute, text);
    }
    // A node without a layer passes its parent's on, so grandchildren are still compared with the
    // nearest layer that was set.
    const std::string& layer = node.layer.empty() ? inheritedLayer : node.layer;
    if (node.children) {
        for (const SceneNodePtr& child : *node.children) {
            element.Add(NodeToXml(*child, layer));
        }
    }
    return element;
}

}  // namespace

std::optional<std::string> CanvasData::GenericAttributes::Get(std::string_view key) const {
    const auto found = m_attributes.find(std::string(key));
    return found == m_attributes.end() ? std::nullopt : std::optional(found->second);
}

int CanvasData::GenericAttributes::GetInt(std::string_view key, int fallback) const {
    const std::optional<std::string> text = Get(key);
    // The fallback covers both a missing attribute and one whose text isn't a number.
    return text ? ParseInt(*text).value_or(fallback) : fallback;
}

float CanvasData::GenericAttributes::GetFloat(std::string_view key, float fallback) const {
    const std::optional<std::string> text = Get(key);
    return text ? ParseFloat(*text).value_or(fallback) : fallback;
}

// Adds up changes under one key: 0.5 and then 0.25 store 0.75. A delta below 0.00001 is dropped by
// itself and creates no entry, while changes that cancel out leave an entry of 0. A key that
// already holds a flag throws.
void CanvasData::Modifications::ChangedFloat(const std::string& key, float delta) {
    if (std::abs(delta) < 0.00001f) {
        return;
    }
    Value* stored = FindValue(m_data, key);
    if (!stored) {
        m_data.insert_or_assign(key, delta);
    } else if (float* sum = std::get_if<float>(stored)) {
        *sum += delta;
    } else {
        throw Error("The change {} is a flag, not an amount", key);
    }
}

// The old content goes first, so a false return leaves no layers or nodes. An element that can't
// be parsed throws instead, with its file and line.
bool CanvasData::Load(const std::string& fileName) {
    layers.clear();
    includes.clear();
    m_attributes.Clear();
    m_nodes.clear();

    std::vector<XmlNode> roots;
    std::vector<std::string> reading;
    if (!ReadFile(fileName, roots, reading) || roots.empty()) {
        return false;
    }
    // ReadFile adds a file after its includes, so the main file comes last. A main file that
    // includes a and b yields a, b, main, and reversed main, b, a. The main file therefore
    // supplies the attributes, and its nodes come first, which lets them win in GetNode when ids
    // repeat.
    std::ranges::reverse(roots);
    for (const auto& [key, value] : roots.front().attributes) {
        m_attributes.Set(key, value);
    }
    for (const XmlNode& root : roots) {
        for (const XmlNode* element : root.Elements()) {
            if (element->name == "layer") {
                const std::string name = element->GetString("name");
                if (name.empty()) {
                    continue;
                }
                layers.push_back({.name = name,
                                  .camera = element->GetString("camera"),
                                  .influence = ParseFloat(element->GetString("influence")).value_or(1.0f)});
                continue;
            }
            try {
                if (SceneNodePtr node = ParseNode(*element)) {
                    m_nodes.push_back(std::move(node));
                }
            } catch (const std::exception& failure) {
                // The root's value holds the name of the file it came from.
                throw Error("{}, line {}: {}", root.value, element->line, failure.what());
            }
        }
    }
    return true;
}

// The reading list holds the chain of files now open, not all files seen. A file may thus be
// included from two places and is then read twice, while one that leads back to itself is refused.
// A failure in any include fails the whole load.
bool CanvasData::ReadFile(const std::string& name, std::vector<XmlNode>& roots, std::vector<std::string>& reading) {
    Log::Info("Loading text: {}", name);
    if (std::ranges::find(reading, name) != reading.end()) {
        Log::Warning("The canvas scene {} includes itself", name);
        return false;
    }
    const std::optional<std::string> text = content::ResourcesProvider::LoadText(name);
    if (!text) {
        return false;
    }
    XmlNode root;
    try {
        root = XmlNode::Parse(*text, name);
    } catch (const std::exception& failure) {
        Log::Warning("{}", failure.what());
        return false;
    }
    if (root.name != "canvas") {
        return false;
    }
    reading.push_back(name);
    for (const XmlNode* include : root.Elements("include")) {
        // Paths are relative to the including file: "parts/a.xml" in "scenes/main.xml" becomes
        // "scenes/parts/a.xml".
        const std::string resolved = DirectoryOf(name) + "/" + include->GetString("path");
        if (!ReadFile(resolved, roots, reading)) {
            reading.pop_back();
            return false;
        }
        includes.push_back(resolved);
    }
    reading.pop_back();
    root.value = name;
    roots.push_back(std::move(root));
    return true;
}

// Gives null for anything but an element, such as text between tags, and callers skip it. For
// <hero as="image"> the kind is image, which selects the fields, and the type stays hero.
SceneNodePtr CanvasData::ParseNode(const XmlNode& element) {
    if (!element.IsElement()) {
        return nullptr;
    }
    std::string kind = ReadAttribute(element, "as").value_or("");
    if (kind.empty()) {
        kind = element.name;
    }
    OrderedMap<std::string, std::string> attributes;
    for (const auto& [key, value] : element.attributes) {
        attributes.insert_or_assign(key, value);
    }
    attributes.erase("as");
    attributes.insert_or_assign("type", element.name);
    std::string id;
    if (const std::string* given = FindValue(attributes, std::string("name"))) {
        id = *given;
    } else {
        // The number depends on what was loaded earlier in the run, so a generated id must not be
        // relied on to find the same node later.
        id = fmt::format("_ID#{}", Shared<GeneratedIds>().next++);
    }
    attributes.insert_or_assign("id", id);
    // The id has to be taken from "name" before "uiname" overwrites that entry. With name="btn"
    // and uiname="Start" the node gets id btn and name Start; without a uiname both are btn.
    std::string name = id;
    if (const std::string* uiName = FindValue(attributes, std::string("uiname"))) {
        name = *uiName;
        attributes.erase("uiname");
    }
    attributes.insert_or_assign("name", name);

    SceneNodePtr node = CreateNode(std::move(kind), std::move(attributes));
    if (!element.children.empty()) {
        node->children.emplace();
        for (const XmlNode& child : element.children) {
            if (SceneNodePtr parsed = ParseNode(child)) {
                node->children->push_back(std::move(parsed));
            }
        }
    }
    return node;
}

// Goes through the fields of the kind, not through the attributes, so an attribute that the kind
// doesn't know is ignored. Empty text leaves the field's default in place.
SceneNodePtr CanvasData::CreateNode(std::string kind, OrderedMap<std::string, std::string> attributes) {
    if (kind.empty()) {
        kind = "node";
    }
    // NodeToXml uses the type as the element name, so a node created without one takes its kind.
    if (const std::string* type = FindValue(attributes, std::string("type")); !type || type->empty()) {
        attributes.insert_or_assign("type", kind);
    }
    SceneNodePtr node = CreateNodeOfKind(kind);
    for (const NodeField& field : node->Fields()) {
        const std::string* text = FindValue(attributes, std::string(field.name));
        if (!text || text->empty()) {
            continue;
        }
        try {
            field.read(*node, *text);
        } catch (const std::exception& failure) {
            throw Error("the attribute {} of <{}>: {}", field.name, node->type, failure.what());
        }
    }
    return node;
}

// Searches top-level nodes only, not their children, and gives null when none has the id.
SceneNodePtr CanvasData::GetNode(std::string_view id) const {
    const auto found = std::ranges::find(m_nodes, id, &SceneNode::id);
    return found == m_nodes.end() ? nullptr : *found;
}

std::vector<SceneNodePtr> CanvasData::GetNodes(std::optional<std::string_view> type) const {
    std::vector<SceneNodePtr> found;
    for (const SceneNodePtr& node : m_nodes) {
        // Compares the element name, not the kind, so asking for "image" skips <hero as="image">.
        // No type selects all top-level nodes.
        if (!type || node->type == *type) {
            found.push_back(node);
        }
    }
    return found;
}

// Writes one flat file: layers and nodes from includes stand beside those of the main file.
std::string CanvasData::ToXml() const {
    XmlNode root = XmlNode::Element("canvas");
    for (const auto& [key, value] : m_attributes.All()) {
        root.SetAttribute(key, value);
    }
    for (const Layer& layer : layers) {
        XmlNode element = XmlNode::Element("layer");
        element.SetAttribute("name", layer.name);
        if (!layer.camera.empty()) {
            element.SetAttribute("camera", layer.camera);
        }
        element.SetAttribute("influence", attribute_text::FromFloat(layer.influence));
        root.Add(std::move(element));
    }
    for (const SceneNodePtr& node : m_nodes) {
        // An include's nodes are merged already, and it has no path to be read by.
        if (node->type != "include") {
            root.Add(NodeToXml(*node, {}));
        }
    }
    return root.ToXml(true);
}

std::string CanvasData::ToJson() const {
    Json attributes = Json::Map();
    for (const auto& [key, value] : m_attributes.All()) {
        attributes.Set(key, Json(value));
    }
    Json layerList = Json::Array();
    for (const Layer& layer : layers) {
        Json entry = Json::Map();
        entry.Set("name", Json(layer.name));
        entry.Set("camera", layer.camera.empty() ? Json() : Json(layer.camera));
        entry.Set("influence", Json(layer.influence));
        layerList.Add(std::move(entry));
    }
    // Include nodes stay in the JSON, unlike in ToXml.
    Json nodes = Json::Array();
    for (const SceneNodePtr& node : m_nodes) {
        nodes.Add(NodeToJson(*node));
    }
    // The doubled braces are format escapes and print as single ones.
    return fmt::format(R"({{ "attributes": {}, "layers": {}, "nodes": {}}})", attributes.ToJson(), layerList.ToJson(),
                       nodes.ToJson());
}

}  // namespace quillora::canvas
