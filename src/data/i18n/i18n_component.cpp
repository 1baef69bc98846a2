#include "data/i18n/i18n_component.h"

#include <algorithm>

#include "data/master/master_data_manager.h"
#include "platform/core/text.h"
#include "platform/scene/object.h"

namespace quillora::data {
namespace {

constexpr const char* NO_LANGUAGE = "UNKNOW";

/// Each component of the object in turn, stopping at the first for which `visit` answers true.
template <class Visit>
void ForEachComponent(const Object& object, Visit visit) {
    for (int i = 0; i < object.ComponentCount(); ++i) {
        if (visit(object.ComponentAt(i))) {
            return;
        }
    }
}

bool HasDropDown(const Object& object) {
    const LocalizableWidgets& widgets = Shared<LocalizableWidgets>();
    bool found = false;
    if (widgets.isDropDown) {
        ForEachComponent(object, [&](const Component& component) { return found = widgets.isDropDown(component); });
    }
    return found;
}

}  // namespace

REGISTER_COMPONENT(I18nComponent, Component);

LocalizableWidgets::LocalizableWidgets() {
    // TODO(widgets): the Text label, the Image and the Dropdown of src/platform/widgets
}

void I18nComponent::Describe(ComponentType<I18nComponent>& type) {
    type.Enum("type", &I18nComponent::type, {"ATTACHED_COMPONENT_ONLY", "WITH_CHILDREN"})
        .Method("Load", &I18nComponent::Load)
        .Method("Reset", &I18nComponent::Reset);
}

void I18nComponent::Collect() {
    const LocalizableWidgets& widgets = Shared<LocalizableWidgets>();
    if (!widgets.labelText) {
        return;
    }
    const auto collectFrom = [&](const Object& object) {
        ForEachComponent(object, [&](Component& component) {
            if (std::optional<std::string> text = widgets.labelText(component)) {
                TxtComponents.push_back({component, std::move(*text)});
            }
            return false;
        });
    };
    collectFrom(Owner());
    if (type != AdaptType::WITH_CHILDREN) {
        return;
    }
    for (const Handle<Object>& object : Owner().Subtree(Search::IncludeInactive)) {
        const Handle<Object> parent = object->Parent();
        if (object.Get() != &Owner() && !(parent && HasDropDown(*parent))) {
            collectFrom(*object);
        }
    }
}

void I18nComponent::Load() {
    const std::int32_t languageId = MasterDataManager::UserLanguageId();
    if (!Initialized) {
        Collect();
    }
    const LocalizableWidgets& widgets = Shared<LocalizableWidgets>();
    for (const ComponentData& label : TxtComponents) {
        if (label.component && widgets.setLabelText) {
            widgets.setLabelText(*label.component, MasterDataManager::I18N(label.InitialValue, languageId));
        }
    }
    LocalizeImages();
    Initialized = true;
}

void I18nComponent::Reset() {
    TxtComponents.clear();
    Initialized = false;
    Load();
}

void I18nComponent::LocalizeImages() {
    const LocalizableWidgets& widgets = Shared<LocalizableWidgets>();
    if (!widgets.imageSprite || !widgets.setImageSprite) {
        return;
    }
    const std::vector<ui::TemplateManager::ResFile> localized = LocalizedResourcesList();
    for (const Handle<Object>& object : Owner().Subtree(Search::IncludeInactive)) {
        ForEachComponent(*object, [&](Component& component) {
            const SpritePtr sprite = widgets.imageSprite(component);
            if (!sprite) {
                return false;
            }
            const auto entry = std::ranges::find(localized, sprite->name, &ui::TemplateManager::ResFile::fileName);
            if (entry != localized.end()) {
                SpritePtr replacement;
                CatchAndLog([&] { replacement = Sprite::LoadResource(entry->filePath); });
                if (replacement) {
                    widgets.setImageSprite(component, std::move(replacement));
                }
            }
            return false;
        });
    }
}

std::vector<ui::TemplateManager::ResFile> I18nComponent::LocalizedResourcesList() {
    const Handle<MasterDataManager> master = MasterDataManager::Instance();
    const LanguageMasterDataPtr language = master ? master->CurrentLanguage() : nullptr;
    const std::string code = language ? language->isoName.value_or("") : NO_LANGUAGE;
    const std::string folder = std::string(LOCALIZED_RESOURCES) + "/" + code + "/";
    std::vector<ui::TemplateManager::ResFile> files;
    std::ranges::copy_if(ui::TemplateManager::ResourcesList(), std::back_inserter(files),
                         [&folder](const auto& file) { return Contains(file.filePath, folder); });
    return files;
}

}  // namespace quillora::data
