// Markup in a line of dialogue: as the text renderer styles it, and as the typewriter cuts it.

#include "platform/render/text/rich_text.h"

#include "fuzz/fuzz_app.h"
#include "gameui/text/rich_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace quillora;
    fuzz::App();
    const std::string_view text = fuzz::InputText(data, size);
    fuzz::Reads([&] { (void)RichText::Parse(text); });
    fuzz::Reads([&] {
        const gameui::RichParser parser(text);
        (void)parser.Text();
        for (int n = 0; n <= parser.Length() + 1; n += 1 + parser.Length() / 8) {
            (void)parser.GetText(n);
        }
    });
    return 0;
}
