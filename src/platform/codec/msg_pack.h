#pragma once

#include "platform/codec/value_tree.h"

namespace quillora::inline platform {

/// A MessagePack value. ValueTree has the accessors and ToJson, the readable form used in reports.
class MsgPack : public ValueTree<MsgPack> {
public:
    using ValueTree::ValueTree;

    /// Reads the one value at the start of the data; raises an Error for anything cut short or malformed. Integer map
    /// keys become their decimal text, and an unsigned integer beyond 63 bits becomes a decimal.
    static MsgPack Decode(ByteView data);
    /// Integers take their shortest form, and so do decimals that single precision holds exactly.
    Bytes Encode() const;
};

extern template class ValueTree<MsgPack>;

}  // namespace quillora::inline platform
