#pragma once

#include <cstdint>
#include <string>

#include "commerce/ads/ad_manager.h"
#include "ui/elements/ksui_kinds.h"

namespace quillora::inline platform {
class Animator;
}

namespace quillora::gameui {

/// The row of buttons and toggles over the story: the menu, the story log, home, automatic and fast play, and the
/// video bonus with its countdown. Its controls reach its methods by name: "BtnOnMenu" calls OnMenu, and
/// "TogOnAutoMode" calls OnAutoMode with its state.
class GameUI : public ui::KSUIGameComponent {
public:
    static constexpr const char* TOG_FAST_FWD = "TogOnAutoMode";
    /// The fast-play toggle; the misspelling is the name that templates use.
    static constexpr const char* TOG_FAST_FORWARD = "TogOnFastFoward";
    static constexpr const char* BTN_VIDEO_BONUS = "BtnOnVideoBonus";

    static void Describe(ComponentType<GameUI>& type);

    void Init() override;

    void OnMenu();
    void OnInGameMenu();
    void OnHome();
    void OnStory();
    void OnAutoMode(bool active);
    void OnFastFoward(bool active);
    void OnVideoBonus();
    void Tap();
    void Next();
    void ShowBadge(int badge);
    /// When automatic play stops, its toggles go off; when it starts, nothing changes.
    void ToggleByAutoMode(bool skippingNow);

    bool visible() const { return _visible; }
    void SetVisible(bool value);

    /// "01:02:05" for 3,725 seconds; whole days are left out.
    static std::string FormatCountdown(std::int32_t seconds);

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    /// Asks first, then plays the video and claims the bonus it earns.
    static void PlayVideo(commerce::AdManager::MEDIATION network, std::int32_t bonus);
    void SetTrigger(const char* set, const char* reset);
    void UpdateVideoBonus();
    /// Gives way while a wallet bar takes the top of the screen.
    void UpdateCover();

    Handle<Animator> animator;
    bool _visible = false;
};

}  // namespace quillora::gameui
