#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/scene_singleton.h"
#include "platform/core/math.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/hosts/modal_host.h"

namespace quillora::engine {
class ChoiceStartCommand;
class CommandEngine;
class StoryPlay;
}  // namespace quillora::engine

namespace quillora::gameui {

class FadeScreenUI;
class GameTextUI;
class GameUI;
class LoadingUI;

/// The interface of the story scene: it owns the text box, the HUD, the loading and fade windows, and is the host of
/// every dialog opened while a story plays. It applies the script's requests to hide the text box or the whole
/// interface, and forwards the lines and speakers to the text box.
class GameUIManager : public SceneSingleton<GameUIManager, ui::ModalHost> {
public:
    static void Describe(ComponentType<GameUIManager>& type);

    /// Hands the engine a way to this interface; the script then drives the text box, the menus and the fades.
    void ConnectEngine(engine::CommandEngine& engine);
    /// The play of the connected engine, or null.
    engine::StoryPlay* Play() const;
    engine::CommandEngine* Engine() const { return m_engine.Get(); }

    void Activate(bool value) override;
    /// Unlike the lobby's host, the story's takes a number it does not know like the end of a lower modal: the top one
    /// is shown and resumed again.
    void HideModal(int order) override { Unstack(order); }
    /// Loads whichever of the text box, HUD, loading and fade windows is missing.
    void LoadComponents();
    /// The text box and the fade window only, for a script played from its text.
    void LoadComponentsEditor();
    /// Destroys every part of the interface and every dialog. No dialog's callback runs, input is not given back to
    /// the story, and the visibility requests stay as they are.
    void Clear();

    // The visibility requests. Both drive the same objects, and the one applied last wins.
    bool TextBoxHidden() const { return m_textBoxHidden; }
    void SetTextBoxHidden(bool hidden);
    bool UIHidden() const { return m_UIHidden; }
    void SetUIHidden(bool hidden);
    bool Paused() const { return m_paused; }
    void SetPaused(bool paused);
    bool FirstVisibleSetup() const { return m_firstVisibleSetup; }

    void ChangeText(const std::string& text, bool animated);
    void ChangeSpeakerText(const std::string& speaker);
    void RestartTextAnimation();

    void OpenQuestion(const engine::ChoiceStartCommand& choiceStart);

    /// The player's tap on the story.
    void Next();
    /// Plays the HUD's "tap" animation.
    void ShowUI();

    /// The lines read so far, each once, then the line on screen.
    void ShowStoryLog();
    /// Asks for the main character's name, and ends when the dialog has closed. A second request while one is open
    /// ends after a frame.
    Routine OpenInputNickName(bool allowHide);
    /// Asks for a command number and resumes the story there.
    Routine OpenInputJumpCommand();

    void DestroyUIObject(Handle<Object> object) { Destroy(object); }
    /// The first generation's character customisation, given the character's name.
    Handle<ui::KSUIBase> OpenCharacterCustomization(const std::string& name);
    /// The parent of every dialog of the story.
    Handle<Object> ModalLayer() const { return m_ModalObj; }

    Handle<GameTextUI> GameText;
    Handle<GameUI> GameUIRef;
    Handle<LoadingUI> Loading;
    Handle<FadeScreenUI> FadeScreen;
    /// The developer's overlay; it hides itself unless a development build asks for debug information.
    Handle<ui::KSUIBase> DebugOverlay;

    /// Raised when fast or paced automatic play starts, and when it stops.
    Signal<> OnDramaAccelerate;
    Signal<> OnDramaAccelerateStops;
    /// A name dialog is open.
    bool waitForName = false;

    Handle<Object> UIWrap;

protected:
    void OnStart() override;

private:
    void UpdateTextBoxVisible();
    void UpdateUIVisible();

    Handle<engine::CommandEngine> m_engine;
    bool m_textBoxHidden = true;
    bool m_UIHidden = true;
    bool m_firstVisibleSetup = false;
    bool m_paused = false;
    bool m_textBoxVisible = false;
};

/// Opens a dialog in the story while one plays, else wherever GlobalSceneManager puts dialogs.
template <class T = ui::KSUIModal>
Handle<T> ShowInStory(const std::string& name, ui::Params param = {}, ui::ResultCallback callback = {},
                      bool hideOtherModals = true) {
    if (const Handle<GameUIManager> story = GameUIManager::Instance()) {
        return story->ShowModal<T>(name, param, std::move(callback), hideOtherModals);
    }
    return ui::GlobalSceneManager::ShowModal<T>(name, param, std::move(callback), hideOtherModals);
}

/// Opens the message dialog in the story while one plays, else wherever GlobalSceneManager puts messages.
void ShowMessageInStory(const std::string& message, const std::string& title = {}, Action cbOk = {},
                        Action cbCancel = {});

}  // namespace quillora::gameui
