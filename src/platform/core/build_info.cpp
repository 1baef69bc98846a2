/*
 * Answers from two build macros, so that callers need not see them.
 */
#include "platform/core/build_info.h"

namespace quillora::inline platform {

std::string_view BuildVersion() {
    return QUILLORA_VERSION;
}

bool BuiltForDevelopment() {
    return QUILLORA_DEVELOPMENT;
}

}  // namespace quillora::inline platform
