// A bone figure: its texture atlas, then a NUL, then its armature document.

#include "fuzz/fuzz_app.h"
#include "platform/skeletal/dragonbones/armature_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace quillora;
    using namespace quillora::skeletal::dragonbones;
    fuzz::App();
    const auto [atlasText, documentText] = fuzz::SplitAtNul(fuzz::InputText(data, size));
    fuzz::Reads([&] {
        const skeletal::Atlas atlas = ReadAtlas(atlasText, "fuzz_tex.json");
        (void)ReadDocument(documentText, atlas, "fuzz_ske.json");
    });
    return 0;
}
