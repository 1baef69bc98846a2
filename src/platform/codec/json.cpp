/*
 * Reads JSON through nlohmann's event parser and escapes text for JSON strings. The parser reports
 * values, keys and brackets to JsonReader, which passes them to a ValueBuilder, so no nlohmann
 * document is built in between. A syntax error leaves through the Error that parse_error throws,
 * which TryParse turns into an empty result.
 */
#include "platform/codec/json.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/codec/value_builder.h"
#include "platform/core/error.h"
#include "platform/core/text.h"

namespace quillora::inline platform {
namespace {

class JsonReader : public nlohmann::json_sax<nlohmann::json> {
public:
    Json TakeResult() { return m_builder.TakeResult(); }

    bool null() override { return Put(nullptr); }
    bool boolean(bool value) override { return Put(value); }
    bool number_integer(int64_t value) override { return Put(value); }
    bool number_unsigned(uint64_t value) override {
        // Beyond the range of int64_t the number becomes a double and may lose its low digits:
        // 9223372036854775809 becomes 9223372036854775808.
        return std::in_range<int64_t>(value) ? Put(value) : Put(static_cast<double>(value));
    }
    bool number_float(double value, const std::string&) override { return Put(value); }
    bool string(std::string& text) override { return Put(std::move(text)); }
    bool binary(binary_t&) override { return false; }
    bool start_object(size_t) override { return Open(Json::Map()); }
    bool end_object() override { return Close(); }
    bool start_array(size_t) override { return Open(Json::Array()); }
    bool end_array() override { return Close(); }

    bool key(std::string& name) override {
        m_builder.Key(std::move(name));
        return true;
    }

    bool parse_error(size_t, const std::string&, const nlohmann::json::exception& error) override {
        // The library quotes the text it last read, which may be a key or a token: that stays out of the log.
        std::string_view message = error.what();
        // The message starts with a tag such as "[json.exception.parse_error.101] ", which goes
        // first. The next line cuts at the quoted text; when there is none, substr keeps the
        // message whole.
        message.remove_prefix(message.find("] ") + 2);
        throw Error("invalid JSON: {}", message.substr(0, message.find("; last read")));
    }

private:
    bool Put(Json value) {
        m_builder.Put(std::move(value));
        return true;
    }
    bool Open(Json container) {
        m_builder.Open(std::move(container));
        return true;
    }
    bool Close() {
        m_builder.Close();
        return true;
    }

    ValueBuilder<Json> m_builder;
};

bool NeedsEscape(char16_t unit) {
    return unit < ' ' || unit > '~' || unit == '"' || unit == '\\';
}

}  // namespace

Json Json::Parse(std::string_view text) {
    JsonReader reader;
    // The returned flag is not needed, because a syntax error has already thrown.
    nlohmann::json::sax_parse(text, &reader);
    return reader.TakeResult();
}

std::optional<Json> Json::TryParse(std::string_view text) {
    try {
        return Parse(text);
    } catch (const Error&) {
        return std::nullopt;
    }
}

std::string Json::Escape(std::string_view text) {
    // Bytes from 0x80 up count as needing an escape, so only plain ASCII takes this short way.
    if (std::ranges::none_of(text, [](unsigned char byte) { return NeedsEscape(byte); })) {
        return std::string(text);
    }
    std::string out;
    for (const char16_t unit : ToUtf16(text)) {
        if (!NeedsEscape(unit)) {
            out += static_cast<char>(unit);
        } else if (unit == '"' || unit == '\\') {
            out += {'\\', static_cast<char>(unit)};
        } else {
            out += fmt::format("\\u{:04X}", static_cast<unsigned>(unit));
        }
    }
    return out;
}

}  // namespace quillora::inline platform
