/*
 * Runs the calls of one request as a unit and supplies the helpers that handlers share for
 * parameters, money and episode lookup. RunBatch opens a transaction, loads the account, finds a
 * handler by each call's code and gathers the results, then stores the account and commits.
 * Handlers signal failure by throwing, which leaves RunBatch before either of those last steps.
 * They must therefore change the player through the batch's account and database, and not keep
 * state elsewhere.
 */
#include "server/api/batch.h"

#include <algorithm>
#include <limits>

#include "platform/core/error.h"
#include "platform/core/text.h"

namespace quillora::server {

namespace {

// Adds in 64 bits, so the sum cannot overflow before it is clamped: 5 and -8 give 0, and the
// largest int plus 1 stays the largest int.
int AddClamped(int balance, int change) {
    return static_cast<int>(std::clamp<int64_t>(int64_t{balance} + change, 0, std::numeric_limits<int>::max()));
}

Handlers AllHandlers() {
    Handlers all;
    for (const auto topic :
         {AccountHandlers, CatalogueHandlers, ReportHandlers, ShopHandlers, SlotHandlers, StoryHandlers}) {
        // A merge keeps the entry already present, so if two topics used the same code, the one
        // earlier in the list would win.
        all.merge(topic());
    }
    return all;
}

// The debug table is kept apart from the others so that a debug code on an ordinary server gets
// its own message instead of passing for unknown. Both tables are static, which keeps the returned
// reference valid.
const Handler& FindHandler(const World& world, const std::string& code) {
    static const Handlers handlers = AllHandlers();
    static const Handlers debugHandlers = DebugHandlers();
    if (const auto found = handlers.find(code); found != handlers.end()) {
        return found->second;
    }
    const auto debug = debugHandlers.find(code);
    if (debug == debugHandlers.end()) {
        throw Error("the operation is unknown");
    }
    if (!world.debugOperations) {
        throw Error("{}: the debug operations are answered only in a development build", code);
    }
    return debug->second;
}

}  // namespace

const Value& Call::Get(const std::string& name) const {
    if (!Has(name)) {
        throw Error("\"{}\" is missing", name);
    }
    return m_map.at(name);
}

int Call::Number(const std::string& name) const {
    const Value& value = Get(name);
    // Turning a JSON number back into text lets 7 and "7" take the same path through ParseInt.
    const auto number = ParseInt(value.is_string() ? value.get<std::string>() : ToJson(value));
    if (!number) {
        throw Error("\"{}\" is not a 32-bit integer", name);
    }
    return *number;
}

std::string Call::Text(const std::string& name) const {
    if (!Get(name).is_string()) {
        throw Error("\"{}\" is not a text", name);
    }
    return Get(name).get<std::string>();
}

std::vector<std::string> Call::Texts(const std::string& name) const {
    const Value& list = Get(name);
    if (!list.is_array() ||
        !std::all_of(list.begin(), list.end(), [](const Value& item) { return item.is_string(); })) {
        throw Error("\"{}\" is not a list of texts", name);
    }
    return list.get<std::vector<std::string>>();
}

// Also covers an account whose stored language the drama no longer has. The drama must list at
// least one language, since front() on an empty list is undefined.
const Language& Batch::PlayerLanguage() const {
    const Language* chosen = drama.FindLanguage(account.languageId);
    return chosen != nullptr ? *chosen : drama.languages.front();
}

void Batch::Grant(const Money& money) {
    world.SetMoney(account,
                   {.rubies = AddClamped(account.money.rubies, money.rubies),
                    .tickets = AddClamped(account.money.tickets, money.tickets),
                    .points = AddClamped(account.money.points, money.points)},
                   now);
}

void Batch::Charge(const Money& price) {
    const Money& held = account.money;
    // All three balances are compared before anything is taken. Without this, Grant would clamp a
    // shortfall to zero and the purchase would go through underpaid.
    if (held.rubies < price.rubies || held.tickets < price.tickets || held.points < price.points) {
        throw Error("the player cannot afford it");
    }
    Grant({.rubies = -price.rubies, .tickets = -price.tickets, .points = -price.points});
}

void Batch::ExpectDrama(const Call& call) const {
    if (call.Number("drama_id") != drama.id) {
        throw Error("there is no drama {}", call.Number("drama_id"));
    }
}

bool Batch::IsOurDrama(const Call& call) const {
    if (call.Number("drama_id") == 0) {
        return false;
    }
    ExpectDrama(call);
    return true;
}

const Episode& Batch::EpisodeOf(const Call& call) const {
    const Episode* episode = drama.FindEpisode(call.Number("episode_id"));
    if (episode == nullptr) {
        throw Error("there is no episode {}", call.Number("episode_id"));
    }
    return *episode;
}

Value RunBatch(World& world, int64_t accountId, const Value& request, int64_t now) {
    if (!request.is_array()) {
        throw Error("the request is not a list of calls");
    }
    auto transaction = world.database.Begin();
    Batch batch{.world = world,
                .drama = world.drama,
                .database = world.database,
                .account = world.database.LoadAccount(accountId),
                .now = now};
    for (const Value& map : request) {
        const Call call(map);
        const std::string code = call.Text("id");
        const Handler& handler = FindHandler(world, code);
        try {
            // Results are keyed by code, so when a request repeats a code both calls run but only
            // the last result is returned.
            batch.reply[code] = handler(batch, call);
        } catch (const std::exception& error) {
            // Puts the code in front of the message so that the failing call can be told from its
            // neighbours.
            throw Error("{}: {}", code, error.what());
        }
    }
    // Written inside the transaction, so the account and the rows that handlers wrote are
    // committed together.
    world.database.StoreAccount(batch.account);
    transaction.commit();
    // A member of a local is not moved implicitly on return, so without the move the whole reply
    // would be copied.
    return std::move(batch.reply);
}

}  // namespace quillora::server
