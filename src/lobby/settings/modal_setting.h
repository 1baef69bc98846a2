#pragma once

#include "lobby/settings/setting_item.h"
#include "ui/elements/ksui_modal.h"

namespace quillora::lobby {

/// The lobby's settings menu: the account, the language when there is a choice, the maker's social pages, the terms,
/// the privacy policy, contact, and in a development build the debug tools.
class ModalSetting : public ui::KSUIModal {
public:
    static constexpr const char* FACEBOOK = "Facebook";
    static constexpr const char* INSTAGRAM = "Instagram";
    static constexpr const char* DEBUG_OPTIONS = "Debug Options";
    /// Below the maker's website.
    static constexpr const char* TERMS_PATH = "ja/terms";
    static constexpr const char* PRIVACY_POLICY_PATH = "en/privacy-poilicy";

    static void Describe(ComponentType<ModalSetting>& type);

    void Init() override;
    void ExecuteAfterOneFrame() override;
    /// The debug row follows the build, whatever the argument says.
    void LoadItems(bool debugOpts);
    void ClearObjects() { m_rows.ClearObjects(); }
    const std::vector<Handle<Object>>& Rows() const { return m_rows.Objects(); }

    Handle<Object> m_Content;

private:
    void AddRow(const std::string& title, const std::string& item, Action cb);

    SettingRows m_rows;
};

/// The account: the player's id, which a tap copies, and the e-mail address that the server keeps for them.
class ModalUserSetting : public ui::KSUIModal {
public:
    static constexpr const char* ID_PREFIX = "ID : ";

    static void Describe(ComponentType<ModalUserSetting>& type);

    void Init() override;
    void ExecuteAfterOneFrame() override;
    void Resume() override;
    void LoadItems();
    void ClearObjects() { m_rows.ClearObjects(); }
    const std::vector<Handle<Object>>& Rows() const { return m_rows.Objects(); }

    Handle<Object> m_Content;

private:
    void CopyIdentifier() const;
    void AskForEmail() const;
    static void SendEmail(const std::string& address);

    SettingRows m_rows;
};

}  // namespace quillora::lobby
