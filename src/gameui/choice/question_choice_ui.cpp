/*
 * Drives one option button from its hidden start to the moment its script command runs. Init
 * leaves it invisible and not interactable; ExecuteAfterOneFrame fills in text and price from the
 * parameters that QuestionUI::InitUI passes and starts the fade that enables it. A tap goes to
 * OnChoice, which runs the option, sends it through Purchase and ExecuteWhenShown, or shows a
 * message. Both running paths end in ExecuteCommand. The lock that all options share lives in the
 * surrounding QuestionUI.
 */
#include "gameui/choice/question_choice_ui.h"

#include "api/api_manager.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "engine/command_engine.h"
#include "engine/script/commands.h"
#include "engine/story_play.h"
#include "episode/game_manager.h"
#include "foundation/extensions/objects.h"
#include "gameui/choice/question_ui.h"
#include "gameui/game_ui_manager.h"
#include "platform/animation/tween.h"
#include "platform/core/clock.h"
#include "platform/core/text.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/button.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/text.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::gameui {
namespace {

constexpr float PUNCH_DEGREES = 50.0f;
constexpr float PUNCH_SECONDS = 0.8f;
/// The longest a bought option waits for its menu to show again.
constexpr double SHOW_AGAIN_SECONDS = 1.0;

// Null makes the option behave as a free one. An option without a key is looked up with an empty
// one, and episode 0 stands in when no game manager exists.
data::LocalProductMasterDataPtr LookUpProduct(const engine::ChoiceCommand* choice) {
    const Handle<data::MasterDataManager> master = data::MasterDataManager::Instance();
    const Handle<episode::GameManager> game = episode::GameManager::Instance();
    if (!master || !choice) {
        return nullptr;
    }
    return master->GetLocalProduct(game ? game->CurrentEpisodeId() : 0, choice->Key.value_or(""));
}

// An outcome must reach the caller even without a server client, because Purchase takes down its
// loading dialog and the menu's lock only in these callbacks.
void RequestLocalPurchase(const data::LocalProductMasterData& product, Action onSuccess, Action onFailed) {
    const Handle<api::ApiManager> api = api::ApiManager::Instance();
    if (!api) {
        Log::Error("There is no server client to buy product {} with", product.ID);
        CallIfSet(onFailed);
        return;
    }
    // The reply refreshes the owned products and the wallet before either callback runs.
    api->RequestLocalPurchase(product, 1, std::move(onSuccess), std::move(onFailed));
}

}  // namespace

void QuestionChoiceUI::Describe(ComponentType<QuestionChoiceUI>& type) {
    type.Field("m_MainBtn", &QuestionChoiceUI::m_MainBtn)
        .Field("m_ChoiceText", &QuestionChoiceUI::m_ChoiceText)
        .Field("m_RubyNumText", &QuestionChoiceUI::m_RubyNumText)
        .Method("OnChoice", &QuestionChoiceUI::OnChoice);
}
REGISTER_COMPONENT(QuestionChoiceUI, ui::KSUIComponent);

Handle<Button> QuestionChoiceUI::Btn() {
    if (!m_MainBtn) {
        m_MainBtn = Owner().GetComponent<Button>();
    }
    return m_MainBtn;
}

void QuestionChoiceUI::Init() {
    Btn();
    if (!m_ChoiceText) {
        m_ChoiceText = Child<Text>(Owner(), CHOICE_TEXT);
    }
    if (!m_RubyNumText) {
        m_RubyNumText = Child<Text>(Owner(), RUBY_NUM_TEXT);
    }
    SetRuby(0);
    SetText("");
    Owner().GetOrAddComponent<CanvasGroup>().alpha = 0.0f;
    if (m_MainBtn) {
        m_MainBtn->SetInteractable(false);
        m_MainBtn->onClick.Connect(*this, [this] { OnChoice(); });
    }
    // A task, not a routine: the guard must also end while a dialog over the menu keeps it inactive.
    After(PROTECT_SECONDS, [this] { protect = false; });
}

void QuestionChoiceUI::ExecuteAfterOneFrame() {
    product = LookUpProduct(Choice());
    if (product) {
        SetRuby(product->Rubies);
    }
    if (const engine::ChoiceCommand* choice = Choice()) {
        const Handle<GameUIManager> manager = GameUIManager::Instance();
        SetText(engine::ReplacePlayerName(manager ? manager->Play() : nullptr, choice->Text).value_or(""));
    }
    delay = Data().Get<float>("delay", 0.0f);
    cbChoice = Data().Get<Action>("cbChoice");
    Animate(delay);
}

// A bare pointer taken from the parameters, so the script's command must outlive this button. Null
// when none was passed.
const engine::ChoiceCommand* QuestionChoiceUI::Choice() const {
    return Data().Get<const engine::ChoiceCommand*>("ChoiceCommand", nullptr);
}

Handle<QuestionUI> QuestionChoiceUI::Menu() const {
    return Owner().GetComponentInParent<QuestionUI>();
}

void QuestionChoiceUI::SetRuby(int rubies) {
    if (m_RubyNumText) {
        m_RubyNumText->SetText(GroupDigits(rubies));
    }
}

