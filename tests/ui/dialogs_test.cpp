/*
 * Opens message, list, scrolled-text and input dialogs in the lobby and works them as a user
 * would, with clicks, keys, the wheel and typing. A typical test shows a dialog, runs half a
 * second of frames so that it opens, acts, and runs frames again so that it can close. It then
 * checks what the callbacks noted in local variables and whether the handle has become null, which
 * means the dialog is gone. The callbacks refer to those locals, so a dialog has to be closed
 * before they go out of scope.
 */
#include <gmock/gmock.h>

#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "foundation/text/string_util.h"
#include "platform/device/synthetic_input.h"
#include "platform/widgets/dropdown.h"
#include "platform/widgets/scroll_rect.h"
#include "platform/widgets/text.h"
#include "ui/dialogs/modal_input.h"
#include "ui/dialogs/modal_list.h"
#include "ui/dialogs/modal_message.h"
#include "ui/dialogs/modal_scrolled_text.h"
#include "ui/lobby_test.h"

namespace quillora::test {
namespace {

using ui::ModalList;
using ui::ModalMessage;
using ui::ModalScrolledText;
using ui::Params;

using Dialogs = LobbyTest;

TEST_F(Dialogs, AMessageShowsCancelOnlyWithItsCallbackAndItsBackdropCancelsOnlyWhenAllowed) {
    struct Case {
        bool withCancel;
        bool canBeClosed;
        bool cancelShown;
        bool backdropCancels;
    };
    // The second and third cases differ only in canBeClosed, so they show that the cancel callback
    // alone brings the button but does not make the backdrop cancel.
    for (const Case c :
         {Case{false, false, false, false}, Case{true, false, true, false}, Case{true, true, true, true}}) {
        int cancels = 0;
        Params params{{"title", ""}, {"message", "The lamp was still warm."}};
        if (c.withCancel) {
            params.Set("cbCancel", [&] { ++cancels; });
        }
        // The parameter is left out, not set to false, when the case does not want it, so the
        // default is what gets tested.
        if (c.canBeClosed) {
            params.Set("canBeClosed", true);
        }
        const Handle<ModalMessage> message = ModalMessage::Show(params);
        RunSeconds(0.5);
        EXPECT_EQ(ShownText("message"), "The lamp was still warm.");
        EXPECT_EQ(ShownText("title"), "(hidden)") << "an empty title is no title";
        EXPECT_EQ(FindShownControl("cancel") != nullptr, c.cancelShown);

        // This point near the corner of the screen lies outside the dialog's panel, so the click
        // lands on the backdrop.
        ClickAt(Vec2(20.0f, 20.0f));
        RunSeconds(0.5);
        EXPECT_EQ(cancels, c.backdropCancels ? 1 : 0);
        EXPECT_EQ(message == nullptr, c.backdropCancels);
        // A dialog that outlived the backdrop click is closed by a button. Otherwise it would
        // still be open in the next round, with a callback that refers to this round's counter.
        if (message) {
            ClickControl(c.cancelShown ? "cancel" : "ok");
            RunSeconds(0.5);
            EXPECT_FALSE(message);
        }
    }
}

TEST_F(Dialogs, EnterGivesAMessagesOkAndEscapeItsCancelOrElseItsOk) {
    struct Case {
        bool withCancel;
        Key key;
        int oks;
        int cancels;
    };
    // Without a cancel callback both keys count as OK. With one, Escape moves over to cancel, and
    // the zeros check that no key sets off both.
    for (const Case c : {Case{false, Key::Return, 1, 0}, Case{false, Key::Escape, 1, 0}, Case{true, Key::Return, 1, 0},
                         Case{true, Key::Escape, 0, 1}}) {
        int oks = 0;
        int cancels = 0;
        const Handle<ModalMessage> message = ModalMessage::Show(
            "Chapter complete", "", [&] { ++oks; }, c.withCancel ? Action([&] { ++cancels; }) : nullptr);
        RunSeconds(0.5);
        PressKeyOnce(c.key);
        RunSeconds(0.5);
        // The case's flag and key number are printed on failure, since the loop would not
        // otherwise tell which case failed.
        EXPECT_EQ(oks, c.oks) << c.withCancel << static_cast<int>(c.key);
        EXPECT_EQ(cancels, c.cancels) << c.withCancel << static_cast<int>(c.key);
        EXPECT_FALSE(message);
    }
}

TEST_F(Dialogs, EnterConfirmsAListsChoiceAndEscapeHidesIt) {
    for (const Key key : {Key::Return, Key::Escape}) {
        std::vector<int> picks;
        const Handle<ModalList> list = ModalList::Show(
            "Choose a language", {"English", "日本語"}, "Language", "日本語",
            [&](int index) { picks.push_back(index); }, true, true);
        RunSeconds(0.5);
        PressKeyOnce(key);
        RunSeconds(0.5);
        EXPECT_FALSE(list);
        // The preselected "日本語" has index 1, so Return answers 1 without a click on the list.
        // Escape closes the dialog and the callback is not called at all.
        EXPECT_EQ(picks, key == Key::Return ? std::vector<int>{1} : std::vector<int>{});
    }
}

TEST_F(Dialogs, AListPreselectsTheLastEqualOptionAndAnswersTheOneClickedInItsPopup) {
    std::vector<int> picks;
    const Handle<ModalList> list = ModalList::Show(
        "Choose a language", {"English", "日本語", "English", "Русский"}, "Language", "English",
        [&](int index) { picks.push_back(index); }, false, true);
    RunSeconds(0.5);
    Screenshot("modal_list");
    EXPECT_EQ(ShownText("Caption"), "English");
    // "English" stands at 0 and at 2. The caption would read the same for both, so only the value
    // shows that the last equal option was taken.
    EXPECT_EQ(list->dropdownField->Value(), 2);
    EXPECT_FALSE(FindShownControl("BtnHide")) << "hidden without allowHide";

    ClickAt(Vec2(20.0f, 20.0f));
    RunSeconds(0.5);
    EXPECT_TRUE(list) << "the backdrop does nothing without allowHide";

    ClickControl("m_dropdown");
    RunSeconds(0.3);
    ASSERT_TRUE(list->dropdownField->IsExpanded());
    Screenshot("modal_list_open");
    const Handle<Object> popup = list->dropdownField->List();
    Handle<Object> japanese;
    // The popup's rows are told apart by their label text. The label's parent is what gets
    // clicked, as the row around it.
    for (const Handle<Text>& label : popup->GetComponentsInChildren<Text>()) {
        if (label->GetText() == "日本語") {
            japanese = label->Owner().Parent();
        }
    }
    ASSERT_TRUE(japanese);
    ClickAt(*ScreenCenterOf(*japanese));
    RunSeconds(0.3);
    EXPECT_EQ(ShownText("Caption"), "日本語");

    // The second click comes while the dialog is closing and must not answer again: the list of
    // picks has to hold exactly one 1.
    ClickControl("BtnSelect");
    ClickControl("BtnSelect");
    RunSeconds(0.5);
    EXPECT_THAT(picks, testing::ElementsAre(1));
    EXPECT_FALSE(list);
}

TEST_F(Dialogs, ALongLogScrollsWithTheWheelAndStaysInsideItsView) {
    std::string log;
    for (int line = 1; line <= 80; ++line) {
        log += fmt::format("Line {} of the story so far.\n", line);
    }
    const Handle<ModalScrolledText> scrolled = ModalScrolledText::Show(log);
    RunSeconds(0.5);
    const Handle<Object> view = FindShownControl("ScrollView");
    ASSERT_TRUE(view);
    const Rect viewport = *ScreenRectOf(*view->Find("Viewport"));
    const Rect content = *ScreenRectOf(*view->Find("Viewport/Content"));
    // The content must already have its full height here, more than twice the view's, or there
    // would be nothing for the wheel to scroll.
    EXPECT_GT(content.Height(), viewport.Height() * 2) << "the text is measured before it is drawn";
    Screenshot("modal_scrolled_text");

    // Screen heights count upwards, so max.y is the upper edge. Scrolling down the text pushes the
    // content up, and this edge has to rise by more than 20.
    const float top = content.max.y;
    // The pointer is placed a frame ahead of the wheel, so that the turn finds the view under it.
    SyntheticInput::MovePointer(viewport.Center());
    RunFrames();
    SyntheticInput::TurnWheel(Vec2(0.0f, -5.0f));
    RunSeconds(0.5);
    EXPECT_GT(ScreenRectOf(*view->Find("Viewport/Content"))->max.y, top + 20.0f);
    // Nothing of the text shows past the view: the strip between the view's top and the panel's edge is plain.
    const Bitmap screen = Screenshot("modal_scrolled_text_scrolled");
    const int x = static_cast<int>(viewport.min.x) + 40;
    const int above = static_cast<int>(viewport.max.y) + 6;
    // Forty points, from 0 to 195 pixels along a row 6 above the view, must equal the first one
    // exactly. Letters drawn past the edge would break the even colour.
    for (int dx = 0; dx < 200; dx += 5) {
        EXPECT_EQ(screen.At(x + dx, above), screen.At(x, above)) << dx;
    }

    ClickControl("BtnClose");
    RunSeconds(0.5);
    EXPECT_FALSE(scrolled);
}

TEST_F(Dialogs, AShortLogGetsAViewAsTallAsItsTextAndALongOneTheWholeView) {
    // Opens a dialog with the text, measures the view and the content inside it, and closes it
    // again, so that the second measurement is not disturbed by the first. Without a visible view
    // both heights are 0.
    const auto viewHeight = [&](const std::string& text) {
        const Handle<ModalScrolledText> scrolled = ModalScrolledText::Show(text);
        RunSeconds(0.5);
        const Handle<Object> view = FindShownControl("ScrollView");
        const float shown = view ? ScreenRectOf(*view)->Height() : 0.0f;
        const float content = view ? ScreenRectOf(*view->Find("Viewport/Content"))->Height() : 0.0f;
        ClickControl("BtnClose");
        RunSeconds(0.5);
        EXPECT_FALSE(scrolled);
        return std::pair(shown, content);
    };
    const auto [shortView, shortText] = viewHeight("Three flashes, then a pause.");
    // This rules out the pair of zeros for a missing view, which the comparison below would accept
    // as equal.
    EXPECT_GT(shortView, 0.0f);
    EXPECT_NEAR(shortView, shortText, 1.0f) << "no empty band under a line or two";
    std::string log;
    for (int line = 1; line <= 80; ++line) {
        log += fmt::format("Line {} of the story so far.\n", line);
    }
    const auto [longView, longText] = viewHeight(log);
    EXPECT_GT(longView, shortView * 5);
    EXPECT_GT(longText, longView) << "a long log still scrolls";
}

}  // namespace
}  // namespace quillora::test

