#include "fuzz/fuzz_app.h"

#include <memory>

#include "platform/core/log.h"
#include "support/runtime_test.h"

namespace quillora::fuzz {
namespace {

struct FuzzApp {
    FuzzApp() {
        Log::PrintFrom(LogKind::Error);
        runtime = std::make_unique<Runtime>(options);
    }

    test::TemporaryFolder folder;
    RuntimeOptions options = test::TestOptions(folder.Root());
    std::unique_ptr<Runtime> runtime;
};

// libFuzzer calls into plain functions, so the one app of the process has to be reachable from here.
FuzzApp& TheApp() {
    static FuzzApp app;
    return app;
}

}  // namespace

Runtime& App() {
    return *TheApp().runtime;
}

Path PutFile(const Path& name, ByteView data) {
    const Path path = TheApp().folder / "files" / name;
    WriteFile(path, data);
    return path;
}

void Settle() {
    App().Frame();
}

std::pair<std::string_view, std::string_view> SplitAtNul(std::string_view text) {
    const size_t nul = text.find('\0');
    if (nul == std::string_view::npos) {
        return {text, {}};
    }
    return {text.substr(0, nul), text.substr(nul + 1)};
}

}  // namespace quillora::fuzz
