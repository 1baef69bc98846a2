/*
 * Converts between MessagePack bytes and the MsgPack tree. For reading, the library's parser calls
 * the methods of MsgPackReader, which hand the pieces to a ValueBuilder; a method that answers
 * false stops the parse, and Decode raises an Error. For writing, MsgPackWriter walks the tree
 * recursively, with headers going through the library's packer and text and binary contents
 * straight into the same Output. The order of those calls is therefore the order of the bytes.
 */
#include "platform/codec/msg_pack.h"

#include <bit>

#include <msgpack/null_visitor.hpp>
#include <msgpack/pack.hpp>
#include <msgpack/unpack.hpp>

#include "platform/codec/value_builder.h"
#include "platform/core/error.h"

namespace quillora::inline platform {
namespace {

/// Builds the value as the bytes arrive, so a declared count allocates nothing by itself.
class MsgPackReader : public msgpack::null_visitor {
public:
    MsgPack TakeResult() { return m_builder.TakeResult(); }

    bool visit_nil() { return Put(nullptr); }
    bool visit_boolean(bool value) { return Put(value); }
    bool visit_positive_integer(uint64_t value) {
        // Past the range of int64_t the number becomes a double, which may round it.
        return std::in_range<int64_t>(value) ? Put(value) : Put(static_cast<double>(value));
    }
    bool visit_negative_integer(int64_t value) { return Put(value); }
    bool visit_float32(float value) { return Put(value); }
    bool visit_float64(double value) { return Put(value); }
    bool visit_str(const char* text, uint32_t size) { return Put(std::string(text, text + size)); }
    bool visit_bin(const char* data, uint32_t size) { return Put(MsgPack::Binary(Bytes(data, data + size))); }
    // Data that holds an extension value, such as a timestamp, is refused.
    bool visit_ext(const char*, uint32_t) { return false; }
    bool start_array(uint32_t) { return Open(MsgPack::Array()); }
    bool end_array() { return Close(); }
    bool start_map(uint32_t) { return Open(MsgPack::Map()); }
    bool end_map() { return Close(); }

    bool start_map_key() {
        m_readingKey = true;
        return true;
    }

private:
    bool Put(MsgPack value) {
        // Reading the flag also clears it, so only the value right after start_map_key becomes a
        // key, and the member that follows goes to the builder as a value.
        if (!std::exchange(m_readingKey, false)) {
            m_builder.Put(std::move(value));
            return true;
        }
        // An integer key 7 is stored as "7". A key of another kind, such as nil or a boolean,
        // answers false and ends the parse.
        m_builder.Key(value.ToText());
        return value.IsString() || value.IsInteger();
    }
    bool Open(MsgPack container) {
        m_builder.Open(std::move(container));
        // The flag is still set here only when the container itself stands as a map key, which is
        // refused.
        return !m_readingKey;
    }
    bool Close() {
        m_builder.Close();
        return true;
    }

    ValueBuilder<MsgPack> m_builder;
    bool m_readingKey = false;
};

// The stream behind msgpack::packer, which needs nothing of it but this `write`.
struct Output {
    void write(const char* data, size_t size) { bytes.insert(bytes.end(), data, data + size); }

    Bytes bytes;
};

class MsgPackWriter {
public:
    Bytes TakeResult() { return std::move(m_output.bytes); }

    void Write(const MsgPack& value) {
        if (value.IsNull()) {
            m_packer.pack_nil();
        } else if (value.IsBool()) {
            value.AsBool() ? m_packer.pack_true() : m_packer.pack_false();
        } else if (value.IsInteger()) {
            // The packer picks the length: 5 takes one byte, 300 takes three.
            m_packer.pack_int64(value.AsInt64());
        } else if (value.IsDouble()) {
            WriteDecimal(value.AsDouble());
        } else if (value.IsString()) {
            WriteText(value.AsString());
        } else if (value.IsBinary()) {
            const Bytes& bytes = value.AsBinary();
            // pack_bin writes only the header, so exactly that many bytes have to follow at once.
            // pack_str, pack_array and pack_map likewise only announce what comes next.
            m_packer.pack_bin(static_cast<uint32_t>(bytes.size()));
            m_output.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        } else if (value.IsArray()) {
            m_packer.pack_array(static_cast<uint32_t>(value.Size()));
            for (const MsgPack& item : value.AsArray()) {
                Write(item);
            }
        } else {
            m_packer.pack_map(static_cast<uint32_t>(value.Size()));
            for (const auto& [key, member] : value.AsMap()) {
                // Keys go out as strings, so an integer key that Decode turned into text does not
                // become an integer again.
                WriteText(key);
                Write(member);
            }
        }
    }

private:
    static constexpr uint8_t FLOAT32 = 0xCA;
    static constexpr uint8_t FLOAT64 = 0xCB;

    void WriteText(const std::string& text) {
        m_packer.pack_str(static_cast<uint32_t>(text.size()));
        m_output.write(text.data(), text.size());
    }

    // The library's own float packing turns 1.0 into the integer 1, which would change the value's kind.
    void WriteDecimal(double value) {
        const auto narrowed = static_cast<float>(value);
        // 0.5 survives the trip through float and takes 5 bytes with its marker; 0.1 does not and
        // takes 9. NaN equals nothing, itself included, so it takes 9 as well.
        if (narrowed == value) {
            WriteBigEndian(FLOAT32, std::bit_cast<uint32_t>(narrowed));
        } else {
            WriteBigEndian(FLOAT64, std::bit_cast<uint64_t>(value));
        }
    }

    template <class Bits>
    void WriteBigEndian(uint8_t marker, Bits bits) {
        m_output.bytes.push_back(marker);
        // Highest byte first: for 32 bits the shifts are 24, 16, 8 and 0.
        for (int shift = 8 * (sizeof(Bits) - 1); shift >= 0; shift -= 8) {
            m_output.bytes.push_back(static_cast<uint8_t>(bits >> shift));
        }
    }

    Output m_output;
    // Keeps a reference to m_output, so its headers and the contents written directly land in one
    // sequence.
    msgpack::packer<Output> m_packer{m_output};
};

}  // namespace

MsgPack MsgPack::Decode(ByteView data) {
    MsgPackReader reader;
    size_t offset = 0;
    if (!msgpack::parse(reinterpret_cast<const char*>(data.data()), data.size(), offset, reader)) {
        throw Error("invalid MessagePack at byte {} of {}", offset, data.size());
    }
    return reader.TakeResult();
}

Bytes MsgPack::Encode() const {
    MsgPackWriter writer;
    writer.Write(*this);
    return writer.TakeResult();
}

}  // namespace quillora::inline platform
