/*
 * Builds the buttons of a choice block and holds the lock that they share. Init takes the start
 * command from the parameters and goes on to InitUI, which makes a QuestionChoiceUI for each
 * option whose condition holds. Those ask TakesChoices before they act on a tap and report back
 * through SetPurchasing and ChoiceTaken. GetAdBonus plays a video, claims its bonus from the
 * server and has ShowUnlocked build the buttons anew. The start command and its options are kept
 * as plain pointers, so they must outlive the menu.
 */
#include "gameui/choice/question_ui.h"

#include "api/api_manager.h"
#include "commerce/ads/ad_manager.h"
#include "commerce/shop/shop_header.h"
#include "data/master/master_data_manager.h"
#include "engine/command_engine.h"
#include "engine/script/commands.h"
#include "engine/state/expressions.h"
#include "episode/game_manager.h"
#include "foundation/extensions/objects.h"
#include "gameui/choice/question_choice_ui.h"
#include "gameui/game_ui_manager.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/button.h"
#include "platform/widgets/scroll_rect.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/templates/template_manager.h"

namespace quillora::gameui {
namespace {

using data::MasterDataManager;
using ui::ENGINE_V2_COMPONENT;

std::int32_t EpisodeInPlay() {
    const Handle<episode::GameManager> game = episode::GameManager::Instance();
    return game ? game->CurrentEpisodeId() : 0;
}

data::LocalProductMasterDataPtr ProductOf(const engine::ChoiceCommand& choice) {
    const Handle<MasterDataManager> master = MasterDataManager::Instance();
    return master ? master->GetLocalProduct(EpisodeInPlay(), choice.Key.value_or("")) : nullptr;
}

/// Without a loaded save or its variables, every option shows.
bool ConditionHolds(const engine::ChoiceCommand& choice) {
    // An option without a condition is for everyone and needs no save to be judged.
    if (!choice.Condition || choice.Condition->empty()) {
        return true;
    }
    const Handle<GameUIManager> manager = GameUIManager::Instance();
    engine::StoryPlay* play = manager ? manager->Play() : nullptr;
    engine::Expressions* variables = play && play->HasLoadedSave() ? play->Variables() : nullptr;
    return !variables || variables->Compare(*choice.Condition);
}

}  // namespace

void QuestionUI::Describe(ComponentType<QuestionUI>& type) {
    type.Field("Scroll", &QuestionUI::Scroll)
        .Field("AnswersContent", &QuestionUI::AnswersContent)
        .Field("BtnChoiceVideoBonusCont", &QuestionUI::BtnChoiceVideoBonusCont)
        .Method("GetAdBonus", &QuestionUI::GetAdBonus)
        .Method("ShowManual", &QuestionUI::ShowManual)
        .Method("OnBackToHome", &QuestionUI::OnBackToHome)
        .Method("Reload", &QuestionUI::Reload);
}
REGISTER_COMPONENT(QuestionUI, ui::KSUIModal);

void QuestionUI::Init() {
    if (!Scroll) {
        Scroll = Child<ScrollRect>(Owner(), SCROLL);
    }
    if (!AnswersContent) {
        AnswersContent = Child(Owner(), ANSWERS_CONTENT);
    }
    if (!BtnChoiceVideoBonusCont) {
        BtnChoiceVideoBonusCont = Child(Owner(), BTN_CHOICE_VIDEO_BONUS_CONT);
    }
    if (const Handle<Button> bonus =
            BtnChoiceVideoBonusCont ? Child<Button>(*BtnChoiceVideoBonusCont, "BtnChoiceVideoBonus") : nullptr) {
        bonus->onClick.Connect(*this, [this] {
            // The same lock as for the options: no video starts once a choice is taken or while a
            // purchase is under way.
            if (TakesChoices()) {
                GetAdBonus();
            }
        });
    }
    // As() gives a pointer to the stored pointer, so both are tested. Without a start command the
    // list stays empty and no buttons are built.
    const ui::Param* given = Data().TryGetValue("ChoiceStartCommand");
    const auto* start = given ? given->As<const engine::ChoiceStartCommand*>() : nullptr;
    if (start && *start) {
        choiceStart = *start;
        choiceList = choiceStart->choices;
        InitUI();
    }
}

void QuestionUI::ExecuteAfterOneFrame() {
    KSUIModal::ExecuteAfterOneFrame();
    commerce::ShopHeader::Show(Owner(), false, true, false);
}

void QuestionUI::InitUI() {
    if (!AnswersContent) {
        return;
    }
    float delay = 0.0f;
    bool anyPaid = false;
    for (const engine::ChoiceCommand* choice : choiceList) {
        if (!ConditionHolds(*choice)) {
            continue;
        }
        const bool owned = isAlreadyPurchased(*choice);
        Log::Info("<color=orange>ChoiceID:{} Key:{} IsPurchasedProduct:{}</color>", choice->Id,
                  choice->Key.value_or(""), owned);
        // Only shown options use up a step: if the second of three is left out, the first waits
        // 0.1 s and the third 0.2 s.
        delay += DELAY_STEP;
        // QuestionChoiceUI looks its values up by these names and types, so a change here must be
        // made there as well.
        const ui::Params params{{"ChoiceCommand", choice},
                                {"ChoiceStartCommand", choiceStart},
                                {"delay", delay},
                                {"cbChoice", Action([menu = Handle<QuestionUI>(*this)] {
                                     if (menu) {
                                         menu->Hide();
                                     }
                                 })}};
        // An owned product gets the plain button, so after a video unlock the rebuilt option no
        // longer looks like one for sale.
        const bool paid = isPremiumChoice(*choice) && !owned;
        anyPaid = anyPaid || paid;
        ui::KSUIManager::LoadUIBase<QuestionChoiceUI>(
            paid ? ENGINE_V2_COMPONENT::PREMIUM_UI_CHOICE() : ENGINE_V2_COMPONENT::QUESTION_UI_CHOICE(), AnswersContent,
            params);
    }
    if (anyPaid) {
        commerce::ShopHeader::Show(Owner(), false, true, true);
    }
    // A video unlocks the paid options that the player sees; with none of them it would change nothing.
    if (BtnChoiceVideoBonusCont) {
        BtnChoiceVideoBonusCont->SetActive(anyPaid);
    }
}

// Does nothing during a purchase: the rebuild would destroy the option that waits for the reply,
// and the bought choice would never run. After a choice has been taken there is nothing left to
// unlock. The old buttons must go first, as InitUI only adds.
void QuestionUI::ShowUnlocked() {
    if (!AnswersContent || !TakesChoices()) {
        return;
    }
    DestroyChildren(*AnswersContent);
    InitUI();
}

bool QuestionUI::isPremiumChoice(const engine::ChoiceCommand& choice) {
    return ProductOf(choice) != nullptr;
}

bool QuestionUI::isAlreadyPurchased(const engine::ChoiceCommand& choice) {
    const Handle<MasterDataManager> master = MasterDataManager::Instance();
    return master && master->IsPurchasedProduct(EpisodeInPlay(), choice.Key.value_or(""));
}

// The flag does the blocking, and the grey buttons show it. An option still fading in tests
// TakesChoices at the end of its fade and so stays grey as well.
void QuestionUI::ChoiceTaken() {
    m_choiceTaken = true;
    for (const Handle<QuestionChoiceUI>& option : Owner().GetComponentsInChildren<QuestionChoiceUI>()) {
        if (const Handle<Button> button = option->Btn()) {
            button->SetInteractable(false);
        }
    }
}

// Three steps follow each other through callbacks: the video, the claim at the server and the
// rebuild. The keys are copied as strings, since the menu and its list may be gone before the
// video ends. An option without a key adds an empty string.
void QuestionUI::GetAdBonus() {
    const Handle<commerce::AdManager> ads = commerce::AdManager::Instance();
    if (!ads) {
        return;
    }
    // Every option's key, hidden and free ones too; the menu keeps its buttons as they are.
    std::vector<std::string> keys;
    keys.reserve(choiceList.size());
    for (const engine::ChoiceCommand* choice : choiceList) {
        keys.push_back(choice->Key.value_or(""));
    }
    // Not tied to the menu: a video that was watched is claimed also when the menu has gone meanwhile.
    ads->ShowRewardedVideo(
        commerce::AdManager::MEDIATION::ADMOB,
        [keys = std::move(keys), menu = Handle<QuestionUI>(*this)] {
            if (const Handle<api::ApiManager> api = api::ApiManager::Instance()) {
                api->RequestGetPChoiceVideoBonus(keys, [menu](const std::vector<std::string>&) {
                    if (menu) {
                        menu->ShowUnlocked();
                    }
                    if (const Handle<commerce::AdManager> ads = commerce::AdManager::Instance()) {
                        ads->ShowAdData("slot", {});
                    }
                });
            }
        },
        [] { ui::GlobalSceneManager::ShowMessageModal(MasterDataManager::I18N("NO_AD_ERROR"), "", {}, {}, true); });
}

void QuestionUI::ShowManual() {
    const Handle<GameUIManager> manager = GameUIManager::Instance();
    if (!manager) {
        return;
    }
    // Outside the stack: the explanation lies over the menu and goes when its button is pressed.
    const Handle<Object> manual =
        ui::TemplateManager::LoadTemplate(ui::ModalName::MODAL_CHOICE_VIDEO_BONUS_MANUAL(), manager->ModalLayer());
    if (const Handle<Button> button = manual ? manual->GetComponentInChildren<Button>() : nullptr) {
        // The closure holds the handle to the whole template, so a press removes the explanation
        // and not just its button.
        button->onClick.Connect(*button, [manual] { Destroy(manual); });
    }
}

void QuestionUI::OnBackToHome() {
    if (const Handle<episode::GameManager> game = episode::GameManager::Instance()) {
        game->BackToHome();
    }
}

// Closing the header here also covers a menu that is destroyed without being hidden, such as when
// its parent layer is emptied.
void QuestionUI::OnDestroy() {
    commerce::ShopHeader::Close();
}

}  // namespace quillora::gameui
