#pragma once

#include "platform/scene/component_type.h"
#include "platform/widgets/text.h"

namespace quillora::inline platform {

struct StoreItem;

/// The simulated store's purchase sheet: what is bought, for how much, and Buy or Cancel. Its template says plainly
/// that nothing is charged.
class SimulatedStoreSheet : public Component {
public:
    static void Describe(ComponentType<SimulatedStoreSheet>& type);

    void Show(const StoreItem& item);
    void Buy();
    void Cancel();

    Handle<Text> m_title;
    Handle<Text> m_description;
    Handle<Text> m_price;
};

}  // namespace quillora::inline platform
