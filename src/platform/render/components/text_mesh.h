#pragma once

#include <string>

#include "platform/render/components/renderer.h"
#include "platform/render/text/text_picture.h"

namespace quillora::inline platform {

/// Draws rich text in the world, hanging from its top-left corner at the object. It stays sharp at any zoom.
class TextMesh : public Renderer {
public:
    static void Describe(ComponentType<TextMesh>& type);
    void Draw(DrawList& list) override;

    /// Around the lines, in the object's units and in the world's.
    Rect LocalBounds();
    Rect WorldBounds();

    std::string text;
    std::string font;
    /// Nothing is drawn at 0.
    float fontSize = 28.0f;
    /// The object's units to one point of the font.
    float unitsPerPoint = 0.1f;
    Color color;

private:
    bool IsBlank() const { return text.empty() || fontSize <= 0.0f; }
    const std::shared_ptr<const TextLayout>& Layout();

    std::string m_laidOutText;
    TextStyle m_laidOutStyle;
    std::shared_ptr<const TextLayout> m_layout;
    TextPicture m_picture;
};

}  // namespace quillora::inline platform
