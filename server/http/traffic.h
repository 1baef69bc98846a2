#pragma once

#include <condition_variable>
#include <mutex>
#include <vector>

#include "server/http/exchange.h"

namespace quillora::server {

/// Sees every request before it is answered: records it, and holds it up or marks it when a fault applies. Thread-safe.
class Traffic {
public:
    /// Requests are kept only when `record` is set, so that a long play does not pile them up.
    explicit Traffic(bool record) : m_record(record) {}

    /// Waits out any delay or stall, and answers the fault that applies, which is an empty one as a rule.
    Fault Admit(const Request& request);

    void Inject(Fault fault);
    void ClearFaults();
    /// Ends the present stalls and delays.
    void Release();
    /// While closed nothing waits, so that the server can stop.
    void SetClosed(bool closed);

    [[nodiscard]] std::vector<Request> Requests(std::string_view target) const;
    void ClearRequests();
    [[nodiscard]] int Waiting() const;
    [[nodiscard]] int PeakWaiting() const;

private:
    Fault TakeFault(const Request& request);

    const bool m_record;
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    std::vector<Fault> m_faults;
    std::vector<Request> m_requests;
    int m_releases = 0;
    int m_waiting = 0;
    int m_peakWaiting = 0;
    bool m_closed = false;
};

}  // namespace quillora::server
