#pragma once

#include <chrono>
#include <cstddef>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillora::server {

/// A request as it arrived.
struct Request {
    std::string path;
    /// By lower-case name. A header that was sent empty is not listed.
    std::map<std::string, std::string> headers;
    std::string body;
    /// For an API batch, its operation codes in order and the whole of it as JSON.
    std::vector<std::string> codes;
    std::string batchJson;
    /// For a download, the resource that it names; a manifest is "manifest.xml".
    std::string resourceName;

    /// Empty when it is absent; the name's case does not matter.
    [[nodiscard]] std::string Header(std::string_view name) const;
    /// Whether `target` is one of the codes, the resource's name, or the start of the path.
    [[nodiscard]] bool Matches(std::string_view target) const;
};

struct Reply {
    int httpStatus = 200;
    std::map<std::string, std::string> headers;
    std::string contentType = "application/octet-stream";
    std::string body;
    /// The connection is closed before the whole body has been sent.
    bool cutShort = false;
};

/// Makes the server misbehave on purpose. It is set through LocalServer alone; no request can cause one.
struct Fault {
    static constexpr int ALWAYS = std::numeric_limits<int>::max();

    /// Which requests: an operation code, a resource name, the start of a path such as "/oauth" or "/objects", or
    /// nothing for all.
    std::string target;
    int times = 1;
    /// So many matching requests pass untouched before it applies, so that the k-th of a kind can be made to fail.
    int skip = 0;

    /// Real time that passes before the request is handled.
    std::chrono::milliseconds delay{0};
    /// The request waits for LocalServer::Release.
    bool stall = false;

    // With one of these three the request is not handled, and changes nothing.
    /// The "X-Status" to answer with.
    std::optional<int> status;
    std::optional<int> httpStatus;
    /// The connection is closed without a body.
    bool drop = false;

    // With these the request is handled, and its reply spoilt.
    /// Reply headers to set; an empty value removes one.
    std::map<std::string, std::string> headers;
    std::optional<std::string> body;
    /// A JSON merge patch for an API or token reply: `{"050018": false}` replaces an entry, `null` removes one.
    std::string patch;
    /// Texts of an API or token reply replaced, read as JSON: every match of each pattern by its text, in the entry of
    /// the target's call when it has one. So a hostile server can point the addresses of a reply somewhere else.
    std::vector<std::pair<std::string, std::string>> rewrite;
    /// Only so many metrics are acknowledged.
    std::optional<size_t> acknowledge;
    /// The connection is closed half-way through the body.
    bool cut = false;
};

}  // namespace quillora::server
