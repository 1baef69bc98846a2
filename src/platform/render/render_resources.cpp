// How textures, sprites and materials are loaded as built-in resources.

#include <SDL_image.h>

#include "platform/codec/xml.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "platform/scene/field.h"

namespace quillora::inline platform {
namespace {

/// What the build renders SVG at, for a file that does not state its width as a plain number.
constexpr float SVG_DENSITY = 2.0f;

Edges ParseEdges(std::string_view text) {
    const Vec4 numbers = ParseNumbers(text, 2, 4);
    const size_t count = SplitWords(text).size();
    return {numbers[0], numbers[1], numbers[count == 2 ? 0 : 2], numbers[count == 4 ? 3 : 1]};
}

void SetProperty(Material& material, const std::string& name, const std::string& text) {
    if (name == "blend") {
        material.SetBlend(
            static_cast<BlendMode>(ParseChoice(text, {BLEND_MODE_NAMES.begin(), BLEND_MODE_NAMES.end()})));
    } else if (const std::optional<Color> color = Color::Parse(text)) {
        name == "color" ? material.SetColor(*color) : material.SetColor(name, *color);
    } else if (ParseFloat(text.substr(0, text.find(' ')))) {
        material.SetVector(name, ParseNumbers(text, 1, 4));
    } else if (TexturePtr texture = Resources::Load<Texture>(text)) {
        material.SetTexture(name, std::move(texture));
    } else {
        throw Error("{}: '{}' is neither numbers, a colour nor a texture", name, text);
    }
}

std::optional<Path> FindPicture(const std::string& path) {
    return Resources::Find(path, {".png", ".jpg", ".bmp"});
}

/// Touches nothing that the app shares, so that it can run on a thread of its own.
TexturePtr DecodePicture(const Path& file, ByteView bytes) {
    Bitmap bitmap = Bitmap::Decode(bytes);
    bitmap.PremultiplyAlpha();
    TexturePtr texture = Texture::FromPremultiplied(std::move(bitmap), true);
    texture->SetName(file.stem());
    return texture;
}

}  // namespace

void ReadField(Edges& edges, std::string_view text, const FieldContext&) {
    edges = ParseEdges(text);
}

TexturePtr Texture::LoadResource(const std::string& path) {
    const std::optional<Path> file = FindPicture(path);
    return file ? DecodePicture(*file, ReadFile(*file)) : nullptr;
}

void Texture::Prefetch(const std::string& path) {
    const std::optional<Path> file = FindPicture(path);
    if (!file) {
        return;
    }
    // The file is read now, and the decoders get ready here, where no other decode can race the thread to it.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    Resources::Prefetch<Texture>(path, [file = *file, bytes = ReadFile(*file)] { return DecodePicture(file, bytes); });
}

std::shared_ptr<Sprite> Sprite::LoadResource(const std::string& path) {
    const SpritePtr whole = Create(Resources::Load<Texture>(path));
    if (!whole) {
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>(*whole);
    if (const std::optional<Path> source = Resources::Find(path, {".svg"})) {
        const XmlNode svg = XmlNode::Parse(ReadTextFile(*source), path + ".svg");
        const std::optional<float> width = ParseFloat(svg.GetString("width"));
        const float density = width > 0.0f ? sprite->rect.Width() / *width : SVG_DENSITY;
        sprite->pixelsPerUnit *= density;
        sprite->border = ParseEdges(svg.GetString("data-border", "0")) * density;
    }
    return sprite;
}

MaterialPtr Material::LoadResource(const std::string& path) {
    const std::optional<Path> file = Resources::Find(path, {".xml"});
    if (!file) {
        return nullptr;
    }
    const XmlNode element = XmlNode::Parse(ReadTextFile(*file), path + ".xml");
    MaterialPtr material = Create(element.GetString("shader", "Sprite"));
    material->SetName(file->stem());
    for (const auto& [name, text] : element.attributes) {
        if (name != "shader") {
            SetProperty(*material, name, text);
        }
    }
    return material;
}

}  // namespace quillora::inline platform
