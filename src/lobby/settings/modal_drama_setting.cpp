/*
 * Runs the settings dialogs of a drama and of one of its episodes, from which the player can reset
 * a saved story or delete downloaded files. The base class keeps the drama, asks for confirmation
 * and carries out both actions; the two derived dialogs choose the rows in LoadItems and the
 * episode to reset in ResetEpisodeId. Rows are built after Init has read the parameters, and again
 * in Resume, from the saves and files that exist at that moment. The one exception is the Resume
 * after a reset, which m_keepRows holds back once.
 */
#include "lobby/settings/modal_drama_setting.h"

#include "api/api_manager.h"
#include "data/master/master_data_manager.h"
#include "episode/game_manager.h"
#include "platform/scene/component_type.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/hosts/ui_manager.h"

namespace quillora::lobby {
namespace {

using data::MasterDataManager;
using episode::GameManager;
using episode::SaveFiles;

constexpr const char* RESET_ITEM = "Items/SettingItems/ResetItem";
constexpr const char* DELETE_ITEM = "Items/SettingItems/DeleteItem";
/// Long enough for the overlay to be seen, so that the rows do not change under a blink.
constexpr double DELETE_PAUSE_SECONDS = 0.5;

/// Both questions have a cancel that does nothing, so that the dialog shows both buttons.
void Confirm(const std::string& key, Action ok) {
    const Handle<ui::UIManager> lobby = ui::UIManager::Instance();
    // Without a lobby the question cannot be asked, so the action is dropped and not run
    // unconfirmed.
    if (!lobby) {
        Log::Error("There is no lobby to ask '{}' in", key);
        return;
    }
    lobby->ShowMessageModal(MasterDataManager::I18N(key), {}, std::move(ok), [] {});
}

}  // namespace

void DramaSettingModal::Describe(ComponentType<DramaSettingModal>& type) {
    type.Field("m_Content", &DramaSettingModal::m_Content)
        .Field("downloadAssetFirstFlg", &DramaSettingModal::downloadAssetFirstFlg)
        .Method("ResetPrologueProgress", &DramaSettingModal::ResetPrologueProgress)
        .Method("DeleteDramaFile", &DramaSettingModal::DeleteDramaFile);
}
REGISTER_COMPONENT(DramaSettingModal, ui::KSUIModal);

void DramaSettingModal::Init() {
    KSUIModal::Init();
    ClearObjects();
    m_drama = Data().Get<data::DramaMasterDataPtr>("DramaMasterData");
    // A missing drama leaves the dialog open but empty: LoadItems adds nothing, and HasSave and
    // HasAssets answer false.
    if (!m_drama) {
        Log::Error("{} was opened without a drama", Owner().Name());
    }
}

void DramaSettingModal::ExecuteAfterOneFrame() {
    KSUIModal::ExecuteAfterOneFrame();
    LoadItems();
}

void DramaSettingModal::Resume() {
    // The reset leaves the rows as they were, also when its overlay has gone; they change when the dialog is built
    // again.
    if (std::exchange(m_keepRows, false)) {
        return;
    }
    // LoadItems only appends, so without this each return to the dialog would repeat the rows.
    ClearObjects();
    LoadItems();
}

// Looks at the default slot only, the same one that the reset loads from.
bool DramaSettingModal::HasSave(std::int32_t episodeId) const {
    return m_drama && SaveFiles::ExistsSaveData(m_drama->DramaId, episodeId, GameManager::DEFAULT_SAVE_SLOT);
}

bool DramaSettingModal::HasAssets() const {
    return m_drama && SaveFiles::ExistAssets(m_drama->PackageName);
}

void DramaSettingModal::AddRow(const std::string& title, const std::string& item, Action cb) {
    AddSettingItem(title, item, std::move(cb));
    AddLine();
}

// Serves both dialogs despite its name: ResetEpisodeId gives the prologue in the drama's dialog
// and the episode itself in the episode's.
void DramaSettingModal::ResetPrologueProgress() {
    Confirm("EPISODE_DATA_RESET", Guard([this] {
                const std::int32_t episodeId = ResetEpisodeId();
                // The save is looked up once the player has agreed, not when the row was built, so
                // one that has gone in the meantime ends in a log entry and no request.
                const std::shared_ptr<episode::UserSaveData> save =
                    HasSave(episodeId)
                        ? SaveFiles::LoadSaveData(m_drama->DramaId, episodeId, GameManager::DEFAULT_SAVE_SLOT)
                        : nullptr;
                if (!save) {
                    Log::Info("There is no save of episode {} to reset", episodeId);
                    return;
                }
                // Has to be set before the overlay appears, so that the Resume that follows its
                // closing finds it.
                m_keepRows = true;
                const Handle<ui::KSUIBase> loading = ui::GlobalSceneManager::ShowLoading(true);
                // Success and failure both take the overlay down. The callbacks hold only its
                // handle, so they do not need this dialog to be there still.
                api::ApiManager::Instance()->RequestUserStoryReset(
                    *save, [loading] { ui::HideLoading(loading); }, [loading] { ui::HideLoading(loading); });
            }));
}

void DramaSettingModal::DeleteDramaFile() {
    // A task, not a routine: the overlay hides this dialog, and a hidden dialog's routines stop.
    Confirm("DRAMA_DATA_DELETE", Guard([this] { StartTask(DeleteAssets()); }));
}

Routine DramaSettingModal::DeleteAssets() {
    const Handle<ui::KSUIBase> loading = ui::GlobalSceneManager::ShowLoading(true);
    if (m_drama) {
        SaveFiles::DeleteAssets(m_drama->PackageName);
    }
    // The files are deleted before the wait; the pause only keeps the overlay in view.
    co_await Seconds(DELETE_PAUSE_SECONDS);
    ui::HideLoading(loading);
    // Rebuilds the rows by hand. HasAssets is asked again, so the delete row drops out once the
    // files are gone.
    Resume();
}

void ModalProductSetting::Describe(ComponentType<ModalProductSetting>& /*type*/) {}
REGISTER_COMPONENT(ModalProductSetting, DramaSettingModal);

std::int32_t ModalProductSetting::ResetEpisodeId() const {
    return m_drama ? m_drama->PrologueEpisodeId() : 0;
}

// With a save and files the rows are reset, line, delete, line; without a save they are line,
// delete, line; with neither, a single line.
void ModalProductSetting::LoadItems() {
    if (!m_drama) {
        return;
    }
    if (HasSave(m_drama->PrologueEpisodeId())) {
        // A drama with one episode has no separate prologue to speak of, so its row is titled as
        // an episode reset; from two episodes on it is the prologue reset.
        const char* title = m_drama->EpisodeList.size() > 1 ? "PROLOGUE_RESET" : "EPISODE_RESET";
        AddSettingItem(MasterDataManager::I18N(title), RESET_ITEM, Guard([this] { ResetPrologueProgress(); }));
    }
    // The separator comes also without the reset row above it.
    AddLine();
    if (HasAssets()) {
        AddRow(MasterDataManager::I18N("DATA_DELETE"), DELETE_ITEM, Guard([this] { DeleteDramaFile(); }));
    }
}

void ModalEpisodeSetting::Describe(ComponentType<ModalEpisodeSetting>& type) {
    type.Method("DownloadAllAssets", &ModalEpisodeSetting::DownloadAllAssets);
}
REGISTER_COMPONENT(ModalEpisodeSetting, DramaSettingModal);

// This dialog needs both records in its parameters: the base takes the drama, and the episode is
// read here. If either is missing, LoadItems adds no rows.
void ModalEpisodeSetting::Init() {
    DramaSettingModal::Init();
    m_episode = Data().Get<data::EpisodeMasterDataPtr>("EpisodeMasterData");
    if (!m_episode) {
        Log::Error("{} was opened without an episode", Owner().Name());
    }
}

std::int32_t ModalEpisodeSetting::ResetEpisodeId() const {
    return m_episode ? m_episode->EpisodeId : 0;
}

// Each row brings its own line through AddRow, so unlike the drama's dialog, this one shows no
// line when there is nothing to reset or delete.
void ModalEpisodeSetting::LoadItems() {
    if (!m_drama || !m_episode) {
        return;
    }
    if (HasSave(m_episode->EpisodeId)) {
        AddRow(MasterDataManager::I18N("EPISODE_RESET"), RESET_ITEM, Guard([this] { ResetPrologueProgress(); }));
    }
    // The episode's own dialog still frees the files of the whole drama: they are kept by drama, not by episode.
    if (HasAssets()) {
        AddRow(MasterDataManager::I18N("DATA_DELETE"), DELETE_ITEM, Guard([this] { DeleteDramaFile(); }));
    }
}

void ModalEpisodeSetting::DownloadAllAssets() {
    if (const Handle<ui::UIManager> lobby = ui::UIManager::Instance()) {
        lobby->ShowMessageModal(
            MasterDataManager::I18N("DOWNLOAD_ALL_ASSET"), {}, [] {}, [] {});
    }
}

}  // namespace quillora::lobby
