#include "server/http/exchange.h"

#include <algorithm>

#include "platform/core/text.h"

namespace quillora::server {

std::string Request::Header(std::string_view name) const {
    const auto found = headers.find(ToLower(name));
    return found == headers.end() ? "" : found->second;
}

bool Request::Matches(std::string_view target) const {
    return path.starts_with(target) || resourceName == target || std::ranges::find(codes, target) != codes.end();
}

}  // namespace quillora::server
