/*
 * Turns the XML of a template into a tree of TemplateNode values. ReadTemplateFile makes a Reader,
 * which parses the file, settles its parameters and then walks the elements recursively; an
 * Include makes a further Reader for the file it names, and the including element is laid over the
 * result. The attributes of each element pass through parameter replacement and then the shared
 * Styles before Extend sorts them into object attributes and component fields. Origins of the form
 * "file:line" travel with the values, so a problem found late still points at the element that
 * caused it.
 */
#include "platform/scene/template_file.h"

#include <algorithm>
#include <map>

#include <pugixml.hpp>

#include "platform/core/error.h"
#include "platform/core/runtime.h"
#include "platform/core/text.h"
#include "platform/scene/resources.h"

namespace quillora::inline platform {
namespace {

constexpr std::string_view RECTANGLE_CLASS = "RectTransform";
// The attributes kept on the object itself. Extend gives other names to the RectTransform
// component, and rejects them if the node has none.
constexpr std::string_view OBJECT_ATTRIBUTES[] = {"name", "active", "layer", "position", "rotation", "scale", "slot"};
// The root is at depth 0, and each nested object, Override or included root adds one, so depth 64
// passes and 65 throws. A template that includes itself thus ends in an error rather than in
// endless recursion.
constexpr int MAX_DEPTH = 64;

/// A parsed file that can tell the line of any of its elements.
class XmlFile {
public:
    explicit XmlFile(const std::string& path) : m_name(path + ".xml") {
        const std::optional<Path> file = Resources::Find(path, {".xml"});
        if (!file) {
            throw Error("there is no {}", m_name);
        }
        // The text is kept beside the document because Origin counts its newlines. `load_buffer`
        // parses a copy and leaves this one as it was read.
        m_text = ReadTextFile(*file);
        const pugi::xml_parse_result result = m_document.load_buffer(m_text.data(), m_text.size());
        if (!result) {
            throw Error("{}: {}", Origin(result.offset), result.description());
        }
    }

    pugi::xml_node Root() const { return m_document.document_element(); }
    std::string Origin(pugi::xml_node element) const { return Origin(element.offset_debug()); }

private:
    std::string Origin(std::ptrdiff_t offset) const {
        const std::string_view before = std::string_view(m_text).substr(0, offset);
        return fmt::format("{}:{}", m_name, std::ranges::count(before, '\n') + 1);
    }

    std::string m_name;
    std::string m_text;
    pugi::xml_document m_document;
};

/// The theme: named values and named sets of attributes, from "styles.xml".
class Styles {
public:
    Styles() {
        // Having no styles file is allowed. Both tables stay empty, and an error comes only when
        // an element refers to a style or value.
        if (!Resources::Find("styles", {".xml"})) {
            return;
        }
        const XmlFile file("styles");
        for (const pugi::xml_node element : file.Root().children()) {
            TemplateAttributes attributes;
            for (const pugi::xml_attribute attribute : element.attributes()) {
                attributes[attribute.name()] = {attribute.value(), file.Origin(element)};
            }
            // The name is the key of the entry. Left in, it would rename every object that uses
            // the style.
            attributes.erase("name");
            // Entries are resolved as they are read, against the tables filled so far, so an entry
            // can refer only to those above it in the file.
            Apply(attributes);
            const bool isValue = std::string_view(element.name()) == "Value";
            (isValue ? m_values : m_styles)[element.attribute("name").value()] = std::move(attributes);
        }
    }

    /// Replaces "@name" at the start of a value, and fills in from the styles named in `style`; a later one wins.
    void Apply(TemplateAttributes& attributes) const {
        for (auto it = attributes.begin(); it != attributes.end(); ++it) {
            std::string& text = it.value().text;
            if (text.starts_with('@')) {
                // With "@gap 4" and a value of "10" for `gap`, the name is the three characters
                // before the space, and the text becomes "10 4". Without a space the name runs to
                // the end. As this loop comes before the `style` lookup, `style` may itself start
                // with "@".
                const std::string name = text.substr(1, text.find(' ') - 1);
                text.replace(0, name.size() + 1, Lookup(m_values, name, it->second).at("value").text);
            }
        }
        const auto style = attributes.find("style");
        if (style == attributes.end()) {
            return;
        }
        // This is a copy, since the next line erases the entry and its text and origin are still
        // needed.
        const TemplateValue names = style->second;
        attributes.erase(style);
        TemplateAttributes styled;
        for (const std::string& name : SplitWords(names.text)) {
            Overlay(styled, Lookup(m_styles, name, names));
        }
        // The element's own attributes go on last and so beat the styles: if styles "a b" set a
        // size of 10 and 12 and the element says 14, the size goes from 10 to 12 to 14.
        Overlay(styled, attributes);
        attributes = std::move(styled);
    }

