// A chapter's script, as the play and the editor link parse it.

#include "engine/script/command_parser.h"
#include "fuzz/fuzz_app.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace quillora;
    fuzz::App();
    const std::string_view text = fuzz::InputText(data, size);
    fuzz::Reads([&] { (void)engine::CommandParser::Parse(text).ToJson(); });
    fuzz::Reads([&] { (void)engine::CommandParser::Parse(text, {.remotePlay = true}); });
    return 0;
}
