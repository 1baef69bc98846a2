#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace quillora::inline platform {

/// How a colour, multiplied by its alpha, meets what is already drawn.
enum class BlendMode { Alpha, Additive, Multiply, Screen, Opaque };
inline constexpr std::array<std::string_view, 5> BLEND_MODE_NAMES = {"Alpha", "Additive", "Multiply", "Screen",
                                                                     "Opaque"};

/// Which faces are left out; front faces run clockwise. The numbers are the values of a material's "_Cull".
enum class CullMode { Off = 0, Front = 1, Back = 2 };

struct Shader;
using ShaderPtr = std::shared_ptr<const Shader>;

/// The GLSL of resources/Shaders/<name>.frag, with <name>.vert where the usual vertex stage will not do. The files
/// there whose names begin with "Common" explain what a shader is given and what it must define.
struct Shader {
    /// Blanks in the name are not part of the file's name. Throws for a shader that does not exist or has a bad pragma.
    static ShaderPtr Find(std::string_view name);

    std::string name;
    std::string vertexSource;
    std::string fragmentSource;

    /// From "#pragma blend additive", "#pragma cull back", "#pragma depth" and "#pragma default _Name 1 1 0 0".
    BlendMode blend = BlendMode::Alpha;
    CullMode cull = CullMode::Off;
    bool depthTest = false;
    std::map<std::string, Vec4, std::less<>> defaults;
    /// From "#pragma keeps_alpha": an opaque texture stays opaque, so it can be drawn without blending.
    bool keepsAlpha = false;
};

}  // namespace quillora::inline platform
