// An asset pack, unwrapped as a downloaded resource is.

#include "content/resources/asset_pack.h"
#include "fuzz/fuzz_app.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace quillora;
    fuzz::App();
    fuzz::Reads([&] {
        std::optional<content::AssetPack::Header> header;
        const std::optional<Bytes> content = content::AssetPack::Unwrap(ToBytes(fuzz::Input(data, size)), &header);
        // Both optionals are dereferenced below, so both must hold a value; the checksum's answer
        // is dropped, so a mismatch does not fail the input.
        if (content && header) {
            (void)header->meta();
            (void)header->CheckCRC32(*content);
        }
    });
    return 0;
}
