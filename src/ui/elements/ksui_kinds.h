#pragma once

#include <memory>

#include "platform/scene/template.h"
#include "ui/elements/ksui_base.h"

namespace quillora::ui {

/// A screen or window of the lobby. It brings its own header and footer, and hides them when it has none.
class KSUIWindow : public KSUIBase {
public:
    static void Describe(ComponentType<KSUIWindow>& type);

    void Open() override;
    void Resume() override { ShowHeaderAndFooter(); }

    std::shared_ptr<const Template> header;
    std::shared_ptr<const Template> footer;

private:
    void ShowHeaderAndFooter() const;
};

class KSUIHeader : public KSUIBase {};

class KSUIFooter : public KSUIBase {};

/// A list item, or another small part inside an element.
class KSUIComponent : public KSUIBase {};

/// A full-screen part of the story scene.
class KSUIGameWindow : public KSUIBase {};

/// A part of the story scene's interface.
class KSUIGameComponent : public KSUIBase {};

}  // namespace quillora::ui
