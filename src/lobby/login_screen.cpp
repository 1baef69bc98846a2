/*
 * Shows the splash picture and leads the user from the platform's sign-in to the app's first
 * scene. OnStart lays out the canvases and starts Login, which repeats until there is a token and
 * then goes through LanguageSelect, or straight to KestruneLogin for an initialised user. From
 * there the steps are chained by callbacks: each hands `onFinish` on to the next, down to
 * OnLoginChainComplete, and a request's second callback runs its own step again. The screen also
 * registers itself as the modal interface and opens its dialogs under m_modalObj.
 */
#include "lobby/login_screen.h"

#include "api/api_manager.h"
#include "api/network/network_define.h"
#include "api/network/network_manager.h"
#include "api/signin/login_manager.h"
#include "app/app_manager.h"
#include "app/device_util.h"
#include "app/standalone_config_asset.h"
#include "commerce/services/apps_flyer_helper.h"
#include "data/i18n/built_in_texts.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "platform/device/input.h"
#include "platform/device/settings.h"
#include "platform/scene/component_type.h"
#include "platform/scene/resources.h"
#include "platform/scene/world.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "ui/dialogs/modal_list.h"
#include "ui/elements/ksui_manager.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/templates/template_manager.h"

namespace quillora::lobby {
namespace {

using data::MasterDataManager;

constexpr const char* REQUIRED_FREE_SPACE = "required_free_space";
constexpr const char* NOT_ENOUGH_AVAILABLE_SPACE = "NOT_ENOUGH_AVAILABLE_SPACE";

bool AnyPress() {
    return Input::AnyDown() || Input::TouchCount() > 0;
}

std::vector<std::string> TitlesOf(const auto& languages) {
    std::vector<std::string> titles;
    titles.reserve(std::size(languages));
    for (const auto& language : languages) {
        // A language without a title still gets an entry. The dialog answers with an index into
        // this list, and a gap would shift every language behind it.
        titles.push_back(language->Title.value_or(""));
    }
    return titles;
}

}  // namespace

void LoginScreen::Describe(ComponentType<LoginScreen>& type) {
    type.Field("m_WindowWrapObj", &LoginScreen::m_WindowWrapObj)
        .Field("m_modalObj", &LoginScreen::m_modalObj)
        .Field("m_retryHint", &LoginScreen::m_retryHint);
}
REGISTER_COMPONENT(LoginScreen, ui::KSUIWindow);

void LoginScreen::OnCreate() {
    // Done at creation and not in OnStart, which may return early, so the picture does not depend
    // on whether signing in is possible.
    LoadSplashScreen();
}

void LoginScreen::PrefetchSplashScreen() {
    // LoadSplashScreen loads the same SPLASH_SCREEN, and the two must go on naming one asset for
    // the early fetch to be of use.
    Texture::Prefetch(SPLASH_SCREEN);
}

void LoginScreen::LoadSplashScreen() {
    if (!ui::TemplateManager::Instance()) {
        Log::Warning("The splash picture needs the template manager");
        return;
    }
    const Handle<Object> splash = ui::TemplateManager::LoadTemplate(ui::ENGINE_V1_COMPONENT::SPLASH_SCREEN(), Owner());
    if (!splash) {
        return;
    }
    // Behind everything else of the screen.
    splash->SetSiblingIndex(0);
    const Handle<Object> picture = splash->Find("Picture");
    // The template may lack the child or its image. The splash then stays as the template made it.
    if (const Handle<Image> image = picture ? picture->GetComponent<Image>() : Handle<Image>()) {
        image->sprite = Resources::Load<Sprite>(SPLASH_SCREEN);
    }
}

bool LoginScreen::CanSignIn() {
    // The steps after this check call Instance() on these managers without testing it again, so a
    // manager that a new step uses in that way belongs in this list.
    const bool managers = api::LoginManager::Instance() && api::NetworkManager::Instance() &&
                          api::ApiManager::Instance() && MasterDataManager::Instance() &&
                          data::UserDataManager::Instance() && app::AppManager::Instance();
    if (!managers) {
        Log::Warning("The login screen needs the app's managers to sign in, and waits");
        return false;
    }
    if (Shared<Settings>().GetString("api_host").empty()) {
        Log::Warning("There is no server to sign in to: the setting api_host is empty");
        return false;
    }
    return true;
}

void LoginScreen::OnStart() {
    // Every canvas of the scene, all of which exist by now, is laid out for the drama's own size, and a portrait drama
    // keeps its height on every window, a landscape one its width: so the dialogs over the screen fit a wide window
    // as the screen does.
    const app::StandaloneConfigAsset& config = app::StandaloneConfigAsset::current();
    const bool portrait = config.isPortrait;
    for (const Handle<Object>& scene : Shared<World>().Scenes()) {
        // Finds the scene that holds this very screen, and leaves the canvases of the other scenes
        // as they are.
        if (std::ranges::count(scene->GetComponentsInChildren<LoginScreen>(), Handle<LoginScreen>(*this)) == 0) {
            continue;
        }
        // Inactive canvases are included, so one that is switched on later already has the right
        // size.
        for (const Handle<CanvasScaler>& scaler :
             scene->GetComponentsInChildren<CanvasScaler>(Search::IncludeInactive)) {
            scaler->referenceResolution = config.defaultResolution;
            scaler->matchWidthOrHeight = portrait ? 1.0f : 0.0f;
        }
    }
    // Without a way to sign in this screen is only a picture, and opens no dialog for anybody.
    if (!CanSignIn()) {
        return;
    }
    Init();
    // Login opens its loading dialog through GlobalSceneManager, so the screen has to be
    // registered there before the task starts.
    ui::GlobalSceneManager::RegisterModalInterface(*this);
    ui::KSUIManager::InitBaseRoutine(*this);
    StartTask(Login());
}

Routine LoginScreen::Login() {
    // Each turn is one whole attempt, from the platform's sign-in to the token. Only a token leads
    // out of the loop; without one it waits for a press and starts over.
    while (true) {
        const Handle<ui::KSUIBase> loading = ui::GlobalSceneManager::ShowLoading(true);
        const auto type = app::DeviceUtil::IsGoogleServicesUnsupported() ? api::LoginManager::LoginType::NONE
                                                                         : api::LoginManager::LoginType::GGPS;
        // Whether the platform signed us in changes nothing: the token is what counts.
        co_await api::LoginManager::Instance()->PlatformLogin(type);
        const bool authed = co_await api::LoginManager::Instance()->OauthLogin();
        // Hidden before the result is looked at, so the dialog is gone on both ways, and neither
        // the retry hint nor the language window has to share the screen with it.
        ui::HideLoading(loading);
        if (authed) {
            const Action onFinish = Guard([this] { OnLoginChainComplete(); });
            // A user who is already initialised skips the choice of language. Both ways meet again
            // in KestruneLogin.
            if (api::NetworkManager::Instance()->IsInitializedUser()) {
                KestruneLogin(onFinish);
            } else {
                LanguageSelect(onFinish);
            }
            co_return;
        }
        // The press that confirmed the error dialog must not count as the one that asks again.
        co_await NextFrame();
        ShowRetryHint(true);
        co_await Until(AnyPress);
        ShowRetryHint(false);
    }
}

void LoginScreen::ShowRetryHint(bool shown) {
    // The hint is optional. Without it Login still waits for the press, only unannounced.
    if (!m_retryHint) {
        return;
    }
    if (shown) {
        m_retryHint->SetText(MasterDataManager::I18N(data::BuiltInTexts::TAP_TO_RETRY));
    }
    // The text is set before the object is switched on, so the hint does not appear with old
    // words.
    m_retryHint->Owner().SetActive(shown);
}

void LoginScreen::LanguageSelect(Action onFinish) {
    const Languages languages = MasterDataManager::Instance()->LanguageList();
    // A list that is already at hand saves the request.
    if (!languages.empty()) {
        OfferLanguages(languages, std::move(onFinish));
        return;
    }
    api::ApiManager::Instance()->RequestLanguageList(
        Guard([this, onFinish] {
            const Languages listed = MasterDataManager::Instance()->LanguageList();
            // An answer that leaves the list empty is treated like a failure: the message's button
            // starts LanguageSelect again, and `onFinish` goes along so that the chain is not
            // lost.
            if (listed.empty()) {
                ui::GlobalSceneManager::ShowMessageModal(
                    MasterDataManager::I18N(api::NetworkMessage::NETWORK_DEFAULT_ERROR), {},
                    Guard([this, onFinish] { LanguageSelect(onFinish); }));
                return;
            }
            OfferLanguages(listed, onFinish);
        }),
        Guard([this, onFinish] { LanguageSelect(onFinish); }));
}

void LoginScreen::OfferLanguages(const Languages& languages, Action onFinish) {
    // A single language leaves nothing to choose, so it is sent at once and no window opens.
    if (languages.size() == 1) {
        RequestLanguageSelect(languages.front()->LanguageId, std::move(onFinish));
        return;
    }
    // SendLanguageChoice calls this only after the server has taken the choice, so KestruneLogin
    // does not run ahead of it.
    ShowLanguageWindow(Guard([this, onFinish] { KestruneLogin(onFinish); }));
}

void LoginScreen::RequestLanguageSelect(std::int32_t languageId, Action onFinish) {
    const Handle<ui::KSUIBase> loading = ui::GlobalSceneManager::ShowLoading(true);
    api::ApiManager::Instance()->RequestLanguageSelect(languageId, Guard([this, loading, onFinish] {
                                                           ui::HideLoading(loading);
                                                           HideLanguageWindow();
                                                           KestruneLogin(onFinish);
                                                       }),
                                                       Guard([this, loading, languageId, onFinish] {
                                                           // The dialog of this attempt is hidden before the
                                                           // next one opens its own. Otherwise each failure
                                                           // would leave one more on the screen.
                                                           ui::HideLoading(loading);
                                                           RequestLanguageSelect(languageId, onFinish);
                                                       }));
}

void LoginScreen::ShowLanguageWindow(Action onClose) {
    const Languages languages = MasterDataManager::Instance()->LanguageList();
    const auto current = MasterDataManager::Instance()->GetDefaultLanguage();
    // The callback keeps the list whose titles are shown, so the index it receives fits that list
    // even if the manager's list changes meanwhile. The current language is passed as a title, not
    // an index, and as an empty Param when there is none. Hiding is not allowed because the
    // sign-in goes on only through onSelect.
    ui::Params params{
        {"message", CHOOSE_LANGUAGE},
        {"defaultValue", current ? ui::Param(current->Title.value_or("")) : ui::Param()},
        {"onSelect", ui::IndexCallback(Guard(
                         [this, languages, onClose](int index) { SendLanguageChoice(languages, index, onClose); }))},
        {"options", TitlesOf(languages)},
        {"allowHide", false},
    };
    ShowModal(ui::ModalName::MODAL_LIST(), params, {}, true);
}

void LoginScreen::SendLanguageChoice(Languages languages, int index, Action onClose) {
    // Of three languages only 0 to 2 pass. Any other index is logged and dropped: nothing is sent,
    // and `onClose` is not called.
    if (index < 0 || index >= std::ssize(languages)) {
        Log::Warning("There is no language at {} of the {} offered", index, languages.size());
        return;
    }
    const std::int32_t languageId = languages[index]->LanguageId;
    const Handle<ui::KSUIBase> loading = ui::GlobalSceneManager::ShowLoading(true);
    api::ApiManager::Instance()->RequestLanguageSelect(languageId, Guard([loading, onClose] {
                                                           ui::HideLoading(loading);
                                                           CallIfSet(onClose);
                                                       }),
                                                       Guard([this, loading, languages, index, onClose] {
                                                           ui::HideLoading(loading);
                                                           // Sends the same choice again, with the list and
                                                           // index it was made from, so the user need not pick
                                                           // twice.
                                                           SendLanguageChoice(languages, index, onClose);
                                                       }));
}

void LoginScreen::HideLanguageWindow() {
    if (m_languageWindow) {
        m_languageWindow->Hide();
    }
}

void LoginScreen::KestruneLogin(Action onFinish) {
    const Handle<ui::KSUIBase> loading = ui::GlobalSceneManager::ShowLoading(true);
    api::ApiManager::Instance()->RequestLogin(Guard([this, loading, onFinish] {
                                                  ui::HideLoading(loading);
                                                  // When the texts can be loaded locally, this runs
                                                  // `onFinish` before it returns, so the timers below
                                                  // are started after OnLoginChainComplete has run.
                                                  // Code put between the two must not count on the
                                                  // chain still being open.
                                                  RequestI18nMaster(onFinish);
                                                  data::UserDataManager::Instance()->ActivateAllTimer();
                                              }),
                                              Guard([this, loading, onFinish] {
                                                  ui::HideLoading(loading);
                                                  KestruneLogin(onFinish);
                                              }));
}

void LoginScreen::RequestI18nMaster(Action onFinish) {
    // The language is taken from the user's status, which is why this step follows the login
    // request. A retry reads it anew.
    const std::int32_t languageId = data::UserDataManager::Instance()->UserStatus().LanguageId;
    if (MasterDataManager::Instance()->LoadLocalI18n(languageId)) {
        CallIfSet(onFinish);
        return;
    }
    api::ApiManager::Instance()->RequestI18nMaster(languageId, Guard([onFinish] { CallIfSet(onFinish); }),
                                                   Guard([this, onFinish] { RequestI18nMaster(onFinish); }));
}

void LoginScreen::OnLoginChainComplete() {
    const int required = MasterDataManager::Instance()->GetIntConstant(REQUIRED_FREE_SPACE, 1);
    commerce::AppsFlyerHelper::SendLoginInit();
    const auto openFirstScene = [] { app::AppManager::Instance()->OpenFirstScene(); };
    // Exactly the required space is enough: with 500 required, 500 opens the scene at once and 499
    // shows the message first. Both ways end in the same openFirstScene.
    if (app::DeviceUtil::GetAvailableSpace() >= required) {
        openFirstScene();
        return;
    }
    // Too little room only warns: the downloads will tell when they fail.
    ui::GlobalSceneManager::ShowMessageModal(MasterDataManager::I18N(NOT_ENOUGH_AVAILABLE_SPACE), {},
                                             Guard(openFirstScene));
}

void LoginScreen::HideLoading(Action onHide) {
    // With no dialog to hide, the action runs at once, so a caller that continues in it is not
    // left waiting.
    if (!m_loading) {
        CallIfSet(onHide);
        return;
    }
    m_loading->Hide(std::move(onHide));
}

void LoginScreen::ShowMessageModal(const std::string& message, const std::string& /*title*/, Action cbOk,
                                   Action /*cbCancel*/, bool /*hideOtherModals*/) {
    // Of the arguments only the message and the confirming action reach the dialog. A title or a
    // cancel action given here has no effect.
    ShowModal(ui::ModalName::MODAL_MESSAGE(), {{"cbOk", cbOk}, {"message", message}}, {}, false);
}

void LoginScreen::ShowShop(ui::Params /*param*/) {}

Handle<ui::KSUIBase> LoginScreen::ShowLoading(bool /*hideOtherModals*/) {
    // m_loading remembers just the latest dialog, for HideLoading. The steps of the sign-in
    // instead keep the handle that they were given and hide that one.
    m_loading = ui::KSUIManager::LoadUIBase(ui::ModalName::MODAL_LOADING(), m_modalObj, {}, false);
    if (m_loading) {
        ui::KSUIManager::InitialiseUI(*m_loading, {});
    }
    return m_loading;
}

Handle<ui::KSUIBase> LoginScreen::ShowModal(const std::string& name, ui::Params param, ui::ResultCallback /*callback*/,
                                            bool /*hideOtherModals*/) {
    // The callback is not used. Answers come back through the actions inside `param`, such as
    // "cbOk" or "onSelect", so a caller has to put them there.
    return ui::KSUIManager::LoadUIBase(name, m_modalObj, param, true);
}

}  // namespace quillora::lobby
