// A drama manifest document.

#include "episode/manifest/quillora_manifest.h"
#include "fuzz/fuzz_app.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace quillora;
    fuzz::App();
    // The parsed manifest is dropped; an Error from Parse ends the read quietly, while any other
    // exception escapes.
    fuzz::Reads([&] { (void)episode::QuilloraManifest::Parse(fuzz::InputText(data, size), "fuzz manifest"); });
    return 0;
}
