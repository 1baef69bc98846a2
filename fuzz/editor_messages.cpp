// A message of the story editor's link, as its host hands the text over.

#include "devtools/editor/editor_interact_manager.h"
#include "fuzz/fuzz_app.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace quillora;
    using devtools::EditorInteractManager;
    fuzz::App();
    if (!EditorInteractManager::Instance()) {
        Object::Create("editor").AddComponent<EditorInteractManager>();
        fuzz::Settle();
    }
    fuzz::Reads([&] { (void)EditorInteractManager::Instance()->InstantMessage(fuzz::InputText(data, size)); });
    fuzz::Settle();
    return 0;
}
