#pragma once

#include "platform/codec/value_tree.h"

namespace quillora::inline platform {

/// A JSON value. ValueTree has the accessors and the writer, ToJson.
class Json : public ValueTree<Json> {
public:
    using ValueTree::ValueTree;

    /// Raises an Error that gives the line and column. A leading byte-order mark is skipped.
    static Json Parse(std::string_view text);
    static std::optional<Json> TryParse(std::string_view text);

    /// The text as the content of a JSON string, without the surrounding quotes.
    static std::string Escape(std::string_view text);
};

extern template class ValueTree<Json>;

}  // namespace quillora::inline platform
