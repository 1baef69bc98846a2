/*
 * Shows a survey with one rating row for each distinct name in a comma-separated parameter, then
 * sends the ratings with the ids of the drama, episode and chapter. Parameters enter through Show
 * and are read back from Data() in Load and Submit. Load builds the rows, toggle clicks write into
 * itemList, and Submit reads that list. Remap has to come before Load, since rows are cloned from
 * the template item it sets aside. Submit and Cancel both end in Hide, which is handed the rated
 * callback.
 */
#include "episode/dialogs/survey_dialog.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "api/api_manager.h"
#include "app/device_util.h"
#include "episode/game_manager.h"
#include "foundation/extensions/objects.h"
#include "platform/core/text.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/button.h"
#include "platform/widgets/text.h"
#include "platform/widgets/toggle.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::episode {
namespace {

/// Names that the survey call itself uses; an item of such a name could not be told apart from them.
constexpr std::array<std::string_view, 5> FIXED_KEYS{"id", "drama_id", "episode_id", "chapter_id", "desc"};

// Works on the first byte alone: "story" becomes "Story", while "Story", "5th" and an empty text
// come back unchanged.
std::string Capitalised(std::string text) {
    // Only a Latin first letter has a capital; other scripts are left as they are.
    if (!text.empty() && text.front() >= 'a' && text.front() <= 'z') {
        text.front() = static_cast<char>(text.front() - 'a' + 'A');
    }
    return text;
}

// A template that lacks the named button is accepted: nothing is connected and the rest of the
// dialog still works.
void Bind(Object& root, std::string_view name, Component& owner, std::function<void()> onClick) {
    if (const Handle<Button> button = Child<Button>(root, name)) {
        button->onClick.Connect(owner, std::move(onClick));
    }
}

}  // namespace

void ModalSurvey::Describe(ComponentType<ModalSurvey>& type) {
    type.Method("Submit", &ModalSurvey::Submit)
        .Method("Cancel", &ModalSurvey::Cancel)
        .Method("AddReview", &ModalSurvey::AddReview);
}
REGISTER_COMPONENT(ModalSurvey, ui::KSUIModal);

Handle<ModalSurvey> ModalSurvey::Show(const std::string& title, const std::string& desc, const std::string& param,
                                      RatedCallback onRated) {
    const Handle<GameManager> manager = GameManager::Instance();
    const std::shared_ptr<UserSaveData> save = manager ? manager->LoadedSaveData : nullptr;
    ui::Params data{{"title", title}, {"desc", desc}, {"param", param}, {"onrated", std::move(onRated)}};
    // Without a loaded save the ids stay out of the parameters, rather than being passed as zeros
    // that Submit would take for real ones.
    if (save) {
        data.Set("drama_id", save->DramaId);
        data.Set("episode_id", save->EpisodeId);
        data.Set("chapter_id", save->ChapterId);
    }
    return Show(std::move(data));
}

Handle<ModalSurvey> ModalSurvey::Show(ui::Params data) {
    return ui::GlobalSceneManager::ShowModal<ModalSurvey>(ui::ModalName::MODAL_SURVEY(), std::move(data));
}

void ModalSurvey::Init() {
    KSUIModal::Init();
    Remap();
}

void ModalSurvey::Remap() {
    m_title = Child<Text>(Owner(), TEXT_TITLE);
    m_desc = Child<Text>(Owner(), TEXT_DESC);
    m_content = Child(Owner(), ITEMS_CONT);
    m_baseItem = m_content ? Child(*m_content, ITEM) : nullptr;
    if (m_baseItem && m_content) {
        // Beside the container, so that emptying the container keeps it.
        m_baseItem->SetActive(false);
        m_baseItem->SetParent(m_content->Parent());
    }
    Bind(Owner(), BTN_OK, *this, [this] { Submit(); });
    Bind(Owner(), BTN_CANCEL, *this, [this] { Cancel(); });
    Bind(Owner(), BTN_LINK_REVIEW, *this, [this] { AddReview(); });
}

void ModalSurvey::ExecuteAfterOneFrame() {
    Load();
}

// Rows and ratings go together, because AddItem refuses a name still in itemList and a reload
// would otherwise leave its row out.
void ModalSurvey::Clear() {
    itemList.clear();
    if (m_content) {
        DestroyChildren(*m_content);
    }
}

void ModalSurvey::Load() {
    Clear();
    if (m_title) {
        m_title->SetText(Data().Text("title"));
    }
    if (m_desc) {
        m_desc->SetText(Description());
    }
    const std::string param = Data().Get<std::string>("param");
    if (!param.empty()) {
        for (const std::string& name : Split(param, ',')) {
            // The label is only for display; the untouched name is the key of the rating.
            // "story,art" gives rows "Story" and "Art", sent as "story" and "art".
            AddItem(Capitalised(name), name);
        }
    }
    // A callable of one bool is kept as one of an int.
    if (const auto onRated = Data().Get<ui::IndexCallback>("onrated")) {
        OnRated = [onRated](bool sent) { onRated(sent ? 1 : 0); };
    } else if (const auto exact = Data().Get<RatedCallback>("onrated")) {
        OnRated = exact;
    }
}

