#pragma once

#include "platform/animation/tween.h"
#include "ui/elements/ksui_base.h"

namespace quillora::ui {

/// A dialog. It lives for one showing: it opens and closes with its effect, leaves its host's stack, runs its
/// callbacks and destroys itself. Once it has begun to close, its controls are dead.
class KSUIModal : public KSUIBase {
public:
    enum class EFFECT_TYPE { NONE, FADE, BOUNCE };

    static void Describe(ComponentType<KSUIModal>& type);

    using KSUIBase::Hide;
    void Initialize(Params data, ResultCallback cb) override;
    void Open() override;
    void Hide() override;
    void OnFinal() override;

    /// Hides this modal and then every other active one. The callback is not used.
    void HideAll(const Action& cb = {});

    /// Whether stacking this modal deactivates the open ones.
    bool HideOtherModals = true;
    EFFECT_TYPE effectType = EFFECT_TYPE::NONE;

protected:
    bool IsClosing() const override { return m_closing; }
    /// Lets a click on `button` hide the modal, unless it is already closing. An empty button binds nothing.
    void HideOnClick(const Handle<Button>& button);

private:
    void EffectApply(bool isIn, Action oncomplete);

    Vec3 _originalScale{1.0f};
    Tween m_effect;
    bool m_closing = false;
    bool m_ended = false;
};

}  // namespace quillora::ui
