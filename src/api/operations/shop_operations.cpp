/*
 * Sends the shop calls: the catalogue, exchanges, store purchases and purchases of local products.
 * A store purchase takes two calls: the first has the order credited, and the second,
 * RequestPurchaseComplete, reports the credited ids back and carries the caller's callbacks. The
 * other calls end with their first reply, which updates the shared user or master data.
 */
#include "api/api_define.h"
#include "api/api_manager.h"
#include "api/messages/shop_messages.h"
#include "api/messages/story_messages.h"
#include "api/operations/headers.h"
#include "data/master/master_data_manager.h"

namespace quillora::api {

void ApiManager::RequestShopProduct(Action cbSuccess, Action cbFailed) {
    Send(
        ShopProductRequest().packed(),
        [](const MsgPack& reply) {
            auto response = ShopProductResponse::Unpack(reply);
            // The catalogue has to be stored before InitializePurchasing, which registers its
            // products with the store.
            data::MasterDataManager::Instance()->ShopProductResponseData = std::move(response);
            InitializePurchasing();
        },
        std::move(cbSuccess), std::move(cbFailed));
}

void ApiManager::RequestExchangeAsset(const data::ExchangeProductMasterData& data, Action cbSuccess, Action cbFailed) {
    ExchangeAssetRequest request;
    request.asset_id = data.AssetId;
    request.asset_num = data.AssetNum;
    request.exchange_asset_group_id = data.ExchangeAssetGroupId;
    request.exchange_asset_num = data.ExchangeAssetNum;
    Send(request.packed(), UserStatusResponse::Unpack, std::move(cbSuccess), std::move(cbFailed));
}

// The caller hears of success only after the follow-up call. `cbFailed` can come from either call,
// so it does not prove that nothing was credited: if the second one fails, the new status has
// already been applied. The version headers let the server refuse an outdated build with status 3.
void ApiManager::RequestPurchase(const StoreProduct& product, Action cbSuccess, Action cbFailed) {
    PurchaseAndroidRequest request;
    request.product = product;
    SendRequest(
        request.packed(), Guard([this, cbSuccess, cbFailed](const MsgPack& reply) {
            const std::vector<std::string> ids = AndroidPurchaseResponse::Unpack(reply);
            // The store keeps delivering an order until it is confirmed, so only credited orders are.
            for (const std::string& id : ids) {
                // The store is looked up for each id; without one the confirmation is skipped, and
                // the ids still go to RequestPurchaseComplete.
                if (StorePurchases* store = FindStorePurchases()) {
                    store->CompleteReceipt(id);
                }
            }
            UserStatusResponse::Unpack(reply);
            RequestPurchaseComplete(ids, cbSuccess, cbFailed);
        }),
        [cbFailed] { CallIfSet(cbFailed); }, VersionHeaders());
}

void ApiManager::RequestPurchaseComplete(std::vector<std::string> transactionIds, Action cbSuccess, Action cbFailed) {
    PurchaseCompleteRequest request;
    request.transaction_ids = std::move(transactionIds);
    Send(request.packed(), {}, std::move(cbSuccess), std::move(cbFailed));
}

// Follows the same two steps as RequestPurchase, but with no store order to confirm and no version
// headers.
void ApiManager::RequestDummyPurchase(const data::ShopProductMasterData& data, Action cbSuccess, Action cbFailed) {
    DummyPurchaseRequest request;
    request.ShopProductId = data.ShopProductId;
    SendRequest(request.packed(), Guard([this, cbSuccess, cbFailed](const MsgPack& reply) {
                    // As with the development tools it serves, the status of this reply is left unread.
                    RequestPurchaseComplete(DummyPurchaseResponse::Unpack(reply), cbSuccess, cbFailed);
                }),
                [cbFailed] { CallIfSet(cbFailed); });
}

void ApiManager::RequestLocalPurchase(const data::LocalProductMasterData& product, std::int32_t productNum,
                                      Action cbSuccess, Action cbFailed) {
    LocalPurchaseRequest request;
    request.Data = product;
    request.productNum = productNum;
    // The reply carries both the new status and the product list, so one call brings balance and
    // ownership up to date together.
    Send(
        request.packed(),
        [](const MsgPack& reply) {
            UserStatusResponse::Unpack(reply);
            LocalProductsResponse::Unpack(reply);
        },
        std::move(cbSuccess), std::move(cbFailed));
}

void ApiManager::RequestLocalProductList(std::int32_t TypeID, std::int32_t UserID, std::int32_t DramaID,
                                         std::int32_t EpisodeID, std::int32_t ChapterID, Action cbSuccess,
                                         Action cbFailed) {
    LocalProductsRequest request;
    request.TypeID = TypeID;
    request.UserID = UserID;
    request.DramaID = DramaID;
    request.EpisodeID = EpisodeID;
    request.ChapterID = ChapterID;
    Send(request.packed(), LocalProductsResponse::Unpack, std::move(cbSuccess), std::move(cbFailed));
}

}  // namespace quillora::api
