#pragma once

#include "platform/scene/component.h"

namespace quillora::inline platform {
class Image;
class Text;
}  // namespace quillora::inline platform

namespace quillora::gameui {

/// A bar that fills to its value, from 0 to 1, with the value in percent beside it. A template or a clip drives it.
class ProgressBar : public Component {
public:
    static void Describe(ComponentType<ProgressBar>& type);

    Handle<Image> FillBar;
    Handle<Text> label;
    float value = 0.0f;

protected:
    void OnUpdate() override;

private:
    float m_shown = -1.0f;
};

}  // namespace quillora::gameui
