#include "data/master/master_data_manager.h"
#include "ui/dialogs/modal_list.h"
#include "ui/hosts/global_scene_manager.h"

namespace quillora::ui {
namespace {

void OnLanguageSelected(const std::vector<data::LanguageMasterDataPtr>& languages, int index, const Action& onChanged) {
    if (index < 0 || index >= std::ssize(languages)) {
        Log::Error("There is no language {} among {}", index, languages.size());
        return;
    }
    const data::LanguageMasterDataPtr& picked = languages[index];
    Log::Info("Lang selected:{}", picked->Title.value_or(""));
    const Handle<data::MasterDataManager> master = data::MasterDataManager::Instance();
    if (master && master->CurrentLanguage() == picked) {
        return;
    }
    // TODO(episode): GlobalSceneManager::ShowLoading(true); mark GameManager::LoadedSaveData dirty before the upload,
    // as the pause handler does, so that the chapter's progress is sent; then GameManager::RequestSaveData(on success:
    // the request below; on failure: HideLoading and stop, keeping the saves)
    // TODO(api): ApiManager::RequestLanguageSelect(picked->LanguageId), and on its success: GameManager::SetOutGameFlg,
    // GameManager::DeleteAllSaveData, HideLoading, then onChanged or else GlobalSceneManager::ReloadLoginScene; on its
    // failure HideLoading with nothing changed
    static_cast<void>(onChanged);
    Log::Warning("Changing the language needs the server's client");
}

}  // namespace

void GlobalSceneManager::ShowChangeLanguage(Action onChanged) {
    const Handle<data::MasterDataManager> master = data::MasterDataManager::Instance();
    if (!master) {
        Log::Error("The languages are not known");
        return;
    }
    std::vector<data::LanguageMasterDataPtr> languages = master->LanguageList();
    std::vector<std::string> titles;
    for (const data::LanguageMasterDataPtr& language : languages) {
        titles.push_back(language->Title.value_or(""));
    }
    const data::LanguageMasterDataPtr fallback = master->GetDefaultLanguage();
    ModalList::Show(
        data::MasterDataManager::I18N("CHOOSE_LANGUAGE"), std::move(titles), "",
        fallback ? fallback->Title.value_or("") : "",
        [languages = std::move(languages), onChanged = std::move(onChanged)](int index) {
            OnLanguageSelected(languages, index, onChanged);
        },
        true, true);
}

}  // namespace quillora::ui
