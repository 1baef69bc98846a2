#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/services/store.h"

namespace quillora::commerce {

class PurchaseManager;

/// Starts the install-attribution service when the app starts.
class AppsFlyerManager : public Component {
protected:
    void OnStart() override;
};

/// The attribution events: login, chapter and episode completed, and purchases with their receipts. No error of the
/// service reaches a caller; it is logged.
struct AppsFlyerHelper {
    /// Tells the service which store the app was installed from.
    static void Initialize();
    static void SendLoginInit();
    static void SendChapterCompleted(const std::string& chapterid);
    static void SendEpisodeCompleted(const std::string& episodeid);
    /// Has the service validate the receipt, or sends a plain "af_purchase" where it cannot.
    static void SendPurchaseSucess(const StoreItem& product, PurchaseManager* handler);
    /// The price with at most two decimals and no trailing zeros: 4.5, 2, 0.99.
    static std::string RevenueText(double price);
};

}  // namespace quillora::commerce
