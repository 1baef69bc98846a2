#include "platform/services/store_sheet.h"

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
    if (m_title) {
        m_title->SetText(item.localizedTitle);
    }
    if (m_description) {
        m_description->SetText(item.localizedDescription);
    }
    if (m_price) {
        m_price->SetText(item.localizedPriceString);
    }
}

void SimulatedStoreSheet::Buy() {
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
