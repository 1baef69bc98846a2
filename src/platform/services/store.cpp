/*
 * Plays an in-app purchase service on the desktop, with prices from the settings and unconfirmed
 * orders in a JSON file. Requests queue their answers in m_next, and OnPhase runs that queue on a
 * later Update. A purchase goes from InitiatePurchase, through a scripted answer or the sheet, to
 * Decide and then Finish, which stores the order before Deliver offers it to the listener. An
 * order leaves m_pending when the listener answers Complete or when ConfirmPendingPurchase is
 * called, and each change to the list is saved.
 */
#include "platform/services/store.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "platform/codec/json.h"
#include "platform/codec/secrets.h"
#include "platform/core/clock.h"
#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/device/settings.h"
#include "platform/scene/template.h"
#include "platform/services/store_sheet.h"

namespace quillora::inline platform {

// Joins the digits on both sides of the point and remembers how many followed it: "-0.50" becomes
// "050", then -50 with two places. Trailing zeros count, so 1.5 and 1.50 do not compare equal.
std::optional<Decimal> Decimal::Parse(std::string_view text) {
    Decimal result;
    const bool negative = text.starts_with('-');
    if (negative) {
        text.remove_prefix(1);
    }
    const size_t point = text.find('.');
    std::string digits(text.substr(0, point));
    if (point != std::string_view::npos) {
        const std::string_view fraction = text.substr(point + 1);
        digits += fraction;
        result.places = static_cast<int>(fraction.size());
    }
    // Eighteen digits always fit into 64 bits, so the conversion below cannot overflow. A second
    // point or an inner sign is left among the digits and is rejected here.
    if (digits.empty() || digits.size() > 18 ||
        !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::from_chars(digits.data(), digits.data() + digits.size(), result.digits);
    if (negative) {
        result.digits = -result.digits;
    }
    return result;
}

std::string Decimal::ToText() const {
    const std::int64_t magnitude = digits < 0 ? -digits : digits;
    std::string text = std::to_string(magnitude);
    if (places > 0) {
        if (static_cast<int>(text.size()) <= places) {
            // Pads until one digit stands before the point: 5 with two places becomes "005" and
            // then "0.05".
            text.insert(0, static_cast<size_t>(places) - text.size() + 1, '0');
        }
        text.insert(text.size() - static_cast<size_t>(places), 1, '.');
    }
    return digits < 0 ? "-" + text : text;
}

double Decimal::ToDouble() const {
    return static_cast<double>(digits) / std::pow(10.0, places);
}

namespace {

constexpr const char* PENDING_FILE = "simulated_store.json";

}  // namespace

SimulatedStore::SimulatedStore() {
    Load();
}

Path SimulatedStore::FilePath() const {
    return Runtime::Options().dataFolder / PENDING_FILE;
}

// A missing file simply means that nothing is pending. After a damaged one the store starts with
// an empty list, and the next Save overwrites the file.
void SimulatedStore::Load() {
    const std::optional<Bytes> bytes = TryReadFile(FilePath());
    if (!bytes) {
        return;
    }
    const std::optional<Json> file =
        Json::TryParse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!file || !file->IsMap()) {
        Log::Warning("{} is damaged; its pending purchases are lost", FilePath().string());
        return;
    }
    for (const Json& entry : file->GetArray("pending")) {
        m_pending.push_back({entry.GetString("productId"), entry.GetString("orderId"), entry.GetString("receipt")});
    }
}

// Writes the whole list anew each time, under the same keys that Load reads. The order is kept,
// since the oldest purchase of a product is the one that gets confirmed first.
void SimulatedStore::Save() const {
    Json::Items entries;
    for (const Pending& pending : m_pending) {
        entries.push_back(
            Json::Map({{"productId", pending.productId}, {"orderId", pending.orderId}, {"receipt", pending.receipt}}));
    }
    WriteFile(FilePath(), Json::Map({{"pending", Json::Array(std::move(entries))}}).ToJson());
}

void SimulatedStore::Initialize(const Tracked& owner, StoreListener& listener, std::vector<std::string> productIds) {
    ++m_initializeCount;
    // Replaces the previous listener at once, so answers still waiting in the queue go to the new
    // one.
    m_listener = {Handle<const Tracked>(&owner), &listener};
    m_next.push_back([this, productIds = std::move(productIds)]() mutable {
        // Tested when the action runs, as the owner may have died since the call. In that case
        // failInitialization is not used up either.
        if (!m_listener) {
            return;
        }
        if (std::exchange(failInitialization, false)) {
            m_listener.listener->OnInitializeFailed("PurchasingUnavailable");
            return;
        }
        m_ids = std::move(productIds);
        m_initialized = true;
        m_listener.listener->OnInitialized();
        // What an earlier run bought and never confirmed comes back now.
        for (const Pending& pending : std::vector(m_pending)) {
            // Deliver erases a completed order from m_pending, which is why the loop walks a copy.
            Deliver(pending);
        }
    });
}

// Builds the item afresh from the settings at each call, so edited prices show without a new
// initialisation. An entry with only the price "0.99" becomes available, with its id as title and
// "0.99 USD" as price text. A product without an entry, or with a price that does not parse, still
// yields an item, but one that cannot be bought.
StoreItem SimulatedStore::Describe(const std::string& id) const {
    StoreItem item{.id = id, .storeSpecificId = id};
    const Settings& settings = Shared<Settings>();
    const Json* entry = settings.Has(PRICE_LIST_SETTING) ? settings.Get(PRICE_LIST_SETTING).Find(id) : nullptr;
    if (entry != nullptr && entry->IsMap()) {
        const std::optional<Decimal> price = Decimal::Parse(entry->GetString("price"));
        item.availableToPurchase = price.has_value() && entry->GetBool("available", true);
        item.localizedPrice = price.value_or(Decimal{});
        item.isoCurrencyCode = entry->GetString("currency", "USD");
        item.localizedTitle = entry->GetString("title", id);
        item.localizedDescription = entry->GetString("description");
        item.localizedPriceString =
            entry->GetString("priceString", fmt::format("{} {}", item.localizedPrice.ToText(), item.isoCurrencyCode));
    }
    // Takes the product's oldest pending order. Deliver and PendingPurchases overwrite these two
    // fields, because one product can have several orders waiting.
    const auto pending = std::ranges::find(m_pending, id, &Pending::productId);
    if (pending != m_pending.end()) {
        item.transactionId = pending->orderId;
        item.receipt = pending->receipt;
    }
    return item;
}

std::vector<StoreItem> SimulatedStore::Products() const {
    std::vector<StoreItem> items;
    if (m_initialized) {
        for (const std::string& id : m_ids) {
            items.push_back(Describe(id));
        }
    }
    return items;
}

std::optional<StoreItem> SimulatedStore::Product(std::string_view id) const {
    if (!m_initialized || std::ranges::find(m_ids, id) == m_ids.end()) {
        return std::nullopt;
    }
    return Describe(std::string(id));
}

void SimulatedStore::InitiatePurchase(std::string_view id) {
    // The queued actions run on a later frame, when the caller's view may no longer point at
    // anything, so they capture a string.
    const std::string productId(id);
    // One purchase is decided at a time: m_awaited stays set from here until Decide takes it.
    if (!m_initialized || !m_awaited.empty()) {
        m_next.push_back([this, productId] {
            if (m_listener) {
                m_listener.listener->OnPurchaseFailed(
                    Describe(productId), m_initialized ? "ExistingPurchasePending" : "PurchasingUnavailable");
            }
        });
        return;
    }
    m_awaited = productId;
    if (!scriptedOutcomes.empty()) {
        const Outcome outcome = scriptedOutcomes.front();
        scriptedOutcomes.pop_front();
        m_next.push_back([this, outcome] { Decide(outcome); });
        return;
    }
    m_sheet = Instantiate(SHEET_TEMPLATE);
    if (const Handle<SimulatedStoreSheet> sheet = m_sheet ? m_sheet->GetComponent<SimulatedStoreSheet>() : nullptr) {
        sheet->Show(Describe(productId));
    } else {
        Log::Error("The simulated store has no sheet to show ({})", SHEET_TEMPLATE);
        // Without this answer m_awaited would stay set and every later purchase would be refused.
        m_next.push_back([this] { Decide(Outcome::Fail); });
    }
}

void SimulatedStore::Decide(Outcome outcome) {
    if (m_awaited.empty()) {
        return;
    }
    // Clearing m_awaited makes a second press on the sheet do nothing. Finish waits for another
    // Update, so a scripted outcome is decided on the first Update after the request and reaches
    // the listener on the second.
    const std::string productId = std::exchange(m_awaited, {});
    if (m_sheet) {
        Destroy(m_sheet);
    }
    m_next.push_back([this, outcome, productId] { Finish(outcome, productId); });
}

void SimulatedStore::Finish(Outcome outcome, const std::string& productId) {
    if (outcome != Outcome::Buy) {
        if (m_listener) {
            const std::string_view reason =
                outcome == Outcome::Cancel ? StoreListener::USER_CANCELLED : "PaymentDeclined";
            m_listener.listener->OnPurchaseFailed(Describe(productId), std::string(reason));
        }
        return;
    }
    // A bought order is created and saved even when the listener is gone; it is then delivered
    // after the next initialisation.
    const std::string orderId = "SIM." + NewCompactGuid();
    const Json order = Json::Map({{"orderId", orderId},
                                  {"productId", productId},
                                  {"purchaseTime", static_cast<std::int64_t>(Clock::UtcNow() * 1000.0)}});
    // The receipt nests JSON as text: its Payload is a string that holds a JSON map, whose "json"
    // is again a string with the order. A reader has to parse three times to reach the orderId
    // inside.
    const Json payload = Json::Map({{"json", order.ToJson()}, {"signature", "simulated"}});
    const Json receipt =
        Json::Map({{"Store", "SimulatedStore"}, {"TransactionID", orderId}, {"Payload", payload.ToJson()}});
    m_pending.push_back({productId, orderId, receipt.ToJson()});
    // On the disk before anyone hears of it: a crash now must not lose a paid order.
    Save();
    Deliver(m_pending.back());
}

void SimulatedStore::Deliver(const Pending& pending) {
    if (!m_listener) {
        return;
    }
    StoreItem item = Describe(pending.productId);
    item.transactionId = pending.orderId;
    item.receipt = pending.receipt;
    // Any answer but Complete leaves the order in the list and in the file. The order id picks the
    // entry to erase, as the product id may match several.
    if (m_listener.listener->ProcessPurchase(item) == PurchaseProcessingResult::Complete) {
        std::erase_if(m_pending, [&](const Pending& entry) { return entry.orderId == pending.orderId; });
        Save();
    }
}

void SimulatedStore::ConfirmPendingPurchase(std::string_view id) {
    // New orders are appended, so the first match is the oldest. Other orders of the same product
    // stay pending.
    const auto pending = std::ranges::find(m_pending, id, &Pending::productId);
    if (pending == m_pending.end()) {
        return;
    }
    Log::Info("The simulated store confirms {}", pending->orderId);
    m_pending.erase(pending);
    Save();
}

std::vector<StoreItem> SimulatedStore::PendingPurchases() const {
    std::vector<StoreItem> items;
    for (const Pending& pending : m_pending) {
        StoreItem item = Describe(pending.productId);
        item.transactionId = pending.orderId;
        item.receipt = pending.receipt;
        items.push_back(std::move(item));
    }
    return items;
}

void SimulatedStore::OnPhase(Phase phase) {
    if (phase != Phase::Update) {
        return;
    }
    // Taking the queue out first lets an action queue more work without changing the vector being
    // walked; that work waits for the next Update.
    for (Action& action : std::exchange(m_next, {})) {
        CatchAndLog(action);
    }
}

Store& TheStore() {
    if (Store* provided = Runtime::Current().Find<Store>()) {
        return *provided;
    }
    // Provided under the type Store, the same one that the lookup above asks for, and not as
    // SimulatedStore.
    return Runtime::Current().Provide<Store>(std::shared_ptr<Store>(std::make_shared<SimulatedStore>()));
}

// Goes through TheStore, so asking for the simulated store also creates it when the app has
// provided none.
SimulatedStore* FindSimulatedStore() {
    return dynamic_cast<SimulatedStore*>(&TheStore());
}

}  // namespace quillora::inline platform