    static void Overlay(TemplateAttributes& base, const TemplateAttributes& top) {
        for (const auto& [name, value] : top) {
            base[name] = value;
        }
    }

private:
    using Table = std::map<std::string, TemplateAttributes>;

    static const TemplateAttributes& Lookup(const Table& table, const std::string& name, const TemplateValue& user) {
        const TemplateAttributes* found = FindValue(table, name);
        if (!found) {
            throw Error("{}: styles.xml has no '{}'", user.origin, name);
        }
        return *found;
    }

    Table m_values;
    Table m_styles;
};

TemplateComponent& ComponentOf(TemplateNode& node, std::string_view className, const std::string& origin) {
    // A node gets at most one component of a class this way, and a found one keeps its first
    // origin. The returned reference points into the vector, so use it before another component is
    // added.
    const auto found = std::ranges::find(node.components, className, &TemplateComponent::className);
    return found != node.components.end()
               ? *found
               : node.components.emplace_back(TemplateComponent{std::string(className), origin, {}});
}

/// The first node, in hierarchy order, whose attribute has that text.
TemplateNode* FindNode(TemplateNode& node, const std::string& attribute, std::string_view text) {
    // A node is tested before its children, and each child's subtree before the next child. The
    // result points into the tree and is good only while the vectors that hold it don't grow.
    if (const TemplateValue* value = FindValue(node.attributes, attribute); value && value->text == text) {
        return &node;
    }
    for (TemplateNode& child : node.children) {
        if (TemplateNode* found = FindNode(child, attribute, text)) {
            return found;
        }
    }
    return nullptr;
}

/// Turns one file into nodes.
class Reader {
public:
    /// Takes the values of the file's parameters out of `arguments`.
    Reader(const std::string& path, TemplateAttributes& arguments) : m_file(path), m_rootName(Path(path).filename()) {
        // A parameter takes the includer's argument, or else its default, or empty text if it has
        // neither. Used arguments are erased, so what remains is meant for the included root. With
        // a parameter `title` and an Include saying title="Bank", "${title}" becomes "Bank" and
        // `title` is not laid over the object.
        for (const pugi::xml_node parameter : m_file.Root().children("Param")) {
            const std::string name = parameter.attribute("name").value();
            const TemplateValue* given = FindValue(arguments, name);
            m_parameters["${" + name + "}"] = given ? given->text : parameter.attribute("default").value();
            arguments.erase(name);
        }
    }

    TemplateNode Read(int depth) const {
        TemplateNode root = ReadObject(m_file.Root(), depth);
        // The test is on the element as written, so a root that is an Include without a name takes
        // this file's name, not that of the file it includes.
        if (!m_file.Root().attribute("name")) {
            root.attributes["name"] = {m_rootName, m_file.Origin(m_file.Root())};
        }
        return root;
    }

private:
    TemplateAttributes Attributes(pugi::xml_node element) const {
        TemplateAttributes attributes;
        const std::string origin = m_file.Origin(element);
        for (const pugi::xml_attribute attribute : element.attributes()) {
            std::string text = attribute.value();
            // Parameters are replaced before the styles are applied, so one can supply a style's
            // name or an "@name" value.
            for (const auto& [placeholder, value] : m_parameters) {
                text = ReplaceAll(text, placeholder, value);
            }
            attributes[attribute.name()] = {text, origin};
        }
        Shared<Styles>().Apply(attributes);
        return attributes;
    }

