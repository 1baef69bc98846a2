// A 3D model file, a motion file or a pose file: the same bytes go to all three readers.

#include "fuzz/fuzz_app.h"
#include "import3d/mmd_loader.h"
#include "import3d/mmd_model.h"
#include "import3d/vmd_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace quillora;
    using namespace quillora::import3d;
    fuzz::App();
    const ByteView bytes = fuzz::Input(data, size);
    fuzz::Reads([&] {
        if (const Handle<MMDModel> model = MMDLoader::LoadPmx(bytes, "fuzz.pmx")) {
            Destroy(model->Owner());
        }
    });
    fuzz::Reads([&] { (void)VmdLoader::LoadVmd(bytes, "fuzz.vmd"); });
    fuzz::Reads([&] { (void)VmdLoader::LoadVpd(bytes, "fuzz.vpd"); });
    fuzz::Settle();
    return 0;
}
