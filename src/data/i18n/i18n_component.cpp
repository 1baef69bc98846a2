/*
 * Translates the labels and swaps the images of one interface object. The first Load runs Collect,
 * which remembers each label together with the text it holds as its key, and every Load then looks
 * those keys up in the user's current language. Because the keys are kept apart from the displayed
 * text, Load can be called again after a change of language. Images need no such memory, since
 * they are matched by the name of their current sprite.
 */
#include "data/i18n/i18n_component.h"

#include <algorithm>

#include "data/master/master_data_manager.h"
#include "platform/core/text.h"
#include "platform/scene/object.h"
#include "platform/widgets/dropdown.h"
#include "platform/widgets/image.h"
#include "platform/widgets/text.h"

namespace quillora::data {
namespace {

// Stands in for the language code when no current language is known, so the search looks in
// "Custom/localized/UNKNOW/".
constexpr const char* NO_LANGUAGE = "UNKNOW";

}  // namespace

REGISTER_COMPONENT(I18nComponent, Component);

void I18nComponent::Describe(ComponentType<I18nComponent>& type) {
    // The names are listed in the order of AdaptType's enumerators and have to stay in step with
    // them.
    type.Enum("type", &I18nComponent::type, {"ATTACHED_COMPONENT_ONLY", "WITH_CHILDREN"})
        .Method("Load", &I18nComponent::Load)
        .Method("Reset", &I18nComponent::Reset);
}

void I18nComponent::Collect() {
    const auto collectFrom = [&](const Object& object) {
        if (const Handle<Text> label = object.GetComponent<Text>()) {
            TxtComponents.push_back({label, label->GetText()});
        }
    };
    collectFrom(Owner());
    if (type != AdaptType::WITH_CHILDREN) {
        return;
    }
    for (const Handle<Object>& object : Owner().Subtree(Search::IncludeInactive)) {
        // A drop-down's caption shows the chosen option, which the drop-down itself keeps up to date.
        const Handle<Object> parent = object->Parent();
        // The object's own label was taken above, so it is left out here to avoid collecting it
        // twice. Only a direct child of a drop-down is skipped; labels deeper inside one are
        // collected.
        if (object.Get() != &Owner() && !(parent && parent->GetComponent<Dropdown>())) {
            collectFrom(*object);
        }
    }
}

void I18nComponent::Load() {
    const std::int32_t languageId = MasterDataManager::UserLanguageId();
    if (!Initialized) {
        Collect();
    }
    for (const ComponentData& entry : TxtComponents) {
        // A label that has gone since it was collected gives an empty handle and is skipped.
        if (const Handle<Text> label = entry.component) {
            label->SetText(MasterDataManager::I18N(entry.InitialValue, languageId));
        }
    }
    LocalizeImages();
    Initialized = true;
}

void I18nComponent::Reset() {
    // Collect appends, so the old entries have to go first. Whatever a label shows now becomes its
    // key: a new key is translated, while an already translated text usually matches no key, and
    // FindText hands it back unchanged.
    TxtComponents.clear();
    Initialized = false;
    Load();
}

void I18nComponent::LocalizeImages() {
    const std::vector<ui::TemplateManager::ResFile> localized = LocalizedResourcesList();
    // Images are replaced in the whole subtree whatever the type says; ATTACHED_COMPONENT_ONLY
    // limits just the labels.
    for (const Handle<Image>& image : Owner().GetComponentsInChildren<Image>(Search::IncludeInactive)) {
        if (!image->sprite) {
            continue;
        }
        const auto entry = std::ranges::find(localized, image->sprite->name, &ui::TemplateManager::ResFile::fileName);
        if (entry != localized.end()) {
            SpritePtr replacement;
            // A copy that fails to load is logged and leaves the original sprite in place, so one
            // bad file does not stop the remaining images.
            CatchAndLog([&] { replacement = Sprite::LoadResource(entry->filePath); });
            if (replacement) {
                image->sprite = std::move(replacement);
            }
        }
    }
}

std::vector<ui::TemplateManager::ResFile> I18nComponent::LocalizedResourcesList() {
    const Handle<MasterDataManager> master = MasterDataManager::Instance();
    const LanguageMasterDataPtr language = master ? master->CurrentLanguage() : nullptr;
    const std::string code = language ? language->isoName.value_or("") : NO_LANGUAGE;
    // The closing slash keeps one code from matching a longer folder name: "Custom/localized/en/"
    // does not occur in a path through "Custom/localized/en-gb/".
    const std::string folder = std::string(LOCALIZED_RESOURCES) + "/" + code + "/";
    std::vector<ui::TemplateManager::ResFile> files;
    std::ranges::copy_if(ui::TemplateManager::ResourcesList(), std::back_inserter(files),
                         [&folder](const auto& file) { return Contains(file.filePath, folder); });
    return files;
}

}  // namespace quillora::data
