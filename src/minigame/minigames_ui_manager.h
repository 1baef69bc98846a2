#pragma once

#include <string>

#include "foundation/scene_singleton.h"
#include "platform/core/task.h"
#include "platform/media/sound/audio_clip.h"
#include "ui/hosts/modal_host.h"

namespace quillora::inline platform {
class Button;
class Camera;
class Canvas;
class CanvasGroup;
class Image;
class Text;
}  // namespace quillora::inline platform

namespace quillora::minigame {

/// Runs the minigame's scene: it fades the scene in, shows the user's points, plays the theme, offers the way back to
/// the story, and opens every dialog of the scene on its own modal layer. Dialogs are not stacked: each one closes
/// and destroys itself.
class MinigamesUIManager : public SceneSingleton<MinigamesUIManager, ui::ModalHost> {
public:
    static void Describe(ComponentType<MinigamesUIManager>& type);

    static constexpr const char* MAIN_BACKGROUND = "mainBackground";
    static constexpr const char* FADE_IMG = "fadeImg";
    static constexpr const char* BTN_BACK = "btnBack";
    static constexpr float FADE_SECONDS = 0.8f;
    static constexpr float THEME_FADE_SECONDS = 1.0f;

    void ShowMessageModal(const std::string& message, const std::string& title = {}, Action cbOk = {},
                          Action cbCancel = {}, bool hideOtherModals = true) override;
    /// Not offered here: the minigame has no shop.
    void ShowShop(ui::Params param) override;
    Handle<ui::KSUIBase> ShowLoading(bool hideOtherModals = true) override;
    Handle<ui::KSUIBase> ShowModal(const std::string& name, ui::Params param = {}, ui::ResultCallback callback = {},
                                   bool hideOtherModals = true) override;
    void HideModal(int /*order*/) override {}

    /// The back button's action: covers the scene and asks for the episode that was left. When that fails the
    /// scene is uncovered again and the button comes back.
    Routine Exit();
    Routine FadeIn();
    Routine FadeOut();
    void LoadPrefabs();

    void visibleBtns(bool visible);
    void fadeAlpha(float alpha);
    int curPoints() const { return _points; }
    void curPoints(int points);
    float alpha() const;
    void alpha(float value);

    /// Shows the back button only while the scene is uncovered, no return is under way and the machine is ready.
    void RefreshBackButton();
    bool IsLeaving() const { return m_leaving; }
    /// Message dialogs opened on this host so far.
    int MessagesShown() const { return m_messagesShown; }

    Handle<Object> mainBackground;
    Handle<Camera> mainCamera;
    Handle<Canvas> minigamesCanvas;
    Handle<CanvasGroup> minigamesCanvasGroup;
    Handle<Text> lblPoints;
    bool _visibleBtns = false;
    AudioClipPtr AC_ThemeBGM;
    Handle<Button> btnBack;
    Handle<Image> fadeImg;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    Routine StartScene();
    Routine Fade(float from, float to);

    int _points = 0;
    bool m_fadedIn = false;
    bool m_leaving = false;
    int m_messagesShown = 0;
};

}  // namespace quillora::minigame
