/*
 * Builds the shop's batches and reads their replies. Each packed() lists its calls as maps that
 * start from an ApiDefine code, and the matching Unpack looks up its entry in the reply by that
 * same code, so the two must name the same constant. Calls that change what the user holds also
 * ask for the status in the same batch, which spares a second round trip. Nothing is kept between
 * calls: the decoders return their results, and the caller applies them.
 */
#include "api/messages/shop_messages.h"

#include "api/api_define.h"
#include "platform/core/log.h"
#include "platform/core/text.h"

namespace quillora::api {
namespace {

// Shared by the three purchase decoders, which differ only in the code they look for. An absent
// entry gives an empty list, so a caller can't tell it from an entry that lists no orders.
std::vector<std::string> TransactionIds(const MsgPack& reply, const char* code) {
    const MsgPack* entry = FindEntry(reply, code);
    return entry ? ReadTexts(*entry) : std::vector<std::string>{};
}

}  // namespace

// Both lists are asked for together because ShopProductResponse::Unpack fills one response object
// from a single reply.
CallMaps ShopProductRequest::packed() const {
    return {CallMap(ApiDefine::SH_PRODUCT_LIST), CallMap(ApiDefine::SH_EXCHANGE_LIST)};
}

CallMaps ExchangeAssetRequest::packed() const {
    return {CallMap(ApiDefine::SH_EXCHANGE_ASSET, {{"exchange_asset_group_id", DecimalText(exchange_asset_group_id)},
                                                   {"exchange_asset_num", DecimalText(exchange_asset_num)},
                                                   {"asset_id", DecimalText(asset_id)},
                                                   {"asset_num", DecimalText(asset_num)}}),
            CallMap(ApiDefine::US_STATUS)};
}

// The code comes from the derived class's constructor. It is held as a bare pointer, so it must
// outlive the request, as the ApiDefine constants do.
CallMaps StorePurchaseRequest::packed() const {
    return {CallMap(m_code, {{"receipt", product.receipt},
                             {"currency_code", product.isoCurrencyCode},
                             {"localized_price", FloatText(product.localizedPrice)}}),
            CallMap(ApiDefine::US_STATUS)};
}

PurchaseAndroidRequest::PurchaseAndroidRequest() : StorePurchaseRequest(ApiDefine::SH_PURCHASE_ANDROID) {}
PurchaseIOSRequest::PurchaseIOSRequest() : StorePurchaseRequest(ApiDefine::SH_PURCHASE_IOS) {}
PurchaseUDPRequest::PurchaseUDPRequest() : StorePurchaseRequest(ApiDefine::SH_PURCHASE_UDP) {}

CallMaps PurchaseCompleteRequest::packed() const {
    return {CallMap(ApiDefine::SH_PURCHASE_COMPLETE, {{"transaction_ids", TextArray(transaction_ids)}})};
}

CallMaps DummyPurchaseRequest::packed() const {
    return {CallMap(ApiDefine::SH_DUMMY_PURCHASE, {{"shop_product_id", DecimalText(ShopProductId)}}),
            CallMap(ApiDefine::US_STATUS)};
}

// The product list is asked for again after the purchase, so that LocalProductsResponse::Unpack
// can refresh the owned counts from the same reply. The ids go without DecimalText here, unlike in
// the other shop requests: drama 12 travels as the number 12, not as the text "12".
CallMaps LocalPurchaseRequest::packed() const {
    return {CallMap(ApiDefine::LD_PURCHASE, {{"product_key", Data.Key},
                                             {"drama_id", Data.DramaId},
                                             {"episode_id", Data.EpisodeId},
                                             {"chapter_id", Data.ChapterId},
                                             {"product_num", productNum}}),
            CallMap(ApiDefine::LD_PRODUCT_LIST, {{"episode_id", Data.EpisodeId}, {"drama_id", Data.DramaId}}),
            CallMap(ApiDefine::US_STATUS)};
}

std::shared_ptr<data::ShopProductResponse> ShopProductResponse::Unpack(const MsgPack& reply) {
    std::vector<std::string> keys;
    // The keys are gathered for the log line only; the decoding below looks up its entries by
    // code.
    for (const auto& member : reply.AsMap()) {
        keys.push_back(member.first);
    }
    Log::Info("<color=orange>Received shop keys: {}</color>", Join(keys, ","));
    auto response = std::make_shared<data::ShopProductResponse>();
    if (const MsgPack* products = FindEntry(reply, ApiDefine::SH_PRODUCT_LIST)) {
        for (const MsgPack& product : products->AsArray()) {
            response->ProductList.push_back(data::ShopProductMasterData::Unpack(product));
        }
    }
    if (const MsgPack* exchanges = FindEntry(reply, ApiDefine::SH_EXCHANGE_LIST)) {
        for (const MsgPack& exchange : exchanges->AsArray()) {
            response->ExchangeProductList.push_back(data::ExchangeProductMasterData::Unpack(exchange));
        }
    }
    return response;
}

std::vector<std::string> AndroidPurchaseResponse::Unpack(const MsgPack& reply) {
    return TransactionIds(reply, ApiDefine::SH_PURCHASE_ANDROID);
}

std::vector<std::string> DummyPurchaseResponse::Unpack(const MsgPack& reply) {
    return TransactionIds(reply, ApiDefine::SH_DUMMY_PURCHASE);
}

std::vector<std::string> IosPurchaseResponse::Unpack(const MsgPack& reply) {
    return TransactionIds(reply, ApiDefine::SH_PURCHASE_IOS);
}

}  // namespace quillora::api
