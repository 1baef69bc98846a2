#include <regex>
#include <set>

#include <gmock/gmock.h>

#include "api/api_manager.h"
#include "commerce/ads/ad_manager.h"
#include "commerce/ads/modal_ad.h"
#include "commerce/shop/modal_shop.h"
#include "data/i18n/i18n_records.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "devtools/debug/debug_dialogs.h"
#include "devtools/debug/in_game_settings_debug_ui.h"
#include "driver/story_steps.h"
#include "episode/dialogs/game_end_dialog.h"
#include "episode/dialogs/season_dialog.h"
#include "episode/dialogs/survey_dialog.h"
#include "episode/game_manager.h"
#include "gameui/game_ui_manager.h"
#include "gameui/legacy/modal_drama_recommend.h"
#include "gameui/legacy/modal_game_common_menu.h"
#include "gameui/menu/modal_game_common_menu_static.h"
#include "gameui/settings/in_game_settings_modal.h"
#include "gameui/text/game_text_ui.h"
#include "lobby/menu/individual_screen.h"
#include "lobby/portal/pages.h"
#include "lobby/settings/modal_language.h"
#include "lobby/sign_in_test.h"
#include "platform/codec/json.h"
#include "platform/device/link_opener.h"
#include "platform/device/settings.h"
#include "platform/device/window.h"
#include "platform/scene/world.h"
#include "platform/widgets/button.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/graphic.h"
#include "platform/widgets/image.h"
#include "platform/widgets/pointer_router.h"
#include "platform/widgets/text.h"
#include "server/local_server.h"
#include "support/controls.h"
#include "ui/dialogs/modal_message.h"
#include "ui/dialogs/modal_scrolled_text.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/hosts/ui_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::test {
namespace {

constexpr std::int32_t PROLOGUE = 101;
constexpr std::int32_t KEEPER = 102;

/// A language of the first-run list and a window size to look at the screens in; `name` starts their pictures' names.
struct Look {
    int language;
    const char* title;
    int width;
    int height;
    const char* name;
};

/// What a click could change: the scenes, the dialogs and controls on show, what went to the server or the browser.
struct Moment {
    std::vector<std::string> scenes;
    std::vector<std::string> buttons;
    std::vector<std::string> texts;
    /// The pictures on show and their tints: a star that lights up, a tab that is chosen.
    std::vector<std::pair<const void*, Pixel>> looks;
    size_t requests = 0;
    size_t links = 0;