void QuestionChoiceUI::SetText(const std::string& text) {
    if (m_ChoiceText) {
        m_ChoiceText->SetText(text);
    }
}

void QuestionChoiceUI::Animate(float wait) {
    if (!IsAlive()) {
        return;
    }
    // The third option waits 0.3 s and its fade ends at about 0.38 s, while its punch swings on
    // until 1.1 s. The button is enabled at the fade's end, yet taps count only once the 0.5 s
    // guard from Init is over.
    PunchRotation(*this, Vec3(PUNCH_DEGREES, 0.0f, 0.0f), {.seconds = PUNCH_SECONDS, .delay = wait, .name = "tr"});
    FadeMe(wait, true, [this] {
        // A menu that has already been answered keeps its late buttons grey.
        const Handle<QuestionUI> menu = Menu();
        if (Btn() && (!menu || menu->TakesChoices())) {
            Btn()->SetInteractable(true);
        }
    });
}

void QuestionChoiceUI::FadeMe(float wait, bool in, Action onFinish) {
    StopTweens(Owner(), "ta");
    const Handle<CanvasGroup> group = Owner().GetOrAddComponent<CanvasGroup>();
    TweenValue(*this, in ? 0.0f : 1.0f, in ? 1.0f : 0.0f,
               [group](float alpha) {
                   if (group) {
                       group->alpha = alpha;
                   }
               },
               {.seconds = FADE_SECONDS, .delay = wait, .name = "ta", .onComplete = std::move(onFinish)});
}

void QuestionChoiceUI::OnChoice() {
    const Handle<QuestionUI> menu = Menu();
    if (protect || (menu && !menu->TakesChoices())) {
        return;
    }
    // Ownership is asked for again at the tap, since the product may have become the player's
    // after the button was built. The price check below uses the product stored back then.
    const data::LocalProductMasterDataPtr current = LookUpProduct(Choice());
    const Handle<data::UserDataManager> user = data::UserDataManager::Instance();
    const bool owned = current && user && user->GetLocalProductNum(current.get()) > 0;
    if (owned || !product) {
        ExecuteCommand();
        return;
    }
    // Both balances must cover the price: for 1 ticket and 10 rubies, a wallet of 1 and 10 buys,
    // while 0 and 500 gets the message. Without user data the message comes too.
    const data::UserStatusData* status = user ? &user->UserStatus() : nullptr;
    if (status && status->TicketNum >= product->Tickets && status->Ruby >= product->Rubies) {
        Purchase();
        return;
    }
    // Too few tickets end here too, with the rubies' message.
    ui::GlobalSceneManager::ShowModal(ui::ModalName::MODAL_NOT_ENOUGH_RUBY(),
                                      {{"title", data::MasterDataManager::I18N("NOT_ENOUGH_RUBY_TO_CHOICE")}}, {},
                                      true);
}

// Needs a product, which OnChoice has made sure of. The menu is locked before the request goes
// out, so that no second option can be tapped while the reply is pending. The callbacks hold
// handles and test them, because the menu or this button may be gone by then.
void QuestionChoiceUI::Purchase() {
    const Handle<QuestionUI> menu = Menu();
    if (menu) {
        menu->SetPurchasing(true);
    }
    const Handle<ui::KSUIBase> loading = ui::GlobalSceneManager::ShowLoading(true);
    const Handle<QuestionChoiceUI> self(*this);
    RequestLocalPurchase(
        *product,
        [self, menu, loading] {
            ui::HideLoading(loading);
            if (menu) {
                menu->SetPurchasing(false);
            }
            if (self) {
                self->StartTask(self->ExecuteWhenShown());
            }
        },
        [self, menu, loading] {
            ui::HideLoading(loading);
            if (menu) {
                menu->SetPurchasing(false);
            }
            if (self) {
                self->Open();
            }
        });
}

// Adds up frame times, so at 60 frames a second it stops waiting after about 60 frames and runs
// the option even if the menu is still inactive, as it has been paid for.
Routine QuestionChoiceUI::ExecuteWhenShown() {
    // A task: it must go on while the loading dialog keeps the menu inactive. It does not wait for ever.
    for (double waited = 0.0; !Owner().IsActive() && waited < SHOW_AGAIN_SECONDS; waited += Clock::DeltaTime()) {
        co_await NextFrame();
    }
    ExecuteCommand();
}

// The menu is locked first, so that no second tap gets in while the command runs. cbChoice comes
// last and, as InitUI sets it, hides the menu. It is called also when there was no command to
// execute, so the menu does not stay open.
void QuestionChoiceUI::ExecuteCommand() {
    const Handle<QuestionUI> menu = Menu();
    if (menu) {
        menu->ChoiceTaken();
    }
    if (const Handle<data::UserDataManager> user = data::UserDataManager::Instance()) {
        user->UserLocal().IsChoiced = true;
    }
    const Handle<GameUIManager> manager = GameUIManager::Instance();
    if (const engine::ChoiceCommand* choice = Choice(); choice && manager && manager->Engine()) {
        choice->Execute(*manager->Engine());
    }
    CallIfSet(cbChoice);
}

}  // namespace quillora::gameui
