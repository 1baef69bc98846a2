#include "platform/render/shader.h"

#include "platform/scene/field.h"

namespace quillora::inline platform {
namespace {

/// Unlike other resources, shaders are never unloaded: compiling one again would stall a frame.
struct ShaderLibrary {
    std::map<std::string, ShaderPtr, std::less<>> shaders;
};

std::optional<std::string> TryReadSource(std::string_view name, std::string_view extension) {
    // "Soft Glow" with ".frag" looks for Shaders/SoftGlow.frag.
    const auto file = Resources::Find("Shaders/" + ReplaceAll(name, " ", ""), {extension});
    return file ? std::optional(ReadTextFile(*file)) : std::nullopt;
}

std::string ReadSource(std::string_view name, std::string_view extension) {
    if (auto source = TryReadSource(name, extension)) {
        return std::move(*source);
    }
    throw Error("there is no shader Shaders/{}{}", name, extension);
}

void ApplyPragma(Shader& shader, std::span<const std::string> words) {
    const std::string& pragma = words[0];
    // A blend, cull or default with the wrong number of words matches no branch and ends in the
    // throw below.
    if (pragma == "blend" && words.size() == 2) {
        shader.blend =
            static_cast<BlendMode>(ParseChoice(words[1], {BLEND_MODE_NAMES.begin(), BLEND_MODE_NAMES.end()}));
    } else if (pragma == "cull" && words.size() == 2) {
        // The names stand in the order of CullMode's values, since the position chosen is cast to
        // it.
        shader.cull = static_cast<CullMode>(ParseChoice(words[1], {"off", "front", "back"}));
    } else if (pragma == "default" && words.size() > 2) {
        shader.defaults[words[1]] = ParseNumbers(Join(words.subspan(2), " "), 1, 4);
    } else if (pragma == "depth") {
        shader.depthTest = true;
    } else if (pragma == "keeps_alpha") {
        shader.keepsAlpha = true;
    } else {
        throw Error("the shader {} has a bad pragma '{}'", shader.name, Join(words, " "));
    }
}

ShaderPtr Load(std::string_view name) {
    // So that the compiler's messages give the lines of the shader's own file.
    constexpr auto RESTART_LINES = "#line 1\n";
    Shader shader{std::string(name)};
    const std::string fragment = ReadSource(name, ".frag");
    const std::optional<std::string> vertex = TryReadSource(name, ".vert");
    // The common part has to end in a newline, because #line must begin a line of its own.
    shader.fragmentSource = ReadSource("Common", ".frag") + RESTART_LINES + fragment;
    shader.vertexSource =
        ReadSource("Common", ".vert") + RESTART_LINES + (vertex ? *vertex : ReadSource("CommonMain", ".vert"));
    for (const std::string& line : Split(fragment, '\n')) {
        if (const std::vector<std::string> words = SplitWords(line); words.size() > 1 && words[0] == "#pragma") {
            ApplyPragma(shader, std::span(words).subspan(1));
        }
    }
    return std::make_shared<const Shader>(std::move(shader));
}

}  // namespace

ShaderPtr Shader::Find(std::string_view name) {
    auto& shaders = Shared<ShaderLibrary>().shaders;
    const auto known = shaders.find(name);
    // Load runs before the entry is added, so a shader that throws is not remembered and is tried
    // again next time.
    return known != shaders.end() ? known->second : shaders.emplace(name, Load(name)).first->second;
}

}  // namespace quillora::inline platform
