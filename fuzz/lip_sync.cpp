// A voice line's lip-sync volume file.

#include "canvas/runtime/lip_sync.h"

#include "fuzz/fuzz_app.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace quillora;
    fuzz::App();
    fuzz::Reads([&] { (void)canvas::ReadVolumes(ToBytes(fuzz::Input(data, size))); });
    return 0;
}
