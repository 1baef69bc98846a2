#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/i18n/i18n_records.h"
#include "platform/widgets/text.h"
#include "ui/elements/ksui_kinds.h"
#include "ui/hosts/modal_interface.h"

namespace quillora::lobby {

/// The first screen of every start: it shows the splash picture, opens the dialogs of the scene while it is current,
/// and signs the player in (token, the language on the first run, the login batch, the texts of the language), after
/// which the app opens its drama. Every step asks again after a failure, once its error dialog has been confirmed.
class LoginScreen : public ui::KSUIWindow, public ui::IModalInterface {
public:
    static constexpr const char* SPLASH_SCREEN = "Custom/res/splash";
    /// The only text shown before any catalogue has been loaded, so it cannot come from one.
    static constexpr const char* CHOOSE_LANGUAGE = "Choose your language";

    static void Describe(ComponentType<LoginScreen>& type);
    /// Starts decoding the splash picture while the app is still opening its window, which the first screen then
    /// shows without waiting for it.
    static void PrefetchSplashScreen();

    /// One attempt at the token after the other, each after a key, click or touch, until one succeeds; then the
    /// language on a first run, or the login at once. While it waits for the press, the screen says what it is for.
    Routine Login();
    void LanguageSelect(Action onFinish);
    void RequestLanguageSelect(std::int32_t languageId, Action onFinish);
    void ShowLanguageWindow(Action onClose);
    void HideLanguageWindow();
    void KestruneLogin(Action onFinish);
    void RequestI18nMaster(Action onFinish);
    void OnLoginChainComplete();
    void HideLoading(Action onHide);

    // The scene's dialogs, stacked in its modal layer as they come: no numbers, no overlay, nobody hidden.
    /// Only the message and OK: a title or a cancel action is dropped.
    void ShowMessageModal(const std::string& message, const std::string& title, Action cbOk, Action cbCancel,
                          bool hideOtherModals) override;
    /// There is no shop before the player has signed in.
    void ShowShop(ui::Params param) override;
    Handle<ui::KSUIBase> ShowLoading(bool hideOtherModals) override;
    Handle<ui::KSUIBase> ShowModal(const std::string& name, ui::Params param, ui::ResultCallback callback,
                                   bool hideOtherModals) override;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    using Languages = std::vector<std::shared_ptr<data::LanguageMasterData>>;

    void LoadSplashScreen();
    void ShowRetryHint(bool shown);
    /// Whether the managers and the server address that the sign-in needs are there; it says what is missing.
    static bool CanSignIn();
    /// The answer of the language dialog: the choice is read from the list that it showed.
    void SendLanguageChoice(Languages languages, int index, Action onClose);
    /// A list request that brings no language is treated as a failed one: its message, then a new try.
    void OfferLanguages(const Languages& languages, Action onFinish);

    Handle<Object> m_WindowWrapObj;
    /// The line that asks for a tap after a failed sign-in.
    Handle<Text> m_retryHint;
    /// The scene's modal layer, parent of every dialog and overlay that this screen opens.
    Handle<Object> m_modalObj;
    /// Never set: the language dialog closes itself once an answer is chosen.
    Handle<ui::KSUIBase> m_languageWindow;
    /// The overlay opened last.
    Handle<ui::KSUIBase> m_loading;
};

}  // namespace quillora::lobby