// The presence of "desc" decides, not its content, so an empty "desc" still wins over
// "description".
std::string ModalSurvey::Description() const {
    // The story's command names it in full.
    return Data().ContainsKey("desc") ? Data().Text("desc") : Data().Text("description");
}

// Null means that no row has this name. The pointer reaches into itemList, so use it at once and
// never keep it across Clear.
std::int32_t* ModalSurvey::Rating(const std::string& name) {
    const auto found = std::ranges::find(itemList, name, &Ratings::value_type::first);
    return found == itemList.end() ? nullptr : &found->second;
}

// A repeated name is dropped, since ratings are found by name and two rows would share one entry:
// "art,art" makes a single row.
void ModalSurvey::AddItem(const std::string& label, const std::string& name) {
    if (Rating(name) || !m_baseItem || !m_content) {
        return;
    }
    Object& item = m_baseItem->Clone(m_content);
    if (const Handle<Text> text = Child<Text>(item, ITEM_LABEL)) {
        text->SetText(label);
    }
    for (const Handle<Object>& part : item.Subtree()) {
        const Handle<Toggle> toggle = part ? part->GetComponent<Toggle>() : nullptr;
        if (!toggle) {
            continue;
        }
        // The toggle's object carries the item's name, which is how OnChange finds the rating to
        // write.
        part->SetName(name);
        toggle->onClick.Connect(*this, [this, toggle] {
            if (toggle && !IsClosing()) {
                OnChange(*toggle);
            }
        });
    }
    // A row the player never touches is sent with the rating 0.
    itemList.emplace_back(name, 0);
    item.SetActive(true);
}

void ModalSurvey::OnChange(Toggle& toggle) {
    Object& chosen = toggle.Owner();
    // The score is the toggle's place among its siblings, so the template's order matters: with a
    // label at index 0 and toggles at 1 to 5, the third toggle scores 3.
    const int value = chosen.SiblingIndex();
    if (std::int32_t* rating = Rating(chosen.Name())) {
        *rating = value;
    }
    const Handle<Object> row = chosen.Parent();
    if (!row) {
        return;
    }
    for (const Handle<Object>& sibling : row->Children()) {
        if (const Handle<Toggle> other = sibling ? sibling->GetComponent<Toggle>() : nullptr) {
            // Lights everything up to the chosen toggle and clears the rest: a value of 3 leaves 4
            // and 5 off. Clicking the same toggle again keeps it lit.
            other->SetIsOnWithoutNotify(sibling->SiblingIndex() <= value);
        }
    }
}

void ModalSurvey::Submit() {
    const Handle<api::ApiManager> api = api::ApiManager::Instance();
    // With no API manager nothing is sent and the dialog stays open.
    if (!api) {
        return;
    }
    api::SurveyRequest request;
    for (const auto& [name, rating] : itemList) {
        if (std::ranges::find(FIXED_KEYS, name) == FIXED_KEYS.end()) {
            request.data.emplace_back(name, rating);
        }
    }
    // Opened without the ids, as the story's own command does, the survey is about the chapter being played.
    const Handle<GameManager> manager = GameManager::Instance();
    if (const std::shared_ptr<UserSaveData> save = manager ? manager->LoadedSaveData : nullptr) {
        request.drama_id = save->DramaId;
        request.episode_id = save->EpisodeId;
        request.chapter_id = save->ChapterId;
    }
    // Each id falls back on its own: parameters holding only episode 7, with a save at drama 3,
    // episode 5, chapter 2, send 3, 7 and 2.
    request.drama_id = Data().Get<std::int32_t>("drama_id", request.drama_id);
    request.episode_id = Data().Get<std::int32_t>("episode_id", request.episode_id);
    request.chapter_id = Data().Get<std::int32_t>("chapter_id", request.chapter_id);
    request.desc = Description();
    loading = ui::GlobalSceneManager::ShowLoading(true);
    // The answer may arrive after the dialog is gone, so both callbacks test this handle before
    // touching it.
    const Handle<ModalSurvey> self(*this);
    api->RequestSurvey(
        request,
        [self] {
            if (self) {
                self->OnSubmitFinish(true);
            }
        },
        [self] {
            if (self) {
                self->OnSubmitFinish(false);
            }
        });
}

void ModalSurvey::OnSubmitFinish(bool success) {
    ui::HideLoading(std::exchange(loading, {}));
    // Sent or not, the survey is over: a failed one is not offered again.
    const RatedCallback onRated = OnRated;
    // The callback is captured as a copy, without the dialog, so it does not depend on the
    // dialog's lifetime.
    Hide([onRated, success] {
        if (onRated) {
            onRated(success);
        }
    });
}

// Sends nothing and reports false, the same result the caller gets from a failed submission.
void ModalSurvey::Cancel() {
    const RatedCallback onRated = OnRated;
    Hide([onRated] {
        if (onRated) {
            onRated(false);
        }
    });
}

// Leaves the dialog open and the ratings as they are.
void ModalSurvey::AddReview() {
    app::DeviceUtil::OpenStoreUrl();
}

}  // namespace quillora::episode
