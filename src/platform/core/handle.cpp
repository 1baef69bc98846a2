/*
 * Raises the Error for a Handle whose target can no longer be reached.
 */
#include "platform/core/handle.h"

#include "platform/core/error.h"

namespace quillora::inline platform {

void ThrowEmptyHandle() {
    throw Error("an object that is missing or destroyed was used");
}

}  // namespace quillora::inline platform
