/*
 * Redirects the tables of template paths to customised copies and makes UI objects from the
 * templates. ResourcesList reads the list of copies on first use, and ConfigureTemplates rewrites
 * the path tables from it, first for the custom folder and then for one language. LoadTemplate
 * takes whatever path it is given, so a path taken from a table before ConfigureTemplates has run
 * still names the earlier template.
 */
#include "ui/templates/template_manager.h"

#include "platform/codec/xml.h"
#include "platform/scene/component_type.h"

namespace quillora::ui {
namespace {

constexpr std::string_view RESOURCE_LIST = "Custom/resList";
constexpr std::string_view CUSTOM_FOLDER = "Custom/";

struct ResourceList {
    static std::vector<TemplateManager::ResFile> Read() {
        const std::optional<std::string> text = Resources::LoadText(RESOURCE_LIST);
        if (!text) {
            throw Error("{} is missing", RESOURCE_LIST);
        }
        const XmlNode root = XmlNode::Parse(*text, RESOURCE_LIST);
        if (root.name != "ArrayOfResFile") {
            throw Error("{} is not an ArrayOfResFile", RESOURCE_LIST);
        }
        std::vector<TemplateManager::ResFile> list;
        for (const XmlNode* entry : root.Elements("ResFile")) {
            // A missing child element counts as empty text, so the entry is still listed.
            const auto member = [&](std::string_view name) {
                return entry->Child(name) ? entry->Child(name)->Text() : "";
            };
            list.push_back({member("fileName"), member("filePath"), member("langCode")});
        }
        return list;
    }

    ResourceList() {
        try {
            // The member is assigned only when the whole list has been read; an Error leaves it
            // empty, and the tables then keep their paths.
            files = Read();
        } catch (const Error& error) {
            Log::Error("{}", error.what());
        }
        Log::Info("{} assets loaded from the resourcesList", files.size());
    }

    std::vector<TemplateManager::ResFile> files;
};

void RemapTables(std::string_view folder) {
    for (PathTable* table :
         {&ENGINE_V1_COMPONENT::Map(), &ModalName::Map(), &GAME_COMPONENT::Map(), &WindowName::Map()}) {
        TemplateManager::RemapTemplateNamesFields(*table, folder);
    }
}

}  // namespace

REGISTER_COMPONENT(TemplateManager, Component);

Handle<Object> TemplateManager::LoadTemplate(std::string path, Handle<Object> parent,
                                             const std::function<void(Object&)>& onInstantiate) {
    const Handle<TemplateManager> manager = Instance();
    if (!manager) {
        Log::Error("{} cannot be made: no TemplateManager is loaded", path);
        return {};
    }
    auto& pool = manager->pooledTemplates;
    if (!pool.contains(path)) {
        // The whole first segment counts: "UI/Button" becomes "Prefabs/UI/Button", while
        // "Custom/Button" stays as it is.
        if (const std::string top = Split(path, '/').front(); top != "Custom" && top != "Prefabs") {
            path.insert(0, "Prefabs/");
        }
        pool[path] = Resources::Load<Template>(path);
    }
    // Holding the pointer keeps the template alive while it is copied, even if its pool entry
    // changes.
    const std::shared_ptr<const Template> source = pool[path];
    if (!source) {
        Log::Error("Prefab not found: {}", path);
        return {};
    }
    Handle<Object> copy = source->Instantiate(parent);
    if (copy && onInstantiate) {
        onInstantiate(*copy);
    }
    return copy;
}

const std::vector<TemplateManager::ResFile>& TemplateManager::ResourcesList() {
    return Shared<ResourceList>().files;
}

void TemplateManager::ConfigureTemplates(std::string_view /*projectName*/, std::string_view langCode) {
    Log::Info("ConfigurePrefabs.prefabsRoot:{}", CUSTOM_FOLDER);
    // The general copies go in first so that the language's own, such as those in
    // "Custom/localized/fr/" for "fr", replace them; where there is none, the first result stays.
    RemapTables(CUSTOM_FOLDER);
    if (!langCode.empty()) {
        const std::string localized = fmt::format("{}localized/{}/", CUSTOM_FOLDER, langCode);
        Log::Info("ConfigurePrefabs.prefabsRoot.localized:{}", localized);
        RemapTables(localized);
    }
}

void TemplateManager::RemapTemplateNamesFields(PathTable& paths, std::string_view overrideSubFolder) {
    for (auto entry = paths.begin(); entry != paths.end(); ++entry) {
        const std::string name = Split(entry->second, '/').back();
        // An entry ending in "Shop" takes the path of the first file named "Shop" in that folder,
        // and stays unchanged when there is none. The langCode of a ResFile is not consulted; the
        // language counts only through the path.
        const auto custom = std::ranges::find_if(ResourcesList(), [&](const ResFile& file) {
            return file.fileName == name && Contains(file.filePath, overrideSubFolder);
        });
        if (custom != ResourcesList().end()) {
            entry.value() = custom->filePath;
        }
    }
}

}  // namespace quillora::ui
