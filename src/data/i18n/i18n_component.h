#pragma once

#include <string>
#include <vector>

#include "platform/render/sprite.h"
#include "platform/scene/component_type.h"
#include "platform/widgets/text.h"
#include "ui/templates/template_manager.h"

namespace quillora::data {

/// Localises an interface object before its first frame: its labels hold text keys, which are replaced by the texts of
/// the user's language, and its images take the copies of their sprites that the language's folder holds. The keys are
/// taken once, so a label that is later given a new key is localised again only after Reset.
class I18nComponent : public Component {
public:
    enum class AdaptType { ATTACHED_COMPONENT_ONLY, WITH_CHILDREN };

    /// A collected label, and the key that it held then.
    struct ComponentData {
        Handle<Text> component;
        std::string InitialValue;
    };

    static constexpr const char* LOCALIZED_RESOURCES = "Custom/localized";

    static void Describe(ComponentType<I18nComponent>& type);

    /// Collects the labels, once, and localises them and the images.
    void Load();
    /// Collects the labels again and localises them.
    void Reset();

    /// The entries of the resource list that lie in the current language's folder.
    static std::vector<ui::TemplateManager::ResFile> LocalizedResourcesList();

    /// With WITH_CHILDREN, the labels of the whole subtree, inactive ones included, but not the caption of a
    /// drop-down, which shows the chosen option.
    AdaptType type = AdaptType::WITH_CHILDREN;
    bool Initialized = false;
    std::vector<ComponentData> TxtComponents;

protected:
    void OnStart() override { Load(); }

private:
    void Collect();
    void LocalizeImages();
};

}  // namespace quillora::data
