#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/render/shader.h"
#include "platform/render/texture/texture.h"

namespace quillora::inline platform {

class Material;
using MaterialPtr = std::shared_ptr<Material>;

/// A shader with values for its named properties. Everything that holds the same material changes with it.
///
/// As a resource it is one element, such as `<Material shader="Scroll" color="#FFF" _Scale="2 2"/>`: a property is
/// one to four numbers, a colour or the path of a texture.
class Material {
public:
    using Value = std::variant<Vec4, std::vector<Vec4>, TexturePtr>;

    explicit Material(ShaderPtr shader);
    /// A new material on the named shader. "Sprite" is the plain look of sprites, widgets and figures.
    static MaterialPtr Create(std::string_view shaderName = "Sprite");
    /// The shared material of everything that was given none.
    static const MaterialPtr& Default();
    static MaterialPtr LoadResource(const std::string& path);
    MaterialPtr Clone() const { return std::make_shared<Material>(*this); }

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const ShaderPtr& GetShader() const { return m_shader; }

    /// The main colour, which every shader multiplies by.
    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color);
    /// "_MainTex". A sprite or a widget brings its own texture in its place.
    TexturePtr MainTexture() const { return GetTexture(MAIN_TEXTURE); }
    void SetMainTexture(TexturePtr texture) { SetTexture(MAIN_TEXTURE, std::move(texture)); }
    BlendMode Blend() const { return m_blend; }
    void SetBlend(BlendMode blend);
    /// "_Cull", or the shader's own.
    CullMode Cull() const;

    void SetFloat(std::string_view name, float value) { SetVector(name, {value, 0.0f, 0.0f, 0.0f}); }
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    void SetColor(std::string_view name, const Color& value) { SetVector(name, {value.r, value.g, value.b, value.a}); }
    void SetVector(std::string_view name, Vec4 value) { Set(name, value); }
    /// Fills the shader's uniform array, or its uniform block, of that name; what is left of it reads as zero.
    void SetVectorArray(std::string_view name, std::span<const Vec4> values);
    void SetTexture(std::string_view name, TexturePtr texture) { Set(name, std::move(texture)); }

    /// A property that was never set has the shader's default, else zero, no elements or no texture (drawn as white).
    bool Has(std::string_view name) const { return m_properties.contains(name); }
    float GetFloat(std::string_view name) const { return GetVector(name).x; }
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    Color GetColor(std::string_view name) const;
    Vec4 GetVector(std::string_view name) const;
    std::span<const Vec4> GetVectorArray(std::string_view name) const;
    TexturePtr GetTexture(std::string_view name) const;
    /// Whether one of its properties is this texture.
    bool Holds(const Texture& texture) const;

    /// Differs whenever the material or one of its textures has changed. Setting a value again is no change.
    std::uint64_t Revision() const;

private:
    static constexpr std::string_view MAIN_TEXTURE = "_MainTex";

    void Set(std::string_view name, Value value);
    template <class T>
    const T* Find(std::string_view name) const;

    std::string m_name;
    ShaderPtr m_shader;
    Color m_color;
    BlendMode m_blend;
    std::map<std::string, Value, std::less<>> m_properties;
    std::uint32_t m_changes = 0;
};

}  // namespace quillora::inline platform
