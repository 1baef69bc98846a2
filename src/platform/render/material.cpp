/*
 * Keeps property values by name for a shader, along with a colour and a blend mode, and counts the
 * changes to them. The setters raise the count only when a value really differs, so setting the
 * same value again leaves Revision as it was. Revision joins that count with the revisions of the
 * textures held, which can change without a call to the material.
 */
#include "platform/render/material.h"

#include <algorithm>

#include "platform/core/runtime.h"

namespace quillora::inline platform {
namespace {

struct DefaultMaterial {
    MaterialPtr material = Material::Create();
};

}  // namespace

// The name is read before the parameter is moved from and the blend through the member afterwards,
// so the members have to be declared in that order.
Material::Material(ShaderPtr shader) : m_name(shader->name), m_shader(std::move(shader)), m_blend(m_shader->blend) {}

MaterialPtr Material::Create(std::string_view shaderName) {
    return std::make_shared<Material>(Shader::Find(shaderName));
}

const MaterialPtr& Material::Default() {
    return Shared<DefaultMaterial>().material;
}

// Gives null both for an unknown name and for a value of another type. The pointer leads into the
// stored value and lasts only until that is replaced.
template <class T>
const T* Material::Find(std::string_view name) const {
    const auto it = m_properties.find(name);
    return it == m_properties.end() ? nullptr : std::get_if<T>(&it->second);
}

void Material::Set(std::string_view name, Value value) {
    const auto it = m_properties.find(name);
    if (it == m_properties.end()) {
        m_properties.emplace(name, std::move(value));
    } else if (it->second != value) {
        it->second = std::move(value);
    } else {
        return;
    }
    ++m_changes;
}

void Material::SetColor(const Color& color) {
    // The comparison adds 1 for a new colour and 0 for the same one.
    m_changes += std::exchange(m_color, color) != color;
}

void Material::SetBlend(BlendMode blend) {
    m_changes += std::exchange(m_blend, blend) != blend;
}

bool Material::Holds(const Texture& texture) const {
    return std::ranges::any_of(m_properties, [&](const auto& property) {
        const auto* held = std::get_if<TexturePtr>(&property.second);
        return held && held->get() == &texture;
    });
}

CullMode Material::Cull() const {
    // A property of the material overrides the shader, held to the range 0 to 2 before the cast: 5
    // becomes 2.
    return Has("_Cull") ? static_cast<CullMode>(std::clamp(GetInt("_Cull"), 0, 2)) : m_shader->cull;
}

void Material::SetVectorArray(std::string_view name, std::span<const Vec4> values) {
    const auto it = m_properties.find(name);
    // Also null when the name holds another type, in which case Set replaces the value.
    auto* existing = it == m_properties.end() ? nullptr : std::get_if<std::vector<Vec4>>(&it->second);
    if (!existing) {
        Set(name, std::vector(values.begin(), values.end()));
    } else if (!std::ranges::equal(*existing, values)) {
        // In place: bones are set every frame.
        existing->assign(values.begin(), values.end());
        ++m_changes;
    }
}

Color Material::GetColor(std::string_view name) const {
    const Vec4 value = GetVector(name);
    return {value.x, value.y, value.z, value.w};
}

Vec4 Material::GetVector(std::string_view name) const {
    if (const auto* value = Find<Vec4>(name)) {
        return *value;
    }
    // Without a vector of its own the material falls back on the shader's default, and then on
    // zeros.
    const auto it = m_shader->defaults.find(name);
    return it == m_shader->defaults.end() ? Vec4(0.0f) : it->second;
}

std::span<const Vec4> Material::GetVectorArray(std::string_view name) const {
    // A view of the stored values, not a copy, so setting the array again may invalidate it.
    const auto* values = Find<std::vector<Vec4>>(name);
    return values ? std::span(*values) : std::span<const Vec4>();
}

TexturePtr Material::GetTexture(std::string_view name) const {
    const auto* texture = Find<TexturePtr>(name);
    return texture ? *texture : nullptr;
}

std::uint64_t Material::Revision() const {
    // Between two changes of the material its textures are the same ones, and their revisions only grow.
    std::uint32_t textures = 0;
    for (const auto& [name, value] : m_properties) {
        if (const auto* texture = std::get_if<TexturePtr>(&value); texture && *texture) {
            textures += (*texture)->Revision();
        }
    }
    // Changes fill the upper half: 3 changes with textures at revisions 5 and 2 give 3 * 2^32 + 7.
    // The sum wraps within its own 32 bits and cannot carry into the count. Swapping in a texture
    // that leaves the sum equal still shows, as Set counts it.
    return std::uint64_t{m_changes} << 32 | textures;
}

}  // namespace quillora::inline platform
