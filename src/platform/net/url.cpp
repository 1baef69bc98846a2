/*
 * Splits, builds and rewrites URLs, leaving parsing and percent escapes to libcurl. Text is copied
 * into a std::string before it goes to libcurl, which wants terminated strings, and what libcurl
 * allocates is held by a CurlText so that curl_free releases it. WithQueryFields works on the
 * address as text instead, so the parts it keeps stay exactly as written.
 */
#include "platform/net/url.h"

#include <filesystem>
#include <memory>

#include <arpa/inet.h>
#include <curl/curl.h>

#include "platform/core/text.h"

namespace quillora::inline platform {
namespace {

using CurlText = std::unique_ptr<char, decltype(&curl_free)>;

// A part that the URL lacks leaves `text` null and comes back empty, so callers cannot tell it
// from an empty one.
std::string PartOf(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    curl_url_get(url, part, &text, 0);
    const CurlText owner(text, curl_free);
    return text ? text : "";
}

}  // namespace

std::optional<Url> Url::Parse(std::string_view text) {
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
    const std::string terminated(text);
    // No flag lets libcurl guess a scheme, so a relative address fails here. Spaces are let
    // through, and HttpTransfer::Begin escapes them before the request.
    if (curl_url_set(parsed.get(), CURLUPART_URL, terminated.c_str(), CURLU_NON_SUPPORT_SCHEME | CURLU_ALLOW_SPACE)) {
        return std::nullopt;
    }
    return Url{.scheme = ToLower(PartOf(parsed.get(), CURLUPART_SCHEME)),
               .host = ToLower(PartOf(parsed.get(), CURLUPART_HOST)),
               .port = ParseInt(PartOf(parsed.get(), CURLUPART_PORT)),
               .path = PartOf(parsed.get(), CURLUPART_PATH),
               .query = PartOf(parsed.get(), CURLUPART_QUERY)};
}

bool Url::IsLoopback() const {
    in_addr address{};
    return host == "localhost" || host == "[::1]" ||
           (host.starts_with("127.") && inet_pton(AF_INET, host.c_str(), &address) == 1);
}

std::string UrlEncode(std::string_view text) {
    const std::string terminated(text);
    // To libcurl a length of 0 means "measure it yourself", so empty input needs the terminated
    // copy too.
    const CurlText encoded(curl_easy_escape(nullptr, terminated.c_str(), static_cast<int>(text.size())), curl_free);
    return encoded ? encoded.get() : "";
}

std::string UrlDecode(std::string_view text) {
    const std::string terminated(text);
    int size = 0;
    const CurlText decoded(curl_easy_unescape(nullptr, terminated.c_str(), static_cast<int>(text.size()), &size),
                           curl_free);
    // The size is passed on because decoded bytes may include a zero: "a%00b" gives three bytes,
    // not one.
    return decoded ? std::string(decoded.get(), size) : "";
}

std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::vector<std::string> pairs;
    pairs.reserve(fields.size());
    for (const auto& [name, value] : fields) {
        pairs.push_back(UrlEncode(name) + "=" + UrlEncode(value));
    }
    return Join(pairs, "&");
}

std::string WithQueryFields(std::string_view address, const std::vector<std::pair<std::string, std::string>>& fields) {
    const size_t hash = address.find('#');
    const std::string_view fragment = hash == std::string_view::npos ? "" : address.substr(hash);
    const std::string_view withoutFragment = address.substr(0, hash);
    // Searched only before the "#", since a question mark inside the fragment starts no query.
    const size_t question = withoutFragment.find('?');
    std::vector<std::string> query;
    if (question != std::string_view::npos) {
        for (std::string& pair : Split(withoutFragment.substr(question + 1), '&')) {
            // Names are compared decoded, so "%61=1" counts as the field "a". A pair without "="
            // is all name.
            const std::string name = UrlDecode(std::string_view(pair).substr(0, pair.find('=')));
            if (!pair.empty() && std::ranges::none_of(fields, [&](const auto& field) { return field.first == name; })) {
                query.push_back(std::move(pair));
            }
        }
    }
    // With no fields, FormEncode would add an empty entry, and with it a stray "&" or "?".
    if (!fields.empty()) {
        query.push_back(FormEncode(fields));
    }
    std::string out(withoutFragment.substr(0, question));
    if (!query.empty()) {
        out += '?' + Join(query, "&");
    }
    return out.append(fragment);
}

std::string LocalPathOf(std::string_view urlOrPath) {
    if (!urlOrPath.starts_with(FILE_URL_PREFIX)) {
        return std::string(urlOrPath);
    }
    const std::string path(urlOrPath.substr(FILE_URL_PREFIX.size()));
    std::error_code ignored;
    return std::filesystem::exists(path, ignored) ? path : UrlDecode(path);
}

}  // namespace quillora::inline platform
