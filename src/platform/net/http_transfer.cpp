#include "platform/net/http_transfer.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>

#include <fmt/format.h>

#include "platform/core/build_info.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/text.h"
#include "platform/net/url.h"

namespace quillora::inline platform {
namespace {

/// A reply's announced length is believed this far when making room for it.
constexpr curl_off_t MAX_RESERVED_SIZE = 64 << 20;
constexpr long MAX_REDIRECTS = 5;
constexpr long RECEIVE_BUFFER_SIZE = 256 << 10;
constexpr int FIRST_FAILURE_STATUS = 300;
constexpr int FIRST_CLIENT_ERROR = 400;
/// Below this pace for the request's whole patience a reply counts as stalled. A reply that trickles in slower could
/// not bring even a small picture in minutes, while the slowest mobile links carry thousands of bytes a second.
constexpr long MIN_BYTES_PER_SECOND = 64;
/// The longest header field that is sent, name and value: half of the 8 KB line that common servers take, so that the
/// request's other fields still fit beside it.
constexpr size_t MAX_HEADER_FIELD_SIZE = 4096;

using CurlUrl = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

std::string UrlPart(const CurlUrl& url, CURLUPart part, unsigned int flags = 0) {
    char* text = nullptr;
    if (curl_url_get(url.get(), part, &text, flags) != CURLUE_OK) {
        return {};
    }
    std::string copy(text);
    curl_free(text);
    return copy;
}

/// The scheme, host and port of `address`, which is resolved against `base` when it is relative; the port is filled in
/// from the scheme. Nothing for an address that does not read.
std::optional<std::string> OriginOf(const char* address, const char* base = nullptr) {
    const CurlUrl url(curl_url(), curl_url_cleanup);
    if (!url || (base && curl_url_set(url.get(), CURLUPART_URL, base, 0) != CURLUE_OK) ||
        curl_url_set(url.get(), CURLUPART_URL, address, 0) != CURLUE_OK) {
        return std::nullopt;
    }
    return fmt::format("{}://{}:{}", ToLower(UrlPart(url, CURLUPART_SCHEME)), ToLower(UrlPart(url, CURLUPART_HOST)),
                       UrlPart(url, CURLUPART_PORT, CURLU_DEFAULT_PORT));
}

}  // namespace

CURL* HttpTransfer::Begin() {
    if (m_request.localFile) {
        ReadLocalFile();
        return nullptr;
    }
    // The one place where an address is judged: whatever the caller was handed, only the web is asked.
    const std::optional<Url> url = Url::Parse(m_request.url);
    if (!url || (url->scheme != "http" && url->scheme != "https")) {
        Log::Warning("A request for {:.64} was refused: it is not an http or https address", m_request.url);
        response.error = "not a web address";
        return nullptr;
    }
    m_handle.reset(curl_easy_init());
    CURL* handle = m_handle.get();
    if (!handle) {
        response.error = "the request could not be made";
        return nullptr;
    }
    curl_easy_setopt(handle, CURLOPT_URL, ReplaceAll(m_request.url, " ", "%20").c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_USERAGENT, fmt::format("Quillora/{}", BuildVersion()).c_str());
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, RECEIVE_BUFFER_SIZE);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, m_errorText.data());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, this);
    SetHeaders();

    if (url->IsLoopback()) {
        curl_easy_setopt(handle, CURLOPT_PROXY, "");
        // Connecting costs nothing here, while an idle connection would hold one of a local server's few threads.
        curl_easy_setopt(handle, CURLOPT_FORBID_REUSE, 1L);
    }
    if (m_request.body) {
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_request.body->size()));
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, m_request.body->empty() ? "" : AsText(*m_request.body).data());
    } else if (!m_request.headers.Has("Authorization")) {
        // Tokens and posted passwords go only to the address that the caller chose, and the other headers, customer
        // keys among them, only to its origin: OnHeader refuses a redirect anywhere else before it is followed.
        // An origin that does not read is empty, which no redirect matches.
        m_origin = OriginOf(m_request.url.c_str()).value_or(std::string());
        curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(handle, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
        curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, url->scheme.c_str());
    }
    SetTimeBounds();
    return handle;
}

void HttpTransfer::SetTimeBounds() {
    // Curl judges the pace by the bytes of its last few seconds, so a reply that stops dead is given up a little after
    // the window, and one that drips bytes is given up as surely as one that sends none.
    const auto seconds = static_cast<long>(std::max<std::chrono::seconds::rep>(m_request.patience.count(), 1));
    curl_easy_setopt(m_handle.get(), CURLOPT_CONNECTTIMEOUT, seconds);
    curl_easy_setopt(m_handle.get(), CURLOPT_LOW_SPEED_TIME, seconds);
    curl_easy_setopt(m_handle.get(), CURLOPT_LOW_SPEED_LIMIT, MIN_BYTES_PER_SECOND);
}

