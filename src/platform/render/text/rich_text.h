#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace quillora::inline platform {

/// A text with its markup taken out: `<b>`, `<i>`, `<color=#RRGGBBAA or a name>` and `<size=n>`.
struct RichText {
    /// How a stretch of `plain` differs from the text's own style. The bounds are byte offsets.
    struct Span {
        std::size_t begin = 0;
        std::size_t end = 0;
        bool bold = false;
        bool italic = false;
        std::optional<Color> color;
        std::optional<float> size;
    };

    /// Anything that is not one of the four tags stays in the text, and so does a closing tag that closes nothing.
    /// A tag left open holds to the end.
    static RichText Parse(std::string_view markup);

    std::string plain;
    /// In order, without overlaps; unstyled stretches have none.
    std::vector<Span> spans;
};

}  // namespace quillora::inline platform
