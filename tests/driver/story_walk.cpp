#include "driver/story_walk.h"

#include <map>
#include <random>
#include <set>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "canvas/runtime/canvas_manager.h"
#include "commerce/shop/modal_shop.h"
#include "data/master/master_data_manager.h"
#include "engine/script/commands.h"
#include "episode/dialogs/season_dialog.h"
#include "episode/game_manager.h"
#include "gameui/choice/question_choice_ui.h"
#include "gameui/choice/question_ui.h"
#include "gameui/menu/modal_game_common_menu_static.h"
#include "gameui/screens/loading_ui.h"
#include "lobby/login_screen.h"
#include "platform/core/error.h"
#include "platform/device/window.h"
#include "platform/scene/world.h"
#include "platform/widgets/button.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/text.h"
#include "support/controls.h"
#include "ui/dialogs/modal_message.h"

namespace quillora::test {
namespace {

/// A dialog takes clicks only once it has opened.
constexpr double DIALOG_OPENING_SECONDS = 0.5;
/// Between two taps on the story: the first finishes a line's typing, the next goes on.
constexpr double TAP_SECONDS = 0.15;
/// How long the walk lets the app run when nothing is to be done.
constexpr double IDLE_SECONDS = 0.1;
constexpr int TAPS_ON_ONE_LINE = 40;
/// How long a play without a script may sit still before the walk takes the way out through the menu.
constexpr double STALLED_SECONDS = 5.0;
/// The grid, in pixels, on which the walk looks for things to tap on the stage.
constexpr int OBJECT_SCAN_STEP = 16;

bool Shown(const Object& object) {
    const Handle<Canvas> canvas = object.GetComponentInParent<Canvas>();
    return object.IsActive() && canvas && canvas->IsShown();
}

/// Every shown object of that name, in the order of the scenes' trees.
std::vector<Handle<Object>> ShownControls(std::string_view name) {
    std::vector<Handle<Object>> found;
    for (const Handle<Object>& scene : Shared<World>().Scenes()) {
        for (const Handle<Object>& object : scene->Subtree(Search::ActiveOnly)) {
            if (object->Name() == name && Shown(*object)) {
                found.push_back(object);
            }
        }
    }
    return found;
}

/// An option takes taps once it has faded in and its guard against a stray double tap has passed.
bool TakesTaps(const Object& option) {
    const Handle<gameui::QuestionChoiceUI> choice = option.GetComponent<gameui::QuestionChoiceUI>();
    const Handle<Button> button = choice ? choice->Btn() : nullptr;
    return button && button->IsInteractable() && !choice->protect;
}

class Walker {
public:
    Walker(AppDriver& app, std::uint32_t seed, const WalkOptions& options)
        : m_app(app),
          m_random(seed),
          m_options(options),
          m_finished(options.finishedEpisodes.begin(), options.finishedEpisodes.end()) {}

    WalkProgress Run() {
        Tell(WalkMoment::Start);
        while (!m_progress.reachedEnd && m_progress.steps < m_options.stepBudget) {
            Observe();
            if (Act()) {
                ++m_progress.steps;
                m_idle = 0.0;
                continue;
            }
            m_app.RunSeconds(IDLE_SECONDS);
            m_idle += IDLE_SECONDS;
            if (m_idle > m_options.stuckSeconds) {
                throw Error("the walk is stuck at {}; the screen shows: {}", m_progress.ToString(),
                            fmt::join(m_app.Texts(), " | "));
            }
        }
        Observe();
        return m_progress;
    }

private:
    void Tell(WalkMoment moment) const {
        if (m_options.onMoment) {
            m_options.onMoment(moment, m_progress);
        }
    }

    void Observe() {
        if (const Handle<episode::GameManager> game = episode::GameManager::Instance(); game && game->LoadedSaveData) {
            m_progress.episodeId = game->LoadedSaveData->EpisodeId;
            m_progress.chapterId = game->LoadedSaveData->ChapterId;
            if (const Handle<engine::CommandThread> thread = game->ActiveThread()) {
                m_progress.commandId = thread->CommandId();
            }
        }
        // A loading window is one moment however long it shows.
        const bool loading = m_app.IsShown(gameui::LoadingUI::PERCENT_TEXT);
        if (loading && !m_loading) {
            Tell(WalkMoment::Download);
        }
        m_loading = loading;
    }

    /// Waits out the opening of the control's dialog, then clicks where it is drawn; false when it has gone by then.
    bool ClickDialog(std::string_view name) const {
        m_app.RunSeconds(DIALOG_OPENING_SECONDS);
        const Handle<Object> control = FindShownControl(name);
        if (!control) {
            return false;
        }
        return ClickObject(*control);
    }

