#include "episode/dialogs/season_dialog.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "api/api_manager.h"
#include "app/standalone_config_asset.h"
#include "content/download/download_manager.h"
#include "data/master/master_data_manager.h"
#include "episode/assets/asset_plan.h"
#include "episode/game_manager.h"
#include "foundation/extensions/objects.h"
#include "platform/core/background.h"
#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/device/preferences.h"
#include "platform/scene/component_type.h"
#include "platform/scene/world.h"
#include "platform/widgets/button.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/scroll_rect.h"
#include "platform/widgets/text.h"
#include "ui/elements/ksui_manager.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/hosts/ui_manager.h"
#include "ui/templates/template_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::episode {
namespace {

constexpr const char* RESOURCES_NOT_FOUND = "RESOURCES_NOT_FOUND";
constexpr const char* DOWNLOAD_FAILED_MESSAGE = "DOWNLOAD_FAILED_MESSAGE";
constexpr const char* ERROR_TITLE = "ERROR";
constexpr int THUMBNAIL_RETRY = 5;
constexpr float PIXELS_PER_UNIT = 100.0f;

void SetShown(const Handle<Button>& button, bool shown) {
    if (button) {
        button->Owner().SetActive(shown);
    }
}

/// An episode of the drama record that has a picture to fetch.
struct Thumbnail {
    data::EpisodeMasterDataPtr episode;
    std::shared_ptr<data::DramaResourceMasterData> resource;
};

/// What the download callbacks leave for the load that waits for them: the address of each episode's stored picture.
struct Downloads {
    std::map<std::int32_t, std::string> urls;
    size_t loaded = 0;
    bool failed = false;
};

/// The thumbnails of the manifest's episodes, each paired through its asset's hash with the resource of that hash and
/// with the drama's episode of that story. A resource that nobody's picture names is left out, so a missing, shared
/// or reordered picture never lands on another episode.
std::vector<Thumbnail> PairThumbnails(const QuilloraManifest& manifest, const data::DramaMasterData& drama,
                                      const data::DramaResourceResponse& reply) {
    std::vector<Thumbnail> pairs;
    for (const EpisodeManifest& entry : manifest.Episodes) {
        const AssetManifest* asset = entry.Thumbnail.empty() ? nullptr : manifest.GetAsset(entry.Thumbnail);
        const auto resource = asset ? reply.resources.find(asset->Hash) : reply.resources.end();
        if (resource == reply.resources.end() || !resource->second) {
            continue;
        }
        const auto record = std::ranges::find_if(drama.EpisodeList, [&entry](const data::EpisodeMasterDataPtr& e) {
            return e && e->StoryId == entry.EpisodeId;
        });
        if (record == drama.EpisodeList.end()) {
            continue;
        }
        const bool listed = std::ranges::any_of(pairs, [&record](const Thumbnail& t) { return t.episode == *record; });
        if (!listed) {
            pairs.push_back({*record, resource->second});
        }
    }
    return pairs;
}

}  // namespace

void ModalSeason::Describe(ComponentType<ModalSeason>& type) {
    type.Field("m_title", &ModalSeason::m_title)
        .Field("m_itemList", &ModalSeason::m_itemList)
        .Field("m_item", &ModalSeason::m_item)
        .Field("m_close", &ModalSeason::m_close)
        .Field("m_back", &ModalSeason::m_back)
        .Method("Close", &ModalSeason::Close)
        .Method("Clear", &ModalSeason::Clear);
}
REGISTER_COMPONENT(ModalSeason, ui::KSUIModal);

Handle<ModalSeason> ModalSeason::Show(bool canClose, int currentEpIdx, bool autoLoadLastEp) {
    const ui::Params data{{"canClose", canClose}, {"currentSeason", currentEpIdx}, {"autoLoadLastEp", autoLoadLastEp}};
    const Handle<GameManager> manager = GameManager::Instance();
    if ((manager && manager->IsInGame()) || ui::UIManager::Instance()) {
        return ui::GlobalSceneManager::ShowModal<ModalSeason>(ui::ModalName::MODAL_SEASON(), data);
    }
    // Before any interface manager exists, as at the start of the app: the scene's own modal layer.
    const Handle<Object> overlay = FindObject(OVERLAY);
    const Handle<Object> layer = overlay ? overlay->Find(OVERLAY_MODAL) : nullptr;
    if (!layer) {
        Log::Warning("There is no {}/{} to open the season picker in; it goes to the dialog host", OVERLAY,
                     OVERLAY_MODAL);
        return ui::GlobalSceneManager::ShowModal<ModalSeason>(ui::ModalName::MODAL_SEASON(), data);
    }
    const Handle<Object> object = ui::TemplateManager::LoadTemplate(ui::ModalName::MODAL_SEASON(), layer);
    if (!object) {
        return {};
    }
    ModalSeason& season = GetComponentCreateIfMissing<ModalSeason>(*object);
    season.currentSeason = currentEpIdx;
    ui::KSUIManager::InitialiseUI(season, data);
    return season;
}

