#pragma once

#include <memory>
#include <string>

#include "platform/scene/object.h"

namespace quillora::inline platform {

struct TemplateNode;

/// A tree of objects described in an XML resource, from which any number of copies can be made.
/// docs/templates.md has the format.
class Template {
public:
    static std::shared_ptr<Template> LoadResource(const std::string& path);

    /// The name of the root object, and so of each copy: the file's name unless the root gives another.
    const std::string& Name() const { return m_name; }

    /// A new copy under `parent`, or at the top of the active scene. A bad template is logged with its file and line,
    /// leaves nothing behind and gives an empty handle.
    Handle<Object> Instantiate(Handle<Object> parent = {}) const;

    /// Makes a new, empty object the root of a copy. On failure that object is destroyed.
    bool BuildInto(Object& root) const;

private:
    std::string m_name;
    std::shared_ptr<const TemplateNode> m_root;
};

/// Loads the template at a resource path and instantiates it. A missing one is logged.
Handle<Object> Instantiate(const std::string& path, Handle<Object> parent = {});

}  // namespace quillora::inline platform
