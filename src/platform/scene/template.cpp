/*
 * Turns the node tree read from a template file into live objects. The parsed tree is shared and
 * only read, so one loaded template can be instantiated many times. Each build creates the objects
 * and attaches components without running hooks, then sets fields, and only then awakens the tree,
 * so that creation hooks find their fields and references in place. A build that throws destroys
 * its root, and with it whatever was already made below.
 */
#include "platform/scene/template.h"

#include "platform/scene/component_type.h"
#include "platform/scene/template_file.h"

namespace quillora::inline platform {
namespace {

/// Builds all objects and components first and sets the fields afterwards, so that references can point forwards.
class Builder {
public:
    explicit Builder(Object& root) : m_root(root) {}

    void Build(const TemplateNode& node) {
        Fill(m_root, node);
        for (const auto& [component, source] : m_components) {
            SetFields(*component, *source);
        }
    }

private:
    template <class Read>
    static void ForEachAttribute(const TemplateAttributes& attributes, Read read) {
        for (const auto& [name, value] : attributes) {
            try {
                // Rethrowing here puts the value's origin and the attribute's name before the
                // message, so the parsers need not know where their text came from.
                read(name, value.text);
            } catch (const std::exception& error) {
                throw Error("{}: {}: {}", value.origin, name, error.what());
            }
        }
    }

    static bool ParseFlag(std::string_view text) { return ParseChoice(text, {"false", "true"}) == 1; }

    static void SetAttribute(Object& object, std::string_view name, const std::string& text) {
        if (name == "name") {
            object.SetName(text);
        } else if (name == "active") {
            object.SetActive(ParseFlag(text));
        } else if (name == "layer") {
            // Clamped to 0 to 31 and then cut to a whole number: "40" gives 31 and "2.7" gives 2.
            object.SetLayer(static_cast<int>(std::clamp(ParseNumbers(text, 1, 1).x, 0.0f, 31.0f)));
        } else if (name == "position") {
            object.SetLocalPosition(ParseNumbers(text, 2, 3));
        } else if (name == "scale") {
            // A z that is left out must be 1 here, or "2 3" would flatten the object; for a
            // position it falls back to 0.
            object.SetLocalScale(ParseNumbers(text, 2, 3, Vec4(1.0f)));
        } else if (name == "rotation") {
            // A lone number turns about z, so "90" means (0, 0, 90); otherwise all three angles
            // are required.
            const std::optional<float> aboutZ = ParseFloat(text);
            object.SetLocalEulerAngles(aboutZ ? Vec3(0.0f, 0.0f, *aboutZ) : Vec3(ParseNumbers(text, 3, 3)));
        }
    }

    void Fill(Object& object, const TemplateNode& node) {
        // Attributes come before the children, because Create copies the layer of the parent: a
        // child without a layer of its own takes the one set here.
        ForEachAttribute(node.attributes,
                         [&](const std::string& name, const std::string& text) { SetAttribute(object, name, text); });
        for (const TemplateComponent& source : node.components) {
            const ComponentClass* type = ComponentClass::Named(source.className);
            if (!type || !type->create) {
                throw Error("{}: there is no component class '{}'", source.origin, source.className);
            }
            // Both pointers stay valid until the fields are set: the object owns the component,
            // and the template holds the source nodes throughout the build.
            m_components.emplace_back(&object.Attach(type->create()), &source);
        }
        for (const TemplateNode& child : node.children) {
            Fill(Object::Create("", object), child);
        }
    }

    void SetFields(Component& component, const TemplateComponent& source) const {
        const ComponentClass& type = *ComponentClass::Of(component);
        ForEachAttribute(source.fields, [&](const std::string& name, const std::string& text) {
            // Registered fields are looked up first, so a class with its own "enabled" field gets
            // the text instead of the component's switch.
            if (const ComponentClass::Field* field = type.FindField(name)) {
                field->read(text, {component, m_root});
            } else if (name == "enabled") {
                component.SetEnabled(ParseFlag(text));
            } else {
                throw Error("{} has no such field", type.name);
            }
        });
    }

    Object& m_root;
    std::vector<std::pair<Component*, const TemplateComponent*>> m_components;
};

}  // namespace

std::shared_ptr<Template> Template::LoadResource(const std::string& path) {
    // A missing file must answer null, while a bad one throws, as Resources expects of a loader.
    if (!Resources::Find(path, {".xml"})) {
        return nullptr;
    }
    auto loaded = std::make_shared<Template>();
    loaded->m_root = std::make_shared<TemplateNode>(ReadTemplateFile(path));
    // Throws if the top node has no name, which makes the whole template count as bad.
    loaded->m_name = loaded->m_root->attributes.at("name").text;
    return loaded;
}

Handle<Object> Template::Instantiate(Handle<Object> parent) const {
    Object& root = Object::Create(m_name, parent);
    // Under a destroyed parent the new root is destroyed during Create, so nothing is built into
    // it.
    return root.IsAlive() && BuildInto(root) ? &root : nullptr;
}

bool Template::BuildInto(Object& root) const {
    if (!CatchAndLog([&] { Builder(root).Build(*m_root); })) {
        Destroy(root);
        return false;
    }
    root.Awaken();
    return true;
}

Handle<Object> Instantiate(const std::string& path, Handle<Object> parent) {
    // Holding the pointer here keeps the template alive while it builds, even if a creation hook
    // calls UnloadUnused.
    const auto source = Resources::Load<Template>(path);
    if (!source) {
        Log::Error("The template {} did not load", path);
        return {};
    }
    return source->Instantiate(parent);
}

}  // namespace quillora::inline platform
