/*
 * Shows rewarded videos and an offer wall through several ad networks, and reduces their different
 * events to a success or failure callback. Init connects the handlers; ShowRewardedVideo and
 * RequestOfferWall then store the caller's callbacks and start a network, whose events later reach
 * the handlers that call them. One pair of callbacks is held for each of the two kinds, so a new
 * request replaces the pair of the last. ShowAdData stands apart: it draws one of the user's own
 * ad entries by weight and shows it in a modal.
 */
#include "commerce/ads/ad_manager.h"

#include <numeric>

#include "app/device_util.h"
#include "app/standalone_config_asset.h"
#include "commerce/ads/modal_ad.h"
#include "data/user/user_data_manager.h"
#include "platform/core/random.h"
#include "platform/scene/component_type.h"
#include "platform/services/ad_networks.h"

namespace quillora::commerce {
namespace {

// Decides whether an AdMob interstitial is created, reported as available or chosen for a rewarded
// video.
bool WithoutGoogle() {
    return app::DeviceUtil::IsGoogleServicesUnsupported();
}

}  // namespace

REGISTER_COMPONENT(AdManager, Component);

void AdManager::OnCreate() {
    // A duplicate never reaches Init, so the shared networks are not connected to it.
    if (!RemoveIfDuplicate()) {
        Init();
    }
}

void AdManager::Init() {
    // The ids are read first because the AdMob request and the engine's Initialize below use them.
    // A configuration that cannot be read is only logged, and the rest of the setup still runs.
    try {
        const app::StandaloneConfigAsset& config = app::StandaloneConfigAsset::current();
        engineAdsGameId = config.engineAdsGameId;
        adUnitId = config.adMobRewVideoId;
    } catch (const std::exception& error) {
        Log::Warning("AdManager: no ad ids: {}", error.what());
    }
    TapjoyInit();
    PrepareAdmobRequest();
    EngineAds& engine = Shared<EngineAds>();
    if (engine.IsSupported()) {
        // The handlers are connected before Initialize, so that an event raised while the network
        // starts finds them in place.
        engine.onReady.Connect(*this, [](const std::string& id) { Log::Info("OnEngineAdsReady: {}", id); });
        engine.onError.Connect(*this,
                               [](const std::string& message) { Log::Info("OnEngineAdsDidError: {}", message); });
        engine.onStart.Connect(*this, [](const std::string& id) { Log::Info("OnEngineAdsDidStart: {}", id); });
        engine.onFinish.Connect(*this, [this](const std::string&, int result) { HandleShowResult(result); });
        engine.Initialize(engineAdsGameId, false);
    }
}

void AdManager::TapjoyInit() {
    OfferWallNetwork& tapjoy = Shared<OfferWallNetwork>();
    // Only this event sets isTapjoyConnected. Until it arrives, videos and offer walls asked of
    // this network fail at once.
    tapjoy.onConnectSuccess.Connect(*this, [this] { HandleConnectSuccess(); });
    tapjoy.onConnectFailure.Connect(*this, [] {});
    tapjoy.onRequestSuccess.Connect(*this, [this](const std::string& placement, bool content) {
        HandlePlacementRequestSuccess(placement, content);
    });
    tapjoy.onRequestFailure.Connect(*this, [this](const std::string& placement, const std::string& error) {
        HandlePlacementRequestFailure(placement, error);
    });
    tapjoy.onContentReady.Connect(
        *this, [](const std::string& placement) { Shared<OfferWallNetwork>().IsContentAvailable(placement); });
    tapjoy.onContentShow.Connect(*this, [](const std::string&) {});
    tapjoy.onContentDismiss.Connect(*this,
                                    [this](const std::string& placement) { HandlePlacementContentDismiss(placement); });
    tapjoy.onVideoComplete.Connect(*this, [this](const std::string& placement) { HandleOnVideoComplete(placement); });
    // Purchase and reward requests are completed as soon as they arrive; nothing is granted to the
    // user here.
    tapjoy.onPurchaseRequest.Connect(*this, [](const std::string&, const std::string& request) {
        Shared<OfferWallNetwork>().CompleteActionRequest(request);
    });
    tapjoy.onRewardRequest.Connect(*this, [](const std::string&, const std::string& request) {
        Shared<OfferWallNetwork>().CompleteActionRequest(request);
    });
    tapjoy.onEarnedCurrency.Connect(
        *this, [](const std::string&, int) { Shared<OfferWallNetwork>().ShowDefaultEarnedCurrencyAlert(); });
}

// Replaces the interstitial with a new one and starts loading it. It runs at start, after an ad
// was closed or paid, and again some time after a failed load. Where Google services are
// unsupported the pointer is never set, which is why its users test it first.
void AdManager::PrepareAdmobRequest() {
    if (WithoutGoogle()) {
        return;
    }
    adMobInterstitial = Shared<InterstitialNetwork>().Create(adUnitId);
    adMobInterstitial->onClosed.Connect(*this, [this] { HandleAdMobClosed(); });
    adMobInterstitial->onPaid.Connect(*this, [this] { HandleAdMobPaid(); });
    adMobInterstitial->onFailedToLoad.Connect(*this,
                                              [this](const std::string& error) { HandleAdMobFailedToLoad(error); });
    adMobInterstitial->Load();
}

std::vector<AdManager::MEDIATION> AdManager::GetMediations() {
    return {MEDIATION::TAPJOY, MEDIATION::ENGINEADS, MEDIATION::ADMOB};
}

bool AdManager::IsRewardedVideoAvailable(MEDIATION media) const {
    switch (media) {
        case MEDIATION::ADMOB:
            return !WithoutGoogle() && adMobInterstitial && adMobInterstitial->IsLoaded();
        case MEDIATION::ENGINEADS:
            return Shared<EngineAds>().IsReady(REWARD_VIDEO_PLACEMENT_NAME);
        case MEDIATION::TAPJOY:
            // Only the connection is known at this point. The content is requested when the video
            // is shown, so that request can still fail.
            return isTapjoyConnected;
        default:
            return false;
    }
}

void AdManager::ShowRewardedVideo(MEDIATION media, Action cbSuccess, Action cbFailed) {
    app::DeviceUtil::SetVolume(0.0f);
    // Both callbacks share this flag, and the first to run sets it; std::exchange returns the old
    // value, so later ones do nothing. When a video completes and is then dismissed, the success
    // callback runs and the failure from the dismissal is swallowed. The flag is new for each
    // call, so requests do not affect each other.
    auto received = std::make_shared<bool>(false);
    m_rewardedVideoCBFailed = [received, cbFailed = std::move(cbFailed)] {
        if (!std::exchange(*received, true)) {
            // The sound was muted above for the ad, so either outcome has to bring it back before
            // the caller goes on.
            app::DeviceUtil::SetVolume(1.0f);
            CallIfSet(cbFailed);
        }
    };
    m_rewardedVideoCBSuccess = [received, cbSuccess = std::move(cbSuccess)] {
        if (!std::exchange(*received, true)) {
            app::DeviceUtil::SetVolume(1.0f);
            CallIfSet(cbSuccess);
        }
    };
    if ((media == MEDIATION::ADMOB || media == MEDIATION::NONE) && WithoutGoogle()) {
        media = MEDIATION::ENGINEADS;
    }
    // Stored after the redirection above, so HandleAdMobFailedToLoad compares with the network
    // that is really used.
    m_rewardedMedia = media;
    // Each branch either starts a network or fails at once, so that a caller is not left waiting
    // with the sound off.
    switch (media) {
        case MEDIATION::TAPJOY:
            if (isTapjoyConnected) {
                // This only asks for the content; HandlePlacementRequestSuccess shows it when it
                // arrives.
                Shared<OfferWallNetwork>().RequestContent(REWARD_VIDEO_PLACEMENT_NAME);
            } else {
                FailRewardedVideo();
            }
            break;
        case MEDIATION::ADMOB:
            // An interstitial that never loaded, or was destroyed by a failed load, would show nothing and never
            // answer.
            if (adMobInterstitial && adMobInterstitial->IsLoaded()) {
                adMobInterstitial->Show();
            } else {
                FailRewardedVideo();
            }
            break;
        case MEDIATION::ENGINEADS:
            if (Shared<EngineAds>().IsReady(REWARD_VIDEO_PLACEMENT_NAME)) {
                Shared<EngineAds>().Show(REWARD_VIDEO_PLACEMENT_NAME);
            } else {
                FailRewardedVideo();
            }
            break;
        default:
            FailRewardedVideo();
            break;
    }
}

Routine AdManager::ShowRewardedVideoAsync(MEDIATION media, Action cbSuccess, Action cbFailed) {
    // The flag is held by shared pointer because the stored callbacks can outlive this routine.
    auto done = std::make_shared<bool>(false);
    ShowRewardedVideo(
        media,
        [done, cbSuccess] {
            *done = true;
            CallIfSet(cbSuccess);
        },
        [done, cbFailed] {
            *done = true;
            CallIfSet(cbFailed);
        });
    // Success and failure both end the wait. A request that fails at once has set the flag
    // already, and the wait finds it true.
    co_await Until([done] { return *done; });
}

void AdManager::FailRewardedVideo() const {
    CallIfSet(m_rewardedVideoCBFailed);
}

void AdManager::SucceedRewardedVideo() const {
    CallIfSet(m_rewardedVideoCBSuccess);
}

void AdManager::HandleShowResult(int result) {
    // The volume is restored here as well, so that a result which neither branch below handles
    // does not leave the sound off.
    app::DeviceUtil::SetVolume(1.0f);
    // A skipped video counts as failed: only one watched to its end earns the reward.
    if (result == EngineAds::Failed || result == EngineAds::Skipped) {
        FailRewardedVideo();
    } else if (result == EngineAds::Finished) {
        SucceedRewardedVideo();
    }
}

void AdManager::HandleConnectSuccess() {
    isTapjoyConnected = true;
    Shared<OfferWallNetwork>().SetUserId(app::DeviceUtil::GetOrCreateUUID());
}

// Content is shown for whichever placement asked for it. The caller's answer then comes from the
// completion or dismissal event, not from here.
void AdManager::HandlePlacementRequestSuccess(const std::string& placement, bool content) {
    if (content) {
        Shared<OfferWallNetwork>().ShowContent(placement);
    } else if (placement == REWARD_VIDEO_PLACEMENT_NAME) {
        FailRewardedVideo();
    }
}

void AdManager::HandlePlacementRequestFailure(const std::string& placement, const std::string& error) {
    Log::Info("HandlePlacementRequestFailure: {} {}", placement, error);
    // The placement name tells which pair of callbacks the error belongs to.
    if (placement == REWARD_VIDEO_PLACEMENT_NAME) {
        FailRewardedVideo();
    } else if (placement == OFFERWALL_PLACEMENT_NAME) {
        CallIfSet(m_offerWallCBFailed);
    }
}

void AdManager::HandleOnVideoComplete(const std::string& placement) {
    if (placement == REWARD_VIDEO_PLACEMENT_NAME) {
        SucceedRewardedVideo();
    }
}

void AdManager::HandlePlacementContentDismiss(const std::string& placement) {
    contentIsReadyForPlacement = false;
    if (placement == OFFERWALL_PLACEMENT_NAME) {
        // Closing the offer wall is its normal end, so a dismissal counts as success here, unlike
        // for a rewarded video.
        CallIfSet(m_offerWallCBSuccess);
    } else if (placement == REWARD_VIDEO_PLACEMENT_NAME) {
        // Closed before the end: without this the caller would wait for ever. After a completion it does nothing.
        FailRewardedVideo();
    }
}

// The next interstitial is requested before the caller hears of the result, so its loading has
// begun when the callback runs. After HandleAdMobPaid has reported success, the failure sent here
// has no effect, because the request's flag is already set.
void AdManager::HandleAdMobClosed() {
    PrepareAdmobRequest();
    FailRewardedVideo();
}

void AdManager::HandleAdMobPaid() {
    PrepareAdmobRequest();
    SucceedRewardedVideo();
}

void AdManager::HandleAdMobFailedToLoad(const std::string& error) {
    Log::Info("Admob failed to load: {}", error);
    // Only a video that waits on this network hears of it.
    if (m_rewardedMedia == MEDIATION::ADMOB) {
        FailRewardedVideo();
    }
    // The retry makes a new interstitial, since the failed one is destroyed below.
    StartTask(DelayAction(ADMOB_RETRY_SECONDS, [this] {
        Log::Info("Admob, trying to load after 10 min");
        PrepareAdmobRequest();
    }));
    if (adMobInterstitial) {
        adMobInterstitial->Destroy();
    }
}

Routine AdManager::DelayAction(double seconds, Action action) {
    co_await Seconds(seconds);
    CallIfSet(action);
}

void AdManager::RequestOfferWall(Action cbSuccess, Action cbFailed) {
    // The callbacks are stored before the connection is checked, because the failure path calls
    // the stored one.
    m_offerWallCBSuccess = std::move(cbSuccess);
    m_offerWallCBFailed = std::move(cbFailed);
    if (isTapjoyConnected) {
        Shared<OfferWallNetwork>().RequestContent(OFFERWALL_PLACEMENT_NAME);
    } else {
        CallIfSet(m_offerWallCBFailed);
    }
}

void AdManager::TapjoyTrackPurchase(const std::string& productId, const std::string& currencyCode, double price) {
    Shared<OfferWallNetwork>().TrackPurchase(productId, currencyCode, price);
}

void AdManager::ShowAdData(const std::string& at, Action cb) {
    const Handle<data::UserDataManager> user = data::UserDataManager::Instance();
    std::vector<std::shared_ptr<data::AdData>> ads;
    if (user) {
        for (const auto& ad : user->AdDataList()) {
            // Only ads that list this place take part in the draw.
            if (ad && std::ranges::find(ad->AtList, at) != ad->AtList.end()) {
                ads.push_back(ad);
            }
        }
    }
    const int sum =
        std::accumulate(ads.begin(), ads.end(), 0, [](int total, const auto& ad) { return total + ad->Weight; });
    // Weights of 3 and 1 give a sum of 4 and, with the upper bound exclusive, an r from 1 to 4.
    // The running total reaches 3 at the first ad, which wins for 1 to 3, and 4 at the second.
    // With no ads the sum is 0, r is 1 and the loop picks nothing.
    const int r = sum > 0 ? RandomInt(1, sum + 1) : 1;
    int running = 0;
    for (const auto& ad : ads) {
        running += ad->Weight;
        if (running >= r && ad->Weight > 0) {
            // A drawn ad without a package name means that nothing is shown this time. There is no
            // second draw; the callback below runs instead.
            if (ad->PackageName.empty()) {
                break;
            }
            // The callback now belongs to the modal, and the return keeps it from being called
            // here as well.
            ModalAd::Show(*ad, at, std::move(cb));
            return;
        }
    }
    // No ad was shown, so the caller continues at once.
    CallIfSet(cb);
}

}  // namespace quillora::commerce
