/*
 * Opens a dialog with one in-house ad and records its display and its first link click. Show is
 * the way in: it creates the dialog, then gives it the picture's address and the ad record. The
 * picture arrives asynchronously, so the dialog exists before its picture does. Init wires the
 * buttons to closing and to Jump, which needs the record that SetAdData stored.
 */
#include "commerce/ads/modal_ad.h"

#include "content/download/download_manager.h"
#include "data/analytics/analytics_data.h"
#include "foundation/extensions/objects.h"
#include "gameui/game_ui_manager.h"
#include "platform/device/link_opener.h"
#include "platform/render/sprite.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/button.h"
#include "platform/widgets/image.h"
#include "ui/hosts/global_scene_manager.h"
#include "ui/templates/template_paths.h"

namespace quillora::commerce {

void ModalAd::Describe(ComponentType<ModalAd>& type) {
    type.Field("BtnClose", &ModalAd::BtnClose)
        .Field("BtnClose2", &ModalAd::BtnClose2)
        .Field("BtnLink", &ModalAd::BtnLink)
        .Field("AdImage", &ModalAd::AdImage)
        .Method("Jump", &ModalAd::Jump);
}
REGISTER_COMPONENT(ModalAd, ui::KSUIModal);

void ModalAd::Show(const data::AdData& ad, const std::string& at, Action cb) {
    // The story shows one ad dialog at a time; the caller goes on as if this one had closed.
    if (const Handle<gameui::GameUIManager> story = gameui::GameUIManager::Instance();
        story && story->IsModalActivated(typeid(ModalAd))) {
        CallIfSet(cb);
        return;
    }
    // The flag is shared by all copies of the function below, so the close callback and the branch
    // for a dialog that did not open cannot both run `cb`.
    auto answered = std::make_shared<bool>(false);
    auto answer = [cb, answered] {
        if (!std::exchange(*answered, true)) {
            CallIfSet(cb);
        }
    };
    const Handle<ModalAd> modal = ui::GlobalSceneManager::ShowModal<ModalAd>(
        ui::ModalName::MODAL_AD(), {}, [answer](const ui::Params&) { answer(); }, true);
    if (!modal) {
        answer();
        return;
    }
    modal->LoadImage(ad.Image);
    modal->SetAdData(ad, at);
    data::MetricsAnalyticsData::PushData("ad", ad.PackageName + ";disp;" + at);
}

void ModalAd::SetAdData(const data::AdData& data, const std::string& at) {
    m_data = data;
    m_at = at;
}

void ModalAd::Init() {
    Remap();
    HideOnClick(BtnClose);
    HideOnClick(BtnClose2);
    if (BtnLink) {
        BtnLink->onClick.Connect(*this, [this] { Jump(); });
    }
    isJump = false;
}

// A reference is looked up by name just when it is still null, so one that was set beforehand
// keeps its object.
void ModalAd::Remap() {
    if (!BtnClose) {
        BtnClose = Child<Button>(Owner(), BTN_CLOSE);
    }
    if (!BtnClose2) {
        BtnClose2 = Child<Button>(Owner(), BTN_CLOSE2);
    }
    if (!BtnLink) {
        BtnLink = Child<Button>(Owner(), BTN_LINK);
    }
    if (!AdImage) {
        AdImage = Child<Image>(Owner(), AD_IMAGE);
    }
}

void ModalAd::LoadImage(const std::string& url) {
    if (AdImage) {
        AdImage->Owner().SetActive(false);
    }
    const Handle<ui::KSUIBase> loading = ui::GlobalSceneManager::ShowLoading(true);
    const Handle<content::DownloadManager> downloads = content::DownloadManager::Instance();
    if (!downloads) {
        ui::HideLoading(loading);
        return;
    }
    // The download can outlast the dialog, so the callback tests this handle before it touches the
    // image. Without a texture the image stays hidden, while the loading display is still taken
    // down.
    const Handle<ModalAd> self(this);
    downloads->DownloadTexture(
        url, {{"retry", 5}},
        [self, loading](const TexturePtr& texture) {
            ui::HideLoading(loading);
            if (!self || !self->AdImage || !texture) {
                return;
            }
            self->AdImage->sprite = Sprite::Create(texture);
            self->AdImage->Owner().SetActive(true);
        },
        [](float) {}, [loading] { ui::HideLoading(loading); });
}

// The link opens on each click, but isJump lets just the first one after Init into the analytics.
// Before SetAdData there is no record, and a click does nothing.
void ModalAd::Jump() {
    if (!m_data) {
        return;
    }
    // The address comes from the server: the opener refuses anything that is not a web or mail link.
    Shared<LinkOpener>().Open(m_data->Url);
    if (!isJump) {
        data::MetricsAnalyticsData::PushData("ad", m_data->PackageName + ";jump;" + m_at);
        isJump = true;
    }
}

}  // namespace quillora::commerce