    bool operator==(const Moment&) const = default;
};

/// Whether the object is active and drawn on a shown canvas.
bool Shown(const Object& object) {
    const Handle<Canvas> canvas = object.GetComponentInParent<Canvas>();
    return object.IsActive() && canvas && canvas->IsShown();
}

/// A point of the button's rectangle where a press reaches the button itself rather than a control in front of it.
std::optional<Vec2> PressPoint(const Button& button) {
    const std::optional<Rect> rect = ScreenRectOf(button.Owner());
    if (!rect || rect->IsEmpty()) {
        return std::nullopt;
    }
    // The middle first, then a grid over the rest: a backdrop's middle is usually under its panel.
    std::vector<Vec2> points{rect->Center()};
    for (float y = 0.1f; y < 1.0f; y += 0.2f) {
        for (float x = 0.1f; x < 1.0f; x += 0.2f) {
            points.push_back(rect->min + rect->Size() * Vec2(x, y));
        }
    }
    for (const Vec2 point : points) {
        const Handle<Graphic> hit = Shared<PointerRouter>().Raycast(point);
        Handle<Object> up = hit ? Handle<Object>(hit->Owner()) : Handle<Object>();
        while (up && !up->GetComponent<Button>()) {
            up = up->Parent();
        }
        if (up && up.Get() == &button.Owner()) {
            return point;
        }
    }
    return std::nullopt;
}

/// The buttons below `root` that a person could press now, in the order of the tree.
std::vector<Handle<Button>> PressableButtons(const Handle<Object>& root) {
    std::vector<Handle<Button>> buttons;
    if (!root) {
        return buttons;
    }
    for (const Handle<Button>& button : root->GetComponentsInChildren<Button>()) {
        // A dialog's backdrop takes the presses around its panel, and only some dialogs close on them.
        if (button->Owner().Name() == "block") {
            continue;
        }
        if (Shown(button->Owner()) && button->IsInteractable() && PressPoint(*button)) {
            buttons.push_back(button);
        }
    }
    return buttons;
}

void PrintTo(const Moment& moment, std::ostream* out) {
    *out << moment.scenes.size() << " scenes, buttons " << testing::PrintToString(moment.buttons) << ", "
         << moment.requests << " requests, " << moment.links << " links";
}

/// Every app start of this suite on the sample drama, signed in on the driver's own server, with each screen left
/// as screenshots/<prefix><name>.png.
class Screens : public SignInTest {
protected:
    /// Starts the app at a window size, shows the login screen and the first-run language dialog, and picks one.
    void SignInAt(const Look& look) {
        prefix = look.name;
        // The app opens its window in the drama's shape; a player may then make it wide.
        const Action prepare = app.options.prepare;
        app.options.prepare = [prepare, look] {
            CallIfSet(prepare);
            Shared<Window>().Resize(look.width, look.height);
        };
        app.Start();
        ASSERT_TRUE(app.RunUntil([] { return Shared<World>().FindScene(ui::SceneName::LOGIN_SCENE) != nullptr; }));
        ASSERT_TRUE(app.RunUntil([&] { return LanguageDialogShown(); }));
        Shot("language");
        app.Click("m_dropdown");
        app.RunSeconds(0.4);
        Shot("language_list");
        app.Click(fmt::format("Item {}: {}", look.language, look.title));
        app.Click("BtnSelect");
        ASSERT_TRUE(app.RunUntil([&] { return FirstSceneOpenings() == 1; }));
    }

    /// Lets the screen settle, leaves its picture, and checks that no label shows a text's key in place of the text,
    /// nor, in Japanese, an English word.
    void Shot(const std::string& name) const {
        app.RunSeconds(0.6);
        app.Screenshot(prefix + name);
        static const std::regex keyLike("[A-Z][A-Z0-9]*(_[A-Z0-9]+)+");
        for (const std::string& text : app.Texts()) {
            const bool known =
                data::MasterDataManager::ExistI18NKey(text) && data::MasterDataManager::I18N(text) != text;
            EXPECT_FALSE(known || std::regex_match(text, keyLike)) << prefix << name << " shows the key " << text;
            if (InJapanese()) {
                EXPECT_EQ(EnglishWordIn(text), "") << prefix << name << " shows English in " << text;
            }
        }
    }

    /// Whether the player has chosen Japanese.
    static bool InJapanese() { return data::MasterDataManager::UserLanguageId() == data::Language::LANG_JA; }

    /// The first English word of a text, leaving out the words that every language shows as they are: the app's
    /// name, "OK", the language's own name, units and formats that are fixed, and the cabinet's sign.
    static std::string EnglishWordIn(const std::string& text) {
        static const std::regex word(R"(\b[A-Za-z]{2,}\b)");
        static const std::set<std::string> everywhere{"Quillora", "OK",  "BGM",         "ID",
                                                      "English",  "pts", "Description", "LUCKY"};
        for (auto found = std::sregex_iterator(text.begin(), text.end(), word); found != std::sregex_iterator();
             ++found) {
            if (!everywhere.contains(found->str())) {
                return found->str();
            }
        }
        return "";
    }

