#pragma once

#include "platform/render/sprite.h"
#include "platform/widgets/graphic.h"
#include "platform/widgets/layout.h"

namespace quillora::inline platform {

/// Draws a sprite in its rectangle: stretched, as a nine-slice, tiled, or partly filled as progress bars and timers
/// are. Without a sprite it is a plain block of its colour.
class Image : public Graphic, public LayoutSource {
public:
    static void Describe(ComponentType<Image>& type);

    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    /// What is drawn: the override, which a control's sprite swap sets, or else the sprite.
    const SpritePtr& ActiveSprite() const { return overrideSprite ? overrideSprite : sprite; }
    /// Canvas units to one unit of a sprite's size: a sprite of 100 pixels to the unit shows a pixel to a unit.
    static constexpr float UNITS_PER_SPRITE_UNIT = 100.0f;

    /// The sprite's own size in canvas units, or nothing without one.
    Vec2 NativeSize() const;
    /// Gives the rectangle the sprite's own size.
    void SetNativeSize();

    void DrawWidget(const WidgetPaint& paint) override;

    float PreferredWidth() const override { return NativeSize().x; }
    float PreferredHeight() const override { return NativeSize().y; }

    SpritePtr sprite;
    SpritePtr overrideSprite;
    /// A material of this image's own, such as a glow; absent, the default.
    MaterialPtr material;
    Type type = Type::Simple;
    /// Simple and Filled: the sprite keeps its proportions and is centred in the rectangle.
    bool preserveAspect = false;
    /// Sliced and Tiled: the rim is drawn this much thicker.
    float pixelsPerUnitMultiplier = 1.0f;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// 0 shows nothing, 1 all.
    float fillAmount = 1.0f;
    /// Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top. Radial:
    /// 0 from the bottom, 1 the right, 2 the top, 3 the left.
    int fillOrigin = 0;
    bool fillClockwise = true;

protected:
    void OnLateUpdate() override;

private:
    /// Where the sprite lies in the rectangle, after keeping its aspect.
    Rect DrawnArea() const;
    void DrawFilled(const WidgetPaint& paint, const Paint& with, const Rect& area, const Rect& uv) const;
    void DrawRadial(const WidgetPaint& paint, const Paint& with, const Rect& area, const Rect& uv) const;
    void DrawTiled(const WidgetPaint& paint, const Paint& with, const Rect& area) const;

    /// The sprite that the layout last measured, to notice one that was set directly.
    const Sprite* m_measured = nullptr;
};

/// Draws a texture, or a part of it, in its rectangle: for videos, render targets and downloaded pictures.
class RawImage : public Graphic {
public:
    static void Describe(ComponentType<RawImage>& type);

    void DrawWidget(const WidgetPaint& paint) override;

    TexturePtr texture;
    /// The part of the texture that is shown, in fractions from its bottom-left corner.
    Rect uvRect = WHOLE_TEXTURE;
    MaterialPtr material;
};

}  // namespace quillora::inline platform
