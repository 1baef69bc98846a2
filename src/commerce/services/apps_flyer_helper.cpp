/*
 * Feeds app events and purchases to the attribution service. The component starts the service with
 * its key and the package name, and the static helpers then send one event each. Every call to the
 * service runs inside Guarded, so a tracking error ends in the log and does not disturb the
 * purchase or reading flow that caused it. Both purchase routes format the price with RevenueText,
 * so they report the same amount.
 */
#include "commerce/services/apps_flyer_helper.h"

#include <cmath>

#include <fmt/format.h>

#include "app/device_util.h"
#include "platform/codec/json.h"
#include "platform/device/settings.h"
#include "platform/scene/component_type.h"
#include "platform/services/trackers.h"

namespace quillora::commerce {
namespace {

/// Runs an attribution call, keeping its errors from the caller.
void Guarded(const char* what, const std::function<void()>& call) {
    // This covers what is thrown while the call runs. A callback that the service runs later is
    // outside this block.
    try {
        call();
    } catch (const std::exception& error) {
        Log::Error("{}: {}", what, error.what());
    }
}

// A missing key reads as empty text, so callers pass the result on without a test.
std::string Setting(std::string_view key) {
    const Settings& settings = Shared<Settings>();
    return settings.Has(key) ? settings.GetString(key) : std::string();
}

ServiceCall::Args PurchaseValues(const StoreItem& product) {
    return {{"af_currency", product.isoCurrencyCode},
            {"af_revenue", AppsFlyerHelper::RevenueText(product.localizedPrice.ToDouble())},
            {"af_quantity", "1"},
            {"af_content_type", product.localizedTitle}};
}

}  // namespace

REGISTER_COMPONENT(AppsFlyerManager, Component);

void AppsFlyerManager::OnStart() {
    Guarded("AppsFlyerManager", [] {
        AttributionService& service = Shared<AttributionService>();
        service.Init(Setting("appsflyer_dev_key"), app::DeviceUtil::GetPakcageName());
        service.Start();
    });
}

std::string AppsFlyerHelper::RevenueText(double price) {
    std::string text = fmt::format("{:.2f}", std::round(price * 100.0) / 100.0);
    while (text.ends_with('0')) {
        text.pop_back();
    }
    if (text.ends_with('.')) {
        text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

void AppsFlyerHelper::Initialize() {
    Guarded("AppsFlyerHelper.Initialize",
            [] { Shared<AttributionService>().SetStoreName(app::DeviceUtil::GetStoreName()); });
}

void AppsFlyerHelper::SendLoginInit() {
    Guarded("AppsFlyerHelper.SendLoginInit", [] { Shared<AttributionService>().SendEvent("af_login", {}); });
}

void AppsFlyerHelper::SendChapterCompleted(const std::string& chapterid) {
    Guarded("AppsFlyerHelper.SendChapterCompleted", [&] {
        Shared<AttributionService>().SendEvent("g_chapter_completed", {{"chapterid", chapterid}});
    });
}

void AppsFlyerHelper::SendEpisodeCompleted(const std::string& episodeid) {
    Guarded("AppsFlyerHelper.SendEpisodeCompleted", [&] {
        Shared<AttributionService>().SendEvent("g_episode_completed", {{"episodeid", episodeid}});
    });
}

void AppsFlyerHelper::SendPurchaseSucess(const StoreItem& product, PurchaseManager* /*handler*/) {
    Guarded("AppsFlyerHelper.SendPurchaseSucess", [&] {
        AttributionService& service = Shared<AttributionService>();
        if (app::DeviceUtil::IsGoogleServicesUnsupported()) {
            service.SendEvent("af_purchase", PurchaseValues(product));
            return;
        }
        try {
            // The receipt is JSON whose "Payload" is itself JSON in a text, hence the two parses.
            // A receipt that does not parse lands in the handler below, which sends the plain
            // event, so the purchase is still reported. Without this inner handler Guarded would
            // log the error and the event would be lost.
            const Json payload = Json::Parse(Json::Parse(product.receipt).GetString("Payload"));
            // The answer of the validation only reaches the log.
            service.ValidateAndSendPurchase(Setting("gpMonetizationKey"), payload.GetString("signature"),
                                            payload.GetString("json"), RevenueText(product.localizedPrice.ToDouble()),
                                            product.isoCurrencyCode,
                                            [](bool valid) { Log::Info("validateAndSendInAppPurchase: {}", valid); });
        } catch (const std::exception& error) {
            Log::Error("Error.AppsFlyerAndroid.validateAndSendInAppPurchase: {}", error.what());
            service.SendEvent("af_purchase", PurchaseValues(product));
        }
    });
}

}  // namespace quillora::commerce