namespace quillora::test {
namespace {

TEST_F(Dialogs, TheLanguageChangeOffersTheServersLanguagesAndPickingTheCurrentOneChangesNothing) {
    const Handle<data::MasterDataManager> master = data::MasterDataManager::Instance();
    // The ids run 1, 8, 3, so the order expected further down is that of the response and not one
    // sorted by id.
    master->ResponseLanguageList(Json::Parse(R"([{"id":1,"title":"English","version":"1","iso":"en"},
        {"id":8,"title":"日本語","version":"1","iso":"ja"},{"id":3,"title":"Русский","version":"1","iso":"ru"}])"));
    // Id 1 is "English" in the response above, which makes it the language in use.
    data::UserDataManager::Instance()->UserStatus().LanguageId = 1;
    ASSERT_TRUE(master->CurrentLanguage());

    ui::GlobalSceneManager::ShowChangeLanguage();
    RunSeconds(0.5);
    const Handle<ModalList> list = FindComponent<ModalList>();
    ASSERT_TRUE(list);
    std::vector<std::string> offered;
    for (const DropdownOption& option : list->dropdownField->Options()) {
        offered.push_back(option.text);
    }
    EXPECT_THAT(offered, testing::ElementsAre("English", "日本語", "Русский"));
    // The dialog preselects the default language, which need not be the one in use; without a
    // default the first entry is expected.
    const data::LanguageMasterDataPtr fallback = master->GetDefaultLanguage();
    EXPECT_EQ(ShownText("Caption"), fallback ? *fallback->Title : "English");
    EXPECT_TRUE(FindShownControl("BtnHide")) << "the language list may be closed";

    // Index 0 is picked outright, because the preselected entry may be another language and
    // confirming that would be a real change.
    list->dropdownField->SetValue(0);
    ClickControl("BtnSelect");
    RunSeconds(0.5);
    EXPECT_TRUE(log.Contains("Lang selected:English"));
    EXPECT_FALSE(list);
    EXPECT_FALSE(FindComponent<ui::ModalLoading>()) << "nothing to do for the language in use";
}

}  // namespace
}  // namespace quillora::test

