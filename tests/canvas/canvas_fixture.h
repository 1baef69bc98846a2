#pragma once

#include <map>
#include <string>

#include "canvas/runtime/canvas_manager.h"
#include "canvas/stage/camera_manager.h"
#include "content/resources/resources_provider.h"
#include "support/pixels.h"
#include "support/runtime_test.h"

namespace quillora::test {

/// Drama content from folders and from texts that a test adds; a name that leaves the folders finds nothing.
class FolderProvider : public content::ResourcesProvider {
public:
    std::optional<Bytes> LoadDataImplementation(const std::string& name) override;
    std::optional<std::string> GetResourcePath(const std::string& name) override;

    std::vector<Path> folders;
    std::map<std::string, Bytes> files;
};

/// The story stage on a 180 x 320 screen, a quarter of the 720 x 1280 design size, with content from the canvas
/// fixtures and the sample drama. A canvas point p is drawn at screen pixel p / 4 while the camera rests.
class CanvasTest : public RuntimeTest {
protected:
    static constexpr float SCREEN_PER_CANVAS = 0.25f;

    CanvasTest();
    ~CanvasTest() override;

    /// Adds a scene file, wrapped in the stage's size and three layers, to the content and loads it.
    bool LoadScene(std::string_view nodes, std::string_view extraLayers = {});
    void AddFile(const std::string& name, std::string_view text);
    void AddFile(const std::string& name, Bytes bytes);

    /// The screen pixel where a canvas point is drawn by an unmoved camera.
    static Vec2 ScreenOf(Vec2 canvas) { return canvas * SCREEN_PER_CANVAS; }
    static Pixel At(const Bitmap& screen, Vec2 canvas);

    std::shared_ptr<FolderProvider> provider = std::make_shared<FolderProvider>();
    Handle<Object> stage;
};

using canvas::CameraManager;
using canvas::CanvasManager;
using canvas::CanvasObject;

}  // namespace quillora::test
