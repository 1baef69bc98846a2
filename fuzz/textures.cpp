// A picture file of any of the kinds that the texture cache recognises.

#include "content/cache/shared_textures.h"
#include "fuzz/fuzz_app.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace quillora;
    fuzz::App();
    fuzz::Reads([&] {
        if (const TexturePtr texture = content::SharedTextures::DecodeTexture(fuzz::Input(data, size), "fuzz")) {
            (void)content::SharedTextures::GetMemSize(texture);
        }
    });
    return 0;
}