    Moment Now() {
        Moment now;
        for (const Handle<Object>& scene : Shared<World>().Scenes()) {
            now.scenes.push_back(scene->Name());
            for (const Handle<Button>& button : PressableButtons(scene)) {
                now.buttons.push_back(button->Owner().Name());
            }
        }
        for (const Handle<Object>& scene : Shared<World>().Scenes()) {
            for (const Handle<Image>& image : scene->GetComponentsInChildren<Image>()) {
                if (Shown(image->Owner())) {
                    now.looks.emplace_back(image->sprite.get(), Pixel::FromColor(image->color));
                }
            }
        }
        // Counters and clocks tick by themselves; only words count.
        for (std::string text : app.Texts()) {
            std::erase_if(text, [](char c) { return c >= '0' && c <= '9'; });
            now.texts.push_back(text);
        }
        now.requests = app.Server().Requests().size();
        now.links = Shared<LinkOpener>().Opened().size();
        return now;
    }

    /// Opens a dialog afresh for each of the buttons that it shows, presses that one where it is drawn and expects
    /// something to change. `open` answers the dialog's object; `reset` takes away what a press left behind.
    void EveryButtonActs(const std::string& what, const std::function<Handle<Object>()>& open, const Action& reset,
                         const std::vector<std::string>& waitForAChoice = {}) {
        Handle<Object> root = open();
        ASSERT_TRUE(root) << what << " did not open";
        app.RunSeconds(0.5);
        const size_t count = PressableButtons(root).size();
        EXPECT_GT(count, 0u) << what << " has no button";
        for (size_t i = 0; i < count; ++i) {
            if (i > 0) {
                reset();
                root = open();
                ASSERT_TRUE(root) << what << " did not open again";
                app.RunSeconds(0.5);
            }
            const std::vector<Handle<Button>> buttons = PressableButtons(root);
            ASSERT_EQ(buttons.size(), count) << what << " shows other buttons when opened again";
            const std::string name = buttons[i]->Owner().Name();
            if (std::ranges::count(waitForAChoice, name) > 0) {
                continue;
            }
            SCOPED_TRACE(what + ": " + name);
            const Moment before = Now();
            app.ClickAt(*PressPoint(*buttons[i]));
            app.RunSeconds(0.8);
            EXPECT_NE(Now(), before) << what << ": pressing " << name << " changes nothing";
        }
        reset();
    }

    /// Opens a dialog, leaves its picture, and then sees that each of its buttons does something.
    void Visit(const std::string& name, const std::function<Handle<Object>()>& open, const Action& reset,
               const std::vector<std::string>& waitForAChoice = {}) {
        ASSERT_TRUE(open()) << name << " did not open";
        Shot(name);
        reset();
        EveryButtonActs(name, open, reset, waitForAChoice);
    }

