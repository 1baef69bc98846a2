#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/scene_singleton.h"
#include "platform/scene/template.h"
#include "ui/templates/template_paths.h"

namespace quillora::ui {

/// Makes UI from pooled templates, and redirects the path tables to the customised and per-language copies that a
/// build lists in "Custom/resList".
class TemplateManager : public SceneSingleton<TemplateManager> {
public:
    struct ResFile {
        std::string fileName;
        std::string filePath;
        std::string langCode;
    };

    /// A new copy under `parent`. A path outside "Custom" and "Prefabs" is taken to lie in "Prefabs". A missing or bad
    /// template is logged and gives nothing.
    static Handle<Object> LoadTemplate(std::string path, Handle<Object> parent,
                                       const std::function<void(Object&)>& onInstantiate = {});

    /// Read once. A missing or malformed list is logged and counts as empty.
    static const std::vector<ResFile>& ResourcesList();

    static void ConfigureTemplates(std::string_view projectName, std::string_view langCode);
    /// Points each entry at the first listed file of its name whose path contains `overrideSubFolder`.
    static void RemapTemplateNamesFields(PathTable& paths, std::string_view overrideSubFolder);

private:
    std::unordered_map<std::string, std::shared_ptr<const Template>> pooledTemplates;
};

}  // namespace quillora::ui
