/*
 * Passes the engine's calls on to the interface manager. Each call tests the handle first, so once
 * the manager is gone a command does nothing and a query gives a harmless answer. Calls that go
 * straight to the text box or the fade screen test that part as well, since the manager may be
 * there without it.
 */
#include "gameui/story_bridge.h"

#include "gameui/game_ui_manager.h"
#include "gameui/screens/fade_screen_ui.h"
#include "gameui/text/game_text_ui.h"
#include "ui/templates/template_paths.h"

namespace quillora::gameui {
namespace {

// A routine that ends at once, so that InputNickName has something to hand its caller to await
// even without a manager.
Routine Nothing() {
    co_return;
}

}  // namespace

StoryBridge::StoryBridge(GameUIManager& manager) : m_manager(manager) {}

bool StoryBridge::IsTyping() const {
    // False without a text box, so a script that waits for the typing to end is not held up.
    return m_manager && m_manager->GameText && m_manager->GameText->TypeWriting();
}

void StoryBridge::CompleteTyping() {
    if (m_manager && m_manager->GameText) {
        m_manager->GameText->CompleteTypeAnimation();
    }
}

void StoryBridge::SetPaused(bool paused) {
    if (m_manager) {
        m_manager->SetPaused(paused);
    }
}

Routine StoryBridge::InputNickName() {
    // `false` is passed as allowHide, which OpenInputNickName hands on to the dialog.
    return m_manager ? m_manager->OpenInputNickName(false) : Nothing();
}

void StoryBridge::OpenQuestion(const engine::ChoiceStartCommand& choice) {
    if (m_manager) {
        m_manager->OpenQuestion(choice);
    }
}

void StoryBridge::ChangeText(const std::string& text, bool animated) {
    if (m_manager) {
        m_manager->ChangeText(text, animated);
    }
}

void StoryBridge::ChangeSpeakerText(const std::string& speaker) {
    if (m_manager) {
        m_manager->ChangeSpeakerText(speaker);
    }
}

void StoryBridge::RestartTextAnimation() {
    if (m_manager) {
        m_manager->RestartTextAnimation();
    }
}

void StoryBridge::SetTextBoxHidden(bool hidden) {
    if (m_manager) {
        m_manager->SetTextBoxHidden(hidden);
    }
}

void StoryBridge::SetUIHidden(bool hidden) {
    if (m_manager) {
        m_manager->SetUIHidden(hidden);
    }
}

void StoryBridge::ShowMessage(const std::string& message, const std::string& title, std::function<void()> onOk) {
    // Without a manager the message is dropped and onOk is not called.
    if (m_manager) {
        m_manager->ShowMessageModal(message, title, std::move(onOk), {}, true);
    }
}

void StoryBridge::Fade(engine::FadeType type, float seconds) {
    if (m_manager && m_manager->FadeScreen) {
        // The cast goes by number, so engine::FadeType must keep the values of FADE_TYPE, 0 for IN
        // and 1 for OUT. The fade is black and has no action at its end.
        m_manager->FadeScreen->Fade(static_cast<FadeScreenUI::FADE_TYPE>(type), seconds, {},
                                    FadeScreenUI::FADE_COLOR::BLACK);
    }
}

void StoryBridge::Flash(Vec3 color) {
    if (m_manager && m_manager->FadeScreen) {
        m_manager->FadeScreen->Flash(color, {});
    }
}

void StoryBridge::ShowSurvey(const std::optional<std::string>& title, const std::optional<std::string>& description,
                             const std::optional<std::string>& param) {
    if (m_manager) {
        m_manager->ShowModal(ui::ModalName::MODAL_SURVEY(),
                             {{"title", title}, {"description", description}, {"param", param}}, {}, true);
    }
}

}  // namespace quillora::gameui
