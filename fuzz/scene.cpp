// A canvas scene file with its includes, read through the resource source of an installed drama.

#include "canvas/scene/canvas_data.h"
#include "content/resources/game_res_provider.h"
#include "fuzz/fuzz_app.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace quillora;
    fuzz::App();
    if (!std::dynamic_pointer_cast<content::GameResProvider>(content::ResourcesProvider::Provider())) {
        content::ResourcesProvider::SetProvider(std::make_shared<content::GameResProvider>());
    }
    // The second half, after a NUL, is a file that the first may include as "part.xml".
    const auto [scene, part] = fuzz::SplitAtNul(fuzz::InputText(data, size));
    const Path path = fuzz::PutFile("scene/scene.xml", AsBytes(scene));
    fuzz::PutFile("scene/part.xml", AsBytes(part));
    fuzz::Reads([&] {
        canvas::CanvasData canvas;
        if (canvas.Load(path.string())) {
            (void)canvas.ToXml();
            (void)canvas.ToJson();
        }
    });
    return 0;
}