    /// Picks the first episode in the season picker by a real click, keeps the offered name, and waits for the line.
    void PickThePrologue() {
        ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("m_item"); }, 30.0));
        Shot("season_picker");
        app.Click("m_item");
        ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("m_inputField"); }, 30.0));
        Shot("name_box");
        app.Click("m_okButton");
        game = episode::GameManager::Instance();
        ASSERT_TRUE(app.RunUntil([&] { return Waiting(); }, 30.0));
        app.RunSeconds(2.0);
        Shot("story_text_box");
    }

    /// The size that the story's text box shows its line at.
    static float StoryTextSize() {
        const Handle<gameui::GameUIManager> story = gameui::GameUIManager::Instance();
        return story && story->GameText && story->GameText->context ? story->GameText->context->DrawnFontSize() : 0.0f;
    }

    bool Waiting() const {
        const Handle<engine::CommandThread> thread = game ? game->ActiveThread() : nullptr;
        return thread && thread->GetStatus() == engine::CommandThread::Status::WAITING;
    }

    /// Taps on through the lines until the choice shows.
    void OnToTheChoice() {
        ASSERT_TRUE(app.RunUntil(
            [&] {
                if (Waiting()) {
                    game->Next();
                }
                return app.IsShown("AnswerText");
            },
            60.0));
        app.RunSeconds(1.0);
        Shot("story_choices");
    }

    /// Plays on to the chapter's last line and past it.
    void EndTheChapter() {
        const int last = game->ActiveThread()->Commands().Count();
        game->ResumeGame(last);
        ASSERT_TRUE(app.RunUntil(
            [&] {
                const Handle<engine::CommandThread> thread = game->ActiveThread();
                return thread && thread->CommandId() == last && Waiting();
            },
            30.0));
        app.RunSeconds(1.0);
        game->Next();
    }

    /// Closes the story's dialogs and waits until none is left.
    void CloseStoryDialogs() const {
        // The store's sheet and a video lie over every dialog, and answer their caller when they go.
        for (const char* cancel : {"StoreCancel", "AdClose"}) {
            if (app.IsShown(cancel)) {
                app.Click(cancel);
                app.RunSeconds(0.3);
            }
        }
        if (const Handle<gameui::GameUIManager> story = gameui::GameUIManager::Instance()) {
            story->CloseAllModals();
        }
        app.RunSeconds(0.5);
    }

    /// The shop over the story, on its ruby tab and then its ticket tab; closed again after.
    void ShootTheShop() {
        commerce::ModalShop::Show(true, true, "ruby");
        ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("BtnBuy"); }));
        Shot("shop_rubies");
        app.Click("ticketsToggle");
        Shot("shop_tickets");
        app.Click("pointsToggle");
        Shot("shop_points");
        CloseStoryDialogs();
    }

    /// Closes the story's dialogs, or plays the prologue again when a press has left the story, and waits for a line.
    void BackInTheStory() {
        CloseStoryDialogs();
        if (!ui::GlobalSceneManager::Instance()->IsCurrentScene(ui::SceneName::GAME_SCENE) ||
            !gameui::GameUIManager::Instance()) {
            game = PlayEpisode(app, PROLOGUE);
        }
        EXPECT_TRUE(app.RunUntil([&] { return Waiting(); }, 30.0)) << "the story does not go on";
    }

    /// Closes the lobby's dialogs, once there is a lobby again after a press that signed in anew, and goes back to the
    /// home screen from another that a press opened.
    void CloseLobbyDialogs() const {
        if (!app.RunUntil([] { return bool(ui::UIManager::Instance()); }, 5.0)) {
            if (const Handle<episode::GameManager> game = episode::GameManager::Instance(); game && game->IsInGame()) {
                game->BackToHome();
            } else {
                ui::GlobalSceneManager::LoadMainScene();
            }
        }
        ASSERT_TRUE(app.RunUntil([] { return bool(ui::UIManager::Instance()); }, 30.0)) << "the lobby is gone";
        ui::UIManager::Instance()->CloseAllModals();
        app.RunSeconds(0.5);
        if (!app.IsShown("BtnPlay")) {
            ui::UIManager::Instance()->ChangeScreen(ui::ScreenName::INDIVIDUAL_SCREEN);
        }
        EXPECT_TRUE(app.RunUntil([&] { return app.IsShown("BtnPlay"); }, 30.0)) << "the lobby is not back home";
        app.RunSeconds(0.5);
    }

    /// The object of a dialog that has opened.
    template <class Dialog>
    static Handle<Object> OpenedAs(const Handle<Dialog>& dialog) {
        return dialog ? Handle<Object>(dialog->Owner()) : Handle<Object>();
    }

    std::string prefix;
    Handle<episode::GameManager> game;
};

class MainScreens : public Screens, public testing::WithParamInterface<Look> {};

