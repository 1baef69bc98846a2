#include "platform/codec/deflate.h"

#include <algorithm>
#include <memory>

#define ZLIB_CONST
#include <zlib.h>

#include "platform/core/error.h"
#include "platform/core/stop_signals.h"

namespace quillora::inline platform {

void CheckDeclaredSize(std::uint64_t declared, std::uint64_t packed) {
    if (declared > MAX_UNPACKED_SIZE) {
        throw Error("{} bytes is more than anything packed may hold", declared);
    }
    // Divided rather than multiplied, so that no packed size can wrap round.
    if (packed < (declared + MAX_DEFLATE_RATIO - 1) / MAX_DEFLATE_RATIO) {
        throw Error("{} packed bytes cannot hold {}", packed, declared);
    }
}

Bytes Deflate(ByteView data) {
    uLongf size = compressBound(data.size());
    Bytes stream(size);
    if (compress(stream.data(), &size, data.data(), data.size()) != Z_OK) {
        throw Error("the data could not be compressed");
    }
    stream.resize(size);
    return stream;
}

Bytes Inflate(ByteView stream, size_t maxSize) {
    constexpr size_t STEP = 64 * 1024;
    z_stream state{};
    state.next_in = stream.data();
    state.avail_in = static_cast<uInt>(stream.size());
    int status = inflateInit(&state);
    const std::unique_ptr<z_stream, decltype(&inflateEnd)> cleanUp(&state, inflateEnd);

    // One byte of room beyond the limit tells a stream that fills it exactly from one that would go on.
    const size_t limit = maxSize == SIZE_MAX ? maxSize : maxSize + 1;
    Bytes data;
    while (status == Z_OK && state.total_out < limit) {
        if (StopSignalled()) {
            throw Error("the program is ending");
        }
        const size_t room = std::min(STEP, limit - state.total_out);
        // Doubling as the output arrives, but never past the limit.
        if (state.total_out + room > data.capacity()) {
            data.reserve(std::min(limit, std::max(2 * data.capacity(), state.total_out + room)));
        }
        data.resize(state.total_out + room);
        state.next_out = data.data() + state.total_out;
        state.avail_out = static_cast<uInt>(room);
        status = inflate(&state, Z_NO_FLUSH);
    }
    if (state.total_out > maxSize) {
        throw Error("the compressed data expands to more than {} bytes", maxSize);
    }
    if (status != Z_STREAM_END) {
        throw Error("the compressed data is damaged: {}", state.msg ? state.msg : "it ends early");
    }
    data.resize(state.total_out);
    return data;
}

}  // namespace quillora::inline platform
