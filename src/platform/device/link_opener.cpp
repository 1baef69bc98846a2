/*
 * Checks an address against a pattern, records it, and hands it to xdg-open unless the app is
 * headless.
 */
#include "platform/device/link_opener.h"

#include "platform/codec/pattern.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/device/launch.h"

namespace quillora::inline platform {

bool LinkOpener::Open(std::string_view url) {
    // Something must follow the colon: "mailto:a" passes, "https:" does not, nor does "FILE:/a",
    // since case is ignored.
    static const Pattern OUTSIDE_ADDRESS(R"(\A(?!file:)[a-z][a-z0-9+.-]*:[^\x00-\x1F]+\z)", Pattern::Case::IGNORE);
    if (!OUTSIDE_ADDRESS.IsMatch(url)) {
        Log::Warning("\"{}\" is not an address that can be opened", url);
        return false;
    }
    m_opened.emplace_back(url);
    if (!Runtime::Options().headless && !Launch({"xdg-open", std::string(url)})) {
        Log::Warning("{} was not opened: xdg-open could not be started", url);
        return false;
    }
    return true;
}

}  // namespace quillora::inline platform
