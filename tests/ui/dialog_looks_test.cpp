/*
 * Shows one dialog after another in the lobby, saves a picture of each and checks that its
 * wrapping labels fit their boxes. The suite runs once per combination of language and window
 * size; the fixture resizes the window before the test body opens anything. Each Capture call then
 * waits, takes the picture, measures the labels and hides the dialogs, so the next one starts on
 * an empty screen.
 */
#include "platform/widgets/text.h"
#include "ui/dialogs/modal_input.h"
#include "ui/dialogs/modal_list.h"
#include "ui/dialogs/modal_message.h"
#include "ui/dialogs/modal_scrolled_text.h"
#include "ui/lobby_test.h"

namespace quillora::test {
namespace {

struct Look {
    const char* language;
    glm::ivec2 window;
    const char* title;
    const char* message;
    const char* option;
};

void PrintTo(const Look& look, std::ostream* out) {
    *out << look.language << " " << look.window.x << "x" << look.window.y;
}

/// Every dialog in each shipped language at a phone's and a desktop's shape, for the eye and for a check that no
/// label runs out of its box.
class DialogLooks : public LobbyTest, public testing::WithParamInterface<Look> {
protected:
    // The resize comes first and gets three frames, so that the dialogs open in a window that
    // already has its new shape.
    DialogLooks() {
        Shared<Window>().Resize(GetParam().window.x, GetParam().window.y);
        RunFrames(3);
    }

    void Capture(const std::string& dialog) {
        // 0.6 seconds are 36 frames at the fixed step, time for the dialog to finish opening
        // before it is pictured and measured.
        RunSeconds(0.6);
        const Look& look = GetParam();
        Screenshot(fmt::format("look_{}_{}_{}x{}", dialog, look.language, look.window.x, look.window.y));
        for (const Handle<Text>& text : FindComponents<Text>()) {
            const Handle<RectTransform> rect = text->Owner().GetComponent<RectTransform>();
            // Only wrapping text can grow taller than its box in the way measured here. Best-fit
            // labels change their size instead, empty ones have nothing to cut, and labels outside
            // a dialog belong to the lobby behind it.
            if (!text->resizeTextForBestFit && text->horizontalOverflow == Text::HorizontalOverflow::Wrap &&
                !text->GetText().empty() && text->Owner().GetComponentInParent<ui::KSUIModal>()) {
                // One unit of slack keeps rounding in the layout from failing a label that fits.
                EXPECT_LE(text->PreferredHeight(), rect->Size().y + 1.0f)
                    << dialog << ": '" << text->GetText() << "' is cut off";
            }
        }
        for (const Handle<ui::KSUIModal>& modal : FindComponents<ui::KSUIModal>()) {
            modal->HideImmediately();
        }
        RunFrames(2);
    }
};

TEST_P(DialogLooks, NoLabelIsCutOff) {
    const Look& look = GetParam();
    ui::ModalMessage::Show(
        look.message, look.title, [] {}, [] {});
    Capture("message");
    ui::ModalInput::Show({{"title", look.title}, {"message", look.message}, {"placeholder", look.option}});
    Capture("input");
    ui::ModalList::Show(look.message, {look.option, "English", "Русский", "日本語"}, look.title, look.option, {}, true,
                        true);
    Capture("list");
    std::string story;
    // Thirty copies of the message make a text of many lines for the scrolled view.
    for (int i = 0; i < 30; ++i) {
        story += std::string(look.message) + "\n";
    }
    ui::ModalScrolledText::Show(story);
    Capture("scrolled_text");
    Lobby().ShowLoading(true);
    Capture("loading");
}

INSTANTIATE_TEST_SUITE_P(
    Languages, DialogLooks,
    testing::Values(
        Look{"en", {360, 640}, "Leave the story?", "Your progress is kept at the last line you read.", "Chapter one"},
        Look{"en", {1280, 720}, "Leave the story?", "Your progress is kept at the last line you read.", "Chapter one"},
        Look{"ru",
             {360, 640},
             "Покинуть историю?",
             "Ваш прогресс сохранён на последней прочитанной строке.",
             "Глава первая"},
        Look{"ru",
             {1280, 720},
             "Покинуть историю?",
             "Ваш прогресс сохранён на последней прочитанной строке.",
             "Глава первая"},
        Look{"ja", {360, 640}, "物語を終了しますか？", "最後に読んだ行まで進行状況が保存されています。", "第一章"},
        Look{"ja", {1280, 720}, "物語を終了しますか？", "最後に読んだ行まで進行状況が保存されています。", "第一章"}),
    [](const testing::TestParamInfo<Look>& info) {
        // Test names may hold only letters, digits and underscores, so the titles stay out of
        // them; the first case becomes en_360x640.
        return fmt::format("{}_{}x{}", info.param.language, info.param.window.x, info.param.window.y);
    });

}  // namespace
}  // namespace quillora::test
