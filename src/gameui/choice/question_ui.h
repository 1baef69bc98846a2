#pragma once

#include <vector>

#include "ui/elements/ksui_modal.h"

namespace quillora::inline platform {
class ScrollRect;
}

namespace quillora::engine {
class ChoiceCommand;
class ChoiceStartCommand;
}  // namespace quillora::engine

namespace quillora::gameui {

/// The menu of a choice block: a button for each option whose condition holds, brought in one after another. Once an
/// option has been taken, or while one is being bought, the menu takes no further taps, so a quick second tap can
/// neither move the script on twice nor buy twice. The video unlock is offered only while a shown option is for sale.
class QuestionUI : public ui::KSUIModal {
public:
    static constexpr const char* SCROLL = "Scroll";
    static constexpr const char* ANSWERS_CONTENT = "AnswersContent";
    static constexpr const char* BTN_CHOICE_VIDEO_BONUS_CONT = "BtnChoiceVideoBonusCont";
    static constexpr float DELAY_STEP = 0.1f;

    static void Describe(ComponentType<QuestionUI>& type);

    void Init() override;
    void ExecuteAfterOneFrame() override;
    void InitUI();
    /// Builds the options again once a video has unlocked paid ones, so that they show as the player's own.
    void ShowUnlocked();
    void GetAdBonus();
    void ShowManual();
    void OnBackToHome();
    void Reload() {}

    /// Whether the option is a product of the episode in play.
    static bool isPremiumChoice(const engine::ChoiceCommand& choice);
    static bool isAlreadyPurchased(const engine::ChoiceCommand& choice);

    /// Whether the menu still takes a tap on an option.
    bool TakesChoices() const { return !m_choiceTaken && !m_purchasing && !IsClosing(); }
    /// The option has been taken: every button greys out and the menu is deaf from now on.
    void ChoiceTaken();
    void SetPurchasing(bool purchasing) { m_purchasing = purchasing; }

    Handle<ScrollRect> Scroll;
    Handle<Object> AnswersContent;
    Handle<Object> BtnChoiceVideoBonusCont;
    const engine::ChoiceStartCommand* choiceStart = nullptr;
    std::vector<const engine::ChoiceCommand*> choiceList;

protected:
    void OnDestroy() override;

private:
    bool m_choiceTaken = false;
    bool m_purchasing = false;
};

}  // namespace quillora::gameui
