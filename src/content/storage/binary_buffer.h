#pragma once

#include <span>
#include <string>

#include "content/storage/binary_io.h"
#include "platform/core/ordered_map.h"

namespace quillora::content {

/// Something that keeps its state in a BinaryBuffer, under its own key.
class IBinaryIO {
public:
    virtual ~IBinaryIO() = default;

    virtual std::string SaveKey() const = 0;
    virtual void OnWrite(BinaryWriter& writer) const = 0;
    virtual void OnRead(BinaryReader& reader) = 0;
};

/// The saved states of several items by key, which can be stored as one record and replayed into the items later.
class BinaryBuffer {
public:
    using Items = std::span<IBinaryIO* const>;

    const OrderedMap<std::string, Bytes>& Buffers() const { return m_buffers; }
    bool IsEmpty() const { return m_buffers.empty(); }
    BinaryBuffer Clone() const { return *this; }

    /// Takes the state of each item whose key is not held yet.
    void MakeBuffer(Items ioList);
    void Write(BinaryWriter& writer) const;
    void Write(BinaryWriter& writer, Items ioList);

    void Read(BinaryReader& reader);
    void Read(BinaryReader& reader, Items ioList);
    /// Replays the held state, if there is one, into the item.
    void Overrirde(IBinaryIO& io) const;
    void Overrirde(Items ioList) const;

private:
    OrderedMap<std::string, Bytes> m_buffers;
};

}  // namespace quillora::content
