#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace quillora::inline platform {

static_assert(std::endian::native == std::endian::little, "Binary formats are read and written in place");

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

inline ByteView AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
inline std::string_view AsText(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
inline Bytes ToBytes(ByteView bytes) {
    return {bytes.begin(), bytes.end()};
}
inline Bytes ToBytes(std::string_view text) {
    return ToBytes(AsBytes(text));
}

/// Two lower-case digits a byte.
std::string ToHex(ByteView bytes);

/// Reads little-endian data that it does not own. Going past the end throws an Error.
class ByteReader {
public:
    explicit ByteReader(ByteView data) : m_data(data) {}

    template <class T>
        requires std::is_trivially_copyable_v<T>
    T Read() {
        T value;
        std::memcpy(&value, Take(sizeof(T)).data(), sizeof(T));
        return value;
    }

    /// The next `count` bytes.
    ByteView Take(std::uint64_t count);
    void Skip(std::uint64_t count) { Take(count); }
    void Seek(std::uint64_t position);

    /// Checks a count that came from the data: it is not negative, and that many items of at least `itemSize` bytes
    /// can still follow. Call it before allocating for them.
    size_t CheckCount(std::int64_t count, size_t itemSize = 1) const;

    size_t Position() const { return m_position; }
    size_t Size() const { return m_data.size(); }
    size_t Remaining() const { return m_data.size() - m_position; }
    bool AtEnd() const { return Remaining() == 0; }

private:
    ByteView m_data;
    size_t m_position = 0;
};

/// Builds little-endian data.
class ByteWriter {
public:
    template <class T>
        requires std::is_arithmetic_v<T>
    void Write(T value) {
        m_data.resize(m_data.size() + sizeof(T));
        Patch(m_data.size() - sizeof(T), value);
    }

    /// Overwrites a value that was written earlier, such as a length.
    template <class T>
        requires std::is_arithmetic_v<T>
    void Patch(size_t position, T value) {
        std::memcpy(&m_data[position], &value, sizeof(T));
    }

    void Append(ByteView bytes) { m_data.insert(m_data.end(), bytes.begin(), bytes.end()); }
    void Append(std::string_view text) { Append(AsBytes(text)); }

    size_t Size() const { return m_data.size(); }
    const Bytes& Data() const { return m_data; }
    Bytes Release() { return std::move(m_data); }

private:
    Bytes m_data;
};

}  // namespace quillora::inline platform
