#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quillora::server {

/// The server's one document type, for JSON and MessagePack alike. It is deliberately not the codec that the app
/// uses, so that a mistake in either shows on the wire.
using Value = nlohmann::ordered_json;

/// Nothing when the text is not JSON or is nested unreasonably deep.
std::optional<Value> ParseJson(std::string_view text);
/// Nothing when the bytes are not exactly one MessagePack value or are nested unreasonably deep.
std::optional<Value> ParseMessagePack(std::string_view bytes);

std::string ToJson(const Value& value);
std::string ToMessagePack(const Value& value);

}  // namespace quillora::server
