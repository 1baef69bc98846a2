/*
 * Holds the parts of the in-story interface and passes the story's calls on to them. ConnectEngine
 * gives the engine a StoryBridge to this manager, LoadComponents creates the parts under UIWrap,
 * and Clear destroys them. Methods that use a part test its handle first, so they can be called
 * before loading and after Clear. The text box's hidden and paused flags are stored here and
 * applied again to parts loaded later.
 */
#include "gameui/game_ui_manager.h"

#include "app/standalone_config_asset.h"
#include "data/i18n/i18n_component.h"
#include "engine/command_engine.h"
#include "episode/game_manager.h"
#include "foundation/extensions/objects.h"
#include "foundation/screen_util.h"
#include "gameui/choice/question_ui.h"
#include "gameui/hud/game_ui.h"
#include "gameui/screens/fade_screen_ui.h"
#include "gameui/screens/loading_ui.h"
#include "gameui/story_bridge.h"
#include "gameui/text/game_text_ui.h"
#include "platform/widgets/canvas.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/templates/template_manager.h"

namespace quillora::gameui {
namespace {

using ui::ENGINE_V1_COMPONENT;
using ui::ENGINE_V2_COMPONENT;
using ui::GAME_COMPONENT;
using ui::KSUIManager;

/// The typewriter's pace for the script's lines, in seconds a character.
constexpr float TEXT_SPEED = 0.01f;

}  // namespace

void GameUIManager::Describe(ComponentType<GameUIManager>& type) {
    type.Field("UIWrap", &GameUIManager::UIWrap)
        .Method("Next", &GameUIManager::Next)
        .Method("ShowUI", &GameUIManager::ShowUI)
        .Method("ShowStoryLog", &GameUIManager::ShowStoryLog);
}
REGISTER_COMPONENT(GameUIManager, ui::ModalHost);

void GameUIManager::ConnectEngine(engine::CommandEngine& engine) {
    m_engine = engine;
    engine.SetStoryInterface(std::make_shared<StoryBridge>(*this));
}

// Null while no engine is connected.
engine::StoryPlay* GameUIManager::Play() const {
    return m_engine ? m_engine->Play() : nullptr;
}

void GameUIManager::OnStart() {
    Log::Info("GameUIManager");
    Activate(false);
    ui::GlobalSceneManager::RegisterModalInterface(*this);
    ScreenUtil::ApplySafeArea(m_ModalObj);
    ScreenUtil::ApplySafeArea(UIWrap);
    const app::StandaloneConfigAsset& config = episode::GameManager::individualConfig();
    // Inactive canvases are searched too, so that those hidden at this point also get the
    // configured resolution.
    for (const Handle<CanvasScaler>& scaler : Owner().GetComponentsInChildren<CanvasScaler>(Search::IncludeInactive)) {
        scaler->referenceResolution = config.defaultResolution;
        scaler->matchWidthOrHeight = config.isPortrait ? 1.0f : 0.0f;
    }
}

void GameUIManager::Activate(bool value) {
    ModalHost::Activate(value);
    SetCanvasTakesInput(value);
}

// Each part is built only when its handle is empty, so a second call fills gaps and makes no
// doubles. A new text box counts as visible; the last call then hides it if a hide or pause was
// set before loading.
void GameUIManager::LoadComponents() {
    if (!GameText) {
        GameText = KSUIManager::LoadUIBase(ENGINE_V2_COMPONENT::GAME_TEXT_UI(), UIWrap).As<GameTextUI>();
        m_textBoxVisible = true;
    }
    if (!GameUIRef) {
        ui::TemplateManager::LoadTemplate(ENGINE_V2_COMPONENT::GAME_UI(), UIWrap, [this](Object& object) {
            object.GetOrAddComponent<data::I18nComponent>();
            GameUI& hud = object.GetOrAddComponent<GameUI>();
            GameUIRef = hud;
            hud.Init();
            hud.GenericBtnsMap();
            hud.GenericTogBtnsMap();
            KSUIManager::InitBaseRoutine(hud);
        });
    }
    if (!DebugOverlay) {
        DebugOverlay = KSUIManager::LoadUIBase(ENGINE_V1_COMPONENT::IN_GAME_DEBUG_UI(), UIWrap);
    }
    if (!Loading) {
        Loading = KSUIManager::LoadUIBase(ENGINE_V2_COMPONENT::LOADING_UI(), UIWrap).As<LoadingUI>();
    }
    if (!FadeScreen) {
        FadeScreen = KSUIManager::LoadUIBase(GAME_COMPONENT::FADE_SCREEN_UI(), UIWrap).As<FadeScreenUI>();
    }
    UpdateTextBoxVisible();
}

// A smaller set, with only the text box and the fade screen. The other handles stay as they are,
// and the methods here cope with empty ones.
void GameUIManager::LoadComponentsEditor() {
    if (!GameText) {
        GameText = KSUIManager::LoadUIBase(ENGINE_V2_COMPONENT::GAME_TEXT_UI(), UIWrap).As<GameTextUI>();
        m_textBoxVisible = true;
    }
    if (!FadeScreen) {
        FadeScreen = KSUIManager::LoadUIBase(GAME_COMPONENT::FADE_SCREEN_UI(), UIWrap).As<FadeScreenUI>();
    }
    UpdateTextBoxVisible();
}

// The emptied handles make the next LoadComponents build everything again. The text box's hidden
// and paused flags are not reset here and so carry over to the new parts.
void GameUIManager::Clear() {
    SwitchUIState(ui::KSUIBase::OVERLAY_TYPE::NONE);
    if (UIWrap) {
        DestroyChildren(*UIWrap);
    }
    if (m_ModalObj) {
        DestroyChildren(*m_ModalObj);
    }
    m_modals.clear();
    GameText = nullptr;
    GameUIRef = nullptr;
    DebugOverlay = nullptr;
    Loading = nullptr;
    FadeScreen = nullptr;
    // The name dialog went with the others, and its result callback with it.
    waitForName = false;
}

void GameUIManager::SetTextBoxHidden(bool hidden) {
    m_textBoxHidden = hidden;
    UpdateTextBoxVisible();
}

// Kept apart from the hidden flag, so that the end of a pause does not bring back a text box that
// SetTextBoxHidden has hidden.
void GameUIManager::SetPaused(bool paused) {
    m_paused = paused;
    UpdateTextBoxVisible();
}

void GameUIManager::SetUIHidden(bool hidden) {
    m_UIHidden = hidden;
    UpdateUIVisible();
    m_firstVisibleSetup = true;
}

// Open and Hide run only when the result changes. With hidden set and then paused, Hide runs once;
// ending the pause changes nothing, and only clearing hidden as well calls Open. Nothing is
// recorded while there is no GameText, as loading one sets the state afresh.
void GameUIManager::UpdateTextBoxVisible() {
    const bool visible = !m_textBoxHidden && !m_paused;
    if (GameUIRef) {
        GameUIRef->SetVisible(visible);
    }
    if (visible != m_textBoxVisible && GameText) {
        if (visible) {
            GameText->Open();
        } else {
            GameText->Hide();
        }
        m_textBoxVisible = visible;
    }
}

void GameUIManager::UpdateUIVisible() {
    const bool visible = !m_UIHidden;
    Log::Info("UpdateUIVisible m_UIHidden:{} visible:{}", m_UIHidden, visible);
    if (GameUIRef) {
        GameUIRef->SetVisible(visible);
    }
    if (GameText) {
        GameText->SetVisible(visible);
    }
}

// At 0.01 s a character, a line of 100 takes about a second. Text that comes before the box is
// loaded is dropped.
void GameUIManager::ChangeText(const std::string& text, bool animated) {
    if (GameText) {
        GameText->SetContext(text, animated, TEXT_SPEED);
    }
}

void GameUIManager::ChangeSpeakerText(const std::string& speaker) {
    if (GameText) {
        GameText->SetSpeakerName(speaker);
    }
}

void GameUIManager::RestartTextAnimation() {
    if (GameText) {
        GameText->RestartAnimation();
    }
}

// The menu keeps this address and the option pointers, so the command must live until the menu is
// gone. QuestionUI::Init looks for this exact name and pointer type.
void GameUIManager::OpenQuestion(const engine::ChoiceStartCommand& choiceStart) {
    ShowModal<QuestionUI>(ENGINE_V2_COMPONENT::QUESTION_UI(), {{"ChoiceStartCommand", &choiceStart}}, {}, true);
}

Handle<ui::KSUIBase> GameUIManager::OpenCharacterCustomization(const std::string& name) {
    return ShowModal(
        ENGINE_V1_COMPONENT::CHARACTER_CUSTOMIZATION_UI(), {{"name", name}}, [](const ui::Params&) {}, true);
}

void GameUIManager::Next() {
    if (const Handle<episode::GameManager> game = episode::GameManager::Instance()) {
        game->Next();
        game->AutoStop();
    }
    if (GameUIRef) {
        GameUIRef->Next();
    }
}

void GameUIManager::ShowUI() {
    if (GameUIRef) {
        GameUIRef->Tap();
    }
}

// The in-story dialog is preferred while a story manager exists. The early return matters: the
// callbacks have been moved from by then and must not be passed on again.
void ShowMessageInStory(const std::string& message, const std::string& title, Action cbOk, Action cbCancel) {
    if (const Handle<GameUIManager> story = GameUIManager::Instance()) {
        story->ShowMessageModal(message, title, std::move(cbOk), std::move(cbCancel));
        return;
    }
    ui::GlobalSceneManager::ShowMessageModal(message, title, std::move(cbOk), std::move(cbCancel));
}

}  // namespace quillora::gameui
