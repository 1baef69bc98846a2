#include "content/download/www2.h"

#include "content/download/download_manager.h"
#include "platform/codec/secrets.h"
#include "platform/core/log.h"
#include "platform/core/text.h"
#include "platform/net/url.h"

namespace quillora::content {

std::shared_ptr<WWW2> WWW2::Create(std::string url, std::optional<quillora::Bytes> postData, HttpHeaders headers,
                                   size_t maxBodySize) {
    return Queue(std::make_shared<WWW2>(std::move(url), std::move(postData), std::move(headers), false, maxBodySize));
}

std::shared_ptr<WWW2> WWW2::CreateLocal(const Path& file, size_t maxBodySize) {
    return Queue(std::make_shared<WWW2>(std::string(FILE_URL_PREFIX) + file.string(), std::nullopt, HttpHeaders{}, true,
                                        maxBodySize));
}

std::shared_ptr<WWW2> WWW2::Queue(std::shared_ptr<WWW2> www) {
    if (const Handle<DownloadManager> manager = DownloadManager::Instance()) {
        manager->AddDownloadQueue(www);
    } else {
        Log::Warning("No DownloadManager is running to fetch {}", www->url);
        www->m_failure = HttpResponse{.error = "no download manager is running"};
    }
    return www;
}

WWW2::WWW2(std::string url, std::optional<quillora::Bytes> postData, HttpHeaders headers, bool localFile,
           size_t maxBodySize)
    : url(std::move(url)),
      postData(std::move(postData)),
      headers(std::move(headers)),
      m_key(NewGuid()),
      m_isLocalFile(localFile),
      m_maxBodySize(maxBodySize) {}

void WWW2::Start() {
    if (!m_disposed && !m_request && !m_failure) {
        m_request = std::make_unique<WebRequest>(HttpRequest{.url = ReplaceAll(url, "\\", "/"),
                                                             .body = postData,
                                                             .headers = headers,
                                                             .localFile = m_isLocalFile,
                                                             .maxBodySize = m_maxBodySize});
    }
}

void WWW2::Dispose() {
    m_request.reset();
    m_disposed = true;
}

bool WWW2::IsDone() const {
    return m_disposed || m_failure || (m_request && m_request->IsDone());
}

const HttpResponse* WWW2::Finished() const {
    if (m_failure) {
        return &*m_failure;
    }
    return m_request ? &m_request->Response() : nullptr;
}

std::string WWW2::Error() const {
    const HttpResponse* response = Finished();
    return response ? response->error : std::string();
}

std::string WWW2::Text() const {
    const HttpResponse* response = Finished();
    return response ? response->Text() : std::string();
}

ByteView WWW2::Bytes() const {
    const HttpResponse* response = Finished();
    return response ? ByteView(response->body) : ByteView();
}

const HttpHeaders& WWW2::ResponseHeaders() const {
    static const HttpHeaders NONE;
    const HttpResponse* response = Finished();
    return response ? response->headers : NONE;
}

float WWW2::Progress() const {
    return m_failure ? 1.0f : m_request ? m_request->Progress() : 0.0f;
}

}  // namespace quillora::content
