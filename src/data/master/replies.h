#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/master/master_records.h"

// The last replies of some requests, kept whole by the master data for the screens that show them. The API client
// decodes them.
namespace quillora::data {

/// The files of a drama.
struct DramaResourceResponse {
    /// By the file's Hash.
    OrderedMap<std::string, std::shared_ptr<DramaResourceMasterData>> resources;
};

/// What the shop offers.
struct ShopProductResponse {
    std::int32_t status = 0;
    std::vector<std::shared_ptr<ShopProductMasterData>> ProductList;
    std::vector<std::shared_ptr<ExchangeProductMasterData>> ExchangeProductList;
};

/// The dramas that a search found.
struct DramaSearchResponse {
    std::vector<std::shared_ptr<SimpleDramaMasterData>> DramaList;
};

}  // namespace quillora::data
