#pragma once

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/signal.h"

namespace quillora::inline platform {

/// One call that the app made to an outside service.
struct ServiceCall {
    using Args = std::vector<std::pair<std::string, std::string>>;

    std::string service;
    std::string name;
    /// In the order in which the app gave them.
    Args args;
    /// The call was made to fail.
    bool failed = false;

    /// The value of the first argument of that key, or empty.
    std::string Arg(std::string_view key) const;
};

/// The one ordered record of every call that the desktop's stand-ins for the analytics, social, attribution and ad
/// services receive; reach it as `Shared<ServiceRecord>()`. Nothing leaves the machine. Keys and secrets are never
/// written to it: the stand-ins only note that they were given. Any call can be made to fail, for a test.
class ServiceRecord {
public:
    /// Records the call, and throws an Error when it is set to fail.
    void Record(std::string service, std::string name, ServiceCall::Args args = {});
    void SetFailing(std::string_view service, std::string_view name, bool failing = true);
    bool IsFailing(std::string_view service, std::string_view name) const;

    const std::vector<ServiceCall>& Calls() const { return m_calls; }
    std::vector<ServiceCall> CallsTo(std::string_view service) const;
    /// "service.name" of every call, in order.
    std::vector<std::string> Names() const;

private:
    std::vector<ServiceCall> m_calls;
    std::set<std::string, std::less<>> m_failing;
};

}  // namespace quillora::inline platform
