#pragma once

#include <string>

#include "data/user/ad_records.h"
#include "ui/elements/ksui_modal.h"

namespace quillora::inline platform {
class Button;
class Image;
}  // namespace quillora::inline platform

namespace quillora::commerce {

/// One in-house ad: its downloaded picture, a link to what it advertises, and close buttons. It records its display
/// and its first link click, and tells whoever asked for the ad when it closes.
class ModalAd : public ui::KSUIModal {
public:
    static constexpr const char* BTN_CLOSE = "BtnClose";
    static constexpr const char* BTN_CLOSE2 = "close";
    static constexpr const char* BTN_LINK = "BtnLink";
    static constexpr const char* AD_IMAGE = "AdImage";

    static void Describe(ComponentType<ModalAd>& type);

    /// `cb` runs once: when the dialog closes, or at once when none opens.
    static void Show(const data::AdData& ad, const std::string& at, Action cb);
    void SetAdData(const data::AdData& data, const std::string& at);
    void LoadImage(const std::string& url);
    void Jump();

    void Init() override;
    void Remap() override;

    Handle<Button> BtnClose;
    Handle<Button> BtnClose2;
    Handle<Button> BtnLink;
    Handle<Image> AdImage;

private:
    std::optional<data::AdData> m_data;
    std::string m_at;
    bool isJump = false;
};

}  // namespace quillora::commerce
