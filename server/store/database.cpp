/*
 * Keeps accounts, tokens, saves, purchases and events in one SQLite file, or in memory when no
 * folder is given. The constructor readies the file, opens it and creates the tables that it
 * lacks; after that, Query prepares the statements and binds their arguments. The methods open no
 * transaction of their own, so each statement commits by itself unless the caller holds one from
 * Begin(). A statement that fails raises an SQLite::Exception.
 */
#include "server/store/database.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/core/files.h"

namespace quillora::server {

namespace {

constexpr int TOKENS_KEPT_PER_ACCOUNT = 16;
constexpr int EVENTS_KEPT = 10'000;
// How long SQLite keeps retrying while another connection holds the lock, before the statement
// raises.
constexpr int BUSY_TIMEOUT_MS = 5000;

// With the write-ahead log a committed batch survives a kill without waiting for the disk at each commit.
constexpr const char* SCHEMA = R"(
PRAGMA journal_mode = WAL;
PRAGMA synchronous = NORMAL;
BEGIN;
CREATE TABLE IF NOT EXISTS accounts (
    id INTEGER PRIMARY KEY, username TEXT NOT NULL UNIQUE, password_hash TEXT NOT NULL,
    identifier TEXT, email TEXT, nickname TEXT, language INTEGER, initialized INTEGER,
    rubies INTEGER, tickets INTEGER, points INTEGER, current_episode INTEGER,
    ticket_due_at INTEGER, video_bonus_due_at INTEGER, last_login_bonus_day INTEGER,
    slot_spins INTEGER, slot_resets_at INTEGER, slot_ad_points INTEGER);
CREATE TABLE IF NOT EXISTS tokens (
    id INTEGER PRIMARY KEY, hash TEXT NOT NULL UNIQUE, account INTEGER NOT NULL, expires_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS saves (
    account INTEGER, episode INTEGER, slot INTEGER, chapter INTEGER, command INTEGER, point INTEGER, serial INTEGER,
    played_at INTEGER, variables TEXT, variables_at_chapter_start TEXT, PRIMARY KEY (account, episode, slot));
CREATE TABLE IF NOT EXISTS finished_chapters (
    account INTEGER, episode INTEGER, chapter INTEGER, PRIMARY KEY (account, episode, chapter));
CREATE TABLE IF NOT EXISTS owned_choices (
    account INTEGER, episode INTEGER, key TEXT, count INTEGER, PRIMARY KEY (account, episode, key));
CREATE TABLE IF NOT EXISTS orders (
    id TEXT PRIMARY KEY, account INTEGER NOT NULL, sku TEXT NOT NULL, completed INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS events (
    id INTEGER PRIMARY KEY, account INTEGER, code TEXT, body TEXT, record_id TEXT, UNIQUE (account, record_id));
COMMIT;
)";

/// The database holds the players' e-mail addresses. SQLite gives its journal and write-ahead log the mode of the
/// database file, so the file is made the owner's alone before SQLite opens it, and so is whatever an older build left.
/// The folder is readied as the server's own, so no link in it leads the database elsewhere.
std::string PrepareFile(const std::filesystem::path& folder) {
    if (folder.empty()) {
        return ":memory:";
    }
    PrepareOwnFolder(folder);
    const std::string file = (folder / "server.sqlite").string();
    // The mode counts only when this call creates the file, which is why the loop below sets it
    // again for files that exist already. Without O_TRUNC an existing database keeps its contents.
    if (const int created = open(file.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600); created >= 0) {
        // Closed before SQLite opens the file, because closing any descriptor of a file drops the
        // POSIX locks that the process holds on it.
        close(created);
    }
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        // The companion files often do not exist, so the error is collected here instead of
        // thrown.
        std::error_code missing;
        std::filesystem::permissions(file + suffix,
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, missing);
    }
    return file;
}

template <class T>
void Bind(SQLite::Statement& statement, int index, const T& value) {
    statement.bind(index, value);
}

// An empty optional leaves its parameter unbound, which SQLite reads as NULL. Being no template,
// this overload wins for exactly this type.
void Bind(SQLite::Statement& statement, int index, const std::optional<std::string>& value) {
    if (value) {
        statement.bind(index, *value);
    }
}

// Binds the arguments to the question marks in order but does not run the statement; the caller
// steps or executes it. An argument too many raises, while one too few leaves NULL in the last
// place.
template <class... Args>
SQLite::Statement Query(SQLite::Database& db, const char* sql, const Args&... args) {
    SQLite::Statement statement(db, sql);
    // SQLite counts parameters from 1, hence the increment before use.
    [[maybe_unused]] int index = 0;
    (Bind(statement, ++index, args), ...);
    return statement;
}

std::optional<int64_t> FirstNumber(SQLite::Statement query) {
    return query.executeStep() ? std::optional(query.getColumn(0).getInt64()) : std::nullopt;
}

}  // namespace

Database::Database(const std::filesystem::path& folder)
    : m_db(PrepareFile(folder), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, BUSY_TIMEOUT_MS) {
    // Runs at every start. IF NOT EXISTS leaves the tables of an earlier run alone, so a column
    // added to SCHEMA does not reach a file that already has that table.
    m_db.exec(SCHEMA);
}

std::optional<Credentials> Database::FindCredentials(const std::string& username) {
    auto row = Query(m_db, "SELECT id, password_hash FROM accounts WHERE username = ?", username);
    if (!row.executeStep()) {
        return std::nullopt;
    }
    return Credentials{.accountId = row.getColumn("id").getInt64(),
                       .passwordHash = row.getColumn("password_hash").getString()};
}

// Sets only the name and the hash; the other columns stay NULL until StoreAccount fills them. A
// name that is taken breaks the UNIQUE rule and raises.
int64_t Database::CreateAccount(const std::string& username, const std::string& passwordHash) {
    Query(m_db, "INSERT INTO accounts (username, password_hash) VALUES (?, ?)", username, passwordHash).exec();
    return m_db.getLastInsertRowid();
}

std::vector<int64_t> Database::AccountIds() {
    std::vector<int64_t> ids;
    for (auto row = Query(m_db, "SELECT id FROM accounts ORDER BY id"); row.executeStep();) {
        ids.push_back(row.getColumn(0).getInt64());
    }
    return ids;
}

// The account must exist, since reading a column without a row raises. Columns that CreateAccount
// left NULL read as 0 or as empty text; only the nickname keeps NULL apart from empty.
Account Database::LoadAccount(int64_t accountId) {
    auto row = Query(m_db, "SELECT * FROM accounts WHERE id = ?", accountId);
    row.executeStep();
    const SQLite::Column nickname = row.getColumn("nickname");
    return {.id = accountId,
            .identifier = row.getColumn("identifier").getString(),
            .email = row.getColumn("email").getString(),
            .nickname = nickname.isNull() ? std::nullopt : std::optional(nickname.getString()),
            .languageId = row.getColumn("language").getInt(),
            .initialized = row.getColumn("initialized").getInt() != 0,
            .money = {.rubies = row.getColumn("rubies").getInt(),
                      .tickets = row.getColumn("tickets").getInt(),
                      .points = row.getColumn("points").getInt()},
            .currentEpisodeId = row.getColumn("current_episode").getInt(),
            .ticketDueAt = row.getColumn("ticket_due_at").getInt64(),
            .videoBonusDueAt = row.getColumn("video_bonus_due_at").getInt64(),
            .lastLoginBonusDay = row.getColumn("last_login_bonus_day").getInt64(),
            .slotSpins = row.getColumn("slot_spins").getInt(),
            .slotResetsAt = row.getColumn("slot_resets_at").getInt64(),
            .slotAdPoints = row.getColumn("slot_ad_points").getInt()};
}

// Overwrites every column but the id, the name and the password hash. The arguments follow the
// question marks in order, with the id last for WHERE, so a new column goes into both lists and
// into LoadAccount. An unknown id changes nothing and raises nothing.
void Database::StoreAccount(const Account& account) {
    Query(m_db,
          "UPDATE accounts SET identifier = ?, email = ?, nickname = ?, language = ?, initialized = ?, rubies = ?,"
          " tickets = ?, points = ?, current_episode = ?, ticket_due_at = ?, video_bonus_due_at = ?,"
          " last_login_bonus_day = ?, slot_spins = ?, slot_resets_at = ?, slot_ad_points = ? WHERE id = ?",
          account.identifier, account.email, account.nickname, account.languageId, int{account.initialized},
          account.money.rubies, account.money.tickets, account.money.points, account.currentEpisodeId,
          account.ticketDueAt, account.videoBonusDueAt, account.lastLoginBonusDay, account.slotSpins,
          account.slotResetsAt, account.slotAdPoints, account.id)
        .exec();
}

void Database::AddToken(int64_t accountId, const std::string& tokenHash, int64_t expiresAt) {
    Query(m_db, "INSERT INTO tokens (hash, account, expires_at) VALUES (?, ?, ?)", tokenHash, accountId, expiresAt)
        .exec();
    // With the newest first, OFFSET skips the 16 tokens to keep and LIMIT -1 takes all the rest.
    // An account's 17th token therefore pushes out its oldest, even one that has not expired.
    Query(m_db,
          "DELETE FROM tokens WHERE id IN"
          " (SELECT id FROM tokens WHERE account = ? ORDER BY id DESC LIMIT -1 OFFSET ?)",
          accountId, TOKENS_KEPT_PER_ACCOUNT)
        .exec();
}

// The comparison is strict: a token with expires_at 1000 is found at 999 but not at 1000. Expired
// rows stay in the table until AddToken or DeleteTokens removes them.
std::optional<int64_t> Database::FindTokenOwner(const std::string& tokenHash, int64_t now) {
    return FirstNumber(Query(m_db, "SELECT account FROM tokens WHERE hash = ? AND expires_at > ?", tokenHash, now));
}

void Database::DeleteTokens() {
    m_db.exec("DELETE FROM tokens");
}

std::vector<Save> Database::LoadSaves(int64_t accountId) {
    std::vector<Save> saves;
    auto row = Query(m_db, "SELECT * FROM saves WHERE account = ? ORDER BY episode, slot", accountId);
    while (row.executeStep()) {
        saves.push_back({.episodeId = row.getColumn("episode").getInt(),
                         .slot = row.getColumn("slot").getInt(),
                         .chapter = row.getColumn("chapter").getInt(),
                         .command = row.getColumn("command").getInt(),
                         .point = row.getColumn("point").getInt(),
                         .serial = row.getColumn("serial").getInt(),
                         .playedAt = row.getColumn("played_at").getInt64(),
                         .variables = row.getColumn("variables").getString(),
                         .variablesAtChapterStart = row.getColumn("variables_at_chapter_start").getString()});
    }
    return saves;
}

// Reads all the account's saves and picks one in memory. The primary key allows one match at most,
// so the first can be moved out of the temporary list.
std::optional<Save> Database::FindSave(int64_t accountId, int episodeId, int slot) {
    for (Save& save : LoadSaves(accountId)) {
        if (save.episodeId == episodeId && save.slot == slot) {
            return std::move(save);
        }
    }
    return std::nullopt;
}

// VALUES names no columns, so the arguments must keep the column order of the saves table in
// SCHEMA. An earlier save for the same account, episode and slot is replaced whole.
void Database::StoreSave(int64_t accountId, const Save& save) {
    Query(m_db, "INSERT OR REPLACE INTO saves VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", accountId, save.episodeId,
          save.slot, save.chapter, save.command, save.point, save.serial, save.playedAt, save.variables,
          save.variablesAtChapterStart)
        .exec();
}

void Database::DeleteSave(int64_t accountId, int episodeId, int slot) {
    Query(m_db, "DELETE FROM saves WHERE account = ? AND episode = ? AND slot = ?", accountId, episodeId, slot).exec();
}

// The primary key turns a second insert into a no-op; exec then reports 0 changed rows, which
// gives false.
bool Database::MarkChapterFinished(int64_t accountId, int episodeId, int chapter) {
    return Query(m_db, "INSERT OR IGNORE INTO finished_chapters VALUES (?, ?, ?)", accountId, episodeId, chapter)
               .exec() > 0;
}

void Database::ForgetFinishedChapters(int64_t accountId) {
    Query(m_db, "DELETE FROM finished_chapters WHERE account = ?", accountId).exec();
}

int Database::OwnedCount(int64_t accountId, const PaidChoice& choice) {
    const auto count =
        FirstNumber(Query(m_db, "SELECT count FROM owned_choices WHERE account = ? AND episode = ? AND key = ?",
                          accountId, choice.episodeId, choice.key));
    return static_cast<int>(count.value_or(0));
}

// Stores the total and not an increment, so a caller that adds one has to read OwnedCount first.
void Database::SetOwnedCount(int64_t accountId, const PaidChoice& choice, int count) {
    Query(m_db, "INSERT OR REPLACE INTO owned_choices VALUES (?, ?, ?, ?)", accountId, choice.episodeId, choice.key,
          count)
        .exec();
}

void Database::ForgetOwnedChoices(int64_t accountId) {
    Query(m_db, "DELETE FROM owned_choices WHERE account = ?", accountId).exec();
}

std::optional<int64_t> Database::FindOrderOwner(const std::string& orderId) {
    return FirstNumber(Query(m_db, "SELECT account FROM orders WHERE id = ?", orderId));
}

// A plain INSERT, unlike the one in AddEvent: an order id that is already there raises, so its
// owner cannot change. The order starts out with completed at 0.
void Database::AddOrder(int64_t accountId, const std::string& orderId, const std::string& sku) {
    Query(m_db, "INSERT INTO orders (id, account, sku) VALUES (?, ?, ?)", orderId, accountId, sku).exec();
}

// The account is part of the condition, so an unknown order or one of another account is left as
// it is, without an error.
void Database::CompleteOrder(int64_t accountId, const std::string& orderId) {
    Query(m_db, "UPDATE orders SET completed = 1 WHERE id = ? AND account = ?", orderId, accountId).exec();
}

// Uniqueness is per account, so two accounts may use the same record id. NULLs never clash in
// SQLite's UNIQUE check, so events without a record id are all added.
void Database::AddEvent(int64_t accountId, const std::string& code, const std::string& body,
                        const std::optional<std::string>& recordId) {
    Query(m_db, "INSERT OR IGNORE INTO events (account, code, body, record_id) VALUES (?, ?, ?, ?)", accountId, code,
          body, recordId)
        .exec();
    // The limit goes by id and spans all accounts: once the newest id is 10,003, the ids up to 3
    // are deleted.
    Query(m_db, "DELETE FROM events WHERE id <= (SELECT MAX(id) FROM events) - ?", EVENTS_KEPT).exec();
}

}  // namespace quillora::server
