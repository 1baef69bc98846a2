#pragma once

#include "data/master/master_records.h"
#include "ui/elements/ksui_kinds.h"

namespace quillora::inline platform {
class Button;
class Text;
}  // namespace quillora::inline platform

namespace quillora::engine {
class ChoiceCommand;
}

namespace quillora::gameui {

class QuestionUI;

/// One option of the choice menu. It stays deaf for its first half second, fades in after its delay, and on a tap
/// runs its option, buys it first when it is an unowned paid one, or tells the player that the rubies are short.
class QuestionChoiceUI : public ui::KSUIComponent {
public:
    static constexpr const char* MAIN_BTN = "MainBtn";
    static constexpr const char* CHOICE_TEXT = "AnswerText";
    static constexpr const char* RUBY_NUM_TEXT = "PriceText";
    static constexpr double PROTECT_SECONDS = 0.5;
    static constexpr float FADE_SECONDS = 0.08f;

    static void Describe(ComponentType<QuestionChoiceUI>& type);

    void Init() override;
    void ExecuteAfterOneFrame() override;

    void OnChoice();
    void ExecuteCommand();
    void SetRuby(int rubies);
    void SetText(const std::string& text);
    void Animate(float delay);
    void FadeMe(float delay, bool in, Action onFinish);

    Handle<Button> Btn();

    Handle<Button> m_MainBtn;
    Handle<Text> m_ChoiceText;
    Handle<Text> m_RubyNumText;
    data::LocalProductMasterDataPtr product;
    float delay = 0.0f;
    Action cbChoice;
    bool protect = true;

private:
    const engine::ChoiceCommand* Choice() const;
    Handle<QuestionUI> Menu() const;
    void Purchase();
    /// Runs the bought option once the menu shows again, so that its header is seen to count the price off.
    Routine ExecuteWhenShown();
};

}  // namespace quillora::gameui