    // Takes the attribute out, because Extend would otherwise treat it as one to lay over the
    // object.
    std::string TakeAttribute(TemplateAttributes& attributes, const std::string& name, pugi::xml_node element) const {
        if (!attributes.contains(name)) {
            throw Error("{}: <{}> needs '{}'", m_file.Origin(element), element.name(), name);
        }
        std::string text = attributes[name].text;
        attributes.erase(name);
        return text;
    }

    TemplateNode ReadObject(pugi::xml_node element, int depth) const {
        if (depth > MAX_DEPTH) {
            throw Error("{}: nested too deeply; does a template include itself?", m_file.Origin(element));
        }
        const std::string_view kind = element.name();
        TemplateAttributes attributes = Attributes(element);
        TemplateNode node;
        if (kind == "Include") {
            const std::string path = TakeAttribute(attributes, "template", element);
            // Checked here so that the error names the line of the Include; the Reader could name
            // only the file it failed to find.
            if (!Resources::Find(path, {".xml"})) {
                throw Error("{}: there is no template '{}'", m_file.Origin(element), path);
            }
            // The new Reader removes its parameters from `attributes`; Extend below lays the rest
            // over the included root.
            node = Reader(path, attributes).Read(depth + 1);
        } else if (kind == "Widget") {
            // The component must exist before Extend runs, since that is what lets a Widget carry
            // attributes beyond those of an object.
            ComponentOf(node, RECTANGLE_CLASS, m_file.Origin(element));
        } else if (kind != "Object" && kind != "Scene") {
            throw Error("{}: <{}> is not an object", m_file.Origin(element), kind);
        }
        Extend(node, element, attributes, depth);
        return node;
    }

    /// Lays an element's attributes, components and children over a node.
    void Extend(TemplateNode& node, pugi::xml_node element, const TemplateAttributes& attributes, int depth) const {
        for (const auto& [name, value] : attributes) {
            if (std::ranges::count(OBJECT_ATTRIBUTES, name) > 0) {
                node.attributes[name] = value;
            } else if (std::ranges::count(node.components, RECTANGLE_CLASS, &TemplateComponent::className) > 0) {
                ComponentOf(node, RECTANGLE_CLASS, value.origin).fields[name] = value;
            } else {
                throw Error("{}: an object has no '{}'", value.origin, name);
            }
        }
        // Children are held back until the loop ends, so that neither an Override nor the slot
        // search below can match one of them in place of an included object.
        std::vector<TemplateNode> children;
        for (const pugi::xml_node child : element.children()) {
            const std::string_view kind = child.name();
            if (kind == "Object" || kind == "Widget" || kind == "Include") {
                children.push_back(ReadObject(child, depth + 1));
            } else if (kind == "Override") {
                Override(node, child, depth + 1);
            } else if (kind != "Param") {
                // Any other element names a component class. If the node already has that
                // component, through an include or an earlier element, the new fields are laid
                // over the old ones.
                Styles::Overlay(ComponentOf(node, kind, m_file.Origin(child)).fields, Attributes(child));
            }
        }
        TemplateNode* slot = std::string_view(element.name()) == "Include" ? FindNode(node, "slot", "true") : nullptr;
        if (slot && !children.empty()) {
            // A filled slot loses its mark, so an outer Include can't fill it again. With no
            // children to place, the mark stays and an outer Include may still use it.
            slot->attributes.erase("slot");
        }
        std::ranges::move(children, std::back_inserter((slot ? *slot : node).children));
    }

    void Override(TemplateNode& included, pugi::xml_node element, int depth) const {
        TemplateAttributes attributes = Attributes(element);
        const std::string name = TakeAttribute(attributes, "target", element);
        // The search starts at the included root itself. The first match is then extended like any
        // element, so an Override can change attributes, add or alter components and append
        // children.
        TemplateNode* target = FindNode(included, "name", name);
        if (!target) {
            throw Error("{}: the included template has no object '{}'", m_file.Origin(element), name);
        }
        Extend(*target, element, attributes, depth);
    }

    XmlFile m_file;
    std::string m_rootName;
    std::map<std::string, std::string> m_parameters;
};

}  // namespace

TemplateNode ReadTemplateFile(const std::string& path) {
    // The outermost file has no includer to pass arguments, so its parameters take their defaults.
    TemplateAttributes noArguments;
    return Reader(path, noArguments).Read(0);
}

}  // namespace quillora::inline platform