/// The screens that every player sees, in each language at each window shape: login and language, the season picker
/// and the name, the story's text box and choices, its settings, the shop and a chapter's end.
TEST_P(MainScreens, ShowNoRawKey) {
    app.Server().SetMoney({.rubies = 10, .tickets = 0, .points = 0});
    SignInAt(GetParam());
    PickThePrologue();
    const bool japanese = InJapanese();
    EXPECT_FLOAT_EQ(StoryTextSize(), japanese ? 25.0f : 30.0f) << "the normal text size";
    OnToTheChoice();
    // The choices hide the story's buttons; the log opens as its button opens it.
    gameui::GameUIManager::Instance()->ShowStoryLog();
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("BtnClose"); }));
    Shot("story_log");
    EXPECT_THAT(app.Texts(), testing::Contains(testing::HasSubstr(japanese ? "ローワン：" : "Rowan: ")))
        << "speakers go by the names on their plates, in the form of the player's language";
    CloseStoryDialogs();
    gameui::InGameSettingsModal::Show();
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("BtnClose"); }));
    Shot("settings");
    CloseStoryDialogs();
    ASSERT_NO_FATAL_FAILURE(ShootTheShop());
    ui::ModalMessage::Show(
        data::MasterDataManager::I18N("RESTART_CONFIRM_MESSAGE"), "", [] {}, [] {});
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("cancel"); }));
    Shot("message");
    CloseStoryDialogs();
    ui::GlobalSceneManager::ShowChangeLanguage();
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("m_dropdown"); }));
    Shot("language_change");
    CloseStoryDialogs();

    // The next episode opens with the large text that the player has chosen.
    gameui::GameTextUI::SetUseBigFont(true);
    game = PlayEpisode(app, KEEPER);
    app.RunSeconds(2.0);
    Shot("story_text_box_large");
    EXPECT_FLOAT_EQ(StoryTextSize(), japanese ? 28.0f : 34.0f) << "the large text size";
    EndTheChapter();
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("BtnOK"); }, 30.0)) << testing::PrintToString(app.Texts());
    Shot("ruby_prize");
    app.Click("BtnOK");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("BtnContinue"); }));
    Shot("chapter_end");
    CloseStoryDialogs();

    // The minigame, with the words of its win and its near miss, which show only after a spin.
    ui::GlobalSceneManager::LoadMinigamesScene();
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("btnPlay") && app.IsShown("btnBack"); }, 30.0));
    Shot("minigame");
    if (japanese) {
        const auto scene = Shared<World>().FindScene(ui::SceneName::MINI_GAMES_SCENE);
        ASSERT_TRUE(scene);
        for (const Handle<Text>& label : scene->GetComponentsInChildren<Text>(Search::IncludeInactive)) {
            EXPECT_EQ(EnglishWordIn(label->GetText()), "") << label->Owner().Name() << ": " << label->GetText();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, MainScreens,
                         testing::Values(Look{1, "日本語", 720, 1280, "ja_"}, Look{0, "English", 1280, 720, "wide_en_"},
                                         Look{1, "日本語", 1280, 720, "wide_ja_"}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             name.pop_back();
                             return name;
                         });

using EveryScreen = Screens;

TEST_F(EveryScreen, IsShownWithTextsAndEveryButtonDoesSomething) {
    app.options.runtime.developmentBuild = true;
    app.options.prepare = [] { Shared<Settings>().Set("show_debug_info", Json(true)); };
    app.Server().SetMoney({.rubies = 0, .tickets = 0, .points = 0});
    SignInAt({0, "English", 720, 1280, ""});
    PickThePrologue();

    // The story's own controls.
    app.Click("BtnOnStory");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("BtnClose"); }));
    Shot("story_log");
    CloseStoryDialogs();
    app.Click("TogOnAutoMode");
    Shot("story_auto");
    app.Click("TogOnAutoMode");
    app.Click("TogOnFastFoward");
    Shot("story_skip");
    app.Click("TogOnFastFoward");
    app.RunSeconds(0.5);

    const Action inStory = [&] { CloseStoryDialogs(); };
    Visit(
        "in_game_menu", [&] { return OpenedAs(gameui::ModalGameCommonMenuStatic::Show()); }, [&] { BackInTheStory(); });
    Visit(
        "common_menu", [&] { return OpenedAs(gameui::ModalGameCommonMenu::Show()); }, [&] { BackInTheStory(); });
    Visit(
        "settings", [&] { return OpenedAs(gameui::InGameSettingsModal::Show()); }, inStory);

    // The prologue's choice sells nothing, so it offers no video unlock nor help for one; a menu that sells an option
    // shows both (DesktopControls).
    OnToTheChoice();
    EXPECT_FALSE(app.IsShown("BtnManual"));

    // The shop, both tabs, and what its buttons lead to. Its counters lead to their tabs, so it opens on another.
    ASSERT_NO_FATAL_FAILURE(ShootTheShop());
    commerce::ModalShop::Show(true, true, "ruby");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("BtnBuy"); }));
    app.RunSeconds(0.6);
    app.Click("BtnBuy");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("StoreCancel"); }));
    Shot("store_sheet");
    CloseStoryDialogs();
    EveryButtonActs(
        "the shop", [&] { return OpenedAs(commerce::ModalShop::Show(true, true, "point")); }, inStory);

    // An ad of the house.
    const auto& ads = data::UserDataManager::Instance()->AdDataList();
    const auto ad = std::ranges::find_if(ads, [](const auto& a) { return a && !a->PackageName.empty(); });
    ASSERT_NE(ad, ads.end());
    Visit(
        "ad",
        [&] {
            commerce::ModalAd::Show(**ad, "menu", [] {});
            return app.RunUntil([&] { return app.IsShown("BtnLink"); }) ? FindShownControl("BtnLink")->Parent()
                                                                        : Handle<Object>();
        },
        inStory);

    // A rewarded video while it plays, and skipped.
    const Handle<commerce::AdManager> videos = commerce::AdManager::Instance();
    ASSERT_TRUE(
        app.RunUntil([&] { return videos->IsRewardedVideoAvailable(commerce::AdManager::MEDIATION::ENGINEADS); }));
    videos->ShowRewardedVideo(
        commerce::AdManager::MEDIATION::ENGINEADS, [] {}, [] {});
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("AdSkip"); }));
    Shot("video_ad");
    app.Click("AdSkip");
    app.RunSeconds(0.5);
    CloseStoryDialogs();

    // The plain dialogs that many places open.
    Visit(
        "message",
        [&] {
            return OpenedAs(ui::ModalMessage::Show(
                "The lamp was still warm.", "Merrow Light", [] {}, [] {}));
        },
        inStory);
    std::string passage;
    for (int line = 0; line < 40; ++line) {
        passage += fmt::format("{}. The keeper's log is to be read in full before the inspection ends.\n", line + 1);
    }
    Visit(
        "scrolled_text", [&] { return OpenedAs(ui::ModalScrolledText::Show(passage)); }, inStory);

    // The survey and the review prompt.
    Visit(
        "survey",
        [&] {
            return OpenedAs(
                episode::ModalSurvey::Show("How was the crossing?", "Tell us what you thought.", "prologue"));
        },
        inStory);
    // Sending waits for a rating.
    Visit("review", [&] { return OpenedAs(ui::GlobalSceneManager::ShowModal(ui::ModalName::MODAL_REVIEW())); }, inStory,
          {"Send"});

    // A paid option without the rubies for it, and the ends of a chapter and of an episode, which lead on.
    Visit(
        "not_enough_rubies",
        [&] {
            return OpenedAs(ui::GlobalSceneManager::ShowModal(
                ui::ModalName::MODAL_NOT_ENOUGH_RUBY(),
                {{"title", data::MasterDataManager::I18N("NOT_ENOUGH_RUBY_TO_CHOICE")}}));
        },
        inStory);
    using Recommend = gameui::ModalDramaRecommend;
    // The list of other stories as the menus open it, empty, and with a row of each kind.
    const Handle<Recommend> recommend = Recommend::Show();
    ASSERT_TRUE(recommend);
    Shot("more_stories");
    EXPECT_TRUE(app.IsShown("Empty")) << "an empty list says so";
    const Recommend::Item picture{
        .text = "The Merrow Light", .texturePath = (*ad)->Image, .url = "https://example.org/merrow"};
    recommend->Load({{.rowType = Recommend::RowType::TEXT, .items = {{.text = "More from the coast"}}},
                     {.rowType = Recommend::RowType::SINGLE, .items = {picture}},
                     {.rowType = Recommend::RowType::MULTI, .items = {picture, picture}},
                     {.rowType = Recommend::RowType::ICONS, .items = {picture, picture, picture}}});
    Shot("more_stories_rows");
    EXPECT_FALSE(app.IsShown("Empty"));
    CloseStoryDialogs();
    const data::DramaMasterDataPtr played = data::MasterDataManager::Instance()->GetDramaMasterData(1);
    ui::GlobalSceneManager::ShowModal(
        ui::ModalName::MODAL_CHAPTER_START(),
        {{"DramaMasterData", played},
         {"EpisodeMasterData", data::MasterDataManager::Instance()->GetEpisodeMasterData(PROLOGUE)}});
    Shot("chapter_start");
    CloseStoryDialogs();
    episode::ModalGameEnd::Show();
    Shot("game_end");
    CloseStoryDialogs();

    // The chapter list, and the developer's tools: overlay, menu, dialog and command list.
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("Details"); }));
    Shot("debug_overlay");
    // The developer's rows delete files, jump and play on by themselves, so these are only looked at.
    const auto inTheStory = [&](const std::string& name, const std::string& shot) {
        gameui::GameUIManager::Instance()->ShowModal(name, {}, {}, true);
        Shot(shot);
        CloseStoryDialogs();
    };
    inTheStory(ui::ModalName::MODAL_CHAPTER_LIST(), "chapter_list");
    devtools::InGameSettingsDebugUI::Show();
    Shot("debug_menu");
    CloseStoryDialogs();
    devtools::ModalDebug::Show();
    Shot("debug_dialog");
    CloseStoryDialogs();
    inTheStory(ui::ModalName::MODAL_COMMAND_LIST(), "debug_command_list");

    ui::GlobalSceneManager::ShowChangeLanguage();
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("m_dropdown"); }));
    Shot("language_change");
    CloseStoryDialogs();

    // While the server is looked after, a request brings its notice.
    app.Server().Inject({.times = 1, .status = 100});
    bool answered = false;
    api::ApiManager::Instance()->RequestUserStatus([&] { answered = true; }, [&] { answered = true; });
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("ok"); }));
    Shot("maintenance");
    app.Click("ok");
    ASSERT_TRUE(app.RunUntil([&] { return answered; }));
    CloseStoryDialogs();

    // The end of the prologue's chapter, whose first report fails: the error offers to try again, and the second try
    // brings the chapter's rubies, then the way on to the next episode.
    app.Server().Inject({.target = "050017", .times = 1, .httpStatus = 500});
    EndTheChapter();
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("ok"); }, 30.0)) << testing::PrintToString(app.Texts());
    Shot("error");
    app.Click("ok");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("BtnOK"); }, 30.0)) << testing::PrintToString(app.Texts());
    Shot("ruby_prize");
    app.Click("BtnOK");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown(episode::ModalSeason::M_ITEM); }, 30.0))
        << testing::PrintToString(app.Texts());
    app.RunSeconds(1.0);
    Shot("episode_select");

    game = PlayEpisode(app, KEEPER);
    // A chapter's end without tickets: the countdown, and the shop's ticket tab.
    EndTheChapter();
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("BtnOK"); }, 30.0)) << testing::PrintToString(app.Texts());
    // A dialog's buttons take clicks once it has opened.
    app.RunSeconds(0.6);
    app.Click("BtnOK");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("BtnContinue"); })) << testing::PrintToString(app.Texts());
    Shot("chapter_end");
    app.Click("BtnContinue");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("BtnGetMore"); }));
    Shot("not_enough_tickets");
    app.Click("BtnGetMore");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("BtnBuy"); }));
    Shot("shop_from_not_enough_tickets");
    CloseStoryDialogs();

    // The lobby: the home menu, its settings and the storage dialogs.
    lobby::IndividualScreen::introPlayed() = true;
    game->BackToHome();
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("BtnPlay"); }, 30.0));
    Shot("home");
    app.Click("BtnGoSettings");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("InpNickName") && !app.IsShown("BtnPlay"); }));
    Shot("home_settings");
    app.Click("BtnBack");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("BtnPlay"); }));
    const auto inTheLobby = [](const std::string& name, ui::Params params = {}) {
        return OpenedAs(ui::UIManager::Instance()->ShowModal(name, std::move(params)));
    };
    const Action inLobby = [&] { CloseLobbyDialogs(); };
    Visit(
        "lobby_settings", [&] { return inTheLobby(ui::ModalName::MODAL_SETTING()); }, inLobby);
    const data::DramaMasterDataPtr drama = data::MasterDataManager::Instance()->GetDramaMasterData(1);
    Visit(
        "drama_storage",
        [&] {
            return inTheLobby(ui::ModalName::MODAL_PRODUCT_SETTING(), {{"DramaMasterData", drama}});
        },
        inLobby);
    Visit(
        "episode_storage",
        [&] {
            return inTheLobby(
                ui::ModalName::MODAL_EPISODE_SETTING(),
                {{"DramaMasterData", drama},
                 {"EpisodeMasterData", data::MasterDataManager::Instance()->GetEpisodeMasterData(PROLOGUE)}});
        },
        inLobby);
    Visit(
        "account", [&] { return inTheLobby(ui::ModalName::MODAL_USER_SETTING()); }, inLobby);
    Visit(
        "lobby_languages", [&] { return OpenedAs(lobby::ModalLanguageIndividual::Show()); }, inLobby);
    Visit(
        "ticket_prize", [&] { return inTheLobby(ui::ModalName::MODAL_TICKET_PRIZE()); }, inLobby);

    // The portal's screens, which nothing in the app opens yet. Its top announces the login bonus first.
    ui::UIManager::Instance()->ChangeScreen(ui::ScreenName::TOP_SCREEN);
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("Carousel"); }, 30.0));
    for (int dialogs = 0; dialogs < 3 && app.RunUntil([&] { return app.IsShown("BtnOK"); }, 2.0); ++dialogs) {
        app.RunSeconds(0.6);
        app.Click("BtnOK");
    }
    Shot("portal_top");
    const auto portal = [&](const char* screen, const char* shown, const std::string& shot) {
        ui::UIManager::Instance()->ChangeScreen(screen);
        ASSERT_TRUE(app.RunUntil([&] { return app.IsShown(shown); }, 30.0)) << shot;
        Shot(shot);
    };
    portal(ui::ScreenName::SEARCH_SCREEN, "Field", "portal_search");
    app.Click("Field");
    app.Type("lamp");
    ASSERT_TRUE(app.RunUntil([&] { return app.TextOf("Title") == "The Lamp Was Still Warm"; }));
    Shot("portal_search_found");
    portal(ui::ScreenName::MYPAGE_SCREEN, "MyPageScreen", "portal_my_page");
    portal(ui::ScreenName::SETTING_SCREEN, "SettingScreen", "portal_settings");
    ui::UIManager::Instance()->ChangeWindow(ui::WindowName::LANGUAGE_PAGE());
    ASSERT_TRUE(app.RunUntil([&] {
        const Handle<lobby::LanguagePageWindow> page = FindComponent<lobby::LanguagePageWindow>();
        return page && !page->Objects().empty();
    }));
    Shot("portal_language_page");
    CloseLobbyDialogs();

    // The minigame.
    ui::GlobalSceneManager::LoadMinigamesScene();
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("btnPlay") && app.IsShown("btnBack"); }, 30.0));
    Shot("minigame");
}

}  // namespace
}  // namespace quillora::test
