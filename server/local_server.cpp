#include "server/local_server.h"

#include <ctime>
#include <mutex>

#include "platform/core/error.h"
#include "server/http/endpoints.h"
#include "server/http/listener.h"
#include "server/http/traffic.h"

namespace quillora::server {

struct LocalServer::State {
    explicit State(ServerOptions given) : options(std::move(given)), traffic(options.recordRequests) {}

    [[nodiscard]] int64_t Now() const { return fixedTime.value_or(std::time(nullptr)); }

    Reply Answer(Request request) {
        Describe(*world, request);
        const Fault fault = traffic.Admit(request);
        Reply reply;
        if (fault.status) {
            reply = StatusReply(*fault.status);
        } else if (fault.httpStatus) {
            reply.httpStatus = *fault.httpStatus;
        } else if (!fault.drop) {
            reply = Handle(request);
        }
        Spoil(reply, fault);
        return reply;
    }

    Reply Handle(const Request& request) {
        if (request.path.starts_with(OBJECTS_PATH)) {
            return AnswerObject(*world, request);
        }
        const std::scoped_lock lock(mutex);
        return request.path == TOKEN_PATH ? AnswerToken(*world, request, Now()) : AnswerApi(*world, request, Now());
    }

    template <class Change>
    void ChangeAccounts(Change change) {
        for (const int64_t id : world->database.AccountIds()) {
            Account account = world->database.LoadAccount(id);
            change(account);
            world->database.StoreAccount(account);
        }
    }

    ServerOptions options;
    Traffic traffic;
    std::mutex mutex;
    std::optional<int64_t> fixedTime;
    std::unique_ptr<World> world;
    std::unique_ptr<Listener> listener;
};

LocalServer::LocalServer(ServerOptions options) : m_state(std::make_unique<State>(std::move(options))) {
    Restart();
}

LocalServer::~LocalServer() {
    Stop();
}

std::string LocalServer::Url() const {
    return fmt::format("http://127.0.0.1:{}", m_state->options.port);
}

std::string LocalServer::Package() const {
    return m_state->world->drama.package;
}

std::pair<int, int> LocalServer::Resolution() const {
    return {m_state->world->drama.width, m_state->world->drama.height};
}

void LocalServer::Stop() {
    m_state->traffic.SetClosed(true);
    m_state->listener.reset();
}

void LocalServer::Restart() {
    Stop();
    State& state = *m_state;
    state.world =
        std::make_unique<World>(state.options.dramaFolder, state.options.dataFolder, state.options.clientSecret);
    state.listener = std::make_unique<Listener>(state.options.port, state.options.anyPortIfTaken);
    state.options.port = state.listener->Port();
    state.world->baseUrl = Url();
    state.world->debugOperations = state.options.debugOperations;
    state.traffic.SetClosed(false);
    state.listener->Serve([&state](Request request) { return state.Answer(std::move(request)); });
}

void LocalServer::Inject(Fault fault) {
    m_state->traffic.Inject(std::move(fault));
}

void LocalServer::ClearFaults() {
    m_state->traffic.ClearFaults();
}

void LocalServer::Release() {
    m_state->traffic.Release();
}

int LocalServer::Waiting() const {
    return m_state->traffic.Waiting();
}

int LocalServer::PeakWaiting() const {
    return m_state->traffic.PeakWaiting();
}

std::vector<Request> LocalServer::Requests(std::string_view target) const {
    return m_state->traffic.Requests(target);
}

void LocalServer::ClearRequests() {
    m_state->traffic.ClearRequests();
}

void LocalServer::SetTime(std::optional<int64_t> now) {
    const std::scoped_lock lock(m_state->mutex);
    m_state->fixedTime = now;
}

void LocalServer::SetMoney(const Money& money) {
    const std::scoped_lock lock(m_state->mutex);
    m_state->world->startMoney = money;
    m_state->ChangeAccounts([&](Account& account) { m_state->world->SetMoney(account, money, m_state->Now()); });
}

void LocalServer::SetTicketDue(int64_t time) {
    const std::scoped_lock lock(m_state->mutex);
    m_state->ChangeAccounts([&](Account& account) { account.ticketDueAt = account.ticketDueAt == 0 ? 0 : time; });
}

void LocalServer::QueueSlotPrizes(const std::vector<int>& prizeIds) {
    const std::scoped_lock lock(m_state->mutex);
    auto& queue = m_state->world->queuedSlotPrizes;
    queue.insert(queue.end(), prizeIds.begin(), prizeIds.end());
}

void LocalServer::RevokeTokens() {
    const std::scoped_lock lock(m_state->mutex);
    m_state->world->database.DeleteTokens();
}

Account LocalServer::Player() const {
    const std::scoped_lock lock(m_state->mutex);
    const auto ids = m_state->world->database.AccountIds();
    if (ids.empty()) {
        throw Error("Nobody has signed in to the local server");
    }
    return m_state->world->database.LoadAccount(ids.back());
}

std::optional<Save> LocalServer::PlayerSave(int episodeId, int slot) const {
    const int64_t accountId = Player().id;
    const std::scoped_lock lock(m_state->mutex);
    return m_state->world->database.FindSave(accountId, episodeId, slot);
}

size_t LocalServer::AccountCount() const {
    const std::scoped_lock lock(m_state->mutex);
    return m_state->world->database.AccountIds().size();
}

std::optional<int64_t> LocalServer::OrderOwner(const std::string& orderId) const {
    const std::scoped_lock lock(m_state->mutex);
    return m_state->world->database.FindOrderOwner(orderId);
}

}  // namespace quillora::server
