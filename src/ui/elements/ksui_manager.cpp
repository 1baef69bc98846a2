/*
 * Obtains an element from a template or takes an existing one, then runs the steps that show it.
 * The LoadUIBase variants end in Finish, which calls InitialiseUI only when an element was found
 * and the caller wants it shown. A routine on the manager adds the last step one frame later.
 */
#include "ui/elements/ksui_manager.h"

#include "data/i18n/i18n_component.h"
#include "platform/scene/component_type.h"
#include "ui/templates/template_manager.h"

namespace quillora::ui {

REGISTER_COMPONENT(KSUIManager, Component);

Handle<KSUIBase> KSUIManager::LoadUIBase(const std::string& name, Handle<Object> parent, Params param,
                                         bool initialize) {
    return Finish(ElementOf(TemplateManager::LoadTemplate(name, parent)), param, initialize);
}

Handle<KSUIBase> KSUIManager::LoadUIBase(const Template& obj, Handle<Object> parent, Params param, bool initialize) {
    return Finish(ElementOf(obj.Instantiate(parent)), param, initialize);
}

Handle<KSUIBase> KSUIManager::LoadUIBase(KSUIBase& instance, Handle<Object> parent, Params param, bool initialize) {
    instance.Owner().SetParent(parent, Keep::World);
    return Finish(instance, param, initialize);
}

void KSUIManager::InitialiseUI(KSUIBase& ui, Params param, ResultCallback cb) {
    ui.Owner().GetOrAddComponent<data::I18nComponent>();
    // Must come before Open: a modal records its own scale here, before its opening bounce starts
    // to change it.
    ui.Initialize(param, std::move(cb));
    ui.Open();
    ui.Init();
    InitBaseRoutine(ui);
}

void KSUIManager::InitBaseRoutine(KSUIBase& ui) {
    Instance()->StartRoutine(InitKSUIBase(ui));
}

Routine KSUIManager::InitKSUIBase(Handle<KSUIBase> ui) {
    co_await NextFrame();
    // The element may have been destroyed during the wait, as a modal is when it closes.
    if (ui) {
        ui->ExecuteAfterOneFrame();
    }
}

Handle<Object> KSUIManager::LoadUnder(const std::string& name, const Handle<Object>& parent) {
    Log::Debug("Loading {} under {}", name, parent ? parent->Name() : "nothing");
    if (!parent) {
        Log::Error("Error: KSUIBase.LoadUIBase - parent cant be null");
        return {};
    }
    return TemplateManager::LoadTemplate(name, parent);
}

Handle<KSUIBase> KSUIManager::ElementOf(const Handle<Object>& object) {
    return object ? object->GetComponent<KSUIBase>() : nullptr;
}

Handle<KSUIBase> KSUIManager::Finish(Handle<KSUIBase> element, const Params& param, bool initialize) {
    if (element && initialize) {
        InitialiseUI(*element, param);
    }
    // Returned even when it was not initialised, so that the caller can run InitialiseUI later.
    return element;
}

}  // namespace quillora::ui
