#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "server/value.h"
#include "server/world.h"

namespace quillora::server {

/// One call of a batch. A parameter that is missing or of the wrong kind raises an `Error`, which fails the batch.
class Call {
public:
    explicit Call(const Value& map) : m_map(map) {}

    [[nodiscard]] bool Has(const std::string& name) const { return m_map.contains(name); }
    /// Sent as an integer by some calls and as decimal text by others.
    [[nodiscard]] int Number(const std::string& name) const;
    [[nodiscard]] int NumberOr(const std::string& name, int fallback) const {
        return Has(name) ? Number(name) : fallback;
    }
    [[nodiscard]] std::string Text(const std::string& name) const;
    [[nodiscard]] std::vector<std::string> Texts(const std::string& name) const;
    [[nodiscard]] const Value& Whole() const { return m_map; }

private:
    [[nodiscard]] const Value& Get(const std::string& name) const;

    const Value& m_map;
};

/// What the calls of one request share. They run in order inside one transaction.
struct Batch {
    World& world;
    const Drama& drama;
    Database& database;
    Account account;
    int64_t now = 0;
    Value reply = Value::object();
    /// The (episode, slot) pairs whose chapter this batch took back to its start.
    std::set<std::pair<int, int>> rewound;

    /// The player's language, or the drama's first until one is chosen.
    [[nodiscard]] const Language& PlayerLanguage() const;
    [[nodiscard]] const std::string& Say(const LocalText& text) const { return text.In(PlayerLanguage().iso); }

    /// Negative amounts take away, down to nothing.
    void Grant(const Money& money);
    /// Raises when the player cannot afford it.
    void Charge(const Money& price);

    /// Raises for any drama but the one that is served.
    void ExpectDrama(const Call& call) const;
    /// False for drama 0, which the editor's plays name and for which nothing is kept; raises for any other stranger.
    [[nodiscard]] bool IsOurDrama(const Call& call) const;
    [[nodiscard]] const Episode& EpisodeOf(const Call& call) const;
};

using Handler = Value (*)(Batch&, const Call&);
using Handlers = std::map<std::string, Handler>;

/// The handlers by operation code, one table for each topic.
Handlers AccountHandlers();
Handlers CatalogueHandlers();
Handlers ReportHandlers();
Handlers ShopHandlers();
Handlers SlotHandlers();
Handlers StoryHandlers();
/// Grants and resets for the developer, refused unless World::debugOperations is set.
Handlers DebugHandlers();

/// The language list, which travels with the token too.
Value LanguageList(const Drama& drama);
/// The portal's rows, which travel unasked with a login.
Value DramaGroups(const Batch& batch);

/// Runs every call of `request` and answers the reply map. When one raises, none has changed anything.
Value RunBatch(World& world, int64_t accountId, const Value& request, int64_t now);

}  // namespace quillora::server
