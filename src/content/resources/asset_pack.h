#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/core/ordered_map.h"

namespace quillora::content {

using MetaTable = OrderedMap<std::string, std::string>;

/// Reads and writes Truv packs: one resource's bytes, perhaps split or deflated, behind a header with a name, checksums
/// and metadata. Every failure of the reader closes the pack and leaves its reason in `error`.
class AssetPack {
public:
    enum class TargetPlatform : std::uint8_t { NOT_SET = 0, UNIVERSAL = 1 };
    enum class FileType : std::uint8_t { UNKNOWN = 0 };
    enum class EncryptionType : std::uint8_t { UNENCRYPTED = 0, SIMPLE_XOR = 1 };
    enum class CompressionType : std::uint8_t { RAW = 0, DEFLATE = 1 };

    static constexpr std::string_view MAGIC = "TRUV";

    struct Header {
        struct DataEntry {
            /// From the start of the file. Both offsets are sums, and wide enough that they cannot wrap.
            std::uint64_t packedOffset = 0;
            std::uint64_t unpackedOffset = 0;
            std::uint32_t packedSize = 0;
            std::uint32_t unpackedSize = 0;
            std::uint32_t crc32 = 0;
        };

        /// Nothing without metadata bytes. Of damaged metadata the whole pairs count, and of a repeated key the first.
        std::optional<MetaTable> meta() const;
        /// True also when the pack has no checksum.
        bool CheckCRC32(ByteView data) const;

        std::string name;
        std::uint32_t dataSize = 0;
        std::uint32_t dataCRC32 = 0;
        CompressionType dataCompression = CompressionType::RAW;
        /// Recorded, but never applied to the data.
        EncryptionType dataEncryption = EncryptionType::UNENCRYPTED;
        std::vector<DataEntry> entries;
        std::optional<Bytes> metaBytes;
    };

    struct WriteOptions {
        MetaTable meta;
        /// DEFLATE is possible only for a single piece.
        CompressionType compressionType = CompressionType::RAW;
        EncryptionType headerEncryptionType = EncryptionType::UNENCRYPTED;
        EncryptionType dataEncryptionType = EncryptionType::UNENCRYPTED;
        /// 0 keeps the data in one piece.
        std::uint32_t dataSplitSize = 0;
        bool calculateCRC32 = true;
        TargetPlatform targetPlatform = TargetPlatform::UNIVERSAL;
        FileType fileType = FileType::UNKNOWN;
    };

    /// The data must stay alive while the pack is open.
    bool Open(ByteView data) { return Open(ByteReader(data)); }
    bool Open(std::optional<ByteReader> reader);
    std::optional<Header> ReadHeader();
    /// The unpacked content. Checksums are not tested. A declared size that the stored bytes could not honestly hold
    /// (CheckDeclaredSize) damages the pack before anything is inflated, and so does a deflated piece that expands
    /// beyond its declared unpacked size, whose expansion stops there.
    std::optional<Bytes> ReadData();
    void Close();

    /// The content of `data` when it is a pack, and nothing when that pack is damaged; other data as it is. `header`
    /// is touched only for a pack, and `error` only for a damaged one.
    static std::optional<Bytes> Unwrap(Bytes data, std::optional<Header>* header = nullptr,
                                       std::string* error = nullptr);

    /// False, with nothing written, when the options do not go together or a size does not fit its field.
    static bool Write(ByteWriter& writer, std::string_view name, ByteView data, const WriteOptions& options);

    static std::uint32_t GetCRC32(ByteView data, size_t offset, size_t size);
    /// Scrambles a header block, and restores it when run again with the same seed.
    static void XOREncryption(Bytes& block, std::uint8_t seed);

    std::string error;
    std::uint16_t version = 0;
    TargetPlatform targetPlatform = TargetPlatform::NOT_SET;
    FileType fileType = FileType::UNKNOWN;

private:
    /// The keystream's generator, a middle-square Weyl sequence. Changing it makes every scrambled pack unreadable.
    struct MSWS {
        std::uint8_t Next();

        std::uint64_t square;
        std::uint64_t weyl = 0;
    };

    void Fail(std::string reason);
    Header ParseHeader();
    ByteView StoredPiece(const Header::DataEntry& entry);
    Bytes InflatePiece(const Header::DataEntry& entry, ByteView stored);
    Bytes AssemblePieces();

    std::optional<ByteReader> m_reader;
    std::optional<Header> m_header;
    /// Where the stored pieces begin, after the header block.
    std::uint64_t m_dataStart = 0;
};

}  // namespace quillora::content
