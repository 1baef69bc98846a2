#pragma once

#include <string>
#include <string_view>

#include "platform/codec/digest.h"

namespace quillora::server {

/// The 32 hexadecimal digits by which the server names files, versions and keys.
inline std::string Fingerprint(std::string_view data) {
    return ToHex(Md5(AsBytes(data)));
}

}  // namespace quillora::server
