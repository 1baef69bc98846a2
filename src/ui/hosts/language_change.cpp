/*
 * Lets the player pick a language from a list dialog and carries the choice through to the server.
 * ShowChangeLanguage hands the dialog's index to OnLanguageSelected, which turns it back into an
 * entry for ChangeLanguage. That runs a chain of callbacks: upload the save, ask for the language,
 * delete the save files, then call onChanged or reload the login scene. The loading dialog stays
 * up over the whole chain, and each way out of it hides it.
 */
#include "api/api_manager.h"
#include "data/master/master_data_manager.h"
#include "episode/game_manager.h"
#include "ui/dialogs/modal_list.h"
#include "ui/hosts/global_scene_manager.h"

namespace quillora::ui {
namespace {

void OnLanguageSelected(const std::vector<data::LanguageMasterDataPtr>& languages, int index, const Action& onChanged) {
    // std::ssize is signed, so a negative index is compared as such. With three languages 0 to 2
    // pass, while -1 and 3 are logged and dropped.
    if (index < 0 || index >= std::ssize(languages)) {
        Log::Error("There is no language {} among {}", index, languages.size());
        return;
    }
    GlobalSceneManager::ChangeLanguage(languages[index], onChanged);
}

}  // namespace

void GlobalSceneManager::ChangeLanguage(const data::LanguageMasterDataPtr& picked, const Action& onChanged) {
    if (!picked) {
        return;
    }
    Log::Info("Lang selected:{}", picked->Title.value_or(""));
    const Handle<data::MasterDataManager> master = data::MasterDataManager::Instance();
    // Picking the language already in use ends here: nothing is uploaded or deleted, and onChanged
    // is not called.
    if (master && master->CurrentLanguage() == picked) {
        return;
    }
    const Handle<episode::GameManager> game = episode::GameManager::Instance();
    const Handle<api::ApiManager> api = api::ApiManager::Instance();
    if (!game || !api) {
        Log::Error("The language cannot change without the play and the server");
        return;
    }
    const Handle<KSUIBase> loading = GlobalSceneManager::ShowLoading(true);
    // Play only writes the save to the file; an upload sends what is marked, and the saves are deleted below.
    if (game->LoadedSaveData) {
        game->LoadedSaveData->SetDirty(true);
    }
    // Copied out because the callbacks may run after the reference to picked has gone.
    const std::int32_t languageId = picked->LanguageId;
    game->RequestSaveData(
        [loading, languageId, onChanged] {
            const Handle<api::ApiManager> api = api::ApiManager::Instance();
            if (!api) {
                HideLoading(loading);
                return;
            }
            // Sent only once the save has gone through, and the files are deleted only once this
            // succeeds, so a failure of either request leaves them in place.
            api->RequestLanguageSelect(
                languageId,
                [loading, onChanged] {
                    if (const Handle<episode::GameManager> game = episode::GameManager::Instance()) {
                        game->SetOutGameFlg();
                    }
                    episode::SaveFiles::DeleteAllSaveData();
                    HideLoading(loading);
                    if (onChanged) {
                        onChanged();
                    } else {
                        GlobalSceneManager::ReloadLoginScene();
                    }
                },
                [loading] { HideLoading(loading); });
        },
        [loading] { HideLoading(loading); });
}

void GlobalSceneManager::ShowChangeLanguage(Action onChanged) {
    const Handle<data::MasterDataManager> master = data::MasterDataManager::Instance();
    if (!master) {
        Log::Error("The languages are not known");
        return;
    }
    std::vector<data::LanguageMasterDataPtr> languages = master->LanguageList();
    std::vector<std::string> titles;
    titles.reserve(languages.size());
    // A language without a title still gets an empty entry, so position i in the dialog remains
    // languages[i].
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