namespace quillora::test {
namespace {

TEST_F(Dialogs, TypingSwitchesOkByTheValidatorFromTheFirstTextOn) {
    std::vector<std::string> entered;
    ui::ModalInput::Show({{"title", "Your e-mail"},
                          {"placeholder", "name@example.com"},
                          {"cbOk", [&](const std::string& text) { entered.push_back(text); }},
                          {"validateFunc", [](const std::string& text) { return StringUtil::EmailIsValid(text); }}});
    RunSeconds(0.5);
    Screenshot("modal_input_empty");
    // The button is looked up again on each call, so the answer is its state at that moment.
    const auto okEnabled = [] { return FindShownControl("m_okButton")->GetComponent<Button>()->IsInteractable(); };
    EXPECT_FALSE(okEnabled()) << "an empty address is not one";
    EXPECT_EQ(ShownText("m_message"), "(hidden)");
    ClickControl("m_okButton");
    EXPECT_TRUE(entered.empty());

    ClickControl("m_inputField");
    Type("anna@example.c");
    EXPECT_FALSE(okEnabled());
    Type("om");
    EXPECT_TRUE(okEnabled());
    PressKeyOnce(Key::Backspace);
    PressKeyOnce(Key::Backspace);
    EXPECT_FALSE(okEnabled()) << "a one-letter top-level domain";
    Type("om");
    Screenshot("modal_input_typed");
    // Two quick clicks must still hand over the address only once.
    ClickControl("m_okButton");
    ClickControl("m_okButton");
    RunSeconds(0.5);
    EXPECT_THAT(entered, testing::ElementsAre("anna@example.com"));
}

TEST_F(Dialogs, TheLobbysInputDialogTakesAnyTextAndClosesFromItsBackdrop) {
    std::vector<std::string> entered;
    Lobby().ShowInputModal(
        "What is your name?", [&](const std::string& text) { entered.push_back(text); }, {}, "Name", "Анна");
    RunSeconds(0.5);
    // The last argument is the text the field starts with. Typing adds to its end and does not
    // replace it, hence "Анна 花子" below.
    EXPECT_EQ(ShownText("Text"), "Анна");
    EXPECT_EQ(ShownText("m_title"), "(hidden)");
    ClickControl("m_inputField");
    Type(" 花子");
    Screenshot("modal_input_unicode");
    EXPECT_EQ(ShownText("Text"), "Анна 花子");
    ClickAt(Vec2(20.0f, 20.0f));
    RunSeconds(0.5);
    EXPECT_FALSE(FindComponent<ui::ModalInput>());
    // Leaving by the backdrop drops the typed text: the callback for OK is not called.
    EXPECT_TRUE(entered.empty());
}

}  // namespace
}  // namespace quillora::test
