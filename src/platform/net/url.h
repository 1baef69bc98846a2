#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillora::inline platform {

inline constexpr std::string_view FILE_URL_PREFIX = "file://";

/// An absolute URL of the form scheme://host/path?query, of any scheme. The path and query stay percent-encoded.
struct Url {
    /// Nothing for a relative or malformed URL.
    static std::optional<Url> Parse(std::string_view text);

    /// Whether the host is this machine.
    bool IsLoopback() const;

    /// The scheme and host are in lower case.
    std::string scheme;
    std::string host;
    std::optional<int> port;
    std::string path;
    /// Without the question mark.
    std::string query;
};

/// Percent-encodes everything but letters, digits and "-._~".
std::string UrlEncode(std::string_view text);
/// Decodes percent escapes; a malformed escape and a plus sign stay as they are.
std::string UrlDecode(std::string_view text);

/// The fields, in order, as an application/x-www-form-urlencoded body.
std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields);

/// `address` with each of the fields in its query once: a field of the same name that the address has already is
/// taken out, and the fields follow its query with "?" or "&" as it needs, before any "#".
std::string WithQueryFields(std::string_view address, const std::vector<std::pair<std::string, std::string>>& fields);

/// The file that a "file://" URL or a plain path names. Paths are often put into such URLs unescaped, so escapes are
/// decoded only when no file has the name as written.
std::string LocalPathOf(std::string_view urlOrPath);

}  // namespace quillora::inline platform
