#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillora::inline platform {

/// A node of an XML document, as a plain value that can be read, built and written. The typed reads are strict: text
/// that is not of the type raises an Error with the line, while a missing attribute gives the fallback.
struct XmlNode {
    enum class Kind { ELEMENT, TEXT, COMMENT };

    /// The root element. The text is UTF-8 whatever its declaration says. Errors begin with `source` and the line. A
    /// stop asked for through `stop` ends the reading of the elements with an Error.
    static XmlNode Parse(std::string_view text, std::string_view source = "XML", std::stop_token stop = {});
    static XmlNode Element(std::string name, std::string text = {});

    bool IsElement() const { return kind == Kind::ELEMENT; }
    /// The first child element of that name, or nothing.
    const XmlNode* Child(std::string_view childName) const;
    /// The child elements in order: all of them, or those of one name.
    std::vector<const XmlNode*> Elements(std::string_view childName = {}) const;

    /// All the text inside the node, that of nested elements included.
    std::string Text() const;
    int32_t TextAsInt() const;
    float TextAsFloat() const;
    /// "true" or "false" in any case, "1" or "0".
    bool TextAsBool() const;

    std::optional<std::string> Attribute(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    bool GetBool(std::string_view key, bool fallback = false) const;

    /// Replaces the attribute in place, or appends it.
    XmlNode& SetAttribute(std::string_view key, std::string text);
    /// Answers the added child, which is valid until the next one is added.
    XmlNode& Add(XmlNode child);

    /// The element as indented XML text.
    std::string ToXml(bool withDeclaration = true) const;

    Kind kind = Kind::ELEMENT;
    std::string name;
    /// The content of a text or comment node.
    std::string value;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<XmlNode> children;
    /// Counted from 1; 0 for a node that was not parsed.
    int line = 0;
};

/// Evaluates an XPath 1.0 expression as a number. A syntax error or empty text gives NaN.
double EvaluateXPathNumber(std::string_view expression);

}  // namespace quillora::inline platform
