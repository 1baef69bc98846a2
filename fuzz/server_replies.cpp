// A reply of the game server: the MessagePack body, decoded and handed to every reply decoder, with the two stores
// that the decoders fill in place.

#include "api/messages/account_messages.h"
#include "api/messages/drama_messages.h"
#include "api/messages/login_messages.h"
#include "api/messages/misc_messages.h"
#include "api/messages/shop_messages.h"
#include "api/messages/story_messages.h"
#include "data/master/master_data_manager.h"
#include "data/user/user_data_manager.h"
#include "fuzz/fuzz_app.h"

namespace {

// Runs before every input but builds the managers only while no MasterDataManager instance exists,
// so later inputs meet the stores as earlier ones left them.
void StartStores() {
    using namespace quillora;
    if (!data::MasterDataManager::Instance()) {
        Object& managers = Object::Create("managers");
        managers.AddComponent<data::MasterDataManager>();
        managers.AddComponent<data::UserDataManager>();
        fuzz::Settle();
    }
}

// Unpacks the reply as one response type and drops the result, since only the decoding itself is
// exercised. Each type gets a Reads call of its own inside the one that encloses the whole list.
template <class Response>
void Decode(const quillora::MsgPack& reply) {
    quillora::fuzz::Reads([&] { (void)Response::Unpack(reply); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace quillora;
    using namespace quillora::api;
    fuzz::App();
    // Must come before the decoding, because some decoders write into these stores instead of
    // returning all that they read.
    StartStores();
    fuzz::Reads([&] {
        // The body is decoded once and shared by const reference. A body shaped for one response
        // thus also reaches the decoders of the others, which meet absent and mistyped fields.
        const MsgPack reply = MsgPack::Decode(fuzz::Input(data, size));
        Decode<LoginResponse>(reply);
        Decode<MiniGameStatusResponse>(reply);
        Decode<MiniGameStartResponse>(reply);
        Decode<MiniGameAdBonusResponse>(reply);
        Decode<ProductPageResponse>(reply);
        Decode<DramaResourceResponse>(reply);
        Decode<DramaSearchResponse>(reply);
        Decode<ArchivedManifestResponse>(reply);
        Decode<StoreUrlResponse>(reply);
        Decode<ShopProductResponse>(reply);
        Decode<AndroidPurchaseResponse>(reply);
        Decode<DummyPurchaseResponse>(reply);
        Decode<IosPurchaseResponse>(reply);
        Decode<UserStatusResponse>(reply);
        Decode<UserStoryEndResponse>(reply);
        Decode<UserStoryResetResponse>(reply);
        Decode<UserStorySaveResponse>(reply);
        Decode<LocalProductsResponse>(reply);
    });
    return 0;
}
