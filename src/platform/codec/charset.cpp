/*
 * Converts text between UTF-8 and other charsets with iconv. Converter runs until it meets
 * something it cannot convert and leaves `input` pointing there; DecodeText and EncodeText then
 * write a substitute, step past the trouble and run it again. Each turn of their loops has to
 * shorten the input, or they would not end. UTF-8 given to DecodeText bypasses iconv and is only
 * made valid.
 */
#include "platform/codec/charset.h"

#include <algorithm>
#include <array>
#include <cerrno>

#include <iconv.h>

#include "platform/core/error.h"
#include "platform/core/text.h"

namespace quillora::inline platform {
namespace {

struct CharsetInfo {
    const char* name;
    size_t unitSize;
};

// In the order of Charset, whose value InfoOf uses as the index. Code page 932 mixes characters of
// one and two bytes, so its unit is one byte.
constexpr std::array<CharsetInfo, 6> CHARSETS{
    {{"UTF-8", 1}, {"UTF-16LE", 2}, {"UTF-16BE", 2}, {"UTF-32LE", 4}, {"UTF-32BE", 4}, {"CP932", 1}}};

const CharsetInfo& InfoOf(Charset charset) {
    return CHARSETS[static_cast<size_t>(charset)];
}

class Converter {
public:
    Converter(const char* to, const char* from) : m_state(iconv_open(to, from)) {
        if (reinterpret_cast<intptr_t>(m_state) == -1) {
            throw Error("this system cannot convert {} to {}", from, to);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() { iconv_close(m_state); }

    /// Converts up to the first thing that cannot be converted, and takes that much off `input`. Answers 0 or errno.
    int Run(ByteView& input, std::string& output) {
        std::array<char, 4096> piece;
        int error = 0;
        // E2BIG only means that `piece` is full, so the loop empties it and goes on; any other
        // error ends it.
        while (!input.empty() && (error == 0 || error == E2BIG)) {
            char* in = const_cast<char*>(reinterpret_cast<const char*>(input.data()));
            size_t inLeft = input.size();
            char* out = piece.data();
            size_t outLeft = piece.size();
            error = iconv(m_state, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1) ? errno : 0;
            output.append(piece.data(), out);
            input = input.last(inLeft);
        }
        return error;
    }

private:
    iconv_t m_state;
};

}  // namespace

std::string DecodeText(ByteView data, Charset charset) {
    if (charset == Charset::UTF8) {
        return ToValidUtf8(AsText(data));
    }
    Converter converter("UTF-8", InfoOf(charset).name);
    std::string text;
    while (const int error = converter.Run(data, text)) {
        const bool cutOff = error == EINVAL;
        if (!cutOff || charset != Charset::CODE_PAGE_932) {
            text += "\uFFFD";
        }
        // After EINVAL the rest is one incomplete character, so all of it goes. Otherwise one unit
        // is skipped, which keeps UTF-16 and UTF-32 aligned.
        data = data.subspan(cutOff ? data.size() : std::min(InfoOf(charset).unitSize, data.size()));
    }
    return text;
}

Bytes EncodeText(std::string_view text, Charset charset) {
    const std::string valid = ToValidUtf8(text);
    Converter converter(InfoOf(charset).name, "UTF-8");
    ByteView input = AsBytes(valid);
    std::string output;
    while (converter.Run(input, output) != 0) {
        output += '?';
        // Drops the whole character, whose later bytes have the form 10xxxxxx, so one of three
        // bytes yields a single question mark.
        do {
            input = input.subspan(1);
        } while (!input.empty() && (input.front() & 0xC0) == 0x80);
    }
    return {output.begin(), output.end()};
}

}  // namespace quillora::inline platform