void ModalSeason::Init() {
    KSUIModal::Init();
    Remap();
    const bool canClose = Data().Get<bool>("canClose");
    afterPrologue = Data().Get<bool>("afterPrologue");
    SetShown(m_close, canClose);
    SetShown(m_back, canClose);
    // After the prologue the way out is home, since the story behind the list is over.
    const Handle<Button> home = Child<Button>(Owner(), M_HOME);
    SetShown(home, afterPrologue);
    if (const Handle<Text> message = Child<Text>(Owner(), M_MESSAGE)) {
        message->Owner().SetActive(!message->GetText().empty());
    }
    // A row of the template left without a button takes no room at the foot of the list.
    for (const Handle<Button>& button : {m_close, m_back, home}) {
        const Handle<Object> row = button ? button->Owner().Parent() : nullptr;
        if (row && row.Get() != &Owner()) {
            const auto children = row->Children();
            row->SetActive(std::ranges::any_of(children, [](const Handle<Object>& c) { return c->IsActiveSelf(); }));
        }
    }
    if (m_close) {
        m_close->onClick.Connect(*this, [this] { HideAll(); });
    }
    if (m_back) {
        m_back->onClick.Connect(*this, [this] { Hide(); });
    }
    currentSeason = Data().Get<int>("currentSeason", currentSeason);
    autoLoadLastEp = Data().Get<bool>("autoLoadLastEp");
}

void ModalSeason::Remap() {
    m_title = Child<Text>(Owner(), M_TITLE);
    m_itemList = Child(Owner(), M_ITEM_LIST);
    m_item = Child<Button>(Owner(), M_ITEM);
    m_close = Child<Button>(Owner(), M_CLOSE);
    m_back = Child<Button>(Owner(), M_BACK);
    if (m_item) {
        // Out of the list, so that emptying the list keeps it.
        m_item->Owner().SetParent(Owner());
        m_item->Owner().SetActive(false);
    }
}

void ModalSeason::ExecuteAfterOneFrame() {
    // A task, since the loading overlay may cover, and so deactivate, this dialog while it loads.
    StartTask(Load(autoLoadLastEp));
}

void ModalSeason::OnDestroy() {
    ui::HideLoading(m_loading);
    KSUIModal::OnDestroy();
}

