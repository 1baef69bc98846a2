#include "server/http/traffic.h"

#include <algorithm>

namespace quillora::server {

Fault Traffic::Admit(const Request& request) {
    std::unique_lock lock(m_mutex);
    if (m_record) {
        m_requests.push_back(request);
    }
    Fault fault = TakeFault(request);
    const auto released = [this, before = m_releases] { return m_closed || m_releases != before; };
    m_peakWaiting = std::max(m_peakWaiting, ++m_waiting);
    if (fault.stall) {
        m_released.wait(lock, released);
    } else if (fault.delay.count() > 0) {
        m_released.wait_for(lock, fault.delay, released);
    }
    --m_waiting;
    fault.drop = fault.drop || m_closed;
    return fault;
}

Fault Traffic::TakeFault(const Request& request) {
    for (Fault& fault : m_faults) {
        if (fault.times > 0 && request.Matches(fault.target)) {
            if (fault.skip > 0) {
                --fault.skip;
                continue;
            }
            --fault.times;
            return fault;
        }
    }
    return {};
}

void Traffic::Inject(Fault fault) {
    const std::scoped_lock lock(m_mutex);
    m_faults.push_back(std::move(fault));
}

void Traffic::ClearFaults() {
    const std::scoped_lock lock(m_mutex);
    m_faults.clear();
}

void Traffic::Release() {
    const std::scoped_lock lock(m_mutex);
    ++m_releases;
    m_released.notify_all();
}

void Traffic::SetClosed(bool closed) {
    const std::scoped_lock lock(m_mutex);
    m_closed = closed;
    m_released.notify_all();
}

std::vector<Request> Traffic::Requests(std::string_view target) const {
    const std::scoped_lock lock(m_mutex);
    std::vector<Request> matching;
    std::ranges::copy_if(m_requests, std::back_inserter(matching),
                         [&](const Request& request) { return request.Matches(target); });
    return matching;
}

void Traffic::ClearRequests() {
    const std::scoped_lock lock(m_mutex);
    m_requests.clear();
    m_peakWaiting = m_waiting;
}

int Traffic::Waiting() const {
    const std::scoped_lock lock(m_mutex);
    return m_waiting;
}

int Traffic::PeakWaiting() const {
    const std::scoped_lock lock(m_mutex);
    return m_peakWaiting;
}

}  // namespace quillora::server
