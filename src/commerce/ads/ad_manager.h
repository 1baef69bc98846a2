#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/scene_singleton.h"
#include "platform/core/task.h"

namespace quillora::inline platform {
class InterstitialAd;
}

namespace quillora::commerce {

/// The app's one advertising service: rewarded videos on three networks, the offer wall, purchase tracking for the
/// offer-wall network, and the in-house ads of named placements. Every rewarded video answers at most once.
class AdManager : public SceneSingleton<AdManager> {
public:
    enum class MEDIATION { NONE = 0, TAPJOY = 1, ENGINEADS = 2, ADMOB = 3 };

    static constexpr const char* REWARD_VIDEO_PLACEMENT_NAME = "rewardedVideo";
    static constexpr const char* OFFERWALL_PLACEMENT_NAME = "OfferWall";
    /// How long an interstitial that failed to load waits for its next try, in scaled seconds.
    static constexpr double ADMOB_RETRY_SECONDS = 600.0;

    void Init();
    void TapjoyInit();
    void PrepareAdmobRequest();

    /// A fresh list, in the order in which callers look for a ready network.
    static std::vector<MEDIATION> GetMediations();
    bool IsRewardedVideoAvailable(MEDIATION media) const;
    /// Calls at most one of the two, once. A later call leaves the earlier caller without an answer.
    void ShowRewardedVideo(MEDIATION media, Action cbSuccess, Action cbFailed);
    /// Done on the first frame after the answer.
    Routine ShowRewardedVideoAsync(MEDIATION media, Action cbSuccess, Action cbFailed);

    /// Success when the offer wall closes; failure at once while the network is not connected.
    void RequestOfferWall(Action cbSuccess, Action cbFailed);
    void TapjoyTrackPurchase(const std::string& productId, const std::string& currencyCode, double price);

    /// Shows an in-house ad for the placement, calling `cb` when it closes; at once when none is shown.
    void ShowAdData(const std::string& at, Action cb);
    bool IsInterstitialAvailable() const { return false; }
    void ShowInterstitial(Action cb) { cbInterstitialFinished = std::move(cb); }

    Routine DelayAction(double seconds, Action action);

    /// The engine ad service's finish: 0 failed, 1 skipped, 2 finished.
    void HandleShowResult(int result);

    std::string engineAdsGameId = "unexpected_platform";
    std::string adUnitId = "unexpected_platform";

protected:
    void OnCreate() override;

private:
    void HandleConnectSuccess();
    void HandleOnVideoComplete(const std::string& placement);
    void HandlePlacementRequestSuccess(const std::string& placement, bool content);
    void HandlePlacementRequestFailure(const std::string& placement, const std::string& error);
    void HandlePlacementContentDismiss(const std::string& placement);
    void HandleAdMobClosed();
    void HandleAdMobPaid();
    void HandleAdMobFailedToLoad(const std::string& error);
    void FailRewardedVideo() const;
    void SucceedRewardedVideo() const;

    std::shared_ptr<InterstitialAd> adMobInterstitial;
    Action m_offerWallCBSuccess;
    Action m_offerWallCBFailed;
    Action m_rewardedVideoCBSuccess;
    Action m_rewardedVideoCBFailed;
    /// The network of the video in progress.
    MEDIATION m_rewardedMedia = MEDIATION::NONE;
    bool contentIsReadyForPlacement = false;
    bool isTapjoyConnected = false;
    Action cbInterstitialFinished;
};

}  // namespace quillora::commerce
