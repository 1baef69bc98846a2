/*
 * Imitates three ad networks by recording calls and answering through signals, mostly from queued
 * work rather than inside the call. A request or load marks something as ready, showing it uses
 * that up, and SimulatedAdPlayer puts the ad on screen and reports its end through a callback.
 * Public settings such as `connects`, `emptyPlacements`, `unfilled` and `failLoads` decide which
 * outcome is played. State is generally changed before a signal is sent, so that a receiver may
 * call straight back into the service.
 */
#include "platform/services/ad_networks.h"

#include <fmt/format.h>

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/scene/template.h"
#include "platform/services/ad_screen.h"
#include "platform/services/service_texts.h"

namespace quillora::inline platform {
namespace {

constexpr const char* OFFER_WALL = "OfferWall";

std::string Word(std::string_view key, std::string_view english) {
    return Shared<ServiceTexts>().Get(key, english);
}

std::string AdTitle() {
    return Word("SIMULATED_AD", "Simulated ad");
}

}  // namespace

bool SimulatedAdPlayer::Play(std::string network, std::string title, double seconds,
                             std::function<void(bool finished)> done) {
    const Handle<Object> object = Instantiate(SimulatedAdPlayer::TEMPLATE);
    const Handle<SimulatedAdScreen> screen = object ? object->GetComponent<SimulatedAdScreen>() : nullptr;
    // Covers both a template that can't be made and one without the screen component. `done` is
    // dropped uncalled, so a caller that needs an ending must supply it when this returns false.
    if (!screen) {
        Log::Error("There is no screen for a simulated ad ({})", TEMPLATE);
        return false;
    }
    screen->Begin(std::move(network), std::move(title), seconds, std::move(done));
    return true;
}

OfferWallNetwork::OfferWallNetwork() : m_createdAt(Clock::RealTime()) {}

void OfferWallNetwork::OnPhase(Phase phase) {
    DeferredService::OnPhase(phase);
    // The connection is answered once, in the first update after the delay: created at 10.0 with a
    // delay of 1.0, the service waits at 10.9 and answers from 11.0 on. `connects` is read at that
    // moment, so it can be changed until then.
    if (phase != Phase::Update || m_connectAnswered || Clock::RealTime() - m_createdAt < connectDelay) {
        return;
    }
    m_connectAnswered = true;
    m_connected = connects;
    Shared<ServiceRecord>().Record(SERVICE, connects ? "Connected" : "ConnectFailed");
    (connects ? onConnectSuccess : onConnectFailure).Emit();
}

void OfferWallNetwork::SetUserId(std::string id) {
    Note(SERVICE, "SetUserId", {{"id", std::move(id)}});
}

void OfferWallNetwork::RequestContent(std::string placement) {
    // Whether the request fails is settled now, but the connection is looked at when the queued
    // answer runs. A request made just before connecting can therefore still succeed.
    const bool failing = Shared<ServiceRecord>().IsFailing(SERVICE, "RequestContent");
    try {
        Note(SERVICE, "RequestContent", {{"placement", placement}});
    } catch (const std::exception&) {
        // The network answers a failed request through its event.
    }
    Later([this, placement, failing] {
        if (!m_connected || failing) {
            onRequestFailure.Emit(placement, m_connected ? "request failed" : "not connected");
            return;
        }
        const bool content = !emptyPlacements.contains(placement);
        if (content) {
            // Marked ready before the events, so a receiver of either one can show the content at
            // once.
            m_ready.insert(placement);
        }
        onRequestSuccess.Emit(placement, content);
        if (content) {
            onContentReady.Emit(placement);
        }
    });
}

void OfferWallNetwork::ShowContent(std::string placement) {
    Note(SERVICE, "ShowContent", {{"placement", placement}});
    // Erasing both tests and uses up the readiness: one successful request allows one showing. A
    // placement that isn't ready is recorded, but no event follows.
    if (!m_ready.erase(placement)) {
        return;
    }
    const bool offerWall = placement == OFFER_WALL;
    const bool shown =
        SimulatedAdPlayer::Play(Word("SIMULATED_OFFER_WALL_NETWORK", "Simulated offer wall network"),
                                offerWall ? Word("SIMULATED_OFFER_WALL", "Simulated offer wall") : AdTitle(),
                                offerWall ? 0.0 : videoSeconds, [this, placement, offerWall](bool finished) {
                                    // Only a video watched to its end counts as complete. The
                                    // dismissal follows in every case, after the completion if
                                    // there is one.
                                    if (finished && !offerWall) {
                                        onVideoComplete.Emit(placement);
                                    }
                                    onContentDismiss.Emit(placement);
                                });
    if (shown) {
        onContentShow.Emit(placement);
    } else {
        // With no screen the callback never runs, so the dismissal is sent from here, queued so
        // that it arrives after this call has returned.
        Later([this, placement] { onContentDismiss.Emit(placement); });
    }
}

void OfferWallNetwork::TrackPurchase(std::string productId, std::string currency, double price) {
    // The price is recorded as text in its shortest form, so 4.99 gives "4.99".
    Note(SERVICE, "TrackPurchase",
         {{"productId", std::move(productId)}, {"currency", std::move(currency)}, {"price", fmt::format("{}", price)}});
}

void OfferWallNetwork::ShowDefaultEarnedCurrencyAlert() {
    Note(SERVICE, "ShowDefaultEarnedCurrencyAlert");
}

void OfferWallNetwork::CompleteActionRequest(std::string requestId) {
    Note(SERVICE, "CompleteActionRequest", {{"requestId", std::move(requestId)}});
}

void EngineAds::Initialize(std::string gameId, bool testMode) {
    Note(SERVICE, "Initialize", {{"gameId", std::move(gameId)}, {"testMode", testMode ? "true" : "false"}});
    Later([this] {
        // IsReady can answer true only once this queued step has run, not directly after
        // Initialize. The flag precedes the event, so a receiver may call Show.
        m_initialized = true;
        onReady.Emit("rewardedVideo");
    });
}

bool EngineAds::IsReady(const std::string& placement) const {
    // One ad runs at a time: while it shows, no placement is ready, and another Show takes the
    // failure path.
    return supported && m_initialized && !m_showing && !unfilled.contains(placement);
}

void EngineAds::Show(std::string placement) {
    Note(SERVICE, "Show", {{"placement", placement}});
    if (!IsReady(placement)) {
        Later([this, placement] {
            // A refused showing sends an error and then a finish with Failed, without onStart.
            onError.Emit("not ready: " + placement);
            onFinish.Emit(placement, Failed);
        });
        return;
    }
    // Set before onStart, so that a receiver calling Show again is refused.
    m_showing = true;
    onStart.Emit(placement);
    const bool shown = SimulatedAdPlayer::Play(Word("SIMULATED_ENGINE_ADS", "Simulated engine ad service"), AdTitle(),
                                               videoSeconds, [this, placement](bool finished) {
                                                   // Cleared before onFinish, so that a receiver can
                                                   // start the next ad from inside the event.
                                                   m_showing = false;
                                                   onFinish.Emit(placement, finished ? Finished : Skipped);
                                               });
    if (!shown) {
        m_showing = false;
        // onStart has already gone out, so the finish must still follow; it carries Failed.
        Later([this, placement] { onFinish.Emit(placement, Failed); });
    }
}

InterstitialAd::InterstitialAd(std::string unitId, std::shared_ptr<bool> failLoads, double seconds)
    : m_unitId(std::move(unitId)), m_failLoads(std::move(failLoads)), m_seconds(seconds) {}

void InterstitialAd::Load() {
    Shared<ServiceRecord>().Record(SERVICE, "Load", {{"unitId", m_unitId}});
    // The queued work holds `self`, so the ad outlives a caller that lets go of it before the
    // answer.
    Shared<InterstitialNetwork>().Defer([self = shared_from_this()] {
        // An ad destroyed while loading gets neither a result nor an event.
        if (self->m_destroyed) {
            return;
        }
        // The flag is shared with the network and read only now, so switching it also affects ads
        // made earlier.
        if (*self->m_failLoads) {
            self->onFailedToLoad.Emit("No fill");
        } else {
            // Success sends no event; callers learn of it from IsLoaded.
            self->m_loaded = true;
        }
    });
}

void InterstitialAd::Show() {
    Shared<ServiceRecord>().Record(SERVICE, "Show", {{"unitId", m_unitId}});
    if (!IsLoaded()) {
        return;
    }
    // A load is good for one showing, and the next needs another Load.
    m_loaded = false;
    SimulatedAdPlayer::Play(Word("SIMULATED_INTERSTITIAL_NETWORK", "Simulated interstitial network"), AdTitle(),
                            m_seconds, [self = shared_from_this()](bool finished) {
                                // The receiver may replace or destroy this ad in either event; `self` keeps it.
                                if (finished) {
                                    self->onPaid.Emit();
                                }
                                self->onClosed.Emit();
                            });
}

void InterstitialAd::Destroy() {
    Shared<ServiceRecord>().Record(SERVICE, "Destroy", {{"unitId", m_unitId}});
    // Only marks the ad, which stops it from counting as loaded. If it is on screen, its closing
    // events still come.
    m_destroyed = true;
}

std::shared_ptr<InterstitialAd> InterstitialNetwork::Create(std::string unitId) {
    Note(InterstitialAd::SERVICE, "Create", {{"unitId", unitId}});
    // The length is copied into the ad, so a later change of `videoSeconds` affects only ads made
    // after it.
    return std::make_shared<InterstitialAd>(std::move(unitId), failLoads, videoSeconds);
}

}  // namespace quillora::inline platform
