#include "platform/codec/xml.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <sstream>

#include <pugixml.hpp>

#include "platform/core/error.h"
#include "platform/core/text.h"

namespace quillora::inline platform {
namespace {

constexpr int MAX_DEPTH = 256;

class XmlReader {
public:
    XmlReader(std::string_view text, std::string_view source, std::stop_token stop)
        : m_text(text), m_source(source), m_stop(std::move(stop)) {}

    XmlNode Read() {
        pugi::xml_document document;
        const pugi::xml_parse_result result = document.load_buffer(
            m_text.data(), m_text.size(), pugi::parse_default | pugi::parse_comments, pugi::encoding_utf8);
        if (!result) {
            throw Error("{}:{}: {}", m_source, LineAt(result.offset), result.description());
        }
        return Convert(document.document_element(), 0);
    }

private:
    /// Nodes are visited in document order, so the count carries on from the previous offset.
    int LineAt(ptrdiff_t offset) {
        const ptrdiff_t end = std::clamp(offset, m_counted, std::ssize(m_text));
        m_line += static_cast<int>(std::count(m_text.begin() + m_counted, m_text.begin() + end, '\n'));
        m_counted = end;
        return m_line;
    }

    XmlNode Convert(pugi::xml_node from, int depth) {
        XmlNode node;
        node.line = LineAt(from.offset_debug());
        if (depth > MAX_DEPTH) {
            throw Error("{}:{}: elements are nested more than {} deep", m_source, node.line, MAX_DEPTH);
        }
        if (m_stop.stop_requested()) {
            throw Error("{}:{}: the reading was stopped", m_source, node.line);
        }
        if (from.type() != pugi::node_element) {
            node.kind = from.type() == pugi::node_comment ? XmlNode::Kind::COMMENT : XmlNode::Kind::TEXT;
            node.value = from.value();
            return node;
        }
        node.name = from.name();
        for (const pugi::xml_attribute attribute : from.attributes()) {
            node.attributes.emplace_back(attribute.name(), attribute.value());
        }
        // Counted first, so that a list of a million elements is not moved as it grows.
        node.children.reserve(static_cast<size_t>(std::distance(from.children().begin(), from.children().end())));
        for (const pugi::xml_node child : from.children()) {
            node.children.push_back(Convert(child, depth + 1));
        }
        return node;
    }

    std::string_view m_text;
    std::string_view m_source;
    std::stop_token m_stop;
    ptrdiff_t m_counted = 0;
    int m_line = 1;
};

void Append(pugi::xml_node parent, const XmlNode& node) {
    if (!node.IsElement()) {
        const auto type = node.kind == XmlNode::Kind::TEXT ? pugi::node_pcdata : pugi::node_comment;
        parent.append_child(type).set_value(node.value.c_str());
        return;
    }
    pugi::xml_node element = parent.append_child(node.name.c_str());
    for (const auto& [key, text] : node.attributes) {
        element.append_attribute(key.c_str()).set_value(text.c_str());
    }
    for (const XmlNode& child : node.children) {
        Append(element, child);
    }
}

template <class T>
T Require(std::optional<T> parsed, const XmlNode& node, std::string_view text, std::string_view type) {
    if (!parsed) {
        throw Error("line {}: \"{}\" in <{}> is not {}", node.line, text, node.name, type);
    }
    return *parsed;
}

int32_t ToInt(const XmlNode& node, std::string_view text) {
    return Require(ParseInt(text), node, text, "an integer");
}

float ToFloat(const XmlNode& node, std::string_view text) {
    return Require(ParseFloat(text), node, text, "a number");
}

bool ToBool(const XmlNode& node, std::string_view text) {
    const std::string_view word = Trim(text);
    return word == "1" || (word != "0" && Require(ParseBool(word), node, text, "true or false"));
}

}  // namespace

XmlNode XmlNode::Parse(std::string_view text, std::string_view source, std::stop_token stop) {
    return XmlReader(text, source, std::move(stop)).Read();
}

XmlNode XmlNode::Element(std::string name, std::string text) {
    XmlNode element;
    element.name = std::move(name);
    if (!text.empty()) {
        XmlNode& content = element.children.emplace_back();
        content.kind = Kind::TEXT;
        content.value = std::move(text);
    }
    return element;
}

const XmlNode* XmlNode::Child(std::string_view childName) const {
    const auto found = std::ranges::find_if(
        children, [&](const XmlNode& child) { return child.IsElement() && child.name == childName; });
    return found == children.end() ? nullptr : &*found;
}

std::vector<const XmlNode*> XmlNode::Elements(std::string_view childName) const {
    std::vector<const XmlNode*> elements;
    for (const XmlNode& child : children) {
        if (child.IsElement() && (childName.empty() || child.name == childName)) {
            elements.push_back(&child);
        }
    }
    return elements;
}

std::string XmlNode::Text() const {
    std::string text = kind == Kind::TEXT ? value : std::string();
    for (const XmlNode& child : children) {
        text += child.Text();
    }
    return text;
}

int32_t XmlNode::TextAsInt() const {
    return ToInt(*this, Text());
}

float XmlNode::TextAsFloat() const {
    return ToFloat(*this, Text());
}

bool XmlNode::TextAsBool() const {
    return ToBool(*this, Text());
}

std::optional<std::string> XmlNode::Attribute(std::string_view key) const {
    for (const auto& [attribute, text] : attributes) {
        if (attribute == key) {
            return text;
        }
    }
    return std::nullopt;
}

std::string XmlNode::GetString(std::string_view key, std::string_view fallback) const {
    return Attribute(key).value_or(std::string(fallback));
}

int32_t XmlNode::GetInt(std::string_view key, int32_t fallback) const {
    const auto text = Attribute(key);
    return text ? ToInt(*this, *text) : fallback;
}

float XmlNode::GetFloat(std::string_view key, float fallback) const {
    const auto text = Attribute(key);
    return text ? ToFloat(*this, *text) : fallback;
}

bool XmlNode::GetBool(std::string_view key, bool fallback) const {
    const auto text = Attribute(key);
    return text ? ToBool(*this, *text) : fallback;
}

XmlNode& XmlNode::SetAttribute(std::string_view key, std::string text) {
    for (auto& [attribute, stored] : attributes) {
        if (attribute == key) {
            stored = std::move(text);
            return *this;
        }
    }
    attributes.emplace_back(key, std::move(text));
    return *this;
}

XmlNode& XmlNode::Add(XmlNode child) {
    return children.emplace_back(std::move(child));
}

std::string XmlNode::ToXml(bool withDeclaration) const {
    pugi::xml_document document;
    Append(document, *this);
    std::ostringstream out;
    if (withDeclaration) {
        out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    }
    document.save(out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

double EvaluateXPathNumber(std::string_view expression) {
    try {
        const pugi::xml_document empty;
        return pugi::xpath_query(std::string(expression).c_str()).evaluate_number(empty);
    } catch (const pugi::xpath_exception&) {
        return std::numeric_limits<double>::quiet_NaN();
    }
}

}  // namespace quillora::inline platform
