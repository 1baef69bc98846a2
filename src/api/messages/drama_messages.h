#pragma once

#include <memory>
#include <vector>

#include "api/messages/api_request.h"
#include "data/master/replies.h"

// Dramas and their content: one drama's record, the download descriptors of its files, a search, and the manifests
// of older content serials.
namespace quillora::api {

class ProductPageRequest : public ApiRequest {
public:
    CallMaps packed() const override;
    std::int32_t drama_id = 0;
};

/// The only drama call that sends its id as an integer.
class DramaResourceRequest : public ApiRequest {
public:
    CallMaps packed() const override;
    std::vector<std::string> hash_list;
    std::int32_t drama_id = 0;
    std::string package_name;
};

class DramaSearchRequest : public ApiRequest {
public:
    CallMaps packed() const override;
    std::string keyword;
};

class ArchivedManifestRequest : public ApiRequest {
public:
    CallMaps packed() const override;
    std::int32_t drama_id = 0;
    std::int32_t serial = 0;
};

/// No operation sends it.
class DramaFavoriteRequest : public ApiRequest {
public:
    CallMaps packed() const override;
    std::int32_t drama_id = 0;
    std::int32_t favorite_flg = 0;
};

struct ProductPageResponse : ApiResponse {
    /// Raises when the reply has no "020001".
    static data::DramaMasterDataPtr Unpack(const MsgPack& reply);
};

struct DramaResourceResponse : ApiResponse {
    /// An empty table when the reply has no "020002"; a hash listed twice raises.
    static std::shared_ptr<data::DramaResourceResponse> Unpack(const MsgPack& reply);
};

struct DramaSearchResponse : ApiResponse {
    /// The reply's "020005" is an array whose first element lists the dramas. Null without the entry.
    static std::shared_ptr<data::DramaSearchResponse> Unpack(const MsgPack& reply);
};

struct ArchivedManifestResponse : ApiResponse {
    /// Appends each descriptor to the drama that it names, when that drama is known. Raises without "020007".
    static void Unpack(const MsgPack& reply);
};

}  // namespace quillora::api
