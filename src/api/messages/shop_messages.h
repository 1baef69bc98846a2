#pragma once

#include <memory>
#include <vector>

#include "api/messages/api_request.h"
#include "api/messages/store_product.h"
#include "data/master/replies.h"

// The shop: its catalogue, exchanges of points, store purchases and their completion, the development build's
// purchase without a store, and the purchase of a paid choice inside a story.
namespace quillora::api {

class ShopProductRequest : public ApiRequest {
public:
    CallMaps packed() const override;
};

class ExchangeAssetRequest : public ApiRequest {
public:
    CallMaps packed() const override;
    std::int32_t exchange_asset_group_id = 0;
    std::int32_t exchange_asset_num = 0;
    std::int32_t asset_id = 0;
    std::int32_t asset_num = 0;
};

/// A store purchase to be validated. The three stores differ only in their code.
class StorePurchaseRequest : public ApiRequest {
public:
    explicit StorePurchaseRequest(const char* code) : m_code(code) {}
    CallMaps packed() const override;
    StoreProduct product;

private:
    const char* m_code;
};

struct PurchaseAndroidRequest : StorePurchaseRequest {
    PurchaseAndroidRequest();
};
/// No operation sends it.
struct PurchaseIOSRequest : StorePurchaseRequest {
    PurchaseIOSRequest();
};
/// No operation sends it.
struct PurchaseUDPRequest : StorePurchaseRequest {
    PurchaseUDPRequest();
};

class PurchaseCompleteRequest : public ApiRequest {
public:
    CallMaps packed() const override;
    std::vector<std::string> transaction_ids;
};

class DummyPurchaseRequest : public ApiRequest {
public:
    CallMaps packed() const override;
    std::int32_t ShopProductId = 0;
};

/// Sends its ids as integers.
class LocalPurchaseRequest : public ApiRequest {
public:
    CallMaps packed() const override;
    data::LocalProductMasterData Data;
    std::int32_t productNum = 0;
};

struct ShopProductResponse : ApiResponse {
    /// A list stays empty when its entry is missing.
    static std::shared_ptr<data::ShopProductResponse> Unpack(const MsgPack& reply);
};

/// The order ids that the server credited; empty when the entry is missing.
struct AndroidPurchaseResponse : ApiResponse {
    static std::vector<std::string> Unpack(const MsgPack& reply);
};
struct DummyPurchaseResponse : ApiResponse {
    static std::vector<std::string> Unpack(const MsgPack& reply);
};
struct IosPurchaseResponse : ApiResponse {
    static std::vector<std::string> Unpack(const MsgPack& reply);
};

}  // namespace quillora::api
