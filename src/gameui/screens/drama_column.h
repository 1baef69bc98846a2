#pragma once

#include "platform/scene/component.h"

namespace quillora::gameui {

/// Keeps a widget centred at the drama's width: as wide as `maxWidth`, and narrower, with `margin` each side, in a
/// window narrower than the drama's shape. So the text box and the controls stay over the story in a wide window and
/// inside the screen in a tall one.
class DramaColumn : public Component {
public:
    static void Describe(ComponentType<DramaColumn>& type);

    float maxWidth = 680.0f;
    float margin = 20.0f;

protected:
    void OnLateUpdate() override;

private:
    float m_parentWidth = -1.0f;
};

}  // namespace quillora::gameui
