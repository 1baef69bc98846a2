/*
 * Sells things to the player: store products for real money, exchanges of points for rubies or
 * tickets, and paid choices inside episodes. Offers and prices come from the drama, and what the
 * app sends only selects among them. Store orders pass through Credit, which records the order id
 * so that a repeated delivery is not paid out again. Exchanges and choices are paid with
 * Batch::Charge, which throws when the balance is short, so it comes before whatever the player
 * receives.
 */
#include <algorithm>

#include "platform/codec/secrets.h"
#include "platform/core/error.h"
#include "server/api/batch.h"

namespace quillora::server {

namespace {

constexpr int RUBY_GROUP = 2;
constexpr int TICKET_GROUP = 3;
constexpr int POINT_GROUP = 4;
// Asset ids and asset group ids are separate numberings: exchanged rubies are asset 11 in group 2,
// and exchanged tickets are asset 12 in group 3.
constexpr int EXCHANGED_RUBY = 11;
constexpr int EXCHANGED_TICKET = 12;
constexpr int CHOICE_PRODUCT = 2;

int GroupOf(const Goods& goods) {
    return goods.isRubies ? RUBY_GROUP : TICKET_GROUP;
}

int AssetOf(const Goods& goods) {
    return goods.isRubies ? EXCHANGED_RUBY : EXCHANGED_TICKET;
}

Value ListProducts(Batch& batch, const Call& /*call*/) {
    Value list = Value::array();
    for (const Product& product : batch.drama.products) {
        // Each row is a plain list without names, so the order of the fields is part of the
        // protocol and must not change.
        list.push_back(
            Value::array({product.id, GroupOf(product.goods), batch.Say(product.title), batch.Say(product.description),
                          product.sku, batch.Say(product.price), product.goods.amount, product.bonus, product.deal}));
    }
    return list;
}

Value ListExchanges(Batch& batch, const Call& /*call*/) {
    Value list = Value::array();
    for (const Exchange& exchange : batch.drama.exchanges) {
        list.push_back({{"asset_id", AssetOf(exchange.goods)},
                        {"asset_group_id", GroupOf(exchange.goods)},
                        {"asset_num", exchange.goods.amount},
                        {"ex_asset_group_id", POINT_GROUP},
                        {"ex_asset_num", exchange.points},
                        {"title", batch.Say(exchange.title)},
                        {"desc", batch.Say(exchange.description)}});
    }
    return list;
}

// The app repeats the whole offer, and all four values must match one in the drama. An app that
// still shows an old price therefore gets an error instead of a different deal from the one on its
// screen.
Value ExchangePoints(Batch& batch, const Call& call) {
    for (const Exchange& exchange : batch.drama.exchanges) {
        if (call.Number("asset_id") == AssetOf(exchange.goods) && call.Number("asset_num") == exchange.goods.amount &&
            call.Number("exchange_asset_group_id") == POINT_GROUP &&
            call.Number("exchange_asset_num") == exchange.points) {
            batch.Charge({.points = exchange.points});
            batch.Grant(exchange.goods.AsMoney());
            return true;
        }
    }
    throw Error("no such exchange is offered");
}

// Looks a product up by whichever member is passed, such as the sku for store receipts or the id
// for dummy purchases. The first match wins, and the reference points into the drama's own list.
template <class Key>
const Product& FindProduct(const Drama& drama, Key Product::*field, const Key& key) {
    const auto found = std::ranges::find(drama.products, key, field);
    if (found == drama.products.end()) {
        throw Error("the shop has no such product");
    }
    return *found;
}

/// A store delivers an order again until the app has confirmed it, so a repeat is accepted but not credited.
Value Credit(Batch& batch, const std::string& orderId, const Product& product) {
    // For order "A1", the first call records and credits it, a second call by the same player only
    // answers ["A1"] again, and a call by another player raises. The order is recorded in the
    // batch's transaction, so a later failure drops the record together with the credit.
    const auto owner = batch.database.FindOrderOwner(orderId);
    if (!owner) {
        batch.database.AddOrder(batch.account.id, orderId, product.sku);
        batch.Grant(product.goods.AsMoney(product.bonus));
    } else if (*owner != batch.account.id) {
        throw Error("the order belongs to another player");
    }
    return Value::array({orderId});
}

// Reads a member whose value is itself a JSON document written as text. A missing or non-text
// member raises in Call::Text, and text that does not parse raises here.
Value NestedJson(const Value& outer, const std::string& member) {
    auto inner = ParseJson(Call(outer).Text(member));
    if (!inner) {
        throw Error("\"{}\" is not JSON", member);
    }
    return std::move(*inner);
}

Value Purchase(Batch& batch, const Call& call) {
    // The receipt is wrapped three times: the text in "receipt" holds an object whose "Payload" is
    // text, and that holds an object whose "json" is text again. Only the innermost document has
    // the order and product ids.
    const Value order = NestedJson(NestedJson(NestedJson(call.Whole(), "receipt"), "Payload"), "json");
    const std::string orderId = Call(order).Text("orderId");
    // Order ids decide what counts as a repeat, so receipts with an empty id would all be taken
    // for one and the same order.
    if (orderId.empty()) {
        throw Error("the receipt has no order id");
    }
    return Credit(batch, orderId, FindProduct(batch.drama, &Product::sku, Call(order).Text("productId")));
}

Value DummyPurchase(Batch& batch, const Call& call) {
    // The id is made anew for each call, so Credit treats each one as a first delivery.
    return Credit(batch, "DUMMY." + NewCompactGuid(),
                  FindProduct(batch.drama, &Product::id, call.Number("shop_product_id")));
}

Value CompletePurchase(Batch& batch, const Call& call) {
    for (const std::string& orderId : call.Texts("transaction_ids")) {
        batch.database.CompleteOrder(batch.account.id, orderId);
    }
    return true;
}

Value ListChoices(Batch& batch, const Call& call) {
    Value list = Value::array();
    // For drama 0 the list is empty, without an error; another foreign drama raises inside
    // IsOurDrama.
    if (!batch.IsOurDrama(call)) {
        return list;
    }
    // For both filters 0 means no restriction, and a missing parameter counts as 0. Episode 3 with
    // chapter 0 lists the choices of all chapters of episode 3.
    const int episodeId = call.NumberOr("episode_id", 0);
    const int chapter = call.NumberOr("chapter_id", 0);
    for (const PaidChoice& choice : batch.drama.paidChoices) {
        if ((episodeId == 0 || episodeId == choice.episodeId) && (chapter == 0 || chapter == choice.chapter)) {
            list.push_back(Value::array({choice.id, choice.key, CHOICE_PRODUCT, batch.drama.id, choice.episodeId,
                                         choice.chapter, choice.price.rubies, choice.price.tickets,
                                         batch.database.OwnedCount(batch.account.id, choice)}));
        }
    }
    return list;
}

Value BuyChoice(Batch& batch, const Call& call) {
    batch.ExpectDrama(call);
    const PaidChoice* choice = batch.drama.FindPaidChoice(batch.EpisodeOf(call).id, call.Text("product_key"));
    // A choice is owned or not owned, so the only quantity accepted is 1.
    if (choice == nullptr || call.Number("product_num") != 1) {
        throw Error("no such choice is sold");
    }
    // A player whose first reply was lost asks again, and must not pay twice.
    if (batch.database.OwnedCount(batch.account.id, *choice) == 0) {
        batch.Charge(choice->price);
        batch.database.SetOwnedCount(batch.account.id, *choice, 1);
    }
    return true;
}

/// The app sends no ids with these keys, so they are those of the episode that the player opened last.
std::vector<const PaidChoice*> ChoicesOf(const Batch& batch, const std::vector<std::string>& keys) {
    // While no episode has been recorded the id is 0, and the keys are then matched in all
    // episodes, so one key can yield several choices.
    const int episodeId = batch.account.currentEpisodeId;
    std::vector<const PaidChoice*> choices;
    for (const PaidChoice& choice : batch.drama.paidChoices) {
        if ((episodeId == 0 || episodeId == choice.episodeId) && std::ranges::find(keys, choice.key) != keys.end()) {
            choices.push_back(&choice);
        }
    }
    return choices;
}

// True as soon as one of the named choices is still unowned. If no key matches, or all are owned,
// there is nothing to unlock and the answer is false.
Value CheckChoiceVideoBonus(Batch& batch, const Call& call) {
    return std::ranges::any_of(ChoicesOf(batch, call.Texts("choicekeys")), [&](const PaidChoice* choice) {
        return batch.database.OwnedCount(batch.account.id, *choice) == 0;
    });
}

Value ClaimChoiceVideoBonus(Batch& batch, const Call& call) {
    Value unlocked = Value::array();
    for (const PaidChoice* choice : ChoicesOf(batch, call.Texts("product_keys"))) {
        // Sets the count to 1 instead of raising it, so claiming again changes nothing. Choices
        // already owned are still named in the reply, while unknown keys are left out.
        batch.database.SetOwnedCount(batch.account.id, *choice, 1);
        unlocked.push_back(choice->key);
    }
    return unlocked;
}

}  // namespace

Handlers ShopHandlers() {
    return {{"050020", CheckChoiceVideoBonus},
            {"050021", ClaimChoiceVideoBonus},
            {"060001", ListProducts},
            {"060002", ListExchanges},
            {"060003", DummyPurchase},
            {"060004", ExchangePoints},
            {"060006", Purchase},
            {"060008", CompletePurchase},
            {"080001", ListChoices},
            {"080002", BuyChoice}};
}

}  // namespace quillora::server
