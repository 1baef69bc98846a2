/*
 * Turns the drama requests into call maps and decodes their replies into records. The decoders
 * differ when their entry is absent: RequireEntry raises for the detail and the manifests, while
 * the resource table comes back empty and the search gives null. The manifest decoder returns
 * nothing and writes straight into the dramas that MasterDataManager hands out.
 */
#include "api/messages/drama_messages.h"

#include "api/api_define.h"
#include "data/master/master_data_manager.h"
#include "platform/core/error.h"

namespace quillora::api {
namespace {

const MsgPack& RequireEntry(const MsgPack& reply, const char* code) {
    const MsgPack* entry = FindEntry(reply, code);
    if (!entry) {
        throw Error("the reply has no {}", code);
    }
    return *entry;
}

}  // namespace

CallMaps ProductPageRequest::packed() const {
    return {CallMap(ApiDefine::DR_DETAIL, {{"drama_id", DecimalText(drama_id)}})};
}

CallMaps DramaResourceRequest::packed() const {
    // A drama may name a million files, so the list is built once and moved: an initialiser list would copy it twice.
    MsgPack::Members parameters;
    parameters.emplace_back("hash_list", TextArray(hash_list));
    parameters.emplace_back("drama_id", drama_id);
    parameters.emplace_back("package_name", package_name);
    CallMaps maps;
    maps.push_back(CallMap(ApiDefine::DR_RESOURCE, std::move(parameters)));
    return maps;
}

CallMaps DramaSearchRequest::packed() const {
    return {CallMap(ApiDefine::DR_SEARCH, {{"keyword", keyword}})};
}

CallMaps ArchivedManifestRequest::packed() const {
    return {CallMap(ApiDefine::DR_ARCHIVED_MANIFEST,
                    {{"drama_id", DecimalText(drama_id)}, {"serial", DecimalText(serial)}})};
}

CallMaps DramaFavoriteRequest::packed() const {
    return {CallMap(ApiDefine::DR_FAVORITE,
                    {{"drama_id", DecimalText(drama_id)}, {"favorite_flg", DecimalText(favorite_flg)}}),
            CallMap(ApiDefine::US_FAVORITE_DRAMA)};
}

data::DramaMasterDataPtr ProductPageResponse::Unpack(const MsgPack& reply) {
    return data::DramaMasterData::Unpack(RequireEntry(reply, ApiDefine::DR_DETAIL));
}

std::shared_ptr<data::DramaResourceResponse> DramaResourceResponse::Unpack(const MsgPack& reply) {
    // The data:: prefix matters: inside this function the bare name means the decoder struct, not
    // the table being filled.
    auto response = std::make_shared<data::DramaResourceResponse>();
    const MsgPack* entry = FindEntry(reply, ApiDefine::DR_RESOURCE);
    if (!entry) {
        // Nothing was asked for that the server knows: the table stays empty, and every lookup misses.
        return response;
    }
    for (const MsgPack& item : entry->AsArray()) {
        auto record = data::DramaResourceMasterData::Unpack(item);
        // emplace leaves an existing key alone and reports false in `second`, so a repeated hash
        // is caught here instead of being dropped silently. The throw discards the whole table,
        // including the records already read.
        if (!response->resources.emplace(record->Hash, record).second) {
            throw Error("the reply lists the file {} twice", record->Hash);
        }
    }
    return response;
}

std::shared_ptr<data::DramaSearchResponse> DramaSearchResponse::Unpack(const MsgPack& reply) {
    const MsgPack* entry = FindEntry(reply, ApiDefine::DR_SEARCH);
    if (!entry) {
        return nullptr;
    }
    auto response = std::make_shared<data::DramaSearchResponse>();
    // The dramas sit one level down: for [[a, b]], At(0) is [a, b], and DramaList gets a and then
    // b. Further outer elements are not read.
    for (const MsgPack& drama : entry->At(0).AsArray()) {
        response->DramaList.push_back(data::SimpleDramaMasterData::Unpack(drama));
    }
    return response;
}

void ArchivedManifestResponse::Unpack(const MsgPack& reply) {
    auto& master = *data::MasterDataManager::Instance();
    for (data::ManifestData& manifest :
         data::ManifestData::Unpack(RequireEntry(reply, ApiDefine::DR_ARCHIVED_MANIFEST))) {
        // The lookup reads drama_id before the descriptor is moved from, so the two steps cannot
        // be swapped. The list is not searched for an equal entry, so each reply should be
        // unpacked once.
        if (const data::DramaMasterDataPtr drama = master.GetDramaMasterData(manifest.drama_id)) {
            drama->ManifestList.push_back(std::move(manifest));
        }
    }
}

}  // namespace quillora::api
