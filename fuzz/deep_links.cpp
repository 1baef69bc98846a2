// A link that the app was opened with, turned into a command for the app.

#include "app/app_manager.h"
#include "commerce/services/social_bridges.h"
#include "fuzz/fuzz_app.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace quillora;
    fuzz::App();
    fuzz::Reads([&] { commerce::DeeplinksManager::ParseLink(std::string(fuzz::InputText(data, size))); });
    return 0;
}
