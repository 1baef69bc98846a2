/*
 * Decides when to ask the player for a star rating and handles the answer. IsOpenPopup weighs the
 * time since the last prompt against a saved reviewed flag, and OnCreate stores the new prompt
 * time. OnReview keeps the chosen count for OnSubmit, which sends a full rating on to the store
 * page and thanks the player for a lower one.
 */
#include "episode/dialogs/review_dialog.h"

#include "app/device_util.h"
#include "data/analytics/analytics_data.h"
#include "data/analytics/analytics_helper.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "foundation/time_util.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/button.h"
#include "platform/widgets/image.h"
#include "ui/hosts/global_scene_manager.h"

namespace quillora::episode {

void ModalReview::Describe(ComponentType<ModalReview>& type) {
    type.Field("stars", &ModalReview::stars)
        .Field("send", &ModalReview::send)
        .Field("defaultSprite", &ModalReview::defaultSprite)
        .Field("pressedSprite", &ModalReview::pressedSprite)
        .Method("OnReview", &ModalReview::OnReview)
        .Method("OnSubmit", &ModalReview::OnSubmit)
        .Method("OnCancel", &ModalReview::OnCancel);
}
REGISTER_COMPONENT(ModalReview, ui::KSUIModal);

// More than a query: once `resetInterval` has passed, it clears the reviewed flag and saves that,
// so a player who has reviewed can be asked again. Both comparisons are strict, so a wait of
// exactly `interval` is not yet enough. Without user data the answer is no.
bool ModalReview::IsOpenPopup() {
    const Handle<data::UserDataManager> user = data::UserDataManager::Instance();
    if (!user) {
        return false;
    }
    data::UserLocalData& local = user->UserLocal();
    const double since = TimeUtil::SecondsSinceEpoch() - local.LastPopupReviewAt;
    if (since > resetInterval) {
        local.IsReviewed = false;
        user->SaveUserLocalData();
    }
    return since > interval && !local.IsReviewed;
}

void ModalReview::OnCreate() {
    KSUIModal::OnCreate();
    // Showing the prompt is what restarts the wait, whatever the player then does with it.
    if (const Handle<data::UserDataManager> user = data::UserDataManager::Instance()) {
        user->UserLocal().LastPopupReviewAt = TimeUtil::SecondsSinceEpoch();
        user->SaveUserLocalData();
    }
}

// Starts with no stars chosen and sending disabled until OnReview receives a count above 0.
void ModalReview::Init() {
    KSUIModal::Init();
    starNum = 0;
    if (send) {
        send->SetInteractable(false);
    }
}

void ModalReview::OnReview(int star) {
    starNum = star;
    if (send) {
        send->SetInteractable(star > 0);
    }
    for (size_t i = 0; i < stars.size(); ++i) {
        const Handle<Image> image = stars[i] ? stars[i]->Owner().GetComponent<Image>() : nullptr;
        if (image) {
            // `star` is a count and `i` starts at 0, so a rating of 3 gives the pressed sprite to
            // stars 0, 1 and 2 and the default sprite to the rest.
            image->sprite = static_cast<int>(i) < star ? pressedSprite : defaultSprite;
        }
    }
}

void ModalReview::OnSubmit() {
    auto record = std::make_shared<data::ReviewAnalyticsData>();
    record->star = starNum;
    if (starNum == MAX_STARS) {
        data::AnalyticsHelper::PushData(record);
        if (const Handle<data::UserDataManager> user = data::UserDataManager::Instance()) {
            // Set only for a full rating. After a lower one the flag stays as it was, so the
            // prompt may return once `interval` has passed.
            user->UserLocal().IsReviewed = true;
            user->SaveUserLocalData();
        }
        Hide();
        app::DeviceUtil::OpenStoreUrl();
        return;
    }
    // Nothing chosen means nothing is recorded and the dialog stays open.
    if (starNum == 0) {
        return;
    }
    const Handle<ModalReview> self(*this);
    // The dialog closes from the message's callback, so its handle is tested in case it has gone
    // by then. The rating itself is pushed without waiting for that.
    ui::GlobalSceneManager::ShowMessageModal(data::MasterDataManager::I18N("REVIEW_THANK_YOU_MESSAGE"), "", [self] {
        if (self) {
            self->Hide();
        }
    });
    data::AnalyticsHelper::PushData(record);
}

// Records no rating. The wait for the next prompt already began in OnCreate.
void ModalReview::OnCancel() {
    Hide();
}

}  // namespace quillora::episode
