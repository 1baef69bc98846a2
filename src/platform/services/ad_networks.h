#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/services/trackers.h"

// The three ad networks of a phone: an offer-wall network with rewarded videos, the engine maker's ad service and an
// interstitial network. The desktop's stand-ins play a "Simulated ad" on screen that lasts its seconds on the real
// clock and can be skipped; they show no real ad and fetch nothing.
namespace quillora::inline platform {

class SimulatedAdScreen;

/// Shows one simulated video or offer wall and tells how it ended: watched to the end, or closed early.
class SimulatedAdPlayer {
public:
    static constexpr const char* TEMPLATE = "Prefabs/Services/SimulatedAd";

    /// `finished` is false when skipped. Answers false at once, without showing, when no screen can be made.
    static bool Play(std::string network, std::string title, double seconds, std::function<void(bool finished)> done);
};

/// The offer-wall network, as `Shared<OfferWallNetwork>()`. It connects by itself a moment after it is first used,
/// so the app only listens. Recorded as "offerwall".
class OfferWallNetwork : public DeferredService {
public:
    static constexpr const char* SERVICE = "offerwall";

    OfferWallNetwork();

    bool IsConnected() const { return m_connected; }
    void SetUserId(std::string id);
    void RequestContent(std::string placement);
    bool IsContentAvailable(const std::string& placement) const { return m_ready.contains(placement); }
    void ShowContent(std::string placement);
    void TrackPurchase(std::string productId, std::string currency, double price);
    void ShowDefaultEarnedCurrencyAlert();
    void CompleteActionRequest(std::string requestId);

    void OnPhase(Phase phase) override;

    Signal<> onConnectSuccess;
    Signal<> onConnectFailure;
    /// The placement, and whether it has content.
    Signal<std::string, bool> onRequestSuccess;
    Signal<std::string, std::string> onRequestFailure;
    Signal<std::string> onContentReady;
    Signal<std::string> onContentShow;
    Signal<std::string> onContentDismiss;
    Signal<std::string> onVideoComplete;
    /// The placement and the request id of a purchase or reward action.
    Signal<std::string, std::string> onPurchaseRequest;
    Signal<std::string, std::string> onRewardRequest;
    Signal<std::string, int> onEarnedCurrency;

    /// Real seconds from the first use to the connection.
    double connectDelay = 1.0;
    bool connects = true;
    /// Placements whose requests find no content.
    std::set<std::string> emptyPlacements;
    double videoSeconds = 6.0;

private:
    double m_createdAt = 0.0;
    bool m_connectAnswered = false;
    bool m_connected = false;
    std::set<std::string> m_ready;
};

/// The engine maker's ad service, as `Shared<EngineAds>()`. Recorded as "engine_ads".
class EngineAds : public DeferredService {
public:
    static constexpr const char* SERVICE = "engine_ads";
    enum ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

    bool IsSupported() const { return supported; }
    void Initialize(std::string gameId, bool testMode);
    bool IsReady(const std::string& placement) const;
    void Show(std::string placement);

    Signal<std::string> onReady;
    Signal<std::string> onError;
    Signal<std::string> onStart;
    Signal<std::string, int> onFinish;

    bool supported = true;
    /// Placements that never become ready.
    std::set<std::string> unfilled;
    double videoSeconds = 6.0;

private:
    bool m_initialized = false;
    bool m_showing = false;
};

/// One interstitial ad of the interstitial network. The network may replace or destroy it from inside its own events:
/// it stays alive until its events are delivered.
class InterstitialAd : public Tracked, public std::enable_shared_from_this<InterstitialAd> {
public:
    static constexpr const char* SERVICE = "interstitial";

    /// Made through the network.
    InterstitialAd(std::string unitId, std::shared_ptr<bool> failLoads, double seconds);

    void Load();
    bool IsLoaded() const { return m_loaded && !m_destroyed; }
    void Show();
    void Destroy();

    Signal<> onClosed;
    /// The user earned the reward: sent before `onClosed`.
    Signal<> onPaid;
    Signal<std::string> onFailedToLoad;

private:
    std::string m_unitId;
    std::shared_ptr<bool> m_failLoads;
    double m_seconds;
    bool m_loaded = false;
    bool m_destroyed = false;
};

/// The interstitial network, as `Shared<InterstitialNetwork>()`: it answers loads a frame later.
class InterstitialNetwork : public DeferredService {
public:
    std::shared_ptr<InterstitialAd> Create(std::string unitId);
    /// Queues work for the next frame, for the ads it made.
    void Defer(Action action) { Later(std::move(action)); }

    std::shared_ptr<bool> failLoads = std::make_shared<bool>(false);
    double videoSeconds = 6.0;
};

}  // namespace quillora::inline platform
