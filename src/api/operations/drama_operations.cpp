/*
 * Sends the drama calls and puts the decoded replies into the shared MasterDataManager, where the
 * last reply of each kind replaces the one before. Callers get no data through their callbacks;
 * they read it from that manager. The archived manifest is the exception here: its reply goes
 * straight to its own Unpack, and it can also be awaited as a task.
 */
#include "api/api_define.h"
#include "api/api_manager.h"
#include "api/messages/drama_messages.h"
#include "api/operations/headers.h"
#include "data/master/master_data_manager.h"

namespace quillora::api {

void ApiManager::RequestProductPage(std::int32_t drama_id, Action cbSuccess, Action cbFailed) {
    ProductPageRequest request;
    request.drama_id = drama_id;
    Send(
        request.packed(),
        [](const MsgPack& reply) {
            data::MasterDataManager::Instance()->SetDramaMasterData(ProductPageResponse::Unpack(reply));
        },
        std::move(cbSuccess), std::move(cbFailed));
}

// Sent with the silent headers, so an ordinary failure reaches only `cbFailed` and shows no
// dialog, unlike the other calls here.
void ApiManager::RequestDramaResource(std::int32_t dramaId, std::string packageName, std::vector<std::string> hashList,
                                      Action cbSuccess, Action cbFailed) {
    DramaResourceRequest request;
    request.hash_list = std::move(hashList);
    request.drama_id = dramaId;
    request.package_name = std::move(packageName);
    Send(
        request.packed(),
        [](const MsgPack& reply) {
            // Decoded in full before it is stored, so a bad reply leaves the last one in place.
            auto response = DramaResourceResponse::Unpack(reply);
            data::MasterDataManager::Instance()->DramaResourceResponseData = std::move(response);
        },
        std::move(cbSuccess), std::move(cbFailed), SilentHeaders());
}

void ApiManager::RequestDramaSearch(std::string keyword, Action cbSuccess, Action cbFailed) {
    DramaSearchRequest request;
    request.keyword = std::move(keyword);
    Send(
        request.packed(),
        [](const MsgPack& reply) {
            // Decoding comes first here too: if it throws, the results of the previous search are
            // still in place.
            auto response = DramaSearchResponse::Unpack(reply);
            data::MasterDataManager::Instance()->DramaSearchResponseData = std::move(response);
        },
        std::move(cbSuccess), std::move(cbFailed));
}

void ApiManager::RequestArchivedManifest(std::int32_t drama_id, std::int32_t serial, Action cbSuccess,
                                         Action cbFailed) {
    ArchivedManifestRequest request;
    request.drama_id = drama_id;
    request.serial = serial;
    Send(request.packed(), ArchivedManifestResponse::Unpack, std::move(cbSuccess), std::move(cbFailed));
}

// Turns the callback pair into one awaited value: success resolves it to true and failure to
// false, so a caller tests the result and needs no callbacks. Both lambdas hold copies of the
// completion that the coroutine awaits.
Task<bool> ApiManager::RequestArchivedManifestAsync(std::int32_t drama_id, std::int32_t serial) {
    const Completion<bool> success;
    RequestArchivedManifest(
        drama_id, serial, [success] { success.Resolve(true); }, [success] { success.Resolve(false); });
    co_return co_await success;
}

}  // namespace quillora::api
