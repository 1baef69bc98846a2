#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>

#include "server/store/records.h"

namespace quillora::server {

struct Credentials {
    int64_t accountId = 0;
    std::string passwordHash;
};

/// The server's lasting state in SQLite. Not thread-safe.
class Database {
public:
    /// An empty folder keeps everything in memory.
    explicit Database(const std::filesystem::path& folder);

    /// Rolls back unless it is committed.
    [[nodiscard]] SQLite::Transaction Begin() { return SQLite::Transaction(m_db); }

    std::optional<Credentials> FindCredentials(const std::string& username);
    int64_t CreateAccount(const std::string& username, const std::string& passwordHash);
    std::vector<int64_t> AccountIds();
    Account LoadAccount(int64_t accountId);
    void StoreAccount(const Account& account);

    void AddToken(int64_t accountId, const std::string& tokenHash, int64_t expiresAt);
    std::optional<int64_t> FindTokenOwner(const std::string& tokenHash, int64_t now);
    void DeleteTokens();

    std::vector<Save> LoadSaves(int64_t accountId);
    std::optional<Save> FindSave(int64_t accountId, int episodeId, int slot);
    void StoreSave(int64_t accountId, const Save& save);
    void DeleteSave(int64_t accountId, int episodeId, int slot);

    /// False when the chapter had been finished before.
    bool MarkChapterFinished(int64_t accountId, int episodeId, int chapter);
    void ForgetFinishedChapters(int64_t accountId);

    int OwnedCount(int64_t accountId, const PaidChoice& choice);
    void SetOwnedCount(int64_t accountId, const PaidChoice& choice, int count);
    void ForgetOwnedChoices(int64_t accountId);

    std::optional<int64_t> FindOrderOwner(const std::string& orderId);
    void AddOrder(int64_t accountId, const std::string& orderId, const std::string& sku);
    void CompleteOrder(int64_t accountId, const std::string& orderId);

    /// Keeps a report, answer or metric. One with the `recordId` of an earlier one is a repeat and is left out.
    void AddEvent(int64_t accountId, const std::string& code, const std::string& body,
                  const std::optional<std::string>& recordId = std::nullopt);

private:
    SQLite::Database m_db;
};

}  // namespace quillora::server
