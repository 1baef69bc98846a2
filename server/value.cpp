#include "server/value.h"

namespace quillora::server {

namespace {

constexpr int MAX_DEPTH = 32;

/// The library's readers recurse once for each level, so a request could otherwise overflow the stack.
class ShallowBuilder : public nlohmann::detail::json_sax_dom_parser<Value> {
public:
    explicit ShallowBuilder(Value& result) : json_sax_dom_parser(result, false) {}

    // The announced size is not passed on: it is the sender's word, and the reader stops at the end of the input.
    bool start_object(std::size_t /*size*/) { return Enter() && json_sax_dom_parser::start_object(0); }
    bool start_array(std::size_t /*size*/) { return Enter() && json_sax_dom_parser::start_array(0); }
    bool end_object() { return Leave() && json_sax_dom_parser::end_object(); }
    bool end_array() { return Leave() && json_sax_dom_parser::end_array(); }

private:
    bool Enter() { return ++m_depth <= MAX_DEPTH; }
    bool Leave() { return --m_depth >= 0; }

    int m_depth = 0;
};

std::optional<Value> Parse(std::string_view input, Value::input_format_t format) {
    Value result;
    ShallowBuilder builder(result);
    if (!Value::sax_parse(input.begin(), input.end(), &builder, format)) {
        return std::nullopt;
    }
    return std::optional<Value>(std::in_place, std::move(result));
}

}  // namespace

std::optional<Value> ParseJson(std::string_view text) {
    return Parse(text, Value::input_format_t::json);
}

std::optional<Value> ParseMessagePack(std::string_view bytes) {
    return Parse(bytes, Value::input_format_t::msgpack);
}

std::string ToJson(const Value& value) {
    return value.dump(-1, ' ', false, Value::error_handler_t::replace);
}

std::string ToMessagePack(const Value& value) {
    std::string bytes;
    Value::to_msgpack(value, bytes);
    return bytes;
}

}  // namespace quillora::server
