/*
 * Removes its own object as soon as it is created, and offers a coroutine that turns the
 * callback-style minigame request into an awaited result.
 */
#include "devtools/debug/global_debug_ui.h"

#include "api/api_manager.h"
#include "platform/scene/component_type.h"

namespace quillora::devtools {

REGISTER_COMPONENT(GlobalDebugUI, Component);

void GlobalDebugUI::OnCreate() {
    Destroy(Handle<Object>(&Owner()));
}

Task<std::shared_ptr<data::UserMinigameResult>> GlobalDebugUI::CallMinigameResult() {
    const Handle<api::ApiManager> api = api::ApiManager::Instance();
    if (!api) {
        co_return nullptr;
    }
    // The callbacks share ownership of both values, so a reply that comes after the coroutine is
    // gone still writes to live memory. A failure sets done alone, which leaves the result null.
    auto result = std::make_shared<std::shared_ptr<data::UserMinigameResult>>();
    auto done = std::make_shared<bool>(false);
    api->RequestMiniGameStart(
        [result, done](std::shared_ptr<data::UserMinigameResult> started) {
            *result = std::move(started);
            *done = true;
        },
        [done] { *done = true; });
    while (!*done) {
        co_await NextFrame();
    }
    co_return *result;
}

}  // namespace quillora::devtools
