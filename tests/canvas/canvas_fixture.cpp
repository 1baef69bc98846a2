/*
 * Supplies drama content to the canvas tests and sets up the stage they draw on. A lookup tries
 * the texts and bytes a test has added, then the fixture folder, then the sample drama. The
 * constructor sizes the window and installs the provider before it builds the stage, and the
 * destructor clears the canvas before it takes the provider away. LoadScene turns a test's nodes
 * into a scene file and loads it by the same route as other content.
 */
#include "canvas/canvas_fixture.h"

#include "platform/core/files.h"
#include "platform/device/window.h"
#include "platform/scene/template.h"

namespace quillora::test {

std::optional<Bytes> FolderProvider::LoadDataImplementation(const std::string& name) {
    // Added files match by their exact name and hide a file of the same name in the folders.
    if (const auto found = files.find(name); found != files.end()) {
        return found->second;
    }
    const std::optional<std::string> path = GetResourcePath(name);
    if (!path) {
        return std::nullopt;
    }
    return ReadFile(*path);
}

std::optional<std::string> FolderProvider::GetResourcePath(const std::string& name) {
    // The name is normalised before the check, so that "a/../../x" becomes "../x" and is refused,
    // while "/a/b" becomes "a/b" and is looked up inside the folders.
    const Path relative = Path(name).lexically_normal().relative_path();
    if (relative.empty() || *relative.begin() == "..") {
        return std::nullopt;
    }
    // The first folder that has the file wins, so a fixture takes precedence over the sample
    // drama.
    for (const Path& folder : folders) {
        if (std::filesystem::is_regular_file(folder / relative)) {
            return (folder / relative).string();
        }
    }
    return std::nullopt;
}

CanvasTest::CanvasTest() {
    Shared<Window>().Resize(180, 320);
    provider->folders = {Fixture("canvas"), ProgramFolder() / "sample" / "assets"};
    content::ResourcesProvider::SetProvider(provider);
    stage = Instantiate("Prefabs/Canvas/Stage");
}

CanvasTest::~CanvasTest() {
    CanvasManager::Clear();
    // The provider is held in static state that outlives this fixture, so it is reset for whatever
    // runs next.
    content::ResourcesProvider::SetProvider(nullptr);
}

void CanvasTest::AddFile(const std::string& name, std::string_view text) {
    provider->files[name] = Bytes(text.begin(), text.end());
}

void CanvasTest::AddFile(const std::string& name, Bytes bytes) {
    provider->files[name] = std::move(bytes);
}

bool CanvasTest::LoadScene(std::string_view nodes, std::string_view extraLayers) {
    AddFile("test/scene.xml", fmt::format(R"(<canvas w="720" h="1280">
  <layer name="back" camera="background" influence="0.5"/>
  <layer name="middle" camera="character" influence="1"/>
  <layer name="front" camera="foreground" influence="1"/>
  {}
  {}
</canvas>)",
                                          extraLayers, nodes));
    return CanvasManager::Load("test/scene.xml");
}

Pixel CanvasTest::At(const Bitmap& screen, Vec2 canvas) {
    const Vec2 pixel = ScreenOf(canvas);
    // The casts cut fractions off: canvas (322, 830) lies at (80.5, 207.5) and reads pixel (80,
    // 207).
    return screen.At(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
}

}  // namespace quillora::test