void HttpTransfer::SetHeaders() {
    curl_slist* list = curl_slist_append(nullptr, "Expect:");
    for (const auto& [name, value] : m_request.headers) {
        // A field that the server would refuse would fail the whole request, and the next one that carries it too.
        if (name.size() + value.size() > MAX_HEADER_FIELD_SIZE ||
            std::ranges::any_of(name + value, IsControlCharacter)) {
            Log::Warning("The header field {:.64} is not sent: a server would refuse it", name);
            continue;
        }
        // To libcurl, "Name:" removes a field and "Name;" sends it empty.
        list = curl_slist_append(list, (Trim(value).empty() ? name + ";" : fmt::format("{}: {}", name, value)).c_str());
    }
    m_headerList.reset(list);
    curl_easy_setopt(m_handle.get(), CURLOPT_HTTPHEADER, list);
}

void HttpTransfer::ReadLocalFile() {
    try {
        const Path file = LocalPathOf(m_request.url);
        std::error_code ignored;
        if (const std::uintmax_t size = std::filesystem::file_size(file, ignored);
            size != static_cast<std::uintmax_t>(-1) && size > m_request.maxBodySize) {
            response.error = fmt::format("the file is larger than the {} bytes it may hold", m_request.maxBodySize);
            return;
        }
        response.body = ReadFile(file);
        response.status = 200;
    } catch (const std::exception& error) {
        response.error = error.what();
    }
}

void HttpTransfer::Finish(CURLcode result) {
    long status = 0;
    curl_easy_getinfo(m_handle.get(), CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    if (!m_refusal.empty()) {
        response.error = m_refusal;
    } else if (result != CURLE_OK) {
        response.error = m_errorText[0] ? m_errorText.data() : curl_easy_strerror(result);
    } else if (status >= FIRST_FAILURE_STATUS) {
        response.error = fmt::format("HTTP status {}", status);
    }
    m_handle.reset();
}

size_t HttpTransfer::OnBody(char* data, size_t, size_t count, void* self) {
    auto& transfer = *static_cast<HttpTransfer*>(self);
    Bytes& body = transfer.response.body;
    if (count > transfer.m_request.maxBodySize - body.size()) {
        transfer.m_refusal =
            fmt::format("the reply grew past the {} bytes it may hold", transfer.m_request.maxBodySize);
        return 0;
    }
    curl_off_t announced = 0;
    curl_easy_getinfo(transfer.m_handle.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    try {
        body.reserve(
            std::min<size_t>(std::clamp<curl_off_t>(announced, 0, MAX_RESERVED_SIZE), transfer.m_request.maxBodySize));
        const ByteView piece = AsBytes({data, count});
        body.insert(body.end(), piece.begin(), piece.end());
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (announced > 0) {
        transfer.progress = static_cast<float>(body.size()) / static_cast<float>(announced);
    }
    return count;
}

size_t HttpTransfer::OnHeader(char* data, size_t, size_t count, void* self) {
    auto& transfer = *static_cast<HttpTransfer*>(self);
    HttpHeaders& headers = transfer.response.headers;
    const std::string_view line(data, count);
    if (line.starts_with("HTTP/")) {
        headers = {};  // Only the last reply of a redirect counts.
        const std::string_view rest = line.substr(std::min(line.find(' '), line.size()));
        const std::string_view code = Trim(rest).substr(0, 3);
        transfer.m_status = 0;
        std::from_chars(code.data(), code.data() + code.size(), transfer.m_status);
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = Trim(line.substr(colon + 1));
        // A reply that announces more than it may hold is refused before its body comes.
        if (EqualsIgnoreCase(name, "Content-Length")) {
            if (const std::optional<size_t> announced = ReadContentLength(value);
                announced && *announced > transfer.m_request.maxBodySize) {
                transfer.m_refusal = fmt::format("the reply announces more than the {} bytes it may hold",
                                                 transfer.m_request.maxBodySize);
                return 0;
            }
        }
        if (transfer.m_origin && transfer.m_status >= FIRST_FAILURE_STATUS && transfer.m_status < FIRST_CLIENT_ERROR &&
            EqualsIgnoreCase(name, "Location") && !transfer.StaysAtOrigin(value)) {
            Log::Warning("A redirect of {:.64} to another server was not followed", transfer.m_request.url);
            transfer.m_refusal = "the reply points to another server";
            return 0;
        }
        headers.Set(name, value);
    }
    return count;
}

bool HttpTransfer::StaysAtOrigin(std::string_view location) const {
    char* current = nullptr;
    curl_easy_getinfo(m_handle.get(), CURLINFO_EFFECTIVE_URL, &current);
    return OriginOf(std::string(location).c_str(), current ? current : m_request.url.c_str()) == m_origin;
}

}  // namespace quillora::inline platform
