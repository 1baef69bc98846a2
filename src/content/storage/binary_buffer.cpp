/*
 * Collects the states of items as separate byte blocks by key, and stores or replays them.
 * MakeBuffer or Read fills the map, which Write and Overrirde then use.
 */
#include "content/storage/binary_buffer.h"

namespace quillora::content {

void BinaryBuffer::MakeBuffer(Items ioList) {
    for (const IBinaryIO* io : ioList) {
        if (!m_buffers.contains(io->SaveKey())) {
            m_buffers.emplace(io->SaveKey(),
                              BinaryUtil::BinaryWrite([io](BinaryWriter& writer) { io->OnWrite(writer); }));
        }
    }
}

void BinaryBuffer::Write(BinaryWriter& writer) const {
    writer.WriteInt32(static_cast<std::int32_t>(m_buffers.size()));
    for (const auto& [key, bytes] : m_buffers) {
        writer.WriteString(key);
        BinaryIOExtensions::WriteBuffer(writer, bytes);
    }
}

// States already held are kept, so writing the same items again stores their first states unless
// Read has replaced the map.
void BinaryBuffer::Write(BinaryWriter& writer, Items ioList) {
    MakeBuffer(ioList);
    Write(writer);
}

void BinaryBuffer::Read(BinaryReader& reader) {
    m_buffers.clear();
    for (size_t count = reader.ReadCount(); count > 0; --count) {
        // The key is read in a statement of its own because the order in which call arguments are
        // evaluated is not fixed, and the key comes before its block.
        std::string key = reader.ReadString();
        m_buffers.emplace(std::move(key), BinaryIOExtensions::ReadBuffer(reader));
    }
}

void BinaryBuffer::Read(BinaryReader& reader, Items ioList) {
    Read(reader);
    Overrirde(ioList);
}

// An item whose key is not held stays as it is. An error from OnRead is passed on, so in the list
// form the items after it are not replayed.
void BinaryBuffer::Overrirde(IBinaryIO& io) const {
    if (const Bytes* bytes = FindValue(m_buffers, io.SaveKey())) {
        BinaryUtil::BinaryRead(*bytes, [&io](BinaryReader& reader) { io.OnRead(reader); });
    }
}

void BinaryBuffer::Overrirde(Items ioList) const {
    for (IBinaryIO* io : ioList) {
        Overrirde(*io);
    }
}

}  // namespace quillora::content
