#pragma once

#include <map>
#include <memory>

#include "platform/render/draw_list.h"
#include "platform/render/text/text_layout.h"

namespace quillora::inline platform {

/// Draws a laid-out text, and keeps its pixels until the text, its scale or its baked colours change. A tall text is
/// cut into strips, of which only those in view are rasterised and kept.
class TextPicture {
public:
    /// `transform` leads to the world from the layout's units, with the text's top-left corner at the origin and y up.
    /// The text is rasterised at `pixelsPerUnit`, and sits on whole pixels when it is also drawn at that scale.
    /// A `silhouette` takes the paint's colour even where tags give another, as a shadow does.
    void Draw(DrawList& list, const std::shared_ptr<const TextLayout>& layout, Mat4 transform, float pixelsPerUnit,
              Paint paint, bool silhouette = false);

private:
    std::shared_ptr<const TextLayout> m_layout;
    float m_pixelsPerUnit = 0.0f;
    Color m_bakedColor;
    std::map<int, TexturePtr> m_strips;
};

}  // namespace quillora::inline platform
