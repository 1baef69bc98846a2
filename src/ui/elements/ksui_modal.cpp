#include "ui/elements/ksui_modal.h"

#include "foundation/extensions/objects.h"
#include "gameui/game_ui_manager.h"
#include "platform/scene/component_type.h"
#include "platform/scene/world.h"
#include "platform/widgets/button.h"
#include "platform/widgets/canvas.h"
#include "ui/hosts/modal_host.h"

namespace quillora::ui {
namespace {

constexpr float FADE_SECONDS = 0.3f;
constexpr float BOUNCE_SECONDS = 0.23f;
constexpr Vec3 _vectorToScaleTo{0.0f};

}  // namespace

void KSUIModal::Describe(ComponentType<KSUIModal>& type) {
    type.Field("HideOtherModals", &KSUIModal::HideOtherModals)
        .Enum("effectType", &KSUIModal::effectType, {"NONE", "FADE", "BOUNCE"});
}
REGISTER_COMPONENT(KSUIModal, KSUIBase);

void KSUIModal::Initialize(Params data, ResultCallback cb) {
    KSUIBase::Initialize(data, std::move(cb));
    // Some dialogs get their parameters again once they are opening, when the scale is the effect's.
    if (!m_effect.IsRunning()) {
        _originalScale = Owner().LocalScale();
    }
}

void KSUIModal::Open() {
    KSUIBase::Open();
    if (effectType == EFFECT_TYPE::NONE) {
        OnOpen();
    } else {
        EffectApply(true, [this] { OnOpen(); });
    }
}

void KSUIModal::Hide() {
    if (std::exchange(m_closing, true) || !IsAlive()) {
        return;
    }
    if (effectType == EFFECT_TYPE::NONE) {
        OnFinal();
    } else {
        EffectApply(false, [this] { HideImmediately(); });
    }
}

void KSUIModal::HideOnClick(const Handle<Button>& button) {
    if (button) {
        button->onClick.Connect(*this, [this] {
            if (!IsClosing()) {
                Hide();
            }
        });
    }
}

void KSUIModal::OnFinal() {
    if (std::exchange(m_ended, true)) {
        return;
    }
    m_closing = true;
    Owner().SetLocalScale(_originalScale);
    // Every host hears the number and drops it only when it is its own, so the one below is shown again and under its
    // overlay before the callbacks run.
    // The story's host goes first, as it stacks over the lobby's.
    const Handle<gameui::GameUIManager> story = gameui::GameUIManager::Instance();
    if (story) {
        story->HideModal(Order);
    }
    for (const Handle<ModalHost>& host : FindComponents<ModalHost>(Search::IncludeInactive)) {
        if (host.Get() != story.Get()) {
            host->HideModal(Order);
        }
    }
    // A callback that throws must not leave a dead dialog on the screen.
    CatchAndLog([this] { KSUIBase::OnFinal(); });
    Destroy(Owner());
}

void KSUIModal::HideAll(const Action& /*cb*/) {
    Hide();
    for (const Handle<KSUIModal>& modal : FindComponents<KSUIModal>()) {
        if (modal && modal.Get() != this) {
            modal->Hide();
        }
    }
}

void KSUIModal::EffectApply(bool isIn, Action oncomplete) {
    m_effect.Stop();
    CanvasGroup& group = GetComponentCreateIfMissing<CanvasGroup>(Owner());
    group.interactable = true;
    group.blocksRaycasts = true;
    group.ignoreParentGroups = false;
    if (effectType == EFFECT_TYPE::FADE) {
        m_effect = TweenValue(*this, isIn ? 0.0f : 1.0f, isIn ? 1.0f : 0.0f,
                              [group = Handle(group)](float alpha) {
                                  if (group) {
                                      group->alpha = alpha;
                                  }
                              },
                              {.seconds = FADE_SECONDS, .onComplete = std::move(oncomplete)});
        return;
    }
    group.alpha = 1.0f;
    TweenOptions options{.seconds = BOUNCE_SECONDS,
                         .ease = Ease::OutBack,
                         .name = isIn ? "modalEffectOpen" : "modalEffectHide",
                         .onComplete = std::move(oncomplete)};
    m_effect = isIn ? TweenScaleFrom(*this, _vectorToScaleTo, std::move(options))
                    : TweenScaleTo(*this, _vectorToScaleTo, std::move(options));
}

}  // namespace quillora::ui
