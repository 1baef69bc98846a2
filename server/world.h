#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <string>

#include "server/drama/content.h"
#include "server/drama/drama.h"
#include "server/store/database.h"

namespace quillora::server {

/// Everything that the endpoints answer from. `drama`, `content` and the two texts never change once the server
/// listens; the rest is used under the server's lock.
struct World {
    World(const std::filesystem::path& dramaFolder, const std::filesystem::path& dataFolder, std::string secret);

    [[nodiscard]] std::string UrlOf(const StoredObject& object) const;
    /// The object's 32-byte customer key. It is the same at every start, because the app keeps its manifest
    /// encrypted with it.
    [[nodiscard]] std::string KeyOf(const StoredObject& object) const;
    /// Sets a player's money, and starts or stops the wait for a free ticket to match.
    void SetMoney(Account& account, const Money& money, int64_t now) const;

    const Drama drama;
    const Content content;
    const std::string clientSecret;
    std::string baseUrl;
    /// Whether the developer's grants and resets are answered.
    bool debugOperations = false;

    Database database;
    Money startMoney;
    std::deque<int> queuedSlotPrizes;
    std::mt19937 random{std::random_device{}()};
};

}  // namespace quillora::server
