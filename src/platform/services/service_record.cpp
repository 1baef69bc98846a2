/*
 * Keeps an ordered log of service calls and a set of the calls that must fail. Record consults the
 * set, appends the call and only then throws, so a failed call is in the log too. The set is keyed
 * by the joined "service.name", which is also the form that Names returns.
 */
#include "platform/services/service_record.h"

#include <algorithm>

#include "platform/core/error.h"

namespace quillora::inline platform {
namespace {

std::string FullName(std::string_view service, std::string_view name) {
    return std::string(service) + "." + std::string(name);
}

}  // namespace

// Keys may repeat and the first one wins, so arguments inserted at the front take precedence. An
// absent key and an empty value look the same to the caller.
std::string ServiceCall::Arg(std::string_view key) const {
    const auto found = std::ranges::find(args, key, &std::pair<std::string, std::string>::first);
    return found != args.end() ? found->second : std::string();
}

void ServiceRecord::Record(std::string service, std::string name, ServiceCall::Args args) {
    // Must be asked before the strings are moved into the log on the next line. For the same
    // reason the error message reads the names back from the stored call.
    const bool failing = IsFailing(service, name);
    m_calls.push_back({std::move(service), std::move(name), std::move(args), failing});
    if (failing) {
        throw Error("{} failed, as it was told to", FullName(m_calls.back().service, m_calls.back().name));
    }
}

// The setting stays until it is switched off again; a failing call does not use it up. Setting it
// twice or clearing it when unset changes nothing.
void ServiceRecord::SetFailing(std::string_view service, std::string_view name, bool failing) {
    if (failing) {
        m_failing.insert(FullName(service, name));
    } else {
        m_failing.erase(FullName(service, name));
    }
}

bool ServiceRecord::IsFailing(std::string_view service, std::string_view name) const {
    return m_failing.contains(FullName(service, name));
}

// Returns copies in the order of recording, so the result stays valid when later calls grow the
// log.
std::vector<ServiceCall> ServiceRecord::CallsTo(std::string_view service) const {
    std::vector<ServiceCall> calls;
    std::ranges::copy_if(m_calls, std::back_inserter(calls),
                         [&](const ServiceCall& call) { return call.service == service; });
    return calls;
}

std::vector<std::string> ServiceRecord::Names() const {
    std::vector<std::string> names;
    names.reserve(m_calls.size());
    for (const ServiceCall& call : m_calls) {
        names.push_back(FullName(call.service, call.name));
    }
    return names;
}

}  // namespace quillora::inline platform
