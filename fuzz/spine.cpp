// A skeleton figure: its text atlas, then a NUL, then its skeleton document.

#include "fuzz/fuzz_app.h"
#include "platform/skeletal/spine/skeleton_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace quillora;
    using namespace quillora::skeletal::spine;
    fuzz::App();
    const auto [atlasText, skeletonText] = fuzz::SplitAtNul(fuzz::InputText(data, size));
    fuzz::Reads([&] {
        const skeletal::Atlas atlas = ReadAtlas(atlasText, "fuzz.atlas");
        (void)ReadSkeleton(skeletonText, atlas, "fuzz.json");
    });
    return 0;
}
