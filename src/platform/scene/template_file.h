#pragma once

#include <string>
#include <vector>

#include "platform/core/ordered_map.h"

namespace quillora::inline platform {

/// An attribute's text, and the "file:line" that gave it.
struct TemplateValue {
    std::string text;
    std::string origin;
};

using TemplateAttributes = OrderedMap<std::string, TemplateValue>;

struct TemplateComponent {
    std::string className;
    std::string origin;
    TemplateAttributes fields;
};

/// An object of a template file, with its includes, parameters and styles worked in.
struct TemplateNode {
    TemplateAttributes attributes;
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;
};

/// Reads the template resource at `path`. Throws an Error that gives file and line.
TemplateNode ReadTemplateFile(const std::string& path);

}  // namespace quillora::inline platform
