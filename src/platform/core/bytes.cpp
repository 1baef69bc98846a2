/*
 * Formats bytes as hex and moves a reader through borrowed data, checking each move first so that
 * the position never passes the end.
 */
#include "platform/core/bytes.h"

#include "platform/core/error.h"

namespace quillora::inline platform {

std::string ToHex(ByteView bytes) {
    return fmt::format("{:02x}", fmt::join(bytes, ""));
}

ByteView ByteReader::Take(std::uint64_t count) {
    if (count > Remaining()) {
        throw Error("unexpected end of data: {} bytes wanted at {} of {}", count, m_position, m_data.size());
    }
    m_position += count;
    return m_data.subspan(m_position - count, count);
}

void ByteReader::Seek(std::uint64_t position) {
    if (position > m_data.size()) {
        throw Error("offset {} lies outside {} bytes of data", position, m_data.size());
    }
    m_position = position;
}

size_t ByteReader::CheckCount(std::int64_t count, size_t itemSize) const {
    // Dividing avoids the overflow that multiplying could bring. With 10 bytes left and items of
    // 4, 10 / 4 allows 2, so a count of 3 is refused.
    if (count < 0 || (itemSize > 0 && static_cast<std::uint64_t>(count) > Remaining() / itemSize)) {
        throw Error("a count of {} does not fit the {} bytes that remain", count, Remaining());
    }
    return static_cast<size_t>(count);
}

}  // namespace quillora::inline platform
