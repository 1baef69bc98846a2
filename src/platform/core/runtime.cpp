/*
 * Runs the app's frames and owns its shared objects. The constructor sets g_current, which
 * Shared<T>() goes through; AddShared then records each object in order, and the destructor shuts
 * the systems down and frees the objects in reverse. Frame takes all systems through one phase
 * before the next begins. RequestFrame wakes SleepUntilFrame from any thread through a flag
 * guarded by a mutex.
 */
#include "platform/core/runtime.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/core/clock.h"
#include "platform/core/error.h"

namespace quillora::inline platform {
namespace {

// Set before any thread that asks for frames starts, and cleared after the systems have joined theirs.
Runtime* g_current = nullptr;

}  // namespace

struct Runtime::FrameRequests {
    std::mutex mutex;
    std::condition_variable arrived;
    bool requested = false;
};

Runtime::Runtime(RuntimeOptions options)
    : m_options(std::move(options)), m_frameRequests(std::make_unique<FrameRequests>()) {
    if (g_current) {
        throw Error("the app is already running in this process");
    }
    g_current = this;
    // Needs g_current set, and comes first so that the clock is freed after the objects added
    // later.
    Shared<Clock>();
}

Runtime::~Runtime() {
    m_shuttingDown = true;
    for (size_t i = m_systems.size(); i-- > 0;) {
        CatchAndLog([&] { m_systems[i]->OnShutdown(); });
    }
    // A destructor may make further shared state, which then is the next to go.
    while (!m_shared.empty()) {
        // The object leaves both containers before it is released at the end of this iteration, so
        // Find no longer returns it to code that its destructor calls.
        const auto [type, value] = std::move(m_shared.back());
        m_shared.pop_back();
        m_sharedByType.erase(type);
    }
    g_current = nullptr;
}

Runtime& Runtime::Current() {
    if (!g_current) {
        throw Error("the app is not running");
    }
    return *g_current;
}

void Runtime::RequestFrame() {
    if (!g_current) {
        return;
    }
    FrameRequests& requests = *g_current->m_frameRequests;
    {
        const std::scoped_lock lock(requests.mutex);
        requests.requested = true;
    }
    requests.arrived.notify_one();
}

bool Runtime::SleepUntilFrame(std::chrono::steady_clock::time_point due,
                              std::chrono::steady_clock::time_point earliest) {
    FrameRequests& requests = *m_frameRequests;
    std::unique_lock lock(requests.mutex);
    // A request made before the wait began still counts, because the flag persists; several
    // requests merge into one frame.
    const bool asked = requests.arrived.wait_until(lock, due, [&] { return requests.requested; });
    requests.requested = false;
    lock.unlock();
    if (asked) {
        // With `earliest` 4 ms and `due` 16 ms away, a request after 1 ms returns at 4 ms, and one
        // after 10 ms returns at once.
        std::this_thread::sleep_until(std::min(earliest, due));
    }
    return asked;
}

bool Runtime::Exists() {
    return g_current != nullptr;
}

void Runtime::Frame() {
    Shared<Clock>().BeginFrame();
    Log::DeliverPending();
    for (int phase = 0; phase <= static_cast<int>(Phase::Destruction); ++phase) {
        // By index: a system may bring another into being.
        for (size_t i = 0; i < m_systems.size(); ++i) {
            // A system added during a phase goes to the end of the list and still gets that phase
            // in this frame.
            CatchAndLog([&] { m_systems[i]->OnPhase(static_cast<Phase>(phase)); });
        }
    }
}

void Runtime::SetPaused(bool paused) {
    if (std::exchange(m_paused, paused) != paused) {
        onPause.Emit(paused);
    }
}

void* Runtime::FindShared(std::type_index type) const {
    const auto it = m_sharedByType.find(type);
    return it == m_sharedByType.end() ? nullptr : it->second;
}

// When Shared makes a T, its constructor has finished by now, so whatever that constructor got
// through Shared was added earlier and is freed later than T.
void Runtime::AddShared(std::type_index type, std::shared_ptr<void> value, System* system) {
    if (!m_sharedByType.emplace(type, value.get()).second) {
        throw Error("{} was provided after its first use", type.name());
    }
    m_shared.emplace_back(type, std::move(value));
    if (system) {
        m_systems.push_back(system);
    }
}

void ThrowNotProvided(const std::type_info& type) {
    throw Error("{} was not provided to the app", type.name());
}

}  // namespace quillora::inline platform
