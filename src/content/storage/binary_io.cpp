/*
 * Encodes strings and length-prefixed blocks, and runs callbacks over whole records in memory.
 * Each write function has a reading partner that must take the same fields in the same order,
 * since the data carries no field names or types.
 */
#include "content/storage/binary_io.h"

#include <algorithm>

#include "platform/codec/base64.h"
#include "platform/core/error.h"
#include "platform/core/text.h"

namespace quillora::content {
namespace {

constexpr std::uint8_t MORE_FOLLOWS = 0x80;
constexpr int BITS_PER_GROUP = 7;
constexpr int MAX_GROUPS = 5;

/// Reads a block's length, cut down to the bytes that remain.
size_t ReadBlockLength(BinaryReader& reader) {
    const std::int32_t length = reader.ReadInt32();
    if (length < 0) {
        throw Error("a block has the negative length {}", length);
    }
    // The sign had to be checked first: -1 as a size_t is huge, and would pass here as all the
    // remaining bytes.
    return std::min<size_t>(length, reader.Remaining());
}

}  // namespace

void BinaryWriter::WriteString(std::optional<std::string_view> text) {
    if (!text) {
        throw Error("an absent string cannot be written");
    }
    size_t size = text->size();
    // The lowest 7 bits go first, with the high bit set while more follow. A size of 300 gives
    // 0xAC (44 plus the flag), then 0x02; reading adds 44 and 2 << 7 to get 300 again.
    for (; size >= MORE_FOLLOWS; size >>= BITS_PER_GROUP) {
        Write(static_cast<std::uint8_t>(size | MORE_FOLLOWS));
    }
    Write(static_cast<std::uint8_t>(size));
    Append(*text);
}

std::string BinaryReader::ReadString() {
    // Five groups can hold 35 bits, so the sum needs more than 32 bits.
    std::uint64_t size = 0;
    for (int group = 0; group < MAX_GROUPS; ++group) {
        const auto byte = Read<std::uint8_t>();
        size |= static_cast<std::uint64_t>(byte & ~MORE_FOLLOWS) << (group * BITS_PER_GROUP);
        if (!(byte & MORE_FOLLOWS)) {
            return ToValidUtf8(AsText(Take(size)));
        }
    }
    throw Error("a string's length takes more than {} bytes", MAX_GROUPS);
}

namespace BinaryIOExtensions {

void WriteBuffer(BinaryWriter& writer, const WriteCallback& onWrite) {
    // The length is not known until the callback has run, so a zero holds its place and is patched
    // afterwards. With the length at 10, the content starts at 14; if the writer ends at 20, the
    // patch is 6. Offsets stay valid while the buffer grows.
    const size_t lengthAt = writer.Size();
    writer.WriteInt32(0);
    const size_t contentAt = writer.Size();
    onWrite(writer);
    writer.Patch(lengthAt, static_cast<std::int32_t>(writer.Size() - contentAt));
}

void ReadBuffer(BinaryReader& reader, const ReadCallback& onRead) {
    // The length is read outside the try, so a negative one still raises an Error: without it the
    // block's end is unknown.
    const size_t length = ReadBlockLength(reader);
    const size_t end = reader.Position() + length;
    try {
        onRead(reader);
    } catch (const std::exception&) {
        // Only this block is lost.
    }
    reader.Seek(end);
}

void SkipBuffer(BinaryReader& reader) {
    reader.Skip(ReadBlockLength(reader));
}

void WriteBuffer(BinaryWriter& writer, ByteView bytes) {
    writer.WriteInt32(static_cast<std::int32_t>(bytes.size()));
    writer.Append(bytes);
}

Bytes ReadBuffer(BinaryReader& reader) {
    return ToBytes(reader.Take(ReadBlockLength(reader)));
}

}  // namespace BinaryIOExtensions

namespace BinaryUtil {

Bytes BinaryWrite(const WriteCallback& onWrite) {
    BinaryWriter writer;
    onWrite(writer);
    return writer.Release();
}

// Unlike in ReadBuffer, an error in the callback reaches the caller. The reader works on a view,
// so the bytes must outlive the call.
void BinaryRead(ByteView bytes, const ReadCallback& onRead) {
    BinaryReader reader(bytes);
    onRead(reader);
}

std::string BinaryWriteToString(const WriteCallback& onWrite) {
    return Base64Encode(BinaryWrite(onWrite));
}

void BinaryReadFromString(std::string_view text, const ReadCallback& onRead) {
    const std::optional<Bytes> bytes = Base64Decode(text);
    if (!bytes) {
        throw Error("the record is not Base64 text");
    }
    BinaryRead(*bytes, onRead);
}

}  // namespace BinaryUtil

}  // namespace quillora::content