Routine ModalSeason::Load(bool autoLoad) {
    m_loading = ui::GlobalSceneManager::ShowLoading(true);
    std::string failure;
    try {
        const Handle<GameManager> manager = GameManager::Instance();
        const Handle<data::MasterDataManager> master = data::MasterDataManager::Instance();
        if (!manager || !master) {
            throw Error("no play manager or master data to pick a season with");
        }
        const std::shared_ptr<const QuilloraManifest> read = co_await manager->GetManifest();
        const QuilloraManifest& manifest = *read;

        // Linear in the manifest's assets, of which there may be a million.
        const std::vector<std::string> hashes = co_await OffMainThread<std::vector<std::string>>(
            [read](std::stop_token) { return AssetPlan::ThumbnailHashes(*read); });

        const std::string package = app::StandaloneConfigAsset::ApplicationIdentifier();
        const data::DramaMasterDataPtr drama = master->GetDramaMasterData(package);
        if (!drama) {
            throw Error("no drama of the package \"{}\"", package);
        }

        Preferences& preferences = Shared<Preferences>();
        if (autoLoad && preferences.HasKey(LAST_EPISODE_KEY)) {
            std::int32_t last = preferences.GetInt(LAST_EPISODE_KEY);
            // A prologue read to its end has no save left to go back to: the story goes on after it.
            if (last == drama->PrologueEpisodeId() && GameManager::IsPrologueRead(*drama)) {
                last = GameManager::FirstUnreadEpisode(*drama);
            }
            const bool known = std::ranges::any_of(
                drama->EpisodeList, [last](const data::EpisodeMasterDataPtr& e) { return e && e->EpisodeId == last; });
            if (known) {
                // The episode start has its own overlay, and an empty picker must not stay behind if it fails.
                ui::HideLoading(std::exchange(m_loading, {}));
                Hide();
                manager->RequestGameStart(drama->DramaId, last, GameManager::DEFAULT_SAVE_SLOT);
                co_return;
            }
        }

        const Completion<bool> answered;
        if (const Handle<api::ApiManager> api = api::ApiManager::Instance()) {
            api->RequestDramaResource(
                drama->DramaId, package, hashes, [answered] { answered.Resolve(true); },
                [answered] { answered.Resolve(false); });
        } else {
            answered.Resolve(false);
        }
        const bool replied = co_await answered;
        const std::shared_ptr<data::DramaResourceResponse> reply = master->DramaResourceResponseData;
        // After a failure, what an earlier request left serves only when it holds every picture asked for.
        const bool usable = reply && (replied || std::ranges::all_of(hashes, [&reply](const std::string& hash) {
                                          return reply->resources.find(hash) != reply->resources.end();
                                      }));
        if (!usable) {
            throw Error(RESOURCES_NOT_FOUND);
        }

        const std::vector<Thumbnail> thumbnails = PairThumbnails(manifest, *drama, *reply);
        const auto downloads = std::make_shared<Downloads>();
        const Handle<content::DownloadManager> downloader = content::DownloadManager::Instance();
        if (!downloader && !thumbnails.empty()) {
            throw Error(DOWNLOAD_FAILED_MESSAGE);
        }
        for (const Thumbnail& thumbnail : thumbnails) {
            const std::string& key = thumbnail.resource->EncryptionKey;
            const std::int32_t episodeId = thumbnail.episode->EpisodeId;
            const std::string url = thumbnail.resource->Url;
            // Only the file is fetched here: a row decodes its picture while it is in view, at the size it is shown.
            downloader->CachePicture(
                url, {{"s3_encryption_key", key}, {"encryption_key", key}, {"retry", THUMBNAIL_RETRY}},
                [downloads, episodeId, url] {
                    downloads->urls[episodeId] = url;
                    ++downloads->loaded;
                },
                [downloads] { downloads->failed = true; });
        }
        co_await Until(
            [downloads, count = thumbnails.size()] { return downloads->failed || downloads->loaded >= count; });
        ui::HideLoading(std::exchange(m_loading, {}));
        if (downloads->failed) {
            throw Error(DOWNLOAD_FAILED_MESSAGE);
        }

        int position = 0;
        const std::int32_t dramaId = drama->DramaId;
        for (const auto& [episodeId, url] : downloads->urls) {
            if (afterPrologue && episodeId == drama->PrologueEpisodeId()) {
                continue;
            }
            const data::EpisodeMasterDataPtr episode = master->GetEpisodeMasterData(episodeId);
            AddItem(
                episode ? episode->title : std::string(), nullptr,
                [dramaId, episodeId] {
                    Shared<Preferences>().SetInt(LAST_EPISODE_KEY, episodeId);
                    Shared<Preferences>().Save();
                    if (const Handle<GameManager> game = GameManager::Instance()) {
                        game->RequestGameStart(dramaId, episodeId, GameManager::DEFAULT_SAVE_SLOT);
                    }
                },
                position++);
            if (!m_rows.empty()) {
                m_rows.back().url = url;
            }
        }
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (!failure.empty()) {
        ShowFailure(failure);
    }
}

void ModalSeason::ShowFailure(const std::string& message) {
    ui::HideLoading(std::exchange(m_loading, {}));
    Log::Error("The season picker could not load: {}", message);
    // The player reads one of the texts of the catalogue; what went wrong, with its files, is for the log.
    const char* shown = message == RESOURCES_NOT_FOUND ? RESOURCES_NOT_FOUND : DOWNLOAD_FAILED_MESSAGE;
    const bool reopenWithClose = static_cast<bool>(m_close);
    ui::GlobalSceneManager::ShowMessageModal(data::MasterDataManager::I18N(shown),
                                             data::MasterDataManager::I18N(ERROR_TITLE),
                                             [reopenWithClose] { Show(reopenWithClose, -1, false); });
    Hide();
}

void ModalSeason::AddItem(const std::string& title, TexturePtr image, std::function<void()> cb, int index) {
    if (!m_item || !m_itemList) {
        return;
    }
    Object& item = m_item->Owner().Clone(m_itemList);
    if (const Handle<Button> button = item.GetComponent<Button>()) {
        const Handle<ModalSeason> self(*this);
        button->onClick.Connect(*this, [self, cb = std::move(cb)] {
            if (self) {
                self->Hide();
            }
            if (cb) {
                cb();
            }
        });
    }
    if (const Handle<Text> label = Child<Text>(item, M_ITEM_TITLE)) {
        label->SetText(title);
    }
    if (const Handle<Image> picture = Child<Image>(item, M_ITEM_IMAGE); picture && image) {
        picture->color = Color(1.0f, 1.0f, 1.0f, 1.0f);
        picture->sprite = Sprite::Create(std::move(image), Vec2(0.5f), PIXELS_PER_UNIT);
        picture->preserveAspect = true;
    }
    if (const Handle<Object> marker = Child(item, M_SELECTED_SEASON)) {
        marker->SetActive(index == currentSeason);
    }
    item.SetActive(true);
    item.SetLocalScale(Vec3(1.0f));
    m_rows.push_back({item, {}, static_cast<bool>(image)});
}

void ModalSeason::OnLateUpdate() {
    ShowPicturesInView();
}

void ModalSeason::ShowPicturesInView() {
    std::erase_if(m_rows, [](const Row& row) { return !row.item; });
    const Handle<ScrollRect> scroll = m_itemList ? m_itemList->GetComponentInParent<ScrollRect>() : nullptr;
    const Handle<RectTransform> view = scroll ? scroll->ViewRect() : nullptr;
    const Handle<Canvas> canvas = Owner().GetComponentInParent<Canvas>();
    if (!canvas) {
        return;
    }
    const std::optional<Rect> seen = view ? std::optional(canvas->ScreenRectOf(*view)) : std::nullopt;
    bool decoded = false;
    for (Row& row : m_rows) {
        const Handle<Image> picture = Child<Image>(*row.item, M_ITEM_IMAGE);
        const Handle<RectTransform> rect = picture ? picture->Owner().GetComponent<RectTransform>() : nullptr;
        if (!rect || row.url.empty()) {
            continue;
        }
        const Rect shown = canvas->ScreenRectOf(*rect);
        // A row a little outside the view keeps its picture, so that a short scroll back shows it at once.
        const float reach = seen ? seen->Size().y * 0.5f : 0.0f;
        const bool inView =
            !seen || (row.item->IsActive() && shown.max.y >= seen->min.y - reach && shown.min.y <= seen->max.y + reach);
        if (inView && !row.pictured && !decoded) {
            // One picture a frame, so that a fast scroll never stalls a frame on many of them. Its size is the
            // frame's in the laid-out list, whatever an opening effect scales the dialog by for a moment.
            const Vec2 pixels = rect->Size() * canvas->ScaleFactor();
            const int width = std::max(1, static_cast<int>(std::ceil(pixels.x)));
            const int height = std::max(1, static_cast<int>(std::ceil(pixels.y)));
            if (TexturePtr texture = content::DownloadManager::ShownPicture(row.url, width, height)) {
                picture->color = Color(1.0f, 1.0f, 1.0f, 1.0f);
                picture->sprite = Sprite::Create(std::move(texture), Vec2(0.5f), PIXELS_PER_UNIT);
                picture->preserveAspect = true;
                picture->SetVerticesDirty();
            }
            row.pictured = true;
            decoded = true;
        } else if (!inView && row.pictured) {
            // Out of view a row lets go of its picture, so that what the list holds stays within the budget.
            picture->sprite = nullptr;
            picture->color = Color(1.0f, 1.0f, 1.0f, 0.0f);
            picture->SetVerticesDirty();
            row.pictured = false;
        }
    }
}

void ModalSeason::Clear() {
    if (m_itemList) {
        DestroyChildren(*m_itemList);
    }
}

void ModalSeason::Close() {
    HideAll();
}

}  // namespace quillora::episode
