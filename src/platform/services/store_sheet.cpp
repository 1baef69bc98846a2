/*
 * Shows one product of the simulated store and passes the user's answer back. The store
 * instantiates the sheet and calls Show; Buy and Cancel look the store up again and call Decide,
 * which also destroys the sheet. The sheet keeps no product of its own: the store remembers which
 * one is awaited.
 */
#include "platform/services/store_sheet.h"

#include "platform/services/service_texts.h"
#include "platform/services/store.h"

namespace quillora::inline platform {

void SimulatedStoreSheet::Describe(ComponentType<SimulatedStoreSheet>& type) {
    type.Field("m_title", &SimulatedStoreSheet::m_title)
        .Field("m_description", &SimulatedStoreSheet::m_description)
        .Field("m_price", &SimulatedStoreSheet::m_price)
        .Method("Buy", &SimulatedStoreSheet::Buy)
        .Method("Cancel", &SimulatedStoreSheet::Cancel);
}
REGISTER_COMPONENT(SimulatedStoreSheet, Component);

void SimulatedStoreSheet::Show(const StoreItem& item) {
    // The price list names a product in English; the app may know its name in the player's language.
    const ServiceTexts& words = Shared<ServiceTexts>();
    if (m_title) {
        // The key is built from the product id, so a product "gems" is looked up as
        // PRODUCT_TITLE_gems; without such a text the title from the price list is shown.
        m_title->SetText(words.Get("PRODUCT_TITLE_" + item.id, item.localizedTitle));
    }
    if (m_description) {
        m_description->SetText(words.Get("PRODUCT_DESCRIPTION_" + item.id, item.localizedDescription));
    }
    if (m_price) {
        m_price->SetText(item.localizedPriceString);
    }
}

void SimulatedStoreSheet::Buy() {
    // Null when the app runs with another store, and then the press has no effect.
    if (SimulatedStore* store = FindSimulatedStore()) {
        store->Decide(SimulatedStore::Outcome::Buy);
    }
}

void SimulatedStoreSheet::Cancel() {
    if (SimulatedStore* store = FindSimulatedStore()) {
        store->Decide(SimulatedStore::Outcome::Cancel);
    }
}

}  // namespace quillora::inline platform
