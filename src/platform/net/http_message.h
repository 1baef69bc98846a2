#pragma once

#include <chrono>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/bytes.h"

namespace quillora::inline platform {

/// Header fields in order. Names match whatever their case.
class HttpHeaders {
public:
    using Field = std::pair<std::string, std::string>;

    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<Field> fields);

    /// Replaces the field in place, or appends it. Control characters are dropped, so that a value which came from
    /// outside cannot add fields of its own.
    void Set(std::string_view name, std::string_view value);
    std::optional<std::string> Get(std::string_view name) const;
    bool Has(std::string_view name) const { return Get(name).has_value(); }

    bool empty() const { return m_fields.empty(); }
    auto begin() const { return m_fields.begin(); }
    auto end() const { return m_fields.end(); }

private:
    std::vector<Field> m_fields;
};

/// The body length that a "Content-Length" value states: digits alone, with blanks around them. A number too large
/// for `size_t` reads as its largest value, which every limit refuses; anything else reads as nothing.
std::optional<size_t> ReadContentLength(std::string_view value);

struct HttpRequest {
    /// What a reply of no stated kind may hold.
    static constexpr size_t DEFAULT_MAX_BODY_SIZE = 64 << 20;
    static constexpr std::chrono::seconds DEFAULT_PATIENCE{30};

    /// An http or https URL; a "file://" URL or a plain path only with `localFile`.
    std::string url;
    /// With a body the request is a POST, form-encoded unless "Content-Type" says otherwise; without one, a GET.
    std::optional<Bytes> body;
    HttpHeaders headers;
    /// The URL names a file of this machine that the app itself chose. Addresses that came from outside never set it,
    /// so that a server cannot make the app read the player's files.
    bool localFile = false;
    /// A reply or file that is larger fails the request, cut off as soon as its size shows.
    size_t maxBodySize = DEFAULT_MAX_BODY_SIZE;
    /// The request fails, like a lost connection, when connecting takes longer than this, or when the reply comes more
    /// slowly than a trickle for this long: a server that sends nothing, or a byte now and then, holds nobody for
    /// good. A large reply that keeps arriving at a modest pace takes as long as it needs.
    std::chrono::seconds patience = DEFAULT_PATIENCE;
};

struct HttpResponse {
    std::string Text() const { return std::string(AsText(body)); }

    /// Empty on success. A status of 300 or more is a failure too, whose headers and body can still be read.
    std::string error;
    /// 0 when no reply came.
    int status = 0;
    HttpHeaders headers;
    Bytes body;
};

}  // namespace quillora::inline platform