    bool ClickObject(const Object& control) const {
        const std::optional<Vec2> center = ScreenCenterOf(control);
        if (!center) {
            return false;
        }
        if (m_options.trace) {
            fmt::print(stderr, "walk: {} at {}: {}\n", control.Name(), m_progress.ToString(),
                       fmt::join(m_app.Texts(), " | "));
        }
        m_app.ClickAt(*center);
        return true;
    }

    bool Act() {
        // What lies over everything comes first: the store's sheet, then messages and errors, then the shop.
        if (m_app.IsShown("StoreBuy")) {
            Tell(WalkMoment::Purchase);
            return ClickDialog("StoreBuy");
        }
        if (m_app.IsShown("ok")) {
            Tell(WalkMoment::Message);
            return ClickDialog("ok");
        }
        if (const Handle<commerce::ModalShop> shop = commerce::ModalShop::instance()) {
            // One purchase a visit, then back to where the shop was opened from. While the shop opens, or the store's
            // sheet lies over it, there is nothing to do.
            const int visit = shop->Owner().InstanceId();
            if (m_shopVisit == visit) {
                if (m_app.IsShown("BtnClose")) {
                    return ClickDialog("BtnClose");
                }
                // A shop opened over a dialog has no close button; its backdrop closes it, away from the panel.
                const Handle<Object> backdrop = shop->Owner().FindByName("block", Search::ActiveOnly);
                const std::optional<Rect> area = backdrop ? ScreenRectOf(*backdrop) : std::nullopt;
                if (!area) {
                    return false;
                }
                m_app.RunSeconds(DIALOG_OPENING_SECONDS);
                m_app.ClickAt(area->min + Vec2(8.0f));
                return true;
            }
            if (!m_app.IsShown("BtnBuy")) {
                return false;
            }
            m_shopVisit = visit;
            return ClickDialog("BtnBuy");
        }
        if (m_app.IsShown("m_dropdown")) {
            return ClickDialog("BtnSelect");
        }
        for (const char* dismiss : {"Later", "BtnCancel"}) {
            if (m_app.IsShown(dismiss)) {
                return ClickDialog(dismiss);
            }
        }
        if (m_app.IsShown("BtnOK")) {
            Tell(WalkMoment::ChapterEnd);
            return ClickDialog("BtnOK");
        }
        if (m_app.IsShown("BtnGetMore")) {
            return ClickDialog("BtnGetMore");
        }
        if (m_app.IsShown("m_okButton")) {
            return ClickDialog("m_okButton");
        }
        // A choice's menu has buttons of its own, the way home among them: while it shows, only its options count.
        if (MenuShown()) {
            return PickChoice();
        }
        if (m_app.IsShown("BtnRestartAll")) {
            return AtEpisodeEnd();
        }
        if (m_app.IsShown(episode::ModalSeason::M_HOME)) {
            // After the prologue: the list of the episodes that the story goes on with.
            FinishEpisode(m_progress.episodeId);
            return PickEpisode();
        }
        if (m_app.IsShown("BtnContinue")) {
            Tell(WalkMoment::ChapterEnd);
            return ClickDialog("BtnContinue");
        }
        if (m_app.IsShown(episode::ModalSeason::M_ITEM)) {
            return PickEpisode();
        }
        // The home screen goes on with the last episode; the story's menu leads to the others.
        if (m_app.IsShown("BtnContinueGame")) {
            return ClickDialog("BtnContinueGame");
        }
        if (m_app.IsShown("BtnSeasons")) {
            return ClickDialog("BtnSeasons");
        }
        if (m_finished.contains(m_progress.episodeId) && StoryWaits() && m_app.IsShown("BtnOnMenu") &&
            !FindComponent<episode::ModalSeason>() && !FindComponent<gameui::ModalGameCommonMenuStatic>()) {
            return ClickDialog("BtnOnMenu");
        }
        if (PickObject()) {
            return true;
        }
        if (StoryStalled()) {
            // A play that lost its script, as a failed jump to another chapter leaves it: the menu leads on.
            return ClickDialog("BtnOnMenu");
        }
        if (SignInWaitsForATap()) {
            m_app.ClickAt(m_app.WindowSize() * 0.5f);
            return true;
        }
        return TapTheStory();
    }

