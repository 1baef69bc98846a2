/*
 * Runs HTTP transfers with libcurl on one worker thread and hands the results to the main thread.
 * Start puts a transfer on the added list and wakes the worker, which begins it, drives it and
 * moves it to the finished list. The Io phase then marks it delivered, and only from then on does
 * a WebRequest show its response. Cancelling sets a flag on the transfer, which the worker checks
 * in each round. BlockingGet uses none of this and performs its transfer on the calling thread.
 */
#include "platform/net/http.h"

#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/core/error.h"
#include "platform/net/http_transfer.h"

namespace quillora::inline platform {

using Transfers = std::vector<std::shared_ptr<HttpTransfer>>;

/// Name lookups, handshakes and large bodies would each cost frames, so the sockets are served off the main thread.
class HttpClient::Worker {
public:
    Worker() {
        if (!m_multi) {
            throw Error("the HTTP client could not be started");
        }
        m_thread = std::jthread([this](const std::stop_token& stop) { Run(stop); });
    }

    void Add(std::shared_ptr<HttpTransfer> transfer) {
        const std::scoped_lock lock(m_mutex);
        m_added.push_back(std::move(transfer));
        Wake();
    }

    // curl allows this call from other threads. A wakeup sent while the worker is not polling
    // makes its next poll return at once, so none is lost.
    void Wake() { curl_multi_wakeup(m_multi.get()); }
    Transfers TakeFinished() { return Take(m_finished); }

private:
    static constexpr int IDLE_WAIT_MS = 60'000;

    Transfers Take(Transfers& list) {
        const std::scoped_lock lock(m_mutex);
        // The whole list is taken under the lock, so that the caller can work through it without
        // holding the mutex.
        return std::exchange(list, {});
    }

    void Publish(std::shared_ptr<HttpTransfer> transfer) {
        {
            const std::scoped_lock lock(m_mutex);
            m_finished.push_back(std::move(transfer));
        }
        Runtime::RequestFrame();
    }

    void Run(const std::stop_token& stop) {
        // A stop request alone does not end curl_multi_poll; without this wakeup, shutting down
        // could take the full 60 seconds.
        const std::stop_callback wakeOnStop(stop, [this] { Wake(); });
        while (!stop.stop_requested()) {
            BeginAdded();
            // Comes after BeginAdded, so a transfer cancelled before it began is dropped before
            // any of its work is performed.
            DropRunning([](const HttpTransfer& transfer) { return transfer.cancelled.load(); });
            int running = 0;
            curl_multi_perform(m_multi.get(), &running);
            PublishFinished();
            curl_multi_poll(m_multi.get(), nullptr, 0, IDLE_WAIT_MS, nullptr);
        }
        DropRunning([](const HttpTransfer&) { return true; });
    }

    void BeginAdded() {
        for (auto& transfer : Take(m_added)) {
            if (CURL* handle = transfer->Begin()) {
                curl_multi_add_handle(m_multi.get(), handle);
                // This reference keeps the transfer alive while curl works on it, even if its
                // WebRequest is gone.
                m_running.emplace(handle, std::move(transfer));
            } else {
                // A transfer that cannot begin is published at once, so its request still becomes
                // done.
                Publish(std::move(transfer));
            }
        }
    }

    void DropRunning(bool (*shouldDrop)(const HttpTransfer&)) {
        std::erase_if(m_running, [&](const auto& entry) {
            if (!shouldDrop(*entry.second)) {
                return false;
            }
            curl_multi_remove_handle(m_multi.get(), entry.first);
            entry.second->Finish(CURLE_ABORTED_BY_CALLBACK);
            return true;
        });
    }

    void PublishFinished() {
        int remaining = 0;
        while (const CURLMsg* message = curl_multi_info_read(m_multi.get(), &remaining)) {
            // Read before the handle is removed, because removing it invalidates the message.
            const CURLcode result = message->data.result;
            auto entry = m_running.extract(message->easy_handle);
            curl_multi_remove_handle(m_multi.get(), entry.key());
            entry.mapped()->Finish(result);
            Publish(std::move(entry.mapped()));
        }
    }

    static CURLM* NewMultiHandle() {
        return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK ? curl_multi_init() : nullptr;
    }

    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> m_multi{NewMultiHandle(), curl_multi_cleanup};
    std::unordered_map<CURL*, std::shared_ptr<HttpTransfer>> m_running;
    /// Guards the two lists that cross between the threads.
    std::mutex m_mutex;
    Transfers m_added;
    Transfers m_finished;
    // Declared last and so destroyed first: its destructor requests the stop and joins while the
    // members that Run uses still exist.
    std::jthread m_thread;
};

HttpClient::HttpClient() : m_worker(std::make_unique<Worker>()) {}

HttpClient::~HttpClient() = default;

void HttpClient::OnPhase(Phase phase) {
    if (phase != Phase::Io) {
        return;
    }
    for (const auto& transfer : m_worker->TakeFinished()) {
        // Cancel has already lowered m_pending for this one, even if it finished first; counting
        // it here would lower it twice.
        if (!transfer->cancelled) {
            transfer->delivered = true;
            --m_pending;
        }
    }
}

void HttpClient::Start(std::shared_ptr<HttpTransfer> transfer) {
    ++m_pending;
    m_worker->Add(std::move(transfer));
}

void HttpClient::Cancel(HttpTransfer& transfer) {
    --m_pending;
    transfer.cancelled = true;
    m_worker->Wake();
}

WebRequest::WebRequest(HttpRequest request)
    : m_client(Shared<HttpClient>()), m_transfer(std::make_shared<HttpTransfer>(std::move(request))) {
    m_client->Start(m_transfer);
}

WebRequest::~WebRequest() {
    if (m_client && !IsDone()) {
        m_client->Cancel(*m_transfer);
    }
}

bool WebRequest::IsDone() const {
    return m_transfer->delivered;
}

float WebRequest::Progress() const {
    return IsDone() ? 1.0f : m_transfer->progress.load();
}

const HttpResponse& WebRequest::Response() const {
    // Until delivery the worker may still be writing the response, so callers get this empty one
    // instead.
    static const HttpResponse NO_RESPONSE;
    return IsDone() ? m_transfer->response : NO_RESPONSE;
}

HttpResponse BlockingGet(std::string url, std::chrono::seconds patience) {
    HttpTransfer transfer({.url = std::move(url), .patience = patience});
    if (CURL* handle = transfer.Begin()) {
        transfer.Finish(curl_easy_perform(handle));
    }
    return std::move(transfer.response);
}

}  // namespace quillora::inline platform
