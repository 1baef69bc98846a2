#include "content/resources/asset_pack.h"

#include <algorithm>
#include <random>

#include "platform/codec/deflate.h"
#include "platform/codec/digest.h"
#include "platform/core/error.h"
#include "platform/core/text.h"

namespace quillora::content {
namespace {

constexpr std::uint16_t VERSION = 1;
constexpr size_t HEADER_SIZE_OFFSET = 8;
constexpr size_t PREAMBLE_SIZE = 16;
constexpr int SEED_COUNT = 255;

std::string ReadPackString(ByteReader& reader) {
    return ToValidUtf8(AsText(reader.Take(reader.Read<std::uint16_t>())));
}

template <class Field>
void WriteNumber(ByteWriter& writer, size_t value) {
    if (!std::in_range<Field>(value)) {
        throw Error("{} does not fit its field of the pack", value);
    }
    writer.Write(static_cast<Field>(value));
}

template <class Enum>
void WriteEnum(ByteWriter& writer, Enum value) {
    writer.Write(static_cast<std::uint8_t>(value));
}

void WritePackString(ByteWriter& writer, std::string_view text) {
    WriteNumber<std::uint16_t>(writer, text.size());
    writer.Append(text);
}

/// `stored` is the data as the pack will hold it.
Bytes BuildHeader(std::string_view name, ByteView data, ByteView stored, const AssetPack::WriteOptions& options) {
    const size_t pieceSize = options.dataSplitSize > 0 ? options.dataSplitSize : data.size();
    const size_t pieceCount = data.empty() ? 1 : (data.size() + pieceSize - 1) / pieceSize;
    const bool deflated = options.compressionType == AssetPack::CompressionType::DEFLATE;
    if (deflated ? pieceCount > 1 : options.compressionType != AssetPack::CompressionType::RAW) {
        throw Error("the pack cannot be stored with this compression");
    }
    const auto checksum = [&](ByteView bytes) { return options.calculateCRC32 ? Crc32(bytes) : 0; };

    ByteWriter header;
    WritePackString(header, name);
    WriteNumber<std::uint32_t>(header, data.size());
    header.Write(checksum(data));
    WriteEnum(header, options.compressionType);
    WriteEnum(header, options.dataEncryptionType);
    WriteNumber<std::uint16_t>(header, pieceCount);
    for (size_t index = 0; index < pieceCount; ++index) {
        const size_t offset = index * pieceSize;
        const ByteView piece = data.subspan(offset, std::min(pieceSize, data.size() - offset));
        WriteNumber<std::uint32_t>(header, offset);
        WriteNumber<std::uint32_t>(header, deflated ? stored.size() : piece.size());
        WriteNumber<std::uint32_t>(header, piece.size());
        header.Write(checksum(piece));
    }
    WriteNumber<std::uint16_t>(header, options.meta.size());
    for (const auto& [key, value] : options.meta) {
        WritePackString(header, key);
        WritePackString(header, value);
    }
    return header.Release();
}

}  // namespace

std::optional<MetaTable> AssetPack::Header::meta() const {
    if (!metaBytes) {
        return std::nullopt;
    }
    MetaTable table;
    try {
        ByteReader reader(*metaBytes);
        for (int count = reader.Read<std::uint16_t>(); count > 0; --count) {
            std::string key = ReadPackString(reader);
            table.emplace(std::move(key), ReadPackString(reader));
        }
    } catch (const Error&) {
        // The pairs before the end of the bytes stand.
    }
    return table;
}

bool AssetPack::Header::CheckCRC32(ByteView data) const {
    return dataCRC32 == 0 || Crc32(data) == dataCRC32;
}

bool AssetPack::Open(std::optional<ByteReader> reader) {
    Close();
    try {
        if (!reader) {
            throw Error("invalid reader");
        }
        if (AsText(reader->Take(MAGIC.size())) != MAGIC) {
            throw Error("not a truv pack");
        }
        version = reader->Read<std::uint16_t>();
        if (version > VERSION) {
            throw Error("incompatible version");
        }
        targetPlatform = reader->Read<TargetPlatform>();
        fileType = reader->Read<FileType>();
        m_reader = reader;
    } catch (const Error& failure) {
        Fail(failure.what());
    }
    return m_reader.has_value();
}

void AssetPack::Close() {
    m_reader.reset();
    m_header.reset();
    m_dataStart = 0;
    error.clear();
    version = 0;
}

void AssetPack::Fail(std::string reason) {
    Close();
    error = std::move(reason);
}

std::optional<AssetPack::Header> AssetPack::ReadHeader() {
    try {
        if (!m_header) {
            m_header = ParseHeader();
        }
    } catch (const std::exception& failure) {
        Fail(failure.what());
    }
    return m_header;
}

AssetPack::Header AssetPack::ParseHeader() {
    if (!m_reader) {
        throw Error("invalid reader");
    }
    m_reader->Seek(HEADER_SIZE_OFFSET);
    const auto blockSize = m_reader->Read<std::int32_t>();
    const auto scramble = m_reader->Read<EncryptionType>();
    const auto seed = m_reader->Read<std::uint8_t>();
    m_reader->Seek(PREAMBLE_SIZE);
    Bytes block = ToBytes(m_reader->Take(m_reader->CheckCount(blockSize)));
    if (scramble == EncryptionType::SIMPLE_XOR) {
        XOREncryption(block, seed);
    } else if (scramble != EncryptionType::UNENCRYPTED) {
        throw Error("unsupported header encryption");
    }

    m_dataStart = PREAMBLE_SIZE + block.size();
    ByteReader reader(block);
    Header header;
    header.name = ReadPackString(reader);
    header.dataSize = reader.Read<std::uint32_t>();
    header.dataCRC32 = reader.Read<std::uint32_t>();
    header.dataCompression = reader.Read<CompressionType>();
    header.dataEncryption = reader.Read<EncryptionType>();
    std::uint64_t unpackedOffset = 0;
    for (int count = reader.Read<std::uint16_t>(); count > 0; --count) {
        header.entries.push_back({.packedOffset = PREAMBLE_SIZE + block.size() + reader.Read<std::uint32_t>(),
                                  .unpackedOffset = unpackedOffset,
                                  .packedSize = reader.Read<std::uint32_t>(),
                                  .unpackedSize = reader.Read<std::uint32_t>(),
                                  .crc32 = reader.Read<std::uint32_t>()});
        unpackedOffset += header.entries.back().unpackedSize;
    }
    header.metaBytes = ToBytes(reader.Take(reader.Remaining()));
    return header;
}

std::optional<Bytes> AssetPack::ReadData() {
    if (!ReadHeader() || m_header->entries.empty()) {
        return std::nullopt;
    }
    try {
        if (m_header->entries.size() > 1) {
            return AssemblePieces();
        }
        const Header::DataEntry& entry = m_header->entries.front();
        const ByteView stored = StoredPiece(entry);
        if (m_header->dataCompression != CompressionType::DEFLATE) {
            return ToBytes(stored);
        }
        return InflatePiece(entry, stored);
    } catch (const std::exception& failure) {
        Fail(failure.what());
        return std::nullopt;
    }
}

Bytes AssetPack::InflatePiece(const Header::DataEntry& entry, ByteView stored) {
    CheckDeclaredSize(entry.unpackedSize, stored.size());
    return Inflate(stored, entry.unpackedSize);
}

ByteView AssetPack::StoredPiece(const Header::DataEntry& entry) {
    m_reader->Seek(entry.packedOffset);
    return m_reader->Take(entry.packedSize);
}

Bytes AssetPack::AssemblePieces() {
    const Header& header = *m_header;
    // However the pieces share them, the whole content comes out of the stored bytes after the header.
    CheckDeclaredSize(header.dataSize, m_reader->Size() - std::min<size_t>(m_reader->Size(), m_dataStart));
    // The result grows piece by piece, so that a false dataSize allocates nothing before the pieces have proved real.
    Bytes data;
    for (const Header::DataEntry& entry : header.entries) {
        // Before the piece is inflated: pieces may share their stored bytes, so that many small claims would add up.
        if (entry.unpackedOffset + entry.unpackedSize > header.dataSize) {
            throw Error("a piece of the pack lies beyond its declared size");
        }
        ByteView piece = StoredPiece(entry);
        Bytes inflated;
        if (header.dataCompression == CompressionType::DEFLATE) {
            inflated = InflatePiece(entry, piece);
            piece = inflated;
        }
        if (piece.size() < entry.unpackedSize) {
            throw Error("a piece of the pack does not have its declared size");
        }
        data.insert(data.end(), piece.begin(), piece.begin() + entry.unpackedSize);
    }
    // Filling the rest with zeros would let a few bytes that claim gigabytes take them.
    if (data.size() < header.dataSize) {
        throw Error("the pieces of the pack hold {} of its {} bytes", data.size(), header.dataSize);
    }
    return data;
}

std::optional<Bytes> AssetPack::Unwrap(Bytes data, std::optional<Header>* header, std::string* error) {
    AssetPack pack;
    if (!AsText(data).starts_with(MAGIC) || !pack.Open(data)) {
        return data;
    }
    if (header) {
        *header = pack.ReadHeader();
    }
    std::optional<Bytes> content = pack.ReadData();
    if (!content && error) {
        *error = pack.error;
    }
    return content;
}

bool AssetPack::Write(ByteWriter& writer, std::string_view name, ByteView data, const WriteOptions& options) {
    try {
        const bool deflated = options.compressionType == CompressionType::DEFLATE;
        const Bytes compressed = deflated ? Deflate(data) : Bytes();
        const ByteView stored = deflated ? ByteView(compressed) : data;
        Bytes header = BuildHeader(name, data, stored, options);
        // Not the app's own generator: tools write packs with no app running.
        const auto seed = static_cast<std::uint8_t>(std::random_device()() % SEED_COUNT);
        if (options.headerEncryptionType == EncryptionType::SIMPLE_XOR) {
            XOREncryption(header, seed);
        }

        ByteWriter preamble;
        preamble.Append(MAGIC);
        preamble.Write(VERSION);
        WriteEnum(preamble, options.targetPlatform);
        WriteEnum(preamble, options.fileType);
        WriteNumber<std::int32_t>(preamble, header.size());
        WriteEnum(preamble, options.headerEncryptionType);
        preamble.Write(seed);
        preamble.Write<std::uint16_t>(0);

        writer.Append(preamble.Data());
        writer.Append(header);
        writer.Append(stored);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::uint32_t AssetPack::GetCRC32(ByteView data, size_t offset, size_t size) {
    ByteReader reader(data);
    reader.Seek(offset);
    return Crc32(reader.Take(size));
}

std::uint8_t AssetPack::MSWS::Next() {
    constexpr std::uint64_t WEYL_STEP = 0x9E3779B97F4A7C15;
    weyl += WEYL_STEP;
    square = std::rotl(square * square + weyl, 32);
    return static_cast<std::uint8_t>(square);
}

void AssetPack::XOREncryption(Bytes& block, std::uint8_t seed) {
    MSWS keystream{seed};
    for (std::uint8_t& byte : block) {
        byte ^= keystream.Next();
    }
}

}  // namespace quillora::content