    /// A choice made by tapping things on the stage: looks over the screen for the options, and taps one of them.
    bool PickObject() {
        const Handle<episode::GameManager> game = episode::GameManager::Instance();
        const Handle<engine::CommandThread> thread = game ? game->ActiveThread() : nullptr;
        const engine::Command* command = thread ? thread->GetCommand(thread->CommandId()) : nullptr;
        const auto* choice = dynamic_cast<const engine::ChoiceStartCommand*>(command);
        if (!choice || !choice->useObjects || thread->GetStatus() == engine::CommandThread::Status::WAITING) {
            return false;
        }
        std::map<std::string, Vec2> found;
        const Window& window = Shared<Window>();
        for (int y = OBJECT_SCAN_STEP / 2; y < window.Height(); y += OBJECT_SCAN_STEP) {
            for (int x = OBJECT_SCAN_STEP / 2; x < window.Width(); x += OBJECT_SCAN_STEP) {
                const Vec2 point(static_cast<float>(x), static_cast<float>(y));
                const std::optional<std::string> hit = canvas::CanvasManager::HitTest(point);
                if (hit && std::ranges::any_of(choice->choices, [&](const engine::ChoiceCommand* option) {
                        return option->Text == *hit;
                    })) {
                    found.try_emplace(*hit, point);
                }
            }
        }
        if (found.empty()) {
            return false;
        }
        auto picked = found.begin();
        std::advance(picked, std::uniform_int_distribution<size_t>(0, found.size() - 1)(m_random));
        Tell(WalkMoment::Choice);
        if (m_options.trace) {
            fmt::print(stderr, "walk: the stage's {} at {}\n", picked->first, m_progress.ToString());
        }
        m_app.ClickAt(picked->second);
        return true;
    }

    void FinishEpisode(std::int32_t episodeId) {
        if (episodeId != 0 && m_finished.insert(episodeId).second) {
            ++m_progress.episodesFinished;
            Tell(WalkMoment::EpisodeEnd);
        }
    }

    std::vector<data::EpisodeMasterDataPtr> Episodes() const {
        const Handle<data::MasterDataManager> master = data::MasterDataManager::Instance();
        const data::DramaMasterDataPtr drama =
            master ? master->GetDramaMasterData(app::StandaloneConfigAsset::ApplicationIdentifier()) : nullptr;
        return drama ? drama->EpisodeList : std::vector<data::EpisodeMasterDataPtr>();
    }

    bool AtEpisodeEnd() {
        FinishEpisode(m_progress.episodeId);
        const std::vector<data::EpisodeMasterDataPtr> episodes = Episodes();
        const bool allFinished = std::ranges::all_of(
            episodes, [&](const data::EpisodeMasterDataPtr& e) { return e && m_finished.contains(e->EpisodeId); });
        if (allFinished || !m_app.IsShown("BtnSeasonSelect")) {
            m_progress.reachedEnd = true;
            return true;
        }
        return ClickDialog("BtnSeasonSelect");
    }

    /// In the season picker: the first episode not yet played to its end.
    bool PickEpisode() {
        m_app.RunSeconds(DIALOG_OPENING_SECONDS);
        const std::vector<data::EpisodeMasterDataPtr> episodes = Episodes();
        if (!episodes.empty() && std::ranges::all_of(episodes, [&](const data::EpisodeMasterDataPtr& e) {
                return e && m_finished.contains(e->EpisodeId);
            })) {
            // An earlier walk played every episode, and this one came back to the picker.
            m_progress.reachedEnd = true;
            return true;
        }
        for (const data::EpisodeMasterDataPtr& episode : episodes) {
            if (!episode || m_finished.contains(episode->EpisodeId)) {
                continue;
            }
            for (const Handle<Object>& item : ShownControls(episode::ModalSeason::M_ITEM)) {
                const Handle<Object> title = item->FindByName(episode::ModalSeason::M_ITEM_TITLE, Search::ActiveOnly);
                const Handle<Text> text = title ? title->GetComponent<Text>() : nullptr;
                if (text && text->GetText() == episode->title) {
                    return ClickObject(*item);
                }
            }
            return false;
        }
        return false;
    }

    static bool MenuShown() {
        for (const Handle<Object>& scene : Shared<World>().Scenes()) {
            for (const Handle<gameui::QuestionUI>& menu : scene->GetComponentsInChildren<gameui::QuestionUI>()) {
                if (Shown(menu->Owner())) {
                    return true;
                }
            }
        }
        return false;
    }

