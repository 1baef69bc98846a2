#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/bytes.h"

namespace quillora::content {

/// Writes the primitives of the binary record files; numbers are little-endian.
class BinaryWriter : public ByteWriter {
public:
    void WriteInt32(std::int32_t value) { Write(value); }
    void WriteBool(bool value) { Write<std::uint8_t>(value); }
    void WriteFloat(float value) { Write(value); }
    void WriteDouble(double value) { Write(value); }
    /// The byte count in groups of 7 bits, then the UTF-8 bytes. An absent string has no encoding and raises an Error.
    void WriteString(std::optional<std::string_view> text);
};

/// Reads what BinaryWriter wrote. Short or malformed data raises an Error.
class BinaryReader : public ByteReader {
public:
    using ByteReader::ByteReader;

    std::int32_t ReadInt32() { return Read<std::int32_t>(); }
    bool ReadBool() { return Read<std::uint8_t>() != 0; }
    float ReadFloat() { return Read<float>(); }
    double ReadDouble() { return Read<double>(); }
    std::string ReadString();
    /// An int32 count of items that take at least `itemSize` bytes each, checked against what remains.
    size_t ReadCount(size_t itemSize = 1) { return CheckCount(ReadInt32(), itemSize); }
};

using WriteCallback = std::function<void(BinaryWriter&)>;
using ReadCallback = std::function<void(BinaryReader&)>;

/// A record that knows its own file.
class IBinaryIOItem {
public:
    virtual ~IBinaryIOItem() = default;

    const std::string& Path() const { return m_path; }
    void SetPath(std::string path) { m_path = std::move(path); }

    virtual void Write(BinaryWriter& writer) const = 0;
    virtual void Read(BinaryReader& reader) = 0;

private:
    std::string m_path;
};

/// Blocks: an int32 length and that many bytes. A negative length raises an Error.
namespace BinaryIOExtensions {

void WriteBuffer(BinaryWriter& writer, const WriteCallback& onWrite);
/// Always leaves the reader at the block's end. An error in `onRead` is dropped, so that one damaged block, or one
/// from a newer writer, does not cost the records after it.
void ReadBuffer(BinaryReader& reader, const ReadCallback& onRead);
void SkipBuffer(BinaryReader& reader);

void WriteBuffer(BinaryWriter& writer, ByteView bytes);
/// A block that is cut off gives the bytes that remain.
Bytes ReadBuffer(BinaryReader& reader);

}  // namespace BinaryIOExtensions

/// Records in memory, as bytes or as Base64 text.
namespace BinaryUtil {

Bytes BinaryWrite(const WriteCallback& onWrite);
void BinaryRead(ByteView bytes, const ReadCallback& onRead);
std::string BinaryWriteToString(const WriteCallback& onWrite);
void BinaryReadFromString(std::string_view text, const ReadCallback& onRead);

}  // namespace BinaryUtil

}  // namespace quillora::content
