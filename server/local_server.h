#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/drama/drama.h"
#include "server/http/exchange.h"
#include "server/store/records.h"

namespace quillora::server {

struct ServerOptions {
    std::filesystem::path dramaFolder;
    /// Where the database lives; empty keeps it in memory until the server stops.
    std::filesystem::path dataFolder;
    std::string clientSecret;
    /// 0 takes a free one.
    int port = 0;
    bool anyPortIfTaken = false;
    /// Keeps every request for Requests().
    bool recordRequests = false;
    /// Answers the developer's grants and resets, which only a development build offers; others refuse them.
    bool debugOperations = false;
};

/// The stand-in for the game's server: tokens, the API and the object store, over HTTP on loopback, answered on
/// threads of its own. It needs no running app. Everything from Stop() on is for tests, and out of a request's reach.
class LocalServer {
public:
    /// Listens when this returns. Raises an `Error` for a bad drama folder or a port that is taken.
    explicit LocalServer(ServerOptions options);
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;
    ~LocalServer();

    /// "http://127.0.0.1:<port>"; the endpoints are "/oauth/token" and "/api" below it.
    [[nodiscard]] std::string Url() const;

    /// The package name of the drama that it serves.
    [[nodiscard]] std::string Package() const;
    /// The size that the drama is drawn for, in pixels: taller than wide for a portrait drama.
    [[nodiscard]] std::pair<int, int> Resolution() const;

    /// Takes the server down, dropping the requests that wait.
    void Stop();
    /// Brings it up on the same port, with the drama folder and the database read again.
    void Restart();

    /// The earliest fault that matches a request applies to it.
    void Inject(Fault fault);
    void ClearFaults();
    /// Lets the requests that are now stalled or delayed go on.
    void Release();
    /// How many requests are stalled or delayed now, and how many were at once since ClearRequests.
    [[nodiscard]] int Waiting() const;
    [[nodiscard]] int PeakWaiting() const;

    /// The requests so far, oldest first, that match `target` as a Fault's does.
    [[nodiscard]] std::vector<Request> Requests(std::string_view target = {}) const;
    void ClearRequests();

    /// Fixes the server's clock, in seconds since 1970; nothing lets it follow the system's again.
    void SetTime(std::optional<int64_t> now);
    /// For every account, and for those made before the next Restart.
    void SetMoney(const Money& money);
    /// When the next free ticket is due, for every account that waits for one.
    void SetTicketDue(int64_t time);
    /// The next spins give the prizes with these ids.
    void QueueSlotPrizes(const std::vector<int>& prizeIds);
    void RevokeTokens();

    /// The newest account; raises when nobody has signed in.
    [[nodiscard]] Account Player() const;
    [[nodiscard]] std::optional<Save> PlayerSave(int episodeId, int slot = 1) const;
    [[nodiscard]] size_t AccountCount() const;
    /// The account that an order of the store was credited to, if any was.
    [[nodiscard]] std::optional<int64_t> OrderOwner(const std::string& orderId) const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace quillora::server