    /// An option of a shown choice, picked from the seed, once the buttons take taps.
    bool PickChoice() {
        for (const Handle<Object>& scene : Shared<World>().Scenes()) {
            for (const Handle<gameui::QuestionUI>& menu : scene->GetComponentsInChildren<gameui::QuestionUI>()) {
                if (!menu->TakesChoices() || !menu->AnswersContent || !Shown(*menu->AnswersContent)) {
                    continue;
                }
                std::vector<Handle<Object>> options;
                for (const Handle<Object>& option : menu->AnswersContent->Children()) {
                    if (option->IsActive()) {
                        options.push_back(option);
                    }
                }
                // The options come in one after another; a pick waits until every one of them is offered.
                if (options.empty() ||
                    !std::ranges::all_of(options, [](const Handle<Object>& o) { return TakesTaps(*o); })) {
                    return false;
                }
                std::uniform_int_distribution<size_t> pick(0, options.size() - 1);
                const Handle<Object> option = options[pick(m_random)];
                const bool paid = option->GetComponent<gameui::QuestionChoiceUI>()->product != nullptr;
                Tell(paid ? WalkMoment::Purchase : WalkMoment::Choice);
                return ClickObject(*option);
            }
        }
        return false;
    }

    /// In a play, with no script, nothing over it and nothing happening for a while.
    bool StoryStalled() const {
        const Handle<episode::GameManager> game = episode::GameManager::Instance();
        return game && game->IsInGame() && !game->ActiveThread() && m_idle > STALLED_SECONDS &&
               m_app.IsShown("BtnOnMenu") && !m_loading && !FindComponent<ui::ModalLoading>() &&
               !FindComponent<gameui::LoadingUI>() && !FindComponent<episode::ModalSeason>() &&
               !FindComponent<gameui::ModalGameCommonMenuStatic>();
    }

    /// The login screen after a failed sign-in shows only its picture, until a tap anywhere tries again.
    bool SignInWaitsForATap() const {
        return FindComponent<lobby::LoginScreen>() && m_idle > STALLED_SECONDS && m_app.ReachableControls().empty() &&
               !FindComponent<ui::ModalLoading>();
    }

    static bool StoryWaits() {
        const Handle<episode::GameManager> game = episode::GameManager::Instance();
        const Handle<engine::CommandThread> thread = game ? game->ActiveThread() : nullptr;
        return thread && thread->GetStatus() == engine::CommandThread::Status::WAITING;
    }

    bool TapTheStory() {
        if (!StoryWaits()) {
            return false;
        }
        // A line takes two taps at most; one that takes many more has something over it that the walk cannot see.
        m_tapsOnLine = m_progress.commandId == m_tappedCommand ? m_tapsOnLine + 1 : 0;
        m_tappedCommand = m_progress.commandId;
        if (m_tapsOnLine > TAPS_ON_ONE_LINE) {
            m_app.Screenshot("story_walk_stuck");
            throw Error("taps on the story do not go on at {}; the screen shows: {}", m_progress.ToString(),
                        fmt::join(m_app.Texts(), " | "));
        }
        Tell(WalkMoment::Line);
        if (m_options.trace) {
            fmt::print(stderr, "walk: tap at {}\n", m_progress.ToString());
        }
        // On the text box while it shows, else in the middle of the window, whose size the home screen may change.
        const Handle<Object> box = FindShownControl("Context");
        const std::optional<Vec2> onBox = box ? ScreenCenterOf(*box) : std::nullopt;
        const Window& window = Shared<Window>();
        m_app.ClickAt(onBox.value_or(Vec2(window.Width(), window.Height()) * 0.5f));
        m_app.RunSeconds(TAP_SECONDS);
        return true;
    }

    AppDriver& m_app;
    std::mt19937 m_random;
    const WalkOptions& m_options;
    std::set<std::int32_t> m_finished;
    WalkProgress m_progress;
    int m_shopVisit = 0;
    double m_idle = 0.0;
    bool m_loading = false;
    int m_tappedCommand = -1;
    int m_tapsOnLine = 0;
};

}  // namespace

const char* WalkMomentName(WalkMoment moment) {
    switch (moment) {
        case WalkMoment::Start:
            return "start";
        case WalkMoment::Download:
            return "download";
        case WalkMoment::Line:
            return "line";
        case WalkMoment::Choice:
            return "choice";
        case WalkMoment::ChapterEnd:
            return "chapter-end";
        case WalkMoment::Purchase:
            return "purchase";
        case WalkMoment::EpisodeEnd:
            return "episode-end";
        case WalkMoment::Message:
            return "message";
    }
    return "?";
}

std::string WalkProgress::ToString() const {
    return fmt::format("episode {} chapter {} command {} after {} steps, {} episodes finished{}", episodeId, chapterId,
                       commandId, steps, episodesFinished, reachedEnd ? ", at the end" : "");
}

WalkProgress WalkTheStory(AppDriver& app, std::uint32_t seed, const WalkOptions& options) {
    return Walker(app, seed, options).Run();
}

}  // namespace quillora::test
